#include "accountsdk/account/bind_account_service.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

#include "accountsdk/account/account_exchange.h"
#include "accountsdk/account/captcha_marks.h"
#include "accountsdk/foundation/config/game_view_util.h"
#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/login_call_back_bean.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "accountsdk/ui/check_alert_secret.h"
#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/screen.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;

auto BindAccountServiceLog() { return base::GetLogger("BindAccountService"); }

bool Mainland(const PhoneBean& bean) { return !bean.area || *bean.area == "+86"; }

LoginRequestFacts FactsFor(const std::optional<std::string>& username) {
  LoginBean bean = LoginBean::Init();
  bean.username = username;
  return LoginFacts::For(bean);
}

void Visitor(int action, const std::string& reason) {
  QVThinkingDataManage::ShareInstance().VisitorWithEventType(action, reason);
}

// The stored user name ("userName") leaves the remembered names.
void ForgetCurrentUserName() {
  const auto current = UserDefaults::Standard().Get(LoginFlags::kUserName);
  if (current && current->is_string()) SqlUtil::DeleteUserName(current->get<std::string>());
}

// A member that the record may lack: its text, else "".
std::string TextOrEmpty(const LoginReply& reply, const char* member) {
  return reply.Raw(member) ? reply.Text(member) : std::string();
}

}  // namespace

BindQuorvelAccountBean BindAccountService::CanBindAccount(const BindQuorvelAccountBean& bean) {
  BindQuorvelAccountBean result;
  const auto form = bean.CreateCanBindParams(FactsFor(bean.username), DateUtil::GetNowTimestamp());
  if (!form) {
    BindAccountServiceLog()->warn(
        "the can-bind check cannot be signed: the settings lack the signing salt");
    return result;
  }
  const auto reply = AccountExchange::Form(AccountExchange::MemberBase() + kCanBindPath, *form,
                                           "QUORVEL_URL_CAN_BIND_ACCOUNT");
  if (!reply) return result;
  if (reply->status != "0") {
    AccountExchange::ShowRefusal(*reply, 2);
    return result;
  }
  // The can-bind answer's data is plain JSON text, not encrypted.
  const auto data = reply->json.find("data");
  std::optional<Value> parsed;
  if (data != reply->json.end() && data->is_string()) {
    parsed = platform::phone::ParseJsonBounded(data->get<std::string>(), 1 << 16);
  } else if (data != reply->json.end() && data->is_object()) {
    parsed = *data;
  }
  if (!parsed || !parsed->is_object()) {
    SdkNotice::Toast(kUnreadableData, 2);
    return result;
  }
  result.phoneNum = ReplyText::Format(*parsed, "phone");
  result.isBind = true;
  return result;
}

bool BindAccountService::RegisterUpgrade(const UpgradePhoneBean& bean) {
  const auto form =
      bean.CreateRegisterUpgradeParams(FactsFor(bean.username), DateUtil::GetNowTimestamp());
  if (!form) {
    BindAccountServiceLog()->warn(
        "the register-and-upgrade cannot be signed: the settings lack the signing salt");
    return false;
  }
  const auto reply = AccountExchange::Form(AccountExchange::MemberBase() + kRegisterUpgradePath,
                                           *form, "QUORVEL_URL_REGISTER_UPGRADE");
  if (!reply) return false;
  if (reply->status != "0") {
    AccountExchange::ShowRefusal(*reply, 2);
    return false;
  }
  SdkNotice::Toast(kRegisteredToast, 2);
  ForgetCurrentUserName();
  const std::string name = bean.username.value_or("");
  SqlUtil::SaveUserName(name);
  if (bean.pwd) SqlUtil::SaveUserPwd(*bean.pwd, name);
  LoginFlags::Set(LoginFlags::kUserName, name);
  LoginBean guest = SqlUtil::GetChnFastUserDataFromDb();
  if (guest.username && !guest.username->empty()) {
    guest.userid = "";
    guest.game = bean.game;
    guest.token = Secret("");
    guest.bind = "";
    SqlUtil::SaveChnFastUserData(guest);
  }
  SqlUtil::ClearChnLoginData();
  LoginFlags::Synchronize();
  return true;
}

bool BindAccountService::GetRegisterAndRealCodeDynamic(const PhoneBean& bean) {
  const bool mainland = Mainland(bean);
  const auto reply = AccountExchange::Encrypted(
      AccountExchange::MemberBase() + (mainland ? kPhoneCodePath : kOverseaCodePath),
      bean.CreateGetCodeParams(mainland ? "REGISTER_DYNAMIC" : "REG_OVERSEA",
                               QuorvelSDK::GetQuorvelGame()),
      "QUORVEL_URL_SEND_CODE", bean.CaptchaQuery());
  if (!reply) return false;
  if (reply->json.is_object() && reply->json.contains("data")) {
    if (!AccountExchange::DataReadable(*reply)) {
      SdkNotice::Toast(kUnreadableData, 2);
    } else if (reply->Text("limit") == "1" && bean.phone) {
      CaptchaMarks::MarkToday(CaptchaMarks::kRegister, *bean.phone);
    }
  }
  if (reply->status == "0") return true;
  if (reply->status == "10001") {
    ShowTips(AccountExchange::Message(*reply));
    return false;
  }
  AccountExchange::ShowRefusal(*reply, 2);
  return false;
}

std::string BindAccountService::ConflictAccountText(const std::string& username) {
  if (username.find('(') == std::string::npos) return MobileUtil::GetMaskUserName(username);
  const AreaAndPhone split = DataUtil::GetAreaAndPhone(username);
  return "+" + split.area + " " + MobileUtil::GetMaskUserName(split.phone);
}

bool BindAccountService::GetUseAccountBindCode(const PhoneBean& bean) {
  const bool mainland = Mainland(bean);
  const auto reply = AccountExchange::Encrypted(
      AccountExchange::MemberBase() + (mainland ? kPhoneCodePath : kOverseaCodePath),
      bean.CreateGetCodeParams(mainland ? "GUEST_UPGRADE" : "UPGRADE_OVERSEA",
                               QuorvelSDK::GetQuorvelGame()),
      "QUORVEL_URL_SEND_CODE");
  if (!reply) return false;
  if (reply->status == "0") return true;
  if (reply->status == "10011") {
    const std::string account = ConflictAccountText(bean.username.value_or(""));
    platform::phone::DispatchQueue::Main().Async(
        [account] { ViewManage::ShareInstance().PushView(TipsView::Make(9, account)); });
    return false;
  }
  AccountExchange::ShowRefusal(*reply, 2);
  return false;
}

LoginCallBackBean BindAccountService::QuickUpgrade(const UpgradePhoneBean& bean) {
  return Finish(Kind::kUpgrade, AccountExchange::LoginBase() + kQuickUpgradePath,
                bean.CreateQuickUpgradeParams(FactsFor(bean.username)), bean.username, bean.game);
}

LoginCallBackBean BindAccountService::BindAccount(const BindQuorvelAccountBean& bean) {
  return Finish(Kind::kBind, AccountExchange::LoginBase() + kBindAccountPath,
                bean.CreateBindAccountParams(FactsFor(bean.username)), bean.username, bean.game);
}

LoginCallBackBean BindAccountService::Finish(Kind kind, const std::string& url, Value body,
                                             const std::optional<std::string>& username,
                                             const std::optional<std::string>& game) {
  const bool upgrade = kind == Kind::kUpgrade;
  LoginCallBackBean result;
  result.status = "0";
  const auto reply = AccountExchange::Encrypted(
      url, std::move(body), upgrade ? "QUORVEL_URL_QUICK_UPGRADE" : "QUORVEL_URL_BIND_ACCOUNT");
  if (!reply) return result;
  if (reply->status == "10024") {
    // Made or bound, but the player logs in again: the stored login ends without a word.
    auto& facade = QuorvelSDK::GetInstance();
    facade.SetIsNoCanCallLogin(true);
    facade.LogoutNoTip();
    facade.SetIsNoCanCallLogin(false);
    result.status = "10024";
    result.checkBool = true;
    return result;
  }
  // An accepted status whose data does not open, or opens without a user id, names no
  // account: a failure, never a login as "(null)".
  const bool unreadable = reply->status == "0" && (!reply->Opened() || !reply->NonEmptyText("sid"));
  if (reply->status != "0" || unreadable) {
    const std::string message =
        unreadable ? std::string(kUnreadableData) : AccountExchange::Message(*reply);
    if (unreadable) {
      SdkNotice::Toast(message, 2);
    } else {
      AccountExchange::ShowRefusal(*reply, 2);
    }
    Visitor(upgrade ? 4 : 8, message);
    return result;
  }

  if (upgrade) Visitor(3, "");
  ForgetCurrentUserName();
  const std::string name = username.value_or("");
  if (!upgrade) {
    SqlUtil::SaveUserName(name);
    LoginFlags::Set(LoginFlags::kUserName, name);
  }
  const std::string sid = reply->Text("sid");
  const std::string token = reply->Text("token");

  LoginBean record = LoginBean::Init();
  record.username = name;
  record.userid = sid;
  record.token = Secret(token);
  record.age = reply->Text("age");
  record.userpwd = Secret("");
  record.bind = "";
  record.game = game;
  SqlUtil::SaveChnLoginData(record);

  LoginBean guest = SqlUtil::GetChnFastUserDataFromDb();
  if (guest.username && !guest.username->empty()) {
    guest.userid = "";
    SqlUtil::SaveChnFastUserData(guest);
  }

  for (auto* empty : {&result.openKey, &result.payToken, &result.userKey, &result.pf, &result.pfKey,
                      &result.type, &result.memo, &result.sessionId, &result.sessionType,
                      &result.statusCode, &result.nickName, &result.serverId}) {
    *empty = "";
  }
  result.status = "1";
  result.checkBool = true;
  result.userId = sid;
  result.token = Secret(token);
  result.bind = reply->Text("bind");
  result.userName = name;
  result.game = game;
  result.channelNo = QuorvelSDK::GetChannelNo();
  result.adult = TextOrEmpty(*reply, "adult");
  result.age = reply->Age(QuorvelSDK::GetQuorvelGame());
  result.realAuthType = TextOrEmpty(*reply, "realNameAuth");
  result.isGuest = "0";
  const auto destroyTip = reply->NonEmptyText("destroyTip");
  result.destroyTip = destroyTip;
  result.isSetPwd = reply->Text("isSetPwd");
  result.usableTime = reply->Text("usableTime");
  result.tip = reply->Text("tip");
  if (upgrade) result.guestUpgrade = "1";

  if (const auto warnEndDate = reply->NonEmptyText("warnEndDate")) {
    result.warnEndDate = *warnEndDate;
    CheckAlertSecret::ShareInstance().LoadOnlineDate(
        DateUtil::DateByString(*warnEndDate, "yyyy-MM-dd"), GameViewUtil::ActivityViewController(),
        sid);
  } else {
    result.warnEndDate = "";
  }

  LoginFlags::Set(LoginFlags::kUserName, name);
  LoginFlags::Set(LoginFlags::kBind, *result.bind);
  LoginFlags::Set(LoginFlags::kIsSetPwd, reply->Text("isSetPwd"));
  LoginFlags::Set(LoginFlags::kCode, reply->Text("code"));
  LoginFlags::Set(LoginFlags::kShowProtocol, reply->Text("showProtocol"));
  LoginFlags::Set(LoginFlags::kNoticeCid, reply->Raw("noticeId").value_or(Value("")));
  LoginFlags::Set(LoginFlags::kReAuthTip, reply->Text("reAuthTip"));
  if (destroyTip) LoginFlags::Set(LoginFlags::kDestroyTip, *destroyTip);
  if (const auto zunid = LoginFlags::RememberZunid(name, *reply)) result.SetZunid(*zunid);
  LoginFlags::Synchronize();

  const auto chat = UserDefaults::Standard().Get(UserDefaultManage::kCurrentLogin);
  if (!chat || !chat->is_string() || chat->get<std::string>() != sid) {
    ZCCustomerManage::ShareInstance().Logout();
  }
  if (upgrade) {
    QuorvelSDK::GetInstance().SetIsNoCanCallLogin(false);
  } else {
    Visitor(7, "");
  }
  BindAccountServiceLog()->info("{}: signed in", upgrade ? "quick upgrade" : "account binding");
  return result;
}

void BindAccountService::ShowTips(const std::string& message) {
  platform::phone::DispatchQueue::Main().Async([message] {
    auto backdrop = QVBaseView::Create<QVBaseView>();
    if (auto* back = backdrop->BackButton()) back->SetHidden(true);
    if (auto* image = backdrop->TitleImg()) image->SetHidden(true);
    const auto bounds = platform::phone::Screen::Bounds();
    const double longer = std::max(bounds.width, bounds.height);
    const double shorter = std::min(bounds.width, bounds.height);
    const bool landscape = QuorvelSDK::GetOrientation().value_or("") == "0";
    backdrop->SetFrame({{0, 0},
                        landscape ? platform::phone::Size{longer, shorter}
                                  : platform::phone::Size{shorter, longer}});
    backdrop->SetBackgroundColor(platform::phone::Color::White(0.2, 0.6));
    ViewManage::ShareInstance().AddView(backdrop);
    ViewManage::ShareInstance().AddView(TipsView::Make(1, message));
  });
}

}  // namespace accountsdk
