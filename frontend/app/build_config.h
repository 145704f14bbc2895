#pragma once

// BuildConfig: the build's numbers. (A stand-in with the build number, until the build
// configuration asset lands.)

#include <cstdint>

namespace frontend {

class BuildConfig {
 public:
  static int32_t BuildNumber() { return 1; }
};

}  // namespace frontend
