// ParseSettingsText over arbitrary bytes: it refuses or returns an object that merges into the
// defaults without trouble.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/phone/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto parsed = platform::phone::ParseSettingsText(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (!parsed) return 0;
  if (!parsed->is_object()) __builtin_trap();
  platform::phone::Value base = {{"http", {{"timeout_scale", 1.0}}}};
  platform::phone::MergeSettings(base, *parsed);
  return 0;
}
