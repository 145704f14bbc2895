// The screen record's reader (a test process reads the game's records back) over arbitrary
// text: it refuses or reads, and what it reads writes out and reads back the same.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "base/screen_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  base::ScreenRecord record;
  try {
    record = base::ScreenRecord::FromJson(text);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  const std::string again = record.ToJson();
  if (base::ScreenRecord::FromJson(again).ToJson() != again) __builtin_trap();
  return 0;
}
