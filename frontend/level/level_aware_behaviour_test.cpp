#include "frontend/level/level_aware_behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/game_object.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Ref;

// Writes down each hook with what the level was at that moment.
class LevelHookProbe final : public LevelAwareBehaviour {
 public:
  ENGINE_COMPONENT(LevelHookProbe);
  std::vector<std::string> seen;

 protected:
  void OnSimulationReady(LevelScript& level) override { Note("simulation", level); }
  void OnLevelReady(LevelScript& level) override { Note("level", level); }

 private:
  void Note(const char* hook, const LevelScript& level) {
    seen.push_back(std::string(hook) + (level.IsRestoring ? " restoring" : "") + " at tick " +
                   std::to_string(level.Tick()));
  }
};

class LevelAwareBehaviourTest : public LevelFixture {};

TEST_F(LevelAwareBehaviourTest, ALevelResumedFromItsLogIsReadyOnlyOnceItHasBeenRunForward) {
  const simulation::RecordedLevel recording = StandardRecording();
  Ref<LevelHookProbe> probe;
  UseLevelScene(
      [&probe](GameObject& level, LevelScript&) { probe = level.AddComponent<LevelHookProbe>(); });
  LaunchResume(recording);
  LevelScript& level = WaitForLevel();
  StepFrames(2);
  ASSERT_TRUE(probe);
  const std::string tick = std::to_string(level.Tick());
  EXPECT_EQ(probe->seen,
            (std::vector<std::string>{"simulation at tick " + tick, "level at tick " + tick}));
  EXPECT_GT(level.Tick(), 0) << "the level was run forward before it was handed over";
}

// A component that comes up while the level is still being restored hears of the simulation at
// once and of the level only when the restoring ends; each hook once.
TEST_F(LevelAwareBehaviourTest, WhileTheLevelIsRestoringOnlyTheSimulationIsReady) {
  SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("standard", 7),
                               simulation::testing_support::LoadConfig("standard"));
  LevelScript& level = WaitForLevel();
  // Held still, so the tick says which frame a hook came in.
  PauseState::SetPaused(true, false, false);
  level.IsRestoring = true;
  const Ref<LevelHookProbe> probe = GameObject::Create("Probe")->AddComponent<LevelHookProbe>();
  StepFrames(3);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"simulation restoring at tick 0"}));
  EXPECT_TRUE(probe->IsSimulationReady());
  EXPECT_FALSE(probe->IsLevelReady());
  level.IsRestoring = false;
  StepFrames(3);
  EXPECT_EQ(probe->seen,
            (std::vector<std::string>{"simulation restoring at tick 0", "level at tick 0"}));
  EXPECT_TRUE(probe->IsLevelReady());
  PauseState::SetPaused(false, false, false);
}

TEST_F(LevelAwareBehaviourTest, WithoutALevelScriptItWaitsForEver) {
  const Ref<LevelHookProbe> probe = GameObject::Create("Probe")->AddComponent<LevelHookProbe>();
  StepFrames(30);
  EXPECT_TRUE(probe->seen.empty());
  EXPECT_FALSE(probe->Level());
}

}  // namespace
}  // namespace frontend
