// The account service's table behind the encrypted login paths: who may log in with which
// password, code or token, and what a login answers. Written from the service's side: the
// passwords arrive as DES hex under the test key and are opened with the phone layer's cipher.

#include <algorithm>
#include <array>
#include <string>

#include "platform/phone/des.h"
#include "platform/phone/digests.h"
#include "platform/phone/settings.h"
#include "testing/service_server/service_server.h"

namespace platform::phone::testing_support {
namespace {

std::array<uint8_t, 8> TestDesKey() {
  std::array<uint8_t, 8> key{};
  const auto secret = Settings::Get().FindSecret("sdk.des_key");
  const std::string text = secret ? secret->Reveal() : std::string();
  std::copy_n(text.begin(), std::min<std::size_t>(text.size(), key.size()), key.begin());
  return key;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The plain text of a DES hex password, or nothing when it is no cipher text of the test key.
std::optional<std::string> OpenPassword(const std::string& hex) {
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  Bytes cipher;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]);
    const int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    cipher.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  const auto plain = DesEcbDecrypt(TestDesKey(), cipher);
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

std::string SealPassword(const std::string& plain) {
  const auto cipher = DesEcbEncrypt(
      TestDesKey(), std::span(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()));
  return cipher ? HexLower(*cipher) : std::string();
}

std::string TableText(const Value& fields, const char* name) {
  const auto it = fields.find(name);
  return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

Value TableRefusal(const char* status, const char* message) {
  return Value{{"status", status}, {"message", message}};
}

// What every accepted login or check carries, then the account's own members.
Value LoginData(const Account& account, const std::string& token, int isRegister) {
  Value data = {{"sid", account.sid},
                {"username", account.username},
                {"token", token},
                {"bind", account.guest ? "" : "0"},
                {"adult", "1"},
                {"realNameAuth", "1"},
                {"isSetPwd", account.password.empty() ? "0" : "1"},
                {"usableTime", "-1"},
                {"showProtocol", "0"},
                {"noticeId", ""},
                {"reAuthTip", "0"},
                {"tip", ""},
                {"code", "0"},
                {"zunid", ""},
                {"isRegister", isRegister},
                {"age", "20"}};
  if (account.guest) data["userpwd"] = SealPassword(account.password);
  for (const auto& [name, value] : account.extra.items()) {
    if (value.is_null()) {
      data.erase(name);
    } else {
      data[name] = value;
    }
  }
  return data;
}

}  // namespace

std::optional<std::string> ServiceServer::OpenTestPassword(const std::string& hex) {
  return OpenPassword(hex);
}

void ServiceServer::AddAccount(Account account) {
  std::lock_guard lock(mutex_);
  const std::string name = account.username;
  accounts_[name] = std::move(account);
}

std::optional<Account> ServiceServer::FindAccount(const std::string& username) const {
  std::lock_guard lock(mutex_);
  const auto it = accounts_.find(username);
  if (it == accounts_.end()) return std::nullopt;
  return it->second;
}

std::string ServiceServer::TokenOf(const std::string& username) const {
  std::lock_guard lock(mutex_);
  const auto it = tokens_.find(username);
  return it == tokens_.end() ? std::string() : it->second;
}

void ServiceServer::SetNotice(Value notice) {
  std::lock_guard lock(mutex_);
  notice_ = std::move(notice);
}

void ServiceServer::SetOneTapPhone(std::string phone) {
  std::lock_guard lock(mutex_);
  oneTapPhone_ = std::move(phone);
}

std::optional<std::string> ServiceServer::IssuedCode(const std::string& phone,
                                                     const std::string& kind) const {
  std::lock_guard lock(mutex_);
  const auto it = codes_.find({phone, kind});
  if (it == codes_.end()) return std::nullopt;
  return it->second;
}

void ServiceServer::ReceiveUpstreamSms(const std::string& phone, const std::string& text) {
  std::lock_guard lock(mutex_);
  codes_[{phone, "mo"}] = text;
}

Value ServiceServer::AccountAnswer(const RecordedRequest& r) {
  if (auto binding = BindingAnswer(r)) return *binding;
  const Value& f = r.fields;
  std::lock_guard lock(mutex_);
  auto issueToken = [this](const std::string& name) {
    ++issued_;
    return tokens_[name] = "tk" + std::to_string(issued_) + "-" + name;
  };
  // A phone the service vouches for (by SMS code or the carrier) logs in to its account, which
  // is registered on the phone's first login.
  auto phoneLogin = [&](const std::string& phone) {
    int isRegister = 0;
    auto it = accounts_.find(phone);
    if (it == accounts_.end()) {
      Account fresh;
      fresh.username = phone;
      fresh.sid = std::to_string(900000 + ++issued_);
      it = accounts_.emplace(phone, fresh).first;
      isRegister = 1;
    }
    return Value{{"status", "0"},
                 {"message", ""},
                 {"data", LoginData(it->second, issueToken(it->first), isRegister)}};
  };
  const std::string& path = r.path;
  if (path == "sdk/login.do" || path == "sdk/guest_login.do") {
    const bool guestPath = path == "sdk/guest_login.do";
    const auto it = accounts_.find(TableText(f, "username"));
    if (it == accounts_.end() || it->second.guest != guestPath) {
      return TableRefusal("10002", "账号不存在");
    }
    const auto plain = OpenPassword(TableText(f, "password"));
    if (!plain || *plain != it->second.password) return TableRefusal("10001", "账号或密码错误");
    return Value{{"status", "0"},
                 {"message", ""},
                 {"data", LoginData(it->second, issueToken(it->first), 0)}};
  }
  if (path == "sdk/code_login.do") {
    const std::string phone = TableText(f, "phone");
    const bool mainland = phone.empty() || phone.front() != '(';
    const bool upstream = TableText(f, "type") == "mo";
    const auto code = codes_.find({phone, upstream   ? "mo"
                                          : mainland ? "LOGIN_MT"
                                                     : "LOGIN_OVERSEA"});
    if (code == codes_.end() || code->second != TableText(f, "code")) {
      return TableRefusal("10010", "验证码错误");
    }
    codes_.erase(code);
    return phoneLogin(phone);
  }
  if (path == "sdk/get_notice.do") {
    return Value{{"status", "0"}, {"message", ""}, {"data", notice_}};
  }
  if (path == "sdk/onclick_login.do") {
    // The carrier vouches for the number behind a token once; the account is that number's,
    // registered on its first one-tap login.
    const std::string token = TableText(f, "phoneToken");
    if (token.empty() || TableText(f, "carrier").empty() ||
        !usedOneTapTokens_.insert(token).second) {
      return TableRefusal("10011", "一键登录验证失败");
    }
    const std::string phone = oneTapPhone_;
    return phoneLogin(phone);
  }
  if (path == "sdk/check_login.do" || path == "sdk/guest_check_login.do") {
    const bool guestPath = path == "sdk/guest_check_login.do";
    const std::string name = TableText(f, "username");
    const auto it = accounts_.find(name);
    const auto token = tokens_.find(name);
    if (it == accounts_.end() || it->second.guest != guestPath ||
        it->second.sid != TableText(f, "sid") || token == tokens_.end() ||
        token->second != TableText(f, "token")) {
      return TableRefusal("10005", "登录已失效，请重新登录");
    }
    return Value{
        {"status", "0"}, {"message", ""}, {"data", LoginData(it->second, issueToken(name), 0)}};
  }
  if (path == "sdk/guest_reg.do") {
    Account guest;
    ++issued_;
    guest.username = "guest" + std::to_string(issued_);
    guest.password = "gp" + std::to_string(7000000 + issued_);
    guest.sid = std::to_string(800000 + issued_);
    guest.guest = true;
    const std::string name = guest.username;
    accounts_[name] = guest;
    Value data = LoginData(guest, issueToken(name), 1);
    return Value{{"status", "0"}, {"message", ""}, {"data", data}};
  }
  if (path == "aes/message/send_phone_code" || path == "aes/message/send_oversea_code") {
    ++issued_;
    const std::string code = std::to_string(100000 + issued_ % 900000);
    codes_[{TableText(f, "phone"), TableText(f, "type")}] = code;
    return Value{{"status", "0"}, {"message", ""}, {"data", Value::object()}};
  }
  return Value{{"status", "0"}, {"message", ""}, {"data", Value::object()}};
}

Value ServiceServer::RegistrationAnswer(const RecordedRequest& r) {
  const Value& f = r.fields;
  const bool member = r.path == "sdk/register/common";
  const std::string name = TableText(f, member ? "username" : "mobile.username");
  const auto plain = OpenPassword(TableText(f, member ? "password" : "mobile.password"));
  std::lock_guard lock(mutex_);
  auto refuse = [member](const char* status, const char* message) {
    return member ? TableRefusal(status, message) : Value{{"IsSuccess", "0"}, {"Msg", message}};
  };
  if (name.empty() || accounts_.contains(name)) return refuse("10006", "该账号已被注册");
  if (!plain) return refuse("10001", "密码格式有误");
  if (member) {
    const std::string phone = TableText(f, "phone");
    const bool mainland = phone.empty() || phone.front() != '(';
    const auto code = codes_.find({phone, mainland ? "REGISTER_DYNAMIC" : "REG_OVERSEA"});
    if (code == codes_.end() || code->second != TableText(f, "code")) {
      return TableRefusal("10010", "验证码错误");
    }
    codes_.erase(code);
  }
  Account fresh;
  fresh.username = name;
  fresh.password = *plain;
  fresh.sid = std::to_string(700000 + ++issued_);
  accounts_[name] = fresh;
  if (member) return Value{{"status", "0"}, {"message", ""}};
  ++issued_;
  const std::string token = tokens_[name] = "tk" + std::to_string(issued_) + "-" + name;
  return Value{{"IsSuccess", "1"}, {"status", "1"}, {"sid", fresh.sid}, {"cookie", token},
               {"bind", "0"},      {"adult", "1"},  {"Msg", ""}};
}

}  // namespace platform::phone::testing_support
