#include "accountsdk/login/mobile_check_login_service.h"

#include <spdlog/spdlog.h>

#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/faces/account_util.h"
#include "accountsdk/foundation/faces/login_facts.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_reply.h"
#include "base/logging.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::Value;

void Put(Value& set, const char* name, const std::optional<std::string>& value) {
  if (value) set[name] = *value;
}

// A member taken "as received": a text unchanged, another value as the platform renders it.
std::optional<std::string> ValueText(const LoginReply& reply, const char* member) {
  const auto raw = reply.Raw(member);
  if (!raw || raw->is_null()) return std::nullopt;
  return ReplyText::Format(reply.data, member);
}

bool EmptyStatus(const std::string& status) {
  return status.empty() || status == ReplyText::kMissing;
}

}  // namespace

Value MobileCheckLoginBean::CreateCheckLoginParamsNew() const {
  LoginBean record = LoginBean::Init();
  record.username = username;
  const LoginRequestFacts facts = LoginFacts::For(record);
  Value set = Value::object();
  Put(set, "username", username);
  Put(set, "sid", sid);
  if (token) set["token"] = token->Reveal();
  LoginBean::PutCommon(set, game, channelNo, facts);
  return set;
}

LoginCallBackBean MobileCheckLoginService::CheckLogin(const MobileCheckLoginBean& bean,
                                                      CheckOutcome* outcome) {
  return Check(bean, false, outcome);
}

LoginCallBackBean MobileCheckLoginService::CheckGuestLogin(const MobileCheckLoginBean& bean,
                                                           CheckOutcome* outcome) {
  return Check(bean, true, outcome);
}

LoginCallBackBean MobileCheckLoginService::Check(const MobileCheckLoginBean& bean, bool guest,
                                                 CheckOutcome* outcome) {
  CheckOutcome ignored;
  CheckOutcome& how = outcome ? *outcome : ignored;
  how = CheckOutcome::kNoAnswer;
  LoginCallBackBean result;
  result.status = "0";
  auto& domains = DataUtil::ShareInstance();
  const int32_t kind = guest ? domains.CheckGuestLoginUrlType() : domains.CheckLoginUrlType();
  HttpBean http;
  http.url = DataUtil::GetLoginDomainByType(kind) + (guest ? kGuestCheckPath : kCheckPath);
  http.paramsDic = bean.CreateCheckLoginParamsNew();
  auto log = base::GetLogger("MobileCheckLoginService");
  log->info("mobileCheckLogin url : {}", *http.url);
  HttpUtil::DealHttpAlertNew(http);
  if (!http.status) return result;
  if (guest) {
    domains.SetCheckGuestLoginUrlType(0);
  } else {
    domains.SetCheckLoginUrlType(0);
  }
  const LoginReply reply = LoginReply::Read(http.result);
  if (EmptyStatus(reply.status)) {
    SdkNotice::Toast("网络问题，请重新尝试！nil", 1.5);
    return result;
  }
  if (reply.status != "0") {
    how = CheckOutcome::kRefused;
    SdkNotice::Toast(reply.message, 1);
    ReportLoginEvent(6, reply.message);
    return result;
  }
  if (!reply.Opened()) {
    // An accepted status without readable data confirms no account.
    log->warn("mobileCheckLogin: the accepted reply's data does not open");
    SdkNotice::Toast("数据异常，请重新登录", 1.5);
    ReportLoginEvent(6, "");
    return result;
  }

  const auto token = ValueText(reply, "token");
  LoginBean record = SqlUtil::GetChnDataFromDb();
  if (token) {
    record.token = Secret(*token);
  } else {
    record.token.reset();
  }
  record.age = reply.Text("age");
  SqlUtil::SaveChnLoginData(record);

  result.status = "1";
  result.checkBool = true;
  result.userId = bean.sid;
  result.userName = bean.username;
  result.game = bean.game;
  result.channelNo = QuorvelSDK::GetChannelNo();
  if (token) result.token = Secret(*token);
  result.bind = guest ? std::optional<std::string>("") : ValueText(reply, "bind");
  result.realAuthType = ValueText(reply, "realNameAuth");
  result.adult = ValueText(reply, "adult").value_or("");
  result.age = reply.Age(QuorvelSDK::GetQuorvelGame());
  result.isGuest = guest || AccountUtil::IsGuestAccount(bean.username) ? "1" : "0";
  const auto destroyTip = reply.NonEmptyText("destroyTip");
  if (!guest) {
    result.destroyTip = destroyTip;
    result.isSetPwd = reply.Text("isSetPwd");
    result.isCodeLogin = "1";
  }
  result.usableTime = reply.Text("usableTime");
  result.tip = reply.Text("tip");
  for (auto* empty : {&result.openKey, &result.payToken, &result.userKey, &result.pf, &result.pfKey,
                      &result.type, &result.memo, &result.sessionId, &result.sessionType,
                      &result.statusCode, &result.nickName, &result.serverId}) {
    *empty = "";
  }
  if (result.realAuthType != "1") result.adult = "2";

  LoginFlags::Set(LoginFlags::kBind, result.bind.value_or(""));
  LoginFlags::Set(LoginFlags::kIsSetPwd, reply.Text("isSetPwd"));
  LoginFlags::Set(LoginFlags::kShowProtocol, reply.Text("showProtocol"));
  LoginFlags::Set(LoginFlags::kNoticeCid, reply.Raw("noticeId").value_or(Value("")));
  LoginFlags::Set(LoginFlags::kReAuthTip, reply.Text("reAuthTip"));
  if (!guest) LoginFlags::Set(LoginFlags::kCode, reply.Text("code"));
  LoginFlags::Set(LoginFlags::kGuestTip, reply.Text("tip"));
  if (destroyTip) LoginFlags::Set(LoginFlags::kDestroyTip, *destroyTip);
  if (const auto zunid = LoginFlags::RememberZunid(bean.username, reply)) {
    result.SetZunid(*zunid);
  }
  LoginFlags::Synchronize();
  ReportLoginAccepted(record.userid, record.username);
  how = CheckOutcome::kAccepted;
  return result;
}

}  // namespace accountsdk
