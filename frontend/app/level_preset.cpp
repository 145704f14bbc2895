/*
 * Loads a preset's definition text and answers which overrides apply and whether the player may
 * start it. The same text is read twice, first by the campaign reader and then here for the
 * configuration name and the overrides, and the two results travel together in one
 * PresetDefinition. The caller passes that object back to LoadLevelConfig and SelectOverrides. An
 * error in the text throws, while a wanted override that the definition lacks only logs a warning.
 */
#include "frontend/app/level_preset.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "frontend/app/game_session.h"
#include "frontend/core/save_profile.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/text_asset.h"
#include "simulation/campaign/campaign_definition_json.h"

namespace frontend {
namespace {

using platform::engine::Debug;

// The front end's part of a definition text: the level configuration's name and the overrides,
// each modifier checked against the known kinds and LevelConfig's members.
void ReadFrontEndPart(std::string_view text, PresetDefinition& definition) {
  // With exceptions switched off, a syntax error yields a discarded value, which is no object, so
  // broken JSON and a wrong top-level type both end in the exception below.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object()) throw LaunchInputException("the definition text is not a JSON object");
  // An absent key leaves the name empty; a key of another type is refused.
  if (const auto name = root.find(LevelPreset::kLevelConfigNameKey); name != root.end()) {
    if (!name->is_string()) {
      throw LaunchInputException(std::string(LevelPreset::kLevelConfigNameKey) + " is not a text");
    }
    definition.LevelConfigName = name->get<std::string>();
  }
  const auto overrides = root.find(LevelPreset::kOverridesKey);
  if (overrides == root.end()) return;
  if (!overrides->is_array()) {
    throw LaunchInputException(std::string(LevelPreset::kOverridesKey) + " is not a JSON list");
  }
  for (std::size_t i = 0; i < overrides->size(); ++i) {
    const nlohmann::json& item = (*overrides)[i];
    const std::string where =
        std::string(LevelPreset::kOverridesKey) + "[" + std::to_string(i) + "]";
    // A list item that is not an object takes the end iterator and so fails the same test as an
    // item without a Name.
    const auto name = item.is_object() ? item.find("Name") : item.end();
    if (name == item.end() || !name->is_string()) {
      throw LaunchInputException(where + " has no text Name");
    }
    ModifierEntry entry;
    entry.Name = name->get<std::string>();
    if (const auto modifiers = item.find("Modifiers"); modifiers != item.end()) {
      // ReadModifierList takes text, hence the dump of the parsed part. An override without
      // Modifiers stays valid with an empty list.
      entry.Modifiers = LaunchInputs::ReadModifierList(modifiers->dump());
    }
    // Checked while loading, so one bad modifier refuses the whole definition even if no preset
    // selects that override.
    LaunchInputs::CheckModifiers(entry.Modifiers);
    definition.ConfigOverrides.push_back(std::move(entry));
  }
}

}  // namespace

std::shared_ptr<const PresetDefinition> LevelPreset::LoadDefinition() const {
  const auto asset = platform::engine::Resources::Load<platform::engine::TextAsset>(definitionText);
  if (!asset) throw std::logic_error("LevelPreset: no definition text at '" + definitionText + "'");
  auto definition = std::make_shared<PresetDefinition>();
  // The campaign reader runs first, so its error is the one reported when both parts are bad.
  definition->Campaign = std::make_shared<const simulation::CampaignDefinition>(
      simulation::ReadCampaignDefinitionJson(asset->text()));
  ReadFrontEndPart(asset->text(), *definition);
  return definition;
}

simulation::LevelConfig LevelPreset::LoadLevelConfig(const PresetDefinition& definition) const {
  return GameSession::LoadConfigText(definition.LevelConfigName);
}

std::vector<ModifierEntry> LevelPreset::SelectOverrides(const PresetDefinition& definition) const {
  std::vector<ModifierEntry> selected;
  // The outer loop runs over the wanted names, which sets the result's order; the break keeps the
  // first entry of a repeated name. Names are compared exactly, upper and lower case included.
  for (const std::string& wanted : overrideNames) {
    bool found = false;
    for (const ModifierEntry& entry : definition.ConfigOverrides) {
      if (entry.Name == wanted) {
        selected.push_back(entry);
        found = true;
        break;
      }
    }
    if (!found) {
      Debug::LogWarning("LevelPreset '" + name() + "': the definition has no override named '" +
                        wanted + "'; it is left out");
    }
  }
  return selected;
}

bool LevelPreset::IsUnlocked() const {
  const SaveProfile& profile = SaveProfile::Current();
  // The first kind that is set decides alone: with flagKind on, a clear flag keeps the preset
  // locked whatever the counts are. With neither kind set, a threshold of 0 is met by a ProgressA
  // of 0.
  if (flagKind) return profile.FlagA;
  if (countKind) return profile.ProgressB > 1;
  return profile.ProgressA >= threshold;
}

}  // namespace frontend
