#pragma once

// The record of a request about a phone number: SMS-code requests, the bound-phone query and
// the phone binding. Flows fill its fields and hand it to their service; the bound-phone query
// fills `phone`, `isBindPhone` and `isLimit` of a new record from the reply. Texts are absent
// until set; the flags start false. The verification code is the one field that must not reach
// a log, so it is held as a secret.

#include <optional>
#include <string>

#include "platform/phone/secret.h"

namespace accountsdk {

struct PhoneBean {
  // For "+86" (or no calling code) the number as typed, else "(" + code without "+" + ")" +
  // number. In a bound-phone answer: the bound phone.
  std::optional<std::string> phone;
  std::optional<std::string> tempPhone;
  std::optional<std::string> game;
  std::optional<std::string> sid;
  std::optional<std::string> cookie;
  // The calling code with its "+"; absent counts as "+86".
  std::optional<std::string> area;
  std::optional<platform::phone::Secret> phoneActiveKey;
  std::optional<std::string> username;
  std::optional<std::string> mode;
  bool isBindPhone = false;
  bool isLimit = false;
  bool isAgree = false;
  bool isUpSMS = false;
  std::optional<std::string> captchaCode;
  std::optional<std::string> captchaId;
  std::optional<std::string> qvcaptcha_sessionId;
  std::optional<std::string> qvcaptcha_sig;
  std::optional<std::string> qvcaptcha_token;
  std::optional<std::string> qvcaptcha_sys;
  std::optional<std::string> qvcaptcha_captchaId;
  std::optional<std::string> qvcaptcha_captchaCode;
  std::optional<std::string> qvcaptcha_scene;
  std::optional<std::string> timestamp;
  // "0" none, "1" image captcha, "2" behaviour captcha.
  std::optional<std::string> captchaMode;
};

}  // namespace accountsdk
