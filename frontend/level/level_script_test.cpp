#include "frontend/level/level_script.h"

#include <gtest/gtest.h>

#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/level_scene.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/time.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using platform::engine::Time;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

class LevelScriptTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    platform::engine::SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
  }

  LevelScript& StartFreeLevel(uint64_t seed = 7) {
    SceneLoader::LaunchWithSetup(LoadSetup("standard", seed), LoadConfig("standard"));
    StepUntilScene(SceneLoader::kGameScene);
    StepFrames(1);
    LevelScript* level = LevelScript::Current();
    EXPECT_NE(level, nullptr);
    return *level;
  }
};

TEST_F(LevelScriptTest, RunsOneTickPerFixedStepAndNoneWhilePaused) {
  LevelScript& level = StartFreeLevel();
  ASSERT_FALSE(level.HasFailed) << level.FailureReason();
  const float tick = level.TickLength();
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.1f * tick);
  const int32_t before = level.Tick();
  StepSeconds(1.1 * tick * 10);
  EXPECT_NEAR(level.Tick() - before, 10, 1);

  PauseState::Pause(false);
  const int32_t paused = level.Tick();
  StepSeconds(1.1 * tick * 10);
  EXPECT_EQ(level.Tick(), paused);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
}  // namespace frontend
