/*
 * Runs the quick start as a scene would: a test creates the component, sets its fields and steps
 * one frame so that Start fires, then reads the outcome from GameSession and SceneLoader. Both are
 * reached through static calls and outlast the component, so a second quick start within a test
 * takes effect only after EndGame has cleared the running campaign.
 */
#include "frontend/app/campaign_quick_start.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_record_io.h"
#include "simulation/core/binary_writer.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class CampaignQuickStartTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    CopyData("campaigns/full.json");
  }

  // A quick start of the definition at the round, run by its Start in the next frame.
  Ref<CampaignQuickStart> QuickStart(const std::string& definition, int32_t round) {
    Ref<CampaignQuickStart> quick = GameObject::Create("Quick")->AddComponent<CampaignQuickStart>();
    quick->definitionText = Resources::Load<TextAsset>(definition);
    quick->startRound = round;
    // Start does not run inside AddComponent, which leaves time to set the fields; this frame runs
    // it.
    StepFrames(1);
    return quick;
  }
  // The running campaign's record.
  static std::vector<uint8_t> CampaignBytes() {
    // Comparing the written record covers all that the record holds in one step, with no list of
    // fields to maintain here.
    simulation::BinaryWriter writer;
    simulation::CampaignRecordIO::WriteCampaign(writer, *GameSession::Campaign());
    return writer.Bytes();
  }
  // Without a running save game the session has no campaign definition, which is what lets the
  // next quick start act.
  static void EndGame() { GameSession::SetRunningSaveGame(nullptr); }
};

TEST_F(CampaignQuickStartTest, WithoutARandomSeedTwoQuickStartsGiveTheSameCampaign) {
  // Round 1 has no earlier round values to hand out, so no random picks of participants enter the
  // comparison.
  QuickStart("campaigns/full", 1);
  ASSERT_TRUE(GameSession::Campaign());
  EXPECT_EQ(GameSession::Campaign()->InitialSeed, CampaignQuickStart::kFixedSeed);
  const std::vector<uint8_t> first = CampaignBytes();
  EndGame();
  QuickStart("campaigns/full", 1);
  EXPECT_EQ(CampaignBytes(), first);
}

TEST_F(CampaignQuickStartTest, RoundFourMovesTheEarlierRoundValuesIntoSharePoints) {
  // The values the campaign draws, before any quick start changes them.
  QuickStart("campaigns/full", 1);
  // A copy, because the campaign it comes from is ended before the second start. The fixed seed
  // makes that start draw the same values, so they can serve as the expectation.
  const std::vector<int32_t> drawn = GameSession::Campaign()->RoundValues;
  int32_t shares = 0;
  for (const auto& p : GameSession::Campaign()->Participants) shares += p->Share;
  EXPECT_EQ(shares, 0);  // round 1: nothing handed out
  // The sum needs three values; the fourth belongs to the start round itself and must not be
  // counted.
  ASSERT_GE(drawn.size(), 4u);
  const int32_t earlier = drawn[0] + drawn[1] + drawn[2];
  EndGame();

  QuickStart("campaigns/full", 4);
  const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
  shares = 0;
  for (const auto& p : campaign->Participants) shares += p->Share;
  // Who receives a point is random, so only the total can be checked.
  EXPECT_EQ(shares, earlier);
  EXPECT_EQ(campaign->RoundValues[0], 0);
  EXPECT_EQ(campaign->RoundValues[1], 0);
  EXPECT_EQ(campaign->RoundValues[2], 0);
  EXPECT_TRUE(SceneLoader::State().LevelEnded);
  EXPECT_FALSE(GameSession::OptionA());  // no tutorial after round 1
}

TEST_F(CampaignQuickStartTest, StartMoneyAndThePlayerAreSet) {
  Ref<CampaignQuickStart> quick = GameObject::Create("Quick")->AddComponent<CampaignQuickStart>();
  quick->definitionText = Resources::Load<TextAsset>("campaigns/short");
  quick->startRound = 0;  // no period advance: the money stays as set
  quick->startMoney = 1234;
  quick->playerIndex = 2;
  quick->giveShopItems = true;
  quick->sessionValue = 77;
  StepFrames(1);
  const std::shared_ptr<simulation::Campaign> campaign = GameSession::Campaign();
  ASSERT_TRUE(campaign);
  // The third participant of the short definition, now in the player's place.
  EXPECT_EQ(campaign->Player().Name, "Bram");
  for (const auto& p : campaign->Participants) EXPECT_EQ(p->Money(), 1234);
  // The counts match only if the player owned nothing before the items were handed out.
  EXPECT_EQ(campaign->Player().OwnedItems.size(), campaign->Def().ShopItems.size());
  EXPECT_EQ(GameSession::SessionValue(), 77);
}

TEST_F(CampaignQuickStartTest, ARunningCampaignIsNeverReplaced) {
  QuickStart("campaigns/short", 1);
  const std::shared_ptr<simulation::Campaign> running = GameSession::Campaign();
  ASSERT_TRUE(running);
  // Another definition and another round, so a replacement could not pass for the running
  // campaign.
  QuickStart("campaigns/full", 4);
  EXPECT_EQ(GameSession::Campaign(), running);

  // With the campaign gone, campaign mode is the one remaining reason for the quick start to hold
  // back.
  EndGame();
  SceneLoader::State().IsCampaignMode = true;  // a level of the campaign flow
  QuickStart("campaigns/full", 1);
  EXPECT_FALSE(GameSession::Campaign());
}

}  // namespace
}  // namespace frontend
