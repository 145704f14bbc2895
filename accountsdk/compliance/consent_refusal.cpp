/*
 * Shows the refusal tip and runs the caller's follow-up when its cancel button is chosen, lets the
 * game veto the exit, and reports whether the internet is unreachable; nothing is kept between
 * calls.
 */
#include "accountsdk/compliance/consent_refusal.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/config/quorvel_callback_delegate.h"
#include "accountsdk/foundation/config/qv_reachability.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/application.h"

namespace accountsdk {

void ConsentRefusal::Ask(const char* tips, std::function<void()> confirmed) {
  auto tip = TipsView::Make(6, TipsView::kDefaultTitle, tips);
  tip->CancelBtn()->SetTitle("我要取消", platform::phone::kControlStateNormal);
  tip->SureBtn()->SetTitle("我再想想", platform::phone::kControlStateNormal);
  tip->SetClickCallBack([confirmed = std::move(confirmed)](const std::string& which) {
    if (which == "0" && confirmed) confirmed();  // "1" is "我再想想"
  });
  ViewManage::ShareInstance().PushView(tip);
}

bool ConsentRefusal::ExitUnlessDeclined(QuorvelCallBackDelegate* delegate) {
  auto log = base::GetLogger("ConsentRefusal");
  log->info("willExitAppCallBack");
  std::optional<bool> answer;
  if (delegate != nullptr) answer = delegate->WillExitAppCallBack();
  if (!answer) log->info("not willExitAppCallBack");
  // Only an explicit false stops the exit. With a null delegate or an empty optional the
  // comparison is not true, so the code goes on to Exit(0).
  if (answer == false) return false;
  platform::phone::Application::Shared().Exit(0);
  return true;
}

bool ConsentRefusal::Offline() {
  auto r = QVReachability::ReachabilityForInternetConnection();
  // A missing reachability object counts as offline.
  return !r || r->CurrentReachabilityStatus() == QVReachability::kNotReachable;
}

}  // namespace accountsdk
