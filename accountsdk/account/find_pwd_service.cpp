#include "accountsdk/account/find_pwd_service.h"

#include "accountsdk/account/account_exchange.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/services/qv_thinking_data_manage.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::Value;

void FindPwdPut(Value& body, const char* key, const std::optional<std::string>& value) {
  if (value && !value->empty()) body[key] = *value;
}

void FindPwdPut(Value& body, const char* key, const std::optional<Secret>& value) {
  if (value && !value->empty()) body[key] = value->Reveal();
}

void Passcode(int action, const std::string& reason) {
  QVThinkingDataManage::ShareInstance().PasscodeWithEventType(action, reason);
}

std::optional<LoginReply> Exchange(const char* path, Value body, const char* logName) {
  return AccountExchange::Encrypted(AccountExchange::MemberBase() + path, std::move(body), logName);
}

}  // namespace

Value FindPwdBean::CreateCheckUserExistParamsNew() const {
  Value body = Value::object();
  FindPwdPut(body, "username", username);
  return body;
}

Value FindPwdBean::CreateResetPwdMemberParams() const {
  Value body = Value::object();
  FindPwdPut(body, "username", username);
  FindPwdPut(body, "password", nPwd);
  FindPwdPut(body, "phone", phoneNum);
  FindPwdPut(body, "code", phoneActiveKey);
  return body;
}

Value FindPwdBean::CreateSetPwdParams() const {
  Value body = Value::object();
  FindPwdPut(body, "username", username);
  FindPwdPut(body, "password", nPwd);
  FindPwdPut(body, "code", phoneActiveKey);
  return body;
}

FindPwdService::Existence FindPwdService::CheckUserExistence(const FindPwdBean& bean) {
  const auto reply =
      Exchange(kCheckUserPath, bean.CreateCheckUserExistParamsNew(), "QUORVEL_URL_CHECK_USER");
  if (!reply) return Existence::kUnknown;
  if (reply->status != "0") {
    AccountExchange::ShowRefusal(*reply, 2);
    return Existence::kUnknown;
  }
  const auto exists = reply->Raw("isExists");
  if (!exists) return Existence::kUnknown;
  return AccountExchange::IsTrue(exists) ? Existence::kExists : Existence::kMissing;
}

bool FindPwdService::CheckUserExist(const FindPwdBean& bean) {
  return CheckUserExistence(bean) == Existence::kExists;
}

bool FindPwdService::GetFindPwdCode(const PhoneBean& bean) {
  const bool mainland = !bean.area || bean.area->empty() || *bean.area == "+86";
  const auto reply = Exchange(mainland ? kPhoneCodePath : kOverseaCodePath,
                              bean.CreateGetCodeParams(mainland ? "PWD_BACK" : "PWD_BACK_OVERSEA",
                                                       QuorvelSDK::GetQuorvelGame()),
                              "QUORVEL_URL_SEND_CODE");
  if (!reply) return false;
  if (reply->status == "0") return true;
  AccountExchange::ShowRefusal(*reply, 2);
  return false;
}

bool FindPwdService::ResetPwd(const FindPwdBean& bean) {
  const auto reply =
      Exchange(kResetPath, bean.CreateResetPwdMemberParams(), "QUORVEL_URL_RESET_PWD");
  if (!reply) return false;
  if (reply->status != "0") {
    AccountExchange::ShowRefusal(*reply, 2);
    Passcode(4, AccountExchange::Message(*reply));
    return false;
  }
  LoginBean fast = SqlUtil::GetFastUserDataFromDb();
  if (fast.username && fast.username == bean.username) {
    fast.userpwd = bean.nPwd;
    SqlUtil::SaveFastUserData(fast);
  }
  SqlUtil::DeleteUserPwd(bean.username.value_or(""));
  Passcode(3, "");
  return true;
}

bool FindPwdService::SetPwd(const FindPwdBean& bean) {
  const auto reply = Exchange(kSetPath, bean.CreateSetPwdParams(), "QUORVEL_URL_SET_PWD");
  if (!reply) return false;
  if (reply->status != "0") {
    Passcode(8, AccountExchange::Message(*reply));
    AccountExchange::ShowRefusal(*reply, 2);
    return false;
  }
  // Only the account the password was set for takes it: another user's record keeps its own.
  LoginBean record = SqlUtil::GetChnDataFromDb();
  if (record.username && record.username == bean.username) {
    record.userpwd = bean.nPwd;
    SqlUtil::SaveChnLoginData(record);
  }
  Passcode(7, "");
  return true;
}

}  // namespace accountsdk
