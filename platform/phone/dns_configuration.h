#pragma once

// The resolver's configured name servers, from the setting "network.dns_servers" (a list of
// IPv4 and IPv6 texts; ["192.168.1.1"] by default). The setting false: the resolver state cannot
// be read.
//
//   if (auto servers = DnsConfiguration::Servers()) for (auto& s : *servers) Use(s.family);

#include <optional>
#include <vector>

#include "platform/phone/types.h"

namespace platform::phone {

struct NameServer {
  // 2 IPv4, 30 IPv6 (network_interfaces.h); 0 for a text that is neither.
  int family = 0;
  Bytes address;
};

class DnsConfiguration {
 public:
  static std::optional<std::vector<NameServer>> Servers();
};

}  // namespace platform::phone
