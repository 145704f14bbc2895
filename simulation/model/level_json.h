#pragma once

// The JSON forms of the records a recorded level carries: the level configuration, the level
// definition and the level set-up. Each is one JSON object whose keys are the member names, in
// declaration order.
//
// Values:
// - FixedQ16: a JSON number holding exactly raw / 65536 (every raw value is a double, and
//   the writer prints the shortest text that reads back as that double), so reading gives
//   back the same raw value. The reader takes whole numbers in -32768..32767 as such and
//   truncates other numbers toward zero, as LevelConfig::FromJson does.
// - int32: a JSON whole number in the 32-bit range.
// - bool: true or false; string: a JSON string.
// - LevelSetup::Seed: a JSON unsigned integer (0..2^64 - 1), never a float.
// - arrays: JSON arrays of at most LevelConfigLimits::MaxArrayLength values.
//
// The definition and set-up readers refuse a missing field, a value of the wrong type or range
// and a key that names no field, with LevelJsonException naming the field
// ("LevelDefinition.RockMinY: must be a number, not string"). Configurations are read by
// LevelConfig::FromJson, which throws LevelConfigException.

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"

namespace simulation {

// A definition or set-up object that cannot be read; the message names the field.
class LevelJsonException : public std::runtime_error {
 public:
  explicit LevelJsonException(const std::string& message) : std::runtime_error(message) {}
};

// The JSON type of these forms: objects keep their keys in the order written.
using LevelJson = nlohmann::ordered_json;

// Every member of the configuration, in declaration order; LevelConfig::FromJson of its text
// gives back an equal configuration.
LevelJson LevelConfigToJson(const LevelConfig& config);
// LevelConfig::FromJson of the object, after checking that it holds every member and no other
// key (LevelConfigException naming the member otherwise).
LevelConfig LevelConfigFromJsonStrict(const LevelJson& object);

LevelJson LevelDefinitionToJson(const LevelDefinition& definition);
// Every field required.
LevelDefinition LevelDefinitionFromJson(const LevelJson& object);

LevelJson LevelSetupToJson(const LevelSetup& setup);
// Every field required.
LevelSetup LevelSetupFromJson(const LevelJson& object);
// The fields present replace those of `base`; missing fields keep base's values.
LevelSetup LevelSetupFromJson(const LevelJson& object, const LevelSetup& base);

}  // namespace simulation
