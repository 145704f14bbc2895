#pragma once

// The telephony facts: the SIM cards' carriers, the radio technology and the Wi-Fi network, all
// from the settings, so tests can be any phone.
//
//   "telephony": {
//     "providers": {"0000000100000000": {"name": "中国移动", "mcc": "460", "mnc": "00",
//                                        "iso": "cn"}},      // {} for no SIM
//     "radio": "CTRadioAccessTechnologyLTE",
//     "wifi": null                                           // or {"ssid": ..., "bssid": ...}
//   }
//
// A provider without "iso" (or with null) has no country code. The providers keep the order
// the settings give (the platform's dictionary order, which the SIM checks rely on).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/phone/types.h"

namespace platform::phone {

struct CarrierInfo {
  std::string carrierName;
  std::string mobileCountryCode;
  std::string mobileNetworkCode;
  std::optional<std::string> isoCountryCode;
};

class Telephony {
 public:
  using Providers = std::vector<std::pair<std::string, CarrierInfo>>;
  // Every subscription's carrier; nothing below system 12, which lacks the call.
  static std::optional<Providers> ServiceProviders();
  // The one carrier of the call older systems have: the first subscription's; nothing without
  // a SIM.
  static std::optional<CarrierInfo> SubscriberProvider();
  static std::optional<std::string> CurrentRadioTechnology();
  static std::optional<Value> CurrentWifi();
};

}  // namespace platform::phone
