#include "frontend/app/online_service.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <spdlog/spdlog.h>

#include <array>
#include <chrono>
#include <stdexcept>

#include "base/logging.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/quorvel_sdk_login.h"
#include "frontend/app/quorvel_sdk_reports.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "frontend/core/wait_cache.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/text_asset.h"
#include "simulation/core/base64.h"
#include "simulation/model/binary_record_io.h"

namespace frontend {

using namespace platform::engine;
using P = OnlineServiceProtocol;
using J = OnlineServiceProtocol::Json;

namespace {

const std::shared_ptr<spdlog::logger>& Log() {
  static const std::shared_ptr<spdlog::logger> logger = base::GetLogger("OnlineService");
  return logger;
}

base::DateTime UtcNow() {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  return base::DateTime::FromUnixSeconds(seconds);
}

std::string Hex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (const uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

std::string Digest(const EVP_MD* md, std::span<const uint8_t> data) {
  std::array<uint8_t, EVP_MAX_MD_SIZE> out{};
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &length, md, nullptr) != 1) {
    throw std::runtime_error("OnlineService: digest failed");
  }
  return Hex(std::span<const uint8_t>(out.data(), length));
}

// The markers of SetServerUrl: a URL holding kStripMarker loses every kStripText; the flavour is
// that of the first marker the URL holds.
constexpr std::string_view kStripMarker = "-direct.";
constexpr std::string_view kStripText = "-direct";
struct Flavour {
  std::string_view marker;
  std::string_view flavour;
};
constexpr std::array<Flavour, 3> kFlavours = {{
    {"staging", "staging"},
    {"dev", "development"},
    {"127.0.0.1", "local"},
}};

// Fixed parameters of the event report.
constexpr std::string_view kReportPath = "/report";
constexpr std::string_view kReportSourceParam = "source";
constexpr std::string_view kReportSourceValue = "game";
constexpr std::string_view kReportFormatParam = "format";
constexpr std::string_view kReportFormatValue = "json";
constexpr std::string_view kReportAccountParam = "account";
constexpr std::string_view kReportTypeParam = "type";
constexpr std::string_view kReportCodeParam = "event";
constexpr std::string_view kReportSignParam = "sign";
constexpr std::string_view kReportTextParam = "text";
constexpr std::string_view kReportDeviceParamA = "terminal";
constexpr std::string_view kReportDeviceParamB = "ip";
constexpr std::string_view kReportVersionParam = "version";
constexpr std::string_view kReportDeviceParam = "device";

}  // namespace

void from_json(const nlohmann::json& j, ReportConfig& c) {
  c.urls.clear();
  if (const auto it = j.find("urls"); it != j.end() && it->is_object()) {
    for (const auto& [key, value] : it->items()) {
      if (value.is_string()) c.urls[key] = value.get<std::string>();
    }
  }
}

void from_json(const nlohmann::json& j, ServerInfo& info) {
  info.dataVersion = j.value(std::string(J::kDataVersion), 0);
  info.number = j.value(std::string(J::kInfoNumber), 0);
  info.text = j.value(std::string(J::kInfoText), std::string());
}

void from_json(const nlohmann::json& j, SessionReply& reply) {
  reply.token = j.value(std::string(J::kToken), std::string());
  reply.name = j.value(std::string(J::kName), std::string());
  reply.id = j.value(std::string(J::kId), 0);
  reply.flag = j.value(std::string(J::kFlag), false);
}

// ---- Creation ----

void OnlineService::Awake() {
  OnActiveSceneChanged();
  sceneChanged_ = SceneManager::activeSceneChanged().Subscribe(
      [this](Scene, Scene) { OnActiveSceneChanged(); });
  StartCoroutine(RenewalLoop(), "OnlineService.Renewal");
}

// The settings a scene (or the creator, right after Instance) presets are in place from Start
// on, so the server is chosen and the configuration read here.
// The region decides the server; before the SDK has located the user (no region code) the choice
// waits for SelectServerForRegion or SetServerUrl.
void OnlineService::Start() {
  if (BaseUrl.empty() && !QuorvelSdkBase::Instance().RegionCode().empty()) {
    SelectServerForRegion();
  }
  ReadReportConfig();
}

void OnlineService::OnDestroy() {
  sceneChanged_.Reset();
  sdkLoginFinished_.Reset();
}

void OnlineService::OnActiveSceneChanged() {
  busyIndicator_ = Object::FindObjectOfType<frontend::BusyIndicator>(true);
}

void OnlineService::ReadReportConfig() {
  // The configuration is a data asset delivered with the game.
  frontend::ReportConfig config;
  const Ref<TextAsset> asset = Resources::Load<TextAsset>(std::string(kReportConfigResource));
  if (!asset) {
    Log()->error("the event-report configuration is missing");
  } else {
    try {
      config = nlohmann::json::parse(asset->text()).get<frontend::ReportConfig>();
      Log()->info("event-report configuration read ({} account types)", config.urls.size());
    } catch (const std::exception& e) {
      Log()->error("the event-report configuration does not read: {}", e.what());
      config = {};
    }
  }
  ReportConfig = std::move(config);
}

IEnumerator OnlineService::RenewalLoop() {
  for (;;) {
    co_await *WaitCache::ForSeconds(kRenewalCheckSeconds);
    if (!user_.Token.empty() && ExpiresWithinMargin()) {
      Log()->info("the session token expires within the hour: signing in again");
      Login().Done();
    }
  }
}

bool OnlineService::ExpiresWithinMargin() const {
  return UtcNow().AddSeconds(kRenewalMarginSeconds) > user_.TokenExpiry;
}

// ---- Server choice ----

void OnlineService::SelectServerForRegion() {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  std::string_view url = P::kOverseasServerUrl;
  if (sdk.IsRegionGroupB()) {
    url = P::kGroupBServerUrl;
  } else if (QuorvelSdkRegion::IsDomestic(sdk)) {
    url = P::kDomesticServerUrl;
  }
  SetServerUrl(std::string(url));
}

bool OnlineService::IsValidServerUrl(std::string_view url) {
  const std::optional<std::string> origin = HttpClient::OriginOf(url);
  return origin.has_value();
}

void OnlineService::SetServerUrl(std::string url) {
  if (url.find(kStripMarker) != std::string::npos) {
    for (std::size_t at = url.find(kStripText); at != std::string::npos;
         at = url.find(kStripText)) {
      url.erase(at, kStripText.size());
    }
  }
  for (const Flavour& f : kFlavours) {
    if (url.find(f.marker) != std::string::npos) {
      ServerFlavour = std::string(f.flavour);
      break;
    }
  }
  // The token and the password digest travel to this server: https only, unless the plain-HTTP
  // test setting is on.
  const bool secure = url.starts_with("https://") || HttpClient::PlainHttpAllowed();
  if (!IsValidServerUrl(url) || !secure) {
    Log()->error("refused server URL: {}", url.substr(0, url.find('?')));
    return;
  }
  while (url.ends_with('/')) url.pop_back();
  PlayerPrefs::SetString(std::string(P::kServerUrlPreference), url);
  BaseUrl = url;
  if (IsLoggedIn()) RestoreSession();
  Log()->info("server: {}", BaseUrl);
  GetJson().Done();
}

// ---- Token and session ----

OnlineService::TokenClaims OnlineService::DecodeTokenPayload(std::string_view token) {
  const std::size_t first = token.find('.');
  if (first == std::string_view::npos) throw std::invalid_argument("the token has no payload");
  std::string_view payload = token.substr(first + 1);
  payload = payload.substr(0, payload.find('.'));
  std::string text(payload);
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
  const nlohmann::json claims = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (!claims.is_object()) throw std::invalid_argument("the token's payload is not a JSON object");
  TokenClaims result;
  const auto exp = claims.find(std::string(P::kExpiryClaim));
  if (exp == claims.end() || !exp->is_number_integer()) {
    throw std::invalid_argument("the token has no expiry claim");
  }
  result.expiry = exp->get<int64_t>();
  if (const auto role = claims.find(std::string(P::kRoleClaim));
      role != claims.end() && role->is_string()) {
    result.role = role->get<std::string>();
  }
  // The expiry must give a date the record can hold.
  constexpr int64_t kMaxUnixSeconds = 253'402'300'799;  // 9999-12-31 23:59:59
  if (result.expiry < 0 || result.expiry > kMaxUnixSeconds) {
    throw std::invalid_argument("the token's expiry is out of range");
  }
  return result;
}

void OnlineService::SetToken(const std::string& token) {
  if (token.empty()) {
    Log()->info("empty session token: signing out");
    ClearLogin();
    return;
  }
  TokenClaims claims;
  try {
    claims = DecodeTokenPayload(token);
  } catch (...) {
    // A token we cannot read is no session.
    ClearLogin();
    throw;
  }
  user_.Token = token;
  user_.TokenExpiry = base::DateTime::FromUnixSeconds(claims.expiry);
  user_.IsFlagged = claims.role == P::kFlaggedRoleValue;
  RefreshSessionHeader();
  loginStateChanged_.Raise(true);
}

void OnlineService::RefreshSessionHeader() {
  HttpClient::RemoveOriginHeader(P::kAuthorizationHeader);
  sessionOrigin_.clear();
  if (user_.Token.empty()) return;
  const std::optional<std::string> origin = HttpClient::OriginOf(BaseUrl);
  if (!origin) return;
  sessionOrigin_ = *origin;
  HttpClient::SetOriginHeader(*origin, std::string(P::kAuthorizationHeader),
                              std::string(P::kAuthorizationPrefix) + user_.Token);
}

void OnlineService::SetUser(const std::string& name, int32_t id, const std::string& passwordDigest,
                            const std::string& token, bool flag, uint64_t extra) {
  Log()->info("signed in as {}", name);
  user_.Name = name;
  user_.ReplyFlag = flag;
  user_.UserId = id;
  user_.PasswordDigest = passwordDigest;
  user_.Extra = extra;
  SetToken(token);
  SaveUser();
  loginStateChanged_.Raise(true);
}

void OnlineService::SaveUser() const { SaveManager::SaveOnlineUser(user_); }

void OnlineService::RestoreSession() {
  Log()->info("restoring the stored online login");
  const std::optional<OnlineLoginRecord> stored = SaveManager::LoadOnlineUser();
  if (!stored || stored->Token.empty()) return;
  if (UtcNow().AddSeconds(kRenewalMarginSeconds) > stored->TokenExpiry) {
    Log()->info("the stored session token has expired or expires within the hour");
    Login().Done();
    return;
  }
  try {
    SetUser(stored->Name, stored->UserId, stored->PasswordDigest, stored->Token, stored->ReplyFlag,
            stored->Extra);
    user_.Entries = stored->Entries;
  } catch (const std::exception& e) {
    // An undecodable stored token: signed out, and start-up goes on.
    Log()->warn("the stored session token does not decode ({}): signed out", e.what());
    return;
  }
  VerifySession();
}

void OnlineService::VerifySession() {
  HttpClient::GetWithUrl(UrlA(P::kSessionCheckPath))
      .Catch([this](const std::exception_ptr& error) {
        try {
          std::rethrow_exception(error);
        } catch (const HttpRequestException& e) {
          if (e.StatusCode != 401) throw;
          Log()->info("the session check was refused: signing in again");
          Login().Done();
        }
      })
      .Done();
}

Promise<OnlineLoginRecord> OnlineService::Login() {
  if (!user_.SdkLogin) {
    return Promise<OnlineLoginRecord>::Rejected(
        Failure("no account-SDK login in this run: cannot sign in to the online service"));
  }
  if (pendingLogin_) return *pendingLogin_;
  Promise<OnlineLoginRecord> promise;
  pendingLogin_ = promise;
  if (UtcNow() > user_.SdkLoginDeadline) {
    // The SDK login of this run is too old to be posted again: ask the SDK first. One handler,
    // removed when it first fires.
    sdkLoginFinished_ = QuorvelSdkBase::LoginFailed().Subscribe([this](bool success) {
      // Removing the subscription from inside its own handler: move it out first.
      base::Subscription done = std::move(sdkLoginFinished_);
      if (success) {
        PostTokenForLogin();
        return;
      }
      const Promise<OnlineLoginRecord> waiting = *pendingLogin_;
      pendingLogin_.reset();
      waiting.Reject(Failure("the account-SDK login failed"));
    });
    QuorvelSdkBase::Instance().Login(&QuorvelSdkLogin::OnLoginResult);
    return promise;
  }
  PostTokenForLogin();
  return promise;
}

void OnlineService::PostTokenForLogin() {
  const Promise<OnlineLoginRecord> waiting = *pendingLogin_;
  if (!user_.SdkLogin) {
    pendingLogin_.reset();
    waiting.Reject(
        Failure("no account-SDK login in this run: cannot sign in to the online service"));
    return;
  }
  PostSdkToken(*user_.SdkLogin)
      .Then(
          [this, waiting](const SessionReply& reply) {
            pendingLogin_.reset();
            try {
              OnSessionReply(reply);
            } catch (...) {
              Logout();
              waiting.Reject(std::current_exception());
              return;
            }
            waiting.Resolve(user_);
          },
          [this, waiting](const std::exception_ptr& error) {
            pendingLogin_.reset();
            bool network = false;
            try {
              std::rethrow_exception(error);
            } catch (const HttpRequestException& e) {
              network = e.IsNetworkError;
            } catch (...) {
            }
            if (network) {
              Log()->warn("the token login failed: the service is out of reach");
            } else {
              Log()->warn("the token login was refused: signing out");
              Logout();
            }
            waiting.Reject(error);
          })
      .Done();
}

void OnlineService::OnSessionReply(const SessionReply& reply) {
  Log()->info("session for {} (id {})", reply.name, reply.id);
  SetUser(reply.name, reply.id, "", reply.token, reply.flag, 0);
  if (!PostAfterLoginText.empty()) {
    PostToUserPath(PostAfterLoginText).Done();
    PostAfterLoginText.clear();
  }
}

void OnlineService::ClearLogin() {
  Log()->info("session token forgotten");
  user_.Token.clear();
  RefreshSessionHeader();
  loginStateChanged_.Raise(false);
}

void OnlineService::Logout() {
  Log()->info("signed out of the online service");
  user_.Clear();
  RefreshSessionHeader();
  SaveUser();
  loginStateChanged_.Raise(false);
}

void OnlineService::SetUserName(const std::string& name) {
  Log()->info("renaming user {}", user_.UserId);
  std::string old = user_.Name;
  user_.Name = name;
  SaveUser();
  userUpdated_.Raise(old, name);
}

// ---- Name-and-password accounts ----

std::string OnlineService::ComputeDigest(std::string_view text) {
  return Digest(EVP_sha512(),
                std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

std::string OnlineService::Md5Hex(std::string_view text) {
  // The runtime's ASCII encoding: every UTF-16 unit outside ASCII is one '?'.
  std::vector<uint8_t> ascii;
  ascii.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      ascii.push_back(c);
      continue;
    }
    // A character beyond U+FFFF is two UTF-16 units, so two '?'.
    ascii.push_back('?');
    if (c >= 0xF0) ascii.push_back('?');
    std::size_t extra = (c >= 0xF0) ? 3 : (c >= 0xE0) ? 2 : (c >= 0xC0) ? 1 : 0;
    while (extra > 0 && i + 1 < text.size() &&
           (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80) {
      ++i;
      --extra;
    }
  }
  return Digest(EVP_md5(), ascii);
}

Promise<HttpResponse> OnlineService::Register(const std::string& name, const std::string& password,
                                              const std::string& furtherText) {
  std::array<uint8_t, 32> random{};
  if (RAND_bytes(random.data(), static_cast<int>(random.size())) != 1) {
    return Promise<HttpResponse>::Rejected(Failure("no random bytes for the salt"));
  }
  const std::string salt = Hex(random);
  Json body;
  body[std::string(J::kName)] = name;
  body[std::string(J::kPasswordDigest)] = ComputeDigest(password + salt);
  body[std::string(J::kSalt)] = salt;
  body[std::string(J::kFurtherText)] = furtherText;
  return HttpClient::PostBody(UrlA(P::kRegisterPath), std::move(body));
}

Promise<SessionReply> OnlineService::LoginWithPassword(const std::string& name,
                                                       const std::string& password) {
  return GetPasswordSalt(name).Then([this, name, password](const Json& saltReply) {
    const std::string salt = saltReply.value(std::string(J::kSalt), std::string());
    const std::string digest = ComputeDigest(password + salt);
    Json body;
    body[std::string(J::kName)] = name;
    body[std::string(J::kPasswordDigest)] = digest;
    body[std::string(J::kSalt)] = "";
    body[std::string(J::kFurtherText)] = "";
    return HttpClient::PostBody<SessionReply>(UrlA(P::kPasswordLoginPath), std::move(body))
        .ThenConvert([this, digest](const SessionReply& reply) {
          SetUser(reply.name, reply.id, digest, reply.token, reply.flag, 0);
          return reply;
        });
  });
}

// ---- Usage reports ----

void OnlineService::SetReportSignatureSecret(std::string prefix, std::string suffix) {
  reportPrefix_ = std::move(prefix);
  reportSuffix_ = std::move(suffix);
}

Promise<HttpResponse> OnlineService::ReportEvent(uint8_t code, const std::string& text) {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  if (!sdk.LoginResult()) return Promise<HttpResponse>::Rejected(Failure("no SDK login result"));
  if (!sdk.DeviceInfo())
    return Promise<HttpResponse>::Rejected(Failure("no SDK device information"));
  if (!ReportConfig)
    return Promise<HttpResponse>::Rejected(Failure("no event-report configuration"));
  const LoginResult& login = *sdk.LoginResult();
  const auto base = ReportConfig->urls.find(login.AccountKey());
  if (base == ReportConfig->urls.end()) {
    return Promise<HttpResponse>::Rejected(
        Failure("the event-report configuration has no address for account type " +
                login.AccountKey() + " (check the configuration file)"));
  }
  if (reportPrefix_.empty() && reportSuffix_.empty()) {
    return Promise<HttpResponse>::Rejected(Failure("no event-report signature secret configured"));
  }
  const std::string accountKey = login.AccountKey() + login.AccountId();
  const std::string& accountType = login.AccountKey();
  const std::string signature = Md5Hex(reportPrefix_ + accountKey + accountType + reportSuffix_);

  HttpClient::Options options = NewOptions(base->second + std::string(kReportPath));
  options->Method = "POST";
  TextDictionary& q = options->Params();
  q.Set(std::string(kReportSourceParam), std::string(kReportSourceValue));
  q.Set(std::string(kReportFormatParam), std::string(kReportFormatValue));
  q.Set(std::string(kReportAccountParam), accountKey);
  q.Set(std::string(kReportTypeParam), accountType);
  q.Set(std::string(kReportCodeParam), std::to_string(code));
  q.Set(std::string(kReportSignParam), signature);
  q.Set(std::string(kReportTextParam), text);
  if (PlatformHelpers::IsOverseas()) {
    q.Set(std::string(kReportDeviceParamA), sdk.DeviceInfo()->terminInfo);
    q.Set(std::string(kReportDeviceParamB), sdk.DeviceInfo()->ip);
  }
  q.Set(std::string(kReportVersionParam), Application::version());
  q.Set(std::string(kReportDeviceParam),
        QuorvelSdkReports::NormalizeDeviceJson(sdk.DeviceInfoJson()));

  // The query carries the account key and the signature: log the parameter names only.
  std::string names;
  for (const auto& [name, value] : q) names += "&" + name;
  return HttpClient::PostOptions(options).Then(
      [names](const HttpResponse& response) {
        Log()->info("event reported ({}): status {}", names, response.StatusCode());
        return Promise<HttpResponse>::Resolved(response);
      },
      [names](const std::exception_ptr& error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          Log()->warn("event report failed ({}): {}", names, e.what());
        }
        return Promise<HttpResponse>::Rejected(error);
      });
}

// ---- Request counting ----

void OnlineService::OnRequestStarted(const HttpRequestOptions& options) {
  if (options.BlocksInput) BlockingRequestCount_ += 1;
  RequestCount_ += 1;
  if (busyIndicator_) busyIndicator_->OnRequestStarted(options);
}

void OnlineService::OnRequestFinished(const HttpRequestOptions& options) {
  if (options.BlocksInput) BlockingRequestCount_ -= 1;
  RequestCount_ -= 1;
  if (busyIndicator_) busyIndicator_->OnRequestFinished(options);
}

// ---- Helpers ----

std::string OnlineService::UrlA(std::string_view path) const { return BaseUrl + std::string(path); }
std::string OnlineService::UrlB(std::string_view path) const {
  return SecondBaseUrl + std::string(path);
}

HttpClient::Options OnlineService::NewOptions(std::string url) {
  auto options = std::make_shared<HttpRequestOptions>();
  options->Uri = std::move(url);
  return options;
}

std::exception_ptr OnlineService::Failure(std::string_view message) {
  return std::make_exception_ptr(std::runtime_error(std::string(message)));
}

OnlineService::Json OnlineService::LoginBody(const LoginResult& login) {
  Json body = Json::object();
  body[std::string(J::kSdkUserId)] = login.userId;
  body[std::string(J::kSdkAdult)] = login.adult;
  body[std::string(J::kSdkUserName)] = login.userName;
  body[std::string(J::kSdkAccountType)] = login.type;
  return body;
}

OnlineService::Json OnlineService::AccountTypeBody(const std::string& text) const {
  Json body = Json::object();
  body[std::string(J::kAccountText)] = text;
  body[std::string(J::kAccountCode)] = 2;
  const auto& login = QuorvelSdkBase::Instance().LoginResult();
  if (!login) throw std::logic_error("OnlineService: an SDK-login request without an SDK login");
  body[std::string(J::kAccountType)] = login->type;
  return body;
}

}  // namespace frontend
