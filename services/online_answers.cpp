/*
 * Answers one online-service request with one reply, by testing method and path in a fixed order.
 * Paths that need no session come first; then Session turns the bearer token into an account id,
 * and the profile, name, challenge, friend and campaign branches work with that id. Both sign-ins
 * end in OpenSession, which stores the token that Session looks up on later requests. JSON bodies
 * are parsed here without exceptions, so a malformed one becomes a 400 reply.
 */
#include "services/online_answers.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/logging.h"
#include "base/utf16.h"
#include "frontend/app/online_service_protocol.h"
#include "platform/phone/codecs.h"
#include "services/password_hash.h"
#include "simulation/core/gzip.h"

namespace services {
namespace {

using Json = nlohmann::json;
using P = frontend::OnlineServiceProtocol;
using PJ = frontend::OnlineServiceProtocol::Json;

// The logger is fetched on the first call, not during static initialisation, and kept for the life
// of the process.
spdlog::logger& OnlineLog() {
  static const base::LoggerPtr logger = base::GetLogger("OnlineAnswers");
  return *logger;
}

ServiceReply Error(int status, const char* key) {
  return ServiceReply::Json(status, Json{{"error", key}}.dump());
}

// Padding goes first, then the two characters that differ in the URL alphabet: the bytes FB FF
// encode to "+/8=" and leave here as "-_8".
std::string Base64Url(std::string_view bytes) {
  std::string text = platform::phone::Base64Encode(bytes);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return text;
}

// An owned string for use as a JSON key; in a braced pair the first element must become a JSON
// string for the list to be read as an object.
std::string K(std::string_view key) { return std::string(key); }

// The game uploads its profile bundle uncompressed and reads a downloaded one as one gzip member
// first (plain bytes only as a fallback it logs as an error), so the copy goes out compressed; a
// stored copy that already is gzip goes out as it is.
std::string AsGzip(const std::string& stored) {
  // The size test keeps both index reads inside the text. The casts matter where char is signed:
  // 0x8b would otherwise compare as a negative number and never match.
  if (stored.size() >= 2 && static_cast<uint8_t>(stored[0]) == 0x1f &&
      static_cast<uint8_t>(stored[1]) == 0x8b) {
    return stored;
  }
  const std::vector<uint8_t> packed = simulation::Gzip::Compress(
      std::span(reinterpret_cast<const uint8_t*>(stored.data()), stored.size()));
  return std::string(packed.begin(), packed.end());
}

}  // namespace

// The store is held by reference here and handed to all three helpers, so it must outlive this
// object.
OnlineAnswers::OnlineAnswers(ServiceStore& store, std::optional<ChallengeLevel> challengeLevel,
                             std::optional<CampaignDefinitionFiles> campaign)
    : store_(store),
      challenges_(store, std::move(challengeLevel)),
      friends_(store),
      campaigns_(store, std::move(campaign)) {}

int32_t OnlineAnswers::ReadDataVersion(const std::filesystem::path& dataRoot) {
  // The build configuration is a few lines; anything far larger is not it.
  constexpr std::size_t kMaxBytes = 1 << 16;
  const auto text =
      base::ReadTextFileLimited(dataRoot / "Build" / "BuildConfig.asset.json", kMaxBytes);
  if (!text) return 0;
  // With exceptions off, a parse failure yields a discarded value, which is no object, so bad JSON
  // and a bare number both end at 0 on the next line.
  const Json json = Json::parse(*text, nullptr, false);
  if (!json.is_object()) return 0;
  const auto version = json.find("DataVersion");
  if (version == json.end() || !version->is_number_integer()) return 0;
  // Read at 64 bits so the range can be tested before narrowing: 2147483648 gives 0 instead of
  // wrapping to a negative version.
  const int64_t value = version->get<int64_t>();
  if (value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<int32_t>(value);
}

std::optional<int64_t> OnlineAnswers::Session(const ServiceRequest& r) {
  const std::string header = r.Header("authorization");
  // The prefix must match exactly, including case; what follows it is the token as OpenSession
  // issued it. The current time goes along for the store's lookup.
  if (!header.starts_with(P::kAuthorizationPrefix)) return std::nullopt;
  return store_.SessionAccount(header.substr(P::kAuthorizationPrefix.size()), ServiceStore::Now());
}

ServiceReply OnlineAnswers::Answer(const ServiceRequest& r) {
  const std::string& path = r.path;
  // A prefix match, so longer paths that begin with the server info path are answered here too.
  if (r.method == "GET" && path.starts_with(P::kServerInfoPath)) {
    // Every build is accepted (the lowest major version 0), and its data is current when it is
    // the data served.
    return ServiceReply::Json(
        200,
        Json{{K(PJ::kDataVersion), dataVersion_}, {K(PJ::kInfoNumber), 0}, {K(PJ::kInfoText), ""}}
            .dump());
  }
  if (r.method == "POST" && (path == P::kSdkTokenPath || path == P::kSdkCallbackPath)) {
    return SignIn(r);
  }
  // The start screen's start-up flag, and the text it fetches when the flag is off: nothing.
  if (r.method == "GET" && path == P::kStartupDataPath) return ServiceReply::Json(200, "false");
  if (r.method == "GET" && path == P::kRawPath) return ServiceReply{200, "", "text/plain"};
  // The report path needs POST, while paths under /events are accepted with any method; the body
  // is not looked at.
  if ((r.method == "POST" && path == P::kReportPath) || path.starts_with("/events")) {
    return ServiceReply::Json(200, "{}");
  }
  if (r.method == "POST" && path == P::kRegisterPath) return RegisterGameAccount(r);
  // Without a name this branch is passed over, and the request goes on to the session check below.
  if (r.method == "GET" && path == P::kUserPath && !r.Param(P::kNameParam).empty()) {
    const std::optional<std::string> salt = store_.GameAccountSalt(r.Param(P::kNameParam));
    if (!salt) return Error(404, "error.unknown_account");
    return ServiceReply::Json(200, Json{{K(PJ::kSalt), *salt}}.dump());
  }
  if (r.method == "POST" && path == P::kPasswordLoginPath) return GameAccountSignIn(r);
  const std::optional<int64_t> account = Session(r);
  // Tested before the general refusal so that an ended session is told error.session_expired and
  // not error.unauthorized.
  if (r.method == "GET" && path == P::kSessionCheckPath) {
    return account ? ServiceReply::Json(200, "true") : Error(401, "error.session_expired");
  }
  if (!account) {
    // The challenge screen shows the week's challenge to everyone; its Play asks to sign in.
    if (std::optional<ServiceReply> reply = challenges_.AnswerWithoutSession(r)) return *reply;
    return Error(401, "error.unauthorized");
  }
  if (path == P::kProfilePath) {
    if (r.method == "POST") {
      // The body is stored exactly as received; compression happens only on the way out.
      store_.PutProfile(*account, r.body);
      return ServiceReply::Json(200, "{}");
    }
    Json reply = Json::object();
    // With no copy or an empty one the data member is left out, and the reply is a plain {} with
    // status 200.
    if (const auto stored = store_.Profile(*account); stored && !stored->empty()) {
      reply[K(PJ::kProfileData)] = platform::phone::Base64Encode(AsGzip(*stored));
    }
    return ServiceReply::Json(200, reply.dump());
  }
  if (path == P::kWithSdkLoginPath || path == P::kRenamePath) return Name(r, *account);
  // Each helper returns nothing for a request it does not handle; the first reply wins, so this
  // order decides if two would take the same path.
  if (std::optional<ServiceReply> reply = challenges_.Answer(r, *account)) return *reply;
  if (std::optional<ServiceReply> reply = friends_.Answer(r, *account)) return *reply;
  if (std::optional<ServiceReply> reply = campaigns_.Answer(r, *account)) return *reply;
  return Error(404, "not_found");
}

namespace {

// A body member that is a text, else empty.
std::string BodyText(const Json& body, std::string_view name) {
  // A missing member and one of the wrong type look alike to callers: a token sent as the number 7
  // reads as empty.
  const auto it = body.find(K(name));
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Lower-case digits are refused, as is any length other than the one asked for.
bool UpperHexOf(const std::string& text, std::size_t digits) {
  return text.size() == digits && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
         });
}

}  // namespace

ServiceReply OnlineAnswers::RegisterGameAccount(const ServiceRequest& r) {
  const Json body = Json::parse(r.body, nullptr, false);
  if (!body.is_object()) return Error(400, "error.bad_request");
  const std::string name = BodyText(body, PJ::kName);
  const std::string digest = BodyText(body, PJ::kPasswordDigest);
  const std::string salt = BodyText(body, PJ::kSalt);
  // The limit counts UTF-16 units, not bytes or characters: one letter plus one emoji outside the
  // basic plane is 1 + 2 = 3 units and just passes.
  const std::size_t units = base::Utf16Length(name);
  if (units < kMinName || units > kMaxName) return Error(400, "error.name_length");
  // SHA-512 in upper-case hexadecimal, and the salt the game made (32 random bytes so written).
  if (!UpperHexOf(digest, kDigestDigits) || salt.empty() || salt.size() > kDigestDigits) {
    return Error(400, "error.bad_request");
  }
  // A name must be free both as an account name and as a chosen online name. There is no account
  // id yet, so 0 goes where Name passes the caller's. Check and creation belong in the caller's
  // one transaction, or two requests could both find the name free.
  if (store_.FindByName(name) || store_.OnlineNameTaken(name, 0)) {
    return Error(400, "error.name_taken");
  }
  const Account account = store_.CreateGameAccount(name, digest, salt);
  OnlineLog().info("game account {} registered", account.sid);
  return ServiceReply::Json(200, "{}");
}

ServiceReply OnlineAnswers::GameAccountSignIn(const ServiceRequest& r) {
  const Json body = Json::parse(r.body, nullptr, false);
  if (!body.is_object()) return Error(400, "error.bad_request");
  const std::string name = BodyText(body, PJ::kName);
  // A name without a stored salt is dropped before the account lookup, so an account that has none
  // cannot sign in by this path.
  const std::optional<Account> account =
      store_.GameAccountSalt(name) ? store_.FindByName(name) : std::nullopt;
  // An unknown name and a wrong digest get the same reply.
  if (!account || !store_.CheckPassword(*account, BodyText(body, PJ::kPasswordDigest))) {
    return Error(401, "error.wrong_password");
  }
  return OpenSession(*account);
}

ServiceReply OnlineAnswers::SignIn(const ServiceRequest& r) {
  const Json body = Json::parse(r.body, nullptr, false);
  if (!body.is_object()) return Error(400, "error.bad_request");
  const auto id = body.find(K(PJ::kSdkUserId));
  // The id may come as text or as an integer; 7 and "7" both look up "7". Other types become empty
  // text.
  const std::string sid = id == body.end()          ? std::string()
                          : id->is_string()         ? id->get<std::string>()
                          : id->is_number_integer() ? std::to_string(id->get<int64_t>())
                                                    : std::string();
  // A user id is no proof: the account service's login token of that very account is.
  const std::optional<Account> account = store_.FindBySid(sid);
  // The log line names the account by the store's sid and leaves the token out.
  if (!account || !store_.CheckLoginToken(account->sid, BodyText(body, PJ::kSdkToken))) {
    if (account) OnlineLog().info("online sign-in of account {} refused", account->sid);
    return Error(401, "error.unknown_account");
  }
  return OpenSession(*account);
}

ServiceReply OnlineAnswers::OpenSession(const Account& account) {
  // One expiry serves both the claim the game reads and the stored session, so the two cannot
  // disagree.
  const int64_t expires = ServiceStore::Now() + kSessionSeconds;
  const Json claims = {{K(P::kExpiryClaim), expires}, {K(P::kRoleClaim), "player"}};
  // The claims hold only expiry and role, so two sign-ins in the same second would get equal
  // tokens without the random last part. Its 24 bytes become 48 hex digits, then 64 base64url
  // characters.
  const std::string token = Base64Url(R"({"alg":"none","typ":"JWT"})") + "." +
                            Base64Url(claims.dump()) + "." + Base64Url(RandomHex(24));
  store_.StoreSession(account.id, token, expires);
  OnlineLog().info("account {} signed in to the online service", account.sid);
  // Until an online name has been set, the account's username is shown.
  const Json reply = {{K(PJ::kToken), token},
                      {K(PJ::kName), store_.OnlineName(account.id).value_or(account.username)},
                      {K(PJ::kId), account.id},
                      {K(PJ::kFlag), false}};
  return ServiceReply::Json(200, reply.dump());
}

// GET only asks whether a name could be taken; other methods set it. Both pass the same length and
// uniqueness checks.
ServiceReply OnlineAnswers::Name(const ServiceRequest& r, int64_t account) {
  std::string name;
  if (r.method == "GET") {
    name = r.Param(P::kSdkTextParam);
  } else {
    const Json body = Json::parse(r.body, nullptr, false);
    // Presence is tested before indexing because operator[] on a const JSON object must not be
    // given a missing key.
    if (!body.is_object() || !body.contains(K(PJ::kAccountText)) ||
        !body[K(PJ::kAccountText)].is_string()) {
      return Error(400, "error.bad_request");
    }
    name = body[K(PJ::kAccountText)].get<std::string>();
  }
  const std::size_t units = base::Utf16Length(name);
  if (units < kMinName || units > kMaxName) return Error(400, "error.name_length");
  if (store_.OnlineNameTaken(name, account)) return Error(400, "error.name_taken");
  // The question is answered here, before anything is written.
  if (r.method == "GET") return ServiceReply::Json(200, "{}");
  store_.SetOnlineName(account, name);
  return ServiceReply::Json(200, Json{{K(PJ::kName), name}}.dump());
}

}  // namespace services
