#pragma once

// The device facts the SDK branches on, from the settings ("device.*"). So far the system
// version ("device.system_version", "15.0" by default).
//
//   if (Device::SystemVersionAtLeast(12)) { ... }

#include <string>

namespace platform::phone {

class Device {
 public:
  static std::string SystemVersion();
  // Compares numerically, part by part ("11.10" is past "11.3"); a missing part counts as 0.
  static bool SystemVersionAtLeast(int major, int minor = 0);
};

}  // namespace platform::phone
