// The surface placement commands (50, 401, 402, 500) over small hand-built levels: what each
// pays, books, records and raises, in which order, what it refuses (a refusal changes
// nothing), and that a recorded play of them replays to the same level.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/command_replayer.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/command_type.h"
#include "simulation/model/model_exceptions.h"
#include "testing/simulation/network_fixture.h"
#include "testing/simulation/untouched.h"

namespace simulation {
namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace): the fixture's helpers

// The standard configuration's two markets (at x -320 and 320, an inset of 40) and two deposits
// for walkers to head for.
NetworkLevel SurfaceLevel() {
  NetworkLevel level;
  level.AddMarket(I(-320));
  level.AddMarket(I(320));
  // The order matters: this deposit becomes Stores[0], the one a walker at x 80 is expected to
  // choose, being 20 away across against 230 for the other.
  level.AddStore(P(100, 60), I(10));
  level.AddStore(P(-150, 50), I(10));
  return level;
}

// The names of the simulation's placement events in the order raised, each with its cost.
struct EventLog {
  // A purchase adds three names here, two entries to costs (one from its bought event, one from
  // MoneySpent) and one to spentAt. Created and marker events add a name only.
  std::vector<std::string> order;
  std::vector<FixedQ32> costs;
  std::vector<int64_t> spentAt;
  std::vector<Subscription> subscriptions;

  // The handlers capture this, so a log must stay where it was built: a copied or moved one would
  // leave them writing to the old object. The tests declare it after the simulation, so it is
  // destroyed first.
  explicit EventLog(LevelSimulation& s) {
    // The generic parameter lets one handler serve events with different argument types. Only the
    // pointer to the name is captured, which is enough because the names passed are string
    // literals.
    const auto named = [this](const char* name) {
      return [this, name](EventSender, const auto&) { order.push_back(name); };
    };
    subscriptions.push_back(s.WalkerCreated.Subscribe(named("walker created")));
    subscriptions.push_back(s.WalkerBought.Subscribe([this](EventSender, const auto& a) {
      order.push_back("walker bought");
      costs.push_back(a.Cost);
    }));
    subscriptions.push_back(s.AreaMarkerRemoved.Subscribe(named("marker removed")));
    subscriptions.push_back(s.AreaMarkerPlaced.Subscribe(named("marker placed")));
    subscriptions.push_back(s.RevealTimerCreated.Subscribe(named("timer created")));
    subscriptions.push_back(s.RevealTimerBought.Subscribe([this](EventSender, const auto& a) {
      order.push_back("timer bought");
      costs.push_back(a.Cost);
    }));
    subscriptions.push_back(s.MovingObjectCreated.Subscribe(named("scanner created")));
    subscriptions.push_back(s.MovingObjectBought.Subscribe([this](EventSender, const auto& a) {
      order.push_back("scanner bought");
      costs.push_back(a.Cost);
    }));
    subscriptions.push_back(s.MoneySpent.Subscribe([this](EventSender, const SpendingEventArgs& a) {
      order.push_back("money spent");
      costs.push_back(a.Cost);
      spentAt.push_back(a.X);
    }));
  }
};

TEST(PlaceWalkerTest, PaysBooksRecordsCreatesAndRaisesInOrder) {
  auto s = SurfaceLevel().Build(M(1000));
  // Three ticks go by first, so that the recorded command must carry tick 3 and a recorder that
  // always wrote 0 would be caught.
  for (int i = 0; i < 3; ++i) s->Tick();
  EventLog log(*s);
  const CommandResult result = s->PlaceObjectAt(I(80));
  ASSERT_TRUE(result);
  EXPECT_EQ(result.Cost(), M(100));
  EXPECT_EQ(result.CreatedIndex(), 0);
  // The walker's price here is 100, so 1000 becomes 900, and the same 100 must appear in the
  // result, the statistics and both events.
  EXPECT_EQ(s->LevelState().Money, M(900));
  EXPECT_EQ(s->Statistics()->WalkerSpending, M(100));
  EXPECT_EQ(s->Statistics()->SpendingByPeriod[0], M(100));
  // A recorded command reads as tick, type, target and raw arguments; -1 stands for no target.
  EXPECT_EQ(s->Recorder()->Commands,
            (std::vector<RecordedCommand>{{3, CommandType::PlaceWalker, -1, {I(80).raw}}}));
  const Walker& walker = *s->LevelState().Walkers.at(0);
  EXPECT_EQ(walker.X, I(80));
  EXPECT_EQ(walker.Store(), s->LevelState().Stores[0].get());  // the nearer deposit
  EXPECT_FALSE(walker.IsFixed);
  EXPECT_EQ(log.order,
            (std::vector<std::string>{"walker created", "walker bought", "money spent"}));
  EXPECT_EQ(log.costs, (std::vector<FixedQ32>{M(100), M(100)}));
  EXPECT_EQ(log.spentAt, std::vector<int64_t>{FixedVector2(I(80), FixedQ16::Zero).ToPacked()});
}

// With markets at -320 and 320 and an inset of 40, the refused ranges are -360 to -280 and 280 to
// 360. The list takes three of those ends, plus one point past the half width on each side.
TEST(PlaceWalkerTest, ARefusedPositionCostsNothingAndThrowsWhenStrict) {
  // Where the level's rules stop a walker: beyond the half width, and within the inset of a
  // market, its ends included.
  const std::vector<FixedQ16> refused = {I(360) + FixedQ16::FromRaw(1), I(-361), I(280), I(-360),
                                         I(-280)};
  for (const FixedQ16 x : refused) {
    SCOPED_TRACE(x.ToString());
    for (const bool strict : {false, true}) {
      // Each pass builds its own level, so no refusal can hide behind changes left by an earlier
      // one.
      auto s = SurfaceLevel().Build(M(1000));
      s->SetIsStrict(strict);
      // The snapshot is taken after the strict flag is set, so the comparison covers the command
      // alone.
      const Untouched before = Untouched::Of(*s);
      EventLog log(*s);
      if (strict) {
        EXPECT_THROW(s->PlaceObjectAt(x), InvalidCommandException);
      } else {
        EXPECT_EQ(s->PlaceObjectAt(x).Refusal(), CommandRefusal::NoWalkerPosition);
      }
      EXPECT_EQ(Untouched::Of(*s), before);
      EXPECT_EQ(s->LevelState().Money, M(1000));
      EXPECT_TRUE(log.order.empty());
    }
  }
  // Just inside the markets' ranges' inner ends are places.
  auto s = SurfaceLevel().Build(M(1000));
  // FromRaw(1) is the smallest step of the fixed-point type, so these two places lie directly next
  // to the refused 280 and -280 and pin the ends exactly.
  EXPECT_TRUE(s->PlaceObjectAt(I(280) - FixedQ16::FromRaw(1)));
  EXPECT_TRUE(s->PlaceObjectAt(I(-280) + FixedQ16::FromRaw(1)));
}

TEST(PlaceAreaMarkerTest, RecordsThePointAsGivenAndReplacesTheMarker) {
  auto s = SurfaceLevel().Build(M(1000));
  // The limit lies between the two depths used below: 150 is cut to 100, and 30 passes unchanged.
  s->LevelState().DepthLimit = I(100);
  EventLog log(*s);
  // Only the address is kept. The marker is destroyed right after the event, so neither this
  // pointer nor first may be dereferenced once the second marker is placed.
  AreaMarker* removed = nullptr;
  const Subscription subscription = s->AreaMarkerRemoved.Subscribe(
      [&](EventSender, const AreaMarkerEventArgs& a) { removed = a.Marker; });

  ASSERT_TRUE(s->PlaceAreaMarker(P(10, 150)));
  AreaMarker* first = s->LevelState().AreaMarker.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Point, P(10, 100));  // limited to the depth limit
  EXPECT_EQ(first->LastPoint, P(0, 0));
  // Set by hand so that the zero expected later proves a new marker was made, and not the old one
  // moved.
  first->Amount = I(7);

  const CommandResult second = s->PlaceAreaMarker(P(-20, 30));
  EXPECT_TRUE(second);
  EXPECT_EQ(second.Cost(), FixedQ32::Zero);
  EXPECT_EQ(removed, first);
  const AreaMarker& marker = *s->LevelState().AreaMarker;
  EXPECT_EQ(marker.Point, P(-20, 30));
  EXPECT_EQ(marker.Amount, FixedQ16::Zero);  // a new marker starts again
  // The first placement has nothing to remove, so only the second raises a removal, and raises it
  // ahead of its own placement.
  EXPECT_EQ(log.order,
            (std::vector<std::string>{"marker placed", "marker removed", "marker placed"}));
  // The first entry keeps the depth of 150 although the marker itself stands at 100.
  EXPECT_EQ(s->Recorder()->Commands,
            (std::vector<RecordedCommand>{
                {0, CommandType::PlaceAreaMarker, -1, {I(10).raw, I(150).raw}},
                {0, CommandType::PlaceAreaMarker, -1, {I(-20).raw, I(30).raw}}}));
  EXPECT_EQ(s->LevelState().Money, M(1000));
}

TEST(PlaceRevealTimerTest, PaysThePriceOfItsAmountAndBooksIt) {
  auto s = SurfaceLevel().Build(M(1000));
  s->Tick();
  EventLog log(*s);
  const FixedQ16 amount = I(12);
  // The price is asked for before the purchase and then used for every expected sum, so the test
  // does not depend on the formula's numbers.
  const FixedQ32 price = s->ComputeHelperPrice(amount);
  // Without this check, a price that ignored the amount would still pass everything below.
  ASSERT_GT(price, FixedQ32::FromQ16(s->Config().RevealPriceBase));  // the amount raises the price
  const CommandResult result = s->PlaceRevealTimer(P(40, 70), amount);
  ASSERT_TRUE(result);
  EXPECT_EQ(result.Cost(), price);
  EXPECT_EQ(result.CreatedIndex(), 0);
  EXPECT_EQ(s->LevelState().Money, M(1000) - price);
  EXPECT_EQ(s->Statistics()->RevealTimerSpending, price);
  EXPECT_EQ(s->Statistics()->SpendingByPeriod[0], price);
  const RevealTimer& timer = *s->LevelState().RevealTimers.at(0);
  EXPECT_EQ(timer.Position, P(40, 70));
  EXPECT_EQ(timer.Radius, s->GetRevealRadius(amount));
  EXPECT_EQ(timer.Countdown, FixedQ16::Zero);
  EXPECT_EQ(timer.Age, 0);
  EXPECT_EQ(s->Recorder()->Commands,
            (std::vector<RecordedCommand>{
                {1, CommandType::PlaceRevealTimer, -1, {I(40).raw, I(70).raw, amount.raw}}}));
  EXPECT_EQ(log.order, (std::vector<std::string>{"timer created", "timer bought", "money spent"}));
  EXPECT_EQ(log.costs, (std::vector<FixedQ32>{price, price}));
  // A timer's spending is placed at its own point, depth included, while walkers and scanners book
  // theirs at the surface.
  EXPECT_EQ(log.spentAt, std::vector<int64_t>{P(40, 70).ToPacked()});
}

TEST(PlaceRevealTimerTest, ALargeAmountGetsTheLargestRadius) {
  // The large sum is there so that the price of an amount of 10000 does not get the command
  // refused before the radius is reached.
  auto s = SurfaceLevel().Build(M(100000));
  ASSERT_TRUE(s->PlaceRevealTimer(P(0, 50), I(10000)));
  EXPECT_EQ(s->LevelState().RevealTimers.at(0)->Radius, s->Config().RevealRadiusMax);
}

TEST(PlaceRevealTimerTest, AtTheMarkerTakesItsPointAndAmount) {
  auto s = SurfaceLevel().Build(M(1000));
  // The refusal without a marker is checked first, on a level where no marker has been placed yet.
  const Untouched before = Untouched::Of(*s);
  EXPECT_EQ(s->PlaceRevealTimerAtMarker().Refusal(), CommandRefusal::NoAreaMarker);
  EXPECT_EQ(Untouched::Of(*s), before);

  ASSERT_TRUE(s->PlaceAreaMarker(P(-30, 45)));
  // No tick runs in this test, so the amount is written directly to give the timer something other
  // than zero to take over.
  s->LevelState().AreaMarker->Amount = I(5);
  ASSERT_TRUE(s->PlaceRevealTimerAtMarker());
  // The marker's own command comes earlier in the list, so the timer's is the last. It holds the
  // marker's values and has the same type as a timer placed by hand.
  EXPECT_EQ(
      s->Recorder()->Commands.back(),
      (RecordedCommand{0, CommandType::PlaceRevealTimer, -1, {I(-30).raw, I(45).raw, I(5).raw}}));
  EXPECT_EQ(s->LevelState().RevealTimers.at(0)->Radius, s->GetRevealRadius(I(5)));
}

TEST(PlaceScannerTest, RecordsTheLimitedPointAndStartsAtTheSurfaceAboveIt) {
  auto s = SurfaceLevel().Build(M(1000));
  // Five ticks make the time 5/16 = 0.3125 s, so the start time below shows that the delay is
  // added to the present time and not to zero.
  for (int i = 0; i < 5; ++i) s->Tick();
  s->LevelState().DepthLimit = I(90);
  EventLog log(*s);
  // The depth of 140 is over the limit of 90, so both the target and the recorded command must
  // show 90.
  const CommandResult result = s->PlaceMovingObject(P(25, 140));
  ASSERT_TRUE(result);
  EXPECT_EQ(result.Cost(), M(180));
  EXPECT_EQ(result.CreatedIndex(), 0);
  const MovingObject& scanner = *s->LevelState().MovingObjects.at(0);
  EXPECT_EQ(scanner.Position, P(25, 0));
  EXPECT_EQ(scanner.Target, P(25, 90));
  EXPECT_EQ(scanner.SampleCount, 0);
  EXPECT_FALSE(scanner.IsDone);
  // Five ticks of 1/16 s, plus the delay of 1 s.
  EXPECT_EQ(scanner.StartTime, (Q(0.3125) + I(1)).raw);
  EXPECT_EQ(s->LevelState().Money, M(820));
  EXPECT_EQ(s->Statistics()->MovingObjectSpending, M(180));
  EXPECT_EQ(s->Statistics()->SpendingByPeriod[0], M(180));
  EXPECT_EQ(s->Recorder()->Commands,
            (std::vector<RecordedCommand>{
                {5, CommandType::PlaceMovingObject, -1, {I(25).raw, I(90).raw}}}));
  EXPECT_EQ(log.order,
            (std::vector<std::string>{"scanner created", "scanner bought", "money spent"}));
  EXPECT_EQ(log.costs, (std::vector<FixedQ32>{M(180), M(180)}));
  // The spending is booked at the scanner's start on the surface, not at its target 90 below.
  EXPECT_EQ(log.spentAt, std::vector<int64_t>{P(25, 0).ToPacked()});
}

// Strict mode makes no difference here: an exception from PlaceMovingObject would fail the test,
// where a refused walker position is expected to throw.
TEST(PlaceScannerTest, RefusesSilentlyInEveryMode) {
  struct Case {
    const char* name;
    int32_t money;
    FixedVector2 point;
    CommandRefusal reason;
  };
  // Each case misses by one unit: 179 against the price of 180, x 361 against the half width of
  // 360, and y -1 against the surface at 0.
  const std::vector<Case> cases = {
      {"without the money", 179, P(0, 50), CommandRefusal::NotEnoughMoney},
      {"beside the level", 1000, P(361, 50), CommandRefusal::PointOutsideLevel},
      {"above the surface", 1000, P(0, -1), CommandRefusal::PointOutsideLevel},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool strict : {false, true}) {
      auto s = SurfaceLevel().Build(M(c.money));
      s->SetIsStrict(strict);
      const Untouched before = Untouched::Of(*s);
      EventLog log(*s);
      EXPECT_EQ(s->PlaceMovingObject(c.point).Refusal(), c.reason);
      // The factory records the command itself, so this comparison and the empty log also show
      // that a refusal never gets as far as creating a scanner.
      EXPECT_EQ(Untouched::Of(*s), before);
      EXPECT_TRUE(log.order.empty());
    }
  }
}

// Plays a mix of all the surface commands with ticks between them, then rebuilds the level from
// the recorded commands alone and compares the two. Anything that changes the level without being
// recorded has to be given to the replayer separately.
TEST(SurfacePlacementTest, ARecordedPlayReplaysToTheSameLevel) {
  const LevelConfig config = LoadConfig("standard");
  const LevelSetup setup = LoadSetup("standard", 5);
  auto s = LevelSimulation::Create(std::make_shared<const LevelConfig>(config),
                                   LevelDefinition::CreateDefault(), setup, true, true, false);
  // Written straight into the state, so it is not among the recorded commands. The same 2000 is
  // passed to CommandReplayer::Create below, and the two must be changed together.
  s->LevelState().ContractPrice = 2000;
  ASSERT_TRUE(s->PlaceObjectAt(I(-100)));
  ASSERT_TRUE(s->PlaceMovingObject(P(30, 500)));  // below the depth limit
  ASSERT_TRUE(s->PlaceAreaMarker(P(-60, 70)));
  // At 1/16 s a tick this is 2.5 s, in which the marker can gather an amount before the timer is
  // bought at it.
  for (int i = 0; i < 40; ++i) s->Tick();
  ASSERT_TRUE(s->PlaceRevealTimerAtMarker());
  // Replaces the first marker in mid-play, so the replay has to repeat the removal and the fresh
  // start of the amount.
  ASSERT_TRUE(s->PlaceAreaMarker(P(90, 900)));
  ASSERT_TRUE(s->PlaceMovingObject(P(-200, 60)));
  for (int i = 0; i < 400; ++i) s->Tick();
  ASSERT_TRUE(s->PlaceRevealTimer(P(0, 40), I(3)));
  ASSERT_TRUE(s->PlaceObjectAt(I(150)));
  for (int i = 0; i < 400; ++i) s->Tick();
  // These two checks keep the comparison meaningful: they show that the play went on long enough
  // for the second marker to gather an amount and for the first scanner to finish.
  ASSERT_GT(s->LevelState().AreaMarker->Amount, FixedQ16::Zero);
  ASSERT_TRUE(s->LevelState().MovingObjects[0]->IsDone);

  CommandReplayer replayer = CommandReplayer::Create(s->RulesVersion(), s->SharedConfig(),
                                                     LevelDefinition::CreateDefault(), setup,
                                                     s->Recorder()->Commands, 2000, false);
  // The argument is the last tick to run, hence one less than the count reached: for a play
  // standing at tick 840 it is 839, and the replay then stands at 840 too.
  replayer.RunUntil(s->LevelState().Tick - 1);
  const LevelSimulation& r = *replayer.Simulation();
  EXPECT_EQ(r.LevelState().Tick, s->LevelState().Tick);
  // The digest compares the levels, and the statistics are compared byte for byte on their own, so
  // a wrongly booked cost shows as well.
  EXPECT_EQ(LevelDigest(r), LevelDigest(*s));
  EXPECT_EQ(StatisticsBytes(*r.Statistics()), StatisticsBytes(*s->Statistics()));
}

}  // namespace
}  // namespace simulation
