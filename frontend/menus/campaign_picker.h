#pragma once

// A menu component that offers campaign definitions (JSON text assets) in a drop-down and starts
// a new campaign of the one chosen.
//
//   picker->entries = {{"Short", shortAsset}, {"Full", fullAsset}};
//   // Start: one option per entry, in order, after the options already there
//   picker->LaunchSelected();   // the chosen definition, a random seed, a new session
//
// A definition that does not read fails the launch with the reader's error; nothing starts.
// With options present before the start-up the drop-down's index no longer matches the entries:
// such a scene is not supported (an index without an entry throws std::out_of_range).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/text_asset.h"
#include "platform/engine/ui/dropdown.h"
#include "simulation/campaign/campaign_definition.h"

namespace frontend {

struct CampaignPickerEntry {
  std::string name;
  platform::engine::Ref<platform::engine::TextAsset> definitionAsset;
};

class CampaignPicker final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CampaignPicker);

  // The player name and save name of the campaigns it starts.
  static constexpr std::string_view kPlayerName = "";
  static constexpr std::string_view kSaveName = "picked";

  std::vector<CampaignPickerEntry> entries;
  platform::engine::Ref<platform::engine::Dropdown> dropdown;

  void LaunchSelected();
  static std::shared_ptr<const simulation::CampaignDefinition> ParseDefinition(
      const platform::engine::Ref<platform::engine::TextAsset>& asset);

 protected:
  void Start() override;
};

}  // namespace frontend
