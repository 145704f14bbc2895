// OnlineService: the server chosen by the SDK's region, and the server URLs it accepts.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/text_asset.h"

namespace frontend {

using namespace platform::engine;
using P = OnlineServiceProtocol;

namespace {

// The markers of SetServerUrl: a URL holding kStripMarker loses every kStripText; the flavour is
// that of the first marker the URL holds.
constexpr std::string_view kStripMarker = "-direct.";
constexpr std::string_view kStripText = "-direct";
struct Flavour {
  std::string_view marker;
  std::string_view flavour;
};
// The order decides: a URL holding both "staging" and "dev" takes the flavour "staging", wherever
// the two words stand in it.
constexpr std::array<Flavour, 3> kFlavours = {{
    {"staging", "staging"},
    {"dev", "development"},
    {"127.0.0.1", "local"},
}};

// A function-local static, so one deployment is shared by the whole process; an empty optional
// means that none is set.
std::optional<OnlineService::Deployed>& Deployment() {
  static std::optional<OnlineService::Deployed> deployed;
  return deployed;
}

}  // namespace

// Takes effect at the next ReadServerSettings, which copies the servers out of it. Passing nullopt
// goes back to the settings asset.
void OnlineService::UseDeployment(std::optional<Deployed> deployed) {
  Deployment() = std::move(deployed);
}

std::optional<std::string> OnlineService::DeployedReportBase() {
  if (!Deployment()) return std::nullopt;
  return Deployment()->reportBase;
}

// The JSON library finds this function by its signature when get<ServerSettings>() is called. A
// missing or wrongly typed entry becomes an empty string or is skipped, so one bad entry does not
// lose the others.
void from_json(const nlohmann::json& j, ServerSettings& s) {
  s = ServerSettings();
  const auto text = [&j](const char* name) {
    const auto it = j.find(name);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  s.domestic = text("domestic");
  s.overseas = text("overseas");
  s.groupB = text("groupB");
  s.second = text("second");
  if (const auto it = j.find("tokenHosts"); it != j.end() && it->is_array()) {
    for (const auto& host : *it) {
      if (host.is_string()) s.tokenHosts.push_back(host.get<std::string>());
    }
  }
}

void OnlineService::ReadServerSettings() {
  Servers = ServerSettings();
  ReadServerSettingsFile();
  // The second family's base comes from the same settings; https only, as the first's.
  if (SecondBaseUrl.empty() && !Servers.second.empty()) {
    // The origin check alone does not look for https, so the scheme is tested separately.
    if (IsValidServerUrl(Servers.second) &&
        (Servers.second.starts_with("https://") || HttpClient::PlainHttpAllowed())) {
      SecondBaseUrl = Servers.second;
      while (SecondBaseUrl.ends_with('/')) SecondBaseUrl.pop_back();
    } else {
      // The query is cut off before logging, since it may carry parameters that do not belong in a
      // log.
      Log().error("refused second server URL: {}",
                  Servers.second.substr(0, Servers.second.find('?')));
    }
  }
}

void OnlineService::ReadServerSettingsFile() {
  // A deployment replaces the asset as a whole; the two are not merged.
  if (Deployment()) {
    Servers = Deployment()->servers;
    Log().info("servers from the deployment setting");
    return;
  }
  const Ref<TextAsset> asset = Resources::Load<TextAsset>(std::string(kServerSettingsResource));
  if (!asset) {
    Log().error("the server settings are missing");
    return;
  }
  // Malformed text throws in parse and ends up here. The settings then stay empty, and
  // SelectServerForRegion keeps the current server.
  try {
    Servers = nlohmann::json::parse(asset->text()).get<ServerSettings>();
  } catch (const std::exception& e) {
    Log().error("the server settings do not read: {}", e.what());
    Servers = ServerSettings();
  }
}

void OnlineService::SelectServerForRegion() {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  std::string url = Servers.overseas;
  // Group B is tested before the domestic region, so it wins if both hold; overseas is what
  // remains.
  if (sdk.IsRegionGroupB()) {
    url = Servers.groupB;
  } else if (QuorvelSdkRegion::IsDomestic(sdk)) {
    url = Servers.domestic;
  }
  if (url.empty()) {
    Log().error("no server is set for the region");
    return;
  }
  SetServerUrl(std::move(url));
}

bool OnlineService::MayReceiveToken(std::string_view url) const {
  const std::optional<std::string> origin = HttpClient::OriginOf(url);
  if (!origin) return false;
  // "scheme://host[:port]" -> host.
  std::string_view host(*origin);
  host.remove_prefix(host.find("://") + 3);
  host = host.substr(0, host.rfind(':') == std::string_view::npos ? host.size() : host.rfind(':'));
  // Loopback needs no list entry, but just while the plain-HTTP test setting is on.
  if (HttpClient::PlainHttpAllowed() && (host == "127.0.0.1" || host == "localhost")) return true;
  return std::find(Servers.tokenHosts.begin(), Servers.tokenHosts.end(), host) !=
         Servers.tokenHosts.end();
}

bool OnlineService::IsValidServerUrl(std::string_view url) {
  const std::optional<std::string> origin = HttpClient::OriginOf(url);
  return origin.has_value();
}

void OnlineService::SetServerUrl(std::string url) {
  if (url.find(kStripMarker) != std::string::npos) {
    // Searches again from the start after each cut; every cut shortens the URL, so the loop ends.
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
  // A refused URL leaves both BaseUrl and the stored preference as they were.
  if (!IsValidServerUrl(url) || !secure) {
    Log().error("refused server URL: {}", url.substr(0, url.find('?')));
    return;
  }
  while (url.ends_with('/')) url.pop_back();
  PlayerPrefs::SetString(std::string(P::kServerUrlPreference), url);
  BaseUrl = url;
  // Must follow the assignment of BaseUrl: restoring applies the token again, which ties the
  // session header to the origin of the new server.
  if (IsLoggedIn()) RestoreSession();
  Log().info("server: {}", BaseUrl);
  GetJson().Done();
}

}  // namespace frontend
