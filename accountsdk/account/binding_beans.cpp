/*
 * Builds the request bodies for the guest upgrade and the account binding in two styles. Signed
 * forms go through Text, which spells out absent values, and Sign; JSON bodies go through Put,
 * which drops them, and PutCommon. The facts passed in supply the device, app and salt values.
 */
#include "accountsdk/account/binding_beans.h"

#include <utility>
#include <vector>

#include "accountsdk/foundation/stores/md5.h"
#include "platform/phone/percent_encoding.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::Value;

std::string Text(const std::optional<std::string>& value) {
  return value ? *value : LoginBean::kNullText;
}

std::string Text(const std::optional<Secret>& value) {
  return value ? value->Reveal() : LoginBean::kNullText;
}

// An absent value adds no key at all, unlike an empty string, which is sent as "".
void Put(Value& body, const char* key, const std::optional<std::string>& value) {
  if (value) body[key] = *value;
}

void Put(Value& body, const char* key, const std::optional<Secret>& value) {
  if (value) body[key] = value->Reveal();
}

// The form's sign: MD5 of the three values and the timestamp, "%" and the salt.
std::string Sign(const std::string& a, const std::string& b, const std::string& c,
                 const std::string& timestamp, const Secret& salt) {
  // The values are joined without separators, so their order is part of the sign: "u", "p", "7",
  // timestamp "100" and salt "s" hash "up7100%s".
  return MD5::EncryptUseMDfive(a + b + c + timestamp + "%" + salt.Reveal());
}

// What the quick upgrade and the binding bodies share.
void PutCommon(Value& body, const LoginRequestFacts& facts) {
  Put(body, "channelNo", facts.facadeChannelNo);
  body["os"] = "2";
  body["zunid"] = facts.zunid;
  body["versionCode"] = facts.configVersion;
  Put(body, "versionName", facts.appShortVersion);
  body["checkAuth"] = "1";
}

}  // namespace

std::optional<std::string> UpgradePhoneBean::CreateRegisterUpgradeParams(
    const LoginRequestFacts& facts, const std::string& timestamp) const {
  // Without a salt no form is built, so callers must handle the empty result before sending.
  if (!facts.signSalt) return std::nullopt;
  return platform::phone::FormUrlEncode(
      {{"username", Text(username)},
       {"password", Text(pwd)},
       {"sid", Text(sid)},
       {"code", Text(code)},
       {"timestamp", timestamp},
       {"sign", Sign(Text(username), Text(pwd), Text(sid), timestamp, *facts.signSalt)}});
}

Value UpgradePhoneBean::CreateQuickUpgradeParams(const LoginRequestFacts& facts) const {
  Value body = Value::object();
  Put(body, "phone", username);
  Put(body, "sid", sid);
  Put(body, "code", code);
  Put(body, "idCard", idCard);
  Put(body, "realName", realName);
  // The game and serial come from the facts; the bean's own fields of those names are not read
  // here.
  Put(body, "game", facts.facadeGame);
  body["serial"] = facts.serial;
  PutCommon(body, facts);
  return body;
}

std::optional<std::string> BindQuorvelAccountBean::CreateCanBindParams(
    const LoginRequestFacts& facts, const std::string& timestamp) const {
  if (!facts.signSalt) return std::nullopt;
  return platform::phone::FormUrlEncode(
      {{"username", Text(username)},
       {"password", Text(pwd)},
       {"game", Text(game)},
       {"timestamp", timestamp},
       {"sign", Sign(Text(username), Text(pwd), Text(game), timestamp, *facts.signSalt)}});
}

Value BindQuorvelAccountBean::CreateBindAccountParams(const LoginRequestFacts& facts) const {
  Value body = Value::object();
  // The account name travels under "phone", even when it is a member name.
  Put(body, "phone", username);
  Put(body, "sid", sid);
  Put(body, "code", phoneActiveKey);
  Put(body, "game", game);
  Put(body, "serial", serial);
  PutCommon(body, facts);
  return body;
}

}  // namespace accountsdk
