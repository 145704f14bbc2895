#include "accountsdk/foundation/stores/login_bean.h"

#include <utility>
#include <vector>

#include "accountsdk/foundation/stores/md5.h"
#include "platform/phone/bundle.h"
#include "platform/phone/percent_encoding.h"

namespace accountsdk {
namespace {

using platform::phone::Secret;
using platform::phone::Value;

using Elements = std::vector<std::pair<std::string, std::string>>;

std::string Text(const std::optional<std::string>& value) {
  return value ? *value : LoginBean::kNullText;
}

std::string Text(const std::optional<Secret>& value) {
  return value ? value->Reveal() : LoginBean::kNullText;
}

void Put(Value& set, const char* name, const std::optional<std::string>& value) {
  if (value) set[name] = *value;
}

void Put(Value& set, const char* name, const std::optional<Secret>& value) {
  if (value) set[name] = value->Reveal();
}

// MD5 of "(" + body + "%" + salt + "%" + date + ")"; nothing without the salt.
std::optional<std::string> Sign(const std::string& body, const LoginRequestFacts& facts) {
  if (!facts.signSalt) return std::nullopt;
  return MD5::EncryptUseMDfive("(" + body + "%" + facts.signSalt->Reveal() + "%" + facts.date +
                               ")");
}

}  // namespace

void LoginBean::PutCommon(Value& set, const std::optional<std::string>& game,
                          const std::optional<std::string>& channelNo,
                          const LoginRequestFacts& facts) {
  Put(set, "game", game);
  Put(set, "channelNo", channelNo);
  set["serial"] = facts.serial;
  set["os"] = "2";
  set["zunid"] = facts.zunid;
  set["versionCode"] = facts.configVersion;
  Put(set, "versionName", facts.appShortVersion);
  set["checkAuth"] = "1";
}

LoginBean LoginBean::Init() {
  const auto& bundle = platform::phone::Bundle::Main();
  LoginBean bean;
  bean.versionCode = bundle.InfoString("CFBundleShortVersionString");
  bean.versionName = bundle.InfoString("CFBundleVersion");
  return bean;
}

Secret LoginBean::Token() const { return token ? *token : Secret(); }

std::string LoginBean::Bind() const { return bind.value_or(std::string()); }

Value LoginBean::CreateSDKLoginParamsNew(const LoginRequestFacts& facts) const {
  Value set = Value::object();
  if (facts.isFast) set["isFast"] = "1";
  Put(set, "username", username);
  Put(set, "password", userpwd);
  PutCommon(set, game, channelNo, facts);
  return set;
}

Value LoginBean::CreateSDKGuestLoginParams(const LoginRequestFacts& facts) const {
  Value set = Value::object();
  Put(set, "username", username);
  Put(set, "password", userpwd);
  PutCommon(set, game, channelNo, facts);
  return set;
}

Value LoginBean::CreateCaptchaLoginMoParamsNew(const std::string& code,
                                               const LoginRequestFacts& facts) const {
  Value set = Value::object();
  Put(set, "phone", username);
  set["code"] = code;
  Put(set, "type", type);
  PutCommon(set, game, channelNo, facts);
  return set;
}

Value LoginBean::CreatOneKeyLoginParamsNew(const std::string& phoneToken,
                                           const std::string& carrier, const std::string& authCode,
                                           const LoginRequestFacts& facts) const {
  Value set = Value::object();
  set["phoneToken"] = phoneToken;
  set["carrier"] = carrier;
  set["authCode"] = authCode;
  Put(set, "packageName", facts.packageName);
  PutCommon(set, game, channelNo, facts);
  return set;
}

std::optional<std::string> LoginBean::CreatePostParams(const LoginRequestFacts& facts) const {
  const auto key = Sign(Text(username) + "|" + Text(userpwd) + "|" + Text(game), facts);
  if (!key) return std::nullopt;
  Elements form;
  if (facts.isFast) form.emplace_back("isFast", "1");
  form.emplace_back("username", Text(username));
  form.emplace_back("game", Text(game));
  form.emplace_back("userpwd", Text(userpwd));
  form.emplace_back("channelNo", Text(facts.facadeChannelNo));
  form.emplace_back("key", *key);
  form.emplace_back("serial", facts.serial);
  form.emplace_back("versionCode", Text(versionCode));
  form.emplace_back("versionName", Text(versionName));
  return platform::phone::FormUrlEncode(form);
}

std::optional<std::string> LoginBean::CreateNewForeignParams(const LoginRequestFacts& facts) const {
  const auto key = CreateKey(facts);
  if (!key) return std::nullopt;
  return platform::phone::FormUrlEncode({{"username", Text(username)},
                                         {"sid", Text(userid)},
                                         {"game", Text(facts.facadeGame)},
                                         {"token", Text(token)},
                                         {"timestamp", Text(timestamp)},
                                         {"channelNo", Text(facts.facadeChannelNo)},
                                         {"key", *key},
                                         {"area", Text(area)}});
}

std::optional<std::string> LoginBean::CreateSDKLoginParams(const LoginRequestFacts& facts) const {
  const auto key = Sign(Text(username) + "|" + Text(userpwd) + "|" + Text(game), facts);
  if (!key) return std::nullopt;
  Elements form;
  if (facts.isFast) form.emplace_back("isFast", "1");
  form.emplace_back("username", Text(username));
  form.emplace_back("zunid", facts.zunid);
  form.emplace_back("game", Text(game));
  form.emplace_back("userpwd", Text(userpwd));
  form.emplace_back("channelNo", Text(channelNo));
  form.emplace_back("key", *key);
  form.emplace_back("serial", facts.serial);
  form.emplace_back("os", "2");
  form.emplace_back("checkAuth", "1");
  form.emplace_back("versionName", Text(facts.appShortVersion));
  return platform::phone::FormUrlEncode(form);
}

std::optional<std::string> LoginBean::CreateCaptchaLoginParams(
    const std::string& code, const LoginRequestFacts& facts) const {
  const auto token = Sign(Text(username) + Text(game) + Text(channelNo), facts);
  if (!token) return std::nullopt;
  return platform::phone::FormUrlEncode({{"phone", Text(username)},
                                         {"code", code},
                                         {"game", Text(game)},
                                         {"channelNo", Text(channelNo)},
                                         {"serial", facts.serial},
                                         {"os", "2"},
                                         {"versionCode", std::to_string(facts.configVersion)},
                                         {"token", *token},
                                         {"checkAuth", "1"}});
}

std::optional<std::string> LoginBean::CreateCaptchaLoginMoParams(
    const std::string& code, const LoginRequestFacts& facts) const {
  const auto token = Sign(Text(username) + Text(game) + Text(channelNo), facts);
  if (!token) return std::nullopt;
  return platform::phone::FormUrlEncode({{"phone", Text(username)},
                                         {"zunid", facts.zunid},
                                         {"code", code},
                                         {"game", Text(game)},
                                         {"channelNo", Text(channelNo)},
                                         {"serial", facts.serial},
                                         {"os", "2"},
                                         {"versionCode", std::to_string(facts.configVersion)},
                                         {"token", *token},
                                         {"type", Text(type)},
                                         {"checkAuth", "1"},
                                         {"versionName", Text(facts.appShortVersion)}});
}

std::optional<std::string> LoginBean::CreatOneKeyLoginParams(const std::string& phoneToken,
                                                             const std::string& carrier,
                                                             const std::string& authCode,
                                                             const LoginRequestFacts& facts) const {
  const auto token = Sign(phoneToken + Text(game) + Text(channelNo), facts);
  if (!token) return std::nullopt;
  return platform::phone::FormUrlEncode({{"phoneToken", phoneToken},
                                         {"carrier", carrier},
                                         {"authCode", authCode},
                                         {"game", Text(game)},
                                         {"channelNo", Text(channelNo)},
                                         {"serial", facts.serial},
                                         {"os", "2"},
                                         {"versionCode", std::to_string(facts.configVersion)},
                                         {"token", *token}});
}

std::optional<std::string> LoginBean::CreateForeignParams(const LoginRequestFacts& facts) const {
  const auto cookie = CreateCookie(facts);
  if (!cookie) return std::nullopt;
  return platform::phone::FormUrlEncode({{"username", Text(username)},
                                         {"userpwd", Text(token)},
                                         {"sid", Text(userid)},
                                         {"cookie", *cookie},
                                         {"game", Text(facts.facadeGame)},
                                         {"channelNo", Text(facts.facadeChannelNo)},
                                         {"versionCode", Text(versionCode)},
                                         {"versionName", Text(versionName)}});
}

std::optional<std::string> LoginBean::CreateKey(const LoginRequestFacts& facts) const {
  return Sign(Text(userid), facts);
}

std::optional<std::string> LoginBean::CreateCookie(const LoginRequestFacts& facts) const {
  return Sign(Text(userid), facts);
}

}  // namespace accountsdk
