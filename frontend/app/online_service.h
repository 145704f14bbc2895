#pragma once

// The front end's client of the game's online service: one engine component for the life of the
// process, reached through BehaviourSingleton and kept across scene loads.
//
//   Ref<OnlineService> service = OnlineService::Instance();
//   service->RestoreSession();                       // at start: the stored login, if any
//   service->Login().Then([](const OnlineLoginRecord& user) { ... });
//   service->GetById(service->UserId()).Then([](const nlohmann::json& record) { ... });
//
// It owns the signed-in user (OnlineLoginRecord), chooses the server by the SDK's region, turns
// an account-SDK login into a session token, restores the session at start, renews it before the
// token expires (checked every 60 seconds), counts running requests for the busy indicator, and
// offers the game's own name-and-password accounts (salted SHA-512 digests). Every operation
// that sends returns a promise that rejects with HttpRequestException (or an exception with a
// fixed message for a missing precondition); none throws for a request failure.
//
// Our rules beyond the service's own:
// - The session token travels only to the online service's own origin (HttpClient's origin
//   header for BaseUrl's origin), never as a default header for every host.
// - Server URLs are https; plain http only while HttpClient::PlainHttpAllowed (a test setting).
// - Nothing logged holds the token, the password digest, a request body or a response text.
// - Usage reports are signed with a secret the deployment provides (SetReportSignatureSecret);
//   without one, ReportEvent rejects. Their logged query holds parameter names only.
// - The SDK login is asked again only once its deadline has passed; a failed SDK login rejects
//   the waiting promise; one handler waits, whatever the number of callers.
// - A stored token that cannot be decoded counts as signed out (logged, nothing thrown).
//
// Main thread only.

#include <cstdint>
#include <exception>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "frontend/app/busy_indicator.h"
#include "frontend/app/http_client.h"
#include "frontend/app/http_request_options.h"
#include "frontend/core/online_login_record.h"
#include "frontend/util/behaviour_singleton.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/coroutine.h"
#include "platform/engine/core/ref.h"
#include "simulation/model/recorded_command.h"

namespace frontend {

// The event-report service's base URL per account-type key.
struct ReportConfig {
  std::map<std::string, std::string> urls;
  friend void from_json(const nlohmann::json& j, ReportConfig& c);
};

// The reply of the server-information request.
struct ServerInfo {
  int32_t dataVersion = 0;
  int32_t number = 0;
  std::string text;
  friend void from_json(const nlohmann::json& j, ServerInfo& info);
};

// The session reply of the token posts and of the name-and-password login.
struct SessionReply {
  std::string token;
  std::string name;
  int32_t id = 0;
  bool flag = false;
  friend void from_json(const nlohmann::json& j, SessionReply& reply);
};

class OnlineService final : public BehaviourSingleton<OnlineService> {
 public:
  ENGINE_COMPONENT(OnlineService);

  using Json = nlohmann::json;

  // Fixed texts that are not part of the wire protocol.
  static constexpr std::string_view kDefaultServerFlavour = "live";
  static constexpr std::string_view kServerInfoDefaultText = "";
  static constexpr int32_t kServerInfoDefaultNumber = -2;
  // The resource (a JSON text asset) of the event-report configuration.
  static constexpr std::string_view kReportConfigResource = "Online/report_config";
  // Renewal: checked every minute; a token that expires within the hour is renewed.
  static constexpr float kRenewalCheckSeconds = 60.0f;
  static constexpr int64_t kRenewalMarginSeconds = 3600;
  // How long the SDK's login serves without asking the SDK again.
  static constexpr int64_t kSdkLoginLifetimeSeconds = 7 * 24 * 3600;

  // ---- Settings (a scene may preset them) ----
  std::string BaseUrl;
  std::string SecondBaseUrl;
  bool ServiceFlag = false;
  std::string PostAfterLoginText;

  // ---- State ----
  OnlineLoginRecord& User() { return user_; }
  const OnlineLoginRecord& User() const { return user_; }
  bool IsLoggedIn() const { return !user_.Token.empty(); }
  int32_t UserId() const { return user_.UserId; }
  const std::string& UserName() const { return user_.Name; }
  bool IsUserFlagged() const { return user_.IsFlagged && ServiceFlag; }
  const std::string& GetBaseUrl() const { return BaseUrl; }
  std::string ServerFlavour{kDefaultServerFlavour};
  std::optional<frontend::ReportConfig> ReportConfig;
  const std::string& ServerInfoText() const { return serverInfoText_; }
  int32_t ServerInfoNumber() const { return serverInfoNumber_; }
  const std::vector<Json>& CachedList() const { return cachedList_; }
  bool StartupFlag() const { return startupFlag_; }

  // The secret that signs usage reports (prefix and suffix of the signed text); provided by the
  // deployment, empty until then.
  void SetReportSignatureSecret(std::string prefix, std::string suffix);

  // ---- Events ----
  base::Event<ServerInfo>& ServerInfoReceived() { return serverInfoReceived_; }
  base::Event<bool>& LoginStateChanged() { return loginStateChanged_; }
  base::Event<std::string, std::string>& UserUpdated() { return userUpdated_; }
  base::Event<>& ServiceFlagChanged() { return serviceFlagChanged_; }

  // ---- Session ----
  void EnsureStarted() {}
  void SelectServerForRegion();
  void SetServerUrl(std::string url);
  // Absolute http or https URL with a host.
  static bool IsValidServerUrl(std::string_view url);
  void RestoreSession();
  Promise<OnlineLoginRecord> Login();
  void SetUser(const std::string& name, int32_t id, const std::string& passwordDigest,
               const std::string& token, bool flag, uint64_t extra);
  // Throws std::invalid_argument for a token that cannot be decoded (the user is then signed out).
  void SetToken(const std::string& token);
  struct TokenClaims {
    int64_t expiry = 0;
    std::string role;
  };
  static TokenClaims DecodeTokenPayload(std::string_view token);
  void ClearLogin();
  void Logout();
  void SetUserName(const std::string& name);
  Promise<HttpResponse> Register(const std::string& name, const std::string& password,
                                 const std::string& furtherText);
  Promise<SessionReply> LoginWithPassword(const std::string& name, const std::string& password);
  static std::string ComputeDigest(std::string_view text);
  static std::string Md5Hex(std::string_view text);
  Promise<HttpResponse> ReportEvent(uint8_t code, const std::string& text);

  // Called by HttpClient once when a request starts and once when its promise has settled. The
  // counts are not clamped: the client calls the pair exactly once per request.
  void OnRequestStarted(const HttpRequestOptions& options);
  void OnRequestFinished(const HttpRequestOptions& options);
  int32_t RequestCount() const { return RequestCount_; }
  int32_t BlockingRequestCount() const { return BlockingRequestCount_; }
  // The busy indicator of the current scene (may be empty).
  const platform::engine::Ref<frontend::BusyIndicator>& BusyIndicator() const {
    return busyIndicator_;
  }

  // ---- Endpoints: session and account (base A) ----
  Promise<ServerInfo> GetJson();
  Promise<Json> GetBuildInfo();
  Promise<SessionReply> PostSdkToken(const LoginResult& login);
  Promise<SessionReply> PostFromSdkCallback(const LoginResult& login);
  Promise<Json> GetPasswordSalt(const std::string& name);
  Promise<HttpResponse> PostToUserPath(const std::string& text);
  Promise<HttpResponse> PostDeviceInfo(const std::string& text);
  Promise<Json> PostWithSdkLogin(const std::string& text);
  Promise<Json> GetWithSdkLogin(const std::string& text);
  Promise<std::vector<Json>> GetListForSdkUser();
  Promise<bool> GetStartupData();
  Promise<HttpResponse> GetRaw();
  Promise<Json> GetById(int32_t id);
  // User resources: base + user path + id + segment.
  Promise<Json> GetPathA(int32_t id);
  Promise<Json> GetPathD(int32_t id);
  Promise<Json> GetPathB(int32_t id, int32_t secondId);
  Promise<Json> GetPathC(int32_t id);
  Promise<Json> GetUserQuery(const std::string& text);
  // Further reads on base A.
  Promise<Json> GetWithIntParamA(int32_t n);
  Promise<Json> GetWithIntParamB(int32_t n);
  Promise<Json> RequestWithIntParam(int32_t n);
  Promise<std::vector<Json>> GetListA();
  Promise<std::vector<Json>> GetStatus();
  Promise<std::vector<Json>> GetListB();
  Promise<Json> GetByTextB(const std::string& text);
  Promise<Json> GetC(int32_t id);
  Promise<Json> GetForItemAndId(int32_t id, const std::string& text);
  Promise<Json> GetD();
  Promise<Json> GetE(int32_t id, int32_t secondId);
  Promise<Json> GetF(int32_t id);
  Promise<Json> GetByTwoIds(int32_t id, int32_t secondId);
  Promise<Json> GetByIdAlt(int32_t id);
  Promise<Json> GetG(int32_t id);
  Promise<Json> GetH(int32_t id);
  Promise<Json> GetI(int32_t id);
  Promise<Json> GetWithParams(int32_t id, int32_t a, int32_t b);
  Promise<std::vector<Json>> GetListWithParamsA(int32_t id, int32_t a, int32_t b, bool flag);
  Promise<std::vector<Json>> GetListWithParamsB(int32_t id, int32_t a, int32_t b);
  Promise<std::vector<Json>> GetPagedList(int32_t a, int32_t b);
  Promise<Json> GetJ(int32_t id);
  Promise<Json> GetFixed();
  Promise<Json> GetK(int32_t id);
  Promise<Json> GetL();
  Promise<Json> GetM();
  Promise<Json> GetN();
  Promise<Json> GetQ();
  Promise<Json> GetO(const std::string& text);
  Promise<Json> GetP(const std::string& text);
  Promise<Json> GetForItem(const std::string& base, int32_t id);
  // Actions without a body value: POST of the empty text.
  Promise<HttpResponse> PostIdA(int32_t id);
  Promise<HttpResponse> PostIdB(int32_t id);
  Promise<HttpResponse> PostIdC(int32_t id);
  Promise<HttpResponse> PostIdD(int32_t id);
  Promise<HttpResponse> PostIdE(int32_t id);
  Promise<HttpResponse> PostActionB0(int32_t id);
  Promise<HttpResponse> PostActionB1(int32_t id);
  Promise<HttpResponse> PostActionB2(int32_t id);
  Promise<HttpResponse> PostActionB3(int32_t id);
  Promise<HttpResponse> PostActionB4(int32_t id);
  Promise<Json> PostIdWithReply(int32_t id);
  // Requests with a body.
  Promise<HttpResponse> SubmitReplay(int32_t score,
                                     std::span<const simulation::RecordedCommand> commands,
                                     int32_t challengeId);
  Promise<Json> PostB();
  Promise<Json> PostC(int64_t a, int64_t b, int64_t c, int64_t d);
  Promise<Json> PostRecord(const Json& value);
  Promise<HttpResponse> PostD(std::vector<uint8_t> bytes);
  Promise<HttpResponse> PostToPathW(const Json& body);
  Promise<Json> GetPathW();
  Promise<HttpResponse> PostToPathW2(const Json& body);
  // Second family, reads (base B).
  Promise<Json> GetWithIntParamC(int32_t n);
  Promise<std::vector<Json>> GetListC();
  Promise<Json> GetA();
  Promise<Json> GetB(int32_t id);
  Promise<Json> GetByIdB(int32_t id);
  Promise<std::vector<Json>> GetListB2();
  Promise<Json> GetByIdQuiet(int32_t id);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnActiveSceneChanged();
  void ReadReportConfig();
  platform::engine::IEnumerator RenewalLoop();
  bool ExpiresWithinMargin() const;
  void RefreshSessionHeader();
  void VerifySession();
  void PostTokenForLogin();
  void OnSessionReply(const SessionReply& reply);
  void SaveUser() const;
  std::string UrlA(std::string_view path) const;
  std::string UrlB(std::string_view path) const;
  static HttpClient::Options NewOptions(std::string url);
  static Json LoginBody(const LoginResult& login);
  Json AccountTypeBody(const std::string& text) const;
  static std::exception_ptr Failure(std::string_view message);

  OnlineLoginRecord user_;
  std::string serverInfoText_{kServerInfoDefaultText};
  int32_t serverInfoNumber_ = kServerInfoDefaultNumber;
  std::vector<Json> cachedList_;
  bool startupFlag_ = true;
  std::string reportPrefix_;
  std::string reportSuffix_;
  // The origin the session header is bound to (BaseUrl's), while signed in.
  std::string sessionOrigin_;
  // The login waiting for the SDK's answer, and its one handler.
  std::optional<Promise<OnlineLoginRecord>> pendingLogin_;
  base::Subscription sdkLoginFinished_;

  base::Event<ServerInfo> serverInfoReceived_;
  base::Event<bool> loginStateChanged_;
  base::Event<std::string, std::string> userUpdated_;
  base::Event<> serviceFlagChanged_;

  int32_t RequestCount_ = 0;
  int32_t BlockingRequestCount_ = 0;
  platform::engine::Ref<frontend::BusyIndicator> busyIndicator_;
  base::Subscription sceneChanged_;
};

}  // namespace frontend
