// LevelConfig::FromJson over arbitrary bytes: every input either reads into a configuration or
// is refused with LevelConfigException; anything else (a crash, another exception, a leak, an
// unbounded allocation) is a fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "simulation/model/level_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    const simulation::LevelConfig config = simulation::LevelConfig::FromJson(text);
    // What was accepted must pass the same validation again.
    simulation::LevelConfig::Validate(config, simulation::LevelConfigLimits::DefaultMarketCount);
  } catch (const simulation::LevelConfigException&) {
  }
  return 0;
}
