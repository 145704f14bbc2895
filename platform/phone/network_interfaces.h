#pragma once

// The device's network interfaces and their addresses, from the setting "network.interfaces":
//
//   [{"name": "en0", "family": 2, "address": "192.168.1.23", "netmask": "255.255.255.0"},
//    {"name": "en0", "family": 30, "address": "fe80::1c2b:3a4d:5e6f:7081"}]
//
// Families are the platform's numbers: 2 IPv4, 30 IPv6. The setting false: the listing fails.
// Without it the device has "lo0" 127.0.0.1, a link-local IPv6 and then an IPv4 address on
// "en0", and a cellular IPv4 address on "pdp_ip0".
//
//   for (const auto& a : *NetworkInterfaces::List()) Use(a.name, a.address);

#include <optional>
#include <string>
#include <vector>

#include "platform/phone/types.h"

namespace platform::phone {

inline constexpr int kFamilyIPv4 = 2;
inline constexpr int kFamilyIPv6 = 30;

struct InterfaceAddress {
  std::string name;
  int family = 0;
  // 4 bytes (IPv4, network order) or 16 (IPv6); the netmask alike, empty when none.
  Bytes address;
  Bytes netmask;
};

class NetworkInterfaces {
 public:
  // In the listing's order; nothing when the listing fails. Entries whose address does not
  // parse keep their family with no address bytes.
  static std::optional<std::vector<InterfaceAddress>> List();
};

// Parses a dotted IPv4 (family 2) or an IPv6 text (family 30) into its bytes; nothing when it
// does not parse.
std::optional<Bytes> ParseAddress(int family, const std::string& text);

}  // namespace platform::phone
