// OnlineService: the session token and the user record: applying a token, restoring the stored
// login, the renewal check, signing out and renaming.

#include <spdlog/spdlog.h>

#include <stdexcept>

#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/wait_cache.h"
#include "simulation/core/base64.h"

namespace frontend {

using namespace platform::engine;
using P = OnlineServiceProtocol;

// ---- Token ----

OnlineService::TokenClaims OnlineService::DecodeTokenPayload(std::string_view token) {
  // Reads the part between the first and second dot; a token with a single dot is read to its end.
  // Every malformed token ends in std::invalid_argument.
  const std::size_t first = token.find('.');
  if (first == std::string_view::npos) throw std::invalid_argument("the token has no payload");
  std::string_view payload = token.substr(first + 1);
  payload = payload.substr(0, payload.find('.'));
  std::string text(payload);
  // Tokens use the URL-safe Base64 alphabet without padding. The decoder gets the standard one,
  // padded to a multiple of four: 34 characters gain two '='.
  for (char& c : text) {
    if (c == '-') c = '+';
    if (c == '_') c = '/';
  }
  while (text.size() % 4 != 0) text.push_back('=');
  std::vector<uint8_t> bytes;
  try {
    bytes = simulation::Base64::Decode(text);
  } catch (const std::exception& e) {
    throw std::invalid_argument(std::string("the token's payload is not Base64: ") + e.what());
  }
  // With exceptions switched off, a parse failure gives a discarded value, which is no object
  // either, so one test covers both.
  const nlohmann::json claims = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!claims.is_object()) throw std::invalid_argument("the token's payload is not a JSON object");
  TokenClaims result;
  const auto exp = claims.find(std::string(P::kExpiryClaim));
  if (exp == claims.end() || !exp->is_number_integer()) {
    throw std::invalid_argument("the token has no expiry claim");
  }
  result.expiry = exp->get<int64_t>();
  // The role is optional: without it the result keeps an empty role.
  if (const auto role = claims.find(std::string(P::kRoleClaim));
      role != claims.end() && role->is_string()) {
    result.role = role->get<std::string>();
  }
  // The expiry must give a date the record can hold.
  constexpr int64_t kMaxUnixSeconds = 253'402'300'799;  // 9999-12-31 23:59:59
  // Both ends of the range are accepted. A value in milliseconds such as 1'700'000'000'000 lies
  // above the limit and is refused.
  if (result.expiry < 0 || result.expiry > kMaxUnixSeconds) {
    throw std::invalid_argument("the token's expiry is out of range");
  }
  return result;
}

// For a new token on its own. The record is not saved here, and an empty token has already been
// announced as a sign-out by ClearLogin.
void OnlineService::SetToken(const std::string& token) {
  ApplyToken(token);
  if (IsLoggedIn()) loginStateChanged_.Raise(true);
}

// Does not announce a sign-in: SetToken and SetUser do that once their own work is done.
void OnlineService::ApplyToken(const std::string& token) {
  if (token.empty()) {
    Log().info("empty session token: signing out");
    ClearLogin();
    return;
  }
  TokenClaims claims;
  try {
    // Decoding comes before the record is touched, so a bad token never sits in it beside another
    // token's expiry.
    claims = DecodeTokenPayload(token);
  } catch (...) {
    // A token we cannot read is no session.
    ClearLogin();
    // Rethrown so that the caller learns of it; RestoreSession, for one, catches it and lets
    // start-up go on.
    throw;
  }
  user_.Token = token;
  user_.TokenExpiry = base::DateTime::FromUnixSeconds(claims.expiry);
  user_.IsFlagged = claims.role == P::kFlaggedRoleValue;
  RefreshSessionHeader();
}

void OnlineService::RefreshSessionHeader() {
  // The old header goes first, so each early return below leaves requests without a session
  // header.
  HttpClient::RemoveOriginHeader(P::kAuthorizationHeader);
  sessionOrigin_.clear();
  if (user_.Token.empty()) return;
  const std::optional<std::string> origin = HttpClient::OriginOf(BaseUrl);
  if (!origin) return;
  if (!MayReceiveToken(BaseUrl)) {
    Log().warn("the session is not sent to {}: the host is not on the token allow-list", *origin);
    return;
  }
  sessionOrigin_ = *origin;
  HttpClient::SetOriginHeader(*origin, std::string(P::kAuthorizationHeader),
                              std::string(P::kAuthorizationPrefix) + user_.Token);
}

// ---- User record ----

void OnlineService::SetUser(const std::string& name, int32_t id, const std::string& passwordDigest,
                            const std::string& token, bool flag, uint64_t extra) {
  user_.Name = name;
  user_.ReplyFlag = flag;
  user_.UserId = id;
  user_.PasswordDigest = passwordDigest;
  user_.Extra = extra;
  // Throws on an undecodable token, and then SaveUser is not reached: the record on disk stays as
  // it was.
  ApplyToken(token);
  SaveUser();
  // Announced once, and only now: a listener that reads the stored record finds this session.
  if (!IsLoggedIn()) return;
  Log().info("signed in as {}", name);
  loginStateChanged_.Raise(true);
}

void OnlineService::SaveUser() const { SaveManager::SaveOnlineUser(user_); }

// Drops the token alone, in memory; the name and id stay and nothing is saved. Logout clears the
// record and saves it too.
void OnlineService::ClearLogin() {
  Log().info("session token forgotten");
  user_.Token.clear();
  RefreshSessionHeader();
  loginStateChanged_.Raise(false);
}

void OnlineService::Logout() {
  Log().info("signed out of the online service");
  user_.Clear();
  RefreshSessionHeader();
  // Saved before the announcement, so a listener that loads the stored record finds the signed-out
  // one.
  SaveUser();
  loginStateChanged_.Raise(false);
}

void OnlineService::SetUserName(const std::string& name) {
  Log().info("renaming user {}", user_.UserId);
  // Copied before the name is overwritten, because the event carries both names.
  std::string old = user_.Name;
  user_.Name = name;
  SaveUser();
  userUpdated_.Raise(old, name);
}

// ---- Restore and renewal ----

void OnlineService::RestoreSession() {
  Log().info("restoring the stored online login");
  const std::optional<OnlineLoginRecord> stored = SaveManager::LoadOnlineUser();
  if (!stored || stored->Token.empty()) return;
  // Judged by the stored expiry before anything is applied: with 59 minutes left the login is
  // renewed, with 61 the stored token is used.
  if (UtcNow().AddSeconds(kRenewalMarginSeconds) > stored->TokenExpiry) {
    Log().info("the stored session token has expired or expires within the hour");
    Login().Done();
    return;
  }
  try {
    SetUser(stored->Name, stored->UserId, stored->PasswordDigest, stored->Token, stored->ReplyFlag,
            stored->Extra);
    user_.Entries = stored->Entries;
  } catch (const std::exception& e) {
    // An undecodable stored token: signed out, and start-up goes on.
    Log().warn("the stored session token does not decode ({}): signed out", e.what());
    return;
  }
  VerifySession();
}

// An unexpired token may still be refused by the service, so it is asked. A successful reply needs
// no action.
void OnlineService::VerifySession() {
  HttpClient::GetWithUrl(UrlA(P::kSessionCheckPath))
      .Catch([this](const std::exception_ptr& error) {
        try {
          std::rethrow_exception(error);
        } catch (const HttpRequestException& e) {
          // Other failures, such as an unreachable service, pass on and do not start a new login.
          if (e.StatusCode != 401) throw;
          Log().info("the session check was refused: signing in again");
          Login().Done();
        }
      })
      .Done();
}

IEnumerator OnlineService::RenewalLoop() {
  for (;;) {
    co_await *WaitCache::ForSeconds(kRenewalCheckSeconds);
    // The empty-token test keeps a signed-out user signed out. If a login is still running, Login
    // returns that same attempt and nothing is posted twice.
    if (!user_.Token.empty() && ExpiresWithinMargin()) {
      Log().info("the session token expires within the hour: signing in again");
      Login().Done();
    }
  }
}

// The expiry is the one read from the token itself. Exactly at the margin does not count yet, as
// the comparison is strict.
bool OnlineService::ExpiresWithinMargin() const {
  return UtcNow().AddSeconds(kRenewalMarginSeconds) > user_.TokenExpiry;
}

}  // namespace frontend
