/*
 * Decides whether a password reminder is due for an account and keeps its click count and silenced
 * date in the user defaults. LoadDateFromOnline selects the account and refreshes the fields from
 * storage. AddClickTimes and UpdateLocalTime then work on that selection, so a load for the right
 * account must come before either. Both write through to the defaults at once, which keeps fields
 * and storage in step.
 */
#include "accountsdk/ui/check_secret.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <limits>

#include "platform/phone/user_defaults.h"

namespace accountsdk {
namespace {

using platform::phone::UserDefaults;
using platform::phone::Value;
using platform::phone::WallTime;

int64_t StoredCount(const Value& value) {
  if (value.is_number_integer()) return value.get<int64_t>();
  if (value.is_number_unsigned()) {
    const auto n = value.get<uint64_t>();
    return n > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
               ? std::numeric_limits<int64_t>::max()
               : static_cast<int64_t>(n);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Written as a negated range test so that NaN also gives 0. The bounds lie just inside the
    // int64_t range, beyond which the cast would be undefined.
    if (!(d > -9.2e18 && d < 9.2e18)) return 0;
    return static_cast<int64_t>(d);
  }
  return 0;
}

// Drops fractions of a second and writes UTC, so midnight of 2024-06-01 in China becomes
// 2024-05-31T16:00:00Z.
std::string IsoText(WallTime time) {
  const auto seconds = std::chrono::floor<std::chrono::seconds>(time);
  const std::time_t t = std::chrono::system_clock::to_time_t(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::optional<WallTime> FromIsoText(const Value& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char z = 0;
  // All seven conversions must succeed, the closing letter included, so a bare date such as
  // 2024-06-01 yields three and is refused.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) != 7 ||
      z != 'Z') {
    return std::nullopt;
  }
  using namespace std::chrono;
  const year_month_day day{year{y}, month{static_cast<unsigned>(mo)},
                           std::chrono::day{static_cast<unsigned>(d)}};
  if (!day.ok()) return std::nullopt;
  return sys_days{day} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace

// A stored date that cannot be read counts as none, which makes the current time the reference
// again.
void CheckSecret::ReGetLocalTimeDate() {
  auto& defaults = UserDefaults::Standard();
  if (!defaults.Get(TimesKey())) defaults.Set(TimesKey(), 0);
  const auto date = defaults.Get(DateKey());
  localDate = date ? FromIsoText(*date) : std::nullopt;
  const auto count = defaults.Get(TimesKey());
  times = count ? StoredCount(*count) : 0;
}

int32_t CheckSecret::LoadDateFromOnline(const std::optional<WallTime>& warnEndDate,
                                        const std::string& userId) {
  // Set before the load because both storage keys are built from it.
  sid = userId;
  ReGetLocalTimeDate();
  // A silenced date takes the place of now. After silencing 1 June, a reply with 1 June is not
  // later and gives kNone, while 2 June is due.
  const WallTime reference = localDate ? *localDate : platform::phone::CurrentClock().WallNow();
  if (warnEndDate && *warnEndDate > reference) {
    return times < kTimesBeforeSilencing ? kConfirmOnly : kConfirmOrSilence;
  }
  times = 0;
  UserDefaults::Standard().Set(TimesKey(), 0);
  return kNone;
}

void CheckSecret::AddClickTimes() {
  // Stops at the maximum, since a signed overflow would be undefined.
  if (times < std::numeric_limits<int64_t>::max()) ++times;
  UserDefaults::Standard().Set(TimesKey(), times);
}

void CheckSecret::UpdateLocalTime(const std::optional<WallTime>& date) {
  if (!date) return;
  localDate = date;
  times = 0;
  UserDefaults::Standard().Set(DateKey(), IsoText(*date));
  UserDefaults::Standard().Set(TimesKey(), 0);
}

}  // namespace accountsdk
