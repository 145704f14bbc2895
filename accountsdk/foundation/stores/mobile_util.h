#pragma once

// The SDK's device utility: the format checks of its panels, the device identifiers every
// request carries, the device facts, the device-information text the game can ask for, and a
// one-hour battery observation that is reported when the battery hardly drains. Class
// operations, except the battery observation of the shared instance. Sources by concern:
// mobile_util.cpp (checks), mobile_util_device.cpp (identifiers and facts),
// mobile_util_battery.cpp (the observation).
//
// Format checks. Each matches the whole text. The matchers are hand-written and linear (no
// regular expressions), so a long hostile input costs no more than its length; digits and
// blanks are ASCII ones.
//
//   MobileUtil::CheckMobile("13800000000");          // true
//   MobileUtil::IsMobileGuoJi("+1 (415) 555-0100");  // true
//   MobileUtil::GetMaskUserName("13800001234");      // "138****1234"
//
// Identifiers and facts.
//
//   std::string mac = MobileUtil::GetMac();            // the keychain item "UUID", made once
//   std::string json = MobileUtil::GetDeviceInfo("");  // pretty JSON; may wait on the network
//
// The device identifier lives in the keychain (surviving a reinstall); when the keychain
// refuses it three times it is kept in the user defaults instead and an error report goes out
// (SdkReports::kMacError). The facts that tell one device from another without being asked for
// (the device name's digest, the boot and system-file times) are "N/A" without the player's
// privacy consent (SdkConsent). The outer address is asked for over HTTPS. Identifiers, CAID
// values and the outer address are never logged: only names and lengths.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::phone {
class Timer;
}

namespace accountsdk {

class MobileUtil {
 public:
  // [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}
  static bool CheckEmail(std::string_view text);
  // 11 digits beginning with 1.
  static bool CheckMobile(std::string_view text);
  // More than 6 characters: an optional "+", then groups of digits, bracketed or not, separated
  // by blanks and at most one hyphen each.
  static bool IsMobileGuoJi(std::string_view text);
  // After trimming blanks and line breaks: 18 characters of area, birth date (a real day of a
  // year 19xx or 20xx), sequence, and the ISO 7064 MOD 11-2 check character (x read as X).
  static bool CheckIdentityCard(std::string_view text);
  // More than 5 characters: 4 of them, from (length − 4) / 2, become "****"; otherwise the first
  // character stays and each other one becomes "*". Absent or empty: "".
  static std::string GetMaskUserName(std::optional<std::string_view> name);
  // A phone as the panels show it: its 4th to 7th UTF-16 units become "****" (a shorter text
  // keeps its first three and ends in "****"; three or fewer stay as they are).
  static std::string MaskPhoneMiddle(std::string_view phone);

  // Identifiers.
  static constexpr const char* kUuidKey = "UUID";
  static constexpr const char* kCaidKey = "CAID";
  // The advertising identifier (the zero UUID unless tracking is authorised).
  static std::string GetIMEI();
  // A new random UUID text on every call.
  static std::string GetUUID();
  static std::string GetMac();
  // An identifier cleaned of the property-list text it was once stored as, at most 36
  // characters. An old form that lacks the expected pieces gives the empty text.
  static std::string GetMacFromXML(std::string_view text);
  // The advertising identifier and the device identifier joined by "|".
  static std::string GetPhoneSerial();

  // Facts.
  // The device model and the system version joined by a blank.
  static std::string GetPhoneModel();
  static std::string GetModel();
  static std::string Machine();
  static std::string Model();
  static std::string SystemVersion();
  static bool IPhoneX();
  static bool IsIPhoneX();
  // Boot time / 10,000 ("" when the kernel refuses it), and in seconds ("0" then).
  static std::string GetBootTime();
  static std::string BootTimeInSec();
  static std::string GetRam();
  static std::string Memory();
  static std::optional<std::string> GetDisk();
  static std::string Disk();
  static std::optional<std::string> SysFileTime();
  static std::string CountryCode();
  static std::string Language();
  static std::string TimeZone();
  static std::optional<std::string> DeviceName();
  // 32 lower-case hex digits of the MD5 of the text (up to its first zero byte).
  static std::string Md5HexDigest(std::string_view text);
  // The carrier's name (the mainland carriers by their network codes), "unknown" when none;
  // nothing when the lookup takes longer than half a second.
  static std::optional<std::string> CarrierInfo();
  // The name of a carrier as CarrierInfo gives it.
  static std::string CarrierName(const std::string& mobileCountryCode,
                                 const std::string& mobileNetworkCode,
                                 const std::string& carrierName);
  // Battery level × 100 without decimals ("-100" when unknown); switches monitoring on.
  static std::string GetBattery();
  static bool IsCurrentLanguageEn();
  // The outer address from the IP-geolocation service, else the address-echo service;
  // "0.0.0.0" when neither answers. Blocks the caller.
  static std::string GetExternalIPAddress();
  // The device-information JSON text of the mode (pretty-printed): "" and other modes plain
  // values; "1", "2", "3", "5" encrypted forms.
  static std::string GetDeviceInfo(std::string_view mode);
  // The four CAID values of the stored records (new_version, new_caid, last_version,
  // last_caid); empty texts without one or two records.
  static std::vector<std::string> CaidValues();

  // The local-address family (NetGetAddress does the work).
  static std::string DeviceIPAdress();
  static std::optional<std::string> FormatIPV4Address(uint32_t networkOrder);
  static std::optional<std::string> FormatIPV6Address(std::span<const uint8_t> address);

  // The battery observation, once per process start from StartRecordBattery: a sample now and
  // every 900 seconds; at the fifth, when the first minus the last is below 5, a device report
  // {"battery": the five joined by ","}.
  static constexpr double kBatteryIntervalSeconds = 900;
  static MobileUtil& ShareInstance();
  void StartRecordBattery();
  void OnTimer();
  int32_t Count() const;
  std::vector<std::string> BatteryArray() const;
  // Stops the observation and forgets its samples (tests).
  void ResetForTesting();

 private:
  MobileUtil() = default;
  void ScheduleLocked();

  mutable std::mutex mutex_;
  int32_t count_ = 0;
  std::optional<std::vector<std::string>> batteryArray_;
  std::shared_ptr<platform::phone::Timer> timer_;
};

}  // namespace accountsdk
