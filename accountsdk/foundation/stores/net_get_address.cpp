#include "accountsdk/foundation/stores/net_get_address.h"

#include <arpa/inet.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "base/logging.h"
#include "platform/phone/dns_configuration.h"
#include "platform/phone/host_resolver.h"
#include "platform/phone/network_interfaces.h"
#include "platform/phone/route_table.h"

namespace accountsdk {
namespace {

using platform::phone::kFamilyIPv4;
using platform::phone::kFamilyIPv6;

auto NetGetAddressLog() { return base::GetLogger("NetGetAddress"); }

bool IsLinkLocal(const std::string& text) {
  if (text.size() < 4) return false;
  std::string head = text.substr(0, 4);
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return head == "FE80";
}

uint16_t Read16(std::span<const uint8_t> b, std::size_t at) {
  uint16_t v = 0;
  std::memcpy(&v, b.data() + at, 2);
  return v;
}

uint32_t Read32(std::span<const uint8_t> b, std::size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

std::optional<std::string> FormatAddress(int family, std::span<const uint8_t> bytes) {
  if (family == kFamilyIPv4 && bytes.size() == 4) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data(), 4);
    return NetGetAddress::FormatIPV4Address(v);
  }
  if (family == kFamilyIPv6 && bytes.size() == 16) return NetGetAddress::FormatIPV6Address(bytes);
  return std::nullopt;
}

// Reads the gateway of each family; `failed` tells whether the table could not be read.
std::optional<std::string> Gateway(int family) {
  const auto dump = platform::phone::RouteTable::Dump(family);
  if (!dump) return NetGetAddress::kGatewayFallback;
  auto gateway = NetGetAddress::GatewayFromRouteDump(*dump, family);
  if (gateway)
    NetGetAddressLog()->debug("{} gateway found", family == kFamilyIPv4 ? "IPV4" : "IPV6");
  return gateway;
}

}  // namespace

std::vector<std::string> NetGetAddress::GetDNSsWithDormain(const std::string& host) {
  return GetIPV4DNSWithHostName(host);
}

std::vector<std::string> NetGetAddress::GetIPV4DNSWithHostName(const std::string& host) {
  return platform::phone::ResolveAllIPv4(host);
}

std::vector<std::string> NetGetAddress::GetIPV6DNSWithHostName(const std::string& host) {
  std::vector<std::string> out;
  for (const auto& text : platform::phone::ResolveIPv6(host)) {
    if (auto bytes = platform::phone::ParseAddress(kFamilyIPv6, text)) {
      if (auto formatted = FormatIPV6Address(*bytes)) out.push_back(*formatted);
    }
  }
  return out;
}

std::string NetGetAddress::DeviceIPAdress() {
  const auto interfaces = platform::phone::NetworkInterfaces::List();
  if (!interfaces) return kNoLocalAddress;
  std::optional<std::string> candidate;
  for (const auto& a : *interfaces) {
    NetGetAddressLog()->debug("ifa_name==={}", a.name);
    if (a.name != "en0" && a.name != "pdp_ip0") continue;
    if (a.family == kFamilyIPv6) {
      candidate = FormatAddress(a.family, a.address);
      if (candidate && !candidate->empty() && !IsLinkLocal(*candidate)) return *candidate;
    } else if (a.family == kFamilyIPv4) {
      candidate = FormatAddress(a.family, a.address);
    }
  }
  if (candidate && !candidate->empty() && !IsLinkLocal(*candidate)) return *candidate;
  return kNoLocalAddress;
}

std::optional<std::string> NetGetAddress::FormatIPV4Address(uint32_t networkOrder) {
  char text[INET_ADDRSTRLEN] = {};
  in_addr a{};
  a.s_addr = networkOrder;
  if (!inet_ntop(AF_INET, &a, text, sizeof text)) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> NetGetAddress::FormatIPV6Address(std::span<const uint8_t> address) {
  if (address.size() != 16) return std::nullopt;
  char text[INET6_ADDRSTRLEN] = {};
  in6_addr a{};
  std::memcpy(&a, address.data(), 16);
  if (!inet_ntop(AF_INET6, &a, text, sizeof text)) return std::nullopt;
  return std::string(text);
}

std::optional<std::string> NetGetAddress::GetGatewayIPV4Address() { return Gateway(kFamilyIPv4); }

std::optional<std::string> NetGetAddress::GetGatewayIPV6Address() { return Gateway(kFamilyIPv6); }

std::optional<std::string> NetGetAddress::GetGatewayIPAddress() {
  if (auto v6 = GetGatewayIPV6Address()) return v6;
  return GetGatewayIPV4Address();
}

std::vector<std::string> NetGetAddress::OutPutDNSServers() {
  std::vector<std::string> out;
  const auto servers = platform::phone::DnsConfiguration::Servers();
  if (!servers) return out;
  for (const auto& s : *servers) {
    if (s.family != kFamilyIPv4 && s.family != kFamilyIPv6) {
      NetGetAddressLog()->debug("Undefined family.");
      continue;
    }
    if (auto text = FormatAddress(s.family, s.address)) out.push_back(*text);
  }
  NetGetAddressLog()->debug("{} DNS servers", out.size());
  return out;
}

std::optional<std::string> NetGetAddress::GatewayFromRouteDump(std::span<const uint8_t> dump,
                                                               int family) {
  constexpr std::size_t kHeader = platform::phone::RouteTable::kHeaderBytes;
  std::size_t offset = 0;
  while (offset + kHeader <= dump.size()) {
    const std::size_t length = Read16(dump, offset);
    if (length < kHeader || length > dump.size() - offset) break;
    const std::span<const uint8_t> message = dump.subspan(offset, length);
    const uint32_t mask = Read32(message, platform::phone::RouteTable::kAddressMaskOffset);
    // The socket addresses of the first 8 bits, by their offsets in the message.
    std::optional<std::size_t> addresses[8];
    std::size_t at = kHeader;
    for (int bit = 0; bit < 8 && at + 2 <= length; ++bit) {
      if (!(mask & (1u << bit))) continue;
      addresses[bit] = at;
      const std::size_t saLength = message[at];
      std::size_t step = saLength;
      if (family == kFamilyIPv4) step = saLength == 0 ? 8 : (saLength + 7) / 8 * 8;
      if (step == 0) break;
      at += step;
    }
    const auto& dst = addresses[0];
    const auto& gw = addresses[1];
    if (dst && gw) {
      const auto familyAt = [&](std::size_t sa) {
        return sa + 1 < length ? static_cast<int>(message[sa + 1]) : -1;
      };
      if (family == kFamilyIPv4 && familyAt(*dst) == kFamilyIPv4 && familyAt(*gw) == kFamilyIPv4 &&
          *dst + 8 <= length && *gw + 8 <= length && Read32(message, *dst + 4) == 0) {
        uint32_t a = 0;
        std::memcpy(&a, message.data() + *gw + 4, 4);
        return FormatIPV4Address(a);
      }
      if (family == kFamilyIPv6 && familyAt(*dst) == kFamilyIPv6 && familyAt(*gw) == kFamilyIPv6 &&
          *gw + 24 <= length) {
        return FormatIPV6Address(message.subspan(*gw + 8, 16));
      }
    }
    offset += length;
  }
  return std::nullopt;
}

}  // namespace accountsdk
