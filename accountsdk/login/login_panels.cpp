#include "accountsdk/login/login_panels.h"

#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/login/qv_welcome_view.h"
#include "accountsdk/ui/jy_manage.h"
#include "base/utf16.h"
#include "platform/phone/dispatch_queue.h"

namespace accountsdk {

bool LoginPanels::HasIdeograph(std::string_view text) {
  for (const char16_t unit : base::ToUtf16(text)) {
    if (unit > 0x4E00 && unit < 0x9FFF) return true;
  }
  return false;
}

void LoginPanels::ShowBanner(const LoginCallBackBean& result) {
  if (result.zunid && !result.zunid->empty()) {
    QVWelcomeView::ShowTarnWelcomeView(result.zunid);
  } else {
    QVWelcomeView::ShowWelcomeView(result.userName);
  }
}

void LoginPanels::AfterOneTapPage(std::function<void()> then) {
  auto& oneTap = JYManage::ShareInstance();
  if (!oneTap.AuthIsPullup()) {
    then();
    return;
  }
  oneTap.Close([then = std::move(then)] { platform::phone::DispatchQueue::Main().Async(then); });
}

void LoginPanels::ReportCancelledLogin() {
  SdkNotice::Toast(kCancelMemo, 1);
  QuorvelSDK::GetInstance().LoginCallBack(JYManage::CancelledLoginResult().CreateJson());
}

}  // namespace accountsdk
