#include "accountsdk/login/qv_connect_account.h"

#include <spdlog/spdlog.h>

#include <set>
#include <utility>

#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/qv_reachability.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/quickly_bind_account_service.h"
#include "accountsdk/login/quickly_login_service.h"
#include "accountsdk/login/qv_welcome_view.h"
#include "accountsdk/services/ad_log_manage.h"
#include "accountsdk/services/gdpr_manage.h"
#include "accountsdk/ui/contact_gm_view.h"
#include "accountsdk/ui/panel_factory.h"
#include "accountsdk/ui/qv_alert_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/user_defaults.h"
#include "platform/phone/view_controller.h"

namespace accountsdk {
namespace {

using platform::phone::DispatchQueue;
using platform::phone::Value;

auto ConnectAccountLog() { return base::GetLogger("QVConnectAccount"); }

std::atomic<uint32_t> bindViewType{0};

bool ConnectPresent(const std::optional<std::string>& text) { return text && !text->empty(); }

const std::set<std::string>& ReplyCodes() {
  static const std::set<std::string> codes = [] {
    std::set<std::string> c = {"0", "10027", "40001"};
    auto range = [&c](int from, int to) {
      for (int i = from; i <= to; ++i) c.insert(std::to_string(i));
    };
    range(10001, 10018);
    range(20001, 20018);
    range(30001, 30008);
    range(50001, 50003);
    range(70001, 70012);
    return c;
  }();
  return codes;
}

void SetUserInfoForCustomer(const std::string& id) {
  UserDefaultManage::ShareInstance().SetValue(id, QVConnectAccount::kUserInfoForCustomer);
}

}  // namespace

QVConnectAccount& QVConnectAccount::ShareInstance() {
  static QVConnectAccount* instance = new QVConnectAccount();
  return *instance;
}

QVConnectAccount::QVConnectAccount() = default;

QuorvelCallBackDelegate* QVConnectAccount::DelegateCallback() const {
  QuorvelCallBackDelegate* set = delegate_.load();
  return set ? set : &QuorvelSDK::GetInstance();
}

uint32_t QVConnectAccount::BindViewType() { return bindViewType.load(); }
void QVConnectAccount::SetBindViewType(uint32_t type) { bindViewType = type; }

void QVConnectAccount::SetSuccess(std::function<void()> success) {
  std::lock_guard lock(actionsMutex_);
  success_ = std::move(success);
}

void QVConnectAccount::SetFail(std::function<void()> fail) {
  std::lock_guard lock(actionsMutex_);
  fail_ = std::move(fail);
}

void QVConnectAccount::RunSuccess() {
  std::function<void()> action;
  {
    std::lock_guard lock(actionsMutex_);
    action = std::exchange(success_, nullptr);
  }
  if (action) action();
}

void QVConnectAccount::RunFail() {
  std::function<void()> action;
  {
    std::lock_guard lock(actionsMutex_);
    action = std::exchange(fail_, nullptr);
  }
  if (action) action();
}

bool QVConnectAccount::TryLock() {
  bool expected = false;
  return isLocking_.compare_exchange_strong(expected, true);
}

std::string QVConnectAccount::Localized(const std::string& key) {
  return LanguageManage::ShareInstance().LocalizedStringByKey(key, "Localizable").value_or(key);
}

std::string QVConnectAccount::Fill(const std::string& format, const std::string& argument) {
  for (const char* placeholder : {"%@", "%ld", "%d"}) {
    const auto at = format.find(placeholder);
    if (at != std::string::npos) {
      return format.substr(0, at) + argument +
             format.substr(at + std::char_traits<char>::length(placeholder));
    }
  }
  return format;
}

bool QVConnectAccount::InReplyCodeTable(const std::string& status) {
  return ReplyCodes().contains(status);
}

std::string QVConnectAccount::RefusedMessage(const std::string& status) {
  if (InReplyCodeTable(status)) {
    // The lookup answers the key itself when the bundle has no text: that is no entry either.
    const std::string key = "ForeignServiceBack_" + status;
    const std::string entry = Localized(key);
    if (!entry.empty() && entry != key) return entry;
  }
  return Fill(Localized("QVHttpErrorStatue"), status);
}

void QVConnectAccount::LoginCallBack(const std::string& text) {
  if (QuorvelCallBackDelegate* delegate = DelegateCallback()) delegate->LoginCallBack(text);
}

void QVConnectAccount::BindStatueCallBack(const std::string& text) {
  DispatchQueue::Main().Async([this, text] {
    QuorvelCallBackDelegate* delegate = DelegateCallback();
    if (!delegate || !delegate->BindStatueCallBack(text)) {
      ConnectAccountLog()->info("未实现bindStatueCallBack回调");
    }
  });
}

bool QVConnectAccount::HasLocalAccount() const {
  return ConnectPresent(SqlUtil::GetForeignDataFromDb().userid) ||
         ConnectPresent(SqlUtil::GetForeignFastUserDataFromDb().userid);
}

void QVConnectAccount::ViolationAlert() {
  std::vector<QVAlerActionContent> actions;
  actions.push_back({QVConnectAccount::Localized("QVOK"), nullptr});
  actions.push_back({QVConnectAccount::Localized("QVContactUs"),
                     [](const std::string&) { QuorvelSDK::GetInstance().Helper(""); }});
  QVAlertView::ShareInstance().ShowAlertTitle(
      QVConnectAccount::Localized("QVSDKTips"),
      QVConnectAccount::Localized("QVLoginViolationShortTips"), std::move(actions), true);
}

void QVConnectAccount::RefusalAlert() {
  std::vector<QVAlerActionContent> actions;
  actions.push_back({QVConnectAccount::Localized("QVContactUs"), [](const std::string&) {
                       DispatchQueue::Main().Async([] {
                         const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
                         if (config->overseaService == "3") {
                           ViewManage::ShareInstance().PushView(
                               QVBaseView::Create<ContactGMView>());
                         }
                       });
                     }});
  QVAlertView::ShareInstance().ShowAlertTitle(QVConnectAccount::Localized("QVSDKTips"),
                                              QVConnectAccount::Localized("QVHttpNetError"),
                                              std::move(actions), false);
  QVAlertView::ShareInstance().SetIsShowBackBtn(true);
}

void QVConnectAccount::FailureAlert() {
  std::vector<QVAlerActionContent> actions;
  actions.push_back({QVConnectAccount::Localized("QVContactUs"), [](const std::string&) {
                       DispatchQueue::Main().Async([] { QuorvelSDK::GetInstance().Helper(""); });
                     }});
  QVAlertView::ShareInstance().ShowAlertTitle(QVConnectAccount::Localized("QVSDKTips"),
                                              QVConnectAccount::Localized("QVHttpNetError"),
                                              std::move(actions), false);
  QVAlertView::ShareInstance().SetIsShowBackBtn(true);
}

void QVConnectAccount::ConsentCheck(const std::string& node) {
  if (!GDPRManage::NeedShowPrivacyProtocolView()) return;
  if (auto panel = PanelFactory::Current().MakeOverseasConsentView(node, 0)) {
    ViewManage::ShareInstance().SetViews({panel});
  }
}

namespace {

// The user id of the first record that has one.
void HoldForService(const LoginBean& first, const LoginBean& second) {
  if (ConnectPresent(first.userid)) {
    SetUserInfoForCustomer(*first.userid);
  } else if (ConnectPresent(second.userid)) {
    SetUserInfoForCustomer(*second.userid);
  }
}

}  // namespace

void QVConnectAccount::WelcomBackView(const std::string& name) {
  std::optional<Value> type;
  if (platform::phone::UserDefaults::AsBool(
          platform::phone::UserDefaults::Standard().Get(kIsFastLogin))) {
    type = KeychainUtil::Load(QuicklyBindAccountService::kFirstFastTypeKey);
  } else {
    type = KeychainUtil::Load(QuicklyLoginService::kThirdTypeTempKey);
    if (!type || !type->is_number_integer() || type->get<int64_t>() == 0) {
      type = KeychainUtil::Load(QuicklyLoginService::kThirdTypeKey);
    }
  }
  ConnectAccountLog()->info("currentType {}", type ? type->dump() : std::string("(null)"));
  // Game Center greets its player itself.
  if (type && type->is_number_integer() && type->get<int64_t>() == kGameCenter) return;
  auto* top = GameViewUtil::ActivityViewController();
  if (!top || !top->GetView()) return;
  top->GetView()->SetAutoresizesSubviews(true);
  QVWelcomeView::ShowOverseaWelcomeView(name, top->GetView()->shared_from_this());
}

void QVConnectAccount::LoginCallbackSuccess(const QVUserInfoModel& reply,
                                            const std::optional<LoginBean>& record) {
  const std::string name = reply.username.value_or("");
  if (record) {
    DispatchQueue::Main().Async([this, name] {
      WelcomBackView(name);
      ConsentCheck("1");
    });
    // The login service has just stored the account with its new token: keep that record
    // (the quick record has no token, and the next start's token check needs one).
    const LoginBean stored = SqlUtil::GetForeignDataFromDb();
    LoginBean updated = stored.username && stored.username == record->username ? stored : *record;
    updated.bind = reply.bind;
    updated.userid = reply.sid;
    SqlUtil::SaveForeignLoginData(updated);
  } else {
    DispatchQueue::Main().Async([this, name] { WelcomBackView(name); });
    ADLogManage::ShareInstance().PostRegisterLog(1);
  }
  RunSuccess();
  LoginCallBack(reply.MjJSONString());
}

void QVConnectAccount::LoginCallbackFailure() {
  RunFail();
  LoginCallBack(kBlockedText);
  FailureAlert();
}

void QVConnectAccount::MobileInResultBean(const QVUserInfoModel& reply) {
  const std::string status = reply.status.value_or("0");
  if (status == "1") {
    SetUserInfoForCustomer("");
    const std::string name = reply.username.value_or("");
    DispatchQueue::Main().Async([this, name] {
      WelcomBackView(name);
      ConsentCheck("1");
    });
    RunSuccess();
    LoginCallBack(reply.MjJSONString());
  } else if (status == "10003") {
    // The game waits for an answer: it gets the blocked text with the alert.
    LoginCallBack(kBlockedText);
    ViolationAlert();
  } else if (status == "70024") {
    RunFail();
    LoginCallBack(kBlockedText);
    HoldForService(SqlUtil::GetForeignDataFromDb(), SqlUtil::GetFastUserDataFromDb());
    RefusalAlert();
  } else {
    if (status != "0") SqlUtil::ClearLoginData();
    std::string message = RefusedMessage(status);
    if (reply.memo && reply.memo->find("Internet connection error, please check your internet.") !=
                          std::string::npos) {
      message = Fill(Localized("QVHttpErrorStatue"), status);
    }
    SdkNotice::Toast(message + ":" + Localized("QVLoginLogin"), 1.5);
    LoginCallBack(kFailedText);
  }
  SetIsLocking(false);
}

void QVConnectAccount::LoginInResultBean(const QVUserInfoModel& reply, const LoginBean& quick) {
  const std::string status = reply.status.value_or("0");
  if (status == "1") {
    SetUserInfoForCustomer("");
    LoginCallbackSuccess(reply, quick);
  } else if (status == "10003") {
    RunFail();
    LoginCallBack(kBlockedText);
    ViolationAlert();
  } else if (status == "70024") {
    RunFail();
    LoginCallBack(kBlockedText);
    HoldForService(SqlUtil::GetDataFromDb(), SqlUtil::GetFastUserDataFromDb());
    RefusalAlert();
  } else if (status == "10001") {
    // The quick account is gone on the service: a new one is registered in its place, and
    // that registration answers the game.
    KeychainUtil::Delete(SqlUtil::kForinFastUserInfo);
    platform::phone::UserDefaults::Standard().Set(kIsFastLogin, false);
    platform::phone::UserDefaults::Standard().Synchronize();
    LoginInAutoGameCenterFail();
    return;
  } else {
    SdkNotice::Toast(Localized("QVLoginLogin") + ": " + RefusedMessage(status), 1.5);
    LoginCallBack(kFailedText);
  }
  SetIsLocking(false);
}

void QVConnectAccount::RegisterInResultBean(const QVUserInfoModel& reply) {
  if (reply.status == "1") {
    const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
    const auto& checkSim = config->checkSim;
    if (ConnectPresent(checkSim) && *checkSim != "0") {
      if (!QVCheckSIMUtil::IsHasSimCard()) {
        HandleNoSimCard(reply, std::nullopt);
        return;
      }
      if (QVCheckSIMUtil::IsChinaWithHasSimCard()) {
        LoginCallbackFailure();
        SetIsLocking(false);
        return;
      }
    }
    LoginCallbackSuccess(reply, std::nullopt);
  } else {
    SdkNotice::Toast(
        Localized("QVLoginRegisterAccount") + " :" + RefusedMessage(reply.status.value_or("0")),
        1.5);
    LoginCallBack(kFailedText);
  }
  // The registration ends the automatic login whichever way it went.
  SetIsLocking(false);
}

void QVConnectAccount::HandleNoSimCard(const QVUserInfoModel& reply,
                                       const std::optional<LoginBean>& record) {
  QuicklyLoginService::HandleNoSimCard([this, reply, record](const std::string& flag) {
    DispatchQueue::Main().Async([this, reply, record, flag] {
      if (flag == "1") {
        LoginCallbackSuccess(reply, record);
      } else {
        LoginCallbackFailure();
      }
      SetIsLocking(false);
    });
  });
}

}  // namespace accountsdk
