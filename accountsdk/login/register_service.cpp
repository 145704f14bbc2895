#include "accountsdk/login/register_service.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/config/language_manage.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/date_util.h"
#include "accountsdk/foundation/stores/md5.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_panels.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "accountsdk/ui/jy_manage.h"
#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;

using Elements = std::vector<std::pair<std::string, std::string>>;

auto RegisterServiceLog() { return base::GetLogger("RegisterService"); }

void RegisterPut(Value& set, const char* name, const std::optional<std::string>& value) {
  if (value) set[name] = *value;
}

// A form's text of a value: "(null)" when absent, as the service reads and signs it.
std::string RegisterText(const std::optional<std::string>& value) {
  return value ? *value : LoginBean::kNullText;
}

std::string RegisterText(const std::optional<Secret>& value) {
  return value ? value->Reveal() : LoginBean::kNullText;
}

// The cookie's text: "(" username "|" userpwd "|" game "%" salt "%" date ")".
std::optional<std::string> CookieOf(const RegisterBean& bean, const LoginRequestFacts& facts) {
  if (!facts.signSalt) return std::nullopt;
  return MD5::EncryptUseMDfive("(" + RegisterText(bean.username) + "|" +
                               RegisterText(bean.userpwd) + "|" + RegisterText(bean.game) + "%" +
                               facts.signSalt->Reveal() + "%" + facts.date + ")");
}

LoginRequestFacts RegisterFactsFor(const RegisterBean& bean) {
  LoginBean record = LoginBean::Init();
  record.username = bean.username;
  return LoginFacts::For(record);
}

// The stored record of a new account and its remembered name.
// The token the phone registration answers is kept too: without one the next start's
// automatic login has nothing to check and would drop the new account.
void StoreAccount(const RegisterBean& bean, const std::string& sid, bool rememberPassword,
                  std::optional<Secret> token = std::nullopt) {
  LoginBean record = LoginBean::Init();
  record.username = bean.username;
  record.userpwd = bean.userpwd;
  record.game = bean.game;
  record.userid = sid;
  if (token && !token->Reveal().empty() && token->Reveal() != ReplyText::kMissing) {
    record.token = std::move(token);
  }
  SqlUtil::ClearChnLoginData();
  SqlUtil::SaveChnLoginData(record);
  SqlUtil::SaveUserName(bean.username.value_or(""));
  if (rememberPassword && bean.userpwd) {
    SqlUtil::SaveUserPwd(*bean.userpwd, bean.username.value_or(""));
  }
}

// The account fields of a registration's result, and the chat signed in for the new account.
void FillRegistered(LoginCallBackBean& result, const RegisterBean& bean) {
  for (auto* empty : {&result.openKey, &result.payToken, &result.userKey, &result.pf, &result.pfKey,
                      &result.type, &result.memo, &result.sessionId, &result.sessionType,
                      &result.statusCode, &result.nickName, &result.serverId}) {
    *empty = "";
  }
  result.checkBool = true;
  result.userName = bean.username;
  result.game = bean.game;
  result.channelNo = QuorvelSDK::GetChannelNo();
  result.isGuest = "0";
}

void SignInChat() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  if (config && config->chineseService && *config->chineseService == "2") {
    ZCCustomerManage::ShareInstance().Logout();
  }
}

std::string RegisterMemberBase() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  if (config && config->memberUrl && !config->memberUrl->empty()) return *config->memberUrl;
  return SdkEndpoints::Get(SdkEndpoints::kMemberUrl);
}

// A reply member as text ("" when missing).
std::string Member(const Value& reply, const char* name) {
  const std::string text = ReplyText::Format(reply, name);
  return text == ReplyText::kMissing ? std::string() : text;
}

}  // namespace

RegisterBean RegisterBean::ForGuest() {
  RegisterBean bean;
  bean.phoneModel = MobileUtil::GetPhoneModel();
  bean.serial = LoginFacts::For(LoginBean::Init()).serial;
  bean.game = QuorvelSDK::GetQuorvelGame();
  bean.channelNo = QuorvelSDK::GetChannelNo();
  bean.os = "2";
  bean.phoneNum = "";
  return bean;
}

Value RegisterBean::CreateGuestRegisterPostParamsNew() const {
  LoginBean record = LoginBean::Init();
  record.username = username;
  const LoginRequestFacts facts = LoginFacts::For(record);
  Value set = Value::object();
  RegisterPut(set, "phoneModel", phoneModel);
  RegisterPut(set, "game", game);
  RegisterPut(set, "channelNo", channelNo);
  set["serial"] = facts.serial;
  set["os"] = "2";
  std::string mmid;
  const auto table = UserDefaults::Standard().Get(RegisterService::kMmidTable);
  if (table && table->is_object() && username) {
    const auto it = table->find(*username);
    if (it != table->end() && it->is_string()) mmid = it->get<std::string>();
  }
  set["mmid"] = mmid;
  set["versionCode"] = facts.configVersion;
  RegisterPut(set, "versionName", facts.appShortVersion);
  set["checkAuth"] = "1";
  return set;
}

std::optional<std::string> RegisterBean::CreateCookie(const LoginRequestFacts& facts) {
  cookie = CookieOf(*this, facts);
  return cookie;
}

std::optional<std::string> RegisterBean::CreatePostParams(const LoginRequestFacts& facts) {
  const auto signature = CreateCookie(facts);
  if (!signature) return std::nullopt;
  return platform::phone::FormUrlEncode({{"mobile.username", RegisterText(username)},
                                         {"mobile.password", RegisterText(userpwd)},
                                         {"mobile.serial", RegisterText(serial)},
                                         {"mobile.game", RegisterText(game)},
                                         {"mobile.channelNo", RegisterText(channelNo)},
                                         {"mobile.cookie", *signature},
                                         {"mobile.regMethod", RegisterText(regMethod)},
                                         {"mobile.os", "2"},
                                         {"mobile.phoneModel", RegisterText(phoneModel)},
                                         {"mobile.media", ""},
                                         {"phonenumber", RegisterText(phoneNum)},
                                         {"code", RegisterText(phoneActiveKey)}});
}

std::optional<std::string> RegisterBean::CreateRegisterParams(const LoginRequestFacts& facts,
                                                              const std::string& timestamp) const {
  if (!facts.signSalt) return std::nullopt;
  const std::string sign = MD5::EncryptUseMDfive(RegisterText(username) + RegisterText(userpwd) +
                                                 timestamp + "%" + facts.signSalt->Reveal());
  return platform::phone::FormUrlEncode({{"username", RegisterText(username)},
                                         {"password", RegisterText(userpwd)},
                                         {"phone", RegisterText(phoneNum)},
                                         {"code", RegisterText(phoneActiveKey)},
                                         {"timestamp", timestamp},
                                         {"serial", RegisterText(serial)},
                                         {"game", RegisterText(game)},
                                         {"channelNo", RegisterText(channelNo)},
                                         {"regMethod", RegisterText(regMethod)},
                                         {"os", "2"},
                                         {"phoneModel", RegisterText(phoneModel)},
                                         {"sign", sign}});
}

std::optional<std::string> RegisterBean::CreateOverseaFastRegosterPostParams(
    const LoginRequestFacts& facts) const {
  const auto signature = CookieOf(*this, facts);
  if (!signature) return std::nullopt;
  Elements form;
  if (userpwd) form.emplace_back("userpwd", userpwd->Reveal());
  if (username) form.emplace_back("username", *username);
  form.emplace_back("game", RegisterText(game));
  form.emplace_back("channelNo", RegisterText(channelNo));
  form.emplace_back("serial", RegisterText(serial));
  form.emplace_back("phoneNum", RegisterText(phoneNum));
  form.emplace_back("phoneModel", RegisterText(phoneModel));
  form.emplace_back("os", "2");
  form.emplace_back("key", *signature);
  form.emplace_back("area", RegisterText(area));
  return platform::phone::FormUrlEncode(form);
}

LoginCallBackBean RegisterService::RegisterAccount(RegisterBean& bean) {
  LoginCallBackBean result;
  result.status = "0";
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  const std::string path = config && config->iPhoneReg ? *config->iPhoneReg : std::string();
  HttpBean http;
  http.url = DataUtil::GetLoginDomainByType(0) + "login/" + path;
  http.params = bean.CreatePostParams(RegisterFactsFor(bean));
  if (!http.params) {
    RegisterServiceLog()->warn(
        "the phone registration cannot be signed: the settings lack the signing salt");
    return result;
  }
  RegisterServiceLog()->info("QUORVEL_URL_PHONE_REGISTER {}", *http.url);
  HttpUtil::DealHttp(http);
  if (!http.status) return result;
  const LoginReply reply = LoginReply::Read(http.result);
  const std::string success = ReplyText::Format(reply.json, "IsSuccess");
  if (success == "0") {
    SdkNotice::Toast(Member(reply.json, "Msg"), 1);
    return result;
  }
  if (success != "1") {
    SdkNotice::Toast("网络问题，注册失败，请重新尝试", 1);
    return result;
  }
  const std::string sid = ReplyText::Format(reply.json, "sid");
  const Secret token(ReplyText::Format(reply.json, "cookie"));
  StoreAccount(bean, sid, false, token);
  result.status = reply.status;
  if (reply.status == "1") {
    const std::string format = LanguageManage::ShareInstance()
                                   .LocalizedStringByKey(kRegisterSuccessKey, "Localizable")
                                   .value_or(kRegisterSuccessKey);
    std::string text = format;
    if (const auto at = text.find("%@"); at != std::string::npos) {
      text.replace(at, 2, bean.username.value_or(""));
    }
    SdkNotice::Toast(text, 2);
  }
  FillRegistered(result, bean);
  result.userId = sid;
  result.token = token;
  result.bind = ReplyText::Format(reply.json, "bind");
  result.adult = ReplyText::Format(reply.json, "adult");
  result.realAuthType = "0";
  auto& defaults = UserDefaults::Standard();
  defaults.Set(LoginFlags::kUserName, bean.username.value_or(""));
  defaults.Set(LoginFlags::kBind, *result.bind);
  defaults.Synchronize();
  SignInChat();
  return result;
}

LoginCallBackBean RegisterService::RegisterAccountMember(RegisterBean& bean) {
  LoginCallBackBean result;
  result.status = "0";
  HttpBean http;
  http.url = RegisterMemberBase() + kMemberRegisterPath;
  http.params = bean.CreateRegisterParams(RegisterFactsFor(bean), DateUtil::GetNowTimestamp());
  if (!http.params) {
    RegisterServiceLog()->warn(
        "the registration cannot be signed: the settings lack the signing salt");
    return result;
  }
  RegisterServiceLog()->info("QUORVEL_URL_MEMBER_REGISTER {}", *http.url);
  HttpUtil::DealHttp(http);
  if (!http.status) return result;
  const LoginReply reply = LoginReply::Read(http.result);
  if (reply.status != "0") {
    SdkNotice::Toast(Member(reply.json, "message"), 1);
    return result;
  }
  SdkNotice::Toast("注册成功，欢迎您:" + bean.username.value_or(""), 2);
  StoreAccount(bean, "", true);
  result.status = "0";
  FillRegistered(result, bean);
  for (auto* empty : {&result.userId, &result.bind, &result.adult}) *empty = "";
  result.token = Secret("");
  auto& defaults = UserDefaults::Standard();
  defaults.Set(LoginFlags::kUserName, bean.username.value_or(""));
  defaults.Synchronize();
  SignInChat();
  return result;
}

LoginCallBackBean RegisterService::GuestRegister(RegisterBean& bean) {
  LoginCallBackBean result;
  result.status = "0";
  HttpBean http;
  http.url = DataUtil::GetLoginDomainByType(0) + kGuestRegPath;
  http.paramsDic = bean.CreateGuestRegisterPostParamsNew();
  RegisterServiceLog()->info("QUORVEL_SDK_GUEST_REG_URL {}", *http.url);
  HttpUtil::DealHttpAlertNew(http);
  if (!http.status) return result;
  const LoginReply reply = LoginReply::Read(http.result);
  const bool accepted = reply.status == "0" || reply.status == "9";
  if (!accepted || !reply.Opened()) {
    const bool empty = reply.status.empty() || reply.status == ReplyText::kMissing;
    const std::string message = empty      ? std::string("网络问题，请重新尝试！nil")
                                : accepted ? std::string(LoginService::kUnreadableReply)
                                           : reply.message;
    auto report = [message, json = result.CreateJson()] {
      SdkNotice::Toast(message, 1.5);
      QuorvelSDK::GetInstance().LoginCallBack(json);
    };
    if (JYManage::ShareInstance().AuthIsPullup()) {
      // The carrier's page goes first (on the main thread, which owns it).
      platform::phone::DispatchQueue::Main().Async(
          [report] { LoginPanels::AfterOneTapPage(report); });
    } else {
      report();
    }
    return result;
  }
  bean.username = reply.Text("username");
  bean.userpwd = Secret(reply.Text("userpwd"));
  LoginBean record = LoginBean::Init();
  record.username = bean.username;
  record.userpwd = bean.userpwd;
  record.game = bean.game;
  record.userid = reply.Text("sid");
  record.token = Secret(reply.Text("token"));
  // The guest record first: the store keeps the guest's password out of the remembered ones.
  SqlUtil::SaveChnFastUserData(record);
  SqlUtil::SaveTempUserName(*bean.username);
  SqlUtil::ClearChnLoginData();
  SqlUtil::SaveChnLoginData(record);
  SqlUtil::SaveUserName(*bean.username);
  auto& defaults = UserDefaults::Standard();
  defaults.Set(AccountUtil::kTempUserName, *bean.username);
  defaults.Set(LoginFlags::kIsRegister, 1);

  result.status = reply.status == "0" ? "1" : "9";
  result.checkBool = true;
  for (auto* empty : {&result.openKey, &result.payToken, &result.userKey, &result.pf, &result.pfKey,
                      &result.type, &result.memo, &result.sessionId, &result.sessionType,
                      &result.statusCode, &result.bind, &result.nickName, &result.serverId}) {
    *empty = "";
  }
  result.userId = record.userid;
  result.token = record.token;
  result.userName = bean.username;
  result.game = bean.game;
  result.channelNo = QuorvelSDK::GetChannelNo();
  result.adult = reply.Text("adult");
  result.realAuthType = reply.Text("realNameAuth");
  result.tip = reply.Text("tip");
  result.isGuest = "1";
  defaults.Set(LoginFlags::kUserName, *bean.username);
  defaults.Set(LoginFlags::kGuestTip, reply.Text("tip"));
  defaults.Synchronize();
  ZCCustomerManage::ShareInstance().Logout();
  return result;
}

}  // namespace accountsdk
