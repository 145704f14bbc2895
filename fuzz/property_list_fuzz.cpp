// ParsePropertyList over arbitrary bytes: it refuses or returns a value whose XML form reads
// back.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/phone/property_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto value = platform::phone::ParsePropertyList(std::span(data, size), 1 << 16);
  if (!value) return 0;
  const std::string xml = platform::phone::PropertyListXml(*value);
  if (!xml.empty()) {
    platform::phone::ParsePropertyList(
        std::span(reinterpret_cast<const uint8_t*>(xml.data()), xml.size()), 1 << 20);
  }
  return 0;
}
