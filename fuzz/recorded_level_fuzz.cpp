// RecordedLevel::Read over arbitrary bytes: every input either reads into a recorded level or
// is refused with RecordedLevelException; anything else (a crash, another exception, a leak, an
// unbounded allocation) is a fault. What was accepted must write and read back to itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "simulation/level/recorded_level.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const simulation::RecordedLevel level = simulation::RecordedLevel::Read(text);
    if (simulation::RecordedLevel::Read(level.Write()) != level) __builtin_trap();
  } catch (const simulation::RecordedLevelException&) {
  }
  return 0;
}
