#pragma once

// JsonValueReader: JSON values as the model's value types, for the readers of the level
// configuration and of the records in level_json. One set of range rules and messages for all of
// them; each reader names its record ("LevelConfig") and throws its own exception type, with a
// message "<record>.<where>: <reason>".
//
// Templated on the JSON type: the configuration is parsed as nlohmann::json, the records as
// nlohmann::ordered_json.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/level_config.h"

namespace simulation {

template <typename Exception>
class JsonValueReader {
 public:
  constexpr explicit JsonValueReader(std::string_view record) : record_(record) {}

  [[noreturn]] void Refuse(std::string_view where, std::string_view reason) const {
    throw Exception(std::string(record_) + "." + std::string(where) + ": " + std::string(reason));
  }

  // A JSON number as a FixedQ16: whole numbers must lie in -32768..32767, other numbers are
  // truncated toward zero and must then fit the raw 32-bit range.
  template <typename Json>
  FixedQ16 Fixed(const Json& value, std::string_view where) const {
    if (value.is_number_integer() || value.is_number_unsigned()) {
      constexpr int64_t kMinWhole = -32768;
      constexpr int64_t kMaxWhole = 32767;
      if (value.is_number_unsigned()
              ? value.template get<uint64_t>() > static_cast<uint64_t>(kMaxWhole)
              : (value.template get<int64_t>() < kMinWhole ||
                 value.template get<int64_t>() > kMaxWhole)) {
        Refuse(where, value.dump() + " is outside the FixedQ16 range");
      }
      return FixedQ16::FromInt(static_cast<int32_t>(value.template get<int64_t>()));
    }
    if (value.is_number_float()) {
      const double x = value.template get<double>();
      const double scaled = x * 65536.0;
      // The truncated raw value must fit 32 bits; this also refuses infinities (NaN has no
      // JSON form).
      if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) {
        Refuse(where, value.dump() + " is outside the FixedQ16 range");
      }
      return FixedQ16::FromDouble(x);
    }
    Refuse(where, "must be a number, not " + std::string(value.type_name()));
  }

  // A JSON whole number in the 32-bit range. With `allowWholeFloat`, a float that holds a
  // whole number (3.0) is taken too; otherwise every float is refused.
  template <typename Json>
  int32_t Int32(const Json& value, std::string_view where, bool allowWholeFloat) const {
    constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
    if (value.is_number_unsigned()) {
      if (value.template get<uint64_t>() > static_cast<uint64_t>(kMax)) {
        Refuse(where, value.dump() + " is outside the 32-bit range");
      }
      return static_cast<int32_t>(value.template get<uint64_t>());
    }
    if (value.is_number_integer()) {
      const int64_t v = value.template get<int64_t>();
      if (v < kMin || v > kMax) Refuse(where, value.dump() + " is outside the 32-bit range");
      return static_cast<int32_t>(v);
    }
    if (value.is_number_float()) {
      if (!allowWholeFloat) Refuse(where, "must be a whole number, not " + value.dump());
      const double x = value.template get<double>();
      if (!(x >= static_cast<double>(kMin) && x <= static_cast<double>(kMax))) {
        Refuse(where, value.dump() + " is outside the 32-bit range");
      }
      if (std::trunc(x) != x) Refuse(where, value.dump() + " is not a whole number");
      return static_cast<int32_t>(x);
    }
    Refuse(where, "must be a whole number, not " + std::string(value.type_name()));
  }

  // A JSON array of at most LevelConfigLimits::MaxArrayLength values, each read by
  // `read(element, "<where>[i]")`.
  template <typename Element, typename Json, typename ReadElement>
  std::vector<Element> Array(const Json& value, std::string_view where,
                             const ReadElement& read) const {
    if (!value.is_array()) {
      Refuse(where, "must be an array, not " + std::string(value.type_name()));
    }
    if (value.size() > static_cast<std::size_t>(LevelConfigLimits::MaxArrayLength)) {
      Refuse(where, "holds " + std::to_string(value.size()) + " entries, more than the limit of " +
                        std::to_string(LevelConfigLimits::MaxArrayLength));
    }
    std::vector<Element> result;
    result.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
      result.push_back(read(value[i], std::string(where) + "[" + std::to_string(i) + "]"));
    }
    return result;
  }

 private:
  std::string_view record_;
};

}  // namespace simulation
