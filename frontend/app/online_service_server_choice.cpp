// OnlineService: the server chosen by the SDK's region, and the server URLs it accepts.

#include <spdlog/spdlog.h>

#include <array>

#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "platform/engine/core/player_prefs.h"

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
constexpr std::array<Flavour, 3> kFlavours = {{
    {"staging", "staging"},
    {"dev", "development"},
    {"127.0.0.1", "local"},
}};

}  // namespace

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
    Log().error("refused server URL: {}", url.substr(0, url.find('?')));
    return;
  }
  while (url.ends_with('/')) url.pop_back();
  PlayerPrefs::SetString(std::string(P::kServerUrlPreference), url);
  BaseUrl = url;
  if (IsLoggedIn()) RestoreSession();
  Log().info("server: {}", BaseUrl);
  GetJson().Done();
}

}  // namespace frontend
