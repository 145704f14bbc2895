/*
 * Turns tick counts into calendar fields and texts, and back, by way of a day number.
 * DaysFromCivil and CivilFromDays count days from 1970, while ticks count from year 1, so ToCivil
 * and FromCivil shift by DaysFromCivil(1, 1, 1), which is -719162. The Unix conversions check
 * their range before they multiply, and FromTicks checks the final count. Formatting and parsing
 * both split the pattern with NextToken, so the two read any pattern the same way.
 */
#include "base/date_time.h"

#include <cstdio>

namespace base {

namespace {

// Floor division for a positive divisor.
constexpr int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && (a < 0)); }

[[noreturn]] void OutOfRange(const std::string& what) {
  throw std::out_of_range(what + " is outside the years 1..9999");
}

// The pattern's next field: a run of one letter, or a literal.
struct Token {
  char letter = 0;  // 0 for a literal
  int count = 0;
  std::string literal;
};

bool IsFieldLetter(char c) {
  return c == 'y' || c == 'M' || c == 'd' || c == 'H' || c == 'm' || c == 's' || c == 'S' ||
         c == 'f';
}

// Needs pos inside the pattern and moves it past the token. At least one character is used up per
// call, so the callers' loops end.
Token NextToken(std::string_view pattern, std::size_t& pos) {
  Token token;
  const char c = pattern[pos];
  if (IsFieldLetter(c)) {
    token.letter = c;
    while (pos < pattern.size() && pattern[pos] == c) {
      ++token.count;
      ++pos;
    }
    return token;
  }
  if (c == '\'') {
    ++pos;
    // Two quotes outside quoted text stand for one quote: ''mm'' gives '30' for minute 30.
    if (pos < pattern.size() && pattern[pos] == '\'') {
      token.literal.push_back('\'');
      ++pos;
      return token;
    }
    // Quoted text runs to the next single quote, or to the end of the pattern if none closes it. A
    // doubled quote inside adds one quote and does not close it.
    while (pos < pattern.size()) {
      if (pattern[pos] == '\'') {
        if (pos + 1 < pattern.size() && pattern[pos + 1] == '\'') {
          token.literal.push_back('\'');
          pos += 2;
          continue;
        }
        ++pos;
        break;
      }
      token.literal.push_back(pattern[pos++]);
    }
    return token;
  }
  token.literal.push_back(c);
  ++pos;
  return token;
}

void AppendNumber(std::string& out, int64_t value, int width) {
  char buffer[32];
  // The width is a minimum: 5 at width 2 gives "05", and 2023 at width 1 still gives "2023".
  std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
  out += buffer;
}

}  // namespace

bool IsLeapYear(int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int32_t DaysInMonth(int64_t year, int32_t month) {
  static constexpr int32_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Zero days for an impossible month means that no day number can pass a check against the
  // result.
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

int64_t DaysFromCivil(int64_t year, int32_t month, int32_t day) {
  // Years are counted from March here, so January and February belong to the year before and a
  // leap day falls at the very end.
  year -= month <= 2;
  // The calendar repeats every 400 years, or 146097 days. Floor division keeps yoe within 0..399
  // for negative years too.
  const int64_t era = FloorDiv(year, 400);
  const int64_t yoe = year - era * 400;
  const int64_t mp = (month + 9) % 12;
  // March is mp 0. The fraction gives the days before a month: 31 for April (155 / 5) and 61 for
  // May (308 / 5).
  const int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 is the distance from 0000-03-01 to 1970-01-01. For that date era is 4, yoe 369 and doy
  // 306, so doe is 135080 and 584388 + 135080 - 719468 gives 0.
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t days, int64_t& year, int32_t& month, int32_t& day) {
  days += 719468;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t doe = days - era * 146097;
  // Takes the leap days out before dividing by 365. The last term matters on the final day of an
  // era: doe 146096 gives 145999 / 365 = 399, where without it 146000 / 365 would give 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // Reverses the month formula of DaysFromCivil: day 30 gives 152 / 153 = 0, still March, and day
  // 31 gives 157 / 153 = 1, the first of April.
  const int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int32_t>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int32_t>(mp < 10 ? mp + 3 : mp - 9);
  // Needs the month worked out above, as January and February go back to the following calendar
  // year.
  year = yoe + era * 400 + (month <= 2);
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
  constexpr int64_t kMin = -UnixEpochTicks / TicksPerSecond;
  constexpr int64_t kMax = (MaxTicks - UnixEpochTicks) / TicksPerSecond;
  // Tested before the multiplication below, which could overflow for a large argument.
  if (seconds < kMin || seconds > kMax) OutOfRange("Unix time " + std::to_string(seconds) + " s");
  return FromTicks(UnixEpochTicks + seconds * TicksPerSecond);
}

DateTime DateTime::FromUnixMilliseconds(int64_t milliseconds) {
  constexpr int64_t kMin = -UnixEpochTicks / TicksPerMillisecond;
  constexpr int64_t kMax = (MaxTicks - UnixEpochTicks) / TicksPerMillisecond;
  if (milliseconds < kMin || milliseconds > kMax) {
    OutOfRange("Unix time " + std::to_string(milliseconds) + " ms");
  }
  return FromTicks(UnixEpochTicks + milliseconds * TicksPerMillisecond);
}

DateTime DateTime::FromCivil(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second, int32_t millisecond) {
  // The month is tested before DaysInMonth uses it. Second 60 is refused, so a leap second cannot
  // be expressed.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
    throw std::out_of_range("no such date and time: " + std::to_string(year) + "-" +
                            std::to_string(month) + "-" + std::to_string(day) + " " +
                            std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                            std::to_string(second) + "." + std::to_string(millisecond));
  }
  const int64_t days = DaysFromCivil(year, month, day) - DaysFromCivil(1, 1, 1);
  const int64_t seconds = days * 86'400 + hour * 3600 + minute * 60 + second;
  return FromTicks(seconds * TicksPerSecond + millisecond * TicksPerMillisecond);
}

int64_t DateTime::ToUnixSeconds() const {
  // Rounding down puts the tick just before the epoch in second -1; plain division would give 0.
  return FloorDiv(ticks_ - UnixEpochTicks, TicksPerSecond);
}

int64_t DateTime::ToUnixMilliseconds() const {
  return FloorDiv(ticks_ - UnixEpochTicks, TicksPerMillisecond);
}

CivilTime DateTime::ToCivil(int64_t offsetSeconds) const {
  // Offsets are at most a day or so; the sum stays far inside 64 bits.
  const int64_t local = ticks_ + offsetSeconds * TicksPerSecond;
  // A western offset can make local negative. Tick 0 at -3600 gives day -1 and 23 hours into it,
  // so the fields read 0000-12-31 23:00.
  const int64_t days = FloorDiv(local, TicksPerDay);
  const int64_t inDay = local - days * TicksPerDay;
  int64_t year = 0;
  int32_t month = 0;
  int32_t day = 0;
  CivilFromDays(days + DaysFromCivil(1, 1, 1), year, month, day);
  CivilTime c;
  c.year = static_cast<int32_t>(year);
  c.month = month;
  c.day = day;
  const int64_t seconds = inDay / TicksPerSecond;
  c.hour = static_cast<int32_t>(seconds / 3600);
  c.minute = static_cast<int32_t>(seconds / 60 % 60);
  c.second = static_cast<int32_t>(seconds % 60);
  c.millisecond = static_cast<int32_t>(inDay % TicksPerSecond / TicksPerMillisecond);
  // 0001-01-01 was a Monday (1).
  const int64_t dow = (days % 7 + 7 + 1) % 7;
  // The added 7 keeps the remainder from going negative: day -1 gives (-1 + 7 + 1) % 7 = 0, the
  // Sunday before.
  c.dayOfWeek = static_cast<int32_t>(dow);
  return c;
}

DateTime DateTime::AddTicks(int64_t ticks) const {
  // The upper bound is compared with MaxTicks - ticks, because ticks_ + ticks could overflow
  // before it was tested.
  if ((ticks > 0 && ticks_ > MaxTicks - ticks) || (ticks < 0 && ticks_ < -ticks)) {
    throw std::out_of_range("date-time arithmetic leaves the years 1..9999");
  }
  return FromTicks(ticks_ + ticks);
}

DateTime DateTime::AddSeconds(int64_t seconds) const {
  // Only keeps the product below within 64 bits; whether the sum stays in range is left to
  // AddTicks.
  if (seconds > MaxTicks / TicksPerSecond || seconds < -MaxTicks / TicksPerSecond) {
    throw std::out_of_range("date-time arithmetic leaves the years 1..9999");
  }
  return AddTicks(seconds * TicksPerSecond);
}

std::string FormatDateTime(DateTime time, std::string_view pattern, int64_t offsetSeconds) {
  const CivilTime c = time.ToCivil(offsetSeconds);
  std::string out;
  std::size_t pos = 0;
  while (pos < pattern.size()) {
    const Token t = NextToken(pattern, pos);
    switch (t.letter) {
      case 0:
        out += t.literal;
        break;
      case 'y':
        if (t.count == 2) {
          AppendNumber(out, c.year % 100, 2);
        } else {
          // Any count other than two prints the full year, padded to four digits at most, so "y"
          // gives 987 and "yyyy" gives 0987.
          AppendNumber(out, c.year, t.count < 4 ? t.count : 4);
        }
        break;
      case 'M':
        AppendNumber(out, c.month, t.count >= 2 ? 2 : 1);
        break;
      case 'd':
        AppendNumber(out, c.day, t.count >= 2 ? 2 : 1);
        break;
      case 'H':
        AppendNumber(out, c.hour, t.count >= 2 ? 2 : 1);
        break;
      case 'm':
        AppendNumber(out, c.minute, t.count >= 2 ? 2 : 1);
        break;
      case 's':
        AppendNumber(out, c.second, t.count >= 2 ? 2 : 1);
        break;
      default:  // S, f: fractions of a second, most significant digits first
      {
        std::string ms;
        AppendNumber(ms, c.millisecond, 3);
        // With 42 ms the digits are "042": "SS" prints 04 and "fffff" prints 04200.
        for (int i = 0; i < t.count; ++i) out.push_back(i < 3 ? ms[i] : '0');
        break;
      }
    }
  }
  return out;
}

std::optional<DateTime> ParseDateTime(std::string_view text, std::string_view pattern,
                                      int64_t offsetSeconds) {
  // A field that the pattern does not mention keeps its value here, so a pattern of time fields
  // alone yields a time on 0001-01-01.
  int32_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  std::size_t at = 0;
  std::size_t pos = 0;
  // Takes as many digits as it can up to maxDigits, which is how "yyyyMMdd" splits a text without
  // separators. The value stays untouched on failure.
  const auto readDigits = [&](int minDigits, int maxDigits, int32_t& value) {
    int n = 0;
    int32_t v = 0;
    while (n < maxDigits && at < text.size() && text[at] >= '0' && text[at] <= '9') {
      v = v * 10 + (text[at] - '0');
      ++at;
      ++n;
    }
    if (n < minDigits) return false;
    value = v;
    return true;
  };
  while (pos < pattern.size()) {
    const Token t = NextToken(pattern, pos);
    bool ok = true;
    switch (t.letter) {
      case 0:
        // at never passes the end of text, so substr cannot throw; near the end it returns a
        // shorter piece, which does not match.
        ok = text.substr(at, t.literal.size()) == t.literal;
        at += ok ? t.literal.size() : 0;
        break;
      case 'y':
        if (t.count == 2) {
          ok = readDigits(2, 2, year);
          // Two digits always mean 2000 to 2099: "23" is 2023.
          year += 2000;
        } else {
          ok = readDigits(t.count < 4 ? t.count : 4, 4, year);
        }
        break;
      case 'M':
        ok = readDigits(t.count >= 2 ? 2 : 1, 2, month);
        break;
      case 'd':
        ok = readDigits(t.count >= 2 ? 2 : 1, 2, day);
        break;
      case 'H':
        ok = readDigits(t.count >= 2 ? 2 : 1, 2, hour);
        break;
      case 'm':
        ok = readDigits(t.count >= 2 ? 2 : 1, 2, minute);
        break;
      case 's':
        ok = readDigits(t.count >= 2 ? 2 : 1, 2, second);
        break;
      default: {
        int32_t fraction = 0;
        ok = readDigits(t.count, t.count, fraction);
        // Keep the first three digits as milliseconds.
        for (int i = t.count; i > 3; --i) fraction /= 10;
        // Short fractions are scaled up and long ones cut: "5" under one letter is 500 ms, "04567"
        // under five is 45 ms.
        for (int i = t.count; i < 3; ++i) fraction *= 10;
        millisecond = fraction;
        break;
      }
    }
    if (!ok) return std::nullopt;
  }
  // Text left over after the pattern is a mismatch.
  if (at != text.size()) return std::nullopt;
  try {
    // Impossible dates throw here, and the shift to universal time below can throw too: 0001-01-01
    // at offset 3600 would fall before tick 0. Both end as an empty result.
    const DateTime local = DateTime::FromCivil(year, month, day, hour, minute, second, millisecond);
    return local.AddSeconds(-offsetSeconds);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

}  // namespace base
