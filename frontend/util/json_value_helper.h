#pragma once

// Moves a single value through the engine's JSON utility by wrapping it in a record of one
// field, {"value": ...}: the utility reads and writes records only.
//
//   std::string text = JsonValueHelper::Write(std::vector<int32_t>{1, 2});   // {"value":[1,2]}
//   auto back = JsonValueHelper::Read<std::vector<int32_t>>(text);
//   float f = JsonValueHelper::ReadWrapped<float>("0.5");                    // a bare value
//
// T is any type the utility reads and writes (numbers, bools, texts, lists, records with a
// field table). As everywhere in the utility, a value of the wrong JSON type, or a wrapper
// without its field, leaves the default value; text that is not JSON, or not one value (for a
// bare value) or one object (for a wrapper), throws platform::engine::ArgumentException.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/engine/core/json_utility.h"

namespace frontend {

// The record of one value; its JSON key is "value".
template <typename T>
struct JsonValueWrapper {
  T value{};
  static constexpr auto JsonFields() {
    return std::make_tuple(platform::engine::JsonField("value", &JsonValueWrapper::value));
  }
};

struct JsonValueHelper {
  // The value of the JSON text of a bare value. The text is checked to be one JSON value
  // before it is wrapped, so that no text can add keys of its own to the wrapper.
  template <typename T>
  static T ReadWrapped(std::string_view bareValue) {
    if (bareValue.size() > platform::engine::JsonUtility::kMaxTextBytes) {
      throw platform::engine::ArgumentException("JsonValueHelper: the text is too long");
    }
    nlohmann::json value;
    try {
      value = nlohmann::json::parse(bareValue);
    } catch (const nlohmann::json::exception& e) {
      throw platform::engine::ArgumentException(std::string("JsonValueHelper: not one value (") +
                                                e.what() + ")");
    }
    return Read<T>(nlohmann::json{{"value", std::move(value)}}.dump());
  }

  // The value of the JSON text of a wrapper object.
  template <typename T>
  static T Read(std::string_view wrapperText) {
    return platform::engine::JsonUtility::FromJson<JsonValueWrapper<T>>(wrapperText).value;
  }

  // The JSON text of the wrapper of the value, pretty-printed on request.
  template <typename T>
  static std::string Write(const T& value, bool prettyPrint = false) {
    return platform::engine::JsonUtility::ToJson(JsonValueWrapper<T>{value}, prettyPrint);
  }
};

}  // namespace frontend
