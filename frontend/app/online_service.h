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
// The class is split by concern across files:
//   online_service.cpp                    creation, scene changes, shared helpers
//   online_service_server_choice.cpp      the server by region, server URLs
//   online_service_session.cpp            token, user record, restore, renewal, sign-out
//   online_service_sdk_login.cpp          the SDK-token login chain
//   online_service_password_accounts.cpp  registration and name-and-password login
//   online_service_digests.cpp            SHA-512 and MD5 digests
//   online_service_reports.cpp            the event-report configuration and signed reports
//   online_service_endpoints.cpp          one operation per request of the service
// Request counting is an object of its own (OnlineRequestCounter), the request observer that
// the service installs in HttpClient when it wakes.
//
// Our rules beyond the service's own:
// - The session token travels only to the online service's own origin (HttpClient's origin
//   header for BaseUrl's origin), never as a default header for every host, and only when that
//   host is on the allow-list of the server settings (MayReceiveToken).
// - Server URLs are https; plain http only while HttpClient::PlainHttpAllowed (a test setting).
// - Nothing logged holds the token, the password digest, a request body or a response text.
// - Usage reports are signed with a secret the deployment provides (SetReportSignatureSecret);
//   without one, ReportEvent rejects. Their logged query holds parameter names only.
// - The SDK login is asked again only once its deadline has passed; a failed SDK login rejects
//   the waiting promise; one handler waits, whatever the number of callers.
// - A stored token that cannot be decoded counts as signed out (logged, nothing thrown).
// - A sign-in is announced once (LoginStateChanged with true), after its record is saved:
//   SetUser saves, then announces; SetToken alone (nothing saved) announces when it signs in. The
//   login chain applies the token reply once.
//
// Main thread only.

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.h"
#include "base/logging.h"
#include "frontend/app/busy_indicator.h"
#include "frontend/app/http_client.h"
#include "frontend/app/http_request_options.h"
#include "frontend/app/online_request_counter.h"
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

// The service's addresses (data/Online/servers.json): the server per region, and the hosts the
// session token may be sent to.
struct ServerSettings {
  std::string domestic;
  std::string overseas;
  std::string groupB;
  // The base of the second endpoint family (SecondBaseUrl, when nothing presets it).
  std::string second;
  std::vector<std::string> tokenHosts;
  friend void from_json(const nlohmann::json& j, ServerSettings& s);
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
  // The resource (a JSON text asset) of the server settings.
  static constexpr std::string_view kServerSettingsResource = "Online/servers";
  // Renewal: checked every minute; a token that expires within the hour is renewed.
  static constexpr float kRenewalCheckSeconds = 60.0f;
  static constexpr int64_t kRenewalMarginSeconds = 3600;
  // How long the SDK's login serves without asking the SDK again.
  static constexpr int64_t kSdkLoginLifetimeSeconds = 7 * 24 * 3600;

  // ---- Settings (a scene may preset them) ----
  std::string BaseUrl;
  std::string SecondBaseUrl;
  bool ServiceFlag = false;
  // The signed-in player has a result in the challenge the challenge panel loaded last.
  bool hasChallengeResult = false;
  std::string PostAfterLoginText;

  // ---- State ----
  OnlineLoginRecord& User() { return user_; }
  const OnlineLoginRecord& User() const { return user_; }
  bool IsLoggedIn() const { return !user_.Token.empty(); }
  int32_t UserId() const { return user_.UserId; }
  const std::string& UserName() const { return user_.Name; }
  bool IsUserFlagged() const { return user_.IsFlagged && ServiceFlag; }
  // Whether an online feature that shows the name asks for a proper one first
  // (ConfirmBeforeAction).
  bool NameRequired() const { return nameRequired_; }
  void SetNameRequired(bool required) { nameRequired_ = required; }
  const std::string& GetBaseUrl() const { return BaseUrl; }
  std::string ServerFlavour{kDefaultServerFlavour};
  std::optional<frontend::ReportConfig> ReportConfig;
  // Read when the service wakes; empty (no server, no token host) without the file.
  ServerSettings Servers;
  // The deployment's addresses (frontend/app/service_deployment.h): while set, every instance
  // takes its servers from here in place of the shipped file, and every account type of the
  // shipped report configuration reports to `reportBase`. Nothing: the shipped files.
  struct Deployed {
    ServerSettings servers;
    std::string reportBase;
  };
  static void UseDeployment(std::optional<Deployed> deployed);
  const std::string& ServerInfoText() const { return serverInfoText_; }
  int32_t ServerInfoNumber() const { return serverInfoNumber_; }
  const std::vector<Json>& CachedList() const { return cachedList_; }
  bool StartupFlag() const { return startupFlag_; }

  // ---- Events ----
  base::Event<ServerInfo>& ServerInfoReceived() { return serverInfoReceived_; }
  base::Event<bool>& LoginStateChanged() { return loginStateChanged_; }
  base::Event<std::string, std::string>& UserUpdated() { return userUpdated_; }
  base::Event<>& ServiceFlagChanged() { return serviceFlagChanged_; }

  // ---- Creation ----
  // Does nothing: the start-up sequence calls it so that the service exists before
  // RestoreSession.
  void EnsureStarted() {}

  // ---- Server choice ----
  void SelectServerForRegion();
  void SetServerUrl(std::string url);
  // Absolute http or https URL with a host.
  static bool IsValidServerUrl(std::string_view url);
  // The session token may go to the URL's host: it is one of Servers.tokenHosts, or the local
  // test server (127.0.0.1, localhost) while plain HTTP is allowed.
  bool MayReceiveToken(std::string_view url) const;

  // ---- Session ----
  void RestoreSession();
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

  // ---- SDK login ----
  Promise<OnlineLoginRecord> Login();

  // ---- Name-and-password accounts ----
  // The registration form's request (the password travels as its salted digest).
  Promise<HttpResponse> Register(const std::string& name, const std::string& password,
                                 const std::string& furtherText);
  Promise<SessionReply> LoginWithPassword(const std::string& name, const std::string& password);

  // ---- Digests ----
  static std::string ComputeDigest(std::string_view text);
  static std::string Md5Hex(std::string_view text);

  // ---- Usage reports ----
  // The secret that signs usage reports (prefix and suffix of the signed text); provided by the
  // deployment, empty until then.
  void SetReportSignatureSecret(std::string prefix, std::string suffix);
  Promise<HttpResponse> ReportEvent(uint8_t code, const std::string& text);

  // ---- Request counting ----
  // The request counter's: HttpClient reports each request once when it starts and once when its
  // promise has settled. The counts are not clamped.
  void OnRequestStarted(const HttpRequestOptions& options) { requests_->OnRequestStarted(options); }
  void OnRequestFinished(const HttpRequestOptions& options) {
    requests_->OnRequestFinished(options);
  }
  int32_t RequestCount() const { return requests_->RequestCount(); }
  int32_t BlockingRequestCount() const { return requests_->BlockingRequestCount(); }
  // The busy indicator of the current scene (may be empty).
  const platform::engine::Ref<frontend::BusyIndicator>& BusyIndicator() const {
    return requests_->BusyIndicator();
  }

  // ---- Endpoints: session and account (base A) ----
  Promise<ServerInfo> GetJson();
  Promise<Json> GetBuildInfo();
  Promise<SessionReply> PostSdkToken(const LoginResult& login);
  Promise<SessionReply> PostFromSdkCallback(const LoginResult& login);
  Promise<Json> GetPasswordSalt(const std::string& name);
  Promise<HttpResponse> PostToUserPath(const std::string& text);
  Promise<HttpResponse> PostDeviceInfo(const std::string& text);
  // Also the profile editor's rename (the same record: name, code 2, account key).
  Promise<Json> PostWithSdkLogin(const std::string& text);
  // The inline name editor's rename: the record of PostWithSdkLogin on its own path.
  Promise<Json> PostRename(const std::string& name);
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
  // The user of a name (the friends screen's request by name, the set-up slot's search).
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
  // A campaign's settings by its name and id (the account lists' tooltips).
  Promise<Json> GetForItemAndId(int32_t id, const std::string& text);
  // The online challenges and rankings read these:
  //   GetD                          the current online challenge
  //   GetE(user, challenge)         the user's own result in the challenge; 404 when there is none
  //   GetF(challenge)               the challenge's definition (level set-up, overrides)
  //   GetByTwoIds(owner, entry)     the replay (command log) of a ranked entry or a level's result
  //   GetPathB(level, 3)            a level's results
  //   GetH, GetG, GetI(challenge)   the entry counts of rankings 0, 1 and 2
  //   GetWithParams, GetListWithParamsA, GetListWithParamsB(challenge, offset, count)
  //                                 a page of rankings 0, 1 and 2 (offset -1: the page of the
  //                                 signed-in player)
  //   PostPair(offset, count)       a page of challenges, newest first (a POST of the two numbers)
  //   PostArray(level)              a level's summary of named numbers (a GET, despite its name)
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
  Promise<std::vector<Json>> PostPair(int32_t offset, int32_t count);
  Promise<Json> PostArray(int32_t id);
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
  // B1 ... B4: the answers of the account lists' requests (first list: B1, B2; second: B3, B4).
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
  // Creates an online campaign (the set-up's standard record); no retries.
  Promise<HttpResponse> PostToPathW(const Json& body);
  // The account lists' two lists of campaign requests.
  Promise<Json> GetPathW();
  // Creates an online campaign from a seed code; no retries.
  Promise<HttpResponse> PostToPathW2(const Json& body);
  // Second family, reads (base B).
  Promise<Json> GetWithIntParamC(int32_t n);
  Promise<std::vector<Json>> GetListC();
  Promise<Json> GetA();
  // An online level's data (also a notice's statistics for the account lists' tooltips).
  Promise<Json> GetB(int32_t id);
  Promise<Json> GetByIdB(int32_t id);
  // The account lists' notices.
  Promise<std::vector<Json>> GetListB2();
  // The save slot's record (kByIdQuietPrefix), not blocking input.
  Promise<Json> GetByIdQuiet(int32_t id);
  // A versioned file (name, version) on base B; its text is the reply's Json::kText.
  Promise<Json> GetByTextAndId(const std::string& name, int32_t version);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Creation and helpers (online_service.cpp).
  void OnActiveSceneChanged();
  static spdlog::logger& Log();
  static base::DateTime UtcNow();
  std::string UrlA(std::string_view path) const;
  std::string UrlB(std::string_view path) const;
  static HttpClient::Options NewOptions(std::string url);
  static Json LoginBody(const LoginResult& login);
  Json AccountTypeBody(const std::string& text) const;
  static std::exception_ptr Failure(std::string_view message);
  // Session (online_service_session.cpp). ApplyToken is SetToken without the announcement.
  void ApplyToken(const std::string& token);
  void RefreshSessionHeader();
  void VerifySession();
  void SaveUser() const;
  platform::engine::IEnumerator RenewalLoop();
  bool ExpiresWithinMargin() const;
  // SDK login (online_service_sdk_login.cpp).
  void PostTokenForLogin();
  void OnSessionReply(const SessionReply& reply);
  // Digests (online_service_digests.cpp): upper-case hexadecimal, two digits a byte.
  static std::string UpperHex(std::span<const uint8_t> bytes);
  // Reports (online_service_reports.cpp).
  void ReadReportConfig();
  void ReadServerSettings();
  void ReadServerSettingsFile();
  static std::optional<std::string> DeployedReportBase();

  OnlineLoginRecord user_;
  // The origin the session header is bound to (BaseUrl's), while signed in.
  std::string sessionOrigin_;
  // The login waiting for the SDK's answer, and its one handler.
  std::optional<Promise<OnlineLoginRecord>> pendingLogin_;
  base::Subscription sdkLoginFinished_;

  bool nameRequired_ = true;
  std::string serverInfoText_{kServerInfoDefaultText};
  int32_t serverInfoNumber_ = kServerInfoDefaultNumber;
  std::vector<Json> cachedList_;
  bool startupFlag_ = true;

  std::string reportPrefix_;
  std::string reportSuffix_;

  base::Event<ServerInfo> serverInfoReceived_;
  base::Event<bool> loginStateChanged_;
  base::Event<std::string, std::string> userUpdated_;
  base::Event<> serviceFlagChanged_;

  // Shared with HttpClient, which keeps it only while the service lives.
  std::shared_ptr<OnlineRequestCounter> requests_ = std::make_shared<OnlineRequestCounter>();
  base::Subscription sceneChanged_;
};

}  // namespace frontend
