// Values read through their one-field wrapper, bare or wrapped: any bytes give a value or
// ArgumentException, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/util/json_value_helper.h"
#include "platform/engine/core/json_utility.h"

namespace {

template <typename T>
void ReadBoth(std::string_view text) {
  try {
    frontend::JsonValueHelper::ReadWrapped<T>(text);
  } catch (const platform::engine::ArgumentException&) {
  }
  try {
    frontend::JsonValueHelper::Read<T>(text);
  } catch (const platform::engine::ArgumentException&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ReadBoth<float>(text);
  ReadBoth<int32_t>(text);
  ReadBoth<std::string>(text);
  ReadBoth<std::vector<int32_t>>(text);
  return 0;
}
