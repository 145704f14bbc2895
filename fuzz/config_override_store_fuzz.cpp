// The configuration-override file: any bytes give a set of overrides or
// ConfigOverrideStoreException, never a crash; a set that was read writes back to text that
// reads to the same set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/core/config_override_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const frontend::ConfigOverrideApplier read = frontend::ConfigOverrideStore::FromJson(text);
    const frontend::ConfigOverrideApplier again =
        frontend::ConfigOverrideStore::FromJson(frontend::ConfigOverrideStore::ToJson(read));
    if (again.Tables() != read.Tables()) __builtin_trap();
  } catch (const frontend::ConfigOverrideStoreException&) {
  }
  return 0;
}
