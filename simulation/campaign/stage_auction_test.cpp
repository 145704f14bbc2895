#include "simulation/campaign/stage_auction.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "testing/log_capture/log_capture.h"
#include "testing/simulation/stage_auction_support.h"

namespace simulation {
namespace {

using ::testing::ElementsAre;

FixedVector2 PointAt(int x, int y) {
  return FixedVector2(FixedQ16::FromInt(x), FixedQ16::FromInt(y));
}

// Three participants over two stages: "hills" with nine slots on a 3 x 3 grid 10 units apart
// (map extent 20 x 20, so the computer bidders' influence radius is 20 x 0.2 = 4 units), then
// "coast".
std::shared_ptr<CampaignDefinition> MakeDefinition(std::string firstKey = "hills") {
  auto d = std::make_shared<CampaignDefinition>();
  d->Name = "Auctions";
  d->StartMoney = 5000;
  for (const char* name : {"Lena", "Marta", "Ole"}) d->ParticipantTemplates.push_back({name, {}});
  Stage hills;
  hills.Key = std::move(firstKey);
  hills.Points.push_back(ControlPoint{});
  for (int y = 0; y <= 20; y += 10) {
    for (int x = 0; x <= 20; x += 10) hills.LevelPositions.push_back(PointAt(x, y));
  }
  Stage coast = hills;
  coast.Key = "coast";
  d->Stages = {hills, coast};
  d->RoundValueSettings.emplace();
  d->RoundValueSettings->Kind = std::string(RoundValueSettings::FixedKind);
  d->RoundValueSettings->Counts = {6};
  d->RoundValueSettings->Values = {10};
  d->GeneratorSettings.emplace();
  d->GeneratorSettings->Kind = std::string(GeneratorSettings::StagePointsKind);
  return d;
}

CampaignLevel Level(int number, const char* stage, FixedVector2 position,
                    std::optional<int32_t> completed = std::nullopt, int32_t valueA = 0) {
  CampaignLevel level(position);
  level.Number = number;
  level.StageKey = stage;
  level.CompletedRound = completed;
  level.ValueA = valueA;
  return level;
}

// Levels 0 to 4 in "hills": 0 played with a first value far above the stage mean (0), 1 open
// beside it (2 units away, inside the influence radius), 2 to 4 open and far from it; level 5
// open in "coast".
std::unique_ptr<Campaign> StageAuctionCampaign(std::vector<int32_t> money,
                                               std::string firstKey = "hills") {
  auto campaign = Campaign::Create(MakeDefinition(firstKey), 7);
  campaign->Levels = {
      Level(0, "hills", PointAt(0, 0), 1, 500000), Level(1, "hills", PointAt(2, 0)),
      Level(2, "hills", PointAt(10, 0)),           Level(3, "hills", PointAt(20, 0)),
      Level(4, "hills", PointAt(10, 10)),          Level(5, "coast", PointAt(5, 5))};
  for (std::size_t i = 0; i < money.size(); ++i) campaign->Participants[i]->SetMoney(money[i]);
  return campaign;
}

std::vector<std::string> Names(const std::vector<Participant*>& participants) {
  std::vector<std::string> names;
  for (const Participant* p : participants) names.push_back(p->Name);
  return names;
}

std::vector<int32_t> Numbers(const std::vector<CampaignLevel*>& levels) {
  std::vector<int32_t> numbers;
  for (const CampaignLevel* level : levels) numbers.push_back(level->Number);
  return numbers;
}

TEST(StageAuctionLadderTest, RungsAndValidity) {
  const StageAuctionSettings s = StageAuctionSettings::CreateDefault();
  ASSERT_TRUE(s.IsValid());
  struct Case {
    int32_t price;
    int32_t next;
  };
  for (const Case& c :
       {Case{0, 2000}, Case{2000, 2500}, Case{1, 501}, Case{5499, 5999}, Case{5500, 6500},
        Case{11499, 12499}, Case{11500, 13000}, Case{2147483000, 2147483647}}) {
    EXPECT_EQ(s.NextBidLevel(c.price), c.next) << c.price;
  }
  EXPECT_THROW(s.NextBidLevel(-1), std::logic_error);
  EXPECT_EQ(s.BidLevelBelow(2000), 2000);
  EXPECT_EQ(s.BidLevelBelow(2500), 2000);
  EXPECT_EQ(s.BidLevelBelow(2501), 2500);
  EXPECT_EQ(s.BidLevelBelow(10000), 9500);
  EXPECT_EQ(s.BidLevelBelow(2147483647), 2147483646 - (2147483646 - 13000) % 1500);

  struct Broken {
    const char* name;
    void (*change)(StageAuctionSettings&);
  };
  for (const Broken& b : {
           Broken{"a step of 0", [](StageAuctionSettings& x) { x.Steps[1] = 0; }},
           Broken{"base price 0", [](StageAuctionSettings& x) { x.BasePrice = 0; }},
           Broken{"no thresholds", [](StageAuctionSettings& x) { x.Thresholds.clear(); }},
           Broken{"no steps", [](StageAuctionSettings& x) { x.Steps.clear(); }},
       }) {
    StageAuctionSettings broken = StageAuctionSettings::CreateDefault();
    b.change(broken);
    EXPECT_FALSE(broken.IsValid()) << b.name;
    EXPECT_THROW(broken.NextBidLevel(2000), std::logic_error) << b.name;
  }
  // The answer is kept: a later change is not seen.
  StageAuctionSettings cached = StageAuctionSettings::CreateDefault();
  ASSERT_TRUE(cached.IsValid());
  cached.Steps[0] = 0;
  EXPECT_TRUE(cached.IsValid());
}

TEST(StageAuctionTest, TakesTheStageAndSortsTheBiddersPoorestFirst) {
  auto campaign = StageAuctionCampaign({5000, 3000, 5000});
  campaign->Participants.push_back(std::make_unique<Participant>("Pia"));
  campaign->Participants.back()->SetMoney(3000);
  campaign->Participants.push_back(std::make_unique<Participant>("Out"));
  campaign->Participants.back()->IsOut = true;
  StageAuction auction(StageAuctionSettings::CreateDefault(),
                       StageAuctionBidderSettings::CreateDefault(), *campaign, campaign->Player(),
                       1);
  EXPECT_EQ(auction.StageKey, "hills");
  ASSERT_NE(auction.Stage, nullptr);
  EXPECT_EQ(auction.Stage->Key, "hills");
  EXPECT_THAT(Numbers(auction.StageLevels), ElementsAre(0, 1, 2, 3, 4));
  EXPECT_THAT(Numbers(auction.OpenLevels), ElementsAre(1, 2, 3, 4));
  EXPECT_THAT(Numbers(auction.PlayedLevels), ElementsAre(0));
  // Equal money keeps the campaign order; the participant who is out does not bid.
  EXPECT_THAT(Names(auction.Bidders), ElementsAre("Marta", "Pia", "Lena", "Ole"));
  EXPECT_EQ(auction.HeldLevels, std::vector<CampaignLevel*>(4, nullptr));
  EXPECT_FALSE(auction.HasStarted());
  EXPECT_EQ(auction.SlotOf(campaign->Player()), 2);
  EXPECT_EQ(auction.SlotOf(*campaign->Participants[4]), -1);

  // A stage that no level carries is an error.
  auto empty = StageAuctionCampaign({5000, 5000, 5000});
  empty->Levels.clear();
  EXPECT_THROW(
      StageAuction(StageAuctionSettings::CreateDefault(),
                   StageAuctionBidderSettings::CreateDefault(), *empty, empty->Player(), 1),
      std::logic_error);
}

TEST(StageAuctionTest, AScriptedGameWithComputerTurnsRefusalsAndTheSettlement) {
  // Bidders by money: Ole (2900), Lena the player (3000), Marta (8000).
  auto campaign = StageAuctionCampaign({3000, 8000, 2900});
  Participant& lena = campaign->Player();
  Participant& marta = *campaign->Participants[1];
  Participant& ole = *campaign->Participants[2];
  StageAuction auction(StageAuctionSettings::CreateDefault(),
                       StageAuctionBidderSettings::CreateDefault(), *campaign, lena, 11);
  std::vector<std::string> bids;
  auto s1 = auction.BidPlaced.Subscribe([&](EventSender sender, const StageAuctionEventArgs& a) {
    EXPECT_EQ(sender, &auction);
    bids.push_back((a.PreviousHolder ? a.PreviousHolder->Name : "-") + ">" + a.Participant->Name +
                   " L" + std::to_string(a.Level->Number) + " " + std::to_string(a.Price));
  });
  int finished = 0;
  auto s2 =
      auction.Finished.Subscribe([&](EventSender, const StageAuctionEmptyArgs&) { ++finished; });
  CampaignLevel* levels = campaign->Levels.data();

  // Nothing before the start.
  EXPECT_FALSE(auction.PlaceBidForPlayer(&levels[1]));
  EXPECT_FALSE(auction.PlayComputerTurn());
  ASSERT_TRUE(auction.Start());
  EXPECT_TRUE(auction.IsCurrentBidder(ole));
  EXPECT_TRUE(auction.IsComputerTurn());
  EXPECT_FALSE(auction.PlaceBidForPlayer(&levels[2]));  // out of turn

  // Ole takes level 1, beside the rich played level 0.
  EXPECT_TRUE(auction.PlayComputerTurn());
  EXPECT_EQ(auction.HolderOf(&levels[1]), &ole);

  // The player's turn: a level of another stage, no level, and then level 1 from Ole.
  EXPECT_FALSE(auction.IsComputerTurn());
  EXPECT_FALSE(auction.PlayComputerTurn());
  EXPECT_FALSE(auction.PlaceBidForPlayer(&levels[5]));
  EXPECT_FALSE(auction.PlaceBidForPlayer(&levels[0]));  // played already
  EXPECT_THROW(auction.PlaceBidForPlayer(nullptr), std::invalid_argument);
  EXPECT_EQ(auction.NextBidFor(&levels[1]), 2500);
  EXPECT_TRUE(auction.PlaceBidForPlayer(&levels[1]));
  EXPECT_EQ(auction.HolderOf(&levels[1]), &lena);
  EXPECT_EQ(auction.HeldLevels[0], nullptr);

  // Marta, rich enough, outbids the player for it; the turn comes back to Ole, who cannot pay
  // its 3500 and takes one of the far levels at 2000.
  EXPECT_TRUE(auction.IsCurrentBidder(marta));
  EXPECT_TRUE(auction.PlayComputerTurn());
  EXPECT_EQ(auction.HolderOf(&levels[1]), &marta);
  EXPECT_TRUE(auction.IsCurrentBidder(ole));
  EXPECT_TRUE(auction.PlayComputerTurn());
  CampaignLevel* oles = auction.HeldLevels[static_cast<std::size_t>(auction.SlotOf(ole))];
  ASSERT_NE(oles, nullptr);
  EXPECT_NE(oles->Number, 1);
  EXPECT_EQ(oles->Price, 2000);

  // The player cannot pay 3500 for level 1; the refusal changes nothing.
  EXPECT_TRUE(auction.IsCurrentBidder(lena));
  ::testing_support::LogCapture log("StageAuction");
  EXPECT_FALSE(auction.PlaceBidForPlayer(&levels[1]));
  EXPECT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(levels[1].Price, 3000);
  EXPECT_TRUE(auction.IsCurrentBidder(lena));

  // The player takes a free far level; every bidder now holds one and the levels are paid.
  CampaignLevel* free = testing_support::FirstFreeLevel(auction);
  ASSERT_NE(free, nullptr);
  EXPECT_TRUE(auction.PlaceBidForPlayer(free));
  EXPECT_TRUE(auction.IsFinished);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(bids,
            (std::vector<std::string>{"->Ole L1 2000", "Ole>Lena L1 2500", "Lena>Marta L1 3000",
                                      "->Ole L" + std::to_string(oles->Number) + " 2000",
                                      "->Lena L" + std::to_string(free->Number) + " 2000"}));
  EXPECT_EQ(ole.Money(), 900);
  EXPECT_EQ(lena.Money(), 1000);
  EXPECT_EQ(marta.Money(), 5000);
  EXPECT_EQ(ole.LevelIndex, oles->Number);
  EXPECT_EQ(lena.LevelIndex, free->Number);
  EXPECT_EQ(marta.LevelIndex, 1);
  EXPECT_EQ(levels[1].OwnerName, "Marta");
  EXPECT_EQ(free->OwnerName, "Lena");

  // A settled auction takes no more bids.
  EXPECT_FALSE(auction.PlayComputerTurn());
  for (CampaignLevel* level : auction.OpenLevels) {
    EXPECT_FALSE(auction.PlaceBid(level, *auction.CurrentBidderParticipant()));
  }
  EXPECT_EQ(marta.Money(), 5000);
  EXPECT_EQ(levels[1].Price, 3000);
}

// Every participant but the player bids; the computers play every turn.
void PlayComputersToTheEnd(StageAuction& auction) {
  ASSERT_TRUE(auction.Start());
  for (int turn = 0; turn < 100 && !auction.IsFinished; ++turn) {
    ASSERT_TRUE(auction.PlayComputerTurn());
  }
  ASSERT_TRUE(auction.IsFinished);
}

TEST(StageAuctionTest, ComputerTurnsRunToTheEndAndRepeatFromTheSeed) {
  struct Outcome {
    std::vector<int32_t> levels;
    std::vector<int32_t> money;
    std::vector<int32_t> prices;
    bool operator==(const Outcome&) const = default;
  };
  auto play = [](int32_t seed, std::vector<int32_t> money) {
    auto campaign = StageAuctionCampaign(money);
    campaign->Player().IsOut = true;
    campaign->Participants.push_back(std::make_unique<Participant>("Pia"));
    campaign->Participants.back()->SetMoney(9000);
    StageAuction auction(StageAuctionSettings::CreateDefault(),
                         StageAuctionBidderSettings::CreateDefault(), *campaign, campaign->Player(),
                         seed);
    PlayComputersToTheEnd(auction);
    Outcome out;
    for (const auto& p : campaign->Participants) {
      out.levels.push_back(p->LevelIndex);
      out.money.push_back(p->Money());
    }
    for (const CampaignLevel& level : campaign->Levels) out.prices.push_back(level.Price);
    return out;
  };
  const Outcome first = play(3, {5000, 6000, 4000});
  EXPECT_EQ(play(3, {5000, 6000, 4000}), first);
  // The player is out and holds nothing; the three computers hold three different open levels
  // of the stage and paid for them.
  EXPECT_EQ(first.levels[0], -1);
  std::set<int32_t> held(first.levels.begin() + 1, first.levels.end());
  EXPECT_EQ(held.size(), 3u);
  for (const int32_t level : held) {
    EXPECT_GE(level, 1);
    EXPECT_LE(level, 4);
  }
  EXPECT_EQ(first.prices[0], 0);
  EXPECT_EQ(first.prices[5], 0);
  // The rich played level draws every bidder to level 1 until its price is out of reach.
  EXPECT_GT(first.prices[1], 2000);
  const int32_t spent = (5000 + 6000 + 4000 + 9000) -
                        (first.money[0] + first.money[1] + first.money[2] + first.money[3]);
  EXPECT_EQ(spent, first.prices[1] + first.prices[2] + first.prices[3] + first.prices[4]);

  // With one bidder the auction ends with its first bid.
  auto alone = StageAuctionCampaign({5000, 6000, 4000});
  alone->Player().IsOut = true;
  alone->Participants[2]->IsOut = true;
  StageAuction single(StageAuctionSettings::CreateDefault(),
                      StageAuctionBidderSettings::CreateDefault(), *alone, alone->Player(), 3);
  ASSERT_TRUE(single.Start());
  EXPECT_TRUE(single.PlayComputerTurn());
  EXPECT_TRUE(single.IsFinished);
  EXPECT_EQ(alone->Participants[1]->LevelIndex, 1);
  EXPECT_EQ(alone->Participants[1]->Money(), 4000);
}

TEST(StageAuctionTest, StartNeedsThePlayersMoneyUnlessIgnored) {
  auto campaign = StageAuctionCampaign({1999, 5000, 5000});
  StageAuction poor(StageAuctionSettings::CreateDefault(),
                    StageAuctionBidderSettings::CreateDefault(), *campaign, campaign->Player(), 1);
  int cannotAfford = 0;
  auto s = poor.PlayerCannotAfford.Subscribe(
      [&](EventSender, const StageAuctionEmptyArgs&) { ++cannotAfford; });
  EXPECT_FALSE(poor.CanPlayerJoin());
  EXPECT_FALSE(poor.Start());
  EXPECT_EQ(cannotAfford, 1);
  EXPECT_FALSE(poor.HasStarted());

  // Ignoring the money: the start succeeds, and the player may bid above its money.
  StageAuction ignoring(StageAuctionSettings::CreateDefault(),
                        StageAuctionBidderSettings::CreateDefault(), *campaign, campaign->Player(),
                        1);
  ignoring.IgnorePlayerMoney = true;
  int started = 0;
  auto s2 =
      ignoring.Started.Subscribe([&](EventSender, const StageAuctionEmptyArgs&) { ++started; });
  EXPECT_TRUE(ignoring.Start());
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(ignoring.IsCurrentBidder(campaign->Player()));
  EXPECT_TRUE(ignoring.PlaceBidForPlayer(&campaign->Levels[1]));

  // Without a stage key the auction stays empty; it starts only when the money is ignored.
  auto keyless = StageAuctionCampaign({5000, 5000, 5000}, "");
  StageAuction empty(StageAuctionSettings::CreateDefault(),
                     StageAuctionBidderSettings::CreateDefault(), *keyless, keyless->Player(), 1);
  EXPECT_EQ(empty.Stage, nullptr);
  EXPECT_TRUE(empty.StageLevels.empty());
  EXPECT_TRUE(empty.Bidders.empty());
  EXPECT_FALSE(empty.Start());
  empty.IgnorePlayerMoney = true;
  EXPECT_TRUE(empty.Start());
  EXPECT_FALSE(empty.PlayComputerTurn());
  EXPECT_FALSE(empty.PlaceBidForPlayer(&keyless->Levels[1]));
}

TEST(StageAuctionTest, AssignNearestLevelsHandsOutFreeLevelsPoorestFirst) {
  // Bidders: Ole (3000), Lena (4000), Marta (8000). Open levels by distance from (10, 0):
  // 2 (0), 1 (8), then 3 and 4 (10 each, 3 first in campaign order).
  auto campaign = StageAuctionCampaign({4000, 8000, 3000});
  StageAuction auction(StageAuctionSettings::CreateDefault(),
                       StageAuctionBidderSettings::CreateDefault(), *campaign, campaign->Player(),
                       1);
  std::vector<std::string> assigned;
  auto s = auction.LevelAssigned.Subscribe([&](EventSender, const StageAuctionEventArgs& a) {
    EXPECT_EQ(a.PreviousHolder, nullptr);
    EXPECT_EQ(a.Price, 0);
    assigned.push_back(a.Participant->Name + " L" + std::to_string(a.Level->Number));
  });
  auction.AssignNearestLevels(PointAt(10, 0));
  EXPECT_EQ(assigned, (std::vector<std::string>{"Ole L2", "Lena L1", "Marta L3"}));
  EXPECT_TRUE(auction.IsFinished);
  EXPECT_EQ(campaign->Participants[2]->LevelIndex, 2);
  EXPECT_EQ(campaign->Player().LevelIndex, 1);
  EXPECT_EQ(campaign->Participants[1]->LevelIndex, 3);
  EXPECT_EQ(campaign->Levels[3].OwnerName, "Marta");
  EXPECT_EQ(campaign->Player().Money(), 4000);
  EXPECT_EQ(campaign->Levels[2].Price, 0);

  // With as many open levels as bidders nothing happens.
  auto exact = StageAuctionCampaign({4000, 8000, 3000});
  exact->Levels[4].CompletedRound = 1;
  StageAuction none(StageAuctionSettings::CreateDefault(),
                    StageAuctionBidderSettings::CreateDefault(), *exact, exact->Player(), 1);
  none.AssignNearestLevels(PointAt(10, 0));
  EXPECT_FALSE(none.IsFinished);
  EXPECT_EQ(exact->Player().LevelIndex, -1);
}

}  // namespace
}  // namespace simulation
