#include "accountsdk/login/register_service.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/mobile_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/services/zc_customer_manage.h"
#include "base/logging.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::UserDefaults;
using platform::phone::Value;

void Put(Value& set, const char* name, const std::optional<std::string>& value) {
  if (value) set[name] = *value;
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
  Put(set, "phoneModel", phoneModel);
  Put(set, "game", game);
  Put(set, "channelNo", channelNo);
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
  Put(set, "versionName", facts.appShortVersion);
  set["checkAuth"] = "1";
  return set;
}

LoginCallBackBean RegisterService::GuestRegister(RegisterBean& bean) {
  LoginCallBackBean result;
  result.status = "0";
  HttpBean http;
  http.url = DataUtil::GetLoginDomainByType(0) + kGuestRegPath;
  http.paramsDic = bean.CreateGuestRegisterPostParamsNew();
  base::GetLogger("RegisterService")->info("QUORVEL_SDK_GUEST_REG_URL {}", *http.url);
  HttpUtil::DealHttpAlertNew(http);
  if (!http.status) return result;
  const LoginReply reply = LoginReply::Read(http.result);
  const bool accepted = reply.status == "0" || reply.status == "9";
  if (!accepted || !reply.Opened()) {
    const bool empty = reply.status.empty() || reply.status == ReplyText::kMissing;
    SdkNotice::Toast(empty      ? std::string("网络问题，请重新尝试！nil")
                     : accepted ? std::string(LoginService::kUnreadableReply)
                                : reply.message,
                     1.5);
    QuorvelSDK::GetInstance().LoginCallBack(result.CreateJson());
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
