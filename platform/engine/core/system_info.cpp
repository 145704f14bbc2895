/*
 * Reads the system and hardware names through the POSIX uname call each time, returning "unknown"
 * if that call fails.
 */
#include "platform/engine/core/system_info.h"

#include <sys/utsname.h>

namespace platform::engine {

std::string SystemInfo::operatingSystem() {
  utsname names{};
  if (uname(&names) != 0) return "unknown";
  return std::string(names.sysname) + " " + names.release;
}

std::string SystemInfo::deviceModel() {
  utsname names{};
  if (uname(&names) != 0) return "unknown";
  return names.machine;
}

}  // namespace platform::engine
