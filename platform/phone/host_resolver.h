#pragma once

// Host-name lookups that block their caller: the names in the setting "network.hosts" first
// (test hosts on loopback), then the system resolver.
//
//   ResolveIPv4("login.svc.test");   // "127.0.0.1", or nothing when it does not resolve

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::phone {

// The first IPv4 address in dotted decimal; nothing for an empty or unknown name (and offline).
std::optional<std::string> ResolveIPv4(std::string_view host);
// Every IPv4 address in the resolver's order, each once; empty when the name does not resolve.
std::vector<std::string> ResolveAllIPv4(std::string_view host);
// Every IPv6 address in the platform's text form.
std::vector<std::string> ResolveIPv6(std::string_view host);

}  // namespace platform::phone
