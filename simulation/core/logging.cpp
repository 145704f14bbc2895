#include "simulation/core/logging.h"

#include <spdlog/sinks/stdout_color_sinks.h>

namespace simulation {

std::shared_ptr<spdlog::logger> GetLogger(const std::string& name) {
  if (auto existing = spdlog::get(name)) return existing;
  try {
    return spdlog::stderr_color_mt(name);
  } catch (const spdlog::spdlog_ex&) {
    // Another caller registered it in between.
    return spdlog::get(name);
  }
}

}  // namespace simulation
