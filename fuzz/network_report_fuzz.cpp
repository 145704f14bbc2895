// The network diagnostics' readers of outside bytes: a routing-table dump read for the IPv4 and
// the IPv6 gateway, and the IP-geolocation answer and IP-lookup page of the outer address. Each
// stays inside its bytes and gives values of its promised forms.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "accountsdk/foundation/stores/device_helper.h"
#include "accountsdk/foundation/stores/net_get_address.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> bytes(data, size);
  for (const int family : {2, 30}) {
    if (const auto gateway = accountsdk::NetGetAddress::GatewayFromRouteDump(bytes, family)) {
      if (gateway->empty() || gateway->size() > 45) __builtin_trap();
    }
  }
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (const auto answer = accountsdk::DeviceHelper::ParseCityAnswer(text)) {
    if (answer->cip.empty()) __builtin_trap();
  }
  const auto place = accountsdk::DeviceHelper::PlaceFromLookupPage(text, "203.0.113.7", "city");
  if (!place.empty() && place.size() != 2) __builtin_trap();
  return 0;
}
