// The two auctions of a round's parcel: the timed ascending auction and the falling-price lot
// auction.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "simulation/campaign/lot_auction.h"
#include "simulation/campaign/timed_auction.h"
#include "testing/log_capture/log_capture.h"

namespace simulation {
namespace {

// Three participants (Lena the player, Marta, Ole) over one stage of nine slots: three rounds,
// each parcel worth `roundValue` share points.
std::unique_ptr<Campaign> MakeCampaign(std::vector<int32_t> money, int32_t roundValue = 10) {
  auto d = std::make_shared<CampaignDefinition>();
  d->Name = "Parcels";
  for (const char* name : {"Lena", "Marta", "Ole"}) d->ParticipantTemplates.push_back({name, {}});
  Stage stage;
  stage.Key = "hills";
  stage.Points.push_back(ControlPoint{});
  for (int i = 0; i < 9; ++i)
    stage.LevelPositions.emplace_back(FixedQ16::FromInt(i), FixedQ16::Zero);
  d->Stages.push_back(stage);
  d->RoundValueSettings.emplace();
  d->RoundValueSettings->Kind = std::string(RoundValueSettings::FixedKind);
  d->RoundValueSettings->Counts = {3};
  d->RoundValueSettings->Values = {roundValue};
  d->GeneratorSettings.emplace();
  d->GeneratorSettings->Kind = std::string(GeneratorSettings::StagePointsKind);
  auto campaign = Campaign::Create(std::move(d), 7);
  for (std::size_t i = 0; i < money.size(); ++i) campaign->Participants[i]->SetMoney(money[i]);
  return campaign;
}

// --- timed auction ---

TimedAuction MakeTimed(Campaign& campaign, int32_t amount, int32_t seed = 5,
                       AuctionBidderSettings bidder = AuctionBidderSettings::CreateDefault()) {
  return TimedAuction(campaign, AuctionSettings::CreateDefault(),
                      LotAuctionBidderParameters::CreateDefault(), std::move(bidder), amount, seed);
}

TEST(TimedAuctionSettingsTest, ValidityAndPriceSteps) {
  ASSERT_TRUE(AuctionSettings::CreateDefault().IsValid());
  ASSERT_TRUE(AuctionBidderSettings::CreateDefault().IsValid());
  struct Broken {
    const char* name;
    void (*change)(AuctionSettings&);
  };
  for (const Broken& b : {
           // A step of 0 would leave the ladder where it is.
           Broken{"a step of 0", [](AuctionSettings& s) { s.Steps[3] = 0; }},
           Broken{"a negative step", [](AuctionSettings& s) { s.Steps[0] = -100; }},
           Broken{"a negative threshold", [](AuctionSettings& s) { s.Thresholds[2] = -1; }},
           Broken{"a negative delay", [](AuctionSettings& s) { s.MinDelay = -0.5f; }},
           Broken{"a negative extra delay", [](AuctionSettings& s) { s.ExtraDelay = -1.0f; }},
           Broken{"a negative base price", [](AuctionSettings& s) { s.BasePrice = -1; }},
       }) {
    AuctionSettings s = AuctionSettings::CreateDefault();
    b.change(s);
    EXPECT_FALSE(s.IsValid()) << b.name;
    auto campaign = MakeCampaign({5000, 5000, 5000});
    EXPECT_THROW(TimedAuction(*campaign, s, LotAuctionBidderParameters::CreateDefault(),
                              AuctionBidderSettings::CreateDefault(), 3, 1),
                 std::invalid_argument)
        << b.name;
  }
  AuctionBidderSettings reversed = AuctionBidderSettings::CreateDefault();
  reversed.DelayFactorMin = 0.8f;
  EXPECT_FALSE(reversed.IsValid());
  AuctionBidderSettings uneven = AuctionBidderSettings::CreateDefault();
  uneven.JumpChances.pop_back();
  EXPECT_FALSE(uneven.IsValid());
  auto campaign = MakeCampaign({5000, 5000, 5000});
  EXPECT_THROW(MakeTimed(*campaign, 3, 1, uneven), std::invalid_argument);

  // Steps of 100 below 2000, 200 from 2000, ... 10000 from 200000.
  const AuctionSettings s = AuctionSettings::CreateDefault();
  struct Step {
    int32_t price;
    int32_t step;
  };
  for (const Step& c :
       {Step{-5, 100}, Step{0, 100}, Step{1999, 100}, Step{2000, 200}, Step{4999, 200},
        Step{5000, 250}, Step{10000, 500}, Step{20000, 1000}, Step{50000, 2500}, Step{100000, 5000},
        Step{199999, 5000}, Step{200000, 10000}, Step{2147483647, 10000}}) {
    EXPECT_EQ(s.GetPriceStep(c.price), c.step) << c.price;
  }
  AuctionSettings flat = s;
  flat.Thresholds.clear();
  EXPECT_EQ(flat.GetPriceStep(50000), 100);
  flat.Steps.clear();
  EXPECT_THROW(flat.GetPriceStep(0), std::invalid_argument);
}

TEST(TimedAuctionTest, OpeningPriceAndLadders) {
  // 1000 per share point, at most the highest rung from 0 the richest can pay.
  auto campaign = MakeCampaign({20000, 8000, 6100});
  EXPECT_EQ(MakeTimed(*campaign, 3).OpeningPrice(), 3000);
  const TimedAuction capped = MakeTimed(*campaign, 30);
  EXPECT_EQ(capped.OpeningPrice(), 20000);
  EXPECT_EQ(capped.RoundToBidLevelFrom(5099), 5000);
  EXPECT_EQ(capped.RoundToBidLevelFrom(5250), 5250);
  EXPECT_EQ(capped.RoundToBidLevelFrom(99), 0);
  EXPECT_EQ(capped.RoundToBidLevelFrom(-7), 0);
  campaign->Player().SetMoney(8100);
  EXPECT_EQ(MakeTimed(*campaign, 30).OpeningPrice(), 8000);

  const TimedAuction from3000 = MakeTimed(*campaign, 3);
  EXPECT_EQ(from3000.RoundToBidLevel(3250), 3200);
  EXPECT_EQ(from3000.RoundToBidLevel(3400), 3400);
  EXPECT_EQ(from3000.RoundToBidLevel(100), 3000);
  // The rungs land on every threshold, so from 200000 on they are multiples of 10000.
  EXPECT_EQ(from3000.RoundToBidLevel(2147483647), 2147480000);

  // Past the last round the opening price is the base price alone.
  campaign->Round = 4;
  EXPECT_EQ(MakeTimed(*campaign, 30).OpeningPrice(), 1000);
}

TEST(TimedAuctionTest, BidsRefusedAndTheHighestBidder) {
  auto campaign = MakeCampaign({20000, 8000, 6100});
  TimedAuction auction = MakeTimed(*campaign, 3);
  auction.PlaceBid("Lena", 5000);  // not started
  EXPECT_EQ(auction.CurrentPrice(), 0);
  EXPECT_EQ(auction.HighestBid(), nullptr);
  auction.Start();
  std::vector<int32_t> prices;
  auto s = auction.BidPlaced.Subscribe([&](EventSender sender, const AuctionBidEventArgs& a) {
    EXPECT_EQ(sender, &auction);
    prices.push_back(a.Price);
  });

  // OpeningPrice + 1 is raised to the next rung.
  auction.BidForPlayer(3001);
  EXPECT_EQ(auction.PlayerBidder->Bid, 3200);
  EXPECT_EQ(auction.HighestBid(), auction.PlayerBidder);
  EXPECT_FALSE(auction.OpeningPhase);
  // Nobody outbids itself; a bid at or below the price, or above the bidder's money, is
  // ignored; a name no bidder has is an error.
  ::testing_support::LogCapture log("TimedAuction");
  auction.BidForPlayer(9000);
  EXPECT_EQ(auction.PlayerBidder->Bid, 3200);
  auction.PlaceBid("Marta", 3200);
  auction.PlaceBid("Ole", 6200);
  EXPECT_EQ(auction.CurrentPrice(), 3200);
  EXPECT_THROW(auction.PlaceBid("Nobody", 9000), std::invalid_argument);
  auction.PlaceBid("Marta", 3201);
  EXPECT_EQ(auction.CurrentPrice(), 3400);
  EXPECT_EQ(prices, (std::vector<int32_t>{3200, 3400}));

  // Equal bids: the earlier in campaign order is the highest bidder.
  auction.Bidders[2]->Bid = 3400;
  EXPECT_EQ(auction.HighestBid(), auction.Bidders[1].get());
  EXPECT_DOUBLE_EQ(auction.TimeSinceLastBid(), 0.0);
}

// Runs Update in steps of dt until the auction ends or `seconds` have passed.
void RunFor(TimedAuction& auction, float seconds, float dt = 0.25f) {
  for (float t = 0.0f; t < seconds && !auction.IsFinished; t += dt) auction.Update(dt);
}

TEST(TimedAuctionTest, AScriptOfFixedStepsEndsAfterTheSilence) {
  auto campaign = MakeCampaign({20000, 9000, 9000});
  TimedAuction auction = MakeTimed(*campaign, 3, 11);
  for (AuctionBidderState* computer : auction.ComputerBidders) computer->Limit = 5000;
  struct Bid {
    std::string name;
    int32_t price;
    float clock;
  };
  std::vector<Bid> bids;
  auto s1 = auction.BidPlaced.Subscribe([&](EventSender, const AuctionBidEventArgs& a) {
    bids.push_back({a.Bidder->Participant->Name, a.Price, auction.Clock});
  });
  std::vector<Bid> ended;
  auto s2 = auction.Ended.Subscribe([&](EventSender, const AuctionBidEventArgs& a) {
    ended.push_back({a.Bidder->Participant->Name, a.Price, auction.Clock});
  });

  // The first computer bid is due MinDelay after the start and is placed on the first update
  // past it, at the opening price.
  auction.Start();
  ASSERT_NE(auction.PendingBidder, nullptr);
  EXPECT_FLOAT_EQ(auction.NextBidTime, 3.0f);
  RunFor(auction, 3.0f, 0.5f);
  EXPECT_TRUE(bids.empty());
  EXPECT_FLOAT_EQ(auction.TimeSinceLastBid(), 0.0f);
  auction.Update(0.5f);
  ASSERT_EQ(bids.size(), 1u);
  EXPECT_EQ(bids[0].price, 3000);

  // The player answers; then the computers climb to their limits and the silence ends it.
  auction.BidForPlayer(3001);
  RunFor(auction, 200.0f);
  ASSERT_TRUE(auction.IsFinished);
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_GE(bids.size(), 4u);
  for (std::size_t i = 1; i < bids.size(); ++i) {
    EXPECT_GT(bids[i].price, bids[i - 1].price);
    EXPECT_EQ(auction.RoundToBidLevel(bids[i].price), bids[i].price) << "not a rung";
    if (bids[i].name != "Lena") {
      EXPECT_LE(bids[i].price, 5000);
    }
    EXPECT_NE(bids[i].name, bids[i - 1].name) << "outbid itself";
  }
  EXPECT_EQ(ended[0].name, bids.back().name);
  EXPECT_EQ(ended[0].price, bids.back().price);
  EXPECT_GT(ended[0].clock - bids.back().clock, 9.0f);
  EXPECT_LE(ended[0].clock - bids.back().clock, 9.25f);

  // The winner paid through the campaign and gained the parcel's share points.
  const Participant& winner = *auction.HighestBid()->Participant;
  EXPECT_EQ(winner.Share, 10);
  EXPECT_EQ(winner.Money(), (winner.Name == "Lena" ? 20000 : 9000) - ended[0].price);
  EXPECT_EQ(campaign->RoundValues[0], 0);

  // A finished auction ignores updates and bids.
  const float clock = auction.Clock;
  auction.Update(5.0f);
  auction.BidForPlayer(19000);
  EXPECT_EQ(auction.Clock, clock);
  EXPECT_EQ(auction.CurrentPrice(), ended[0].price);
}

TEST(TimedAuctionTest, SilenceWithoutQualifiedComputersAndWithoutAnyBid) {
  // No computer can go above the player's bid: nothing is pending, and the player wins once
  // the silence exceeds the two delays.
  auto campaign = MakeCampaign({20000, 9000, 9000});
  TimedAuction auction = MakeTimed(*campaign, 3);
  for (AuctionBidderState* computer : auction.ComputerBidders) computer->Limit = 0;
  auction.Start();
  auction.Update(0.5f);
  auction.BidForPlayer(3000);
  EXPECT_EQ(auction.PendingBidder, nullptr);
  EXPECT_EQ(auction.NextBidTime, TimedAuction::NoBidTime);
  RunFor(auction, 9.0f);
  EXPECT_FALSE(auction.IsFinished);
  auction.Update(0.25f);
  EXPECT_TRUE(auction.IsFinished);
  EXPECT_EQ(campaign->Player().Money(), 17000);
  EXPECT_EQ(campaign->Player().Share, 10);

  // Computers that cannot pay the opening price are scheduled MinDelay apart and refused;
  // with nobody bidding the auction never ends.
  auto poor = MakeCampaign({20000, 100, 100});
  TimedAuction waiting = MakeTimed(*poor, 3);
  waiting.Start();
  RunFor(waiting, 3.25f);
  EXPECT_NE(waiting.PendingBidder, nullptr);
  EXPECT_FLOAT_EQ(waiting.NextBidTime, 6.25f);
  RunFor(waiting, 60.0f);
  EXPECT_FALSE(waiting.IsFinished);
  EXPECT_EQ(waiting.HighestBid(), nullptr);
  EXPECT_FLOAT_EQ(waiting.TimeSinceLastBid(), 0.0f);
}

TEST(TimedAuctionTest, ALargeStepPlacesThePendingBidBeforeTheSilenceCounts) {
  auto campaign = MakeCampaign({20000, 9000, 9000});
  TimedAuction auction = MakeTimed(*campaign, 3);
  for (AuctionBidderState* computer : auction.ComputerBidders) computer->Limit = 8000;
  auction.Start();
  auction.Update(0.5f);
  auction.BidForPlayer(3000);
  ASSERT_NE(auction.PendingBidder, nullptr);
  ASSERT_LT(auction.NextBidTime, 10.0f);
  auction.Update(100.0f);
  EXPECT_FALSE(auction.IsFinished);
  EXPECT_NE(auction.HighestBid(), auction.PlayerBidder);
  EXPECT_FLOAT_EQ(auction.LastBidTime, 100.5f);
}

TEST(TimedAuctionTest, JumpBidsByTheirHeadroom) {
  struct Case {
    int32_t limit;
    float chance;
    int32_t planned;
  };
  // From a price of 0 (step 100): 12 steps of headroom try the 10-step jump first, 7 steps only
  // the 5-step one, and jumps that never fire leave one step.
  for (const Case& c : {Case{1200, 1.0f, 1000}, Case{700, 1.0f, 500}, Case{1200, 0.0f, 100},
                        Case{450, 1.0f, 100}}) {
    SCOPED_TRACE(c.limit);
    auto campaign = MakeCampaign({20000, 9000, 9000});
    AuctionBidderSettings bidder = AuctionBidderSettings::CreateDefault();
    bidder.JumpChances = {c.chance, c.chance};
    TimedAuction auction = MakeTimed(*campaign, 3, 5, bidder);
    auction.ComputerBidders[0]->Limit = c.limit;
    auction.ComputerBidders[1]->Limit = 0;
    auction.OpeningPhase = false;
    auction.IsStarted = true;
    auction.ScheduleNextBid();
    ASSERT_EQ(auction.PendingBidder, auction.ComputerBidders[0]);
    EXPECT_EQ(auction.PendingBidder->PlannedBid, c.planned);
    EXPECT_GE(auction.NextBidTime, 3.0f + 6.0f * 0.05f);
    EXPECT_LT(auction.NextBidTime, 3.0f + 6.0f * 0.7f);
  }
}

// --- lot auction ---

LotAuction MakeLot(Campaign& campaign,
                   LotAuctionDefinition d = LotAuctionDefinition::CreateDefault(),
                   uint64_t seed = 5) {
  return LotAuction(d, LotAuctionBidderParameters::CreateDefault(), campaign, campaign.Player(),
                    seed);
}

TEST(LotAuctionTest, StartPriceAndTheFallingCurve) {
  // Parcel 3, money 10000 and 5000: max(3000, 10200, 5100), rounded up to 12000.
  auto campaign = MakeCampaign({10000, 5000, 0}, 3);
  LotAuction auction = MakeLot(*campaign);
  EXPECT_EQ(auction.Amount, 3);
  EXPECT_EQ(auction.BasePrice, 12000);
  EXPECT_EQ(auction.CurrentBid, 12000);
  auction.Plan.clear();  // nobody buys by plan here
  int started = 0;
  auto s = auction.Started.Subscribe([&](EventSender, const LotAuctionEventArgs& a) {
    EXPECT_EQ(a.Winner, nullptr);
    ++started;
  });
  auction.Tick();  // not started
  EXPECT_EQ(auction.Ticks, 0);
  auction.Start();
  auction.Start();
  EXPECT_EQ(started, 1);
  struct Point {
    int32_t ticks;
    int32_t price;
  };
  for (const Point& p :
       {Point{1, 11981}, Point{600, 3000}, Point{1199, 1}, Point{1200, 0}, Point{1300, 0}}) {
    while (auction.Ticks < p.ticks) auction.Tick();
    EXPECT_EQ(auction.CurrentBid, p.price) << p.ticks;
  }

  // DurationTicks 0: the first tick is already at 0.
  LotAuctionDefinition instant = LotAuctionDefinition::CreateDefault();
  instant.DurationTicks = 0;
  LotAuction quick = MakeLot(*campaign, instant);
  quick.Plan.clear();
  quick.Start();
  quick.Tick();
  EXPECT_EQ(quick.CurrentBid, 0);

  // The parameterless definition keeps only the duration.
  EXPECT_EQ(LotAuctionDefinition{}.DurationTicks, 1200);
  EXPECT_EQ(LotAuctionDefinition{}.UnitPrice, 0);
}

TEST(LotAuctionTest, ComputerBuyersInPlanOrderAndThePlayer) {
  auto campaign = MakeCampaign({10000, 5000, 9000}, 3);
  Participant& marta = *campaign->Participants[1];
  Participant& ole = *campaign->Participants[2];
  LotAuction auction = MakeLot(*campaign);
  ASSERT_EQ(auction.BasePrice, 12000);
  auction.Plan = {{&marta, 20000}, {&ole, 20000}};
  std::vector<Participant*> sold;
  auto s = auction.Sold.Subscribe(
      [&](EventSender, const LotAuctionEventArgs& a) { sold.push_back(a.Winner); });
  auction.Start();
  // Ole (9000) can pay from the tick where the price falls to 9000 or below; Marta (5000) only
  // later: Ole wins although Marta comes first in the plan.
  while (!auction.IsClosed && auction.Ticks < 2000) auction.Tick();
  EXPECT_THAT(sold, ::testing::ElementsAre(&ole));
  EXPECT_EQ(auction.Winner, &ole);
  EXPECT_FALSE(auction.IsStarted);
  EXPECT_LE(auction.CurrentBid, 9000);
  EXPECT_GT(auction.CurrentBid, 8900);
  EXPECT_EQ(ole.Share, 3);
  EXPECT_EQ(ole.Money(), 9000 - auction.CurrentBid);
  EXPECT_EQ(campaign->RoundValues[0], 0);
  // A sold auction ignores everything.
  const int32_t ticks = auction.Ticks;
  auction.Tick();
  auction.Start();
  auction.AwardToPlayer();
  EXPECT_EQ(auction.Ticks, ticks);
  EXPECT_EQ(auction.Winner, &ole);

  // A planned price equal to the price does not buy; one above it does, and the earlier of two
  // that can pay wins. A twin auction without plans shows each tick's price in advance.
  auto second = MakeCampaign({10000, 39000, 39000}, 40);
  LotAuction tie = MakeLot(*second);
  LotAuction twin = MakeLot(*second);
  ASSERT_EQ(tie.BasePrice, 40000);
  tie.Plan.clear();
  twin.Plan.clear();
  tie.Start();
  twin.Start();
  while (twin.CurrentBid > 38000) {
    twin.Tick();
    tie.Tick();
  }
  twin.Tick();
  tie.Plan = {{second->Participants[1].get(), twin.CurrentBid}};
  tie.Tick();
  EXPECT_FALSE(tie.IsClosed);
  twin.Tick();
  tie.Plan = {{second->Participants[2].get(), twin.CurrentBid + 1},
              {second->Participants[1].get(), twin.CurrentBid + 1}};
  tie.Tick();
  EXPECT_EQ(tie.Winner, second->Participants[2].get());
  EXPECT_EQ(second->Participants[2]->Money(), 39000 - twin.CurrentBid);
  EXPECT_EQ(second->Participants[1]->Money(), 39000);

  // The player: nothing before the start, then a sale at the current price.
  auto third = MakeCampaign({10000, 500, 500}, 3);
  LotAuction player = MakeLot(*third);
  player.Plan.clear();
  player.AwardToPlayer();
  EXPECT_EQ(player.Winner, nullptr);
  player.Start();
  player.AwardToPlayer();  // 12000 > 10000: cannot pay yet
  EXPECT_EQ(player.Winner, nullptr);
  while (player.CurrentBid > 10000) player.Tick();
  player.AwardToPlayer();
  EXPECT_EQ(player.Winner, &third->Player());
  EXPECT_EQ(third->Player().Money(), 10000 - player.CurrentBid);
}

TEST(LotAuctionTest, ALoneComputerOverAPlayerWithNothingBuysOnceThePriceReachesZero) {
  // Capped at what the others hold, a plan of 0 (or less, against a player in debt) would never
  // buy: the parcel would stay unsold, or go to the penniless player for nothing.
  for (const int32_t playerMoney : {0, -2000}) {
    SCOPED_TRACE(playerMoney);
    auto campaign = MakeCampaign({playerMoney, 9000, 9000}, 3);
    campaign->Participants[2]->IsOut = true;
    Participant& marta = *campaign->Participants[1];
    LotAuction auction = MakeLot(*campaign);
    ASSERT_EQ(auction.Plan.size(), 1u);
    EXPECT_EQ(auction.Plan[0].second, 1);
    auction.Start();
    while (!auction.IsClosed && auction.Ticks < 2000) auction.Tick();
    EXPECT_EQ(auction.Winner, &marta);
    EXPECT_EQ(auction.Ticks, auction.Definition.DurationTicks);
    EXPECT_EQ(marta.Money(), 9000);
    EXPECT_EQ(marta.Share, 3);
  }
}

TEST(LotAuctionTest, APlannedBuyerAndSaturatedStartPrices) {
  // The planner's prices: somebody buys before the price reaches 0.
  auto campaign = MakeCampaign({10000, 9000, 9000}, 3);
  LotAuction auction = MakeLot(*campaign, LotAuctionDefinition::CreateDefault(), 42);
  ASSERT_EQ(auction.Plan.size(), 2u);
  auction.Start();
  while (!auction.IsClosed && auction.Ticks < 1300) auction.Tick();
  ASSERT_NE(auction.Winner, nullptr);
  EXPECT_NE(auction.Winner, &campaign->Player());
  EXPECT_EQ(auction.Winner->Share, 3);

  // Money near the int range times 1.02 saturates instead of overflowing, and so does the
  // rounding up to the granularity.
  auto rich = MakeCampaign({std::numeric_limits<int32_t>::max(), 0, 0}, 3);
  EXPECT_EQ(MakeLot(*rich).BasePrice, std::numeric_limits<int32_t>::max());
  auto poor = MakeCampaign({std::numeric_limits<int32_t>::min(), -5, -5}, 0);
  ::testing_support::LogCapture log("LotAuction");
  EXPECT_EQ(MakeLot(*poor).BasePrice, 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].Level, "warning");
}

}  // namespace
}  // namespace simulation
