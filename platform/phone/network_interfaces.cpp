/*
 * Turns the interface setting, or a built-in list, into names, families and raw address bytes.
 * List reads the entries leniently, passing their texts through ParseAddress. A missing or
 * mistyped address or family makes the parse fail, and the entry stays in the result with those
 * bytes left empty.
 */
#include "platform/phone/network_interfaces.h"

#include <arpa/inet.h>

#include "platform/phone/settings.h"

namespace platform::phone {
namespace {

Value DefaultInterfaces() {
  return Value::array({
      {{"name", "lo0"},
       {"family", kFamilyIPv4},
       {"address", "127.0.0.1"},
       {"netmask", "255.0.0.0"}},
      {{"name", "en0"}, {"family", kFamilyIPv6}, {"address", "fe80::1c2b:3a4d:5e6f:7081"}},
      {{"name", "en0"},
       {"family", kFamilyIPv4},
       {"address", "192.168.1.23"},
       {"netmask", "255.255.255.0"}},
      {{"name", "pdp_ip0"},
       {"family", kFamilyIPv4},
       {"address", "10.64.12.7"},
       {"netmask", "255.255.255.255"}},
  });
}

std::string Text(const Value& v, const char* key) {
  const auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// The family is compared with the platform's numbers and then mapped to the host's AF_ constants,
// which may differ: AF_INET6 is 10 on Linux, not 30.
std::optional<Bytes> ParseAddress(int family, const std::string& text) {
  if (family == kFamilyIPv4) {
    in_addr a{};
    if (inet_pton(AF_INET, text.c_str(), &a) != 1) return std::nullopt;
    const auto* p = reinterpret_cast<const uint8_t*>(&a);
    return Bytes(p, p + 4);
  }
  if (family == kFamilyIPv6) {
    in6_addr a{};
    if (inet_pton(AF_INET6, text.c_str(), &a) != 1) return std::nullopt;
    const auto* p = reinterpret_cast<const uint8_t*>(&a);
    return Bytes(p, p + 16);
  }
  return std::nullopt;
}

std::optional<std::vector<InterfaceAddress>> NetworkInterfaces::List() {
  const auto setting = Settings::Get().Find("network.interfaces");
  // Only a false boolean fails the listing. True or a value of another type falls through to the
  // defaults, while an empty array gives an empty list.
  if (setting && setting->is_boolean() && !setting->get<bool>()) return std::nullopt;
  const Value list = setting && setting->is_array() ? *setting : DefaultInterfaces();
  std::vector<InterfaceAddress> out;
  for (const auto& entry : list) {
    if (!entry.is_object()) continue;
    InterfaceAddress a;
    a.name = Text(entry, "name");
    const auto family = entry.find("family");
    a.family = family != entry.end() && family->is_number_integer() ? family->get<int>() : 0;
    if (auto bytes = ParseAddress(a.family, Text(entry, "address"))) a.address = *bytes;
    // The default IPv6 entry has no netmask: Text gives an empty string, the parse fails and the
    // mask stays empty.
    if (auto mask = ParseAddress(a.family, Text(entry, "netmask"))) a.netmask = *mask;
    out.push_back(std::move(a));
  }
  return out;
}

}  // namespace platform::phone
