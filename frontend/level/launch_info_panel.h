#pragma once

// LaunchInfoPanel: the HUD panel that tells what level is being played, from the launch
// information the launch left in the scene loader (LevelLaunchInfo): a title with the player's
// or challenge's name, a first line by the kind of level (the campaign year, the dates of a timed
// level, the fixed line of a level known by its title), and the running debt.
//
//   panel->levelScript = script;   // the HUD's level
//   panel->titleText = title; panel->firstLineText = line; panel->debtText = debt;
//
// At start it takes the level script (the scene's current one when none is set) and the launch
// information; without launch information it fills nothing. The debt line follows the level's
// debt while a level runs, rewritten only when the debt changes. Main thread only.

#include <optional>

#include "frontend/app/level_launch_info.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/text.h"
#include "simulation/core/fixed_point.h"

namespace frontend {

class LaunchInfoPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LaunchInfoPanel);

  platform::engine::Ref<platform::engine::Text> debtText;
  platform::engine::Ref<platform::engine::Text> titleText;
  platform::engine::Ref<platform::engine::Text> firstLineText;
  // The HUD's level script.
  platform::engine::Ref<LevelScript> levelScript;

  const std::optional<LevelLaunchInfo>& launchInfo() const { return launchInfo_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  std::optional<LevelLaunchInfo> launchInfo_;
  // The debt the line shows (none before the first).
  std::optional<simulation::FixedQ32> shownDebt_;
};

}  // namespace frontend
