#include "frontend/level/level_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/app/achievements.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/accessibility_options.h"
#include "frontend/core/pause_state.h"
#include "frontend/core/platform_service.h"
#include "frontend/core/save_profile.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/market_panel.h"
#include "frontend/level/tutorial_controller.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/time.h"
#include "platform/engine/render/camera.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using platform::engine::Time;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

// Records what the level reports to the hosting platform, one line per call.
class RecordingPlatform final : public NullPlatformService {
 public:
  explicit RecordingPlatform(std::vector<std::string>& calls) : calls_(calls) {}
  void SetBackgroundCode(int32_t code) override {
    calls_.push_back("background " + std::to_string(code));
  }
  void SetActivity(int32_t activity) override {
    calls_.push_back("activity " + std::to_string(activity));
  }
  void SetSeed(uint64_t seed) override { calls_.push_back("seed " + std::to_string(seed)); }

 private:
  std::vector<std::string>& calls_;
};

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

// The first market price of at least 2, 2.5 and 3.5 unlocks each price achievement once, in the
// profile; a replay (strict until it hands over) unlocks none.
TEST_F(LevelScriptTest, MarketPricesUnlockThePriceAchievementsOutsideReplays) {
  const auto unlocked = [] {
    std::vector<bool> ids;
    for (const char* id : LevelScript::kPriceAchievementIds) {
      ids.push_back(Achievements::IsUnlocked(id));
    }
    return ids;
  };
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
    SaveProfile::SetCurrent(SaveProfile());
    simulation::LevelConfig config = LoadConfig("standard");
    for (auto& price : config.MinMarketPrices) {
      price = simulation::FixedQ16::FromDouble(c.minimumPrice);
    }
    LevelScript& level = StartFreeLevel(config);
    StepFrames(3);
    EXPECT_EQ(
        (std::vector<bool>{level.PriceAchieved(0), level.PriceAchieved(1), level.PriceAchieved(2)}),
        c.unlocked);
    EXPECT_EQ(unlocked(), c.unlocked);
    EXPECT_EQ(Achievements::GetUnlockedIds().size(),
              static_cast<size_t>(std::count(c.unlocked.begin(), c.unlocked.end(), true)))
        << "each id once";
    LeaveLevel();
  }
  SaveProfile::SetCurrent(SaveProfile());
  simulation::RecordedLevel recording = StandardRecording();
  for (auto& price : recording.Config.MinMarketPrices) price = simulation::FixedQ16::FromInt(4);
  LaunchRecording(recording);
  LevelScript& replay = WaitForLevel();
  StepFrames(3);
  EXPECT_FALSE(replay.PriceAchieved(0));
  EXPECT_EQ(unlocked(), (std::vector<bool>{false, false, false}));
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

// The platform hears the level's set-up (activity 1, or 8 for a challenge without recorded
// commands, nothing for one with them) and its start: the background code of the set-up name
// after the level's overrides, then the seed.
TEST_F(LevelScriptTest, TheLevelReportsItsSetupAndStartToThePlatform) {
  struct Case {
    std::string name;
    std::function<void(LevelScriptTest&)> launch;
    std::vector<std::string> calls;
  };
  const auto challenge = [](bool withCommands) {
    return [withCommands](LevelScriptTest&) {
      const simulation::RecordedLevel recording = StandardRecording();
      if (withCommands) {
        LaunchRecording(recording);
      } else {
        SceneLoader::LaunchWithSetup(recording.Setup, recording.Config);
      }
      SceneLoader::State().IsChallengeLaunch = true;
    };
  };
  const std::vector<Case> cases = {
      {"free level",
       [](LevelScriptTest& t) { t.StartFreeLevel(); },
       {"activity 1", "background 0", "seed 7"}},
      {"free level without a set-up",
       [](LevelScriptTest&) { SceneLoader::LaunchGame(); },
       {"activity 1", "background 2", "seed 42424242"}},
      {"a theme override",
       [](LevelScriptTest& t) {
         t.UseLevelScene([](platform::engine::GameObject&, LevelScript& script) {
           script.ThemeNameOverrides["standard"] = "coast";
         });
         t.StartFreeLevel();
       },
       {"activity 1", "background 5", "seed 7"}},
      {"challenge", challenge(false), {"activity 8", "background 0", "seed 2"}},
      {"challenge replaying its commands", challenge(true), {"background 0", "seed 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> calls;
    PlatformService::SetInstanceForTesting(std::make_unique<RecordingPlatform>(calls));
    c.launch(*this);
    LevelScript& level = WaitForLevel();
    ASSERT_FALSE(level.HasFailed) << level.FailureReason();
    EXPECT_EQ(calls, c.calls);
    PlatformService::SetInstanceForTesting(nullptr);
    UseLevelScene(nullptr);
    LeaveLevel();
  }
}

// Restarting starts the level afresh as it was launched: a free level with its seed, and a
// resumed level from its own set-up, not resumed again.
TEST_F(LevelScriptTest, RestartStartsTheLevelAgainAsItWasLaunched) {
  const auto restart = [this](LevelScript& level) -> LevelScript& {
    const platform::engine::Ref<LevelScript> old(&level);
    LevelScript::RestartLevelAction();
    for (int i = 0; i < 600 && old; ++i) StepFrames(1);
    EXPECT_FALSE(old) << "the level's scene was loaded again";
    return WaitForLevel();
  };
  LevelScript& free = StartFreeLevel();
  StepToTick(free, 30);
  LevelScript& again = restart(free);
  ASSERT_FALSE(again.HasFailed) << again.FailureReason();
  EXPECT_LT(again.Tick(), 30);
  EXPECT_EQ(again.Query().State().Setup->Seed, 7u);
  EXPECT_TRUE(again.Query().IsRecording());
  LeaveLevel();

  simulation::RecordedLevel recording = StandardRecording();
  recording.EndTick = 120;
  std::erase_if(recording.Commands,
                [](const simulation::RecordedCommand& c) { return c.Tick > 120; });
  LaunchResume(recording);
  LevelScript& resumed = WaitForLevel();
  ASSERT_GE(resumed.Tick(), 120);
  LevelScript& fresh = restart(resumed);
  ASSERT_FALSE(fresh.HasFailed) << fresh.FailureReason();
  EXPECT_FALSE(SceneLoader::State().IsReplay);
  EXPECT_LT(fresh.Tick(), 120);
  EXPECT_EQ(fresh.Query().State().Setup->Seed, recording.Setup.Seed);
  EXPECT_EQ(fresh.Query().State().Setup->BackgroundName, recording.Setup.BackgroundName);
  EXPECT_TRUE(fresh.Query().IsRecording());
  EXPECT_FALSE(fresh.Query().IsStrict());
}

// The mouse wheel over a market sends a wagon to it (one market action, recorded at the next
// tick), unless the player turned the wheel's shortcut off or the tutorial locks the market;
// away from the markets the wheel zooms the view instead (the camera's) and sends nothing.
TEST_F(LevelScriptTest, TheWheelOverAMarketSendsAWagonUnlessItsShortcutIsOff) {
  struct Case {
    std::string name;
    bool scrollOff;
    bool locked;
    bool overMarket;
    std::size_t marketActions;
  };
  const std::vector<Case> cases = {
      {"shortcut on", false, false, true, 1},
      {"shortcut off", true, false, true, 0},
      {"market locked", false, true, true, 0},
      {"away from the markets", false, false, false, 0},
  };
  platform::engine::SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(AccessibilityOptions::SetMarketScrollOff(c.scrollOff));
    LevelScript& level = StartFreeLevel();
    StepFrames(2);
    TutorialController::MarketInputLocked = c.locked;
    ASSERT_TRUE(level.Commands()
                    .Issue(simulation::CommandType::PlaceTimedObject, LevelCommandEntry::kNoTarget,
                           {simulation::FixedQ16::FromInt(-40).raw})
                    .Accepted());
    const platform::engine::Ref<platform::engine::Camera> camera = platform::engine::Camera::main();
    ASSERT_TRUE(camera);
    platform::engine::Vector3 world(0.0f, -20.0f, 0.0f);  // deep in the ground
    if (c.overMarket) {
      for (const auto& panel : platform::engine::Object::FindObjectsOfType<MarketPanel>()) {
        if (panel->MarketIndex() == 0) world = panel->transform()->position();
      }
    }
    const platform::engine::Vector3 screen = camera->WorldToScreenPoint(world);
    Scroll(platform::engine::Vector2(screen.x, screen.y), platform::engine::Vector2(0.0f, 1.0f));
    StepFrames(1);
    StepToTick(level, level.Tick() + 1);
    const auto& commands = level.Simulation()->Recorder()->Commands;
    EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                            [](const simulation::RecordedCommand& command) {
                              return command.Code ==
                                     static_cast<int32_t>(simulation::CommandType::MarketActions);
                            }),
              static_cast<std::ptrdiff_t>(c.marketActions));
    TutorialController::ClearLocks();
    LeaveLevel();
  }
}

// Each build of the level scene registers the level's view prefabs again: from the same code, so
// the prefabs and their prototypes made at the first start serve every later one, and a session
// of many levels keeps as many prototypes as one.
TEST_F(LevelScriptTest, LevelStartsKeepTheViewPrototypesOfTheFirst) {
  using platform::engine::Prefab;
  using platform::engine::Resources;
  platform::engine::SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
  StartFreeLevel();
  StepFrames(2);
  const platform::engine::Ref<Prefab> node = Resources::Load<Prefab>(level_view_prefabs::kNodeView);
  ASSERT_TRUE(node);
  const platform::engine::Scene prototypes = node->prototype()->scene();
  LeaveLevel();
  const int32_t afterOne = prototypes.rootCount();
  for (int start = 2; start <= 4; ++start) {
    SCOPED_TRACE(start);
    StartFreeLevel();
    StepFrames(2);
    EXPECT_TRUE(Resources::Load<Prefab>(level_view_prefabs::kNodeView) == node);
    LeaveLevel();
    EXPECT_EQ(prototypes.rootCount(), afterOne);
  }
}

}  // namespace
}  // namespace frontend
