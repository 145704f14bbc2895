#pragma once

// LevelPreset: a ready-made level launch as a data asset: the campaign definition it plays, the
// level configuration, the configuration overrides, the level set-up values and the condition
// under which the player may start it. (A stand-in with what the seed challenge reads, until the
// preset asset lands.)
//
//   Ref<LevelPreset> preset = Resources::Load<LevelPreset>("Presets/standard");
//   auto definition = preset->LoadDefinition();
//   LevelConfig config = preset->LoadLevelConfig(*definition);

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "platform/engine/core/json_utility.h"
#include "platform/engine/core/scriptable_object.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/model/level_config.h"

namespace frontend {

struct LevelPreset final : platform::engine::ScriptableObject {
  // The resource path of the definition's JSON text asset.
  std::string definitionText;
  int32_t startValue = 0;
  int32_t valueA = 0;
  int32_t valueB = 0;
  int32_t valueC = 0;
  int32_t valueD = 0;
  std::string text;
  bool flag = false;
  // Always open (the stand-in has no unlock condition).
  bool unlocked = true;

  std::string_view GetTypeName() const override { return "LevelPreset"; }
  static constexpr auto JsonFields() {
    using platform::engine::JsonField;
    return std::make_tuple(
        JsonField("definitionText", &LevelPreset::definitionText),
        JsonField("startValue", &LevelPreset::startValue),
        JsonField("valueA", &LevelPreset::valueA), JsonField("valueB", &LevelPreset::valueB),
        JsonField("valueC", &LevelPreset::valueC), JsonField("valueD", &LevelPreset::valueD),
        JsonField("text", &LevelPreset::text), JsonField("flag", &LevelPreset::flag),
        JsonField("unlocked", &LevelPreset::unlocked));
  }

  // Throws what reading the definition throws; a missing text asset is std::logic_error.
  std::shared_ptr<const simulation::CampaignDefinition> LoadDefinition() const;
  simulation::LevelConfig LoadLevelConfig(const simulation::CampaignDefinition& definition) const;
  std::vector<ModifierEntry> SelectOverrides(
      const simulation::CampaignDefinition& definition) const;
  bool IsUnlocked() const { return unlocked; }
};

}  // namespace frontend
