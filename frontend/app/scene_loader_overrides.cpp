// SceneLoader: configuration overrides and the checks of launch inputs from outside.

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/app/replay_rules_error.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/debug.h"
#include "simulation/core/fixed_point.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/property_modifier.h"

namespace frontend {

using platform::engine::Debug;
using simulation::LevelConfig;
using simulation::ModifierDefinition;

namespace {

// Builds the modifier that the definition's type name stands for and changes config in place.
// CreateModifier throws on a type name it does not know, which is what CheckModifiers relies on,
// so an unchecked definition can throw here after earlier ones have already changed config.
void Apply(LevelConfig& config, const ModifierDefinition& definition) {
  definition.CreateModifier()->Apply(config);
}

}  // namespace

// Cuts at each comma and keeps empty parts: "a,,b" gives "a", "" and "b", and "a," ends with an
// empty part. Empty text gives one empty id, not an empty list. Spaces are kept, so "a, b" yields
// " b".
std::vector<std::string> SceneLoader::SplitIds(std::string_view ids) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = ids.find(',', start);
    if (comma == std::string_view::npos) {
      parts.emplace_back(ids.substr(start));
      return parts;
    }
    parts.emplace_back(ids.substr(start, comma - start));
    start = comma + 1;
  }
}

// Works in list order, entry by entry, so a later modifier acts on the values the earlier ones
// left.
void SceneLoader::ApplyConfigOverrides(LevelConfig& config,
                                       std::span<const ModifierEntry> entries) {
  for (const ModifierEntry& entry : entries) {
    for (const ModifierDefinition& definition : entry.Modifiers) Apply(config, definition);
  }
}

std::shared_ptr<const simulation::CampaignDefinition> SceneLoader::FindChallengeDefinition() {
  for (const auto& definition : GameSession::Definitions()) {
    if (definition && definition->Name == kChallengeDefinitionName) return definition;
  }
  return nullptr;
}

// The definition is looked up before anything changes, so this failure leaves config as it was. It
// throws even for empty ids.
void SceneLoader::ApplyOverrideRecord(LevelConfig& config, std::string_view ids) {
  const auto definition = FindChallengeDefinition();
  if (!definition) {
    throw std::runtime_error(std::string("SceneLoader: no campaign definition named '") +
                             kChallengeDefinitionName + "' holds the upgrade items");
  }
  const std::vector<std::string> parts = SplitIds(ids);
  const std::set<std::string> wanted(parts.begin(), parts.end());
  // The shop's item order decides the order of application, not the order of the ids. With items
  // a, b and the ids "b,a,b", a is applied first, then b once, since the set drops the repeat. An
  // id that no item carries is passed over.
  for (const simulation::ShopItem& item : definition->ShopItems) {
    if (!wanted.contains(item.Id)) continue;
    for (const ModifierDefinition& modifier : item.Modifiers) Apply(config, modifier);
  }
}

void SceneLoader::ShowLaunchError(const std::exception& why) {
  Debug::LogError(std::string("SceneLoader: the level cannot be launched: ") + why.what());
  // The pointer form of the cast gives null for other exceptions instead of throwing. The full
  // reason goes to the log; the player sees one of two translated messages.
  const bool otherRules = dynamic_cast<const ReplayRulesError*>(&why) != nullptr;
  GlobalPopup::ShowMessage(
      Localization::Get(otherRules ? ReplayRulesError::kMessageKey : kLaunchErrorKey));
}

// ---- LaunchInputs ----

std::size_t LaunchInputs::MaxCommandLogTextLength() {
  // Turns the cap on decoded bytes into a cap on text length, so ReadCommandLog can refuse a log
  // before decoding it.
  return simulation::BinaryRecordIO::MaxCommandLogTextLength(
      simulation::BinaryRecordIO::MaxCommandLogBytes);
}

LevelConfig LaunchInputs::ReadConfig(std::string_view text) {
  if (text.size() > kMaxConfigTextBytes) {
    throw LaunchInputException("the level configuration holds " + std::to_string(text.size()) +
                               " bytes, more than " + std::to_string(kMaxConfigTextBytes));
  }
  // Parser and range failures leave as LaunchInputException, so a caller has one type to catch.
  try {
    return LevelConfig::FromJson(text);
  } catch (const std::exception& e) {
    throw LaunchInputException(std::string("the level configuration does not read: ") + e.what());
  }
}

std::vector<simulation::RecordedCommand> LaunchInputs::ReadCommandLog(std::string_view text) {
  if (text.size() > MaxCommandLogTextLength()) {
    throw LaunchInputException("the command log holds " + std::to_string(text.size()) +
                               " characters, more than " +
                               std::to_string(MaxCommandLogTextLength()));
  }
  std::vector<simulation::RecordedCommand> commands;
  try {
    commands = simulation::BinaryRecordIO::DecodeCommandLog(text);
    // Runs inside the try so that a log which decodes but breaks the replayer's rules is reported
    // like one that does not decode.
    simulation::CommandReplayer::ValidateLog(commands, 0);
  } catch (const std::exception& e) {
    throw LaunchInputException(std::string("the command log does not read: ") + e.what());
  }
  return commands;
}

std::vector<ModifierDefinition> LaunchInputs::ReadModifierList(std::string_view text) {
  std::vector<ModifierDefinition> modifiers;
  // Empty text means no modifiers and is no error, whereas text of spaces alone fails the list
  // check below.
  if (text.empty()) return modifiers;
  if (text.size() > kMaxConfigTextBytes) {
    throw LaunchInputException("the modifier list holds " + std::to_string(text.size()) +
                               " bytes, more than " + std::to_string(kMaxConfigTextBytes));
  }
  // With exceptions off, malformed text gives a discarded value, which is not an array, so bad
  // syntax and a wrong root share one error.
  const nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
  if (!list.is_array()) throw LaunchInputException("the modifier list is not a JSON list");
  if (list.size() > kMaxModifiers) {
    throw LaunchInputException("the modifier list holds more than " +
                               std::to_string(kMaxModifiers) + " modifiers");
  }
  for (std::size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& item = list[i];
    const std::string where = "modifier " + std::to_string(i);
    if (!item.is_object()) throw LaunchInputException(where + " is not an object");
    // Hides the parameter of the same name, which has been parsed by now. A missing key and a
    // value that is not a string are refused alike.
    const auto text = [&](const char* key) {
      const auto found = item.find(key);
      if (found == item.end() || !found->is_string()) {
        throw LaunchInputException(where + " has no text " + key);
      }
      return found->get<std::string>();
    };
    ModifierDefinition modifier;
    modifier.TypeName = text("TypeName");
    modifier.PropertyName = text("PropertyName");
    const auto value = item.find("Value");
    if (value == item.end() || !value->is_number()) {
      throw LaunchInputException(where + " has no number Value");
    }
    const double number = value->get<double>();
    // The scalar kinds take a decimal value, the array-element kind a whole number.
    const bool isArray = modifier.TypeName == simulation::PropertyArrayElementModifier::TypeName;
    const double limit = isArray ? 2147483647.0 : 32767.0;
    // The range is checked before the conversions below, which could not hold a larger number. The
    // limit is the same on both sides, so -2147483648 is refused too. For an array element the
    // JSON form counts: 3 passes, 3.0 does not.
    if (!std::isfinite(number) || std::fabs(number) > limit ||
        (isArray && value->is_number_float())) {
      throw LaunchInputException(where + " has a Value out of range");
    }
    modifier.Value = isArray ? value->get<int32_t>() : simulation::FixedQ16::FromDouble(number).raw;
    if (const auto index = item.find("Index"); index != item.end()) {
      // Compared as 64-bit before it is narrowed, so a large number cannot wrap into the range.
      // Without the key, Index keeps its default.
      if (!index->is_number_integer() || index->get<int64_t>() < 0 ||
          index->get<int64_t>() > simulation::LevelConfigLimits::MaxArrayLength) {
        throw LaunchInputException(where + " has an Index out of range");
      }
      modifier.Index = index->get<int32_t>();
    }
    modifiers.push_back(std::move(modifier));
  }
  CheckModifiers(modifiers);
  return modifiers;
}

// Tests names only: the type by building a modifier and dropping it, the member by looking it up
// in the configuration's field table. Value and Index are not examined. An empty span passes.
void LaunchInputs::CheckModifiers(std::span<const ModifierDefinition> modifiers) {
  if (modifiers.size() > kMaxModifiers) {
    throw LaunchInputException("more than " + std::to_string(kMaxModifiers) + " modifiers");
  }
  const auto& table = GetFieldTable(std::type_identity<LevelConfig>{});
  for (const ModifierDefinition& modifier : modifiers) {
    try {
      (void)modifier.CreateModifier();
    } catch (const std::exception&) {
      throw LaunchInputException("\"" + modifier.TypeName + "\" names no modifier");
    }
    if (table.Find(modifier.PropertyName) == nullptr) {
      throw LaunchInputException("\"" + modifier.PropertyName +
                                 "\" names no member of the level configuration");
    }
  }
}

void LaunchInputs::CheckModifiers(std::span<const ModifierEntry> entries) {
  // The cap on the count holds for each entry by itself, not for their sum.
  for (const ModifierEntry& entry : entries) CheckModifiers(entry.Modifiers);
}

void LaunchInputs::CheckModifiers(std::span<const simulation::ShopItem> items) {
  for (const simulation::ShopItem& item : items) CheckModifiers(item.Modifiers);
}

}  // namespace frontend
