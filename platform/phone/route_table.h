#pragma once

// The routing table as the system control {network, routing, 0, family, dump by flags,
// gateway} hands it out: a run of routing messages, each a 92-byte header (its 16-bit length
// at byte 0, the 32-bit address bit mask at byte 12) followed by its socket addresses in bit
// order (destination 0x1, gateway 0x2, netmask 0x4). An IPv4 address is 16 bytes (length,
// family 2, port, address, zeros) and takes its length rounded up to 8 bytes, a netmask of
// length 0 takes 8; an IPv6 address is 28 bytes (length, family 30, port, flow, address,
// scope). Values in host byte order except ports and addresses.
//
// The routes come from the setting "network.routes":
//
//   [{"family": 2, "destination": "10.8.0.0", "gateway": "10.8.0.1", "netmask": "255.255.0.0"},
//    {"family": 2, "destination": "0.0.0.0", "gateway": "192.168.1.1"}]      // the default
//
// (those two by default); "network.route_table_fails" true makes every dump fail.
//
//   std::optional<Bytes> dump = RouteTable::Dump(kFamilyIPv4);

#include <optional>

#include "platform/phone/types.h"

namespace platform::phone {

class RouteTable {
 public:
  static constexpr std::size_t kHeaderBytes = 92;
  static constexpr std::size_t kAddressMaskOffset = 12;
  static constexpr uint32_t kDestination = 0x1;
  static constexpr uint32_t kGateway = 0x2;
  static constexpr uint32_t kNetmask = 0x4;

  // The messages of the routes of that family (2 or 30); nothing when the control fails.
  static std::optional<Bytes> Dump(int family);
};

}  // namespace platform::phone
