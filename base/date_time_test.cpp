/*
 * Checks the calendar arithmetic against known pairs, then formatting and parsing against each
 * other. The pairs include both ends of the supported range, where an error of one second leaves
 * it.
 */
#include "base/date_time.h"

#include <gtest/gtest.h>

#include <string>

namespace base {
namespace {

TEST(DateTimeTest, CivilAndUnixFormsAgree) {
  struct Case {
    int64_t unixSeconds;
    CivilTime civil;
  };
  // The epoch, a leap day in a year divisible by 400, an ordinary time, and the first and last
  // whole seconds of the range. The last field is the weekday, with Sunday as 0.
  const Case cases[] = {
      {0, {1970, 1, 1, 0, 0, 0, 0, 4}},
      {951782400, {2000, 2, 29, 0, 0, 0, 0, 2}},
      {1700000000, {2023, 11, 14, 22, 13, 20, 0, 2}},
      {-62135596800, {1, 1, 1, 0, 0, 0, 0, 1}},
      {253402300799, {9999, 12, 31, 23, 59, 59, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.unixSeconds);
    const DateTime t = DateTime::FromUnixSeconds(c.unixSeconds);
    EXPECT_EQ(t.ToCivil(), c.civil);
    EXPECT_EQ(t.ToUnixSeconds(), c.unixSeconds);
    EXPECT_EQ(DateTime::FromCivil(c.civil.year, c.civil.month, c.civil.day, c.civil.hour,
                                  c.civil.minute, c.civil.second),
              t);
  }
  // MaxTicks is the last tick of its second, so the start of that second lies 9,999,999 ticks
  // earlier.
  EXPECT_EQ(DateTime::FromUnixSeconds(253402300799).Ticks(), DateTime::MaxTicks - 9'999'999);
  EXPECT_THROW(DateTime::FromUnixSeconds(253402300800), std::out_of_range);
  EXPECT_THROW(DateTime::FromCivil(2023, 2, 29), std::out_of_range);
  EXPECT_THROW(DateTime::FromTicks(-1), std::out_of_range);
  // The largest time is itself valid; one more tick is not.
  EXPECT_THROW(DateTime::FromTicks(DateTime::MaxTicks).AddTicks(1), std::out_of_range);
}

TEST(DateTimeTest, FormatsAtAFixedOffset) {
  // 2023-11-15 23:30:05.042 UTC.
  const DateTime t = DateTime::FromCivil(2023, 11, 15, 23, 30, 5, 42);
  struct Case {
    const char* pattern;
    int64_t offset;
    const char* expected;
  };
  // The last pattern mixes both uses of quotes: single ones enclose copied text, doubled ones
  // print a quote.
  const Case cases[] = {
      {"yyyyMMdd", 0, "20231115"},
      {"yyyyMMdd", kShanghaiUtcOffsetSeconds, "20231116"},  // already the next day in UTC+8
      {"yyyy-MM-dd HH:mm:ss.SSS", 0, "2023-11-15 23:30:05.042"},
      {"yy/M/d H:m:s", 0, "23/11/15 23:30:5"},
      {"'at' HH'h' ''mm''", 0, "at 23h '30'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(FormatDateTime(t, c.pattern, c.offset), c.expected);
  }
}

TEST(DateTimeTest, ParsesWhatItFormatsAndRefusesTheRest) {
  const DateTime t = DateTime::FromCivil(2024, 2, 29, 1, 2, 3, 456);
  for (const char* pattern : {"yyyy-MM-dd HH:mm:ss.SSS", "yyyyMMddHHmmssfff"}) {
    SCOPED_TRACE(pattern);
    // The same offset is added in formatting and taken off in parsing, so the original time must
    // return, milliseconds included.
    EXPECT_EQ(ParseDateTime(FormatDateTime(t, pattern, 3600), pattern, 3600), t);
  }
  EXPECT_EQ(ParseDateTime("2024-1-5", "yyyy-M-d"), DateTime::FromCivil(2024, 1, 5));
  EXPECT_FALSE(ParseDateTime("2023-02-29", "yyyy-MM-dd"));
  EXPECT_FALSE(ParseDateTime("2023-02-28x", "yyyy-MM-dd"));
  // A two-letter field insists on two digits, whereas "M" above accepts one.
  EXPECT_FALSE(ParseDateTime("2023-2-28", "yyyy-MM-dd"));
  EXPECT_FALSE(ParseDateTime("", "yyyy"));
}

}  // namespace
}  // namespace base
