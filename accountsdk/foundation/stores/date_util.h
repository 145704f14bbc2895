#pragma once

// Dates of the SDK's requests and stores, always Gregorian in the publisher's time zone (UTC+8
// all year), whatever the device's zone; time stamps and request code ids. The time comes from
// the phone layer's clock (virtual in tests).
//
//   DateUtil::GetyyyyMMddDate();   // at 23:30 UTC already the next day's date
//   DateUtil::GetCodeID();         // seconds since 1970 followed by 7 random digits

#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/clock.h"

namespace accountsdk {

class DateUtil {
 public:
  static std::string GetyyyyMMddDate();
  static std::string GetyyyyMMddHHmmssDate();
  // "yyyy-MM-dd HH:mm:ss:SSS", a colon before the milliseconds.
  static std::string GetyyyyMMddHHmmssDate2();
  // "yyyy-MM-dd HH:mm:ss.SSS".
  static std::string GetyyyyMMddHHmmssDate3();
  // The time the text gives under the pattern (y M d H m s S and literals), or nothing.
  static std::optional<platform::phone::WallTime> DateByString(std::string_view text,
                                                               std::string_view format);
  // Whole seconds since 1970, fraction cut off.
  static std::string GetNowTimestamp();
  // GetNowTimestamp followed by a uniform random number from 1,000,000 to 9,999,998.
  static std::string GetCodeID();
};

}  // namespace accountsdk
