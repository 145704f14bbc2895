#include "base/logging.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <string>

namespace base {

LoggerPtr GetLogger(std::string_view name) {
  const std::string key(name);
  if (auto existing = spdlog::get(key)) return existing;
  try {
    return spdlog::stderr_color_mt(key);
  } catch (const spdlog::spdlog_ex&) {
    // Another thread registered it in between.
    return spdlog::get(key);
  }
}

}  // namespace base
