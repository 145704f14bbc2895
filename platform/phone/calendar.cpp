/*
 * Converts between wall-clock time points, base's millisecond date-time and text. Both text
 * functions go through the two converters, so nothing finer than a millisecond is kept.
 */
#include "platform/phone/calendar.h"

#include <chrono>

namespace platform::phone {

base::DateTime ToDateTime(WallTime time) {
  // Floor rounds toward the past on both sides of 1970: -0.5 ms becomes -1, where duration_cast
  // would give 0.
  const auto ms = std::chrono::floor<std::chrono::milliseconds>(time.time_since_epoch()).count();
  return base::DateTime::FromUnixMilliseconds(ms);
}

WallTime FromDateTime(base::DateTime time) {
  return WallTime(std::chrono::duration_cast<WallTime::duration>(
      std::chrono::milliseconds(time.ToUnixMilliseconds())));
}

std::string FormatDate(WallTime time, std::string_view pattern, int64_t offsetSeconds) {
  return base::FormatDateTime(ToDateTime(time), pattern, offsetSeconds);
}

std::optional<WallTime> ParseDate(std::string_view text, std::string_view pattern,
                                  int64_t offsetSeconds) {
  const auto parsed = base::ParseDateTime(text, pattern, offsetSeconds);
  if (!parsed) return std::nullopt;
  return FromDateTime(*parsed);
}

}  // namespace platform::phone
