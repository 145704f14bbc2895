#include "accountsdk/facade/f_quorvel_sdk_impl.h"

#include <spdlog/spdlog.h>

#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/login/qv_welcome_view.h"
#include "accountsdk/login/third_account_login_sdk.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/view_controller.h"

namespace accountsdk {
namespace {

using platform::phone::DispatchQueue;

auto Log() { return base::GetLogger("FQuorvelSDK"); }

std::shared_ptr<QVBaseView> Ordered(const char* name, int32_t type = 0, bool flag = false) {
  PanelOrder order;
  order.name = name;
  order.type = type;
  order.flag = flag;
  return FacadePanels::Current().Make(order);
}

}  // namespace

FQuorvelSDKImpl::FQuorvelSDKImpl() { FQuorvelSDK::Install(this); }

FQuorvelSDKImpl::~FQuorvelSDKImpl() {
  if (&FQuorvelSDK::ShareInstance() == this) FQuorvelSDK::Install(nullptr);
}

void FQuorvelSDKImpl::LoginInAuto() {
  // Without a panel: the account controller picks the road from the store and hands its one
  // result to loginCallBack.
  QVConnectAccount::ShareInstance().LoginInAutoWithComplete(nullptr);
}

void FQuorvelSDKImpl::LoginInQuorvel() {
  if (auto panel = PanelFactory::Current().MakePasswordLoginView("", "", false)) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void FQuorvelSDKImpl::ShowBindAccountPage() {
  if (auto panel = Ordered(PanelOrder::kFBindView, 1, true)) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void FQuorvelSDKImpl::AccountCenter() {
  auto pending = UserDefaultManage::ShareInstance().GetValueForKey("USER_INFO_FOR_CUSTOMER");
  if (pending && pending->is_string() && !pending->get<std::string>().empty()) {
    QVAlertView::ShowAlter(LocalizedText("QVUnLoginTips"), 1.5F);
    return;
  }
  if (auto panel = Ordered(PanelOrder::kFAccountCenterView)) {
    ViewManage::ShareInstance().PushView(panel);
  }
}

void FQuorvelSDKImpl::ChangeAccount(std::function<void(const std::string&)> completion) {
  auto done = [completion](const char* text) {
    if (completion) completion(text);
  };
  if (SqlUtil::GetForeignDataFromDb().Bind() == "0") {
    // A guest bound to nothing loses the account: ask first.
    std::vector<QVAlerActionContent> actions;
    actions.push_back(
        {LocalizedText("QVSDKCancel"), [done](const std::string&) { done(kSwitchCancelled); }});
    actions.push_back({LocalizedText("QVOK"), [done](const std::string&) {
                         SqlUtil::ClearForeignLoginData();
                         done(kSwitched);
                         DispatchQueue::Main().After(0.2, [] {
                           QVAlertView::ShowAlter(LocalizedText("QVExitAccount"), 1);
                         });
                       }});
    QVAlertView::ShareInstance().ShowAlertTitle(
        LocalizedText("QVSDKTips"), LocalizedText("QVSDKChangeAccount"), std::move(actions), true);
    return;
  }
  SqlUtil::ClearForeignLoginData();
  QVAlertView::ShowAlter(LocalizedText("QVExitAccount"), 1.5F);
  done(kSwitched);
}

int64_t FQuorvelSDKImpl::GetBindState() {
  return std::atoll(SqlUtil::GetForeignDataFromDb().Bind().c_str());
}

void FQuorvelSDKImpl::DisConnect(uint32_t accountType) {
  // Only a Facebook sign-in is ended here.
  if (accountType == 4 && LoginByFacebook::IsLogin()) LoginByFacebook::LogOut();
}

void FQuorvelSDKImpl::Share(const std::string& kind, const std::string&) {
  Log()->warn("share {}: the social share adapters are not part of the build yet", kind);
}

void FQuorvelSDKImpl::WelcomBackView(const std::string& text) {
  auto* top = GameViewUtil::ActivityViewController();
  if (!top || !top->GetView()) return;
  top->GetView()->SetAutoresizesSubviews(true);
  QVWelcomeView::ShowOverseaWelcomeView(text, top->GetView()->shared_from_this());
}

void FQuorvelSDKImpl::LoginCallBack(const std::string& text) {
  std::weak_ptr<int> alive = alive_;
  DispatchQueue::Main().Async([this, alive, text] {
    if (!alive.lock()) return;
    Log()->info("loginCallBack: {} characters", text.size());
    QuorvelCallBackDelegate* delegate = Delegate();
    if (!delegate || !delegate->LoginCallBack(text)) {
      QuorvelCallBackDelegate::LogNotImplemented("loginCallBack");
    }
  });
}

void FQuorvelSDKImpl::ShareCallBack(const std::string& text) {
  std::weak_ptr<int> alive = alive_;
  DispatchQueue::Main().Async([this, alive, text] {
    if (!alive.lock()) return;
    Log()->info("shareCallBack: {} characters", text.size());
    QuorvelCallBackDelegate* delegate = Delegate();
    if (!delegate || !delegate->ShareCallBack(text)) {
      QuorvelCallBackDelegate::LogNotImplemented("shareCallBack");
    }
  });
}

void FQuorvelSDKImpl::UserBindCallback(const std::string& text) {
  std::weak_ptr<int> alive = alive_;
  DispatchQueue::Main().Async([this, alive, text] {
    if (!alive.lock()) return;
    QuorvelCallBackDelegate* delegate = Delegate();
    if (!delegate || !delegate->UserBindCallback(text)) {
      QuorvelCallBackDelegate::LogNotImplemented("userBindCallback");
    }
  });
}

}  // namespace accountsdk
