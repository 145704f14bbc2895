#pragma once

// The weak-password reminder's bookkeeping per account, in the user defaults: how often the
// player pressed "确定" since the last reset ("QV_CheckSecret_Times" + user id, a number,
// written as 0 the first time the account is loaded) and the warn-end date for which the player
// chose "不再提醒" ("QV_CheckSecret_Date" + user id, an ISO 8601 text in UTC). One object serves
// every account: each call loads the given account's values again.
//
//   CheckSecret check;
//   switch (check.LoadDateFromOnline(warnEnd, sid)) {   // 0 none, 1 "确定", 2 also "不再提醒"
//     ...
//   }
//   check.AddClickTimes();                                 // the player pressed "确定"
//
// A reminder is due while the warn-end date (midnight at the start of that day in China) is
// strictly later than the stored date, or than now when none is stored; from the fourth
// acknowledgement on it also offers "不再提醒". Not thread-safe: CheckAlertSecret serialises it.

#include <cstdint>
#include <optional>
#include <string>

#include "platform/phone/clock.h"

namespace accountsdk {

class CheckSecret {
 public:
  static constexpr const char* kTimesKeyPrefix = "QV_CheckSecret_Times";
  static constexpr const char* kDateKeyPrefix = "QV_CheckSecret_Date";
  // Acknowledgements after which "不再提醒" is offered.
  static constexpr int64_t kTimesBeforeSilencing = 4;

  enum Reminder : int32_t { kNone = 0, kConfirmOnly = 1, kConfirmOrSilence = 2 };

  std::optional<platform::phone::WallTime> localDate;
  int64_t times = 0;
  std::string sid;

  // Loads `sid`'s values (storing the count 0 when none is stored) and decides. A reminder
  // changes nothing stored; no reminder stores the count 0.
  int32_t LoadDateFromOnline(const std::optional<platform::phone::WallTime>& warnEndDate,
                             const std::string& userId);
  void ReGetLocalTimeDate();
  void AddClickTimes();
  // The date the player silenced the reminder for; the count starts again. Nothing for none.
  void UpdateLocalTime(const std::optional<platform::phone::WallTime>& date);

 private:
  std::string TimesKey() const { return kTimesKeyPrefix + sid; }
  std::string DateKey() const { return kDateKeyPrefix + sid; }
};

}  // namespace accountsdk
