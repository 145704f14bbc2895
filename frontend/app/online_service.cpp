// OnlineService: creation, scene changes, the reply records and the helpers the concern files
// share. The concerns themselves are in the online_service_*.cpp files beside this one.

#include "frontend/app/online_service.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <stdexcept>

#include "frontend/app/online_service_protocol.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"

namespace frontend {

using namespace platform::engine;
using ServiceJson = OnlineServiceProtocol::Json;

void from_json(const nlohmann::json& j, ServerInfo& info) {
  info.dataVersion = j.value(std::string(ServiceJson::kDataVersion), 0);
  info.number = j.value(std::string(ServiceJson::kInfoNumber), 0);
  info.text = j.value(std::string(ServiceJson::kInfoText), std::string());
}

void from_json(const nlohmann::json& j, SessionReply& reply) {
  reply.token = j.value(std::string(ServiceJson::kToken), std::string());
  reply.name = j.value(std::string(ServiceJson::kName), std::string());
  reply.id = j.value(std::string(ServiceJson::kId), 0);
  reply.flag = j.value(std::string(ServiceJson::kFlag), false);
}

// ---- Creation ----

void OnlineService::Awake() {
  ReadServerSettings();
  HttpClient::SetRequestObserver(requests_);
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
  // Requests started from now on go uncounted; those running end with the counter while it lasts.
  if (HttpClient::RequestObserver() == requests_) HttpClient::SetRequestObserver(nullptr);
}

void OnlineService::OnActiveSceneChanged() {
  requests_->SetBusyIndicator(Object::FindObjectOfType<frontend::BusyIndicator>(true));
}

// ---- Helpers ----

spdlog::logger& OnlineService::Log() {
  static const base::LoggerPtr logger = base::GetLogger("OnlineService");
  return *logger;
}

base::DateTime OnlineService::UtcNow() {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  return base::DateTime::FromUnixSeconds(seconds);
}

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
  body[std::string(ServiceJson::kSdkUserId)] = login.userId;
  body[std::string(ServiceJson::kSdkAdult)] = login.adult;
  body[std::string(ServiceJson::kSdkUserName)] = login.userName;
  body[std::string(ServiceJson::kSdkAccountType)] = login.type;
  // The proof that the user id is the caller's; it goes only to the service's own origin.
  body[std::string(ServiceJson::kSdkToken)] = login.token;
  return body;
}

OnlineService::Json OnlineService::AccountTypeBody(const std::string& text) const {
  Json body = Json::object();
  body[std::string(ServiceJson::kAccountText)] = text;
  body[std::string(ServiceJson::kAccountCode)] = 2;
  const auto& login = QuorvelSdkBase::Instance().LoginResult();
  if (!login) throw std::logic_error("OnlineService: an SDK-login request without an SDK login");
  body[std::string(ServiceJson::kAccountType)] = login->type;
  return body;
}

}  // namespace frontend
