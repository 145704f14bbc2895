#pragma once

// LevelPreset: a ready-made level launch as a data asset: the campaign definition it plays, which
// of that definition's named configuration overrides apply, the level set-up values and the
// condition under which the player may start it. A screen that launches a preset asks for its
// definition, the level configuration and the overrides, builds the LevelSetup from the set-up
// values and hands everything to the scene loader.
//
//   Ref<LevelPreset> preset = Resources::Load<LevelPreset>("Presets/standard");
//   if (!preset->IsUnlocked()) return;
//   auto definition = preset->LoadDefinition();
//   LevelConfig config = preset->LoadLevelConfig(*definition);
//   std::vector<ModifierEntry> overrides = preset->SelectOverrides(*definition);
//
// The definition's JSON text carries, beside the campaign definition, the name of its level
// configuration (kLevelConfigNameKey, a text asset under GameSession::kConfigPrefix) and its
// named configuration overrides (kOverridesKey: a list of {"Name": text, "Modifiers": [...]},
// each modifier of a known kind and naming a member of LevelConfig). Every call reads afresh;
// nothing is cached. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/scriptable_object.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/model/level_config.h"

namespace frontend {

// A campaign definition with what only the front end reads of its text.
struct PresetDefinition {
  std::shared_ptr<const simulation::CampaignDefinition> Campaign;
  // The level configuration's text asset under GameSession::kConfigPrefix.
  std::string LevelConfigName;
  std::vector<ModifierEntry> ConfigOverrides;
};

struct LevelPreset final : platform::engine::ScriptableObject {
  // The keys of the definition text that only the front end reads.
  static constexpr const char* kLevelConfigNameKey = "LevelConfigName";
  static constexpr const char* kOverridesKey = "ConfigOverrides";

  // The resource path of the definition's JSON text asset.
  std::string definitionText;
  // The set-up values that the launching screens read.
  int32_t startValue = 0;
  int32_t valueA = 0;
  int32_t valueB = 0;
  int32_t valueC = 0;
  int32_t valueD = 0;
  std::string text;
  bool flag = false;
  // The names of the definition's overrides that apply, in order.
  std::vector<std::string> overrideNames;
  // The unlock condition: flagKind, the profile's first won-campaign flag (FlagA); else
  // countKind, a best stage of family A above 1; else a best stage of family B of at least
  // threshold.
  int32_t threshold = 0;
  bool flagKind = false;
  bool countKind = false;

  std::string_view GetTypeName() const override { return "LevelPreset"; }
  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    return std::make_tuple(
        JsonField("definitionText", &LevelPreset::definitionText),
        JsonField("startValue", &LevelPreset::startValue),
        JsonField("valueA", &LevelPreset::valueA), JsonField("valueB", &LevelPreset::valueB),
        JsonField("valueC", &LevelPreset::valueC), JsonField("valueD", &LevelPreset::valueD),
        JsonField("text", &LevelPreset::text), JsonField("flag", &LevelPreset::flag),
        JsonField("overrideNames", &LevelPreset::overrideNames),
        JsonField("threshold", &LevelPreset::threshold),
        JsonField("flagKind", &LevelPreset::flagKind),
        JsonField("countKind", &LevelPreset::countKind));
  }

  // A missing text asset is std::logic_error; a text that does not read throws the campaign
  // reader's error, or LaunchInputException for the overrides.
  std::shared_ptr<const PresetDefinition> LoadDefinition() const;
  // GameSession::LoadConfigText of the definition's level configuration name.
  simulation::LevelConfig LoadLevelConfig(const PresetDefinition& definition) const;
  // The first override of each listed name, in the order of the names (a name listed twice
  // gives its entry twice). A name the definition lacks is logged as a warning and skipped.
  std::vector<ModifierEntry> SelectOverrides(const PresetDefinition& definition) const;
  bool IsUnlocked() const;
};

}  // namespace frontend
