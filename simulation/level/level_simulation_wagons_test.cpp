// Wagons and depots on a small hand-built level: what commands 150 and 200 to 202 book, record
// and raise, how the market actions are recorded once per tick, and wagons that carry content
// from an attachment to a market by themselves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/command_type.h"
#include "simulation/model/recorded_command.h"
#include "testing/simulation/network_fixture.h"

namespace simulation {
namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace): the fixture's helpers

std::unique_ptr<LevelSimulation> TwoMarkets(LevelConfig config = NetworkConfig()) {
  NetworkLevel level(std::move(config));
  level.AddMarket(I(-320));
  level.AddMarket(I(320));
  return level.Build();
}

TEST(WagonCommandTest, AWagonIsPaidBookedRecordedAndHeadsForTheFarthestAttachment) {
  auto s = TwoMarkets();
  PlaceAttachment(*s, I(-100));
  PlaceAttachment(*s, I(200));
  const int64_t random = s->LevelState().Random.State();
  std::vector<std::string> order;
  auto created = s->TimedObjectCreated.Subscribe([&](EventSender, const TimedObjectEventArgs&) {
    // Raised before the wagon is in the list.
    order.push_back("created " + std::to_string(s->CountWagons()));
  });
  auto bought = s->TimedObjectBought.Subscribe([&](EventSender, const TimedObjectEventArgs& a) {
    order.push_back("bought " + a.Cost.ToString());
  });
  auto spent = s->MoneySpent.Subscribe(
      [&](EventSender, const SpendingEventArgs&) { order.push_back("spent"); });
  const FixedQ32 before = s->LevelState().Money;
  const CommandResult result = s->PlaceTimedObject(I(-40));
  ASSERT_TRUE(result);
  const TimedObject& wagon = *s->LevelState().TimedObjects[0];
  const FixedQ32 price = FixedQ32::FromQ16(s->Config().WagonPrice);
  EXPECT_EQ(result.Cost(), price);
  EXPECT_EQ(s->LevelState().Money, before - price);
  EXPECT_EQ(s->Statistics()->TimedObjectSpending, price);
  EXPECT_EQ(order, (std::vector<std::string>{"created 0", "bought " + price.ToString(), "spent"}));
  EXPECT_EQ(s->Recorder()->Commands.back(),
            RecordedCommand(0, CommandType::PlaceTimedObject, -1, {I(-40).raw}));
  // Free, no target, but aimed at the farthest attachment's x; it decides in its first tick.
  EXPECT_EQ(wagon.MarketCode, 0);
  EXPECT_FALSE(wagon.HasTarget);
  EXPECT_EQ(wagon.TargetX, I(200));
  EXPECT_EQ(wagon.DecisionTimer, s->Config().WagonDecisionInterval * 2);
  // One draw: the offset, within its range.
  EXPECT_NE(s->LevelState().Random.State(), random);
  EXPECT_LE(FixedQ16::Abs(wagon.Offset), s->Config().WagonOffsetRange);
}

TEST(MarketActionRecordTest, OneTicksActionsAreRecordedAsOneRecordPerCodeAndReplayed) {
  auto s = TwoMarkets();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s->PlaceTimedObject(I(-60 + 40 * i)));
  auto& markets = s->LevelState().Markets;
  ASSERT_TRUE(s->QueueMarketAction(*markets[0], LevelSimulation::MarketSendMode));
  ASSERT_TRUE(s->QueueMarketAction(*markets[0], LevelSimulation::MarketSendMode));
  ASSERT_TRUE(s->QueueMarketAction(*markets[0], LevelSimulation::MarketCallBackMode));
  s->Tick();
  const std::vector<RecordedCommand> expected = {
      {0, CommandType::MarketActions, -1, {I(151).raw, I(2).raw}},
      {0, CommandType::MarketActions, -1, {I(152).raw, I(1).raw}}};
  const auto& log = s->Recorder()->Commands;
  EXPECT_EQ(std::vector<RecordedCommand>(log.end() - 2, log.end()), expected);
  EXPECT_TRUE(s->QueuedMarketActions().empty());

  // The replayed record performs the action its count of times and queues it again.
  auto r = TwoMarkets();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(r->PlaceTimedObject(I(-60 + 40 * i)));
  ASSERT_TRUE(CommandReplayer::ApplyCommand(*r, expected[0]));
  ASSERT_TRUE(CommandReplayer::ApplyCommand(*r, expected[1]));
  r->Tick();
  EXPECT_EQ(LevelDigest(*r), LevelDigest(*s));
}

// The queue's entries as (code, count).
std::vector<std::pair<int32_t, int32_t>> Queued(const LevelSimulation& s) {
  std::vector<std::pair<int32_t, int32_t>> entries;
  for (const auto& entry : s.QueuedMarketActions()) entries.emplace_back(entry.Code, entry.Count);
  return entries;
}

// A market-action record (156) given live is refused where its single action would be, with
// that action's reason and nothing changed: never accepted having done nothing, never the
// queue's general error. Repeated, it is refused unless every repetition finds a wagon.
TEST(MarketActionRecordTest, ARecordIsRefusedWhereItsSingleActionWouldBe) {
  enum class Before { Nothing, SendTwiceToOtherCodes, OfferAtMarket1, CallBackOnce };
  const struct {
    const char* name;
    int32_t wagons;
    Before before;
    int32_t code;
    int32_t count;
    CommandRefusal reason;
  } cases[] = {
      {"no wagon to send", 0, Before::Nothing, 151, 1, CommandRefusal::NoWagonToRoute},
      {"more sends than wagons", 3, Before::Nothing, 153, 4, CommandRefusal::NoWagonToRoute},
      {"no wagon to call back", 3, Before::Nothing, 152, 1, CommandRefusal::NoWagonToRoute},
      {"more call-backs than sent", 3, Before::CallBackOnce, 152, 2,
       CommandRefusal::NoWagonToRoute},
      {"after the other market's offer", 3, Before::OfferAtMarket1, 151, 1,
       CommandRefusal::MarketActionsStopped},
      {"a third code in the tick", 3, Before::SendTwiceToOtherCodes, 152, 1,
       CommandRefusal::MarketActionsFull},
      {"a third code in the tick, no wagon for it", 2, Before::SendTwiceToOtherCodes, 154, 1,
       CommandRefusal::MarketActionsFull},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = TwoMarkets();
    for (int32_t i = 0; i < c.wagons; ++i) ASSERT_TRUE(s->PlaceTimedObject(I(-60 + 40 * i)));
    auto& markets = s->LevelState().Markets;
    switch (c.before) {
      case Before::Nothing:
        break;
      case Before::SendTwiceToOtherCodes:
        ASSERT_TRUE(s->QueueMarketAction(*markets[0], LevelSimulation::MarketSendMode));
        ASSERT_TRUE(s->QueueMarketAction(*markets[1], LevelSimulation::MarketSendMode));
        break;
      case Before::OfferAtMarket1:
        markets[1]->OfferAccepted = true;
        break;
      case Before::CallBackOnce:
        ASSERT_TRUE(s->QueueMarketAction(*markets[0], LevelSimulation::MarketSendMode));
        ASSERT_TRUE(s->QueueMarketAction(*markets[0], LevelSimulation::MarketCallBackMode));
        break;
    }
    const uint64_t digest = LevelDigest(*s);
    const auto queued = Queued(*s);
    const RecordedCommand command(0, CommandType::MarketActions, -1,
                                  {I(c.code).raw, I(c.count).raw});
    const CommandResult result = CommandReplayer::ApplyCommand(*s, command);
    EXPECT_EQ(result.Refusal(), c.reason);
    EXPECT_EQ(LevelDigest(*s), digest);
    EXPECT_EQ(Queued(*s), queued);
  }
}

// As many repetitions as there are wagons to take them are accepted, each choosing anew, and
// they extend the queue's last entry of their code.
TEST(MarketActionRecordTest, ARecordTakesAsManyActionsAsThereAreWagons) {
  auto s = TwoMarkets();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(s->PlaceTimedObject(I(-60 + 40 * i)));
  auto& markets = s->LevelState().Markets;
  ASSERT_TRUE(s->QueueMarketAction(*markets[0], LevelSimulation::MarketSendMode));
  const RecordedCommand command(0, CommandType::MarketActions, -1, {I(151).raw, I(2).raw});
  ASSERT_TRUE(CommandReplayer::ApplyCommand(*s, command));
  EXPECT_EQ(s->CountWagonsForMarket(*markets[0]), 3);
  ASSERT_EQ(s->QueuedMarketActions().size(), 1u);
  EXPECT_EQ(s->QueuedMarketActions()[0].Count, 3);
  // Sends to market 1 take market 0's wagons once no wagon is free.
  const RecordedCommand toOther(0, CommandType::MarketActions, -1, {I(153).raw, I(3).raw});
  ASSERT_TRUE(CommandReplayer::ApplyCommand(*s, toOther));
  EXPECT_EQ(s->CountWagonsForMarket(*markets[1]), 3);
}

TEST(WagonStepTest, ASentWagonFetchesFromTheAttachmentAndSellsAtItsMarket) {
  auto s = TwoMarkets();
  StorageAttachment& attachment = *PlaceAttachment(*s, I(0));
  attachment.Contents = ContentPair::FromFirst(M(100));
  ASSERT_TRUE(s->PlaceTimedObject(I(-200)));
  TimedObject& wagon = *s->LevelState().TimedObjects[0];
  ASSERT_TRUE(s->QueueMarketAction(*s->LevelState().Markets[0], LevelSimulation::MarketSendMode));
  TickUntil(*s, [&] { return wagon.Contents.First > FixedQ32::Zero; });
  EXPECT_EQ(wagon.TargetAttachmentId, 0);
  TickUntil(*s, [&] { return attachment.Contents.First == FixedQ32::Zero; });
  // Done with the attachment, it heads for its market and unloads there until empty.
  TickUntil(
      *s, [&] { return wagon.TargetMarketId == 0; }, 100);
  EXPECT_EQ(wagon.TargetMarketId, 0);
  TickUntil(*s, [&] { return wagon.Contents.First == FixedQ32::Zero; });
  s->Tick();  // the market pays for the last delivery
  EXPECT_EQ(s->Statistics()->QuantityByMarket[0], M(100));
  EXPECT_GT(s->Statistics()->RevenueByMarket[0], FixedQ32::Zero);
}

TEST(WagonStepTest, AWagonSentToAMarketFetchesFromAJoinedDepot) {
  auto s = TwoMarkets();
  ASSERT_TRUE(s->PlaceDepot(I(100)));
  ASSERT_TRUE(s->PlaceDepot(I(160)));
  auto& state = s->LevelState();
  for (const auto& depot : state.Depots) {
    while (depot->Level < s->Config().DepotJoinMinLevel.FloorToInt()) {
      ASSERT_TRUE(s->UpgradeDepot(*depot));
    }
  }
  ASSERT_TRUE(s->JoinDepots(*state.Depots[0], *state.Depots[1]));
  DepotJoin& join = *state.DepotJoins[0];
  join.Contents = ContentPair::FromFirst(M(60));
  ASSERT_TRUE(s->PlaceTimedObject(I(-100)));
  const TimedObject& wagon = *state.TimedObjects[0];
  ASSERT_TRUE(s->QueueMarketAction(*state.Markets[1], LevelSimulation::MarketSendMode));
  s->Tick();
  EXPECT_EQ(wagon.TargetDepotJoinId, 0);
  TickUntil(*s, [&] { return join.Contents.First == FixedQ32::Zero; });
  EXPECT_EQ(wagon.Contents.First, M(60));
  TickUntil(*s, [&] { return wagon.Contents.First == FixedQ32::Zero; });
  s->Tick();
  EXPECT_EQ(s->Statistics()->QuantityByMarket[1], M(60));
}

TEST(WagonStepTest, AFreeWagonUnloadsIntoADepotAndThenParksBesideIt) {
  // Empty places score nothing, so that a wagon with nothing to carry parks.
  LevelConfig config = NetworkConfig();
  config.WagonBaseScore = FixedQ16::Zero;
  auto s = TwoMarkets(config);
  StorageAttachment& attachment = *PlaceAttachment(*s, I(0));
  ASSERT_TRUE(s->PlaceDepot(I(100)));
  const Depot& depot = *s->LevelState().Depots[0];
  attachment.Contents = ContentPair::FromFirst(M(50));
  ASSERT_TRUE(s->PlaceTimedObject(I(0)));
  const TimedObject& wagon = *s->LevelState().TimedObjects[0];
  TickUntil(*s, [&] { return depot.Contents.First == M(50); });
  EXPECT_EQ(depot.Contents.First, M(50));
  EXPECT_EQ(wagon.Contents.First, FixedQ32::Zero);
  TickUntil(
      *s, [&] { return wagon.ParkingX.has_value(); }, 200);
  ASSERT_TRUE(wagon.ParkingX.has_value());
  // Nothing left to carry: it waits at one of the parking places.
  const FixedQ16 places[] = {
      I(100) + s->Config().ParkingDepotOffset, I(100) - s->Config().ParkingDepotOffset,
      I(0) - s->Config().ParkingAttachmentOffset, I(0) + s->Config().ParkingAttachmentOffset};
  EXPECT_NE(std::find(std::begin(places), std::end(places), *wagon.ParkingX), std::end(places));
}

TEST(WagonStepTest, TheRunningPlanDecidesAsThePlanOverEveryWagon) {
  // Two levels alike, one stepping its wagons with the plan computed afresh for each decision:
  // after every tick their states agree.
  const auto build = [] {
    auto s = TwoMarkets();
    PlaceAttachment(*s, I(0));
    PlaceAttachment(*s, I(-150));
    s->PlaceDepot(I(60));
    s->PlaceDepot(I(-80));
    for (int i = 0; i < 8; ++i) s->PlaceTimedObject(I(-280 + 70 * i));
    auto& markets = s->LevelState().Markets;
    s->QueueMarketAction(*markets[0], LevelSimulation::MarketSendMode);
    s->QueueMarketAction(*markets[1], LevelSimulation::MarketSendMode);
    return s;
  };
  auto running = build();
  auto fresh = build();
  for (int tick = 0; tick < 600; ++tick) {
    for (auto* s : {running.get(), fresh.get()}) {
      auto& state = s->LevelState();
      // Content arrives at the attachments as a network would bring it.
      for (const auto& a : state.StorageAttachments) {
        a->OlderContents = a->PreviousContents;
        a->PreviousContents = a->Contents;
        a->Contents.First = a->Contents.First + M(tick % 3 == 0 ? 2 : 1);
      }
    }
    LevelSimulationInternals::StepTimedObjects(*running);
    LevelSimulationInternals::StepTimedObjects(*fresh, /*planFromScratch=*/true);
    ASSERT_EQ(LevelDigest(*running), LevelDigest(*fresh)) << "tick " << tick;
  }
}

TEST(WagonChoiceTest, TheFirstOfEqualScoresWinsAndACandidateMustBeatZero) {
  using Kind = LevelSimulation::WagonTargetKind;
  auto s = TwoMarkets();
  PlaceAttachment(*s, I(-100));
  PlaceAttachment(*s, I(100));
  ASSERT_TRUE(s->PlaceDepot(I(200)));
  ASSERT_TRUE(s->PlaceTimedObject(I(200)));
  auto& state = s->LevelState();
  TimedObject& wagon = *state.TimedObjects[0];  // empty: its free share is 1
  Depot& depot = *state.Depots[0];
  // An empty free wagon scores the depot with the base score (distance 0, fill 0).
  const FixedQ32 depotScore = FixedQ32::FromQ16(s->Config().WagonBaseScore);
  struct Case {
    const char* name;
    FixedQ32 first, second;  // the attachments' planned inflows
    int32_t marketCode;
    LevelSimulation::WagonTarget expected;
  };
  const Case cases[] = {
      {"equal attachments: the first", M(3), M(3), 0, {Kind::Attachment, 0}},
      {"the better attachment", M(1), M(2), 0, {Kind::Attachment, 1}},
      {"a depot equal to the best attachment loses",
       depotScore,
       FixedQ32::Zero,
       0,
       {Kind::Attachment, 0}},
      {"a depot above the attachments", FixedQ32::Zero, FixedQ32::Zero, 0, {Kind::Depot, 0}},
      {"nothing above 0 for an unassigned code", FixedQ32::Zero, -M(1), 3, {Kind::None, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.StorageAttachments[0]->PlannedInflow = c.first;
    state.StorageAttachments[1]->PlannedInflow = c.second;
    depot.FreeShare = FixedQ16::One;
    wagon.MarketCode = c.marketCode;
    EXPECT_EQ(s->ChooseWagonTarget(wagon), c.expected);
  }
  // A full wagon sent to market 1 heads there when its fill outscores every place.
  wagon.MarketCode = 2;
  wagon.Contents = ContentPair::FromFirst(FixedQ32::FromQ16(s->GetTierCapacity()));
  state.StorageAttachments[0]->PlannedInflow = M(1000);  // times a free share of 0
  depot.FreeShare = FixedQ16::One;                       // nothing planned to load there
  EXPECT_EQ(s->ChooseWagonTarget(wagon), (LevelSimulation::WagonTarget{Kind::Market, 1}));
}

TEST(WagonChoiceTest, AParkingPlaceTakenByOthersScoresLess) {
  LevelConfig config = NetworkConfig();
  config.ParkingCrowdWeight = Q(-1);
  config.ParkingNearDistance = I(10000);  // no distance terms
  auto s = TwoMarkets(config);
  ASSERT_TRUE(s->PlaceTimedObject(I(0)));
  ASSERT_TRUE(s->PlaceTimedObject(I(10)));
  ASSERT_TRUE(s->PlaceTimedObject(I(20)));
  auto& wagons = s->LevelState().TimedObjects;
  // With no depot and no attachment the parking place is 0.
  EXPECT_EQ(s->ChooseParkingX(*wagons[0]), FixedQ16::Zero);
  ASSERT_TRUE(s->PlaceDepot(I(100)));
  const FixedQ16 right = I(100) + config.ParkingDepotOffset;
  const FixedQ16 left = I(100) - config.ParkingDepotOffset;
  // Every candidate scores 1.0: the first, the depot's right side.
  EXPECT_EQ(s->ChooseParkingX(*wagons[0]), right);
  wagons[1]->ParkingX = right;
  wagons[2]->ParkingX = right;
  EXPECT_EQ(s->ChooseParkingX(*wagons[0]), left);
}

TEST(WagonStepTest, AWagonOnItsAimTooFastIsNotThereYet) {
  LevelConfig config = NetworkConfig();
  config.WagonArrivalSpeed = FixedQ16::FromRaw(1);  // slower than any approach cap
  auto s = TwoMarkets(config);
  StorageAttachment& attachment = *PlaceAttachment(*s, I(0));
  attachment.Contents = ContentPair::FromFirst(M(100));
  ASSERT_TRUE(s->PlaceTimedObject(I(-100)));
  const TimedObject& wagon = *s->LevelState().TimedObjects[0];
  TickUntil(
      *s, [&] { return wagon.X == wagon.TargetX + wagon.Offset; }, 500);
  ASSERT_EQ(wagon.X, wagon.TargetX + wagon.Offset);
  for (int i = 0; i < 20; ++i) s->Tick();
  // It stays on its aim, never near enough in speed to load.
  EXPECT_EQ(wagon.X, wagon.TargetX + wagon.Offset);
  EXPECT_FALSE(wagon.IsAtTarget);
  EXPECT_EQ(wagon.Contents.First, FixedQ32::Zero);
}

TEST(DepotCommandTest, JoiningRecordsTheSecondDepotAsAWholeNumberAndAveragesTheirX) {
  LevelConfig config = NetworkConfig();
  config.DepotJoinMinLevel = FixedQ16::Zero;
  config.DepotJoinMaxDistance = I(1000);
  config.DepotHalfWidth = FixedQ16::FromRaw(0);
  NetworkLevel level(config);
  auto s = level.Build();
  for (const int32_t raw : {-3, 40 << 16, 80 << 16, -4}) {
    ASSERT_TRUE(s->PlaceDepot(FixedQ16::FromRaw(raw)));
  }
  auto& depots = s->LevelState().Depots;
  depots[0]->Contents = {M(10), M(0)};
  depots[3]->Contents = {M(5), M(1)};
  const CommandResult joined = s->JoinDepots(*depots[0], *depots[3]);
  ASSERT_TRUE(joined);
  EXPECT_EQ(s->Recorder()->Commands.back(),
            RecordedCommand(0, CommandType::JoinDepots, 0, {196608}));
  const DepotJoin& join = *s->LevelState().DepotJoins[0];
  EXPECT_EQ(join.X.raw, -3);
  EXPECT_EQ(join.Contents, (ContentPair{M(15), M(1)}));
  EXPECT_EQ(depots[0]->Contents, ContentPair());
  EXPECT_EQ(depots[3]->Contents, ContentPair());
  EXPECT_TRUE(depots[0]->IsJoined && depots[3]->IsJoined);
  EXPECT_EQ(s->Statistics()->DepotJoinSpending, FixedQ32::FromQ16(config.DepotJoinPrice));
  // A joined depot can still be upgraded.
  EXPECT_TRUE(s->UpgradeDepot(*depots[0]));
}

TEST(DepotCommandTest, AnUpgradeBooksUnderTheLevelBeforeItAndEndsAtTheLastPrice) {
  auto s = TwoMarkets();
  ASSERT_TRUE(s->PlaceDepot(I(0)));
  Depot& depot = *s->LevelState().Depots[0];
  const auto& prices = s->Config().DepotPrices;
  const int32_t top = s->GetDepotMaxLevel();
  ASSERT_EQ(top, static_cast<int32_t>(prices.size()) - 1);
  for (int32_t level = 0; level < top; ++level) {
    SCOPED_TRACE(level);
    int raised = 0;
    auto upgraded = depot.Upgraded.Subscribe([&](EventSender, const DepotEventArgs&) { ++raised; });
    const CommandResult result = s->UpgradeDepot(depot);
    ASSERT_TRUE(result);
    EXPECT_EQ(result.Cost(), FixedQ32::FromQ16(prices[static_cast<std::size_t>(level) + 1]));
    EXPECT_EQ(s->Statistics()->DepotUpgradeSpendingByLevel[static_cast<std::size_t>(level)],
              result.Cost());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(s->Recorder()->Commands.back(), RecordedCommand(0, CommandType::UpgradeDepot, 0, {}));
  }
  EXPECT_EQ(depot.Capacity(), s->Config().DepotCapacityByLevel.back());
  EXPECT_EQ(s->GetDepotUpgradePrice(depot), FixedQ16::Zero);
  EXPECT_FALSE(s->UpgradeDepot(depot));
}

}  // namespace
}  // namespace simulation
