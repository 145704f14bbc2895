#pragma once

// Reading and writing plain records as JSON, by field tables (nlohmann-json underneath).
// A record lists its serialized fields once; nested records, lists, enums (as numbers) and the
// serialization callbacks (OnBeforeSerialize before writing, OnAfterDeserialize after reading)
// follow.
//
//   struct LevelPreset {
//     std::string name;
//     int32_t periods = 12;
//     std::vector<float> prices;
//     static constexpr auto JsonFields() {
//       return std::make_tuple(JsonField("name", &LevelPreset::name),
//                              JsonField("periods", &LevelPreset::periods),
//                              JsonField("prices", &LevelPreset::prices));
//     }
//   };
//   std::string text = JsonUtility::ToJson(preset);
//   LevelPreset back = JsonUtility::FromJson<LevelPreset>(text);
//
// Reading: text that is not JSON, or whose top is not an object, throws ArgumentException (as
// does text over 16 MiB); a missing field keeps its value; a field of the wrong JSON type, or an
// integer out of the field's range, is skipped. A std::optional field is written as null when
// empty and read from null as empty, so a record can tell an absent text from an empty one.

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace platform::engine {

class ArgumentException : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

template <class C, class M>
struct JsonFieldRef {
  const char* name;
  M C::*member;
};

template <class C, class M>
constexpr JsonFieldRef<C, M> JsonField(const char* name, M C::*member) {
  return {name, member};
}

template <class T>
concept HasJsonFields = requires {
  T::JsonFields();
};
template <class T>
concept HasBeforeSerialize = requires(T& t) {
  t.OnBeforeSerialize();
};
template <class T>
concept HasAfterDeserialize = requires(T& t) {
  t.OnAfterDeserialize();
};

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};

template <class T>
struct IsOptional : std::false_type {};
template <class E>
struct IsOptional<std::optional<E>> : std::true_type {};

namespace detail {

template <class T>
nlohmann::json ToJsonValue(T& value);
template <class T>
void FromJsonValue(const nlohmann::json& j, T& value);

template <class T>
nlohmann::json RecordToJson(T& record) {
  if constexpr (HasBeforeSerialize<T>) record.OnBeforeSerialize();
  nlohmann::json object = nlohmann::json::object();
  std::apply(
      [&](const auto&... field) {
        ((object[field.name] = ToJsonValue(record.*(field.member))), ...);
      },
      T::JsonFields());
  return object;
}

template <class T>
void RecordFromJson(const nlohmann::json& j, T& record) {
  std::apply(
      [&](const auto&... field) {
        (
            [&] {
              const auto it = j.find(field.name);
              if (it != j.end()) FromJsonValue(*it, record.*(field.member));
            }(),
            ...);
      },
      T::JsonFields());
  if constexpr (HasAfterDeserialize<T>) record.OnAfterDeserialize();
}

inline nlohmann::json FloatToJson(float f) {
  // The shortest text that reads back as the same float, so 0.1f is written as 0.1.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, f);
  return nlohmann::json(std::strtod(std::string(buffer, result.ptr).c_str(), nullptr));
}

template <class T>
nlohmann::json ToJsonValue(T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    return nlohmann::json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return FloatToJson(value);
  } else if constexpr (std::is_arithmetic_v<T>) {
    return nlohmann::json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return nlohmann::json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    return nlohmann::json(value);
  } else if constexpr (IsOptional<T>::value) {
    if (!value) return nlohmann::json(nullptr);
    return ToJsonValue(*value);
  } else if constexpr (IsVector<T>::value) {
    nlohmann::json array = nlohmann::json::array();
    for (auto& element : value) {
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        array.push_back(static_cast<bool>(element));
      } else {
        array.push_back(ToJsonValue(element));
      }
    }
    return array;
  } else {
    static_assert(HasJsonFields<T>, "give the type a JsonFields() table");
    return RecordToJson(value);
  }
}

template <class I>
void ReadInteger(const nlohmann::json& j, I& value) {
  if (j.is_number_unsigned()) {
    const auto v = j.get<uint64_t>();
    if (v <= static_cast<uint64_t>(std::numeric_limits<I>::max())) value = static_cast<I>(v);
  } else if (j.is_number_integer()) {
    const auto v = j.get<int64_t>();
    if constexpr (std::is_signed_v<I>) {
      if (v >= static_cast<int64_t>(std::numeric_limits<I>::min()) &&
          v <= static_cast<int64_t>(std::numeric_limits<I>::max())) {
        value = static_cast<I>(v);
      }
    } else if (v >= 0 && static_cast<uint64_t>(v) <= std::numeric_limits<I>::max()) {
      value = static_cast<I>(v);
    }
  }
}

template <class T>
void FromJsonValue(const nlohmann::json& j, T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    if (j.is_boolean()) value = j.get<bool>();
  } else if constexpr (std::is_floating_point_v<T>) {
    if (j.is_number()) value = static_cast<T>(j.get<double>());
  } else if constexpr (std::is_integral_v<T>) {
    ReadInteger(j, value);
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw = static_cast<std::underlying_type_t<T>>(value);
    ReadInteger(j, raw);
    value = static_cast<T>(raw);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_string()) value = j.get<std::string>();
  } else if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      value.reset();
      return;
    }
    // Only a value of the right JSON type fills the field (as for a plain field). Integers would
    // also need their range test to tell "skipped" from a value, which nothing needs yet.
    static_assert(
        !std::is_integral_v<typename T::value_type> || std::is_same_v<typename T::value_type, bool>,
        "optional integers are not supported");
    typename T::value_type item{};
    const nlohmann::json probe = ToJsonValue(item);
    if (probe.type() != j.type() && !(probe.is_number() && j.is_number())) return;
    FromJsonValue(j, item);
    value = std::move(item);
  } else if constexpr (IsVector<T>::value) {
    if (!j.is_array()) return;
    value.clear();
    value.reserve(j.size());
    for (const auto& element : j) {
      typename T::value_type item{};
      if constexpr (std::is_same_v<typename T::value_type, bool>) {
        if (element.is_boolean()) item = element.template get<bool>();
      } else {
        FromJsonValue(element, item);
      }
      value.push_back(std::move(item));
    }
  } else {
    static_assert(HasJsonFields<T>, "give the type a JsonFields() table");
    if (j.is_object()) RecordFromJson(j, value);
  }
}

}  // namespace detail

class JsonUtility {
 public:
  static constexpr std::size_t kMaxTextBytes = 16u << 20;

  template <class T>
  static std::string ToJson(T& record, bool prettyPrint = false) {
    return detail::RecordToJson(record).dump(prettyPrint ? 4 : -1, ' ', false,
                                             nlohmann::json::error_handler_t::replace);
  }
  template <class T>
  static std::string ToJson(const T& record, bool prettyPrint = false) {
    T copy = record;
    return ToJson(copy, prettyPrint);
  }
  template <class T>
  static T FromJson(std::string_view json) {
    T record{};
    FromJsonOverwrite(json, record);
    return record;
  }
  template <class T>
  static void FromJsonOverwrite(std::string_view json, T& record) {
    detail::RecordFromJson(ParseObject(json), record);
  }
  // The parsed object; ArgumentException for anything else.
  static nlohmann::json ParseObject(std::string_view json);
};

}  // namespace platform::engine
