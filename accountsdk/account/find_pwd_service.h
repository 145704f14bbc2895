#pragma once

// The requests of the password panels: whether an account exists, the SMS code to the phone
// bound to it, the reset of its password with that code, and its first password with the code
// the last login handed out.
//
//   FindPwdBean bean;
//   bean.username = "(852)tom";
//   bean.phoneNum = "(852)91234567";
//   bean.phoneActiveKey = Secret(code);
//   bean.nPwd = Secret(*DESUtil::EncryptUseDES(typed, *SdkSettings::DesKey()));
//   if (FindPwdService().ResetPwd(bean)) { /* log out, the password login panel alone */ }
//
// Each operation is one synchronous encrypted exchange (at most 5 s) on the caller's thread; a
// refusal's message is shown by the service (2 s). Passwords stay secrets: the fast-login
// record and the remembered passwords are keychain items; nothing is logged but the address.

#include <optional>
#include <string>

#include "accountsdk/foundation/stores/phone_bean.h"
#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace accountsdk {

struct FindPwdBean {
  std::optional<std::string> username;
  // Plain for "+86", else "(" + area digits + ")" + number.
  std::optional<std::string> phoneNum;
  // The SMS code of a reset, the login's code for a first password.
  std::optional<platform::phone::Secret> phoneActiveKey;
  // DES hex under the SDK's key.
  std::optional<platform::phone::Secret> nPwd;
  std::optional<std::string> mode;

  platform::phone::Value CreateCheckUserExistParamsNew() const;
  platform::phone::Value CreateResetPwdMemberParams() const;
  platform::phone::Value CreateSetPwdParams() const;
};

class FindPwdService {
 public:
  static constexpr const char* kCheckUserPath = "aes/user/check_user_exists";
  static constexpr const char* kResetPath = "aes/user/modify_pwd";
  static constexpr const char* kSetPath = "aes/user/set_pwd";
  static constexpr const char* kPhoneCodePath = "aes/message/send_phone_code";
  static constexpr const char* kOverseaCodePath = "aes/message/send_oversea_code";

  enum class Existence { kExists, kMissing, kUnknown };

  // True only when the service says the account exists.
  bool CheckUserExist(const FindPwdBean& bean);
  // The same with the reason of a no: kMissing only when the service answered that the account
  // does not exist, kUnknown after a failed exchange or a refusal (already shown).
  Existence CheckUserExistence(const FindPwdBean& bean);
  // "PWD_BACK" on the mainland path, "PWD_BACK_OVERSEA" on the overseas one.
  bool GetFindPwdCode(const PhoneBean& bean);
  // On success the fast-login record of that account takes the new password and the
  // remembered password of the account is forgotten.
  bool ResetPwd(const FindPwdBean& bean);
  // On success the stored mainland record takes the new password, when it is that account's.
  bool SetPwd(const FindPwdBean& bean);
};

}  // namespace accountsdk
