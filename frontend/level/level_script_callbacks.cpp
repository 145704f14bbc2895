// LevelScript: the small callbacks it hands to promises, popups and list searches.

#include <string>

#include "frontend/app/campaign_session.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/level_script.h"
#include "simulation/level/level_simulation.h"

namespace frontend {

// Forwards scene changes, deletion of the suspended level and campaign results to the app's
// session classes. The static functions hold no level and look up the launch or campaign state
// when they run, while SubmitLevelResult reads this level's own simulation.
void LevelScript::RestartLevelAction() { SceneLoader::ReloadCurrentLevel(); }

void LevelScript::ReturnToMenuAction() { SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone); }

void LevelScript::LaunchReplayAction(const StoredReplay& replay) {
  SceneLoader::LaunchReplay(replay);
}

void LevelScript::DiscardSuspendedAction() { SaveManager::DeleteSuspendedLevel(); }

// Only seeds are compared, so two set-ups with seed 7 but different start money both match;
// without a launch set-up no entry matches.
bool LevelScript::IsCurrentLevel(const SeedBestEntry& entry) {
  const LaunchState& launch = SceneLoader::State();
  return launch.LevelSetup.has_value() && entry.Seed == launch.LevelSetup->Seed;
}

// Throws at once, instead of returning a failed promise, when there are no statistics. A level
// without a recorder submits an empty command list.
Promise<> LevelScript::SubmitLevelResult() {
  if (simulation_ == nullptr || !simulation_->HasStatistics()) {
    throw std::logic_error("LevelScript: a level result needs a level with statistics");
  }
  const simulation::LevelStatistics& statistics = *simulation_->Statistics();
  const auto& recorder = simulation_->Recorder();
  const std::vector<simulation::RecordedCommand> commands =
      recorder == nullptr ? std::vector<simulation::RecordedCommand>{} : recorder->Commands;
  return CampaignSession::Current().CreateLevelResult(statistics.ComputeProfit(), commands,
                                                      !statistics.LastArtifactKey.empty(),
                                                      statistics.LastArtifactKey);
}

void LevelScript::ApplyDefinitionIfSlot(int32_t slot, const std::string& definition) {
  CampaignSession& campaign = CampaignSession::Current();
  // The slot may have changed since the result was requested; another slot's definition must stay
  // untouched.
  if (campaign.CurrentSlot() != slot) return;
  if (campaign.Definition() != definition) campaign.SetDefinition(definition);
}

}  // namespace frontend
