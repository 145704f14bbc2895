#include "frontend/app/level_preset.h"

#include <stdexcept>

#include "platform/engine/core/resources.h"
#include "platform/engine/core/text_asset.h"
#include "simulation/campaign/campaign_definition_json.h"

namespace frontend {

std::shared_ptr<const simulation::CampaignDefinition> LevelPreset::LoadDefinition() const {
  const auto asset = platform::engine::Resources::Load<platform::engine::TextAsset>(definitionText);
  if (!asset) throw std::logic_error("LevelPreset: no definition text at '" + definitionText + "'");
  return std::make_shared<const simulation::CampaignDefinition>(
      simulation::ReadCampaignDefinitionJson(asset->text()));
}

simulation::LevelConfig LevelPreset::LoadLevelConfig(
    const simulation::CampaignDefinition& definition) const {
  return simulation::LevelConfig::FromJson(definition.LevelConfigJson);
}

std::vector<ModifierEntry> LevelPreset::SelectOverrides(
    const simulation::CampaignDefinition&) const {
  return {};
}

}  // namespace frontend
