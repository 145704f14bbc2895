#pragma once

// What the level benchmarks share: the engine started on an empty title scene with the game
// scene to come, and a recorded level made the next launch, so that the game scene, when it
// starts, resumes it to its recorded end (every view made on the way, silently).
//
//   auto engine = StartEngine(frontend::BuildLevelScene, "deposits-level-bench");
//   LaunchRecordedLevel(recording);
//   SceneLoader::LoadSceneDirect(SceneLoader::kGameScene, false);

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "frontend/app/scene_loader.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/scene_manager.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/command_recorder.h"
#include "testing/simulation/sample_levels.h"
#include "testing/source_tree/source_tree.h"

namespace bench_support {

// The repository's data, and a user folder of the benchmark's own under the temporary folder
// (the level saves its replay there when the engine quits, not into the working directory).
inline platform::engine::EngineConfig BenchConfig(const std::string& userFolder) {
  platform::engine::EngineConfig config;
  config.dataRoot = ::testing_support::SourcePath("data");
  config.userRoot = std::filesystem::temp_directory_path() / userFolder;
  return config;
}

// Booted on an empty title scene, one frame of 1/30 s in; `game` builds the game scene.
inline std::unique_ptr<platform::engine::Engine> StartEngine(
    platform::engine::SceneManager::Builder game, const std::string& userFolder) {
  auto engine = std::make_unique<platform::engine::Engine>(BenchConfig(userFolder));
  platform::engine::SceneManager::RegisterScene(frontend::SceneLoader::kTitleScene,
                                                [](platform::engine::Scene&) {});
  platform::engine::SceneManager::RegisterScene(frontend::SceneLoader::kGameScene, std::move(game));
  engine->Boot(frontend::SceneLoader::kTitleScene);
  engine->Step(1.0 / 30.0);
  return engine;
}

// The recording of data/replays/<name>.level.json cut at `share` of its length: launched, the
// level resumes there and goes on live (the whole recording resumes to its end, where the level
// is over).
inline simulation::RecordedLevel CutRecording(const std::string& name, double share) {
  simulation::RecordedLevel recording = simulation::RecordedLevel::Read(
      simulation::testing_support::ReadText("data/replays/" + name + ".level.json"));
  const auto end = static_cast<int32_t>(recording.EndTick * share);
  std::erase_if(recording.Commands,
                [end](const simulation::RecordedCommand& c) { return c.Tick > end; });
  recording.EndTick = end;
  return recording;
}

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
