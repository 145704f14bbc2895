#include "platform/phone/host_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <memory>

#include "platform/phone/network_conditions.h"
#include "platform/phone/settings.h"

namespace platform::phone {
namespace {

std::optional<std::string> Mapped(const std::string& host) {
  const auto hosts = Settings::Get().Find("network.hosts");
  if (!hosts || !hosts->is_object()) return std::nullopt;
  auto it = hosts->find(host);
  if (it == hosts->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

struct AddrInfoDeleter {
  void operator()(addrinfo* a) const { freeaddrinfo(a); }
};

std::unique_ptr<addrinfo, AddrInfoDeleter> Lookup(const std::string& host, int family) {
  addrinfo hints{};
  hints.ai_family = family;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* out = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &out) != 0) return nullptr;
  return std::unique_ptr<addrinfo, AddrInfoDeleter>(out);
}

}  // namespace

std::optional<std::string> ResolveIPv4(std::string_view hostView) {
  const std::string host(hostView);
  if (host.empty() || host.find('\0') != std::string::npos) return std::nullopt;
  if (auto mapped = Mapped(host)) {
    in_addr a{};
    if (inet_pton(AF_INET, mapped->c_str(), &a) == 1) return mapped;
  }
  if (NetworkConditions::IsOffline()) return std::nullopt;
  auto list = Lookup(host, AF_INET);
  for (addrinfo* a = list.get(); a; a = a->ai_next) {
    if (a->ai_family != AF_INET || !a->ai_addr) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) return std::string(text);
  }
  return std::nullopt;
}

std::vector<std::string> ResolveAllIPv4(std::string_view hostView) {
  const std::string host(hostView);
  std::vector<std::string> out;
  if (host.empty() || host.find('\0') != std::string::npos) return out;
  if (auto mapped = Mapped(host)) {
    in_addr a{};
    if (inet_pton(AF_INET, mapped->c_str(), &a) == 1) out.push_back(*mapped);
    return out;
  }
  if (NetworkConditions::IsOffline()) return out;
  auto list = Lookup(host, AF_INET);
  for (addrinfo* a = list.get(); a; a = a->ai_next) {
    if (a->ai_family != AF_INET || !a->ai_addr) continue;
    char text[INET_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
    if (!inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) continue;
    // The lookup lists an address once per socket type it was asked for.
    if (std::find(out.begin(), out.end(), text) == out.end()) out.emplace_back(text);
  }
  return out;
}

std::vector<std::string> ResolveIPv6(std::string_view hostView) {
  const std::string host(hostView);
  std::vector<std::string> out;
  if (host.empty() || host.find('\0') != std::string::npos) return out;
  if (auto mapped = Mapped(host)) {
    in6_addr a{};
    if (inet_pton(AF_INET6, mapped->c_str(), &a) == 1) out.push_back(*mapped);
    return out;
  }
  if (NetworkConditions::IsOffline()) return out;
  auto list = Lookup(host, AF_INET6);
  for (addrinfo* a = list.get(); a; a = a->ai_next) {
    if (a->ai_family != AF_INET6 || !a->ai_addr) continue;
    char text[INET6_ADDRSTRLEN] = {};
    const auto* in = reinterpret_cast<const sockaddr_in6*>(a->ai_addr);
    if (inet_ntop(AF_INET6, &in->sin6_addr, text, sizeof text)) out.emplace_back(text);
  }
  return out;
}

}  // namespace platform::phone
