#pragma once

// Facts of the device the engine runs on, as the operating system reports them.
//
//   std::string os = SystemInfo::operatingSystem();   // "Linux 6.1.0-17-amd64"
//   std::string model = SystemInfo::deviceModel();    // "x86_64"

#include <cstdint>
#include <string>

namespace platform::engine {

class SystemInfo {
 public:
  // The system's name and release.
  static std::string operatingSystem();
  // The hardware's name.
  static std::string deviceModel();
  // The graphics shader level (30 and above: four-component vertex data). Ours draws through
  // SDL's 2D renderer, which has no shaders; 50 stands for a current device, and tests may set
  // another level.
  static int32_t graphicsShaderLevel() { return shaderLevel_; }
  static void SetGraphicsShaderLevelForTesting(int32_t level) { shaderLevel_ = level; }
  // No instanced drawing: the draw lists are drawn item by item.
  static bool supportsInstancing() { return false; }

 private:
  static inline int32_t shaderLevel_ = 50;
};

}  // namespace platform::engine
