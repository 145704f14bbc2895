#pragma once

// Points in time as the records and services keep them, and their calendar forms.
//
// `DateTime` is a signed 64-bit count of 100-nanosecond ticks since 0001-01-01 00:00:00, always
// universal time (the records carry no time-zone kind). Calendar fields and texts are computed
// for a fixed offset from UTC in seconds: 0 for UTC, `kShanghaiUtcOffsetSeconds` where a rule
// names the publisher's time zone (it has kept UTC+8 without daylight saving since 1991).
//
//   const base::DateTime t = base::DateTime::FromUnixSeconds(1'700'000'000);
//   base::FormatDateTime(t, "yyyyMMdd", base::kShanghaiUtcOffsetSeconds);   // "20231115"
//
// Nothing here reads a clock: callers pass the time.

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace base {

inline constexpr int64_t kShanghaiUtcOffsetSeconds = 8 * 3600;

// A calendar reading of a time: the proleptic Gregorian calendar.
struct CivilTime {
  int32_t year = 1;
  int32_t month = 1;  // 1..12
  int32_t day = 1;    // 1..31
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  int32_t millisecond = 0;
  int32_t dayOfWeek = 1;  // 0 Sunday .. 6 Saturday (0001-01-01 was a Monday)
  friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

class DateTime {
 public:
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerDay = TicksPerSecond * 86'400;
  // The last tick of 9999-12-31, the largest time a record may hold.
  static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;
  // 1970-01-01 00:00:00.
  static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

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

  // Throw std::out_of_range when the time is outside the representable years 1..9999.
  static DateTime FromUnixSeconds(int64_t seconds);
  static DateTime FromUnixMilliseconds(int64_t milliseconds);
  // Throws std::out_of_range for a field outside its calendar range.
  static DateTime FromCivil(int32_t year, int32_t month, int32_t day, int32_t hour = 0,
                            int32_t minute = 0, int32_t second = 0, int32_t millisecond = 0);

  constexpr int64_t Ticks() const { return ticks_; }
  // Whole seconds since the Unix epoch, rounded toward negative infinity.
  int64_t ToUnixSeconds() const;
  int64_t ToUnixMilliseconds() const;

  // The calendar fields as seen at `offsetSeconds` east of UTC.
  CivilTime ToCivil(int64_t offsetSeconds = 0) const;

  // Throws std::out_of_range when the result leaves [0, MaxTicks].
  DateTime AddTicks(int64_t ticks) const;
  DateTime AddSeconds(int64_t seconds) const;

  friend constexpr auto operator<=>(DateTime, DateTime) = default;

 private:
  int64_t ticks_ = 0;
};

// Days since 1970-01-01 of a proleptic Gregorian date (negative before it), and back.
int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day);
void CivilFromDays(int64_t days, int64_t& year, int32_t& month, int32_t& day);
bool IsLeapYear(int64_t year);
int32_t DaysInMonth(int64_t year, int32_t month);

// A custom format pattern: yyyy (four digits), yy, MM, M, dd, d, HH, H, mm, m, ss, s, SSS or fff
// (milliseconds); any other character is copied, and text inside single quotes is copied as it
// stands ('' is one quote). Digits are ASCII whatever the process locale.
std::string FormatDateTime(DateTime time, std::string_view pattern, int64_t offsetSeconds = 0);

// Reads a text written with such a pattern (fields of one letter take one or two digits);
// nothing when the text does not match or names no real date.
std::optional<DateTime> ParseDateTime(std::string_view text, std::string_view pattern,
                                      int64_t offsetSeconds = 0);

}  // namespace base
