#pragma once

// The record of a request about a phone number: SMS-code requests, the bound-phone query and
// the phone binding. Flows fill its fields and hand it to their service; the bound-phone query
// fills `phone`, `isBindPhone` and `isLimit` of a new record from the reply. Texts are absent
// until set; the flags start false. The verification code and the captcha token must not reach
// a log, so they are held as secrets.
//
//   PhoneBean bean;
//   bean.phone = PhoneBean::PhoneFor("+852", "12345678");            // "(852)12345678"
//   bean.username = "";
//   bean.timestamp = DateUtil::GetNowTimestamp();
//   Value body = bean.CreateGetCodeParams("LOGIN_MT", QuorvelSDK::GetQuorvelGame());
//   std::string url = base + "aes/message/send_phone_code" + bean.CaptchaQuery();
//
// Sets leave absent fields out. The captcha query percent-encodes every value (a value is
// written as "(null)" when absent, as the service has always received it).

#include <optional>
#include <string>

#include "platform/phone/secret.h"
#include "platform/phone/types.h"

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
  std::optional<platform::phone::Secret> qvcaptcha_token;
  std::optional<std::string> qvcaptcha_sys;
  std::optional<std::string> qvcaptcha_captchaId;
  std::optional<std::string> qvcaptcha_captchaCode;
  std::optional<std::string> qvcaptcha_scene;
  std::optional<std::string> timestamp;
  // "0" none, "1" image captcha, "2" behaviour captcha.
  std::optional<std::string> captchaMode;

  // The number as the service expects it: the number as typed for "+86" or no calling code,
  // else "(" + code + ")" + number with every "+" removed.
  static std::string PhoneFor(const std::optional<std::string>& area, const std::string& number);

  // The SMS-code request of the kind: "phone", "username", "type" and "timestamp"; the kinds
  // "GUEST_UPGRADE" and "UPGRADE_OVERSEA" send the code to the account's own phone, so they
  // carry "phone" as the empty text and "game" as the facade's game code.
  platform::phone::Value CreateGetCodeParams(const std::string& kind,
                                             const std::optional<std::string>& facadeGame) const;
  // {"username"}: the bound-phone query.
  platform::phone::Value CreateGetPhoneBindParams() const;
  // {"username", "phone", "code" (the entered code)}: the phone binding.
  platform::phone::Value CreateBindPhoneParams() const;

  // Takes the captcha dialog's result ("_qvcaptcha_mode" and the "_qvcaptcha_" values): mode
  // 2 (a number or its text) the behaviour captcha's seven values, any other mode the image
  // captcha's code and identifier.
  void SetCaptchaResult(const platform::phone::Value& result);
  // The query the captcha requests append to their address: for mode "2"
  // "?_qvcaptcha_sessionId=…&_qvcaptcha_sig=…&_qvcaptcha_token=…&_qvcaptcha_sys=…
  // &_qvcaptcha_scene=…&_qvcaptcha_captchaId=…&_qvcaptcha_captchaCode=…", for "1"
  // "?captchaCode=…&captchaId=…", else "".
  std::string CaptchaQuery() const;
};

}  // namespace accountsdk
