#include "simulation/model/level_config.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace simulation {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Refuse(std::string_view where, std::string_view reason) {
  throw LevelConfigException("LevelConfig." + std::string(where) + ": " + std::string(reason));
}

// A JSON number as a FixedQ16: whole numbers must lie in -32768..32767, other numbers are
// truncated toward zero and must then fit the raw 32-bit range.
FixedQ16 ReadFixed(const Json& value, std::string_view where) {
  if (value.is_number_integer() || value.is_number_unsigned()) {
    constexpr int64_t kMinWhole = -32768;
    constexpr int64_t kMaxWhole = 32767;
    if (value.is_number_unsigned()
            ? value.get<uint64_t>() > static_cast<uint64_t>(kMaxWhole)
            : (value.get<int64_t>() < kMinWhole || value.get<int64_t>() > kMaxWhole)) {
      Refuse(where, value.dump() + " is outside the FixedQ16 range");
    }
    return FixedQ16::FromInt(static_cast<int32_t>(value.get<int64_t>()));
  }
  if (value.is_number_float()) {
    const double x = value.get<double>();
    const double scaled = x * 65536.0;
    // The truncated raw value must fit 32 bits; this also refuses infinities (NaN has no JSON
    // form).
    if (!(scaled > -2147483649.0 && scaled < 2147483648.0)) {
      Refuse(where, value.dump() + " is outside the FixedQ16 range");
    }
    return FixedQ16::FromDouble(x);
  }
  Refuse(where, "must be a number, not " + std::string(value.type_name()));
}

// A JSON number as an int32: a whole number (3 or 3.0) in the 32-bit range.
int32_t ReadInt(const Json& value, std::string_view where) {
  constexpr int64_t kMin = std::numeric_limits<int32_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() > static_cast<uint64_t>(kMax)) {
      Refuse(where, value.dump() + " is outside the 32-bit range");
    }
    return static_cast<int32_t>(value.get<uint64_t>());
  }
  if (value.is_number_integer()) {
    const int64_t v = value.get<int64_t>();
    if (v < kMin || v > kMax) Refuse(where, value.dump() + " is outside the 32-bit range");
    return static_cast<int32_t>(v);
  }
  if (value.is_number_float()) {
    const double x = value.get<double>();
    if (!(x >= static_cast<double>(kMin) && x <= static_cast<double>(kMax))) {
      Refuse(where, value.dump() + " is outside the 32-bit range");
    }
    if (std::trunc(x) != x) Refuse(where, value.dump() + " is not a whole number");
    return static_cast<int32_t>(x);
  }
  Refuse(where, "must be a whole number, not " + std::string(value.type_name()));
}

template <typename Element, typename ReadElement>
std::vector<Element> ReadArray(const Json& value, std::string_view name, ReadElement read) {
  if (!value.is_array()) Refuse(name, "must be an array, not " + std::string(value.type_name()));
  if (value.size() > static_cast<std::size_t>(LevelConfigLimits::MaxArrayLength)) {
    Refuse(name, "holds " + std::to_string(value.size()) + " entries, more than the limit of " +
                     std::to_string(LevelConfigLimits::MaxArrayLength));
  }
  std::vector<Element> result;
  result.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    result.push_back(read(value[i], std::string(name) + "[" + std::to_string(i) + "]"));
  }
  return result;
}

void ReadMember(const Json& value, std::string_view name, FixedQ16& member) {
  member = ReadFixed(value, name);
}
void ReadMember(const Json& value, std::string_view name, int32_t& member) {
  member = ReadInt(value, name);
}
void ReadMember(const Json& value, std::string_view name, std::vector<FixedQ16>& member) {
  member = ReadArray<FixedQ16>(value, name, ReadFixed);
}
void ReadMember(const Json& value, std::string_view name, std::vector<int32_t>& member) {
  member = ReadArray<int32_t>(value, name, ReadInt);
}

}  // namespace

LevelConfig LevelConfig::FromJson(std::string_view text) {
  Json document;
  try {
    document = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    throw LevelConfigException(std::string("LevelConfig: malformed JSON: ") + e.what());
  }
  if (!document.is_object()) {
    throw LevelConfigException("LevelConfig: the text must be a JSON object, not " +
                               std::string(document.type_name()));
  }

  LevelConfig config;
#define LEVEL_CONFIG_READ(type, name)                               \
  if (const auto it = document.find(#name); it != document.end()) { \
    ReadMember(*it, #name, config.name);                            \
  }
  LEVEL_CONFIG_MEMBERS(LEVEL_CONFIG_READ)
#undef LEVEL_CONFIG_READ

  Validate(config, LevelConfigLimits::DefaultMarketCount);
  return config;
}

}  // namespace simulation
