#pragma once

// The day's captcha marks of the code requests: the user-defaults dictionaries
// "SHOWALICAPTCHA_REGISTER" (guest upgrade) and "SHOWALICAPTCHA_BIND" (phone and identity
// binding), phone text → "1,yyyyMMdd" (a captcha is due that day) or "0,yyyyMMdd".
//
//   CaptchaMarks::MarkToday(CaptchaMarks::kRegister, bean.phone.value_or(""));  // the service
//   if (CaptchaMarks::DueToday(CaptchaMarks::kRegister, PhoneBean::PhoneFor(area, typed))) ...
//
// Writers and readers use one key: the number in its request form (plain for "+86", else
// "(area digits)number"), trimmed. A service that wrote the bare number while its panel read the
// request form never found its own mark, so the captcha was never asked for.

#include <string>
#include <string_view>

namespace accountsdk {

class CaptchaMarks {
 public:
  static constexpr const char* kRegister = "SHOWALICAPTCHA_REGISTER";
  static constexpr const char* kBind = "SHOWALICAPTCHA_BIND";

  static std::string KeyFor(std::string_view phone);
  // "1," + today (Shanghai) under the phone's key; the other entries stay. Written through.
  static void MarkToday(const char* table, std::string_view phone);
  // Whether today's entry asks for the captcha. An entry of an earlier day becomes "0," + today
  // and answers no; an entry that does not read as "flag,date" answers yes.
  static bool DueToday(const char* table, std::string_view phone);
};

}  // namespace accountsdk
