/*
 * Turns the name server setting into a list of parsed addresses, telling an unreadable setting
 * (nothing) from a missing one (a single default server).
 */
#include "platform/phone/dns_configuration.h"

#include "platform/phone/network_interfaces.h"
#include "platform/phone/settings.h"

namespace platform::phone {

std::optional<std::vector<NameServer>> DnsConfiguration::Servers() {
  const auto setting = Settings::Get().Find("network.dns_servers");
  if (setting && !setting->is_array()) return std::nullopt;
  const Value list = setting ? *setting : Value::array({"192.168.1.1"});
  std::vector<NameServer> out;
  for (const auto& entry : list) {
    const std::string text = entry.is_string() ? entry.get<std::string>() : std::string();
    NameServer server;
    for (int family : {kFamilyIPv4, kFamilyIPv6}) {
      if (auto bytes = ParseAddress(family, text)) {
        server.family = family;
        server.address = *bytes;
        break;
      }
    }
    out.push_back(std::move(server));
  }
  return out;
}

}  // namespace platform::phone
