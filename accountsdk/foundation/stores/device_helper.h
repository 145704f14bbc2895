#pragma once

// The device and network facts of the network diagnosis report: the device's marketing and
// processor names, memory, the network type, the Wi-Fi network, the carrier, the local and
// outer addresses, the gateway and the name servers. Class operations; the synchronous ones
// block their caller while they read.
//
//   std::vector<std::string> names = DeviceHelper::DeviceInfo();   // ["iPhone X", "Monsoon…", …]
//   DeviceHelper::GetOutNetInfo([](std::optional<std::vector<std::string>> ipAndPlace) { ... });
//
// The Wi-Fi network's name and station address and the boot time are read only with the
// player's privacy consent (SdkConsent); without it they are absent ("N/A" in reports). The
// outer-address services are asked over HTTPS only. Addresses are never logged.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace accountsdk {

class DeviceHelper {
 public:
  static constexpr const char* kNoNetwork = "无网络";
  static constexpr const char* kMissing = "N/A";

  // [marketing name, processor, memory in MB] for the machine identifier; ["N/A", "N/A"] for a
  // machine missing from the table.
  static std::vector<std::string> DeviceInfo();
  static uint64_t GetTotalMemory();
  // "WIFI", the radio technology on a cellular network (the empty text when unknown), "无网络"
  // without a network. The reachability target is the setting "sdk.reachability_host".
  static std::string GetNetworkType();
  // The radio technology's name ("4G"), or nothing for an unknown technology.
  static std::optional<std::string> GetNetType();
  static std::optional<std::string> GetNetmask();
  // The outer address from the IP-geolocation service, blocking; nothing without one.
  static std::optional<std::string> GetOutNetIP();
  // The outer address and its place, asynchronously on the URL session's queue: [address,
  // place]; an empty list for an unexpected page; nothing when no address came.
  static void GetOutNetInfo(std::function<void(std::optional<std::vector<std::string>>)> done);
  static std::optional<std::string> GetWifiSSID();
  static std::optional<std::string> GetWifiBSSID();
  // [name, ISO country, MCC, MNC], each missing value "N/A"; empty without a carrier.
  static std::vector<std::string> GetCarrierInfo();
  static std::string GetBootTime();
  static std::string GetNilValue(const std::optional<std::string>& value);

  // The local-address family (NetGetAddress does the work).
  static std::string DeviceIPAdress();
  static std::optional<std::string> FormatIPV4Address(uint32_t networkOrder);
  static std::optional<std::string> FormatIPV6Address(std::span<const uint8_t> address);
  static std::optional<std::string> GetGatewayIPV4Address();
  static std::optional<std::string> GetGatewayIPV6Address();
  // The IPv4 gateway, else the IPv6 one.
  static std::optional<std::string> GetGatewayIPAddress();
  static std::vector<std::string> OutPutDNSServers();

  // The place of the IP-lookup page: [address, "first last"] from the line after "<li>", or
  // [address, city] when the page has fewer pieces; empty for another layout.
  static std::vector<std::string> PlaceFromLookupPage(const std::string& page,
                                                      const std::string& address,
                                                      const std::string& city);
  // "cip" and "cname" of an IP-geolocation answer ("var returnCitySN = {...};"); nothing
  // without the prefix or a non-empty "cip".
  struct CityAnswer {
    std::string cip;
    std::string cname;
  };
  static std::optional<CityAnswer> ParseCityAnswer(const std::string& text);
};

}  // namespace accountsdk
