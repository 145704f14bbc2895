#include "frontend/app/quorvel_sdk_reports.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "base/logging.h"
#include "frontend/app/online_service.h"
#include "frontend/app/profile_report_record.h"
#include "frontend/core/quorvel_event_channel.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/object.h"

namespace frontend {

using nlohmann::ordered_json;

namespace {

const std::shared_ptr<spdlog::logger>& QuorvelSdkReportsLog() {
  static const std::shared_ptr<spdlog::logger> logger = base::GetLogger("QuorvelSdkReports");
  return logger;
}

std::string LocalTime() {
  return ProfileReportRecord::LocalTimeText(std::chrono::system_clock::now());
}

// The online service's identity values: (user name, user id as decimal text).
std::pair<std::string, std::string> Identity() {
  const platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  if (!service) return {"", "0"};
  return {service->UserName(), std::to_string(service->UserId())};
}

void Send(std::string_view eventName, const std::string& json) {
  QuorvelEventChannel::Current()->Report(std::string(eventName), json);
}

}  // namespace

std::string QuorvelSdkReports::NormalizeDeviceJson(const std::string& text) {
  if (text.empty()) return text;
  ordered_json object = ordered_json::parse(text, nullptr, false);
  if (!object.is_object()) return text;
  object[std::string(kNormalizedProperty)] = std::string(LoginResult::kSuccessStatus);
  return object.dump();
}

std::string QuorvelSdkReports::LoginReportJson(const std::string& accountKey, int32_t type) {
  const auto [name, id] = Identity();
  const std::string& device = QuorvelSdkBase::Instance().DeviceInfoJson();
  ordered_json j;
  j["accountKey"] = accountKey;
  j["reportType"] = type;
  j["a"] = 1;
  j["b"] = 1;
  j["c"] = 1;
  j["name"] = name;
  j["id"] = id;
  j["time"] = LocalTime();
  j["device"] = type == 1 ? NormalizeDeviceJson(device) : device;
  j["version"] = platform::engine::Application::version();
  return j.dump();
}

std::string QuorvelSdkReports::RoleReportJson(const LoginResult& login,
                                              const std::string& accountKey) {
  const auto [name, id] = Identity();
  ordered_json j;
  j["accountKey"] = accountKey;
  j["userId"] = login.userId;
  j["device"] = NormalizeDeviceJson(QuorvelSdkBase::Instance().DeviceInfoJson());
  j["name"] = name;
  j["id"] = id;
  j["version"] = platform::engine::Application::version();
  return j.dump();
}

std::string QuorvelSdkReports::DeviceReportJson(const std::string& accountKey) {
  const auto [name, id] = Identity();
  ordered_json j;
  j["accountKey"] = accountKey;
  j["name"] = name;
  j["id"] = id;
  j["device"] = QuorvelSdkBase::Instance().DeviceInfoJson();
  j["version"] = platform::engine::Application::version();
  return j.dump();
}

std::string QuorvelSdkReports::ProfileReportJson(ProfileReport report) {
  // The online service's report values: those of its server-information reply.
  const platform::engine::Ref<OnlineService> service = OnlineService::Instance();
  std::string first = std::to_string(service ? service->ServerInfoNumber()
                                             : OnlineService::kServerInfoDefaultNumber);
  std::string second =
      service ? service->ServerInfoText() : std::string(OnlineService::kServerInfoDefaultText);
  switch (report) {
    case ProfileReport::kFirst:
      return ProfileReportRecord::CreateForFirstReport(std::move(first), std::move(second))
          .ToJson();
    case ProfileReport::kTimed:
      return ProfileReportRecord::CreateWithTime(std::move(first), std::move(second),
                                                 std::chrono::system_clock::now())
          .ToJson();
    case ProfileReport::kThird:
      break;
  }
  return ProfileReportRecord::CreateForThirdReport(std::move(first), std::move(second)).ToJson();
}

void QuorvelSdkReports::ReportLogin(const std::string& accountKey) {
  Send(kLoginEvent, LoginReportJson(accountKey, 1));
}

void QuorvelSdkReports::ReportLoginAgain() {
  const auto& login = QuorvelSdkBase::Instance().LoginResult();
  if (!login) return;
  Send(kLoginEvent, LoginReportJson(login->AccountKey() + login->AccountId(), 2));
}

void QuorvelSdkReports::ReportRole(const LoginResult& login, const std::string& accountKey) {
  Send(kRoleEvent, RoleReportJson(login, accountKey));
}

void QuorvelSdkReports::ReportDevice(const std::string& accountKey) {
  Send(kDeviceEvent, DeviceReportJson(accountKey));
}

// The profile reports: only the report's name is logged, not its payload.
void QuorvelSdkReports::ReportProfileA() {
  try {
    QuorvelSdkReportsLog()->info("profile report A");
    QuorvelSdkBase::Instance().SubmitProfileA(ProfileReportJson(ProfileReport::kFirst));
  } catch (const std::exception& e) {
    QuorvelSdkReportsLog()->error("profile report A failed: {}", e.what());
  }
}

void QuorvelSdkReports::ReportProfileB() {
  try {
    QuorvelSdkReportsLog()->info("profile report B");
    QuorvelSdkBase::Instance().SubmitProfileB(ProfileReportJson(ProfileReport::kTimed));
  } catch (const std::exception& e) {
    QuorvelSdkReportsLog()->error("profile report B failed: {}", e.what());
  }
}

void QuorvelSdkReports::ReportProfileC() {
  try {
    QuorvelSdkReportsLog()->info("profile report C");
    QuorvelSdkBase::Instance().SubmitProfileC(ProfileReportJson(ProfileReport::kThird));
  } catch (const std::exception& e) {
    QuorvelSdkReportsLog()->error("profile report C failed: {}", e.what());
  }
}

void LoginReportRepeater::Awake() { platform::engine::Object::DontDestroyOnLoad(gameObject()); }

void LoginReportRepeater::OnApplicationPause(bool paused) {
  if (!paused) QuorvelSdkReports::ReportLoginAgain();
}

void LoginReportRepeater::OnApplicationFocus(bool focused) {
  if (focused) QuorvelSdkReports::ReportLoginAgain();
}

}  // namespace frontend
