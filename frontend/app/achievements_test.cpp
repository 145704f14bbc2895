/*
 * Checks the achievements against a real profile file, a recording listener and a fake platform.
 * The fixture gives each test an empty profile and collects the announced ids, so a test can
 * compare the list, the announcements, the saved file and the platform's calls. The level feats
 * run from one table of cases, each with its own new game.
 */
#include "frontend/app/achievements.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/save_profile.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using Ids = std::vector<std::string>;

// Keeps what it holds apart from what it was sent: `calls` records each Unlock, even of an id
// already in `unlocked`, so a needless call shows up in the comparison.
class FakePlatform final : public IAchievementPlatform {
 public:
  explicit FakePlatform(Ids ids) : unlocked(std::move(ids)) {}
  void Unlock(const std::string& id) override {
    calls.push_back(id);
    if (!IsUnlocked(id)) unlocked.push_back(id);
  }
  bool IsUnlocked(const std::string& id) override {
    return std::find(unlocked.begin(), unlocked.end(), id) != unlocked.end();
  }
  std::vector<std::string> GetUnlockedIds() override { return unlocked; }

  Ids unlocked;
  Ids calls;
};

class AchievementsTest : public LaunchFixture {
 protected:
  // The listener is added after the base set-up and removed before the base tear-down, because the
  // listener list belongs to the engine that the fixture runs.
  void SetUp() override {
    LaunchFixture::SetUp();
    SaveProfile::SetCurrent(SaveProfile());
    listener_ = Achievements::AddUnlockedListener(
        [this](std::string id) { announced.push_back(std::move(id)); });
  }
  void TearDown() override {
    Achievements::RemoveUnlockedListener(listener_);
    LaunchFixture::TearDown();
  }

  // Renames a copy, so the definition that FindDefinition hands out keeps its own name for the
  // other cases and tests.
  static std::shared_ptr<const simulation::CampaignDefinition> Named(const std::string& name) {
    auto copy = std::make_shared<simulation::CampaignDefinition>(
        *GameSession::FindDefinition("Short campaign"));
    copy->Name = name;
    return copy;
  }

  Ids announced;

 private:
  platform::engine::ListenerId listener_ = 0;
};

TEST_F(AchievementsTest, ASecondUnlockOfAnIdDoesNothingAtAll) {
  Achievements::Unlock("first");
  const std::filesystem::path profile = SaveManager::ProfilePath();
  ASSERT_TRUE(std::filesystem::exists(profile));
  // With the file gone, a second save would be visible as the file coming back.
  std::filesystem::remove(profile);

  Achievements::Unlock("first");
  EXPECT_EQ(Achievements::GetUnlockedIds(), Ids{"first"});
  EXPECT_EQ(announced, Ids{"first"});
  EXPECT_FALSE(std::filesystem::exists(profile));  // not saved again
  EXPECT_TRUE(Achievements::IsUnlocked("first"));
  // Ids are compared exactly, including upper and lower case.
  EXPECT_FALSE(Achievements::IsUnlocked("First"));

  Achievements::Unlock("second");
  // Read back from the disk, which shows that the save happened after the id was appended.
  EXPECT_EQ(SaveManager::LoadProfile().UnlockedAchievements, (Ids{"first", "second"}));
}

TEST_F(AchievementsTest, TheLevelFeatsFollowMoneyShareTheWinnerAndTheCampaignName) {
  const std::string B(GameSession::kFamilyB), C(GameSession::kVariantMark);
  const std::string other(Achievements::kVictoryOther);
  const std::string million(Achievements::kMillionaire);
  const std::string millionWinner(Achievements::kMillionaireWinner);
  const std::string share(Achievements::kNearTotalShare);
  const std::string both(Achievements::kMillionaireNearTotalShare);
  // The case's expected outcome; the winner itself comes from the shares set below.
  enum class Winner { Player, Opponent, None };
  struct Case {
    const char* what;
    std::string name;
    int32_t money;
    int32_t share;
    Winner winner;
    Ids unlocked;
  };
  // Money and share are tested on both sides of their thresholds: 999,999 against 1,000,000 and 98
  // against 99. The expected ids stand in the order of the awards, because the vectors are
  // compared element by element.
  const Case cases[] = {
      {"money 999,999", "Short", 999'999, 60, Winner::Player, {other}},
      {"money 1,000,000", "Short", 1'000'000, 60, Winner::Player, {million, millionWinner, other}},
      {"share 98", "Short", 0, 98, Winner::Player, {other}},
      {"share 99", "Short", 0, 99, Winner::Player, {share, other}},
      {"share 99 and a million",
       "Short",
       1'000'000,
       99,
       Winner::Player,
       {million, millionWinner, share, both, other}},
      {"another won", "Short", 1'000'000, 0, Winner::Opponent, {million}},
      {"no winner yet", "Short", 1'000'000, 0, Winner::None, {million}},
      {"no winner, 999,999", "Short", 999'999, 0, Winner::None, {}},
      {"both names",
       "The " + B + " " + C,
       0,
       60,
       Winner::Player,
       {std::string(Achievements::kVictoryBoth)}},
      {"second name", "The " + B, 0, 60, Winner::Player, {std::string(Achievements::kVictoryB)}},
      {"third name", "The " + C, 0, 60, Winner::Player, {std::string(Achievements::kVictoryC)}},
  };
  for (const Case& c : cases) {
    // A new profile for each case, or the feats of earlier cases would already be held.
    // `announced` is not cleared, which is why only its growth is compared below.
    SaveProfile::SetCurrent(SaveProfile());
    GameSession::StartNewGame(Named(c.name), 7, "");
    simulation::Campaign& campaign = *GameSession::Campaign();
    ASSERT_GE(campaign.Participants.size(), 3u);
    campaign.Player().SetMoney(c.money);
    campaign.Player().Share = c.share;
    // The player's share is 0 in this case, so 51 puts the first opponent ahead.
    if (c.winner == Winner::Opponent) campaign.Participants[1]->Share = 51;
    // These assertions guard the set-up: if the shares no longer gave the intended winner, the
    // case would stop here instead of blaming the feats.
    if (c.winner == Winner::Player) {
      ASSERT_EQ(campaign.GetWinner(), &campaign.Player()) << c.what;
    }
    if (c.winner == Winner::None) {
      ASSERT_EQ(campaign.GetWinner(), nullptr) << c.what;
    }

    Achievements::EvaluateLevel(campaign);
    EXPECT_EQ(Achievements::GetUnlockedIds(), c.unlocked) << c.what;
    // Again after the next level: nothing new.
    const std::size_t announcedBefore = announced.size();
    Achievements::EvaluateLevel(campaign);
    EXPECT_EQ(Achievements::GetUnlockedIds(), c.unlocked) << c.what;
    EXPECT_EQ(announced.size(), announcedBefore) << c.what;
  }
}

TEST_F(AchievementsTest, WithoutARunningDefinitionTheEvaluationThrowsBeforeAnyAward) {
  GameSession::StartNewGame(Named("Short"), 7, "");
  // Holding the pointer keeps the campaign alive after the running save game is taken away below.
  const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
  // Money and share are both above their thresholds, so an empty list at the end shows that the
  // throw came before the first award.
  campaign->Player().SetMoney(2'000'000);
  campaign->Player().Share = 100;
  GameSession::SetRunningSaveGame(nullptr);
  ASSERT_FALSE(GameSession::HasCampaignDefinition());
  EXPECT_THROW(Achievements::EvaluateLevel(*campaign), std::logic_error);
  EXPECT_TRUE(Achievements::GetUnlockedIds().empty());
}

TEST_F(AchievementsTest, AttachingAPlatformBringsBothSidesToTheUnion) {
  Achievements::Unlock("shared");
  Achievements::Unlock("local");
  // Forgets the two local unlocks, leaving only what the attachment announces.
  announced.clear();
  auto platform = std::make_shared<FakePlatform>(Ids{"remote", "shared", "remote2"});

  // The first loop takes over remote and remote2, and Unlock passes both on to the platform, so
  // they lead `calls`. The second loop then sends local. Shared is held on both sides and is not
  // sent.
  Achievements::SetPlatform(platform);
  EXPECT_EQ(Achievements::GetUnlockedIds(), (Ids{"shared", "local", "remote", "remote2"}));
  EXPECT_EQ(announced, (Ids{"remote", "remote2"}));
  EXPECT_EQ(SaveManager::LoadProfile().UnlockedAchievements,
            (Ids{"shared", "local", "remote", "remote2"}));
  // Only what the platform lacked went to it.
  EXPECT_EQ(platform->calls, (Ids{"remote", "remote2", "local"}));
  // Sorted because the two sides hold the same ids in different orders: the platform ends with
  // local, the profile begins with shared and local.
  std::vector<std::string> both = platform->unlocked;
  std::sort(both.begin(), both.end());
  EXPECT_EQ(both, (Ids{"local", "remote", "remote2", "shared"}));

  // From now on a new unlock reaches the platform too.
  Achievements::Unlock("later");
  EXPECT_EQ(platform->calls.back(), "later");
  EXPECT_THROW(Achievements::SetPlatform(nullptr), std::invalid_argument);
}

}  // namespace
}  // namespace frontend
