#pragma once

// The addresses of the publisher's services that the SDK builds in, kept in this one place.
// Each has a default here and can be replaced by the setting "sdk.<name>" (a
// deployment's settings file, or tests pointing the SDK at the local service server). Base URLs
// end with "/".
//
//   std::string host = SdkEndpoints::Get(SdkEndpoints::kConfigHost);
//
// The SDK's exchanges carry tokens, passwords and device identifiers: they speak HTTPS only,
// whatever a deployment allows elsewhere (the phone layer's "http.allow_plain_http"). Each one
// passes its address through HttpsOnly, so that a plain-http base URL from the settings or the
// online configuration is refused before anything is sent.

#include <string>
#include <string_view>

namespace accountsdk {

class SdkEndpoints {
 public:
  // Host of the mainland and of the overseas online configuration files.
  static constexpr const char* kConfigHost = "config_host";
  static constexpr const char* kFConfigHost = "f_config_host";
  // Base of the captcha service ("captcha/get_mode.do", "captcha/get.do").
  static constexpr const char* kCaptchaUrl = "captcha_url";
  // The outside web page of the region probe.
  static constexpr const char* kRegionProbeUrl = "region_probe_url";
  // Host of the IP-geolocation service of the IP locator ("/cityjson").
  static constexpr const char* kIpLocatorHost = "ip_locator_host";
  // Host of the IP-lookup page of the network report ("/ips138.asp").
  static constexpr const char* kIpLookupHost = "ip_lookup_host";
  // The plain-text address-echo service of the outer address.
  static constexpr const char* kIpEchoUrl = "ip_echo_url";
  // The public host name whose reachability tells the network type (no scheme).
  static constexpr const char* kReachabilityHost = "reachability_host";
  // Web-proxy base of the advertising configuration when the online proxyUrl is absent.
  static constexpr const char* kProxyUrl = "proxy_url";
  // The advertising API's SKAdNetwork query address.
  static constexpr const char* kSkanQueryUrl = "skan_url";
  // Base of the member service ("aes/message/send_phone_code", …) when the online memberUrl is
  // absent.
  static constexpr const char* kMemberUrl = "member_url";
  // Hosts of the built-in configuration table.
  static constexpr const char* kLoginHost = "login_host";
  static constexpr const char* kAccountHost = "account_host";
  static constexpr const char* kHelpHost = "help_host";
  static constexpr const char* kLogmonitorHost = "logmonitor_host";
  static constexpr const char* kFSdkHost = "f_sdk_host";
  static constexpr const char* kFHelpHost = "f_help_host";
  static constexpr const char* kFLogHost = "f_log_host";
  // A host name without scheme.
  static constexpr const char* kWebHostName = "web_host_name";
  // The static-content base (legal texts, the switch file) when the online staticUrl is absent;
  // ends with "/".
  static constexpr const char* kStaticUrl = "static_url";
  // The analytics receiver's base (no "/" at its end; the direct post adds "/sync_data").
  static constexpr const char* kAnalyticsUrl = "analytics_url";
  // The advertising API's search-ads token exchange.
  static constexpr const char* kAdsTokenUrl = "ads_token_url";
  // The content-check service's base when the online safeUrl is absent; ends with "/".
  static constexpr const char* kSafeUrl = "safe_url";
  // The word-list configuration on the static-file host.
  static constexpr const char* kWordListConfigUrl = "wordlist_config_url";
  // The community service's base when the online addresses of its entry and red dot are absent.
  static constexpr const char* kCommunityUrl = "community_url";

  // The one origin ("https://host[:port]") whose pages the SDK's web panels load and let talk
  // to the SDK; navigations elsewhere are cancelled.
  static constexpr const char* kWebOrigin = "web_origin";

  // The setting, else the built-in default; "" for an unknown name.
  static std::string Get(const char* name);
  // The URL when it is an https:// one; otherwise "" (which the transport refuses with
  // kUrlErrorBadUrl), with the refusal logged (the scheme only: URLs may carry queries).
  static std::string HttpsOnly(std::string url);
  // Whether the URL names one of the login hosts, the setting "sdk.login_hosts" (a list of host
  // names), whose exchanges wait longer.
  static bool OnLoginHost(std::string_view url);
};

}  // namespace accountsdk
