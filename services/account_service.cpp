/*
 * Answers the SDK's requests to the local services from the accounts in a ServiceStore. Answer
 * chooses by service name and path: encrypted calls go to Encrypted, which opens the body, lets
 * AnswerJson work on the plain JSON and seals the data of what comes back, while form
 * registrations and heartbeats have handlers of their own and the remaining known paths get fixed
 * replies. AccountCipher does the AES and DES work for both directions. Accounts, codes, tokens
 * and play time stay in the store; the service itself holds the keys, the salt and the
 * configuration file. A refusal by AnswerJson still travels as HTTP 200, so its status member
 * tells the outcome.
 */
#include "services/account_service.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>

#include "base/logging.h"
#include "platform/phone/aes.h"
#include "platform/phone/codecs.h"
#include "platform/phone/des.h"
#include "platform/phone/digests.h"
#include "services/heartbeat_report.h"
#include "services/password_hash.h"
#include "services/sdk_config_record.h"

namespace services {
namespace {

using Json = nlohmann::json;

// The logger is fetched on the first call and kept in a function-local static, so it does not
// depend on the order in which the program's global objects are built.
spdlog::logger& AccountLog() {
  static const base::LoggerPtr logger = base::GetLogger("AccountService");
  return *logger;
}

// Fits a text to exactly N bytes: a shorter one is filled up with zeros at its end and a longer
// one is cut. With N = 8, five characters give five bytes and three zeros, and twenty characters
// give the first eight.
template <std::size_t N>
std::array<uint8_t, N> KeyBytes(const std::string& text) {
  std::array<uint8_t, N> out{};
  std::copy_n(text.begin(), std::min(text.size(), N), out.begin());
  return out;
}

// Gives a view of the text's own memory without a copy, so the text has to outlive the span. The
// callers here use it only within the cipher call it is made for.
std::span<const uint8_t> AsBytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// Reads a field that may come as a string or as a whole number: {"code": 1234} and {"code":
// "1234"} both give "1234". A missing field or one of another type gives empty text, so the
// callers see absent and empty alike.
std::string Text(const Json& fields, const char* name) {
  const auto it = fields.find(name);
  if (it == fields.end()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
  return {};
}

// The data is an empty object rather than missing, so Encrypted seals a refusal in the same way as
// an answer.
Json Refusal(const char* status, const char* message) {
  return Json{{"status", status}, {"message", message}, {"data", Json::object()}};
}

// Encrypted takes the status "0" for success and logs another one as refused, so each accepted
// answer has to keep this exact text.
Json Accepted(Json data = Json::object()) {
  return Json{{"status", "0"}, {"message", ""}, {"data", std::move(data)}};
}

// Goes by the first character alone: "(852)5550" is overseas and "1385550" is not. The result
// decides which kind of code TakeCode is asked for, so it has to agree with the kind the SDK named
// when the code was sent.
bool Overseas(const std::string& phone) { return !phone.empty() && phone.front() == '('; }

// A phone number in the log: enough to tell which, not the whole of it.
std::string Masked(const std::string& phone) {
  // Four characters or fewer come back as they are; the test also keeps size() - 4 below from
  // wrapping round. Eleven characters give seven stars and the last four.
  if (phone.size() <= 4) return phone;
  return std::string(phone.size() - 4, '*') + phone.substr(phone.size() - 4);
}

// Takes both letter cases, so 'b' and 'B' are 11. The -1 lets OpenPassword tell a character that
// is no digit from the digit 0.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// The store is held by reference and has to outlive the service. The keys are moved into the
// cipher, which is where the handlers reach them.
AccountService::AccountService(ServiceStore& store, AccountKeys keys, std::string logmonitorSalt)
    : store_(store), logmonitorSalt_(std::move(logmonitorSalt)), cipher_(std::move(keys)) {}

// Empty text stands for an encryption that failed. The result is Base64 because it travels inside
// a JSON string.
std::string AccountCipher::Seal(const std::string& json) const {
  const auto key = KeyBytes<16>(keys_.aesKey);
  const auto iv = KeyBytes<16>(keys_.aesIv);
  const auto cipher = platform::phone::AesCbcEncrypt(key, iv, AsBytes(json));
  return cipher ? platform::phone::Base64Encode(*cipher) : std::string();
}

// Bad Base64 and a failed decryption both give empty text. Encrypted needs no test of its own for
// them, because empty text does not parse as JSON and so ends in its 400.
std::string AccountCipher::Open(const std::string& base64) const {
  const auto bytes = platform::phone::Base64DecodeStrict(base64);
  if (!bytes) return {};
  const auto key = KeyBytes<16>(keys_.aesKey);
  const auto iv = KeyBytes<16>(keys_.aesIv);
  const auto plain = platform::phone::AesCbcDecrypt(key, iv, *bytes);
  return plain ? std::string(plain->begin(), plain->end()) : std::string();
}

// The counterpart of OpenPassword, with two hex digits for each byte of the cipher. It is used to
// hand a guest its own password in the sign-in reply.
std::string AccountCipher::SealPassword(const std::string& plain) const {
  const auto cipher = platform::phone::DesEcbEncrypt(KeyBytes<8>(keys_.desKey), AsBytes(plain));
  return cipher ? platform::phone::HexLower(*cipher) : std::string();
}

// Gives nullopt when the text is not hex pairs or does not decrypt. The callers that set a
// password test for an empty result as well, since an opened password may still be empty.
std::optional<std::string> AccountCipher::OpenPassword(const std::string& hex) const {
  // An even length gives each digit its partner, so hex[i + 1] in the loop stays inside the text.
  if (hex.empty() || hex.size() % 2 != 0) return std::nullopt;
  platform::phone::Bytes cipher;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]);
    const int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "3f" gives 3 * 16 + 15 = 63.
    cipher.push_back(static_cast<uint8_t>(hi * 16 + lo));
  }
  const auto plain = platform::phone::DesEcbDecrypt(KeyBytes<8>(keys_.desKey), cipher);
  if (!plain) return std::nullopt;
  return std::string(plain->begin(), plain->end());
}

// The branches are tried from the top and the first that fits answers. The HTTP method counts only
// for the configuration file and the attrib posts; the other branches go by service and path.
ServiceReply AccountService::Answer(const ServiceRequest& r) {
  const std::string& path = r.path;
  // "sdk/register/common" has no ".do" at its end, so it passes this test by and reaches
  // Registration as a plain form.
  if ((r.service == "login" || r.service == "member") &&
      ((path.starts_with("sdk/") && path.ends_with(".do")) || path.starts_with("aes/"))) {
    return Encrypted(r);
  }
  if ((r.service == "login" && path == "login/mobile_two!mobileRegister.action") ||
      (r.service == "member" && path == "sdk/register/common")) {
    return Registration(r);
  }
  if (r.service == "login" && path == "ip/getIpContry.do") {
    return ServiceReply::Json(200, R"({"status":"success","data":"CN"})");
  }
  if (r.service == "member" && path == "captcha/get_mode.do") {
    // No image captcha on this machine.
    return ServiceReply::Json(200, R"({"status":"1","type":"","data":"0","message":""})");
  }
  // With no file set the test fails, and since no later branch takes the config service the
  // request runs down to the 404 at the end.
  if (r.service == "config" && r.method == "GET" && !sdkConfigFile_.empty() &&
      SdkConfigRecord::IsFilePath(path)) {
    return ServiceReply::Json(200, sdkConfigFile_);
  }
  if (r.service == "misc" && path == "probe") return ServiceReply::Json(200, "{}");
  if (r.service == "misc" && path == "area/config.json") {
    // The url takes the host name from the request itself, so the SDK is sent back to the name it
    // has just reached, with the path that the next branch answers.
    const Json config = {
        {"ver", 1}, {"url", "https://" + r.Header("host") + "/area/area.json"}, {"open", "1"}};
    return ServiceReply::Json(200, config.dump());
  }
  if (r.service == "misc" && path == "area/area.json") {
    // The calling codes the services send codes to.
    const Json areas = Json::array(
        {Json{{"area", "86"}, {"name", "中国大陆"}}, Json{{"area", "852"}, {"name", "中国香港"}},
         Json{{"area", "853"}, {"name", "中国澳门"}}, Json{{"area", "886"}, {"name", "中国台湾"}},
         Json{{"area", "1"}, {"name", "美国/加拿大"}}});
    return ServiceReply::Json(200, areas.dump());
  }
  // This has to stand before the general logmonitor branch, which would take the beat, report
  // success and count nothing.
  if (r.service == "logmonitor" && path == "api/heartbeat!report.action") return Heartbeat(r);
  if (r.service == "logmonitor" || (r.service == "attrib" && r.method == "POST")) {
    // Logs and reports: taken and dropped.
    return ServiceReply::Json(200, R"({"status":"success","message":""})");
  }
  return ServiceReply::Json(404, R"({"status":"404","message":"not found"})");
}

// Checks the form first (400), then the sign, then the account (both 403), so nothing is counted
// until all three hold. The time added here is what LoginData later takes off a guest's hour.
ServiceReply AccountService::Heartbeat(const ServiceRequest& r) {
  const auto beat = HeartbeatReport::Read(r.params);
  if (!beat) return ServiceReply::Json(400, R"({"status":"fail","message":"bad request"})");
  // Without a salt no sign can be checked, so an empty one refuses each beat instead of letting it
  // through.
  if (logmonitorSalt_.empty() || !beat->SignedWith(logmonitorSalt_)) {
    AccountLog().warn("a heartbeat with a wrong sign refused");
    return ServiceReply::Json(403, R"({"status":"fail","message":"sign error"})");
  }
  const auto a = store_.FindBySid(beat->sid);
  if (!a) {
    AccountLog().warn("a heartbeat of no account refused");
    return ServiceReply::Json(403, R"({"status":"fail","message":"no such account"})");
  }
  // The services' own clock: the beat's time only proves the sign fresh to the SDK.
  store_.CountHeartbeat(a->id);
  return ServiceReply::Json(200, R"({"status":"success","message":""})");
}

// Only the data member is sealed on the way back; status and message stay readable beside it.
ServiceReply AccountService::Encrypted(const ServiceRequest& r) {
  const std::string opened = cipher_.Open(r.body);
  // The false makes a parse failure a discarded value instead of an exception, so text that did
  // not open, bad JSON and JSON that is no object share one answer.
  const Json fields = Json::parse(opened, nullptr, false);
  if (fields.is_discarded() || !fields.is_object()) {
    return ServiceReply::Json(400, R"({"status":"10400","message":"bad request","data":""})");
  }
  const Json answer = Json::parse(AnswerJson(r.path, opened), nullptr, false);
  if (const std::string status = answer.value("status", std::string("0")); status != "0") {
    AccountLog().info("{} refused: {}", r.path, status);
  }
  // The data is sealed even when there is nothing to tell: an empty object is dumped as "{}" and
  // encrypted, so the SDK finds a sealed text in each of these replies.
  const Json reply = {{"status", answer.value("status", std::string("0"))},
                      {"message", answer.value("message", std::string())},
                      {"data", cipher_.Seal(answer.value("data", Json::object()).dump())}};
  return ServiceReply::Json(200, reply.dump());
}

namespace {

// A guest's hour of play in each period.
constexpr int64_t kGuestSecondsPerPeriod = 3600;

// Builds the record that each sign-in returns. The sealed password and the counted seconds are
// used for a guest only. Most flags are texts, "0" or "1", while isRegister goes out as a number.
Json LoginData(const Account& a, const std::string& token, int isRegister,
               const std::string& sealedGuestPassword, int64_t counted) {
  Json data = {{"sid", a.sid},
               {"username", a.username},
               {"token", token},
               {"bind", a.phone.empty() ? "0" : "1"},
               {"adult", "1"},
               {"realNameAuth", a.idCard.empty() ? "0" : "1"},
               {"isSetPwd", a.hasPassword ? "1" : "0"},
               {"usableTime", "-1"},
               {"showProtocol", "0"},
               {"noticeId", ""},
               {"reAuthTip", ""},  // a re-verification notice; none asked
               {"tip", ""},
               {"code", "0"},
               {"zunid", ""},
               {"isRegister", isRegister},
               {"age", "20"}};
  // These lines replace values set above, so they have to follow them. With 600 seconds counted
  // usableTime is "3000", and with 4000 counted the max keeps it at "0" instead of a negative
  // number. Other accounts keep "-1".
  if (a.kind == AccountKind::Guest) {
    data["bind"] = "";
    data["userpwd"] = sealedGuestPassword;
    // The seconds left of the guest's hour; below 1 the SDK ends its trial with its guide
    // panel (its own text of the rule when "tip" is empty) and the game is not told of the
    // sign-in.
    data["usableTime"] = std::to_string(std::max<int64_t>(0, kGuestSecondsPerPeriod - counted));
  }
  return data;
}

}  // namespace

// Returns the whole answer as JSON text for Encrypted to take apart. Each branch returns, so the
// order matters only where a value such as the username is read for the branches after it.
std::string AccountService::AnswerJson(const std::string& path, const std::string& fieldsJson) {
  // This parse throws on bad text. Encrypted calls here only after the same text has parsed as an
  // object.
  const Json f = Json::parse(fieldsJson);
  // The common end of the sign-ins: it starts the play clock, issues a token and builds the reply,
  // so each successful sign-in or token check hands out a token from a fresh IssueLoginToken call.
  const auto signIn = [this](const Account& a, int isRegister, const std::string& guestPassword) {
    // Play time counts from a sign-in to the beats that follow it.
    store_.MarkPlayStart(a.id);
    // An empty password is passed on as empty text, not as the cipher of one, so userpwd holds
    // something only when this request knew the guest's password.
    return Accepted(LoginData(a, store_.IssueLoginToken(a.sid), isRegister,
                              guestPassword.empty() ? "" : cipher_.SealPassword(guestPassword),
                              store_.PlayTimeCounted(a.id)));
  };
  // A phone the service vouches for (by its code) signs in to its account, registered on the
  // phone's first sign-in.
  const auto phoneLogin = [&](const std::string& phone) {
    if (auto a = store_.FindByPhone(phone)) return signIn(*a, 0, "");
    Account fresh = store_.CreateAccount(phone, "", AccountKind::Phone);
    store_.BindPhone(fresh, phone);
    // LoginData reads "bind" from this local record, so the phone is set here as well as in the
    // store; otherwise the first reply would say that no phone is bound.
    fresh.phone = phone;
    AccountLog().info("account {} registered by its phone", fresh.sid);
    return signIn(fresh, 1, "");
  };
  if (path == "sdk/login.do" || path == "sdk/guest_login.do") {
    const bool guestPath = path == "sdk/guest_login.do";
    const auto a = store_.FindByName(Text(f, "username"));
    // The kind of account has to fit the path: a guest that comes through sdk/login.do is told
    // that there is no such account, and so is a named account on the guest path.
    if (!a || (a->kind == AccountKind::Guest) != guestPath) {
      return Refusal("10002", "账号不存在").dump();
    }
    const auto plain = cipher_.OpenPassword(Text(f, "password"));
    if (!plain || !store_.CheckPassword(*a, *plain)) {
      return Refusal("10001", "账号或密码错误").dump();
    }
    AccountLog().info("account {} signed in by password", a->sid);
    return signIn(*a, 0, guestPath ? *plain : "").dump();
  }
  // The password is made here and goes back sealed in userpwd, because the guest will need it to
  // come again through sdk/guest_login.do.
  if (path == "sdk/guest_reg.do") {
    const std::string password = RandomHex(8);
    Account guest = store_.CreateAccount("guest" + RandomHex(4), password, AccountKind::Guest);
    AccountLog().info("guest account {} registered", guest.sid);
    return signIn(guest, 1, password).dump();
  }
  if (path == "aes/message/send_phone_code" || path == "aes/message/send_oversea_code") {
    const std::string phone = Text(f, "phone");
    const std::string kind = Text(f, "type");
    if (phone.empty() || kind.empty()) return Refusal("10009", "手机号不能为空").dump();
    // The code is issued for the phone together with the kind the SDK names. It serves a later
    // step only when that step's TakeCode asks for the same kind, such as "LOGIN_MT" or "BIND".
    const std::string code = store_.IssueCode(phone, kind);
    // The log stands in for the phone's message.
    AccountLog().info("SMS to {} ({}): your code is {}", Masked(phone), kind, code);
    return Accepted().dump();
  }
  if (path == "sdk/code_login.do") {
    const std::string phone = Text(f, "phone");
    if (!store_.TakeCode(phone, Overseas(phone) ? "LOGIN_OVERSEA" : "LOGIN_MT", Text(f, "code"))) {
      return Refusal("10010", "验证码错误").dump();
    }
    return phoneLogin(phone).dump();
  }
  if (path == "sdk/check_login.do" || path == "sdk/guest_check_login.do") {
    const bool guestPath = path == "sdk/guest_check_login.do";
    const auto a = store_.FindBySid(Text(f, "sid"));
    // The account is tested first because the later parts read through it. A wrong sid, a wrong
    // kind and a wrong token get the same refusal.
    if (!a || (a->kind == AccountKind::Guest) != guestPath ||
        !store_.CheckLoginToken(a->sid, Text(f, "token"))) {
      return Refusal("10005", "登录已失效，请重新登录").dump();
    }
    return signIn(*a, 0, "").dump();
  }
  if (path == "sdk/get_notice.do") {
    return Accepted(Json{{"noticeId", ""}, {"title", ""}, {"content", ""}, {"link", ""}}).dump();
  }
  const std::string name = Text(f, "username");
  if (path == "aes/phone/get_bind_status") {
    const auto a = store_.FindByName(name);
    // An unknown name is answered as unbound, just like an account without a phone, and not as an
    // error.
    if (!a || a->phone.empty()) return Accepted(Json{{"isBind", false}}).dump();
    return Accepted(Json{{"isBind", true}, {"phone", a->phone}}).dump();
  }
  if (path == "aes/phone/bind") {
    const std::string phone = Text(f, "phone");
    const auto a = store_.FindByName(name);
    // The account is looked up before the code is taken, so a request for an unknown name leaves
    // the code alone.
    if (!a) return Refusal("10002", "账号不存在").dump();
    if (!store_.TakeCode(phone, Overseas(phone) ? "BIND_PHONE_OVERSEA" : "BIND", Text(f, "code"))) {
      return Refusal("10010", "验证码错误").dump();
    }
    store_.BindPhone(*a, phone);
    return Accepted().dump();
  }
  if (path == "aes/user/modify_pwd") {
    // A new password for an account, proved by a code sent to the phone bound to it: the
    // account centre's change and the login panel's forgotten password both come here.
    const std::string phone = Text(f, "phone");
    const auto a = store_.FindByName(name);
    if (!a) return Refusal("10002", "账号不存在").dump();
    // The test for an empty phone matters: an account with none bound has an empty phone, which an
    // empty field would otherwise match.
    if (a->kind == AccountKind::Guest || phone.empty() || a->phone != phone) {
      return Refusal("10014", "手机号与账号不匹配").dump();
    }
    const auto plain = cipher_.OpenPassword(Text(f, "password"));
    // The new password is checked before TakeCode, so one that does not open leaves the code
    // alone.
    if (!plain || plain->empty()) return Refusal("10001", "密码格式有误").dump();
    if (!store_.TakeCode(phone, Overseas(phone) ? "PWD_BACK_OVERSEA" : "PWD_BACK",
                         Text(f, "code"))) {
      return Refusal("10010", "验证码错误").dump();
    }
    store_.SetPassword(*a, *plain);
    AccountLog().info("account {} changed its password", a->sid);
    return Accepted().dump();
  }
  if (path == "aes/user/check_user_exists") {
    return Accepted(Json{{"isExists", store_.FindByName(name).has_value()}}).dump();
  }
  if (path == "aes/id_card/get_bind_status") {
    const auto a = store_.FindByName(name);
    return Accepted(Json{{"isBind", a && !a->idCard.empty()}}).dump();
  }
  if (path == "aes/id_card/bind") {
    const auto a = store_.FindBySid(Text(f, "sid"));
    if (!a || !store_.CheckLoginToken(a->sid, Text(f, "token"))) {
      return Refusal("10005", "登录已失效，请重新登录").dump();
    }
    // This path gives an identity once. An account that has one can replace it through
    // aes/id_card/modify_wallow, which asks for a code.
    if (!a->idCard.empty()) return Refusal("10012", "此账号已绑定身份证").dump();
    if (Text(f, "realName").empty() || Text(f, "idCard").empty()) {
      return Refusal("10013", "请填写姓名和身份证号").dump();
    }
    store_.BindIdentity(*a, Text(f, "realName"), Text(f, "idCard"));
    AccountLog().info("account {} gave its real name", a->sid);
    return Accepted().dump();
  }
  if (path == "aes/id_card/code_bind" || path == "aes/id_card/modify_wallow") {
    // The real name of an account, proved by a code sent to its phone; given again only on the
    // second path.
    const auto a = store_.FindByName(name);
    if (!a) return Refusal("10002", "账号不存在").dump();
    if (path == "aes/id_card/code_bind" && !a->idCard.empty()) {
      return Refusal("10012", "此账号已绑定身份证").dump();
    }
    const std::string phone = Text(f, "phone");
    bool proved = false;
    // The request does not say which kind its code was sent as, so the three are tried in turn.
    // Once one fits, the || stops the later ones from being taken.
    for (const char* kind : {"BIND_ID_CARD_DYNAMIC", "BIND_ID_CARD", "BIND_ID_CARD_OVERSEA"}) {
      proved = proved || store_.TakeCode(phone, kind, Text(f, "code"));
    }
    if (!proved) return Refusal("10010", "验证码错误").dump();
    if (Text(f, "realName").empty() || Text(f, "idCard").empty()) {
      return Refusal("10013", "请填写姓名和身份证号").dump();
    }
    store_.BindIdentity(*a, Text(f, "realName"), Text(f, "idCard"));
    AccountLog().info("account {} gave its real name", a->sid);
    return Accepted().dump();
  }
  if (path == "sdk/bind_account.do" || path == "sdk/quick_upgrade.do") {
    // A guest becomes the account of a phone proved by its code; the quick upgrade registers it
    // with the real name given on its way.
    const std::string phone = Text(f, "phone");
    const auto guest = store_.FindBySid(Text(f, "sid"));
    if (!guest || guest->kind != AccountKind::Guest)
      return Refusal("10002", "游客账号不存在").dump();
    const bool quick = path == "sdk/quick_upgrade.do";
    // The quick upgrade uses the same two kinds as the member form in Registration; the plain
    // binding has its own pair.
    const char* kind = quick ? (Overseas(phone) ? "REG_OVERSEA" : "REGISTER_DYNAMIC")
                             : (Overseas(phone) ? "UPGRADE_OVERSEA" : "GUEST_UPGRADE");
    // The guest is about to take the phone number as its name, so the number must not be an
    // account's name already.
    if (store_.FindByName(phone)) return Refusal("10006", "该手机号已注册").dump();
    if (!store_.TakeCode(phone, kind, Text(f, "code")))
      return Refusal("10010", "验证码错误").dump();
    store_.Rename(*guest, phone, AccountKind::Phone);
    store_.BindPhone(*guest, phone);
    // The registration with real name carries the name and number the player gave before it:
    // the account is known by them at once, and not asked for them again after the upgrade.
    if (quick && !Text(f, "realName").empty() && !Text(f, "idCard").empty()) {
      store_.BindIdentity(*guest, Text(f, "realName"), Text(f, "idCard"));
    }
    AccountLog().info("guest account {} upgraded", guest->sid);
    // The guest record was read before the rename and still says Guest, which would put a guest's
    // hour and password field in the reply. Reading the account again gives the upgraded one.
    return signIn(*store_.FindBySid(guest->sid), 0, "").dump();
  }
  // A path that no branch knows is accepted with empty data, so the encrypted calls do not answer
  // 404.
  return Accepted().dump();
}

// Serves two forms that differ in field names, in the need for a code and in the shape of the
// reply. The password comes as DES hex in both.
ServiceReply AccountService::Registration(const ServiceRequest& r) {
  const bool member = r.path == "sdk/register/common";
  const std::string name = r.Param(member ? "username" : "mobile.username");
  const auto plain = cipher_.OpenPassword(r.Param(member ? "password" : "mobile.password"));
  // The status "0" has opposite meanings in the two forms: success for the member form, refusal
  // for the other, which reports success as "1". The other form also drops the five-digit status
  // and carries only the message.
  const auto refuse = [member](const char* status, const char* message) {
    const Json reply = member ? Json{{"status", status}, {"message", message}}
                              : Json{{"IsSuccess", "0"}, {"status", "0"}, {"Msg", message}};
    return ServiceReply::Json(200, reply.dump());
  };
  // An empty name gets the same refusal as a taken one.
  if (name.empty() || store_.FindByName(name)) return refuse("10006", "该账号已被注册");
  if (!plain || plain->empty()) return refuse("10001", "密码格式有误");
  if (member) {
    const std::string phone = r.Param("phone");
    // Only the member form proves a phone. The code is taken last, after name and password have
    // passed, so a refusal for those leaves it alone.
    if (!store_.TakeCode(phone, Overseas(phone) ? "REG_OVERSEA" : "REGISTER_DYNAMIC",
                         r.Param("code"))) {
      return refuse("10010", "验证码错误");
    }
  }
  const Account fresh = store_.CreateAccount(name, *plain, AccountKind::Named);
  AccountLog().info("account {} registered", fresh.sid);
  // The member form gets neither sid nor token back; the other form gets both, the token under
  // "cookie".
  if (member) return ServiceReply::Json(200, R"({"status":"0","message":""})");
  const Json reply = {{"IsSuccess", "1"}, {"status", "1"},
                      {"sid", fresh.sid}, {"cookie", store_.IssueLoginToken(fresh.sid)},
                      {"bind", "0"},      {"adult", "1"},
                      {"Msg", ""}};
  return ServiceReply::Json(200, reply.dump());
}

}  // namespace services
