/*
 * Fills a drop-down with campaign names and, on launch, turns the picked option's index into an
 * entry, reads that entry's JSON and hands the definition to SceneLoader. The index is the only
 * link between option and entry, so entries must keep their order after Start.
 */
#include "frontend/menus/campaign_picker.h"

#include <stdexcept>

#include "frontend/app/scene_loader.h"
#include "simulation/campaign/campaign_definition_json.h"

namespace frontend {

void CampaignPicker::Start() {
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (const auto& entry : entries) names.push_back(entry.name);
  if (dropdown) dropdown->AddOptions(names);
}

std::shared_ptr<const simulation::CampaignDefinition> CampaignPicker::ParseDefinition(
    const platform::engine::Ref<platform::engine::TextAsset>& asset) {
  if (!asset) throw std::invalid_argument("CampaignPicker: an entry has no definition asset");
  return std::make_shared<const simulation::CampaignDefinition>(
      simulation::ReadCampaignDefinitionJson(asset->text()));
}

void CampaignPicker::LaunchSelected() {
  // Without a drop-down the first entry is launched; with no entries at all even index 0 is
  // refused below.
  const int32_t index = dropdown ? dropdown->value() : 0;
  if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) {
    throw std::out_of_range("CampaignPicker: no entry for option " + std::to_string(index));
  }
  const auto definition = ParseDefinition(entries[static_cast<std::size_t>(index)].definitionAsset);
  SceneLoader::LaunchNewCampaign(definition, std::string(kPlayerName), std::string(kSaveName));
}

}  // namespace frontend
