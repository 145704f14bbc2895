#include "platform/phone/route_table.h"

#include <cstring>

#include "platform/phone/network_interfaces.h"
#include "platform/phone/settings.h"

namespace platform::phone {
namespace {

Value DefaultRoutes() {
  return Value::array({
      {{"family", kFamilyIPv4},
       {"destination", "10.8.0.0"},
       {"gateway", "10.8.0.1"},
       {"netmask", "255.255.0.0"}},
      {{"family", kFamilyIPv4}, {"destination", "0.0.0.0"}, {"gateway", "192.168.1.1"}},
  });
}

std::string RouteText(const Value& v, const char* key) {
  const auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : std::string();
}

void Put16(Bytes& out, std::size_t at, uint16_t v) { std::memcpy(out.data() + at, &v, 2); }
void Put32(Bytes& out, std::size_t at, uint32_t v) { std::memcpy(out.data() + at, &v, 4); }

// One socket address as the routing messages carry it.
Bytes SocketAddress(int family, const Bytes& address) {
  if (family == kFamilyIPv4) {
    Bytes sa(16, 0);
    sa[0] = 16;
    sa[1] = static_cast<uint8_t>(family);
    std::memcpy(sa.data() + 4, address.data(), 4);
    return sa;
  }
  Bytes sa(28, 0);
  sa[0] = 28;
  sa[1] = static_cast<uint8_t>(family);
  std::memcpy(sa.data() + 8, address.data(), 16);
  return sa;
}

// A netmask; the system writes an all-zero IPv4 one as an empty address of length 0 (8 bytes).
Bytes NetmaskAddress(int family, const std::optional<Bytes>& mask) {
  if (!mask) return family == kFamilyIPv4 ? Bytes(8, 0) : SocketAddress(family, Bytes(16, 0));
  return SocketAddress(family, *mask);
}

}  // namespace

std::optional<Bytes> RouteTable::Dump(int family) {
  if (Settings::Get().Bool("network.route_table_fails", false)) return std::nullopt;
  if (family != kFamilyIPv4 && family != kFamilyIPv6) return std::nullopt;
  const auto setting = Settings::Get().Find("network.routes");
  const Value routes = setting && setting->is_array() ? *setting : DefaultRoutes();
  Bytes out;
  for (const auto& route : routes) {
    if (!route.is_object() || route.value("family", Value(0)) != Value(family)) continue;
    const auto destination = ParseAddress(family, RouteText(route, "destination"));
    const auto gateway = ParseAddress(family, RouteText(route, "gateway"));
    if (!destination || !gateway) continue;
    Bytes message(kHeaderBytes, 0);
    const Bytes dst = SocketAddress(family, *destination);
    const Bytes gw = SocketAddress(family, *gateway);
    const Bytes mask = NetmaskAddress(family, ParseAddress(family, RouteText(route, "netmask")));
    message.insert(message.end(), dst.begin(), dst.end());
    message.insert(message.end(), gw.begin(), gw.end());
    message.insert(message.end(), mask.begin(), mask.end());
    Put16(message, 0, static_cast<uint16_t>(message.size()));
    message[2] = 5;  // the message format's version
    message[3] = 4;  // a "get" message
    Put32(message, kAddressMaskOffset, kDestination | kGateway | kNetmask);
    out.insert(out.end(), message.begin(), message.end());
  }
  return out;
}

}  // namespace platform::phone
