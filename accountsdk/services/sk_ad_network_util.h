#pragma once

// The SKAdNetwork conversion value of the installation: after a new account's registration and
// after each successful charge, the configured value that matches the player's state (the
// configuration manager's SKAdNetwork details), set only within the configured window of days
// after the attribution registration, and only ever raised.
//
//   UserDefaultManage::ShareInstance().SetValue("1999", SKAdNetworkUtil::kChargeTotal);
//   SKAdNetworkUtil::ShareInstance().UpdateConversionValueForSKAdNetwork(
//       SKAdNetworkUtil::kRechargeEvent);   // decided on the main queue a second later
//
// State lives in the user defaults only. Any thread; the choice runs on the main queue.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "accountsdk/foundation/config/sk_ad_network_model.h"

namespace accountsdk {

class SKAdNetworkUtil {
 public:
  static constexpr const char* kRegisterEvent = "event_register";
  static constexpr const char* kRechargeEvent = "event_recharge_mnt";
  static constexpr const char* kRegistered = "是";
  static constexpr const char* kNotRegistered = "否";
  static constexpr const char* kValueKey = "QV_SKADNETWORK_VALUE";
  static constexpr const char* kModelKey = "QV_SKADNETWORK_MODEL";
  static constexpr const char* kFirstRegisterKey = "QV_FIRST_REGISTER";
  // Cumulative charged amount in hundredths of the currency unit, as decimal text.
  static constexpr const char* kChargeTotal = "QV_CHARGE_SUCCESS_TOTAL_MONEY";
  static constexpr const char* kIsRegisterKey = "ISREGISTER";
  static constexpr double kDelaySeconds = 1;

  static SKAdNetworkUtil& ShareInstance();

  // Unless the online configuration's isCloseSKAdNetwork closes it, schedules Choose(event) on
  // the main queue one second later.
  void UpdateConversionValueForSKAdNetwork(const std::string& event);
  // The choice and the update, at once (on the main queue).
  void Choose(const std::string& event);

  // HMAC-SHA1 of the message under the key, as 40 lower-case hexadecimal digits.
  static std::string Hmacsha1(std::string_view message, std::string_view key);
  // An event's recharge threshold: the value of its last charge condition, 0 without one.
  static int64_t RechargeThreshold(const SKAdNetworkEvent& event);

 private:
  SKAdNetworkUtil() = default;
};

}  // namespace accountsdk
