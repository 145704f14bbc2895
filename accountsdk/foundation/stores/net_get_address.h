#pragma once

// Name lookups and the device's local network addresses for the network diagnostics: host
// names to their IPv4 and IPv6 addresses, the interface address the device uses, the default
// gateways read from the routing table, and the resolver's name servers. Class operations; each
// blocks its caller for as long as its lookup takes. DeviceHelper and MobileUtil offer the same
// local-address operations (this class does the work).
//
//   std::vector<std::string> ips = NetGetAddress::GetDNSsWithDormain("login.svc.test");
//   std::string local = NetGetAddress::DeviceIPAdress();            // "127.0.0.1" when none
//   std::optional<std::string> gw = NetGetAddress::GetGatewayIPAddress();
//
// Addresses are never logged: only interface names and counts.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/phone/types.h"

namespace accountsdk {

class NetGetAddress {
 public:
  // What a failed routing-table read gives when no route answered.
  static constexpr const char* kGatewayFallback = "192.168.0.1";
  static constexpr const char* kNoLocalAddress = "127.0.0.1";

  // The IPv4 addresses of the host, in the resolver's order; empty when none.
  static std::vector<std::string> GetDNSsWithDormain(const std::string& host);
  static std::vector<std::string> GetIPV4DNSWithHostName(const std::string& host);
  static std::vector<std::string> GetIPV6DNSWithHostName(const std::string& host);

  // The Wi-Fi ("en0") or cellular ("pdp_ip0") address: a global IPv6 address at once, else the
  // last address examined unless it is link-local; "127.0.0.1" otherwise.
  static std::string DeviceIPAdress();
  // The standard text forms; nothing when the conversion fails.
  static std::optional<std::string> FormatIPV4Address(uint32_t networkOrder);
  static std::optional<std::string> FormatIPV6Address(std::span<const uint8_t> address);

  static std::optional<std::string> GetGatewayIPV4Address();
  static std::optional<std::string> GetGatewayIPV6Address();
  // The IPv6 gateway, else the IPv4 one.
  static std::optional<std::string> GetGatewayIPAddress();
  // The resolver's name servers, IPv4 and IPv6; empty when the resolver cannot be read.
  static std::vector<std::string> OutPutDNSServers();

  // The gateway a routing-table dump names for the family (2 the default IPv4 route, 30 the
  // first IPv6 route with a gateway), or nothing. Reads only inside the bytes.
  static std::optional<std::string> GatewayFromRouteDump(std::span<const uint8_t> dump, int family);
};

}  // namespace accountsdk
