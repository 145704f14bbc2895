/*
 * Checks the level's surface objects one type at a time, from markets and storage attachments to
 * wagons, walkers and area markers. Where an object holds indices, the test builds a
 * ModelTestContext, adds objects through it and sets public fields directly to reach the state it
 * needs. The objects point back to that context, so it is declared before them and must outlive
 * them. For the indices they hold, -1 resolves to nullptr and one past the end throws
 * std::out_of_range. The clone tests change the copy and then compare the original.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "simulation/model/area_marker.h"
#include "simulation/model/depot.h"
#include "simulation/model/depot_join.h"
#include "simulation/model/level_state.h"
#include "simulation/model/market.h"
#include "simulation/model/moving_object.h"
#include "simulation/model/reveal_timer.h"
#include "simulation/model/storage_attachment.h"
#include "simulation/model/timed_object.h"
#include "simulation/model/walker.h"
#include "testing/simulation/model_test_context.h"
#include "testing/simulation/vector_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::V;

// The braces at the call sites hold int constants as well as doubles; each becomes a double
// without narrowing and then goes through Q16.
std::vector<FixedQ16> Q16s(std::initializer_list<double> values) {
  std::vector<FixedQ16> out;
  for (const double v : values) out.push_back(Q16(v));
  return out;
}

// --- Market ---

TEST(MarketTest, ConstructorMakesZeroWaves) {
  // A named local, because the market keeps the address of its configuration; a temporary would
  // leave that pointer dangling.
  const LevelConfig config = ModelTestContext::SmallConfig();
  const Market market(config, 3);
  EXPECT_EQ(market.Amplitudes, Q16s({0, 0, 0}));
  EXPECT_EQ(market.Periods, Q16s({0, 0, 0}));
  EXPECT_EQ(market.Phases, Q16s({0, 0, 0}));
  EXPECT_EQ(market.NodeId, -1);
  EXPECT_EQ(market.Configuration, &config);
  EXPECT_FALSE(market.OfferAccepted);
  // Zero is a valid wave count and gives empty lists, while -1 is refused.
  EXPECT_TRUE(Market(config, 0).Amplitudes.empty());
  EXPECT_THROW(Market(config, -1), std::invalid_argument);
}

TEST(MarketTest, SellingPriceAddsThePremium) {
  const LevelConfig config = ModelTestContext::SmallConfig();
  Market market(config, 0);
  market.Price = Q16(12.5);
  market.Premium = Q16(0.75);
  // 12.5 + 0.75 = 13.25; all three are exact with 16 fraction bits, so plain equality is enough.
  EXPECT_EQ(market.SellingPrice(), Q16(13.25));
}

TEST(MarketTest, SetWavesReplacesAllFourOrNothing) {
  const LevelConfig config = ModelTestContext::SmallConfig();
  Market market(config, 2);
  market.SetWaves(Q16(20.0), Q16s({1, 2}), Q16s({30, 40}), Q16s({0.25, 0.5}));
  EXPECT_EQ(market.BasePrice, Q16(20.0));
  EXPECT_EQ(market.Amplitudes, Q16s({1, 2}));
  EXPECT_EQ(market.Periods, Q16s({30, 40}));
  EXPECT_EQ(market.Phases, Q16s({0.25, 0.5}));

  // One amplitude against two periods and phases, then one phase against two of the others. The
  // lengths must be compared before anything is stored: were the base price written first, 5.0
  // would replace the 20.0 checked below.
  EXPECT_THROW(market.SetWaves(Q16(5.0), Q16s({1}), Q16s({30, 40}), Q16s({0.25, 0.5})),
               std::invalid_argument);
  EXPECT_THROW(market.SetWaves(Q16(5.0), Q16s({1, 2}), Q16s({30, 40}), Q16s({0.25})),
               std::invalid_argument);
  EXPECT_EQ(market.BasePrice, Q16(20.0));
  EXPECT_EQ(market.Amplitudes, Q16s({1, 2}));
}

TEST(MarketTest, CloneCopiesTheWaveLists) {
  const LevelConfig config = ModelTestContext::SmallConfig();
  Market market(config, 0);
  // The market was made with no waves and now takes two, so the list lengths follow this call and
  // not the constructor's count.
  market.SetWaves(Q16(20.0), Q16s({1, 2}), Q16s({30, 40}), Q16s({0.25, 0.5}));
  const std::unique_ptr<Market> copy = market.Clone();
  // One change to an element and one to a length: either would show in the original if the two
  // markets shared their lists.
  copy->Amplitudes[0] = Q16(9.0);
  copy->Periods.push_back(Q16(1.0));
  EXPECT_EQ(market.Amplitudes, Q16s({1, 2}));
  EXPECT_EQ(market.Periods, Q16s({30, 40}));
  // The configuration is shared by address, so it has to outlive the copy as well.
  EXPECT_EQ(copy->Configuration, &config);
}

// --- StorageAttachment ---

TEST(StorageAttachmentTest, ConstructorAndRootNode) {
  ModelTestContext context;
  StorageAttachment& attachment = context.AddAttachment(Q16(25.0));
  EXPECT_EQ(attachment.X, Q16(25.0));
  EXPECT_EQ(attachment.Id, 0);
  EXPECT_EQ(attachment.RootNodeIndex, -1);
  EXPECT_TRUE(attachment.LinkIds.empty());
  EXPECT_EQ(attachment.Contents, ContentPair::Zero);
  // With the index still at -1 the lookup gives nullptr, even though the level has no nodes yet.
  EXPECT_EQ(attachment.RootNode(), nullptr);

  LevelNode& root = context.AddNode(V(25.0, 0.0), true);
  attachment.RootNodeIndex = root.Id;
  EXPECT_EQ(attachment.RootNode(), &root);
  // The level has one node, so 1 is the first index past the end.
  attachment.RootNodeIndex = 1;
  EXPECT_THROW(attachment.RootNode(), std::out_of_range);
}

TEST(StorageAttachmentTest, IsEmptyLooksAtTheFirstKindOnly) {
  ModelTestContext context;
  StorageAttachment& attachment = context.AddAttachment(Q16(0.0));
  struct Case {
    const char* name;
    ContentPair contents;
    bool empty;
  };
  // The raw values -1 and 1 are the smallest steps on either side of zero, 2^-32 each. They pin
  // the comparison to "not positive": a test for equality with zero would fail on the overdrawn
  // case, and one that rounded would fail on the last.
  const Case cases[] = {
      {"nothing", ContentPair::Zero, true},
      {"second kind only", ContentPair::FromSecond(FixedQ32::FromInt(5)), true},
      {"overdrawn", ContentPair::FromFirst(FixedQ32::FromRaw(-1)), true},
      {"a little first kind", ContentPair::FromFirst(FixedQ32::FromRaw(1)), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    attachment.Contents = c.contents;
    EXPECT_EQ(attachment.IsEmpty(), c.empty);
  }
}

// --- Depot and DepotJoin ---

TEST(DepotTest, CapacityIsClampedAtTheLastLevel) {
  ModelTestContext context;  // capacities 100, 200, 400
  Depot& depot = context.AddDepot(Q16(30.0));
  EXPECT_EQ(depot.Level, 0);
  EXPECT_FALSE(depot.IsJoined);
  // Level 7 lies past the three entries and reads the last one, index 2, which holds 400.
  const std::pair<int32_t, double> cases[] = {{0, 100.0}, {1, 200.0}, {2, 400.0}, {7, 400.0}};
  for (const auto& [level, capacity] : cases) {
    SCOPED_TRACE(level);
    depot.Level = level;
    EXPECT_EQ(depot.Capacity(), Q16(capacity));
  }
  // The clamp works at the upper end only: a negative level is not raised to 0 but throws.
  depot.Level = -1;
  EXPECT_THROW(depot.Capacity(), std::out_of_range);
}

TEST(DepotTest, AnEmptyCapacityTableIsAnError) {
  LevelConfig config = ModelTestContext::SmallConfig();
  // Emptied before the context takes the configuration. With no last entry to clamp to, even level
  // 0 has no capacity.
  config.DepotCapacityByLevel.clear();
  ModelTestContext context(config);
  Depot& depot = context.AddDepot(Q16(30.0));
  EXPECT_THROW(depot.Capacity(), std::out_of_range);
  EXPECT_THROW(depot.FillShare(), std::out_of_range);
}

TEST(DepotTest, FillShareNarrowsTheFirstKind) {
  ModelTestContext context;
  Depot& depot = context.AddDepot(Q16(30.0));
  depot.Contents = ContentPair(FixedQ32::FromInt(50), FixedQ32::FromInt(99));
  // 50 / 100 = 0.5. The 99 of the second kind must stay out of it; counting both would give 1.49.
  EXPECT_EQ(depot.FillShare(), Q16(0.5));
  depot.Level = 2;
  // The same contents against the capacity of level 2: 50 / 400 = 0.125.
  EXPECT_EQ(depot.FillShare(), Q16(0.125));
  // The narrowed amount keeps 16 fraction bits: the rest is dropped before the division.
  depot.Contents = ContentPair::FromFirst(FixedQ32::FromRaw((int64_t{100} << 32) + 0xFFFF));
  // Back to a capacity of 100. The extra 0xFFFF is just under one Q16 step, which is 0x10000 in
  // Q32 raw units, so exactly 100 / 100 remains.
  depot.Level = 0;
  EXPECT_EQ(depot.FillShare(), FixedQ16::One);
}

TEST(DepotJoinTest, Constructor) {
  const DepotJoin join(Q16(-12.5), 3);
  EXPECT_EQ(join.X, Q16(-12.5));
  EXPECT_EQ(join.Id, 3);
  EXPECT_EQ(join.Contents, ContentPair::Zero);
  EXPECT_EQ(join.FreeShare, FixedQ16::Zero);
}

// --- TimedObject ---

class WagonTest : public testing::Test {
 protected:
  // Every object has its own X, so TargetX shows which one a setter picked. Indices follow the
  // order of adding within a kind: depot 1 is at 20, market 0 at -90. Two depots and two markets
  // make 2 the first bad index for both.
  WagonTest() {
    context.AddDepot(Q16(10.0));
    context.AddDepot(Q16(20.0));
    context.AddDepotJoin(Q16(30.0));
    context.AddAttachment(Q16(40.0));
    context.AddMarket(Q16(-90.0));
    context.AddMarket(Q16(90.0));
  }

  // GoogleTest builds a new fixture for each test, so wagons added in one test are not seen by
  // another.
  ModelTestContext context;
};

TEST_F(WagonTest, ANewWagonHasNoTarget) {
  const TimedObject wagon(&context, Q16(5.0));
  EXPECT_EQ(wagon.X, Q16(5.0));
  EXPECT_EQ(wagon.TargetDepotId, -1);
  EXPECT_EQ(wagon.TargetDepotJoinId, -1);
  EXPECT_EQ(wagon.TargetAttachmentId, -1);
  EXPECT_EQ(wagon.TargetMarketId, -1);
  EXPECT_FALSE(wagon.HasTarget);
  EXPECT_FALSE(wagon.IsAtTarget);
  EXPECT_EQ(wagon.MarketCode, 0);
  EXPECT_FALSE(wagon.ParkingX.has_value());
  // Objects of every kind exist at index 0, so nullptr here comes from the -1 and not from an
  // empty level.
  EXPECT_EQ(wagon.TargetDepot(), nullptr);
  EXPECT_EQ(wagon.TargetDepotJoin(), nullptr);
  EXPECT_EQ(wagon.TargetAttachment(), nullptr);
  EXPECT_EQ(wagon.TargetMarket(), nullptr);
}

TEST_F(WagonTest, EachTargetSetterClearsTheOthers) {
  struct Case {
    const char* name;
    // A pointer to member lets one loop drive all four setters, which share this signature.
    void (TimedObject::*set)(int32_t);
    int32_t index;
    // Depot, join, attachment, market.
    int32_t expected[4];
    double targetX;
  };
  // Depot and market use index 1, so a setter that left the preset 0 in place would fail; the
  // fixture has just one join and one attachment, so those use 0.
  const Case cases[] = {
      {"depot", &TimedObject::SetTargetDepot, 1, {1, -1, -1, -1}, 20.0},
      {"join", &TimedObject::SetTargetDepotJoin, 0, {-1, 0, -1, -1}, 30.0},
      {"attachment", &TimedObject::SetTargetAttachment, 0, {-1, -1, 0, -1}, 40.0},
      {"market", &TimedObject::SetTargetMarket, 1, {-1, -1, -1, 1}, 90.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TimedObject& wagon = context.AddWagon(Q16(0.0));
    // Start from every other kind of target set at once.
    wagon.TargetDepotId = 0;
    wagon.TargetDepotJoinId = 0;
    wagon.TargetAttachmentId = 0;
    wagon.TargetMarketId = 0;
    (wagon.*c.set)(c.index);
    // The setter has to write -1 over the three other zeros. A leftover 0 would still resolve to a
    // real object, and the wagon would have two targets at once.
    EXPECT_EQ(wagon.TargetDepotId, c.expected[0]);
    EXPECT_EQ(wagon.TargetDepotJoinId, c.expected[1]);
    EXPECT_EQ(wagon.TargetAttachmentId, c.expected[2]);
    EXPECT_EQ(wagon.TargetMarketId, c.expected[3]);
    EXPECT_TRUE(wagon.HasTarget);
    // The setter copies the X of the object it names, so depot 1 gives 20.0.
    EXPECT_EQ(wagon.TargetX, Q16(c.targetX));
  }
}

TEST_F(WagonTest, ResolvingAccessorsFollowTheTarget) {
  TimedObject& wagon = context.AddWagon(Q16(0.0));
  LevelState& state = context.State();
  wagon.SetTargetDepot(1);
  EXPECT_EQ(wagon.TargetDepot(), state.Depots[1].get());
  wagon.SetTargetDepotJoin(0);
  // Choosing the join has set the depot index back to -1, so the old accessor now gives nullptr.
  EXPECT_EQ(wagon.TargetDepot(), nullptr);
  EXPECT_EQ(wagon.TargetDepotJoin(), state.DepotJoins[0].get());
  wagon.SetTargetAttachment(0);
  EXPECT_EQ(wagon.TargetAttachment(), state.StorageAttachments[0].get());
  wagon.SetTargetMarket(0);
  EXPECT_EQ(wagon.TargetMarket(), state.Markets[0].get());
  // Writing the field directly passes by the setter's check, so the accessor has to check the
  // index itself; the markets end at index 1.
  wagon.TargetMarketId = 2;
  EXPECT_THROW(wagon.TargetMarket(), std::out_of_range);
}

TEST_F(WagonTest, ATargetThatNamesNothingThrowsAndChangesNothing) {
  TimedObject& wagon = context.AddWagon(Q16(0.0));
  // A valid target comes first, so a failed call that cleared or half-wrote the fields would show.
  wagon.SetTargetAttachment(0);
  // -1 and 2 are the values just outside 0 to 1. The accessors read -1 as no target, but the
  // setters refuse it; ClearTarget is the call for having none.
  for (const int32_t bad : {-1, 2, 99}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(wagon.SetTargetDepot(bad), std::out_of_range);
    EXPECT_THROW(wagon.SetTargetMarket(bad), std::out_of_range);
    // This holds only if a setter looks up the object before it writes its first field.
    EXPECT_EQ(wagon.TargetAttachmentId, 0);
    EXPECT_EQ(wagon.TargetDepotId, -1);
    EXPECT_EQ(wagon.TargetMarketId, -1);
    EXPECT_TRUE(wagon.HasTarget);
    EXPECT_EQ(wagon.TargetX, Q16(40.0));
  }
}

TEST_F(WagonTest, AssignMarketAndClearTarget) {
  TimedObject& wagon = context.AddWagon(Q16(0.0));
  wagon.SetTargetDepot(0);
  // Code 2 is accepted although the market indices end at 1, so it is not an index into Markets.
  // The call also drops the depot target.
  wagon.AssignMarket(2);
  EXPECT_EQ(wagon.MarketCode, 2);
  EXPECT_FALSE(wagon.HasTarget);
  EXPECT_EQ(wagon.TargetDepotId, -1);

  // A new target, so that ClearTarget has something to clear.
  wagon.SetTargetMarket(1);
  wagon.ClearTarget();
  EXPECT_FALSE(wagon.HasTarget);
  EXPECT_EQ(wagon.TargetMarketId, -1);
  // The assignment stays; only the market actions change it.
  EXPECT_EQ(wagon.MarketCode, 2);

  wagon.AssignMarket(0);
  EXPECT_EQ(wagon.MarketCode, 0);
}

TEST_F(WagonTest, SpeedPerSecondDividesByTheTickLength) {
  TimedObject& wagon = context.AddWagon(Q16(0.0));
  wagon.Speed = Q16(1.5);  // seconds per tick: 0.25
  // Speed is a distance per tick: 1.5 / 0.25 = 6.0 per second.
  EXPECT_EQ(wagon.SpeedPerSecond(), Q16(6.0));
}

// --- Walker ---

TEST(WalkerTest, WalksItsPathPointByPoint) {
  ModelTestContext context;
  // The two lists run in parallel: the wait at an index belongs to the point at that index.
  Walker& walker = context.AddWalker(Q16(0.0), Q16s({10, 20, 30}), Q16s({1, 2, 3}));
  EXPECT_EQ(walker.StoreId, -1);
  EXPECT_EQ(walker.PathIndex, 0);
  EXPECT_EQ(walker.PathLength(), 3);
  EXPECT_EQ(walker.CurrentPoint(), Q16(10.0));
  EXPECT_FALSE(walker.IsAtLastPoint());

  walker.Advance();
  EXPECT_EQ(walker.PathIndex, 1);
  // Advance moves first and then loads the wait of the point it reached: 2.0 for index 1, not the
  // 1.0 of the point it left.
  EXPECT_EQ(walker.WaitTimer, Q16(2.0));
  EXPECT_EQ(walker.CurrentPoint(), Q16(20.0));
  EXPECT_FALSE(walker.IsAtLastPoint());

  walker.Advance();
  EXPECT_EQ(walker.CurrentPoint(), Q16(30.0));
  EXPECT_EQ(walker.WaitTimer, Q16(3.0));
  EXPECT_TRUE(walker.IsAtLastPoint());

  // There is no point 3. The throw must come before either field changes, so the walker stays at
  // index 2 with its wait intact.
  EXPECT_THROW(walker.Advance(), std::out_of_range);
  EXPECT_EQ(walker.PathIndex, 2);
  EXPECT_EQ(walker.WaitTimer, Q16(3.0));
}

TEST(WalkerTest, AnIndexOffThePathThrows) {
  ModelTestContext context;
  Walker& empty = context.AddWalker(Q16(0.0), {}, {});
  EXPECT_EQ(empty.PathLength(), 0);
  // With no points no index is the last one, so a loop that advances until IsAtLastPoint() would
  // end in the exception checked below.
  EXPECT_FALSE(empty.IsAtLastPoint());
  EXPECT_THROW(empty.CurrentPoint(), std::out_of_range);
  EXPECT_THROW(empty.Advance(), std::out_of_range);

  Walker& walker = context.AddWalker(Q16(0.0), Q16s({10, 20}), Q16s({1, 2}));
  // PathIndex is a public field and can be set to anything, so CurrentPoint checks both ends: 5 is
  // past the two points and -1 is before them.
  walker.PathIndex = 5;
  EXPECT_THROW(walker.CurrentPoint(), std::out_of_range);
  walker.PathIndex = -1;
  EXPECT_THROW(walker.CurrentPoint(), std::out_of_range);
}

TEST(WalkerTest, StoreResolvesTheDeposit) {
  ModelTestContext context;
  ObservableStore& store = context.AddStore(V(0.0, 40.0), Q16(10.0));
  Walker& walker = context.AddWalker(Q16(0.0), Q16s({10}), Q16s({1}));
  EXPECT_EQ(walker.Store(), nullptr);
  walker.StoreId = 0;
  EXPECT_EQ(walker.Store(), &store);
  // Only store 0 exists, so 1 is just past the end.
  walker.StoreId = 1;
  EXPECT_THROW(walker.Store(), std::out_of_range);
}

TEST(WalkerTest, CloneCopiesThePath) {
  ModelTestContext context;
  Walker& walker = context.AddWalker(Q16(0.0), Q16s({10, 20}), Q16s({1, 2}));
  const std::unique_ptr<Walker> copy = walker.Clone();
  copy->PathX[0] = Q16(-5.0);
  copy->Waits.push_back(Q16(7.0));
  // Moves the copy to index 1; the original must still be at 0.
  copy->Advance();
  EXPECT_EQ(walker.PathX, Q16s({10, 20}));
  EXPECT_EQ(walker.Waits, Q16s({1, 2}));
  EXPECT_EQ(walker.PathIndex, 0);
  // The copy points to the same simulation, so its StoreId would resolve in the same level.
  EXPECT_EQ(copy->Simulation, &context);
}

// --- AreaMarker ---

TEST(AreaMarkerTest, SetPositionLimitsTheDepth) {
  ModelTestContext context;
  // Y grows with depth, so the limit is the largest Y that SetPosition stores.
  context.State().DepthLimit = Q16(40.0);
  AreaMarker marker(&context, V(5.0, 70.0));
  // The constructor keeps the point as given.
  EXPECT_EQ(marker.Point, V(5.0, 70.0));
  EXPECT_EQ(marker.LastPoint, FixedVector2::Zero);
  struct Case {
    const char* name;
    FixedVector2 point;
    FixedVector2 stored;
  };
  // Only Y is limited: (-20, 55) becomes (-20, 40) with X unchanged. The last case is a single raw
  // step, 2^-16, too deep and must still come back to exactly 40.
  const Case cases[] = {
      {"below the limit", V(-20.0, 55.0), V(-20.0, 40.0)},
      {"at the limit", V(3.0, 40.0), V(3.0, 40.0)},
      {"above the limit", V(7.0, 12.5), V(7.0, 12.5)},
      {"just below the limit", FixedVector2(Q16(1.0), Q16(40.0) + FixedQ16::FromRaw(1)),
       V(1.0, 40.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    marker.SetPosition(c.point);
    EXPECT_EQ(marker.Point, c.stored);
  }
}

TEST(AreaMarkerTest, ForwardsToTheSimulationsRules) {
  ModelTestContext context;
  AreaMarker marker(&context, V(5.0, 20.0));
  marker.Amount = Q16(3.0);
  std::vector<FixedVector2> tested;
  // Records each point by reference, so the test sees what the marker passed on as well as the
  // answer it got.
  context.PlayAreaRule = [&](FixedVector2 p) {
    tested.push_back(p);
    return p.Y < Q16(30.0);
  };
  context.RevealRadiusRule = [](FixedQ16 amount) { return amount * 4; };
  context.HelperPriceRule = [](FixedQ16 amount) { return FixedQ32::FromQ16(amount) * 100; };
  EXPECT_TRUE(marker.IsWithinPlayArea());
  // Set directly and not through SetPosition, so the depth limit plays no part.
  marker.Point = V(5.0, 35.0);
  EXPECT_FALSE(marker.IsWithinPlayArea());
  // One call per question, each with the point of that moment: an answer kept from the first call
  // would leave the second entry out. The parentheses stop the macro from splitting the braced
  // list at its commas.
  EXPECT_EQ(tested, (std::vector<FixedVector2>{V(5.0, 20.0), V(5.0, 35.0)}));
  // Amount 3 through the rules above: 3 x 4 = 12 for the radius and 3 x 100 = 300 for the price.
  EXPECT_EQ(marker.RevealRadius(), Q16(12.0));
  EXPECT_EQ(marker.MarkerPrice(), FixedQ32::FromInt(300));
}

// --- MovingObject and RevealTimer ---

TEST(SurfaceRecordsTest, ScannerAndRevealTimerStartValues) {
  // A start time other than zero, so that a constructor that ignored its argument would fail.
  const MovingObject scanner(17);
  EXPECT_EQ(scanner.StartTime, 17);
  EXPECT_EQ(scanner.SampleCount, 0);
  EXPECT_FALSE(scanner.IsDone);

  // A countdown of 0 makes a new timer reveal in its first tick.
  const RevealTimer timer(V(4.0, 9.0), Q16(6.5));
  EXPECT_EQ(timer.Countdown, FixedQ16::Zero);
  EXPECT_EQ(timer.Age, 0);
  EXPECT_EQ(timer.Radius, Q16(6.5));
  EXPECT_EQ(timer.Position, V(4.0, 9.0));
}

}  // namespace
}  // namespace simulation
