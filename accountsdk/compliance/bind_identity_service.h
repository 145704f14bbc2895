#pragma once

// The real-name (identity-card) service of the mainland member service: whether the signed-in
// account may still bind an identity card, the SMS code that guards a binding, and the binding
// of a real name and an 18-character identity number, with or without that code.
//
//   IdentityBean bean;
//   bean.username = record.username; bean.sid = record.userid; bean.token = record.token;
//   bean.realName = name; bean.idCard = number;
//   BindIdCardCallBackBean result = BindIdentityService().BindIdentityWithNoVerifyCode(bean);
//   if (result.checkBool) ...   // the game hears of it through a fresh login
//
// Each operation is one synchronous encrypted exchange (time-out 5 s): callers run it off the
// main thread. A refusal's message is shown as a 2-s toast by the service itself. Names,
// identity numbers, codes and tokens are never logged; the log gets the request path only.
//
// Paths on the member base (the online "memberUrl", else the built-in member URL):
//   aes/id_card/get_bind_status, aes/message/send_phone_code or send_oversea_code,
//   aes/id_card/code_bind (modify_wallow while "REAUTHTIP" holds a re-verification notice),
//   aes/id_card/bind.

#include <optional>
#include <string>

#include "accountsdk/foundation/stores/phone_bean.h"
#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace accountsdk {

// The request record of the real-name service. Absent fields are left out of the bodies.
struct IdentityBean {
  std::optional<std::string> sid;
  std::optional<std::string> username;
  // Outside "+86" written "(area without +)number".
  std::optional<std::string> phoneNum;
  std::optional<std::string> phoneActiveKey;
  std::optional<std::string> realName;
  std::optional<std::string> idCard;
  std::optional<std::string> cookie;
  std::optional<platform::phone::Secret> token;

  platform::phone::Value CreateIsBindIdentityParams() const;
  platform::phone::Value CreateBindIdentityParams() const;
  platform::phone::Value CreateBindIdentityParamsWithNoVerifyCode() const;
};

// The result of a binding; its JSON text is what the game's bindIdCardCallBack: receives.
struct BindIdCardCallBackBean {
  std::optional<std::string> status;
  std::optional<std::string> message;
  std::optional<std::string> adult;
  // True exactly when the member service accepted the binding.
  bool checkBool = false;

  // {"status":…,"message":…,"adult":…}, compact, absent members as "".
  std::string CreatebindIdCardCallBackJson() const;
  static std::string GetNilValue(const std::optional<std::string>& value);
};

class BindIdentityService {
 public:
  static constexpr const char* kReAuthTipKey = "REAUTHTIP";
  static constexpr const char* kCaptchaMarksKey = "SHOWALICAPTCHA_BIND";
  static constexpr const char* kAlreadyBound = "此账号已绑定身份证";
  static constexpr const char* kUnreadableData = "数据解析失败！";

  // True when the account has no identity card yet.
  bool GetIdentityBind(const IdentityBean& bean);
  // The binding's SMS code ("BIND_ID_CARD"); true when it was sent.
  bool GetBindIdentityCode(const PhoneBean& bean);
  // The same behind a captcha proof (`captchaMode` "1" or "2"); a reply whose data carries
  // "limit" "1" marks the phone for a captcha today under "SHOWALICAPTCHA_BIND".
  bool GetBindIdentityCodeDynamic(const PhoneBean& bean);
  BindIdCardCallBackBean BindIdentity(const IdentityBean& bean);
  BindIdCardCallBackBean BindIdentityWithNoVerifyCode(const IdentityBean& bean);

  // Whether the stored "REAUTHTIP" asks for a re-verification (present, not "(null)", not "").
  static bool ReAuthPending();
  // The member base URL, ending with "/".
  static std::string MemberBase();
};

}  // namespace accountsdk
