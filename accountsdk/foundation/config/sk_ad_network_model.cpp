/*
 * Converts the SKAdNetwork configuration between JSON and plain structs, tolerating badly typed
 * members instead of rejecting the whole. Reading runs from the model down through its events to
 * their event types, with all numbers going through MappedUInt32 and all texts through SkAdText.
 * Only a value that is no object is refused; missing members become 0, no text or an empty list.
 * Writing leaves out absent texts, so reading the result back gives an equal model.
 */
#include "accountsdk/foundation/config/sk_ad_network_model.h"

#include <limits>

namespace accountsdk {
namespace {

using platform::phone::Value;

constexpr uint32_t kMax = std::numeric_limits<uint32_t>::max();

// A number becomes its JSON spelling, so 100 gives "100". A missing member, null, boolean, array
// or object gives no text.
std::optional<std::string> SkAdText(const Value& json, const char* name) {
  const auto it = json.find(name);
  if (it == json.end()) return std::nullopt;
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  return std::nullopt;
}

uint32_t Number(const Value& json, const char* name) {
  const auto it = json.find(name);
  return it == json.end() ? 0 : MappedUInt32(*it);
}

// Needs a T with a static FromJson that returns an optional. Elements it refuses are dropped and
// the others keep their order; a missing member or one that is no array gives an empty list.
template <typename T>
std::vector<T> List(const Value& json, const char* name) {
  std::vector<T> items;
  const auto it = json.find(name);
  if (it == json.end() || !it->is_array()) return items;
  for (const auto& element : *it) {
    if (auto item = T::FromJson(element)) items.push_back(std::move(*item));
  }
  return items;
}

// Writes no member at all for an absent text, which keeps it distinct from an empty text when read
// back.
void Put(Value& json, const char* name, const std::optional<std::string>& text) {
  if (text) json[name] = *text;
}

// An object with none of the three members still counts and yields an entry without texts.
std::optional<SKAdNetworkEventType> EventTypeFromJson(const Value& json) {
  if (!json.is_object()) return std::nullopt;
  return SKAdNetworkEventType{SkAdText(json, "eventType"), SkAdText(json, "eventValue"),
                              SkAdText(json, "eventName")};
}

}  // namespace

uint32_t MappedUInt32(const Value& value) {
  // Has to come before the signed test, since is_number_integer also holds for unsigned numbers: a
  // value above the int64_t range would turn negative there and give 0 instead of kMax.
  if (value.is_number_unsigned()) {
    const auto n = value.get<uint64_t>();
    return n > kMax ? kMax : static_cast<uint32_t>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<int64_t>();
    if (n < 0) return 0;
    return n > static_cast<int64_t>(kMax) ? kMax : static_cast<uint32_t>(n);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    if (!(d > 0)) return 0;  // negative, zero and NaN
    // Checked before the cast, because converting a double outside the target range is undefined.
    // Within the range the fraction is dropped: 3.9 gives 3.
    if (d >= static_cast<double>(kMax)) return kMax;
    return static_cast<uint32_t>(d);
  }
  if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
  if (value.is_string()) {
    // Leading blanks, an optional sign, then digits; the rest is ignored.
    const std::string& s = value.get_ref<const std::string&>();
    std::size_t i = s.find_first_not_of(" \t");
    if (i == std::string::npos) return 0;
    bool negative = false;
    // Steps over either sign but remembers only a minus: "+5" gives 5, "-5" gives 0 and "12abc"
    // gives 12.
    if (s[i] == '+' || s[i] == '-') negative = s[i++] == '-';
    uint64_t n = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      n = n * 10 + static_cast<uint64_t>(s[i] - '0');
      // Leaving at the first excess keeps n from overflowing however long the text is: n is at
      // most kMax before each step, so n * 10 + 9 fits easily in 64 bits. "4294967296" gives kMax.
      if (n > kMax) return negative ? 0 : kMax;
    }
    return negative ? 0 : static_cast<uint32_t>(n);
  }
  // Null, arrays and objects end here.
  return 0;
}

std::optional<SKAdNetworkEvent> SKAdNetworkEvent::FromJson(const Value& json) {
  if (!json.is_object()) return std::nullopt;
  SKAdNetworkEvent event;
  event.binary_str = SkAdText(json, "binary_str");
  event.decimal_str = Number(json, "decimal_str");
  if (const auto it = json.find("events"); it != json.end() && it->is_array()) {
    for (const auto& element : *it) {
      if (auto type = EventTypeFromJson(element)) event.events.push_back(std::move(*type));
    }
  }
  return event;
}

Value SKAdNetworkEvent::ToJson() const {
  Value json = Value::object();
  Put(json, "binary_str", binary_str);
  json["decimal_str"] = decimal_str;
  Value list = Value::array();
  for (const auto& type : events) {
    Value item = Value::object();
    Put(item, "eventType", type.eventType);
    Put(item, "eventValue", type.eventValue);
    Put(item, "eventName", type.eventName);
    list.push_back(std::move(item));
  }
  json["events"] = std::move(list);
  return json;
}

// An empty object is accepted and gives a model with zeros, no texts and no events.
std::optional<SKAdNetworkModel> SKAdNetworkModel::FromJson(const Value& json) {
  if (!json.is_object()) return std::nullopt;
  SKAdNetworkModel model;
  model.converValuesSwitch = Number(json, "converValuesSwitch");
  model.installVerSwitch = Number(json, "installVerSwitch");
  model.gameName = SkAdText(json, "gameName");
  model.gameCode = SkAdText(json, "gameCode");
  model.converValuesWindowPeriod = Number(json, "converValuesWindowPeriod");
  model.eventList = List<SKAdNetworkEvent>(json, "eventList");
  return model;
}

Value SKAdNetworkModel::ToJson() const {
  Value json = Value::object();
  json["converValuesSwitch"] = converValuesSwitch;
  json["installVerSwitch"] = installVerSwitch;
  Put(json, "gameName", gameName);
  Put(json, "gameCode", gameCode);
  json["converValuesWindowPeriod"] = converValuesWindowPeriod;
  Value list = Value::array();
  for (const auto& event : eventList) list.push_back(event.ToJson());
  json["eventList"] = std::move(list);
  return json;
}

}  // namespace accountsdk
