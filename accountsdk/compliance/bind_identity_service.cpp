#include "accountsdk/compliance/bind_identity_service.h"

#include <spdlog/spdlog.h>

#include "accountsdk/account/account_exchange.h"
#include "accountsdk/account/captcha_marks.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/exchange/http_util.h"
#include "accountsdk/foundation/faces/quorvel_sdk.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/login/login_reply.h"
#include "accountsdk/services/qv_thinking_data_manage.h"
#include "base/logging.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::UserDefaults;
using platform::phone::Value;

auto BindIdentityServiceLog() { return base::GetLogger("BindIdentityService"); }

void Put(Value& body, const char* key, const std::optional<std::string>& value) {
  if (value) body[key] = *value;
}

void Put(Value& body, const char* key, const std::optional<platform::phone::Secret>& value) {
  if (value) body[key] = value->Reveal();
}

bool Mainland(const PhoneBean& bean) { return !bean.area || *bean.area == "+86"; }

// A captcha value for the query: the page's values are outside input.
std::string Q(const std::optional<std::string>& value) {
  return platform::phone::PercentEncode(value.value_or(""),
                                        platform::phone::CharacterSet::Unreserved());
}
std::string Q(const std::optional<platform::phone::Secret>& value) {
  return Q(value ? std::optional<std::string>(value->Reveal()) : std::nullopt);
}

bool Truthy(const std::optional<Value>& v) {
  if (!v) return false;
  if (v->is_boolean()) return v->get<bool>();
  if (v->is_number()) return v->get<double>() != 0;
  if (v->is_string()) return v->get<std::string>() == "1" || v->get<std::string>() == "true";
  return false;
}

// A refusal's message as a toast; a reply that is no JSON object says that it could not be read.
void ShowRefusal(const LoginReply& reply) {
  if (!reply.json.is_object()) {
    SdkNotice::Toast(BindIdentityService::kUnreadableData, 2);
  } else if (!reply.message.empty()) {
    SdkNotice::Toast(reply.message, 2);
  }
}

// One encrypted exchange; nothing when it did not reach the service.
std::optional<LoginReply> Exchange(const std::string& path, Value body, const char* logName,
                                   const std::string& query = std::string()) {
  HttpBean http;
  http.url = BindIdentityService::MemberBase() + path + query;
  http.paramsDic = std::move(body);
  // The path only: the query carries the captcha's proof.
  BindIdentityServiceLog()->info("{} {}", logName, BindIdentityService::MemberBase() + path);
  HttpUtil::DealHttpAlertNew(http);
  if (!http.status) return std::nullopt;
  return LoginReply::Read(http.result);
}

BindIdCardCallBackBean Bind(const std::string& path, Value body, const char* logName) {
  BindIdCardCallBackBean result;
  result.status = "0";
  const auto reply = Exchange(path, std::move(body), logName);
  if (!reply) return result;
  if (reply->status == "0") {
    result.checkBool = true;
  } else {
    ShowRefusal(*reply);
    QVThinkingDataManage::ShareInstance().RealNameCertificationResult(false, reply->message);
  }
  BindIdentityServiceLog()->info("binding: status {}", reply->status);
  return result;
}

}  // namespace

Value IdentityBean::CreateIsBindIdentityParams() const {
  Value body = Value::object();
  Put(body, "username", username);
  return body;
}

Value IdentityBean::CreateBindIdentityParams() const {
  Value body = Value::object();
  Put(body, "username", username);
  Put(body, "idCard", idCard);
  Put(body, "realName", realName);
  Put(body, "phone", phoneNum);
  Put(body, "code", phoneActiveKey);
  return body;
}

Value IdentityBean::CreateBindIdentityParamsWithNoVerifyCode() const {
  Value body = Value::object();
  Put(body, "username", username);
  Put(body, "idCard", idCard);
  Put(body, "realName", realName);
  Put(body, "channelNo", QuorvelSDK::GetChannelNo());
  Put(body, "sid", sid);
  Put(body, "token", token);
  Put(body, "game", QuorvelSDK::GetQuorvelGame());
  return body;
}

std::string BindIdCardCallBackBean::GetNilValue(const std::optional<std::string>& value) {
  return value.value_or("");
}

std::string BindIdCardCallBackBean::CreatebindIdCardCallBackJson() const {
  Value json = Value::object();
  json["status"] = GetNilValue(status);
  json["message"] = GetNilValue(message);
  json["adult"] = GetNilValue(adult);
  return json.dump();
}

std::string BindIdentityService::MemberBase() {
  const auto config = QVSDKConfigManager::ShareInstance().SdkOnlineConfig();
  if (config && config->memberUrl && !config->memberUrl->empty()) return *config->memberUrl;
  return SdkEndpoints::Get(SdkEndpoints::kMemberUrl);
}

bool BindIdentityService::ReAuthPending() {
  const auto value = UserDefaults::Standard().Get(kReAuthTipKey);
  if (!value || !value->is_string()) return false;
  const std::string text = value->get<std::string>();
  return !text.empty() && text != "(null)";
}

bool BindIdentityService::GetIdentityBind(const IdentityBean& bean) {
  const auto reply = Exchange("aes/id_card/get_bind_status", bean.CreateIsBindIdentityParams(),
                              "QUORVEL_URL_GET_BIND_IDENTITY");
  if (!reply) return false;
  if (reply->status != "0") {
    ShowRefusal(*reply);
    return false;
  }
  if (Truthy(reply->Raw("isBind"))) {
    SdkNotice::Toast(kAlreadyBound, 1.5);
    return false;
  }
  return true;
}

bool BindIdentityService::GetBindIdentityCode(const PhoneBean& bean) {
  const bool mainland = Mainland(bean);
  const auto reply =
      Exchange(mainland ? "aes/message/send_phone_code" : "aes/message/send_oversea_code",
               bean.CreateGetCodeParams("BIND_ID_CARD", QuorvelSDK::GetQuorvelGame()),
               "QUORVEL_URL_SEND_CODE");
  if (!reply) return false;
  if (reply->status == "0") return true;
  ShowRefusal(*reply);
  return false;
}

bool BindIdentityService::GetBindIdentityCodeDynamic(const PhoneBean& bean) {
  const bool mainland = Mainland(bean);
  const std::string mode = bean.captchaMode.value_or("");
  std::string query;
  if (mode == "2") {
    query = "?_qvcaptcha_sessionId=" + Q(bean.qvcaptcha_sessionId) +
            "&_qvcaptcha_sig=" + Q(bean.qvcaptcha_sig) +
            "&_qvcaptcha_token=" + Q(bean.qvcaptcha_token) +
            "&_qvcaptcha_sys=" + Q(bean.qvcaptcha_sys) +
            "&_qvcaptcha_scene=" + Q(bean.qvcaptcha_scene) +
            "&_qvcaptcha_captchaId=" + Q(bean.qvcaptcha_captchaId) +
            "&_qvcaptcha_captchaCode=" + Q(bean.qvcaptcha_captchaCode);
  } else if (mode == "1") {
    query = "?captchaCode=" + Q(bean.captchaCode) + "&captchaId=" + Q(bean.captchaId);
  }
  const auto reply =
      Exchange(mainland ? "aes/message/send_phone_code" : "aes/message/send_oversea_code",
               bean.CreateGetCodeParams(mainland ? "BIND_ID_CARD_DYNAMIC" : "BIND_ID_CARD_OVERSEA",
                                        QuorvelSDK::GetQuorvelGame()),
               "QUORVEL_URL_SEND_CODE", query);
  if (!reply) return false;
  BindIdentityServiceLog()->info("getBindIdentityCodeDynamic: status {}", reply->status);
  if (reply->json.is_object() && reply->json.contains("data")) {
    // An empty record is a readable one; only data that does not open is a failure.
    if (!AccountExchange::DataReadable(*reply)) {
      SdkNotice::Toast(kUnreadableData, 2);
    } else if (reply->Text("limit") == "1" && bean.phone) {
      CaptchaMarks::MarkToday(CaptchaMarks::kBind, *bean.phone);
    }
  }
  if (reply->status == "0") return true;
  ShowRefusal(*reply);
  return false;
}

BindIdCardCallBackBean BindIdentityService::BindIdentity(const IdentityBean& bean) {
  const bool reAuth = ReAuthPending();
  return Bind(reAuth ? "aes/id_card/modify_wallow" : "aes/id_card/code_bind",
              bean.CreateBindIdentityParams(),
              reAuth ? "QUORVEL_URL_BIND_IDCARD_REAUTH" : "QUORVEL_URL_BIND_IDENTITY");
}

BindIdCardCallBackBean BindIdentityService::BindIdentityWithNoVerifyCode(const IdentityBean& bean) {
  return Bind("aes/id_card/bind", bean.CreateBindIdentityParamsWithNoVerifyCode(),
              "QUORVEL_URL_BIND_IDENTITY_NEW");
}

}  // namespace accountsdk
