// OnlineService: the event-report configuration (a data asset delivered with the game) and the
// usage reports, signed with the secret the deployment provides.

#include <spdlog/spdlog.h>

#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/quorvel_sdk_reports.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/text_asset.h"

namespace frontend {

using namespace platform::engine;

namespace {

// Fixed parameters of the event report.
constexpr std::string_view kReportSourceParam = "source";
constexpr std::string_view kReportSourceValue = "game";
constexpr std::string_view kReportFormatParam = "format";
constexpr std::string_view kReportFormatValue = "json";
// Carries the account key joined with the account id, while the type parameter below carries the
// account key alone.
constexpr std::string_view kReportAccountParam = "account";
constexpr std::string_view kReportTypeParam = "type";
constexpr std::string_view kReportCodeParam = "event";
constexpr std::string_view kReportSignParam = "sign";
constexpr std::string_view kReportTextParam = "text";
// This parameter and the next are sent only when PlatformHelpers::IsOverseas() holds.
constexpr std::string_view kReportDeviceParamA = "terminal";
constexpr std::string_view kReportDeviceParamB = "ip";
constexpr std::string_view kReportVersionParam = "version";
constexpr std::string_view kReportDeviceParam = "device";

}  // namespace

// Called by the JSON library's get<ReportConfig>(). A missing or non-object "urls" leaves the map
// empty without an error, and an entry whose value is not a string is skipped: {"urls": {"a": "x",
// "b": 5}} gives one address, for "a".
void from_json(const nlohmann::json& j, ReportConfig& c) {
  c.urls.clear();
  if (const auto it = j.find("urls"); it != j.end() && it->is_object()) {
    for (const auto& [key, value] : it->items()) {
      if (value.is_string()) c.urls[key] = value.get<std::string>();
    }
  }
}

// Sets ReportConfig on every outcome. After a missing or unreadable asset it holds an empty
// address map, so ReportEvent then rejects at the address lookup and not at its check for a
// configuration.
void OnlineService::ReadReportConfig() {
  // The configuration is a data asset delivered with the game.
  frontend::ReportConfig config;
  const Ref<TextAsset> asset = Resources::Load<TextAsset>(std::string(kReportConfigResource));
  if (!asset) {
    Log().error("the event-report configuration is missing");
  } else {
    try {
      // Malformed text and a failed conversion both throw here; the handler below logs the error
      // and goes on with an empty configuration.
      config = nlohmann::json::parse(asset->text()).get<frontend::ReportConfig>();
      Log().info("event-report configuration read ({} account types)", config.urls.size());
    } catch (const std::exception& e) {
      Log().error("the event-report configuration does not read: {}", e.what());
      config = {};
    }
  }
  // A deployed base replaces the address of each account type already read, but adds no types: an
  // empty map stays empty.
  if (const std::optional<std::string> base = DeployedReportBase()) {
    for (auto& [type, url] : config.urls) url = *base;
  }
  ReportConfig = std::move(config);
}

// ReportEvent treats the secret as unset only while both parts are empty, so one non-empty part is
// enough.
void OnlineService::SetReportSignatureSecret(std::string prefix, std::string suffix) {
  reportPrefix_ = std::move(prefix);
  reportSuffix_ = std::move(suffix);
}

// Checks what the report needs first and returns a rejected promise at the first thing missing,
// before any request is built. After that it signs the account, fills the query and posts.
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
  // The parts are joined without separators, and their order determines the digest. With account
  // key "a", id "17", prefix "P" and suffix "S", accountKey is "a17" and the hashed text is
  // "Pa17aS".
  const std::string accountKey = login.AccountKey() + login.AccountId();
  const std::string& accountType = login.AccountKey();
  const std::string signature = Md5Hex(reportPrefix_ + accountKey + accountType + reportSuffix_);

  HttpClient::Options options =
      NewOptions(base->second + std::string(OnlineServiceProtocol::kReportPath));
  options->Method = "POST";
  TextDictionary& q = options->Params();
  q.Set(std::string(kReportSourceParam), std::string(kReportSourceValue));
  q.Set(std::string(kReportFormatParam), std::string(kReportFormatValue));
  q.Set(std::string(kReportAccountParam), accountKey);
  q.Set(std::string(kReportTypeParam), accountType);
  // std::to_string writes the byte as a decimal number, so code 7 becomes "7" and not a control
  // character.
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
  // The handlers hold their own copy of names because they can run after this method has returned.
  // Both only log and then pass on the response or the error, so the caller still sees the
  // outcome.
  return HttpClient::PostOptions(options).Then(
      [names](const HttpResponse& response) {
        Log().info("event reported ({}): status {}", names, response.StatusCode());
        return Promise<HttpResponse>::Resolved(response);
      },
      [names](const std::exception_ptr& error) {
        try {
          std::rethrow_exception(error);
        } catch (const std::exception& e) {
          Log().warn("event report failed ({}): {}", names, e.what());
        }
        return Promise<HttpResponse>::Rejected(error);
      });
}

}  // namespace frontend
