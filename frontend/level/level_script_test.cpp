#include "frontend/level/level_script.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/tutorial_controller.h"
#include "platform/engine/core/time.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using platform::engine::Time;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

class LevelScriptTest : public LevelFixture {
 public:
  LevelScript& StartFreeLevel(const simulation::LevelConfig& config = LoadConfig("standard")) {
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), config);
    return WaitForLevel();
  }
};

// The fixed step is 1.1 x T / s of scaled time and scaled time runs s times as fast as real
// time, so a level advances s x s / (1.1 x T) ticks per real second.
TEST_F(LevelScriptTest, EachSpeedSetsTheFixedStepAndTheTicksPerSecond) {
  struct Case {
    std::string name;
    std::function<void(LevelScriptTest&)> launch;
    float speed;
  };
  const std::vector<Case> cases = {
      {"normal", [](LevelScriptTest& t) { t.StartFreeLevel(); }, 1.0f},
      {"fast",
       [](LevelScriptTest& t) {
         t.StartFreeLevel();
         LevelScript::SetFastForwardLatched(true);
       },
       LevelScript::kFastSpeed},
      {"fast replay",
       [](LevelScriptTest& t) {
         LaunchRecording(StandardRecording());
         t.WaitForLevel();
         LevelScript::SetFastForwardLatched(true);
       },
       LevelScript::kFastReplaySpeed},
      {"viewer",
       [](LevelScriptTest& t) {
         const simulation::RecordedLevel recording = StandardRecording();
         ReplayRecord record;
         record.Commands = recording.Commands;
         record.EndTick = recording.EndTick;
         record.LaunchSlot = recording.ContractPrice;
         record.LevelSetup = recording.Setup;
         t.UseLevelScene([record](platform::engine::GameObject&, LevelScript& script) {
           script.ViewerMode = true;
           script.ReplayElementRecord.Record = record;
           script.ReplayElementRecord.PlaybackSpeed = 2.0f;
           script.Director.EndTick = 100000;
         });
         SceneLoader::LaunchGame();
         t.WaitForLevel();
       },
       2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.launch(*this);
    LevelScript& level = *LevelScript::Current();
    ASSERT_FALSE(level.HasFailed) << level.FailureReason();
    StepFrames(1);
    const float tick = level.TickLength();
    EXPECT_FLOAT_EQ(Time::timeScale(), c.speed);
    EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), tick / c.speed * LevelScript::kFixedStepFactor);
    EXPECT_EQ(level.IsFastForward(), c.name.find("fast") == 0);
    const int32_t before = level.Tick();
    const double seconds = 2.0;
    StepSeconds(seconds);
    const double expected = seconds * c.speed * c.speed / (1.1 * tick);
    EXPECT_NEAR(level.Tick() - before, expected, 2.0 + expected * 0.01);
    LevelScript::SetFastForwardLatched(false);
    UseLevelScene(nullptr);
    LeaveLevel();
    // Leaving a level gives the engine its normal time back.
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  }
}

TEST_F(LevelScriptTest, NoTickWhilePausedAndTheTimeStaysNormal) {
  LevelScript& level = StartFreeLevel();
  LevelScript::SetFastForwardLatched(true);
  StepFrames(2);
  PauseState::Pause(false);
  const int32_t paused = level.Tick();
  StepSeconds(1.0);
  EXPECT_EQ(level.Tick(), paused);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FLOAT_EQ(Time::fixedDeltaTime(), 1.1f * level.TickLength());
  PauseState::Resume();
  StepSeconds(0.5);
  EXPECT_GT(level.Tick(), paused);
}

// A finished level ticks no more; the fast-forward latch is released with it.
TEST_F(LevelScriptTest, AFinishedLevelStopsTickingAndReleasesFastForward) {
  LevelScript& level = StartFreeLevel();
  const platform::engine::Ref<LevelScript> alive(&level);
  int32_t finishedAt = -1;
  base::Subscription finished = level.Relay().LevelFinished.Subscribe(
      [&](simulation::EventSender, const simulation::PeriodClosedEventArgs&) {
        finishedAt = level.Tick();
      });
  ASSERT_TRUE(level.Commands().Issue(simulation::CommandType::EndContract).Accepted());
  PlayToEnd(level);
  ASSERT_GE(finishedAt, 0);
  EXPECT_FALSE(LevelScript::FastForwardLatched());
  // The level goes with its scene; until then it stands still.
  for (int i = 0; i < 5 && alive; ++i) {
    EXPECT_EQ(alive->Tick(), finishedAt);
    StepFrames(1);
  }
}

// The first market price of at least 2, 2.5 and 3.5 unlocks each price achievement once; a
// replay (strict until it hands over) unlocks none.
TEST_F(LevelScriptTest, MarketPricesUnlockThePriceAchievementsOutsideReplays) {
  struct Case {
    double minimumPrice;
    std::vector<bool> unlocked;
  };
  const std::vector<Case> cases = {
      {2.0, {true, false, false}},
      {2.49, {true, false, false}},
      {2.5, {true, true, false}},
      {3.5, {true, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minimumPrice);
    simulation::LevelConfig config = LoadConfig("standard");
    for (auto& price : config.MinMarketPrices) {
      price = simulation::FixedQ16::FromDouble(c.minimumPrice);
    }
    LevelScript& level = StartFreeLevel(config);
    StepFrames(3);
    EXPECT_EQ(
        (std::vector<bool>{level.PriceAchieved(0), level.PriceAchieved(1), level.PriceAchieved(2)}),
        c.unlocked);
    LeaveLevel();
  }
  simulation::RecordedLevel recording = StandardRecording();
  for (auto& price : recording.Config.MinMarketPrices) price = simulation::FixedQ16::FromInt(4);
  LaunchRecording(recording);
  LevelScript& replay = WaitForLevel();
  StepFrames(3);
  EXPECT_FALSE(replay.PriceAchieved(0));
}

TEST_F(LevelScriptTest, AFrozenClockKeepsTheTickCounterAtZero) {
  LevelScript& level = StartFreeLevel();
  StepFrames(20);
  ASSERT_GT(level.Tick(), 0);
  TutorialController::ClockFrozen = true;
  for (int i = 0; i < 20; ++i) {
    StepFrames(1);
    EXPECT_EQ(level.Tick(), 0);
  }
  TutorialController::ClearLocks();
  StepFrames(20);
  EXPECT_GT(level.Tick(), 0);
}

// A level started after a scripted one that was left with its locks set starts with none.
TEST_F(LevelScriptTest, ALevelStartsWithTheTutorialLocksCleared) {
  StartFreeLevel();
  TutorialController::MarketInputLocked = true;
  TutorialController::NodeInputLocked = true;
  TutorialController::ButtonsLocked = true;
  TutorialController::ClockFrozen = true;
  LeaveLevel();
  EXPECT_TRUE(TutorialController::ClockFrozen);

  LevelScript& level = StartFreeLevel();
  EXPECT_FALSE(TutorialController::MarketInputLocked);
  EXPECT_FALSE(TutorialController::NodeInputLocked);
  EXPECT_FALSE(TutorialController::ButtonsLocked);
  EXPECT_FALSE(TutorialController::ClockFrozen);
  StepFrames(20);
  EXPECT_GT(level.Tick(), 0);
}

}  // namespace
}  // namespace frontend
