/*
 * Drives a probe component through the three cases of LevelAwareBehaviour: a level resumed from
 * its log, a level still restoring, and no level script. The probe records the hooks in call
 * order, and each test steps frames before it reads the record, since the waiting is done by a
 * coroutine.
 */
#include "frontend/level/level_aware_behaviour.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/app/scene_loader.h"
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
  std::vector<int32_t> ticks;

 protected:
  void OnSimulationReady(LevelScript& level) override { Note("simulation", level); }
  void OnLevelReady(LevelScript& level) override { Note("level", level); }

 private:
  // Both vectors grow together, so entry i of ticks belongs to entry i of seen. The suffix shows
  // whether IsRestoring was set when the hook ran.
  void Note(const char* hook, const LevelScript& level) {
    seen.push_back(std::string(hook) + (level.IsRestoring ? " restoring" : ""));
    ticks.push_back(level.Tick());
  }
};

class LevelAwareBehaviourTest : public LevelFixture {};

TEST_F(LevelAwareBehaviourTest, ALevelResumedFromItsLogIsReadyOnlyOnceItHasBeenRunForward) {
  // Left half-way: a whole recording resumed would run to its end.
  simulation::RecordedLevel recording = StandardRecording();
  // The end must be halved before the commands are filtered by it. An EndTick of 1000 becomes 500;
  // a command at tick 500 stays and one at 501 goes.
  recording.EndTick /= 2;
  const int32_t end = recording.EndTick;
  std::erase_if(recording.Commands,
                [end](const simulation::RecordedCommand& c) { return c.Tick > end; });
  Ref<LevelHookProbe> probe;
  // The probe is captured by reference because the hook fills it in when the scene is set up; the
  // ASSERT below checks that this happened.
  UseLevelScene(
      [&probe](GameObject& level, LevelScript&) { probe = level.AddComponent<LevelHookProbe>(); });
  LaunchResume(recording);
  WaitForLevel();
  StepFrames(2);
  ASSERT_TRUE(probe);
  // Neither entry has the suffix, so restoring had already ended when the first hook ran.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"simulation", "level"}));
  ASSERT_EQ(probe->ticks.size(), 2u);
  EXPECT_GE(probe->ticks[0], end) << "the level was run forward before it was handed over";
}

// A component that comes up while the level is still being restored hears of the simulation at
// once and of the level only when the restoring ends; each hook once.
TEST_F(LevelAwareBehaviourTest, WhileTheLevelIsRestoringOnlyTheSimulationIsReady) {
  SceneLoader::LaunchWithSetup(simulation::testing_support::LoadSetup("standard", 7),
                               simulation::testing_support::LoadConfig("standard"));
  LevelScript& level = WaitForLevel();
  // The flag is set by hand on a running level to hold the probe between its two hooks for as long
  // as the test needs.
  level.IsRestoring = true;
  const Ref<LevelHookProbe> probe = GameObject::Create("Probe")->AddComponent<LevelHookProbe>();
  StepFrames(3);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"simulation restoring"}));
  EXPECT_TRUE(probe->IsSimulationReady());
  EXPECT_FALSE(probe->IsLevelReady());
  level.IsRestoring = false;
  StepFrames(3);
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"simulation restoring", "level"}));
  EXPECT_TRUE(probe->IsLevelReady());
  // More frames after the last hook show that the coroutine has ended and does not start over.
  StepFrames(3);
  EXPECT_EQ(probe->seen.size(), 2u) << "each hook once";
}

TEST_F(LevelAwareBehaviourTest, WithoutALevelScriptItWaitsForEver) {
  // No scene hook is set and no level launched here, so the probe's lookup has nothing to find and
  // is repeated on each frame.
  const Ref<LevelHookProbe> probe = GameObject::Create("Probe")->AddComponent<LevelHookProbe>();
  StepFrames(30);
  EXPECT_TRUE(probe->seen.empty());
  EXPECT_FALSE(probe->Level());
}

}  // namespace
}  // namespace frontend
