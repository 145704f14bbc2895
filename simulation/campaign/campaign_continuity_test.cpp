// A campaign saved and read back at any point of a round goes on exactly as one that was never
// saved: the same stage auctions, parcels, levels, results and end.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "simulation/campaign/campaign_record_io.h"
#include "simulation/campaign/lot_auction.h"
#include "simulation/campaign/stage_auction.h"
#include "simulation/level/level_simulation.h"
#include "testing/simulation/sample_campaigns.h"
#include "testing/simulation/stage_auction_support.h"

namespace simulation {
namespace {

enum class SavePoint { BeforeTheAuction, BetweenStartAndResult, AfterTheResult };

// How a saved campaign comes back: through the record, with the definition set again as the
// front end does; `asOlderRecord` also forgets what the record before version 3 did not keep.
std::unique_ptr<Campaign> Reload(const Campaign& campaign, bool asOlderRecord) {
  BinaryWriter writer;
  CampaignRecordIO::WriteCampaign(writer, campaign);
  BinaryReader reader(writer.Bytes());
  std::unique_ptr<Campaign> back = CampaignRecordIO::ReadCampaign(reader);
  EXPECT_TRUE(reader.AtEnd());
  back->Definition = campaign.Definition;
  if (asOlderRecord) {
    back->SkipNextAdvance = false;
    back->CachedStartMoney.reset();
    back->PendingEvents.clear();
  }
  return back;
}

// The whole state of a campaign: its stored record, and, written out on their own, the fields
// that only live while it runs.
std::string Digest(const Campaign& campaign) {
  BinaryWriter writer;
  CampaignRecordIO::WriteCampaign(writer, campaign);
  std::string text;
  char hex[3];
  for (const uint8_t byte : writer.Bytes()) {
    std::snprintf(hex, sizeof hex, "%02x", byte);
    text += hex;
  }
  text += " skip " + std::to_string(campaign.SkipNextAdvance);
  text +=
      " cached " + (campaign.CachedStartMoney ? std::to_string(*campaign.CachedStartMoney) : "-");
  for (const CampaignEvent& event : campaign.PendingEvents) {
    text += " event " + (event.Participant ? event.Participant->Name : "-") + " " +
            std::to_string(static_cast<int32_t>(event.Kind)) + " " + std::to_string(event.Value);
  }
  return text;
}

// One round as the front end plays it: the stage auction (the player takes the first free open
// level), the parcel's falling-price auction, the player's level (round 2 a level of the
// running seed, whose result the campaign screen then advances itself; the other rounds the
// level of the player's slot) played to its end without commands, and its result. At `savePoint`
// the campaign is saved and read back.
void PlayRound(std::unique_ptr<Campaign>& campaign, std::optional<SavePoint> savePoint,
               bool asOlderRecord, int ticks = 6000) {
  const int32_t round = campaign->Round;
  auto maybeReload = [&](SavePoint point) {
    if (savePoint == point) campaign = Reload(*campaign, asOlderRecord);
  };
  maybeReload(SavePoint::BeforeTheAuction);

  {
    StageAuction auction(StageAuctionSettings::CreateDefault(),
                         StageAuctionBidderSettings::CreateDefault(), *campaign, campaign->Player(),
                         100 + round);
    auction.IgnorePlayerMoney = true;
    ASSERT_TRUE(auction.Start());
    for (int turn = 0; turn < 200 && !auction.IsFinished; ++turn) {
      if (auction.IsComputerTurn()) {
        ASSERT_TRUE(auction.PlayComputerTurn());
        continue;
      }
      CampaignLevel* free = testing_support::FirstFreeLevel(auction);
      ASSERT_NE(free, nullptr);
      ASSERT_TRUE(auction.PlaceBidForPlayer(free));
    }
    ASSERT_TRUE(auction.IsFinished);
  }
  if (campaign->GetCurrentRoundValue() > 0) {
    LotAuction parcel(LotAuctionDefinition::CreateDefault(),
                      LotAuctionBidderParameters::CreateDefault(), *campaign, campaign->Player(),
                      static_cast<uint64_t>(200 + round));
    parcel.Start();
    while (!parcel.IsClosed && parcel.Ticks < 1300) parcel.Tick();
  }

  const bool runningSeedLevel = round == 2;
  std::unique_ptr<LevelSimulation> level =
      runningSeedLevel ? campaign->StartLevel(campaign->Player(), false, true)
                       : campaign->StartLinkedLevel(campaign->Player(), false, true);
  maybeReload(SavePoint::BetweenStartAndResult);
  for (int i = 0; i < ticks && !level->LevelState().IsFinished; ++i) level->Tick();
  EXPECT_TRUE(level->LevelState().IsFinished);
  campaign->ApplyLevelResult(*level);
  if (runningSeedLevel) campaign->AdvancePeriod();
  maybeReload(SavePoint::AfterTheResult);
}

std::unique_ptr<Campaign> NewCampaign() {
  return Campaign::Create(testing_support::LoadCampaign("short"), 9);
}

constexpr int kRounds = 3;

TEST(CampaignContinuityTest, SavedAtEveryPointOfEveryRoundItGoesOnAsIfNeverSaved) {
  std::vector<std::string> expected;
  auto plain = NewCampaign();
  for (int i = 0; i < kRounds; ++i) {
    PlayRound(plain, std::nullopt, false);
    expected.push_back(Digest(*plain));
  }
  // The rounds did something: the campaign is past its last round with its end queued.
  ASSERT_TRUE(plain->IsPastLastRound());
  ASSERT_FALSE(plain->PendingEvents.empty());
  ASSERT_NE(expected[0], expected[1]);

  for (const SavePoint point :
       {SavePoint::BeforeTheAuction, SavePoint::BetweenStartAndResult, SavePoint::AfterTheResult}) {
    SCOPED_TRACE(static_cast<int>(point));
    auto saved = NewCampaign();
    for (int i = 0; i < kRounds; ++i) {
      PlayRound(saved, point, false);
      EXPECT_EQ(Digest(*saved), expected[static_cast<std::size_t>(i)]) << "after round " << i + 1;
    }
  }
}

TEST(CampaignContinuityTest, WithoutTheRunningStateTheCampaignWouldDrift) {
  // Saved between the start of a running-seed level and its result, a record without the
  // advance to skip advances twice; saved after the last result, it loses the queued end.
  auto plain = NewCampaign();
  auto older = NewCampaign();
  PlayRound(plain, std::nullopt, false);
  PlayRound(older, std::nullopt, false);
  PlayRound(plain, std::nullopt, false);
  PlayRound(older, SavePoint::BetweenStartAndResult, true);
  EXPECT_EQ(plain->Round, 3);
  EXPECT_EQ(older->Round, 4);

  auto lastPlain = NewCampaign();
  auto lastOlder = NewCampaign();
  for (int i = 0; i < kRounds; ++i) {
    PlayRound(lastPlain, std::nullopt, false);
    PlayRound(lastOlder, i + 1 == kRounds ? std::optional(SavePoint::AfterTheResult) : std::nullopt,
              true);
  }
  EXPECT_FALSE(lastPlain->PendingEvents.empty());
  EXPECT_TRUE(lastOlder->PendingEvents.empty());
}

}  // namespace
}  // namespace simulation
