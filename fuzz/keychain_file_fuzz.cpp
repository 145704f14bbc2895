// ParseKeychainItems over arbitrary bytes: it refuses, or returns items that serialize and
// parse back to themselves.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/phone/keychain.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto items = platform::phone::ParseKeychainItems(std::span(data, size));
  if (!items) return 0;
  const std::string text = platform::phone::SerializeKeychainItems(*items);
  const auto again = platform::phone::ParseKeychainItems(
      std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
  if (!again || *again != *items) __builtin_trap();
  return 0;
}
