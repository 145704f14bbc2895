// The game's automation channel reads its lines from a local client: over arbitrary text the
// command reader (and the test side's reply reader) refuses or reads, and what it reads writes out
// and reads back the same.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "base/screen_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const base::ScreenCommand command = base::ScreenCommand::FromJson(text);
    const std::string again = command.ToJson();
    if (base::ScreenCommand::FromJson(again).ToJson() != again) __builtin_trap();
  } catch (const std::invalid_argument&) {
  }
  try {
    const base::ScreenReply reply = base::ScreenReply::FromJson(text);
    const std::string again = reply.ToJson();
    if (base::ScreenReply::FromJson(again).ToJson() != again) __builtin_trap();
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
