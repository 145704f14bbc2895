// The weak-password reminder's bookkeeping: the counts, "不再提醒" and midnight in China.

#include "accountsdk/ui/check_secret.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/date_util.h"
#include "platform/phone/user_defaults.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace accountsdk {
namespace {

using platform::phone::UserDefaults;
namespace phone_support = platform::phone::testing_support;

std::optional<platform::phone::WallTime> ParsedDay(const char* text) {
  return DateUtil::DateByString(text, "yyyy-MM-dd");
}

// The -1 for a missing or non-integer value cannot be mistaken for a stored count of 0.
int64_t StoredSecretTimes(const std::string& sid) {
  const auto v = UserDefaults::Standard().Get(std::string(CheckSecret::kTimesKeyPrefix) + sid);
  return v && v->is_number_integer() ? v->get<int64_t>() : -1;
}

// The rows run in order on shared storage, so each expected count depends on the rows before it;
// moving or removing one changes what later rows must see.
TEST(CheckSecretTest, TheReminderTable) {
  phone_support::PhoneTestEnvironment env;
  // 2024-03-01 12:00 in China.
  env.Clock().SetWall(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} +
                      std::chrono::hours{4});
  enum Step { kLoad, kConfirm, kSilence };
  struct Case {
    const char* name;
    const char* sid;
    Step step;
    const char* warnEnd;  // nullptr: none (or unparseable text)
    int32_t reminder;     // of kLoad
    int64_t storedTimes;
  };
  // The clock stands at 04:00 UTC on 1 March. For account c, 2024-03-01 means 16:00 UTC on 29
  // February, already past, while 2024-03-02 means 16:00 UTC on 1 March, twelve hours ahead.
  // Account a reaches 4 with a load of b in between, which shows that the counts do not mix.
  const std::vector<Case> cases = {
      {"a first reminder offers only 确定 and stores the count 0", "a", kLoad, "2024-06-01", 1, 0},
      {"确定 counts", "a", kConfirm, nullptr, 0, 1},
      {"still 确定 only", "a", kLoad, "2024-06-01", 1, 1},
      {"", "a", kConfirm, nullptr, 0, 2},
      {"", "a", kConfirm, nullptr, 0, 3},
      {"another account has its own count", "b", kLoad, "2024-06-01", 1, 0},
      {"", "a", kConfirm, nullptr, 0, 4},
      {"after four 确定 the reminder offers 不再提醒", "a", kLoad, "2024-06-01", 2, 4},
      {"不再提醒 stores the date and resets the count", "a", kSilence, "2024-06-01", 0, 0},
      {"the silenced date again shows nothing", "a", kLoad, "2024-06-01", 0, 0},
      {"a later date reminds again, 确定 only", "a", kLoad, "2024-06-02", 1, 0},
      {"today in China has passed its midnight", "c", kLoad, "2024-03-01", 0, 0},
      {"tomorrow in China is due", "c", kLoad, "2024-03-02", 1, 0},
      {"", "c", kConfirm, nullptr, 0, 1},
      {"no date resets the count", "c", kLoad, nullptr, 0, 0},
  };
  // One object serves every row, so a field left over from another account would show up as a
  // wrong count.
  CheckSecret check;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sid) + ": " + c.name);
    const auto date = c.warnEnd ? ParsedDay(c.warnEnd) : std::nullopt;
    switch (c.step) {
      case kLoad:
        EXPECT_EQ(check.LoadDateFromOnline(date, c.sid), c.reminder);
        break;
      case kConfirm:
        // Selects the account with a date that is certain to be due. A load that found no reminder
        // would reset the count to 0 just before the click is added.
        check.LoadDateFromOnline(ParsedDay("2099-01-01"), c.sid);
        check.AddClickTimes();
        break;
      case kSilence:
        // The load picks the account whose keys UpdateLocalTime then writes; its reminder value is
        // not checked in this step.
        check.LoadDateFromOnline(date, c.sid);
        check.UpdateLocalTime(date);
        break;
    }
    EXPECT_EQ(StoredSecretTimes(c.sid), c.storedTimes);
  }
  // The stored date is read back from the file after a restart.
  UserDefaults::Standard().Synchronize();
  env.Restart();
  // A new object carries nothing over from the loop, so the 0 comes from the silenced date in
  // storage; 1 June is ahead of the 1 March set above and would otherwise be due.
  EXPECT_EQ(CheckSecret().LoadDateFromOnline(ParsedDay("2024-06-01"), "a"), 0);
}

// No date is ever silenced for this account, so every load compares with the clock. 2 March in
// China starts at 16:00 UTC on 1 March, and the two clock settings lie half an hour before and
// after that moment.
TEST(CheckSecretTest, ChinaMidnightDecidesNotUtcMidnight) {
  phone_support::PhoneTestEnvironment env;
  CheckSecret check;
  // 23:30 on 1 March in China (15:30 UTC): 2 March is still ahead.
  env.Clock().SetWall(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} +
                      std::chrono::minutes{15 * 60 + 30});
  EXPECT_EQ(check.LoadDateFromOnline(ParsedDay("2024-03-02"), "m"), 1);
  // 00:30 on 2 March in China (16:30 UTC, still 1 March in UTC): it has begun.
  env.Clock().SetWall(std::chrono::sys_days{std::chrono::year{2024} / 3 / 1} +
                      std::chrono::minutes{16 * 60 + 30});
  EXPECT_EQ(check.LoadDateFromOnline(ParsedDay("2024-03-02"), "m"), 0);
  // The preceding load gave no reminder and reset only the count. The next day's midnight is still
  // 23.5 hours away, so it is due.
  EXPECT_EQ(check.LoadDateFromOnline(ParsedDay("2024-03-03"), "m"), 1);
  // An impossible day must be refused, not rolled over into March, where it could set off a
  // reminder.
  EXPECT_FALSE(ParsedDay("2024-02-30"));
}

}  // namespace
}  // namespace accountsdk
