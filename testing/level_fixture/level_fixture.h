#pragma once

// Tests only: the launch fixture with the level scene in place of the empty game scene, the
// standard level's configuration among the resources, and the level's helpers: start a launch
// and wait for its level script, step to an exact tick.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/tutorial_controller.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/scene_manager.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/command_recorder.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {

class LevelFixture : public LaunchFixture {
 public:
  void SetUp() override {
    LaunchFixture::SetUp();
    CopyData("levels/standard.json");
    UseLevelScene(nullptr);
  }

  // The game scene: the level object; `prepare` may set the script's fields and add
  // components before it starts.
  void UseLevelScene(std::function<void(platform::engine::GameObject&, LevelScript&)> prepare) {
    platform::engine::SceneManager::RegisterScene(
        SceneLoader::kGameScene, [prepare](platform::engine::Scene&) {
          auto level = platform::engine::GameObject::Create(kLevelObjectName);
          level->AddComponent<platform::engine::AudioSource>();
          level->AddComponent<TutorialController>();
          if (prepare) {
            // A probe added before the script starts before it.
            auto script = level->AddComponent<LevelScript>();
            prepare(*level, *script);
          } else {
            level->AddComponent<LevelScript>();
          }
        });
  }

  // Waits for the game scene and a frame of it; the running level's script.
  LevelScript& WaitForLevel() {
    StepUntilScene(SceneLoader::kGameScene);
    StepFrames(1);
    LevelScript* level = LevelScript::Current();
    if (level == nullptr) throw std::logic_error("no level script runs");
    return *level;
  }

  // Back to the menu scene: the level goes with its scene.
  void LeaveLevel() {
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
    StepFrames(2);
  }

  // At normal speed a frame of 1/64 s runs at most one tick.
  void StepToTick(LevelScript& level, int32_t tick) {
    for (int i = 0; i < 100000 && level.Tick() < tick && !level.HasFailed; ++i) StepFrames(1);
    ASSERT_EQ(level.Tick(), tick) << level.FailureReason();
  }

  // Fast play held until the level finishes (or the frames run out).
  void PlayToEnd(LevelScript& level, int maxFrames = 200000) {
    for (int i = 0; i < maxFrames && LevelScript::Current() == &level && !level.HasFailed &&
                    !level.Query().IsFinished();
         ++i) {
      LevelScript::SetFastForwardLatched(true);
      StepFrames(1);
    }
  }

  // The codes of the commands the running level has recorded so far, in order (none when it
  // does not record).
  static std::vector<int32_t> RecordedCodes(const LevelScript& level) {
    std::vector<int32_t> codes;
    if (!level.Simulation() || !level.Simulation()->Recorder()) return codes;
    for (const auto& command : level.Simulation()->Recorder()->Commands) {
      codes.push_back(command.Code);
    }
    return codes;
  }

  static simulation::RecordedLevel StandardRecording() {
    return simulation::RecordedLevel::Read(
        simulation::testing_support::ReadText("data/replays/standard.level.json"));
  }

  // The recording's level launched with its commands replayed on top (replay mode).
  static void LaunchRecording(const simulation::RecordedLevel& recording) {
    SceneLoader::ResetLaunchState();
    SceneLoader::SetLaunchData(recording.Setup, recording.Config, recording.Commands,
                               recording.ContractPrice);
    SceneLoader::State().LevelId = recording.RulesVersion;
    SceneLoader::LoadScene(SceneLoader::kGameScene);
  }

  // The recording launched as a level left early: the launch state hands the level a replayer
  // that the level runs to the recording's end tick, then plays on live.
  static void LaunchResume(const simulation::RecordedLevel& recording) {
    auto recorder = std::make_shared<simulation::CommandRecorder>(recording.ToRecorder());
    SceneLoader::ResetLaunchState();
    LaunchState& launch = SceneLoader::State();
    launch.Replayer = std::make_shared<simulation::CommandReplayer>(
        simulation::CommandReplayer::FromReplayData(recorder, recording.ContractPrice));
    launch.IsReplay = true;
    SceneLoader::LoadScene(SceneLoader::kGameScene);
  }
};

}  // namespace frontend
