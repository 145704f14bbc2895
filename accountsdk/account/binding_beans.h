#pragma once

// The request records of the guest upgrade and of the binding to an existing account, and the
// bodies they build.
//
//   UpgradePhoneBean bean;
//   bean.username = PhoneBean::PhoneFor(area, typed);   // "(852)12345678" outside "+86"
//   bean.sid = record.userid;
//   bean.code = Secret(typedCode);
//   Value body = bean.CreateQuickUpgradeParams(LoginFacts::For(LoginBean::Init()));
//
// The two signed forms (the register-and-upgrade and the can-bind check) percent-encode every
// name and value and sign the raw values: MD5 of the first three values and the timestamp, "%"
// and the bean signing salt; an absent value is written and signed as "(null)". The JSON bodies
// leave absent values out; "zunid" (the member number the "ZUNID" table keeps for the name) is
// the empty text when there is none. Passwords and codes are secrets: never logged.

#include <optional>
#include <string>

#include "accountsdk/foundation/stores/login_bean.h"
#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace accountsdk {

struct UpgradePhoneBean {
  // The new account's phone: plain for "+86", else "(" + area digits + ")" + number.
  std::optional<std::string> username;
  std::optional<std::string> cookie;
  // The new password, DES hex under the SDK's key.
  std::optional<platform::phone::Secret> pwd;
  std::optional<std::string> phoneNum;
  // The signed-in account's user id.
  std::optional<std::string> sid;
  std::optional<std::string> game;
  std::optional<std::string> realName;
  std::optional<std::string> idCard;
  std::optional<platform::phone::Secret> code;
  std::optional<std::string> serial;

  // username, password, sid, code, timestamp, sign; nothing without the signing salt.
  std::optional<std::string> CreateRegisterUpgradeParams(const LoginRequestFacts& facts,
                                                         const std::string& timestamp) const;
  // phone, sid, code, idCard, realName, game (the facade's), channelNo, serial (the device's),
  // os "2", zunid, versionCode, versionName, checkAuth "1".
  platform::phone::Value CreateQuickUpgradeParams(const LoginRequestFacts& facts) const;
};

struct BindQuorvelAccountBean {
  // The account to bind to: a member name in lower case, or a phone as UpgradePhoneBean's.
  std::optional<std::string> username;
  // The can-bind check's answer: the phone bound to the account.
  std::optional<std::string> phoneNum;
  std::optional<platform::phone::Secret> phoneActiveKey;
  std::optional<std::string> game;
  std::optional<std::string> sid;
  std::optional<std::string> cookie;
  std::optional<platform::phone::Secret> pwd;
  std::optional<std::string> serial;
  // The can-bind check's answer: the account can be bound.
  bool isBind = false;

  // username, password, game, timestamp, sign; nothing without the signing salt.
  std::optional<std::string> CreateCanBindParams(const LoginRequestFacts& facts,
                                                 const std::string& timestamp) const;
  // As the quick upgrade's body, with code = phoneActiveKey, game and serial the bean's own,
  // and no idCard or realName.
  platform::phone::Value CreateBindAccountParams(const LoginRequestFacts& facts) const;
};

}  // namespace accountsdk
