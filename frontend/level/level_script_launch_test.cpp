#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/level_script.h"
#include "simulation/campaign/campaign.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/level_definition.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

std::string Hex(uint64_t digest) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, digest);
  return text;
}

class LevelLaunchTest : public LevelFixture {};

// Runs its action at its start: added after the level script, it starts right after it, before
// the frame's fixed steps.
class StartProbe final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(StartProbe);
  std::function<void()> onStart;
  void Start() override {
    if (onStart) onStart();
  }
};

// Every launch kind as the level script creates its simulation: the set-up it plays and the
// level's digest after 100 ticks (the campaign ones pinned from a first run). The free and replay
// digests are levelsim's for the same level (levelsim play data/levels/standard.json --ticks 100
// with the set-up written out in full, HasStartStore false for the default one; the replay's with
// seed 2, contract price 2000 and data/replays/standard.commands).
TEST_F(LevelLaunchTest, EachLaunchKindCreatesItsLevel) {
  struct Case {
    std::string name;
    std::function<void(LevelLaunchTest&)> launch;
    uint64_t seed;
    int32_t startMoney;
    std::string setupName;
    bool recording;
    bool replayMode;
    std::string digest;
  };
  const std::vector<Case> cases = {
      {"free game without a set-up", [](LevelLaunchTest&) { SceneLoader::LaunchGame(); }, 42424242,
       2000, LevelScript::kDefaultSetupName, true, false, "b7b4eb22f45a594c"},
      {"free game with a set-up",
       [](LevelLaunchTest&) {
         SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
       },
       7, 3000, "standard", true, false, "6365580aef6334c2"},
      {"replay of recorded commands",
       [](LevelLaunchTest&) { LaunchRecording(StandardRecording()); }, 2, 3000, "standard", false,
       true, "12bbee0c942d6672"},
      {"campaign level",
       [](LevelLaunchTest&) {
         GameSession::StartNewGame(GameSession::FindDefinition("Short campaign"), 11, "Lena");
         SceneLoader::LaunchCampaignMenuGame();
       },
       11, 2000, "", true, false, "1600a7c64571b8fd"},
      {"introduction level",
       [](LevelLaunchTest&) {
         GameSession::StartNewGame(GameSession::FindDefinition("Short campaign"), 11, "Lena");
         GameSession::SetOptionA(true);
         SceneLoader::LaunchCampaignMenuGame();
       },
       0, 1500, "", false, false, "0e4282f856bc403f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.launch(*this);
    LevelScript& level = WaitForLevel();
    ASSERT_FALSE(level.HasFailed) << level.FailureReason();
    const simulation::LevelSetup& setup = *level.Query().State().Setup;
    EXPECT_EQ(setup.Seed, c.seed);
    EXPECT_EQ(setup.StartMoney, c.startMoney);
    EXPECT_EQ(setup.BackgroundName, c.setupName);
    EXPECT_EQ(level.Query().IsRecording(), c.recording);
    EXPECT_EQ(level.IsReplayMode, c.replayMode);
    EXPECT_EQ(level.Query().IsStrict(), c.replayMode);
    StepToTick(level, 100);
    EXPECT_EQ(Hex(level.Query().Digest()), c.digest);
    LeaveLevel();
  }
}

TEST_F(LevelLaunchTest, TheIntroductionLevelHoldsOneMoreStoreAndRecordsNothing) {
  GameSession::StartNewGame(GameSession::FindDefinition("Short campaign"), 11, "Lena");
  SceneLoader::LaunchCampaignMenuGame();
  const std::size_t plainStores = WaitForLevel().Query().State().Stores.size();
  LeaveLevel();

  GameSession::StartNewGame(GameSession::FindDefinition("Short campaign"), 11, "Lena");
  GameSession::SetOptionA(true);
  SceneLoader::LaunchCampaignMenuGame();
  LevelScript& level = WaitForLevel();
  const auto& stores = level.Query().State().Stores;
  ASSERT_EQ(stores.size(), plainStores + 1);
  EXPECT_EQ(stores.back()->Position.X, simulation::FixedQ16::FromInt(-200));
  EXPECT_EQ(stores.back()->Position.Y, simulation::FixedQ16::FromInt(60));
  EXPECT_FALSE(level.Query().IsRecording());
}

TEST_F(LevelLaunchTest, AReplayWithoutAConfigurationFailsItsStart) {
  const simulation::RecordedLevel recording = StandardRecording();
  SceneLoader::ResetLaunchState();
  SceneLoader::State().RecordedCommands = recording.Commands;
  SceneLoader::State().LevelSetup = recording.Setup;
  SceneLoader::LoadScene(SceneLoader::kGameScene);
  LevelScript& level = WaitForLevel();
  EXPECT_TRUE(level.HasFailed);
  EXPECT_NE(level.FailureReason().find("without a level configuration"), std::string::npos)
      << level.FailureReason();
  const int32_t tick = level.Tick();
  StepFrames(20);
  EXPECT_EQ(level.Tick(), tick);
}

// A viewer show: the recorded level with 10000 more money, silent, not recorded; past the
// director's end tick it is built again and runs from its start tick.
TEST_F(LevelLaunchTest, TheViewerShowPlaysTheRecordSilentlyAndLoops) {
  const simulation::RecordedLevel recording = StandardRecording();
  ReplayRecord record;
  record.Commands = recording.Commands;
  record.EndTick = recording.EndTick;
  record.LaunchSlot = recording.ContractPrice;
  record.LevelSetup = recording.Setup;
  UseLevelScene([record](platform::engine::GameObject&, LevelScript& script) {
    script.ViewerMode = true;
    script.ReplayElementRecord.Record = record;
    script.ReplayElementRecord.PlaybackSpeed = 2.0f;
    script.Director.StartTick = 10;
    script.Director.EndTick = 60;
  });
  int rebuilds = 0;
  SceneLoader::ResetLaunchState();
  SceneLoader::State().LevelConfig = std::make_shared<simulation::LevelConfig>(recording.Config);
  SceneLoader::LoadScene(SceneLoader::kGameScene);
  LevelScript& level = WaitForLevel();
  ASSERT_FALSE(level.HasFailed) << level.FailureReason();
  base::Subscription rebuilt = level.LevelRebuilt.Subscribe([&] { ++rebuilds; });
  EXPECT_FALSE(level.CanPlaySounds());
  EXPECT_FALSE(level.Query().IsRecording());
  EXPECT_GE(level.Tick(), 10);
  simulation::RecordedLevel unchanged = recording;
  unchanged.EndTick = level.Tick();
  std::erase_if(unchanged.Commands,
                [&](const simulation::RecordedCommand& c) { return c.Tick >= unchanged.EndTick; });
  const auto replayed = unchanged.Replay();
  EXPECT_EQ(level.Query().Money(), LevelQuery(replayed.get()).Money() +
                                       simulation::FixedQ32(LevelScript::kViewerExtraMoney));
  EXPECT_FLOAT_EQ(level.Speed(), 2.0f);
  for (int i = 0; i < 400 && rebuilds == 0; ++i) StepFrames(1);
  EXPECT_EQ(rebuilds, 1);
  EXPECT_LT(level.Tick(), 60);
  EXPECT_GE(level.Tick(), 10);
}

// A level left early and launched again runs its recorded commands to the recorded end in its
// first frame, with the views told and no sound, then plays on live; it stands where a run of
// the same commands that never stopped stands.
TEST_F(LevelLaunchTest, AResumedLevelRunsToItsRecordedEndAtOnceThenPlaysLive) {
  simulation::RecordedLevel recording = StandardRecording();
  recording.EndTick = 120;
  std::erase_if(recording.Commands,
                [](const simulation::RecordedCommand& c) { return c.Tick > 120; });
  // The level goes on live where it was left: 120 ticks run and the commands given after the
  // last of them applied, where a run that never stopped stands.
  const std::shared_ptr<simulation::LevelSimulation> uninterrupted = recording.Replay();

  std::vector<bool> soundsDuringWagons;
  base::Subscription wagons;
  int32_t startTick = -1;
  std::string startDigest;
  UseLevelScene([&](platform::engine::GameObject& object, LevelScript& script) {
    // A view of wagons, subscribed before the level starts.
    wagons = script.Relay().TimedObjectBought.Subscribe(
        [&soundsDuringWagons, &script](simulation::EventSender,
                                       const simulation::TimedObjectEventArgs&) {
          soundsDuringWagons.push_back(script.CanPlaySounds());
        });
    object.AddComponent<StartProbe>()->onStart = [&startTick, &startDigest, &script] {
      startTick = script.Tick();
      startDigest = Hex(script.Query().Digest());
    };
  });
  LaunchResume(recording);
  const LaunchState& launch = SceneLoader::State();
  LevelScript& level = WaitForLevel();
  ASSERT_FALSE(level.HasFailed) << level.FailureReason();
  EXPECT_EQ(soundsDuringWagons, (std::vector<bool>{false, false}));
  EXPECT_EQ(startTick, LevelQuery(uninterrupted.get()).Tick());
  // The level began with its time running (the round set-ups of the tutorial stay away).
  EXPECT_EQ(level.TimeAtStart(), LevelQuery(uninterrupted.get()).Time());
  EXPECT_GT(level.TimeAtStart(), simulation::FixedQ16::Zero);
  EXPECT_EQ(startDigest, Hex(simulation::LevelDigest(*uninterrupted)));
  EXPECT_FALSE(launch.IsReplay);
  EXPECT_TRUE(level.Query().IsRecording());
  EXPECT_FALSE(level.Query().IsStrict());
  EXPECT_TRUE(level.CanPlaySounds());
  EXPECT_TRUE(level.Commands().Issue(simulation::CommandType::TakeLoan).Accepted());
  const int32_t live = level.Tick();
  StepFrames(10);
  EXPECT_GT(level.Tick(), live);
}

}  // namespace
}  // namespace frontend
