#include "testing/simulation/sample_campaigns.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_record_io.h"
#include "simulation/campaign/lot_auction.h"
#include "simulation/campaign/stage_auction.h"
#include "simulation/level/level_simulation.h"
#include "testing/simulation/stage_auction_support.h"

namespace simulation {
namespace {

struct SampleCase {
  std::string name;
  int32_t rounds;
  std::string generatorKind;
};

void PrintTo(const SampleCase& c, std::ostream* out) { *out << c.name; }

class SampleCampaigns : public ::testing::TestWithParam<SampleCase> {};

TEST_P(SampleCampaigns, LoadWithTheirRoundsAndGenerator) {
  const auto d = testing_support::LoadCampaign(GetParam().name);
  EXPECT_EQ(d->RoundCount(), GetParam().rounds);
  EXPECT_EQ(d->GeneratorSettings->Kind, GetParam().generatorKind);
  for (const uint64_t seed : {1ull, 5ull, 777ull}) {
    const auto campaign = Campaign::Create(d, seed);
    EXPECT_EQ(campaign->Levels.size(),
              static_cast<std::size_t>(d->RoundCount()) * d->ParticipantTemplates.size());
    // The slots of a stage differ: no stage ends up clamped to one amount.
    for (std::size_t s = 0; s < d->Stages.size(); ++s) {
      int32_t low = std::numeric_limits<int32_t>::max();
      int32_t high = std::numeric_limits<int32_t>::min();
      for (const CampaignLevel& level : campaign->Levels) {
        if (level.StageIndex != static_cast<int32_t>(s) || level.IsIntro.value_or(false)) continue;
        low = std::min(low, level.ValueA);
        high = std::max(high, level.ValueA);
      }
      EXPECT_LT(low, high) << d->Stages[s].Key << ", seed " << seed;
    }
  }
}

// No level is played: the computer participants' computed results alone move the money, and
// the campaign is decided once the rounds are over.
TEST_P(SampleCampaigns, RunToTheirEndWithComputedResults) {
  const auto d = testing_support::LoadCampaign(GetParam().name);
  for (const uint64_t seed : {3ull, 4242ull}) {
    const auto campaign = Campaign::Create(d, seed);
    std::vector<float> results;
    for (int round = 1; round <= d->RoundCount(); ++round) {
      testing_support::AdvanceRoundWithComputedResults(*campaign);
      for (std::size_t i = 1; i < campaign->Participants.size(); ++i) {
        results.push_back(campaign->Participants[i]->LastResult);
      }
    }
    EXPECT_TRUE(campaign->IsPastLastRound());
    for (int extra = 0; extra < 8 && campaign->GetWinner() == nullptr; ++extra) {
      testing_support::AdvanceRoundWithComputedResults(*campaign);
    }
    EXPECT_NE(campaign->GetWinner(), nullptr) << "seed " << seed;
    // A computed level mostly pays for itself, as a played one should.
    int positive = 0;
    for (const float r : results) positive += r > 0.0f ? 1 : 0;
    EXPECT_GT(positive * 4, static_cast<int>(results.size()) * 3) << "seed " << seed;
  }
}

// Played as the front end plays it, round by round to the last: the stage auction (the player
// takes the first free open level), the parcel's falling-price auction and the player's level,
// ended at once so that it lasts only its ending window. A round whose stage has no level left
// open for every bidder has no auction: the auction says so (nothing to auction) and the player
// plays a level of the running seed, whose result the campaign screen then advances itself.
TEST_P(SampleCampaigns, PlayRoundByRoundWithAuctionsAndLevelsToTheirEnd) {
  const auto d = testing_support::LoadCampaign(GetParam().name);
  for (const uint64_t seed : {1ull, 9ull, 2024ull}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const auto campaign = Campaign::Create(d, seed);
    int auctions = 0;
    while (!campaign->IsPastLastRound() && !campaign->IsOver()) {
      const int32_t round = campaign->Round;
      SCOPED_TRACE("round " + std::to_string(round));
      StageAuction auction(StageAuctionSettings::CreateDefault(),
                           StageAuctionBidderSettings::CreateDefault(), *campaign,
                           campaign->Player(), static_cast<int32_t>(seed) + round);
      auction.IgnorePlayerMoney = true;
      bool nothingToAuction = false;
      const auto subscription = auction.NoStage.Subscribe(
          [&](EventSender, const StageAuctionEmptyArgs&) { nothingToAuction = true; });
      bool auctioned = false;
      // Starting it, and a computer turn, never throw: a round without open levels has no
      // auction.
      ASSERT_NO_THROW(auctioned = auction.Start());
      if (auctioned) {
        ++auctions;
        for (int turn = 0; turn < 500 && !auction.IsFinished; ++turn) {
          if (auction.IsComputerTurn()) {
            ASSERT_NO_THROW(auction.PlayComputerTurn());
          } else {
            ASSERT_TRUE(auction.PlaceBidForPlayer(testing_support::FirstFreeLevel(auction)));
          }
        }
        ASSERT_TRUE(auction.IsFinished);
      } else {
        EXPECT_TRUE(nothingToAuction);
        EXPECT_LT(auction.OpenLevels.size(), auction.Bidders.size());
      }
      if (campaign->GetCurrentRoundValue() > 0) {
        LotAuction parcel(LotAuctionDefinition::CreateDefault(),
                          LotAuctionBidderParameters::CreateDefault(), *campaign,
                          campaign->Player(), seed + static_cast<uint64_t>(round));
        parcel.Start();
        while (!parcel.IsClosed && parcel.Ticks < 1300) parcel.Tick();
      }
      const bool runningSeedLevel = !campaign->Player().HasLevel();
      std::unique_ptr<LevelSimulation> level =
          runningSeedLevel ? campaign->StartLevel(campaign->Player(), false, true)
                           : campaign->StartLinkedLevel(campaign->Player(), false, true);
      ASSERT_TRUE(level->BeginEnding());
      for (int i = 0; i < 20000 && !level->LevelState().IsFinished; ++i) level->Tick();
      ASSERT_TRUE(level->LevelState().IsFinished);
      campaign->ApplyLevelResult(*level);
      if (runningSeedLevel) campaign->AdvancePeriod();
      ASSERT_GT(campaign->Round, round);
    }
    EXPECT_GT(auctions, 0);
    if (!campaign->IsOver()) {
      EXPECT_TRUE(campaign->IsPastLastRound());
      for (int extra = 0; extra < 8 && campaign->GetWinner() == nullptr; ++extra) {
        testing_support::AdvanceRoundWithComputedResults(*campaign);
      }
      EXPECT_NE(campaign->GetWinner(), nullptr);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Files, SampleCampaigns,
                         ::testing::Values(SampleCase{"short", 3, "stage-points"},
                                           SampleCase{"full", 12, "shared-points"}),
                         [](const ::testing::TestParamInfo<SampleCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace simulation
