/*
 * Converts level configurations, definitions and set-ups to JSON objects and back. Writing expands
 * each record's field macro into one ToJson call per member, with the overload picked by the
 * member's type. Reading a definition or set-up first checks the keys and then expands the same
 * macro into FieldReader::Field calls, which end in the Read overload for the member's type.
 * Configurations take a different path: only their keys are checked here, and
 * LevelConfig::FromJsonObject reads the values. A reader either returns a complete record or
 * throws.
 */
#include "simulation/model/level_json.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/model/json_values.h"
#include "simulation/model/level_record_fields.h"

namespace simulation {

namespace {

// --- writing ---

// raw / 65536 is exact in a double; the JSON writer prints a text that reads back to it.
LevelJson ToJson(FixedQ16 v) { return LevelJson(v.ToDouble()); }
LevelJson ToJson(int32_t v) { return LevelJson(v); }
// Kept unsigned so that a seed above 2^63 - 1 is written as itself and not as a negative number.
LevelJson ToJson(uint64_t v) { return LevelJson(v); }
// Without this overload a bool would promote to int and be written as 1 or 0, which the bool
// reader refuses.
LevelJson ToJson(bool v) { return LevelJson(v); }
LevelJson ToJson(const std::string& v) { return LevelJson(v); }
// Starting from an explicit array makes an empty vector come out as [] rather than null.
template <typename T>
LevelJson ToJson(const std::vector<T>& values) {
  LevelJson array = LevelJson::array();
  for (const T& v : values) array.push_back(ToJson(v));
  return array;
}

// --- reading (definition and set-up) ---

class FieldReader {
 public:
  // Only a view of the record name is kept, so the text must outlive the reader; the callers here
  // pass string literals.
  explicit FieldReader(std::string_view record) : values_(record), record_(record) {}

  // Throws, with a message such as "LevelSetup.Seed: -1 is negative". Being noreturn, it lets the
  // Read overloads go on without a return after a refusal.
  [[noreturn]] void Refuse(std::string_view field, std::string_view reason) const {
    values_.Refuse(field, reason);
  }

  void Read(const LevelJson& value, std::string_view field, FixedQ16& out) const {
    out = values_.Fixed(value, field);
  }

  void Read(const LevelJson& value, std::string_view field, int32_t& out) const {
    out = values_.Int32(value, field, /*allowWholeFloat=*/false);
  }

  void Read(const LevelJson& value, std::string_view field, uint64_t& out) const {
    // The unsigned test has to come first, since is_number_integer is also true for unsigned
    // values. The parser stores non-negative integers as unsigned and turns one beyond 2^64 - 1
    // into a float, so 18446744073709551616 ends at the last refusal.
    if (value.is_number_unsigned()) {
      out = value.get<uint64_t>();
      return;
    }
    if (value.is_number_integer()) Refuse(field, value.dump() + " is negative");
    Refuse(field, "must be an unsigned whole number, not " + Describe(value));
  }

  void Read(const LevelJson& value, std::string_view field, bool& out) const {
    if (!value.is_boolean()) {
      Refuse(field, "must be true or false, not " + std::string(value.type_name()));
    }
    out = value.get<bool>();
  }

  void Read(const LevelJson& value, std::string_view field, std::string& out) const {
    if (!value.is_string()) {
      Refuse(field, "must be a string, not " + std::string(value.type_name()));
    }
    out = value.get<std::string>();
  }

  template <typename T>
  void Read(const LevelJson& value, std::string_view field, std::vector<T>& out) const {
    // Array supplies each element with its own position as the field name, so a bad second count
    // is reported as "OutlinePointCounts[1]". The inner Read picks the overload for T and either
    // sets result or throws, so result is never returned unset.
    out = values_.template Array<T>(value, field,
                                    [this](const LevelJson& element, std::string_view where) {
                                      T result;
                                      Read(element, where, result);
                                      return result;
                                    });
  }

  // The object must be a JSON object whose keys all name fields.
  void CheckKeys(const LevelJson& object, const std::set<std::string_view>& fields) const {
    // Checked before the loop because an empty array has no keys to object to; it would pass and
    // then look like an object with no fields present.
    if (!object.is_object()) {
      throw LevelJsonException(std::string(record_) + ": must be a JSON object, not " +
                               std::string(object.type_name()));
    }
    for (const auto& item : object.items()) {
      if (fields.count(item.key()) == 0) Refuse(item.key(), "names no field");
    }
  }

  // Reads the field when present; a missing field is refused when required.
  template <typename T>
  void Field(const LevelJson& object, std::string_view name, T& out, bool required) const {
    // A missing optional field leaves out untouched, which is how a partial set-up keeps its base
    // values. A key whose value is null counts as present and goes to Read.
    const auto it = object.find(name);
    if (it == object.end()) {
      if (required) Refuse(name, "is missing");
      return;
    }
    Read(*it, name, out);
  }

 private:
  // Shows a float by its value, as in "not 1.0", because the type name "number" would not explain
  // the refusal; other values are shown by type, as in "not string".
  static std::string Describe(const LevelJson& value) {
    if (value.is_number_float()) return value.dump();
    return value.type_name();
  }

  // The template argument sets which exception the shared value reader throws.
  JsonValueReader<LevelJsonException> values_;
  std::string_view record_;
};

}  // namespace

LevelJson LevelConfigToJson(const LevelConfig& config) {
  LevelJson object = LevelJson::object();
#define LEVEL_CONFIG_WRITE(type, name) object[#name] = ToJson(config.name);
  LEVEL_CONFIG_MEMBERS(LEVEL_CONFIG_WRITE)
#undef LEVEL_CONFIG_WRITE
  return object;
}

LevelConfig LevelConfigFromJsonStrict(const LevelJson& object) {
  if (!object.is_object()) {
    throw LevelConfigException("LevelConfig: must be a JSON object, not " +
                               std::string(object.type_name()));
  }
  // The views point at string literals, so the set can stay alive for the whole run.
  static const std::set<std::string_view> kMembers = {
#define LEVEL_CONFIG_NAME(type, name) #name,
      LEVEL_CONFIG_MEMBERS(LEVEL_CONFIG_NAME)
#undef LEVEL_CONFIG_NAME
  };
  // Unknown keys are looked for before missing ones, so a misspelled member is reported by the
  // spelling found in the object, not as the absence of the right one.
  for (const auto& item : object.items()) {
    if (kMembers.count(item.key()) == 0) {
      throw LevelConfigException("LevelConfig." + item.key() + ": names no member");
    }
  }
#define LEVEL_CONFIG_REQUIRE(type, name)                             \
  if (!object.contains(#name)) {                                     \
    throw LevelConfigException("LevelConfig." #name ": is missing"); \
  }
  LEVEL_CONFIG_MEMBERS(LEVEL_CONFIG_REQUIRE)
#undef LEVEL_CONFIG_REQUIRE
  return LevelConfig::FromJsonObject(object);
}

LevelJson LevelDefinitionToJson(const LevelDefinition& definition) {
  LevelJson object = LevelJson::object();
#define LEVEL_DEFINITION_WRITE(type, name) object[#name] = ToJson(definition.name);
  LEVEL_DEFINITION_FIELDS(LEVEL_DEFINITION_WRITE)
#undef LEVEL_DEFINITION_WRITE
  return object;
}

LevelDefinition LevelDefinitionFromJson(const LevelJson& object) {
  const FieldReader reader("LevelDefinition");
  static const std::set<std::string_view> kFields = {
#define LEVEL_DEFINITION_NAME(type, name) #name,
      LEVEL_DEFINITION_FIELDS(LEVEL_DEFINITION_NAME)
#undef LEVEL_DEFINITION_NAME
  };
  reader.CheckKeys(object, kFields);
  // Starts all zero; since each listed field is required, each is overwritten or the read throws.
  LevelDefinition definition;
#define LEVEL_DEFINITION_READ(type, name) reader.Field(object, #name, definition.name, true);
  LEVEL_DEFINITION_FIELDS(LEVEL_DEFINITION_READ)
#undef LEVEL_DEFINITION_READ
  return definition;
}

LevelJson LevelSetupToJson(const LevelSetup& setup) {
  LevelJson object = LevelJson::object();
#define LEVEL_SETUP_WRITE(type, name) object[#name] = ToJson(setup.name);
  LEVEL_SETUP_FIELDS(LEVEL_SETUP_WRITE)
#undef LEVEL_SETUP_WRITE
  return object;
}

namespace {

// Shared by both set-up readers. It works on a copy, so base is unchanged whether the read
// succeeds or throws, and unknown keys are refused even when fields are optional.
LevelSetup ReadSetup(const LevelJson& object, const LevelSetup& base, bool required) {
  const FieldReader reader("LevelSetup");
  static const std::set<std::string_view> kFields = {
#define LEVEL_SETUP_NAME(type, name) #name,
      LEVEL_SETUP_FIELDS(LEVEL_SETUP_NAME)
#undef LEVEL_SETUP_NAME
  };
  reader.CheckKeys(object, kFields);
  LevelSetup setup = base;
#define LEVEL_SETUP_READ(type, name) reader.Field(object, #name, setup.name, required);
  LEVEL_SETUP_FIELDS(LEVEL_SETUP_READ)
#undef LEVEL_SETUP_READ
  return setup;
}

}  // namespace

LevelSetup LevelSetupFromJson(const LevelJson& object) {
  // With every field required, no value of the default set-up handed in as base survives into the
  // result.
  return ReadSetup(object, LevelSetup(), true);
}

LevelSetup LevelSetupFromJson(const LevelJson& object, const LevelSetup& base) {
  return ReadSetup(object, base, false);
}

}  // namespace simulation
