#pragma once

// Dates as texts in a fixed offset from UTC, forwarding to base/date_time.h: patterns of
// y M d H m s S and literals ('quoted' text copied). The publisher's time zone is UTC+8 all year
// (`kShanghaiUtcOffset`); the device's own zone comes from the settings where a rule asks for
// it.
//
//   FormatDate(now, "yyyyMMdd", kShanghaiUtcOffset);   // 23:30 UTC is already the next day
//   ParseDate("20240101", "yyyyMMdd", kShanghaiUtcOffset);

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "platform/phone/clock.h"

namespace platform::phone {

inline constexpr int64_t kShanghaiUtcOffset = base::kShanghaiUtcOffsetSeconds;

// Throws std::out_of_range for a time outside the years 1..9999.
std::string FormatDate(WallTime time, std::string_view pattern, int64_t offsetSeconds);
std::optional<WallTime> ParseDate(std::string_view text, std::string_view pattern,
                                  int64_t offsetSeconds);

base::DateTime ToDateTime(WallTime time);
WallTime FromDateTime(base::DateTime time);

}  // namespace platform::phone
