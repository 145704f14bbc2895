/*
 * Checks how other code reads, commands and listens to a level. Most tests launch one through
 * SceneLoader or a recording, wait for it, act through level.Commands() and read the effect back
 * through level.Query() or a relay subscription. Misuse by the caller throws, while a refusal by
 * the level's rules comes back as an ordinary result. The slot test launches no level and installs
 * a fake campaign session instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/app/campaign_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/level/level_command_entry.h"
#include "frontend/level/level_query.h"
#include "frontend/level/level_relay.h"
#include "frontend/level/level_script.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using simulation::CommandType;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

class LevelFacesTest : public LevelFixture {
 public:
  // The 7 passed to LoadSetup is the seed that the last test matches against SeedBestEntry{7, 0},
  // so the two must change together.
  LevelScript& StartFreeLevel() {
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    return WaitForLevel();
  }
};

// Plain TEST, without the fixture, so nothing here has launched a level.
TEST(LevelFacesWithoutALevelTest, AnswerThatNoLevelRuns) {
  const LevelQuery query;
  EXPECT_FALSE(query.HasLevel());
  EXPECT_THROW(query.State(), std::logic_error);
  EXPECT_THROW(query.Tick(), std::logic_error);
  LevelCommandEntry commands;
  EXPECT_FALSE(commands.CanIssue());
  EXPECT_THROW(commands.Issue(CommandType::TakeLoan), std::logic_error);
}

// The command entry applies a command through its manifest line and hands back the rule's
// result; a shape the line does not take is the caller's fault.
TEST_F(LevelFacesTest, TheCommandEntryReturnsTheRulesResult) {
  LevelScript& level = StartFreeLevel();
  LevelCommandEntry& commands = level.Commands();
  ASSERT_TRUE(commands.CanIssue());
  const simulation::FixedQ32 before = level.Query().Money();
  const simulation::CommandResult loan = commands.Issue(CommandType::TakeLoan);
  EXPECT_TRUE(loan.Accepted());
  EXPECT_GT(level.Query().Money(), before);
  // One extension a level at most: the second is refused, with its reason.
  static_cast<void>(commands.Issue(CommandType::ExtendTime));
  const simulation::CommandResult again = commands.Issue(CommandType::ExtendTime);
  EXPECT_FALSE(again.Accepted());
  EXPECT_FALSE(again.RefusalText().empty());
  // std::invalid_argument derives from std::logic_error, so catching the narrower type tells a
  // malformed command from one issued when none can be taken. The try block also gives access to
  // the message, which must name the command.
  try {
    commands.Issue(CommandType::BuildLink, 2, {});
    ADD_FAILURE() << "accepted a link without a point";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("BuildLink"), std::string::npos) << e.what();
  }
}

TEST_F(LevelFacesTest, AReplayTakesNoCommandsFromThePlayer) {
  LaunchRecording(StandardRecording());
  LevelScript& level = WaitForLevel();
  // A running level is not enough for CanIssue: here one exists, but it is a replay.
  EXPECT_FALSE(level.Commands().CanIssue());
  EXPECT_THROW(level.Commands().Issue(CommandType::TakeLoan), std::logic_error);
}

// The relay hands on each event once, and a view's subscription outlives a rebuild of the level:
// it hears the new level's events.
TEST_F(LevelFacesTest, TheRelayHandsOnEachEventOnceAcrossARebuild) {
  LevelScript& level = StartFreeLevel();
  int walkers = 0;
  // Subscribed once and never again below, so any later count has to come through this same
  // subscription.
  base::Subscription view = level.Relay().WalkerBought.Subscribe(
      [&walkers](simulation::EventSender, const simulation::WalkerEventArgs&) { ++walkers; });
  const auto placeWalker = [&level](int32_t x) {
    return level.Commands().Issue(CommandType::PlaceWalker, LevelCommandEntry::kNoTarget,
                                  {simulation::FixedQ16::FromInt(x).raw});
  };
  ASSERT_TRUE(placeWalker(20).Accepted());
  EXPECT_EQ(walkers, 1);
  int rebuilt = 0;
  base::Subscription rebuilds = level.LevelRebuilt.Subscribe([&rebuilt] { ++rebuilt; });
  // No frame is stepped before the checks, so the rebuild must be complete, and announced once, by
  // the time EndLevel returns.
  level.EndLevel();
  EXPECT_EQ(rebuilt, 1);
  EXPECT_EQ(level.Tick(), 0);
  ASSERT_TRUE(placeWalker(-20).Accepted());
  // One walker from each level makes 2; a count still at 1 would mean the subscription stayed
  // behind with the old level.
  EXPECT_EQ(walkers, 2);
}

// Only the slot and the definition carry state; the other overrides give empty or already resolved
// answers.
class SlotSession final : public CampaignSession {
 public:
  int32_t slot = 3;
  std::string definition = "old";
  int32_t CurrentSlot() const override { return slot; }
  std::string Definition() const override { return definition; }
  void SetDefinition(std::string value) override { definition = std::move(value); }
  int32_t SelectedValue() const override { return 0; }
  nlohmann::json StoredState() const override { return nlohmann::json::object(); }
  std::vector<CampaignSlotEntry> SlotEntries() const override { return {}; }
  Promise<> StartGame(int32_t, std::string, int32_t, nlohmann::json) override {
    return Promise<>::Resolved();
  }
  Promise<> CreateLevelResult(int32_t, const std::vector<simulation::RecordedCommand>&, bool,
                              std::string) override {
    return Promise<>::Resolved();
  }
  std::string GetNameOf(int32_t) override { return {}; }
  void ResetCampaignView() override {}
};

TEST_F(LevelFacesTest, ADefinitionIsTakenOnlyWhileItsSlotIsCurrent) {
  auto session = std::make_shared<SlotSession>();
  CampaignSession::Install(session);
  // The session's slot is 3, so a definition for slot 4 is dropped and "old" stays; the call for
  // slot 3 then replaces it.
  LevelScript::ApplyDefinitionIfSlot(4, "new");
  EXPECT_EQ(session->definition, "old");
  LevelScript::ApplyDefinitionIfSlot(3, "new");
  EXPECT_EQ(session->definition, "new");
  // Install is static, so the session is removed here to keep it from reaching later tests.
  CampaignSession::Install(nullptr);
}

TEST_F(LevelFacesTest, TheCurrentLevelIsTheOneOfTheLaunchedSeed) {
  StartFreeLevel();
  // Both entries have the same second value, so the seed alone decides: 7 matches the launch and 8
  // does not.
  EXPECT_TRUE(LevelScript::IsCurrentLevel(SeedBestEntry{7, 0}));
  EXPECT_FALSE(LevelScript::IsCurrentLevel(SeedBestEntry{8, 0}));
}

}  // namespace
}  // namespace frontend
