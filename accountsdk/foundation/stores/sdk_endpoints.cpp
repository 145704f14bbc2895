#include "accountsdk/foundation/stores/sdk_endpoints.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string_view>

#include "base/logging.h"
#include "platform/phone/settings.h"

namespace accountsdk {
namespace {

struct Default {
  std::string_view name;
  std::string_view url;
};

// The built-in addresses: test hosts under svc.test, which the local service server answers.
// A deployment names the publisher's hosts in its settings.
constexpr Default kDefaults[] = {
    {SdkEndpoints::kConfigHost, "https://config.svc.test/"},
    {SdkEndpoints::kFConfigHost, "https://config.svc.test/oversea/"},
    {SdkEndpoints::kCaptchaUrl, "https://member.svc.test/"},
    {SdkEndpoints::kRegionProbeUrl, "https://misc.svc.test/probe"},
    {SdkEndpoints::kIpLocatorHost, "https://misc.svc.test"},
    {SdkEndpoints::kIpLookupHost, "https://misc.svc.test"},
    {SdkEndpoints::kIpEchoUrl, "https://misc.svc.test/ip"},
    {SdkEndpoints::kReachabilityHost, "www.svc.test"},
    {SdkEndpoints::kProxyUrl, "https://logmonitor.svc.test/"},
    {SdkEndpoints::kSkanQueryUrl, "https://attrib.svc.test/api/skan/query_detail"},
    {SdkEndpoints::kMemberUrl, "https://member.svc.test/"},
    {SdkEndpoints::kLoginHost, "https://login.svc.test/"},
    {SdkEndpoints::kAccountHost, "https://account.svc.test/"},
    {SdkEndpoints::kHelpHost, "https://help.svc.test/"},
    {SdkEndpoints::kLogmonitorHost, "https://logmonitor.svc.test/"},
    {SdkEndpoints::kFSdkHost, "https://fsdk.svc.test/"},
    {SdkEndpoints::kFHelpHost, "https://fhelp.svc.test/"},
    {SdkEndpoints::kFLogHost, "https://flog.svc.test/"},
    {SdkEndpoints::kWebHostName, "www.svc.test"},
    {SdkEndpoints::kStaticUrl, "https://misc.svc.test/"},
    {SdkEndpoints::kAnalyticsUrl, "https://analytics.svc.test:19083"},
    {SdkEndpoints::kAdsTokenUrl, "https://attrib.svc.test/asa/adservices/api"},
    {SdkEndpoints::kSafeUrl, "https://member.svc.test/"},
    {SdkEndpoints::kWordListConfigUrl, "https://misc.svc.test/sensitive/sensitive.json"},
    {SdkEndpoints::kCommunityUrl, "https://misc.svc.test/"},
    {SdkEndpoints::kWebOrigin, "https://misc.svc.test"},
};

}  // namespace

std::string SdkEndpoints::Get(const char* name) {
  for (const auto& d : kDefaults) {
    if (d.name == name) {
      return platform::phone::Settings::Get().String(std::string("sdk.") + name, d.url);
    }
  }
  return {};
}

std::string SdkEndpoints::HttpsOnly(std::string url) {
  constexpr std::string_view kHttps = "https://";
  const bool https = url.size() > kHttps.size() &&
                     std::equal(kHttps.begin(), kHttps.end(), url.begin(), [](char a, char b) {
                       return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
                     });
  if (https) return url;
  if (!url.empty()) {
    const auto colon = url.find(':');
    base::GetLogger("SdkEndpoints")
        ->error("an address with the scheme \"{}\" was refused: the SDK speaks HTTPS only",
                colon == std::string::npos ? std::string() : url.substr(0, colon));
  }
  return {};
}

bool SdkEndpoints::OnLoginHost(std::string_view url) {
  const auto hosts = platform::phone::Settings::Get().Find("sdk.login_hosts");
  if (!hosts || !hosts->is_array()) return false;
  for (const auto& h : *hosts) {
    if (h.is_string() && !h.get_ref<const std::string&>().empty() &&
        url.find(h.get_ref<const std::string&>()) != std::string_view::npos) {
      return true;
    }
  }
  return false;
}

}  // namespace accountsdk
