#pragma once

// A point in time as the records keep it: a signed 64-bit count of 100-nanosecond ticks since
// 0001-01-01 00:00:00, always universal time (the records carry no time-zone kind).

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace simulation {

class DateTime {
 public:
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;
  // The last tick of 9999-12-31, the largest time a record may hold.
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

  // 0001-01-01 00:00:00.
  constexpr DateTime() = default;

  // Throws std::out_of_range for a tick count outside [0, MaxTicks].
  static DateTime FromTicks(int64_t ticks) {
    if (!IsValidTicks(ticks)) {
      throw std::out_of_range("date-time ticks " + std::to_string(ticks) + " not in 0.." +
                              std::to_string(MaxTicks));
    }
    DateTime t;
    t.ticks_ = ticks;
    return t;
  }

  static constexpr bool IsValidTicks(int64_t ticks) { return ticks >= 0 && ticks <= MaxTicks; }

  constexpr int64_t Ticks() const { return ticks_; }

  friend constexpr auto operator<=>(DateTime, DateTime) = default;

 private:
  int64_t ticks_ = 0;
};

}  // namespace simulation
