// The member and login services' answers behind binding, upgrade, password and real-name
// requests: bound phones, guest upgrades, bindings to existing accounts, password resets and
// first passwords, and identity cards. Written from the service's side: codes are the ones the
// code requests issued for (phone, kind), passwords are opened with the test key.

#include <string>
#include <utility>

#include "platform/phone/settings.h"
#include "testing/service_server/service_server.h"

namespace platform::phone::testing_support {
namespace {

std::string Text(const Value& fields, const char* name) {
  const auto it = fields.find(name);
  return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Value Refusal(const char* status, const char* message) {
  return Value{{"status", status}, {"message", message}};
}

Value Accepted(Value data = Value::object()) {
  return Value{{"status", "0"}, {"message", ""}, {"data", std::move(data)}};
}

bool OverseasPhone(const std::string& phone) { return !phone.empty() && phone.front() == '('; }

}  // namespace

void ServiceServer::SetBoundPhone(std::string username, std::string phone) {
  std::lock_guard lock(mutex_);
  boundPhones_[std::move(username)] = std::move(phone);
}

std::optional<std::string> ServiceServer::BoundPhoneOf(const std::string& username) const {
  std::lock_guard lock(mutex_);
  const auto it = boundPhones_.find(username);
  if (it == boundPhones_.end()) return std::nullopt;
  return it->second;
}

void ServiceServer::SetIdentity(std::string username, Value identity) {
  std::lock_guard lock(mutex_);
  if (identity.is_null()) {
    identities_.erase(username);
  } else {
    identities_[std::move(username)] = std::move(identity);
  }
}

std::optional<Value> ServiceServer::IdentityOf(const std::string& username) const {
  std::lock_guard lock(mutex_);
  const auto it = identities_.find(username);
  if (it == identities_.end()) return std::nullopt;
  return it->second;
}

void ServiceServer::InstallBindingEndpoints() {
  for (const char* path : {"sdk/user/check_bind_account", "sdk/register/register_upgrade"}) {
    Handle("member", path, [this](RecordedRequest& r) {
      Reply reply = SignedForm(r);
      reply.json = BindingFormAnswer(r);
      return reply;
    });
  }
}

Value ServiceServer::BindingFormAnswer(const RecordedRequest& r) {
  const Value& f = r.fields;
  const std::string name = Text(f, "username");
  const auto plain = OpenTestPassword(Text(f, "password"));
  std::lock_guard lock(mutex_);
  if (r.path == "sdk/user/check_bind_account") {
    const auto it = accounts_.find(name);
    if (it == accounts_.end() || it->second.guest) return Refusal("10002", "账号不存在");
    if (!plain || *plain != it->second.password) return Refusal("10001", "账号或密码错误");
    const auto phone = boundPhones_.find(name);
    // The can-bind answer's data is plain JSON text.
    return Value{
        {"status", "0"},
        {"message", ""},
        {"data", Value{{"phone", phone == boundPhones_.end() ? "" : phone->second}}.dump()}};
  }
  // The register-and-upgrade: a new phone account with its password, proved by the code of the
  // registration kind; the guest it came from keeps its own record.
  if (name.empty() || accounts_.contains(name)) return Refusal("10006", "该账号已被注册");
  if (!plain) return Refusal("10001", "密码格式有误");
  const auto code = codes_.find({name, OverseasPhone(name) ? "REG_OVERSEA" : "REGISTER_DYNAMIC"});
  if (code == codes_.end() || code->second != Text(f, "code")) {
    return Refusal("10010", "验证码错误");
  }
  codes_.erase(code);
  Account fresh;
  fresh.username = name;
  fresh.password = *plain;
  fresh.sid = std::to_string(600000 + ++issued_);
  accounts_[name] = fresh;
  return Value{{"status", "0"}, {"message", ""}};
}

std::optional<Value> ServiceServer::BindingAnswer(const RecordedRequest& r) {
  const Value& f = r.fields;
  const std::string& path = r.path;
  const std::string name = Text(f, "username");
  std::optional<std::string> plain;
  if (path == "aes/user/modify_pwd" || path == "aes/user/set_pwd") {
    plain = OpenTestPassword(Text(f, "password"));
  }
  std::lock_guard lock(mutex_);
  auto issueToken = [this](const std::string& who) {
    ++issued_;
    return tokens_[who] = "tk" + std::to_string(issued_) + "-" + who;
  };
  // What an upgrade or binding answers for the account it signed in.
  // The code it hands out authorises the first password of an account without one.
  auto signedIn = [&](const std::string& who) {
    Account& account = accounts_[who];
    const std::string token = issueToken(who);
    const std::string code = "c" + std::to_string(++issued_);
    if (account.password.empty()) account.extra["code"] = code;
    return Accepted(Value{{"sid", account.sid},
                          {"token", token},
                          {"bind", boundPhones_.contains(who) ? "1" : "0"},
                          {"adult", "1"},
                          {"realNameAuth", identities_.contains(who) ? 1 : 2},
                          {"isSetPwd", account.password.empty() ? "2" : "1"},
                          {"usableTime", "-1"},
                          {"tip", ""},
                          {"code", code},
                          {"showProtocol", "0"},
                          {"reAuthTip", ""},
                          {"age", "20"}});
  };
  auto takeCode = [this, &f](const std::string& key, const char* kind) {
    const auto code = codes_.find({key, kind});
    if (code == codes_.end() || code->second != Text(f, "code")) return false;
    codes_.erase(code);
    return true;
  };
  const bool codeRequest =
      path == "aes/message/send_phone_code" || path == "aes/message/send_oversea_code";
  if (codeRequest) {
    const std::string type = Text(f, "type");
    if (type != "GUEST_UPGRADE" && type != "UPGRADE_OVERSEA") return std::nullopt;
    // The code goes to the phone of the account the guest binds to: keyed by that account.
    if (!accounts_.contains(name)) return Refusal("10002", "账号不存在");
    ++issued_;
    codes_[{name, type}] = std::to_string(100000 + issued_ % 900000);
    return Accepted();
  }
  if (path == "sdk/quick_upgrade.do") {
    const std::string phone = Text(f, "phone");
    auto guest = accounts_.end();
    for (auto it = accounts_.begin(); it != accounts_.end(); ++it) {
      if (it->second.guest && it->second.sid == Text(f, "sid")) guest = it;
    }
    if (guest == accounts_.end()) return Refusal("10002", "游客账号不存在");
    if (accounts_.contains(phone)) return Refusal("10006", "该手机号已注册");
    if (!takeCode(phone, OverseasPhone(phone) ? "REG_OVERSEA" : "REGISTER_DYNAMIC")) {
      return Refusal("10010", "验证码错误");
    }
    Account upgraded;
    upgraded.username = phone;
    upgraded.sid = guest->second.sid;
    accounts_[phone] = upgraded;
    boundPhones_[phone] = phone;
    if (!Text(f, "idCard").empty()) {
      identities_[phone] = {{"realName", Text(f, "realName")}, {"idCard", Text(f, "idCard")}};
    }
    return signedIn(phone);
  }
  if (path == "sdk/bind_account.do") {
    const std::string target = Text(f, "phone");
    const auto it = accounts_.find(target);
    if (it == accounts_.end() || it->second.guest) return Refusal("10002", "账号不存在");
    if (!takeCode(target, OverseasPhone(target) ? "UPGRADE_OVERSEA" : "GUEST_UPGRADE")) {
      return Refusal("10010", "验证码错误");
    }
    return signedIn(target);
  }
  if (path == "aes/phone/get_bind_status") {
    const auto it = boundPhones_.find(name);
    if (it == boundPhones_.end()) return Accepted(Value{{"isBind", false}});
    return Accepted(Value{{"isBind", true}, {"phone", it->second}});
  }
  if (path == "aes/phone/bind") {
    const std::string phone = Text(f, "phone");
    if (!accounts_.contains(name)) return Refusal("10002", "账号不存在");
    if (!takeCode(phone, OverseasPhone(phone) ? "BIND_PHONE_OVERSEA" : "BIND")) {
      return Refusal("10010", "验证码错误");
    }
    boundPhones_[name] = phone;
    return Accepted();
  }
  if (path == "aes/user/check_user_exists") {
    return Accepted(Value{{"isExists", accounts_.contains(name)}});
  }
  if (path == "aes/user/modify_pwd") {
    // No old password: the code sent to the phone bound to that name proves the player.
    const auto account = accounts_.find(name);
    const auto bound = boundPhones_.find(name);
    if (account == accounts_.end()) return Refusal("10002", "账号不存在");
    if (bound == boundPhones_.end() || bound->second != Text(f, "phone") ||
        !takeCode(bound->second, OverseasPhone(bound->second) ? "PWD_BACK_OVERSEA" : "PWD_BACK")) {
      return Refusal("10010", "验证码错误");
    }
    if (!plain) return Refusal("10001", "密码格式有误");
    account->second.password = *plain;
    return Accepted();
  }
  if (path == "aes/user/set_pwd") {
    // Only with the code of the account's last login, and only for an account without one.
    const auto account = accounts_.find(name);
    if (account == accounts_.end()) return Refusal("10002", "账号不存在");
    const auto code = account->second.extra.find("code");
    const std::string issued =
        code != account->second.extra.end() && code->is_string() ? code->get<std::string>() : "";
    if (issued.empty() || issued == "0" || issued != Text(f, "code")) {
      return Refusal("10010", "验证码错误");
    }
    if (!account->second.password.empty()) return Refusal("10007", "该账号已设置密码");
    if (!plain) return Refusal("10001", "密码格式有误");
    account->second.password = *plain;
    account->second.extra.erase("code");
    return Accepted();
  }
  if (path == "aes/id_card/get_bind_status") {
    return Accepted(Value{{"isBind", identities_.contains(name)}});
  }
  if (path == "aes/id_card/code_bind" || path == "aes/id_card/modify_wallow") {
    const std::string phone = Text(f, "phone");
    const bool again = path == "aes/id_card/modify_wallow";
    if (!again && identities_.contains(name)) return Refusal("10012", "此账号已绑定身份证");
    bool proved = false;
    for (const char* kind : {"BIND_ID_CARD_DYNAMIC", "BIND_ID_CARD", "BIND_ID_CARD_OVERSEA"}) {
      proved = proved || takeCode(phone, kind);
    }
    if (!proved) return Refusal("10010", "验证码错误");
    identities_[name] = {{"realName", Text(f, "realName")}, {"idCard", Text(f, "idCard")}};
    return Accepted();
  }
  if (path == "aes/id_card/bind") {
    const auto account = accounts_.find(name);
    const auto token = tokens_.find(name);
    if (account == accounts_.end() || account->second.sid != Text(f, "sid") ||
        token == tokens_.end() || token->second != Text(f, "token")) {
      return Refusal("10005", "登录已失效，请重新登录");
    }
    if (identities_.contains(name)) return Refusal("10012", "此账号已绑定身份证");
    identities_[name] = {{"realName", Text(f, "realName")}, {"idCard", Text(f, "idCard")}};
    return Accepted();
  }
  return std::nullopt;
}

}  // namespace platform::phone::testing_support
