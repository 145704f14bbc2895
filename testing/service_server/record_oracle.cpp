// The account service's own reading of the login and phone request records (ServiceServer::
// Verify): its tables of the signed forms and of the JSON bodies, written from the service's
// side and sharing nothing with the SDK's builders.

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/phone/digests.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/settings.h"
#include "testing/service_server/service_server.h"

namespace platform::phone::testing_support {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// How a form's signature is made from its own elements: the elements named, joined by the
// separator, then "%" salt "%" date, in parentheses.
struct Signature {
  const char* field;
  // The order of joining, which may differ from the order in the form: the login form lists game
  // before userpwd but signs username, userpwd, game.
  std::vector<const char*> from;
  const char* separator;
  // "(" elements "%" salt "%" date ")"; otherwise the elements, "%" and the salt.
  bool dated = true;
};

// One accepted form. A body matches when its names, once an optional isFast is taken off, equal
// `elements` in number and order; the record name and the signature rule then come from that row.
struct FormTable {
  // Copied to the verdict's record; AccountJson and SignedForm read an empty record there as
  // "nothing matched".
  const char* record;
  // An optional leading "isFast=1".
  bool mayBeFast;
  std::vector<const char*> elements;
  Signature signature;
};

// Lists the fixed rows, then appends the computed overseas ones. No two rows may share an element
// list: VerifyForm keeps the last match, so a duplicate would silently hide the earlier row.
std::vector<FormTable> MakeFormTables() {
  std::vector<FormTable> tables = {
      {"account login and registration form",
       true,
       {"username", "game", "userpwd", "channelNo", "key", "serial", "versionCode", "versionName"},
       {"key", {"username", "userpwd", "game"}, "|"}},
      {"check-login form",
       false,
       {"username", "sid", "game", "token", "timestamp", "channelNo", "key", "area"},
       {"key", {"sid"}, ""}},
      {"signed account-password login",
       true,
       {"username", "zunid", "game", "userpwd", "channelNo", "key", "serial", "os", "checkAuth",
        "versionName"},
       {"key", {"username", "userpwd", "game"}, "|"}},
      {"signed SMS-code login",
       false,
       {"phone", "code", "game", "channelNo", "serial", "os", "versionCode", "token", "checkAuth"},
       {"token", {"phone", "game", "channelNo"}, ""}},
      {"signed upstream-SMS login",
       false,
       {"phone", "zunid", "code", "game", "channelNo", "serial", "os", "versionCode", "token",
        "type", "checkAuth", "versionName"},
       {"token", {"phone", "game", "channelNo"}, ""}},
      {"signed one-tap login",
       false,
       {"phoneToken", "carrier", "authCode", "game", "channelNo", "serial", "os", "versionCode",
        "token"},
       {"token", {"phoneToken", "game", "channelNo"}, ""}},
      {"token form",
       false,
       {"username", "userpwd", "sid", "cookie", "game", "channelNo", "versionCode", "versionName"},
       {"cookie", {"sid"}, ""}},
      {"phone registration form",
       false,
       {"mobile.username", "mobile.password", "mobile.serial", "mobile.game", "mobile.channelNo",
        "mobile.cookie", "mobile.regMethod", "mobile.os", "mobile.phoneModel", "mobile.media",
        "phonenumber", "code"},
       {"mobile.cookie", {"mobile.username", "mobile.password", "mobile.game"}, "|"}},
      {"member registration form",
       false,
       {"username", "password", "phone", "code", "timestamp", "serial", "game", "channelNo",
        "regMethod", "os", "phoneModel", "sign"},
       {"sign", {"username", "password", "timestamp"}, "", false}},
      {"can-bind check form",
       false,
       {"username", "password", "game", "timestamp", "sign"},
       {"sign", {"username", "password", "game", "timestamp"}, "", false}},
      {"register-and-upgrade form",
       false,
       {"username", "password", "sid", "code", "timestamp", "sign"},
       {"sign", {"username", "password", "sid", "timestamp"}, "", false}},
  };
  // The overseas quick registration leaves out an absent password or name (and signs it as
  // "(null)").
  for (const bool pwd : {true, false}) {
    // The two flags give four rows, from ten elements with both present down to eight with
    // neither.
    for (const bool name : {true, false}) {
      std::vector<const char*> elements;
      if (pwd) elements.push_back("userpwd");
      if (name) elements.push_back("username");
      for (const char* e :
           {"game", "channelNo", "serial", "phoneNum", "phoneModel", "os", "key", "area"}) {
        elements.push_back(e);
      }
      // The signature names username and userpwd in all four rows, even where the element list
      // lacks them. Without a username, for instance, VerifyForm signs
      // "((null)|pwd|game%salt%date)".
      tables.push_back({"overseas quick registration form",
                        false,
                        elements,
                        {"key", {"username", "userpwd", "game"}, "|"}});
    }
  }
  return tables;
}

const std::vector<FormTable>& FormTables() {
  static const std::vector<FormTable> tables = MakeFormTables();
  return tables;
}

// A JSON body: the members it may carry, those it must carry, and fixed values.
struct JsonTable {
  const char* path;
  const char* record;
  std::vector<const char*> members;
  std::vector<const char*> required;
  // Checked only when the member is present; absence is a matter for `required`. In "sdk/login.do"
  // isFast may be missing, but when sent it must be "1".
  std::vector<std::pair<const char*, const char*>> fixed;
  // The code kinds the address takes (none: no "type" check).
  std::vector<const char*> kinds;
};

// Members shared by the login-like records. game, channelNo and versionName do not appear in
// kLoginRequired below, so a body may leave them out.
const std::vector<const char*> kLoginCommon = {"game",  "channelNo",   "serial",      "os",
                                               "zunid", "versionCode", "versionName", "checkAuth"};
const std::vector<const char*> kLoginRequired = {"serial", "os", "zunid", "versionCode",
                                                 "checkAuth"};
// Compared as JSON texts: a number 2 for os does not equal "2" and is reported.
const std::vector<std::pair<const char*, const char*>> kLoginFixed = {{"os", "2"},
                                                                      {"checkAuth", "1"}};

// Appends to its own copy of the first list, so the shared lists stay unchanged. Callers spell out
// T because it cannot be deduced from a braced list. For "sdk/login.do", three members and the
// eight common ones give eleven.
template <typename T>
std::vector<T> With(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Holds one row per request path, because VerifyJson looks rows up by path; two paths may share a
// record name, as the stored-login checks do. The first call builds the rows from the shared lists
// above, so those constants must be initialised by then.
const std::vector<JsonTable>& JsonTables() {
  static const std::vector<JsonTable> tables = {
      {"sdk/login.do",
       "account-password login",
       With<const char*>({"isFast", "username", "password"}, kLoginCommon),
       kLoginRequired,
       With<std::pair<const char*, const char*>>({{"isFast", "1"}}, kLoginFixed),
       {}},
      {"sdk/guest_login.do",
       "guest login",
       With<const char*>({"username", "password"}, kLoginCommon),
       kLoginRequired,
       kLoginFixed,
       {}},
      {"sdk/code_login.do",
       "SMS-code login",
       With<const char*>({"phone", "code", "type"}, kLoginCommon),
       With<const char*>({"code"}, kLoginRequired),
       kLoginFixed,
       {}},
      {"sdk/onclick_login.do",
       "one-tap login",
       With<const char*>({"phoneToken", "carrier", "authCode", "packageName"}, kLoginCommon),
       With<const char*>({"phoneToken", "carrier", "authCode"}, kLoginRequired),
       kLoginFixed,
       {}},
      {"sdk/check_login.do",
       "stored-login check",
       With<const char*>({"username", "sid", "token"}, kLoginCommon),
       With<const char*>({"username", "sid", "token"}, kLoginRequired),
       kLoginFixed,
       {}},
      {"sdk/guest_check_login.do",
       "stored-login check",
       With<const char*>({"username", "sid", "token"}, kLoginCommon),
       With<const char*>({"username", "sid", "token"}, kLoginRequired),
       kLoginFixed,
       {}},
      {"sdk/guest_reg.do",
       "guest registration",
       {"phoneModel", "game", "channelNo", "serial", "os", "mmid", "versionCode", "versionName",
        "checkAuth"},
       {"serial", "os", "mmid", "versionCode", "checkAuth"},
       kLoginFixed,
       {}},
      {"aes/message/send_phone_code",
       "SMS-code request",
       {"phone", "username", "type", "timestamp", "game"},
       {"type"},
       {},
       {"LOGIN_MT", "REGISTER_DYNAMIC", "GUEST_UPGRADE", "BIND", "BIND_ID_CARD",
        "BIND_ID_CARD_DYNAMIC", "PWD_BACK"}},
      {"aes/message/send_oversea_code",
       "SMS-code request",
       {"phone", "username", "type", "timestamp", "game"},
       {"type"},
       {},
       {"LOGIN_OVERSEA", "REG_OVERSEA", "UPGRADE_OVERSEA", "BIND_PHONE_OVERSEA", "BIND_ID_CARD",
        "BIND_ID_CARD_OVERSEA", "PWD_BACK_OVERSEA"}},
      {"sdk/quick_upgrade.do",
       "guest upgrade",
       With<const char*>({"phone", "sid", "code", "idCard", "realName"}, kLoginCommon),
       With<const char*>({"phone", "sid", "code"}, kLoginRequired),
       kLoginFixed,
       {}},
      {"sdk/bind_account.do",
       "binding to an account",
       With<const char*>({"phone", "sid", "code"}, kLoginCommon),
       With<const char*>({"phone", "sid", "code"}, kLoginRequired),
       kLoginFixed,
       {}},
      {"aes/user/check_user_exists", "account query", {"username"}, {"username"}, {}, {}},
      {"aes/user/modify_pwd",
       "password reset",
       {"username", "password", "phone", "code"},
       {"username", "password", "code"},
       {},
       {}},
      {"aes/user/set_pwd",
       "first password",
       {"username", "password", "code"},
       {"username", "password", "code"},
       {},
       {}},
      {"aes/id_card/get_bind_status", "identity query", {"username"}, {}, {}, {}},
      {"aes/id_card/code_bind",
       "identity binding",
       {"username", "idCard", "realName", "phone", "code"},
       {"idCard", "realName"},
       {},
       {}},
      {"aes/id_card/modify_wallow",
       "identity binding",
       {"username", "idCard", "realName", "phone", "code"},
       {"idCard", "realName"},
       {},
       {}},
      {"aes/id_card/bind",
       "identity binding without a code",
       {"username", "idCard", "realName", "channelNo", "sid", "token", "game"},
       {"idCard", "realName"},
       {},
       {}},
      {"aes/phone/get_bind_status", "bound-phone query", {"username"}, {}, {}, {}},
      {"aes/phone/bind", "phone binding", {"username", "phone", "code"}, {}, {}, {}},
  };
  return tables;
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Strict: "+" is a plus, a "%" must lead two hex digits.
std::optional<std::string> Decode(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out.push_back(s[i]);
      continue;
    }
    // Both digits must lie inside the text: in "a%4" the percent sign is at 1, and 1 + 2 reaches
    // the size of 3, so the escape is refused before anything is read past the end.
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = Hex(s[i + 1]);
    const int lo = Hex(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return out;
}

// Splits at '&' and at the first '=' of each element, and decodes only afterwards, so an escaped
// separator stays inside its name or value. Order and duplicates are kept, since VerifyForm
// compares the sequence. One element without '=' or with a bad escape voids the whole body; an
// empty body gives an empty list.
std::optional<Pairs> ParsePairs(std::string_view body) {
  Pairs pairs;
  while (!body.empty()) {
    const auto amp = body.find('&');
    const std::string_view element = body.substr(0, amp);
    const auto eq = element.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    auto name = Decode(element.substr(0, eq));
    auto value = Decode(element.substr(eq + 1));
    if (!name || !value) return std::nullopt;
    pairs.emplace_back(std::move(*name), std::move(*value));
    if (amp == std::string_view::npos) break;
    body.remove_prefix(amp + 1);
  }
  return pairs;
}

std::string OracleMd5Text(std::string_view text) { return HexLower(Md5(text)); }

// Parses the body, takes off isFast, finds the row with exactly this element sequence, then checks
// fixed values and recomputes the signature. Problems are collected and the checks go on where
// they can; only an unparsable body or an unknown form ends them early, and then the record stays
// empty.
void VerifyForm(std::string_view body, const std::string& salt, const std::string& date,
                Verdict& v) {
  auto parsed = ParsePairs(body);
  if (!parsed) {
    v.problems.push_back("the form is not name=value pairs with valid escapes");
    return;
  }
  Pairs pairs = std::move(*parsed);
  // Re-encoding the decoded pairs must give the body back byte for byte, which catches characters
  // sent raw that the encoder escapes. It must run before isFast is erased, or the two texts would
  // differ.
  if (FormUrlEncode(pairs) != body) {
    v.problems.push_back("the form's names and values are not percent-encoded");
  }
  bool fast = false;
  // Recognised only as the first element; anywhere else it stays among the names and no row
  // matches.
  if (!pairs.empty() && pairs.front().first == "isFast") {
    fast = true;
    if (pairs.front().second != "1") v.problems.push_back("isFast is not \"1\"");
    pairs.erase(pairs.begin());
  }
  std::vector<std::string> names;
  for (const auto& [name, value] : pairs) names.push_back(name);
  const FormTable* table = nullptr;
  for (const auto& t : FormTables()) {
    // The four-iterator form also compares lengths, so a form with a missing or an extra element
    // does not match.
    if (std::equal(names.begin(), names.end(), t.elements.begin(), t.elements.end())) {
      table = &t;
    }
  }
  if (!table) {
    v.problems.push_back("the elements match no signed form of the service");
    return;
  }
  v.record = table->record;
  if (fast && !table->mayBeFast) v.problems.push_back("isFast in a form that takes none");
  // An element the form leaves out is signed as the platform writes a missing value.
  auto value = [&](const char* name) {
    for (const auto& [n, val] : pairs) {
      if (n == name) return val;
    }
    return std::string("(null)");
  };
  for (const char* fixed : {"os", "mobile.os", "checkAuth"}) {
    const auto it = std::find(names.begin(), names.end(), fixed);
    if (it == names.end()) continue;
    const std::string expected = std::string(fixed) == "checkAuth" ? "1" : "2";
    if (value(fixed) != expected) v.problems.push_back(std::string(fixed) + " is not " + expected);
  }
  const Signature& sig = table->signature;
  // For the login form this gives "(user|pwd|game%salt%date)"; for the undated can-bind check it
  // is the four values run together, then "%" and the salt.
  std::string text = sig.dated ? "(" : "";
  for (std::size_t i = 0; i < sig.from.size(); ++i) {
    if (i) text += sig.separator;
    text += value(sig.from[i]);
  }
  text += sig.dated ? "%" + salt + "%" + date + ")" : "%" + salt;
  // The digest is lower-case hex, so the same signature in capitals does not verify.
  v.signatureOk = value(table->signature.field) == OracleMd5Text(text);
  if (!v.signatureOk) {
    v.problems.push_back(std::string("the ") + table->signature.field + " does not verify");
  }
}

// Looks the row up by path, then checks members, required names, fixed values and code kinds in
// turn. No check stops the next, so one wrong value may be listed twice: a numeric os is both "not
// a text" and "not 2".
void VerifyJson(std::string_view path, std::string_view body, Verdict& v) {
  const JsonTable* table = nullptr;
  for (const auto& t : JsonTables()) {
    if (path == t.path) table = &t;
  }
  if (!table) {
    v.problems.push_back("no JSON record is sent to " + std::string(path));
    return;
  }
  // Set before the body is parsed, so a caller that ignores verdicts without a record still takes
  // over the problem of a broken body.
  v.record = table->record;
  const auto json = ParseJsonBounded(body, 1 << 20);
  if (!json || !json->is_object()) {
    v.problems.push_back("the body is no JSON object");
    return;
  }
  v.decrypted = true;
  const std::set<std::string> allowed(table->members.begin(), table->members.end());
  for (const auto& [name, member] : json->items()) {
    if (!allowed.contains(name)) v.problems.push_back("unexpected member " + name);
    // versionCode is the one member that travels as a number; a quoted "12" is reported, and so is
    // 1.5.
    if (name == "versionCode") {
      if (!member.is_number_integer()) v.problems.push_back("versionCode is not an integer");
    } else if (!member.is_string()) {
      v.problems.push_back(name + " is not a text");
    } else if (member.get<std::string>() == "(null)") {
      // The opposite of the forms: VerifyForm signs "(null)" for an element that is left out,
      // while a JSON member must not carry that text.
      v.problems.push_back(name + " is \"(null)\": an absent value must be left out");
    }
  }
  for (const char* name : table->required) {
    if (!json->contains(name)) v.problems.push_back(std::string("no member ") + name);
  }
  for (const auto& [name, expected] : table->fixed) {
    const auto it = json->find(name);
    if (it != json->end() && *it != expected) {
      v.problems.push_back(std::string(name) + " is not " + expected);
    }
  }
  if (!table->kinds.empty()) {
    const auto type = json->value("type", std::string());
    if (std::find(table->kinds.begin(), table->kinds.end(), type) == table->kinds.end()) {
      v.problems.push_back("the kind \"" + type + "\" is not sent to " + std::string(path));
    }
    const bool toAccount = type == "GUEST_UPGRADE" || type == "UPGRADE_OVERSEA";
    // The default "-" makes a missing phone fail like a filled one: only a phone sent as ""
    // passes, and game must be there too.
    if (toAccount && (json->value("phone", std::string("-")) != "" || !json->contains("game"))) {
      v.problems.push_back("a code to the account's phone carries an empty phone and the game");
    }
    // For the other kinds the member list allows game but this check refuses it, so the table
    // alone does not show the full rule.
    if (!toAccount && json->contains("game")) {
      v.problems.push_back("only codes to the account's phone carry the game");
    }
  }
}

}  // namespace

// The first byte picks the reading: '{' means a JSON body looked up by path; anything else, an
// empty body included, is taken as a signed form known by its elements, and the path plays no
// part. Only forms need the salt and the date. Today() takes mutex_, so this must not be called
// with that lock held.
Verdict ServiceServer::Verify(std::string_view path, std::string_view body) const {
  while (path.starts_with("/")) path.remove_prefix(1);
  Verdict v;
  v.headersOk = true;
  const bool json = !body.empty() && body.front() == '{';
  if (json) {
    VerifyJson(path, body, v);
  } else {
    auto salt = Settings::Get().FindSecret("sdk.sign_salt");
    if (!salt) {
      v.problems.push_back("the settings lack sdk.sign_salt");
      return v;
    }
    VerifyForm(body, salt->Reveal(), Today(), v);
  }
  return v;
}

}  // namespace platform::phone::testing_support
