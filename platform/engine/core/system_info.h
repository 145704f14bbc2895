#pragma once

// Facts of the device the engine runs on, as the operating system reports them.
//
//   std::string os = SystemInfo::operatingSystem();   // "Linux 6.1.0-17-amd64"
//   std::string model = SystemInfo::deviceModel();    // "x86_64"

#include <string>

namespace platform::engine {

class SystemInfo {
 public:
  // The system's name and release.
  static std::string operatingSystem();
  // The hardware's name.
  static std::string deviceModel();
};

}  // namespace platform::engine
