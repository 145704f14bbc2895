#pragma once

// What the level benchmarks share: a recorded level made the next launch, so that the game
// scene, when it starts, resumes it to its recorded end (every view made on the way, silently).
//
//   LaunchRecordedLevel(recording);
//   SceneLoader::LoadSceneDirect(SceneLoader::kGameScene, false);

#include <memory>

#include "frontend/app/scene_loader.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/command_recorder.h"

namespace bench_support {

inline void LaunchRecordedLevel(const simulation::RecordedLevel& recording) {
  frontend::SceneLoader::ResetLaunchState();
  frontend::LaunchState& launch = frontend::SceneLoader::State();
  launch.Replayer =
      std::make_shared<simulation::CommandReplayer>(simulation::CommandReplayer::FromReplayData(
          std::make_shared<simulation::CommandRecorder>(recording.ToRecorder()),
          recording.ContractPrice));
  launch.IsReplay = true;
}

}  // namespace bench_support
