#include "accountsdk/foundation/stores/device_helper.h"

#include <spdlog/spdlog.h>

#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "accountsdk/foundation/stores/net_get_address.h"
#include "accountsdk/foundation/stores/sdk_consent.h"
#include "accountsdk/foundation/stores/sdk_endpoints.h"
#include "base/logging.h"
#include "platform/phone/device.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/network_conditions.h"
#include "platform/phone/network_interfaces.h"
#include "platform/phone/percent_encoding.h"
#include "platform/phone/reachability.h"
#include "platform/phone/telephony.h"
#include "platform/phone/text_encoding.h"
#include "platform/phone/url_session.h"

namespace accountsdk {
namespace {

using platform::phone::Value;

auto Log() { return base::GetLogger("DeviceHelper"); }

constexpr std::size_t kMaxAnswerBytes = 64 * 1024;
constexpr double kOutNetTimeoutSeconds = 10;
constexpr std::string_view kCityPrefix = "var returnCitySN = ";

struct Model {
  std::string_view machine;
  std::string_view name;
  std::string_view processor;
  std::string_view megabytes;
};

constexpr Model kModels[] = {
    {"iPhone1,1", "iPhone 1G", "ARM1176JZ(F)-S v1.0", "128"},
    {"iPhone1,2", "iPhone 3G", "ARM1176JZ(F)-S v1.0", "128"},
    {"iPhone2,1", "iPhone 3GS", "ARM Cortex-A8", "256"},
    {"iPhone3,1", "iPhone 4", "ARM Cortex-A8", "512"},
    {"iPhone3,2", "Verizon iPhone 4", "ARM Cortex-A8", "512"},
    {"iPhone4,1", "iPhone 4S", "ARM Cortex-A9", "512"},
    {"iPhone5,1", "iPhone 5", "Swift", "512"},
    {"iPhone5,2", "iPhone 5 (GSM+CDMA)", "Swift", "512"},
    {"iPhone5,3", "iPhone 5C (GSM)", "Swift", "1024"},
    {"iPhone5,4", "iPhone 5C (GSM+CDMA)", "Swift", "1024"},
    {"iPhone6,1", "iPhone 5S (GSM)", "Cyclone", "1024"},
    {"iPhone6,2", "iPhone 5S (GSM+CDMA)", "Cyclone", "1024"},
    {"iPhone7,1", "iPhone 6 Plus", "Typhoon", "1024"},
    {"iPhone7,2", "iPhone 6", "Typhoon", "1024"},
    {"iPhone8,1", "iPhone 6S", "Twister", "2048"},
    {"iPhone8,2", "iPhone 6S Plus", "Twister", "2048"},
    {"iPhone8,4", "iPhone SE", "Twister", "2048"},
    {"iPhone9,1", "iPhone 7", "Hurricane + Zephyr", "2048"},
    {"iPhone9,3", "iPhone 7", "Hurricane + Zephyr", "2048"},
    {"iPhone9,2", "iPhone 7 Plus", "Hurricane + Zephyr", "3072"},
    {"iPhone9,4", "iPhone 7 Plus", "Hurricane + Zephyr", "3072"},
    {"iPhone10,1", "iPhone 8", "Monsoon (x2) + Mistral (x4)", "2048"},
    {"iPhone10,4", "iPhone 8", "Monsoon (x2) + Mistral (x4)", "2048"},
    {"iPhone10,2", "iPhone 8 Plus", "Monsoon (x2) + Mistral (x4)", "3072"},
    {"iPhone10,5", "iPhone 8 Plus", "Monsoon (x2) + Mistral (x4)", "3072"},
    {"iPhone10,3", "iPhone X", "Monsoon (x2) + Mistral (x4)", "3072"},
    {"iPhone10,6", "iPhone X", "Monsoon (x2) + Mistral (x4)", "3072"},
    {"iPhone11,8", "iPhone XR", "Vortex (x2) + Tempest (x4)", "3072"},
    {"iPhone11,2", "iPhone XS", "Vortex (x2) + Tempest (x4)", "4096"},
    {"iPhone11,6", "iPhone XS Max", "Vortex (x2) + Tempest (x4)", "4096"},
    {"iPhone11,4", "iPhone XS Max", "Vortex (x2) + Tempest (x4)", "4096"},
};

struct Radio {
  std::string_view technology;
  std::string_view name;
};

constexpr Radio kRadios[] = {
    {"CTRadioAccessTechnologyGPRS", "GPRS"},        {"CTRadioAccessTechnologyEdge", "2.75G EDGE"},
    {"CTRadioAccessTechnologyWCDMA", "3G"},         {"CTRadioAccessTechnologyHSDPA", "3.5G HSDPA"},
    {"CTRadioAccessTechnologyHSUPA", "3.5G HSUPA"}, {"CTRadioAccessTechnologyCDMA1x", "2G"},
    {"CTRadioAccessTechnologyCDMAEVDORev0", "3G"},  {"CTRadioAccessTechnologyCDMAEVDORevA", "3G"},
    {"CTRadioAccessTechnologyCDMAEVDORevB", "3G"},  {"CTRadioAccessTechnologyeHRPD", "HRPD"},
    {"CTRadioAccessTechnologyLTE", "4G"},
};

std::string CityUrl() {
  return SdkEndpoints::Get(SdkEndpoints::kIpLocatorHost) + "/cityjson?ie=utf-8";
}

platform::phone::UrlRequest Get(std::string url) {
  platform::phone::UrlRequest request;
  request.url = std::move(url);
  request.timeout = kOutNetTimeoutSeconds;
  request.handleCookies = false;
  return request;
}

std::string Utf8Of(const std::optional<platform::phone::Bytes>& data) {
  if (!data || data->size() > kMaxAnswerBytes) return {};
  std::string text(data->begin(), data->end());
  return platform::phone::IsValidUtf8(text) ? text : std::string();
}

bool Ok(const std::optional<platform::phone::UrlResponse>& response,
        const std::optional<platform::phone::UrlError>& error) {
  return !error && response && response->status == 200;
}

std::vector<std::string> Split(const std::string& text, std::string_view separator) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      out.push_back(text.substr(start));
      return out;
    }
    out.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

std::optional<std::string> WifiField(const char* key) {
  if (!SdkConsent::Agreed()) return std::nullopt;
  const auto wifi = platform::phone::Telephony::CurrentWifi();
  if (!wifi) return std::nullopt;
  const auto it = wifi->find(key);
  if (it == wifi->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

std::vector<std::string> DeviceHelper::DeviceInfo() {
  const std::string machine = platform::phone::Device::Machine();
  for (const auto& m : kModels) {
    if (m.machine == machine) {
      return {std::string(m.name), std::string(m.processor), std::string(m.megabytes)};
    }
  }
  return {kMissing, kMissing};
}

uint64_t DeviceHelper::GetTotalMemory() { return platform::phone::Device::PhysicalMemory(); }

std::string DeviceHelper::GetNetworkType() {
  const auto target =
      platform::phone::Reachability::ForHost(SdkEndpoints::Get(SdkEndpoints::kReachabilityHost));
  const uint32_t flags = target ? target->Flags().value_or(0) : 0;
  if (!(flags & platform::phone::kReachabilityReachable)) return kNoNetwork;
  if (flags & platform::phone::kReachabilityIsWwan) return GetNetType().value_or("");
  return "WIFI";
}

std::optional<std::string> DeviceHelper::GetNetType() {
  const auto technology = platform::phone::Telephony::CurrentRadioTechnology();
  if (!technology) return std::nullopt;
  for (const auto& r : kRadios) {
    if (r.technology == *technology) return std::string(r.name);
  }
  return std::nullopt;
}

std::optional<std::string> DeviceHelper::GetNetmask() {
  const auto interfaces = platform::phone::NetworkInterfaces::List();
  if (!interfaces) return std::nullopt;
  std::optional<std::string> mask;
  for (const auto& a : *interfaces) {
    if (a.name != "en0" || a.family != platform::phone::kFamilyIPv4 || a.netmask.size() != 4) {
      continue;
    }
    uint32_t v = 0;
    std::memcpy(&v, a.netmask.data(), 4);
    mask = NetGetAddress::FormatIPV4Address(v);
  }
  return mask;
}

std::optional<DeviceHelper::CityAnswer> DeviceHelper::ParseCityAnswer(const std::string& text) {
  if (!text.starts_with(kCityPrefix) || text.size() <= kCityPrefix.size()) return std::nullopt;
  const std::string body = text.substr(kCityPrefix.size(), text.size() - kCityPrefix.size() - 1);
  const auto json = platform::phone::ParseJsonBounded(body, kMaxAnswerBytes);
  if (!json || !json->is_object()) return std::nullopt;
  const auto cip = json->find("cip");
  if (cip == json->end() || !cip->is_string() || cip->get_ref<const std::string&>().empty()) {
    return std::nullopt;
  }
  CityAnswer answer;
  answer.cip = cip->get<std::string>();
  if (const auto name = json->find("cname"); name != json->end() && name->is_string()) {
    answer.cname = name->get<std::string>();
  }
  return answer;
}

std::optional<std::string> DeviceHelper::GetOutNetIP() {
  const auto result = platform::phone::UrlSession::Shared()->SendSynchronous(Get(CityUrl()));
  if (!Ok(result.response, result.error)) return std::nullopt;
  const auto answer = ParseCityAnswer(Utf8Of(result.data));
  if (!answer) return std::nullopt;
  Log()->debug("area answer read");
  return answer->cip;
}

std::vector<std::string> DeviceHelper::PlaceFromLookupPage(const std::string& page,
                                                           const std::string& address,
                                                           const std::string& city) {
  const auto pieces = Split(page, "<li>");
  if (pieces.size() < 4) return {address, city};
  const auto parts = Split(pieces[1], "：");
  if (parts.size() != 2) return {};
  std::string place = parts[1].substr(0, parts[1].find('<'));
  const auto words = Split(place, " ");
  return {address, words.front() + " " + words.back()};
}

void DeviceHelper::GetOutNetInfo(
    std::function<void(std::optional<std::vector<std::string>>)> done) {
  auto handler = std::make_shared<std::function<void(std::optional<std::vector<std::string>>)>>(
      std::move(done));
  auto session = platform::phone::UrlSession::Shared();
  auto first =
      session->DataTask(Get(CityUrl()), [handler, session](auto data, auto response, auto error) {
        const auto answer = Ok(response, error) ? ParseCityAnswer(Utf8Of(data)) : std::nullopt;
        if (!answer) {
          if (*handler) (*handler)(std::nullopt);
          return;
        }
        // The address comes from outside: it goes into the query encoded.
        const std::string url = SdkEndpoints::Get(SdkEndpoints::kIpLookupHost) + "/ips138.asp?ip=" +
                                platform::phone::PercentEncode(
                                    answer->cip, platform::phone::CharacterSet::Unreserved()) +
                                "&action=2";
        auto second = session->DataTask(
            Get(url), [handler, answer](auto page, auto pageResponse, auto pageError) {
              std::string text;
              if (Ok(pageResponse, pageError) && page && page->size() <= kMaxAnswerBytes) {
                text = platform::phone::DecodeGb18030(*page).value_or("");
              }
              auto place = PlaceFromLookupPage(text, answer->cip, answer->cname);
              if (*handler) (*handler)(std::move(place));
            });
        second->Resume();
      });
  first->Resume();
}

std::optional<std::string> DeviceHelper::GetWifiSSID() { return WifiField("ssid"); }

std::optional<std::string> DeviceHelper::GetWifiBSSID() { return WifiField("bssid"); }

std::vector<std::string> DeviceHelper::GetCarrierInfo() {
  const auto carrier = platform::phone::Telephony::SubscriberProvider();
  if (!carrier) return {};
  const auto nil = [](const std::string& s) { return s.empty() ? std::string(kMissing) : s; };
  return {nil(carrier->carrierName), nil(carrier->isoCountryCode.value_or("")),
          nil(carrier->mobileCountryCode), nil(carrier->mobileNetworkCode)};
}

std::string DeviceHelper::GetBootTime() {
  if (!SdkConsent::Agreed()) return SdkConsent::kWithheld;
  const auto boot = platform::phone::Device::BootTime();
  return boot ? std::to_string(*boot / 10000) : std::string();
}

std::string DeviceHelper::GetNilValue(const std::optional<std::string>& value) {
  return value ? *value : std::string(kMissing);
}

std::string DeviceHelper::DeviceIPAdress() { return NetGetAddress::DeviceIPAdress(); }

std::optional<std::string> DeviceHelper::FormatIPV4Address(uint32_t networkOrder) {
  return NetGetAddress::FormatIPV4Address(networkOrder);
}

std::optional<std::string> DeviceHelper::FormatIPV6Address(std::span<const uint8_t> address) {
  return NetGetAddress::FormatIPV6Address(address);
}

std::optional<std::string> DeviceHelper::GetGatewayIPV4Address() {
  return NetGetAddress::GetGatewayIPV4Address();
}

std::optional<std::string> DeviceHelper::GetGatewayIPV6Address() {
  return NetGetAddress::GetGatewayIPV6Address();
}

std::optional<std::string> DeviceHelper::GetGatewayIPAddress() {
  if (auto v4 = GetGatewayIPV4Address()) return v4;
  return GetGatewayIPV6Address();
}

std::vector<std::string> DeviceHelper::OutPutDNSServers() {
  return NetGetAddress::OutPutDNSServers();
}

}  // namespace accountsdk
