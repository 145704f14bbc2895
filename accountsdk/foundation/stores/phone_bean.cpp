#include "accountsdk/foundation/stores/phone_bean.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/phone/percent_encoding.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::Value;

constexpr const char* kNullText = "(null)";

void PhoneBeanPut(Value& set, const char* name, const std::optional<std::string>& value) {
  if (value) set[name] = *value;
}

std::optional<std::string> Member(const Value& result, const char* name) {
  const auto it = result.find(name);
  if (it == result.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number() || it->is_boolean()) return it->dump();
  return std::nullopt;
}

std::string Encoded(const std::optional<std::string>& value) {
  return platform::phone::PercentEncode(value ? *value : kNullText,
                                        platform::phone::CharacterSet::Unreserved());
}

}  // namespace

std::string PhoneBean::PhoneFor(const std::optional<std::string>& area, const std::string& number) {
  if (!area || area->empty() || *area == "+86") return number;
  std::string phone = "(" + *area + ")" + number;
  phone.erase(std::remove(phone.begin(), phone.end(), '+'), phone.end());
  return phone;
}

Value PhoneBean::CreateGetCodeParams(const std::string& kind,
                                     const std::optional<std::string>& facadeGame) const {
  Value set = Value::object();
  PhoneBeanPut(set, "phone", phone);
  PhoneBeanPut(set, "username", username);
  set["type"] = kind;
  PhoneBeanPut(set, "timestamp", timestamp);
  if (kind == "GUEST_UPGRADE" || kind == "UPGRADE_OVERSEA") {
    PhoneBeanPut(set, "game", facadeGame);
    set["phone"] = "";
  }
  return set;
}

Value PhoneBean::CreateGetPhoneBindParams() const {
  Value set = Value::object();
  PhoneBeanPut(set, "username", username);
  return set;
}

Value PhoneBean::CreateBindPhoneParams() const {
  Value set = Value::object();
  PhoneBeanPut(set, "username", username);
  PhoneBeanPut(set, "phone", phone);
  if (phoneActiveKey) set["code"] = phoneActiveKey->Reveal();
  return set;
}

void PhoneBean::SetCaptchaResult(const Value& result) {
  if (!result.is_object()) return;
  const auto mode = result.find("_qvcaptcha_mode");
  const bool behaviour =
      mode != result.end() && ((mode->is_number() && *mode == 2) || (*mode == "2"));
  if (behaviour) {
    captchaMode = "2";
    qvcaptcha_sessionId = Member(result, "_qvcaptcha_sessionId");
    qvcaptcha_sig = Member(result, "_qvcaptcha_sig");
    auto token = Member(result, "_qvcaptcha_token");
    qvcaptcha_token = token ? std::optional<Secret>(Secret(std::move(*token))) : std::nullopt;
    qvcaptcha_sys = Member(result, "_qvcaptcha_sys");
    qvcaptcha_scene = Member(result, "_qvcaptcha_scene");
    qvcaptcha_captchaId = Member(result, "_qvcaptcha_captchaId");
    qvcaptcha_captchaCode = Member(result, "_qvcaptcha_captchaCode");
  } else {
    captchaMode = "1";
    captchaCode = Member(result, "_qvcaptcha_captchaCode");
    captchaId = Member(result, "_qvcaptcha_captchaId");
  }
}

std::string PhoneBean::CaptchaQuery() const {
  if (captchaMode == "2") {
    const std::optional<std::string> token =
        qvcaptcha_token ? std::optional<std::string>(qvcaptcha_token->Reveal()) : std::nullopt;
    return "?_qvcaptcha_sessionId=" + Encoded(qvcaptcha_sessionId) +
           "&_qvcaptcha_sig=" + Encoded(qvcaptcha_sig) + "&_qvcaptcha_token=" + Encoded(token) +
           "&_qvcaptcha_sys=" + Encoded(qvcaptcha_sys) +
           "&_qvcaptcha_scene=" + Encoded(qvcaptcha_scene) +
           "&_qvcaptcha_captchaId=" + Encoded(qvcaptcha_captchaId) +
           "&_qvcaptcha_captchaCode=" + Encoded(qvcaptcha_captchaCode);
  }
  if (captchaMode == "1") {
    return "?captchaCode=" + Encoded(captchaCode) + "&captchaId=" + Encoded(captchaId);
  }
  return {};
}

}  // namespace accountsdk
