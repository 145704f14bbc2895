#pragma once

// The SKAdNetwork configuration: the "data" object of the advertising API's SKAdNetwork reply,
// kept by the configuration manager. It lists the conversion values that may be set, each with
// the conditions under which it applies (registered or not; cumulative charged amount at least a
// threshold). JSON members carry the field names.
//
//   std::optional<SKAdNetworkModel> model = SKAdNetworkModel::FromJson(reply["data"]);
//
// Numbers are read leniently as the SDK's JSON mapper does: a number or a text of digits; a
// negative, fractional or too large value is brought into the unsigned 32-bit range (negative
// gives 0, too large the largest value, a fraction is cut off); anything else is 0. Texts take
// texts (a number as its decimal text); lists skip elements that are no objects.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/types.h"

namespace accountsdk {

struct SKAdNetworkEventType {
  // "event_register" or "event_recharge_mnt".
  std::optional<std::string> eventType;
  // "是" / "否" for registration; the threshold in whole currency units for charges.
  std::optional<std::string> eventValue;
  std::optional<std::string> eventName;

  friend bool operator==(const SKAdNetworkEventType&, const SKAdNetworkEventType&) = default;
};

struct SKAdNetworkEvent {
  std::optional<std::string> binary_str;
  // The conversion value (a number, despite the name).
  uint32_t decimal_str = 0;
  std::vector<SKAdNetworkEventType> events;

  static std::optional<SKAdNetworkEvent> FromJson(const platform::phone::Value& json);
  platform::phone::Value ToJson() const;
  friend bool operator==(const SKAdNetworkEvent&, const SKAdNetworkEvent&) = default;
};

struct SKAdNetworkModel {
  uint32_t converValuesSwitch = 0;
  uint32_t installVerSwitch = 0;
  std::optional<std::string> gameName;
  std::optional<std::string> gameCode;
  // Days after the attribution registration within which values are set.
  uint32_t converValuesWindowPeriod = 0;
  std::vector<SKAdNetworkEvent> eventList;

  // Nothing for a value that is no object.
  static std::optional<SKAdNetworkModel> FromJson(const platform::phone::Value& json);
  platform::phone::Value ToJson() const;
  friend bool operator==(const SKAdNetworkModel&, const SKAdNetworkModel&) = default;
};

// The mapper's reading of an unsigned 32-bit member (see above).
uint32_t MappedUInt32(const platform::phone::Value& value);

}  // namespace accountsdk
