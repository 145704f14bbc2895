#pragma once

// The microsecond stopwatch of the network diagnostics, on the phone layer's monotonic clock
// (so a wall-clock step or a wait longer than a second never gives a wrong round trip).
//
//   const int64_t start = NetTimer::GetMicroSeconds();
//   ...
//   const int64_t micros = NetTimer::ComputeDurationSince(start);

#include <cstdint>

namespace accountsdk {

class NetTimer {
 public:
  // Microseconds on the monotonic clock.
  static int64_t GetMicroSeconds();
  static int64_t ComputeDurationSince(int64_t start);
  // now − start; 0 when `now` lies before `start`.
  static int64_t DurationBetween(int64_t start, int64_t now);
};

}  // namespace accountsdk
