/*
 * Turns a JSON object into a LevelConfig and refuses one that the simulation cannot run. Both
 * entry points check that they hold an object and then share ReadMembers, which walks the member
 * list, lets each member's C++ type pick the ReadMember overload, and validates the result before
 * handing it back. Whether a value is acceptable on its own is decided by kReader; rules that span
 * members belong to Validate.
 */
#include "simulation/model/level_config.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/model/json_values.h"

namespace simulation {

namespace {

constexpr JsonValueReader<LevelConfigException> kReader("LevelConfig");

// Integer members take whole floats too (3.0): configurations are written by hand.
template <typename Json>
void ReadMember(const Json& value, std::string_view name, FixedQ16& member) {
  member = kReader.Fixed(value, name);
}
template <typename Json>
void ReadMember(const Json& value, std::string_view name, int32_t& member) {
  member = kReader.Int32(value, name, /*allowWholeFloat=*/true);
}
template <typename Json>
void ReadMember(const Json& value, std::string_view name, std::vector<FixedQ16>& member) {
  member = kReader.Array<FixedQ16>(
      value, name, [](const Json& v, std::string_view where) { return kReader.Fixed(v, where); });
}
template <typename Json>
void ReadMember(const Json& value, std::string_view name, std::vector<int32_t>& member) {
  // The name handed down carries the index, so a bad second entry is reported as "PeriodDays[1]".
  member = kReader.Array<int32_t>(value, name, [](const Json& v, std::string_view where) {
    return kReader.Int32(v, where, /*allowWholeFloat=*/true);
  });
}

// Reads the members present in a JSON object; FromJson has checked it is one.
template <typename Object>
LevelConfig ReadMembers(const Object& document) {
  LevelConfig config;
// The member name is also the JSON key and the name in messages, so renaming a member changes the
// accepted text.
#define LEVEL_CONFIG_READ(type, name)                               \
  if (const auto it = document.find(#name); it != document.end()) { \
    ReadMember(*it, #name, config.name);                            \
  }
  LEVEL_CONFIG_MEMBERS(LEVEL_CONFIG_READ)
#undef LEVEL_CONFIG_READ
  LevelConfig::Validate(config, LevelConfigLimits::DefaultMarketCount);
  return config;
}

}  // namespace

LevelConfig LevelConfig::FromJson(std::string_view text) {
  using Json = nlohmann::json;
  Json document;
  // Catches the library's base exception, since a number such as 1e400 raises its out-of-range
  // type instead of a parse error.
  try {
    document = Json::parse(text.begin(), text.end());
  } catch (const Json::exception& e) {
    throw LevelConfigException(std::string("LevelConfig: malformed JSON: ") + e.what());
  }
  if (!document.is_object()) {
    throw LevelConfigException("LevelConfig: the text must be a JSON object, not " +
                               std::string(document.type_name()));
  }
  return ReadMembers(document);
}

LevelConfig LevelConfig::FromJsonObject(const nlohmann::ordered_json& object) {
  if (!object.is_object()) {
    throw LevelConfigException("LevelConfig: must be a JSON object, not " +
                               std::string(object.type_name()));
  }
  return ReadMembers(object);
}

}  // namespace simulation
