/*
 * Turns each kind of mainland login into one HTTP exchange and its lasting effects. The four login
 * entries fill the bean with game and channel, build their parameters and meet in one shared
 * routine, which picks the address, sends, sorts the reply and, on acceptance alone, rewrites the
 * stored record and the flags. That record links the operations: a login writes it, the automatic
 * login and the notice read it, and a logout deletes it. The class has no data members; its state
 * lies in SqlUtil, LoginFlags and the domain choices of DataUtil.
 */
#include "accountsdk/login/login_service.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/foundation/stores/user_default_manage.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/login/mobile_check_login_service.h"
#include "accountsdk/services/sk_ad_network_util.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;

auto LoginServiceLog() { return base::GetLogger("LoginService"); }

// The online configuration's address wins when it is there and not empty; a missing configuration,
// a missing address and "" all fall back to the built-in endpoint. Paths are appended without a
// separator, so the base has to end in a slash.
std::string MemberBase() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  if (config && config->memberUrl && !config->memberUrl->empty()) return *config->memberUrl;
  return SdkEndpoints::Get(SdkEndpoints::kMemberUrl);
}

// Sets these members to "" in place of leaving them absent. It overwrites what is there, so it has
// to run before a caller sets one of them, as LogoutResult does with memo.
void FillEmpties(LoginCallBackBean& r) {
  for (auto* empty : {&r.openKey, &r.payToken, &r.userKey, &r.pf, &r.pfKey, &r.type, &r.memo,
                      &r.sessionId, &r.sessionType, &r.statusCode, &r.nickName, &r.serverId}) {
    *empty = "";
  }
}

}  // namespace

// Game and channel go into the bean first because the parameters are built from it. The bean is
// the caller's own: after an accepted login it also carries the sid, token and age of the reply.
LoginCallBackBean LoginService::SdkLogin(LoginBean& bean) {
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.channelNo = QuorvelSDK::GetChannelNo();
  return Login(Kind::kPassword, bean, bean.CreateSDKLoginParamsNew(LoginFacts::For(bean)));
}

// Differs from the password login in its parameters and kind. On acceptance the caller's bean may
// also come back with a new password, the one the reply gave for the guest.
LoginCallBackBean LoginService::SdkGuestLogin(LoginBean& bean) {
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.channelNo = QuorvelSDK::GetChannelNo();
  return Login(Kind::kGuest, bean, bean.CreateSDKGuestLoginParams(LoginFacts::For(bean)));
}

// The name in the bean is stored as it stands, since for this kind the reply's user name is not
// read. The bean's password is emptied on acceptance.
LoginCallBackBean LoginService::CaptchaLoginAndRegister(LoginBean& bean, const std::string& code) {
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.channelNo = QuorvelSDK::GetChannelNo();
  return Login(Kind::kCode, bean, bean.CreateCaptchaLoginMoParamsNew(code, LoginFacts::For(bean)));
}

// The caller does not know the number yet, so the bean is local and starts without a name. Login
// takes the name from the reply, and the caller finds it in the result's userName.
LoginCallBackBean LoginService::OneKeyLoginAndRegister(const std::string& phoneToken,
                                                       const std::string& carrier,
                                                       const std::string& authCode) {
  LoginBean bean = LoginBean::Init();
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.channelNo = QuorvelSDK::GetChannelNo();
  bean.area = "+86";
  return Login(
      Kind::kOneTap, bean,
      bean.CreatOneKeyLoginParamsNew(phoneToken, carrier, authCode, LoginFacts::For(bean)));
}

// Runs one exchange from address to stored record. There are three ways out: a failed exchange
// returns at once, a refusal or unreadable reply returns after its message is dealt with, and
// acceptance writes the record, the result and the flags in that order. Nothing of the stored
// login is touched before the reply has been accepted.
LoginCallBackBean LoginService::Login(Kind kind, LoginBean& bean, const Value& params) {
  LoginCallBackBean result;
  // Set ahead of the exchange so that the early returns already read as a failed login.
  result.status = "0";
  auto& domains = DataUtil::ShareInstance();
  const char* path = kLoginPath;
  // Stays 0 for the one-tap login, which has no domain choice of its own.
  int32_t domain = 0;
  switch (kind) {
    case Kind::kPassword:
      domain = domains.SdkLoginUrlType();
      break;
    case Kind::kGuest:
      path = kGuestLoginPath;
      domain = domains.SdkGuestLoginUrlType();
      break;
    case Kind::kCode:
      path = kCodeLoginPath;
      domain = domains.CaptchaLoginUrlType();
      break;
    case Kind::kOneTap:
      path = kOneTapLoginPath;
      break;
  }
  HttpBean http;
  http.url = DataUtil::GetLoginDomainByType(domain) + path;
  http.paramsDic = params;
  switch (kind) {
    case Kind::kPassword:
    case Kind::kGuest:
      LoginServiceLog()->info("QUORVEL_SDK_LOGIN_URL {}", *http.url);
      break;
    case Kind::kCode:
      LoginServiceLog()->info("QUORVEL_SDK_CODELOGIN_URL {}", *http.url);
      break;
    case Kind::kOneTap:
      LoginServiceLog()->info("QUORVEL_URL_SDK_ONEKEYLOGIN {}", *http.url);
      break;
  }
  HttpUtil::DealHttpAlertNew(http);
  // No toast is needed here: the exchange shows its own, such as the network message with 500 for
  // an HTTP 500.
  if (!http.status) return result;
  // The server answered, so the domain choice goes back to 0. This comes before the status is
  // looked at, so a refusal resets it as well.
  switch (kind) {
    case Kind::kPassword:
      domains.SetSdkLoginUrlType(0);
      break;
    case Kind::kGuest:
      domains.SetSdkGuestLoginUrlType(0);
      break;
    case Kind::kCode:
      domains.SetCaptchaLoginUrlType(0);
      break;
    case Kind::kOneTap:
      break;
  }
  const LoginReply reply = LoginReply::Read(http.result);
  // Only an accepted status can be unreadable. A reply with 10001 whose data does not open remains
  // an ordinary refusal and keeps its own message.
  const bool unreadable = reply.status == "0" && !reply.Opened();
  if (reply.status != "0" || unreadable) {
    const std::string message = unreadable ? std::string(kUnreadableReply) : reply.message;
    if (unreadable) LoginServiceLog()->warn("the accepted login reply's data does not open");
    switch (kind) {
      case Kind::kPassword:
      case Kind::kGuest:
        // The service's code is passed on, for example "10001" for a wrong password. A refused
        // SMS-code login keeps "0" whatever the code was.
        if (!unreadable) result.status = reply.status;
        SdkNotice::Toast(message, 1.5);
        break;
      case Kind::kCode:
        SdkNotice::Toast(message, 1.5);
        break;
      case Kind::kOneTap:
        // Just this one code reaches the caller. With 10020 the status stays "0" and the message
        // in memo is what tells the reason.
        if (reply.status == "10004") result.status = "10004";
        result.memo = message;
        break;
    }
    // Covers refusals and unreadable replies; an exchange that failed has returned before this
    // point.
    ReportLoginEvent(6, message);
    return result;
  }

  const bool guest = kind == Kind::kGuest;
  const bool password = kind == Kind::kPassword;
  const auto game = QuorvelSDK::GetQuorvelGame();
  // The record.
  const std::string sid = reply.Text("sid");
  const std::string token = reply.Text("token");
  // The bean is completed before the saves below, because they store what it holds.
  bean.userid = sid;
  bean.token = Secret(token);
  bean.age = reply.Text("age");
  if (kind == Kind::kOneTap) {
    const auto name = reply.Raw("username");
    // A text is taken as it is, another non-null value such as a number is formatted as text, and
    // a missing or null name becomes "".
    bean.username = name && name->is_string()  ? name->get<std::string>()
                    : name && !name->is_null() ? ReplyText::Format(reply.data, "username")
                                               : std::string();
  }
  // These logins have no password, and the empty one goes into the record in place of whatever the
  // caller's bean held.
  if (kind == Kind::kCode || kind == Kind::kOneTap) bean.userpwd = Secret("");
  if (guest) {
    const std::string pwd = reply.Text("userpwd");
    // A reply password of six characters or fewer is ignored: "abcdef" leaves the bean's password
    // alone, "abcdefg" replaces it.
    if (pwd.size() > 6) bean.userpwd = Secret(pwd);
  }
  // The old record goes only now, once the reply is accepted; a refused login has returned with it
  // intact.
  SqlUtil::ClearChnLoginData();
  if (guest) {
    // The guest record first: it tells the store whose password stays out of the remembered
    // passwords.
    SqlUtil::SaveChnFastUserData(bean);
    SqlUtil::SaveTempUserName(bean.username.value_or(""));
  }
  SqlUtil::SaveChnLoginData(bean);
  if (password || guest) SqlUtil::SaveUserName(bean.username.value_or(""));
  // The password is remembered in the form the bean carries, the DES hex, and not in plain text.
  if (password && bean.userpwd) SqlUtil::SaveUserPwd(*bean.userpwd, bean.username.value_or(""));
  if (guest) LoginFlags::Set(AccountUtil::kTempUserName, bean.username.value_or(""));

  // The result.
  result.status = "1";
  result.checkBool = true;
  FillEmpties(result);
  result.userId = sid;
  result.token = Secret(token);
  result.bind = guest ? std::string() : reply.Text("bind");
  result.userName = bean.username;
  result.game = bean.game;
  result.channelNo = QuorvelSDK::GetChannelNo();
  result.adult = reply.Text("adult");
  result.age = reply.Age(game);
  result.realAuthType = reply.Raw("realNameAuth") ? reply.Text("realNameAuth") : std::string();
  // A password login with the device's guest account is reported as a guest too, since the name
  // decides as well as the kind.
  result.isGuest = guest || AccountUtil::IsGuestAccount(bean.username) ? "1" : "0";
  const auto destroyTip = guest ? std::nullopt : reply.NonEmptyText("destroyTip");
  result.destroyTip = destroyTip;
  result.isSetPwd = reply.Text("isSetPwd");
  result.usableTime = reply.Text("usableTime");
  if (!password) result.tip = reply.Text("tip");
  // Overrides the reply: adult "1" together with a realNameAuth of "0", or with none, goes out as
  // "2".
  if (result.realAuthType != "1") result.adult = "2";

  // The post-login flags.
  LoginFlags::Set(LoginFlags::kUserName, bean.username.value_or(""));
  LoginFlags::Set(LoginFlags::kBind, result.bind.value_or(""));
  LoginFlags::Set(LoginFlags::kIsSetPwd, reply.Text("isSetPwd"));
  // Kept as the JSON value the reply had, without turning it into text; a missing id is stored as
  // "".
  LoginFlags::Set(LoginFlags::kNoticeCid, reply.Raw("noticeId").value_or(Value("")));
  LoginFlags::Set(LoginFlags::kShowProtocol, reply.Text("showProtocol"));
  if (!guest) LoginFlags::Set(LoginFlags::kReAuthTip, reply.Text("reAuthTip"));
  if (password) LoginFlags::Set(LoginFlags::kArea, bean.area.value_or(""));
  const int64_t isRegister = reply.Integer("isRegister");
  LoginFlags::Set(LoginFlags::kIsRegister, isRegister);
  if (!password) LoginFlags::Set(LoginFlags::kGuestTip, reply.Text("tip"));
  if (kind == Kind::kCode || kind == Kind::kOneTap) {
    LoginFlags::Set(LoginFlags::kCode, reply.Text("code"));
  }
  if (destroyTip) LoginFlags::Set(LoginFlags::kDestroyTip, *destroyTip);
  if (!guest) {
    // The id is remembered per user name in the form the reply gave, while the result gets the
    // returned form: "test_77" is kept for player1 and "77" goes into the result.
    if (const auto zunid = LoginFlags::RememberZunid(bean.username, reply)) {
      result.SetZunid(*zunid);
    }
  }
  LoginFlags::Synchronize();
  // Needs a new registration and a first-register key with no value yet; a stored value of
  // whatever content holds the event back.
  if (isRegister == 1 && !UserDefaults::Standard().Get(SKAdNetworkUtil::kFirstRegisterKey)) {
    SKAdNetworkUtil::ShareInstance().UpdateConversionValueForSKAdNetwork(
        SKAdNetworkUtil::kRegisterEvent);
  }
  const auto chat = UserDefaults::Standard().Get(UserDefaultManage::kCurrentLogin);
  // The chat session survives only a login with the same sid. A missing entry, one that is not
  // text or another user's sid ends it, so a new user does not continue the previous user's chat.
  if (!chat || !chat->is_string() || chat->get<std::string>() != sid) {
    ZCCustomerManage::ShareInstance().Logout();
  }
  ReportLoginAccepted(bean.userid, bean.username);
  return result;
}

std::optional<Value> LoginService::GetSMSLoginCode(PhoneBean& bean) {
  bean.timestamp = DateUtil::GetNowTimestamp();
  // An absent area counts as mainland, but an empty one does not: "" takes the overseas path just
  // as "+852" does.
  const bool mainland = !bean.area || *bean.area == "+86";
  HttpBean http;
  http.url = MemberBase() + (mainland ? kPhoneCodePath : kOverseaCodePath);
  http.paramsDic = bean.CreateGetCodeParams(mainland ? "LOGIN_MT" : "LOGIN_OVERSEA",
                                            QuorvelSDK::GetQuorvelGame());
  if (mainland) {
    LoginServiceLog()->info("QUORVEL_URL_SEND_CODE {}", *http.url);
  } else {
    LoginServiceLog()->info("QUORVEL_URL_SEND_CODE_OVERSEAS {}", *http.url);
  }
  HttpUtil::DealHttpAlertNew(http);
  if (!http.status) return std::nullopt;
  const LoginReply reply = LoginReply::Read(http.result);
  if (reply.status == "0" || reply.status == "70023") return reply.json;
  if (reply.status == "10004") {
    // The number belongs to an account with a password: the tips panel offers that login.
    const std::string area = bean.area.value_or("+86");
    const std::string phone = bean.tempPhone.value_or("");
    const std::string message = reply.message;
    // The block runs later on the main queue, when the caller's bean and this reply may be gone,
    // so it captures its own copies of the three texts.
    platform::phone::DispatchQueue::Main().Async([area, phone, message] {
      auto tips = TipsView::Make(8, TipsView::kDefaultTitle, message);
      tips->SetArea(area);
      tips->SetPhone(phone);
      tips->SetIsNoCallCancelTips(true);
      ViewManage::ShareInstance().PushView(tips);
    });
    return std::nullopt;
  }
  SdkNotice::Toast(reply.message, 2);
  return std::nullopt;
}

// Without a user name it answers "2" and sends nothing. A name without a token cannot be checked,
// so that record is deleted and the result has no status at all. Otherwise the check runs on the
// guest or the ordinary path, chosen by the stored name.
LoginCallBackBean LoginService::AutoLogin() {
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  if (!record.username) {
    LoginCallBackBean none;
    none.status = "2";
    return none;
  }
  if (!record.token || record.token->empty()) {
    SqlUtil::ClearChnLoginData();
    return LoginCallBackBean();
  }
  MobileCheckLoginBean check;
  check.username = record.username;
  check.userpwd = record.userpwd;
  check.sid = record.userid;
  check.token = record.token;
  check.game = QuorvelSDK::GetQuorvelGame();
  check.channelNo = QuorvelSDK::GetChannelNo();
  // Starts as no answer, so the record is deleted only if the check itself sets a refusal.
  CheckOutcome outcome = CheckOutcome::kNoAnswer;
  MobileCheckLoginService service;
  LoginCallBackBean result = AccountUtil::IsGuestAccount(record.username)
                                 ? service.CheckGuestLogin(check, &outcome)
                                 : service.CheckLogin(check, &outcome);
  // Only the service's refusal ends the stored login; a failed exchange keeps it for the next
  // start.
  if (!result.checkBool && outcome == CheckOutcome::kRefused) SqlUtil::ClearChnLoginData();
  return result;
}

// Fills the caller's bean and returns that same object. After a failure or refusal the bean still
// has its new game, channel and user name, while the four notice members stay as they were passed
// in.
NoticeBean& LoginService::GetNotice(NoticeBean& bean) {
  const LoginBean record = SqlUtil::GetChnDataFromDb();
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.channelNo = QuorvelSDK::GetChannelNo();
  bean.username = record.username;
  HttpBean http;
  http.url = DataUtil::GetLoginDomainByType(0) + kNoticePath;
  http.paramsDic = bean.CreatePostParamsNew();
  LoginServiceLog()->info("QUORVEL_URL_GET_NOTICE {}", *http.url);
  HttpUtil::DealHttpAlertNew(http);
  if (!http.status) return bean;
  const LoginReply reply = LoginReply::Read(http.result);
  if (reply.status != "0") {
    SdkNotice::Toast(reply.message, 1.5);
    return bean;
  }
  bean.title = reply.Text("title");
  bean.content = reply.Text("content");
  bean.link = reply.Text("link");
  bean.noticeId = reply.Text("noticeId");
  // The four members were set just above, so each dereference has a value. They are kept as one
  // object under one key and cannot come from different notices.
  LoginFlags::Set(LoginFlags::kNoticeContent, Value{{"noticeId", *bean.noticeId},
                                                    {"title", *bean.title},
                                                    {"content", *bean.content},
                                                    {"link", *bean.link}});
  LoginFlags::Synchronize();
  return bean;
}

// The blanks come first because they include memo, which then gets the logout text. checkBool is
// not set, so status "1" here means a finished logout and not a login.
LoginCallBackBean LoginService::LogoutResult() {
  LoginCallBackBean result;
  FillEmpties(result);
  result.status = "1";
  result.memo = kLogoutMemo;
  result.game = QuorvelSDK::GetQuorvelGame();
  result.channelNo = QuorvelSDK::GetChannelNo();
  result.userId = "";
  result.token = Secret("");
  result.bind = "";
  result.userName = "";
  return result;
}

// The toast depends on the deletion reporting success; the result is the same either way.
LoginCallBackBean LoginService::Logout() {
  LoginCallBackBean result = LogoutResult();
  // The record holds the token: logging out deletes it.
  if (SqlUtil::ClearChnLoginData()) SdkNotice::Toast(kLogoutToast, 1);
  return result;
}

LoginCallBackBean LoginService::LogoutNoTip() {
  LoginCallBackBean result = LogoutResult();
  SqlUtil::ClearChnLoginData();
  return result;
}

}  // namespace accountsdk
