// Nodes and deposits over small hand-built levels: a node drawing from its deposit into a
// network that ends in a storage attachment, option nodes taking turns at one deposit, the node
// meters, conversion, the market inlet's delivery, an attachment that fills, overflows and
// spills, and deposits growing by a loop's rate or a drawing node's spent meter.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "testing/simulation/network_fixture.h"

namespace simulation {
namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace): the fixture's helpers
using Steps = LevelSimulationInternals;

// A node on a deposit, active, built by hand (no link needed for the node steps).
LevelNode& NodeAt(LevelSimulation& s, FixedVector2 at, bool option, double meter) {
  LevelNode& node = *s.CreateNode(at);
  node.Activate();
  node.IsOptionOn = option;
  node.Meter = Q(meter);
  return node;
}

TEST(NodeDrawingTest, ADepositEmptiesThroughTheNetworkIntoTheAttachment) {
  NetworkLevel level;
  ObservableStore& deposit = level.AddStore(P(0, 60), I(20));
  auto s = level.Build();
  StorageAttachment* attachment = PlaceAttachment(*s, I(0));
  LevelLink* link = BuildLink(*s, RootOf(*s, *attachment), P(0, 60));
  LevelNode& pump = *link->To;
  ASSERT_EQ(pump.StoreId, 0);
  TickUntil(*s, [&] { return link->IsActive; });
  const FixedQ32 full = deposit.Capacity.First;
  EXPECT_EQ(deposit.Contents.First, full - FixedQ32::FromInt(30));  // the node filled up once
  for (int i = 0; i < 200; ++i) s->Tick();
  // Each tick the link carries 0.75 to the root, the attachment takes it, the pump refills.
  EXPECT_EQ(pump.DrawnAmounts.First, FixedQ32::FromDouble(0.75));
  EXPECT_EQ(attachment->Intake.First, FixedQ32::FromDouble(0.75));
  EXPECT_EQ(attachment->Contents.First, FixedQ32::FromDouble(0.75 * 200));
  // Nothing is lost on the way.
  EXPECT_EQ(deposit.Contents.First + pump.Contents.First + RootOf(*s, *attachment).Contents.First +
                attachment->Contents.First,
            full);
}

TEST(NodeDrawingTest, ANodeFillsToItsCapacityAndReturnsWhatItHoldsBeyond) {
  NetworkLevel level;
  ObservableStore& deposit = level.AddStore(P(0, 60), I(20));
  auto s = level.Build();
  LevelNode& node = NodeAt(*s, P(0, 60), false, 0);
  LevelNode& option = NodeAt(*s, P(2, 60), true, 0.5);
  const FixedQ32 full = deposit.Contents.First;
  Steps::StepNodesDraw(*s);
  EXPECT_EQ(node.DrawnAmounts.First, FixedQ32::FromInt(30));
  EXPECT_EQ(option.DrawnAmounts, ContentPair::Zero);  // option nodes do not pull
  Steps::StepNodesDraw(*s);
  EXPECT_EQ(node.DrawnAmounts.First, FixedQ32::Zero);
  node.Contents.First = FixedQ32::FromInt(35);  // pushed in by an option node, say
  Steps::StepNodesDraw(*s);
  EXPECT_EQ(node.DrawnAmounts.First, FixedQ32::FromInt(-5));
  EXPECT_EQ(deposit.Contents.First, full - FixedQ32::FromInt(25));
}

TEST(NodeDrawingTest, OptionNodesOnOneDepositDrawOneAtATime) {
  NetworkLevel level;
  ObservableStore& deposit = level.AddStore(P(0, 60), I(20));
  auto s = level.Build();
  LevelNode& first = NodeAt(*s, P(-3, 60), true, 0.5);
  LevelNode& second = NodeAt(*s, P(3, 60), true, 0.5);
  const auto update = [&] {
    Steps::UpdateNode(*s, first);
    Steps::UpdateNode(*s, second);
  };
  update();
  EXPECT_TRUE(first.IsDrawing());
  EXPECT_FALSE(second.IsDrawing());
  EXPECT_EQ(deposit.DrawingNodeId, first.Id);
  // The first keeps the deposit while it may draw; once its meter is gone it lets go at its
  // next timer expiry (1 s: 16 ticks), and the second, later in the list, takes it then.
  first.Meter = FixedQ16::Zero;
  int32_t released = 0;
  while (first.IsDrawing()) {
    EXPECT_FALSE(second.IsDrawing());
    update();
    ++released;
  }
  EXPECT_EQ(released, 16);
  EXPECT_TRUE(second.IsDrawing());
  EXPECT_EQ(deposit.DrawingNodeId, second.Id);
}

TEST(NodeMeterTest, DecaysAndHeatsInLavaWithinZeroAndOne) {
  NetworkLevel level;
  level.AddLava(P(-20, 50), P(20, 70));
  auto s = level.Build();
  LevelNode& cold = NodeAt(*s, P(100, 60), false, 0.5);
  LevelNode& hot = NodeAt(*s, P(5, 60), false, 0.99);
  // A node in lava heats from 0 as well.
  LevelNode& warming = NodeAt(*s, P(-5, 60), false, 0.0);
  ASSERT_TRUE(hot.IsInLava);
  ASSERT_TRUE(warming.IsInLava);
  Steps::StepNodeMeters(*s);
  EXPECT_EQ(cold.Meter, Q(0.5) - FixedQ16::Mul(s->Config().NodeMeterDecay, Q(0.0625)));
  EXPECT_EQ(hot.Meter, FixedQ16::One);  // heated past the top, clamped
  EXPECT_EQ(warming.Meter, FixedQ16::Mul(s->Config().NodeMeterGrowth, Q(0.0625)));
  cold.Meter = FixedQ16::FromRaw(10);
  Steps::StepNodeMeters(*s);
  EXPECT_EQ(cold.Meter, FixedQ16::Zero);
}

TEST(ConversionTest, ADrawingNodeTurnsTheFirstKindIntoTheSecond) {
  NetworkLevel level;
  ObservableStore& deposit = level.AddStore(P(0, 60), I(20));
  auto s = level.Build();
  LevelNode& node = NodeAt(*s, P(0, 60), true, 0.5);
  Steps::UpdateNode(*s, node);
  ASSERT_TRUE(node.IsDrawing());
  std::vector<NodeStateEventArgs> converted;
  auto subscription = deposit.Converted.Subscribe(
      [&](EventSender, const NodeStateEventArgs& a) { converted.push_back(a); });
  const ContentPair before = deposit.Contents;
  Steps::StepConversion(*s);
  // 15 of the second kind (the cap) for 15 / 0.5 x 0.8 = 24 of the first, and 0.2 of meter.
  ASSERT_EQ(converted.size(), 1u);
  EXPECT_NEAR(converted[0].Value2.ToDouble(), 15.0, 1e-9);
  EXPECT_NEAR(converted[0].Value1.ToDouble(), -24.0, 1e-3);
  EXPECT_EQ(deposit.Contents, before + ContentPair(converted[0].Value1, converted[0].Value2));
  EXPECT_EQ(node.Meter, Q(0.5) - s->Config().ConversionMeterCost);
  EXPECT_EQ(node.ConversionTimer, I(2));
  // The next conversion waits for the interval: 32 ticks.
  int32_t ticks = 0;
  do {
    Steps::StepConversion(*s);
    ++ticks;
  } while (converted.size() == 1 && ticks < 100);
  EXPECT_EQ(ticks, 32);
  // Crumbs of the first kind left by a conversion are dropped.
  deposit.Contents.First = FixedQ32::FromDouble(0.06);
  node.ConversionTimer = FixedQ16::Zero;
  node.Meter = FixedQ16::One;
  Steps::StepConversion(*s);
  EXPECT_EQ(deposit.Contents.First, FixedQ32::Zero);
}

TEST(MarketDeliveryTest, AnInletHandsOverAShareOfItsSecondKindByHowFullItIs) {
  NetworkLevel level;
  Market& market = level.AddMarket(I(-320));
  auto s = level.Build();
  LevelNode& inlet = *s->LevelState().Nodes.at(static_cast<std::size_t>(market.NodeId));
  inlet.Contents = ContentPair(FixedQ32::FromInt(7), FixedQ32::FromInt(10));
  Steps::StepMarketDelivery(*s);
  // Half full (10 of 20): half of it goes; the first kind stays for wagons.
  EXPECT_EQ(market.Delivered, ContentPair(FixedQ32::Zero, FixedQ32::FromInt(5)));
  EXPECT_EQ(inlet.Contents, ContentPair(FixedQ32::FromInt(7), FixedQ32::FromInt(5)));
}

TEST(AttachmentTest, FillsToItsCapacityThenOverflowsAndSpillsEveryTickAtARateAboveOne) {
  LevelConfig config = NetworkConfig();
  config.AttachmentSpillRate = I(16);  // x dt = 1: every draw spills
  NetworkLevel level(config);
  auto s = level.Build();
  StorageAttachment& attachment = *PlaceAttachment(*s, I(0));
  LevelNode& root = RootOf(*s, attachment);
  int started = 0, overflow = 0, ended = 0;
  std::vector<FixedQ16> spills;
  std::vector<Subscription> subscriptions;
  subscriptions.push_back(
      attachment.NearlyFullStarted.Subscribe([&](EventSender, const auto&) { ++started; }));
  subscriptions.push_back(
      attachment.OverflowStarted.Subscribe([&](EventSender, const auto&) { ++overflow; }));
  subscriptions.push_back(
      attachment.NearlyFullEnded.Subscribe([&](EventSender, const auto&) { ++ended; }));
  subscriptions.push_back(attachment.Spilled.Subscribe(
      [&](EventSender, const StorageAttachmentIntEventArgs& a) { spills.push_back(a.Amount); }));

  // Exactly at capacity - margin (330) is not nearly full.
  root.Contents = ContentPair(FixedQ32::FromInt(330), FixedQ32::FromInt(4));
  Steps::StepAttachmentIntake(*s);
  EXPECT_EQ(attachment.Contents, ContentPair(FixedQ32::FromInt(330), FixedQ32::FromInt(4)));
  Steps::StepAttachmentOverflow(*s);
  EXPECT_EQ(started, 0);
  EXPECT_EQ(attachment.Contents.Second, FixedQ32::Zero);  // the second kind is discarded
  // Only up to the capacity (360) is taken.
  root.Contents.First = FixedQ32::FromInt(100);
  Steps::StepAttachmentIntake(*s);
  EXPECT_EQ(attachment.Contents.First, FixedQ32::FromInt(360));
  EXPECT_EQ(root.Contents.First, FixedQ32::FromInt(70));

  // The delay is 10 s: 160 ticks nearly full, then a spill of everything above 330 each tick.
  for (int i = 0; i < 159; ++i) Steps::StepAttachmentOverflow(*s);
  EXPECT_EQ(started, 1);
  EXPECT_EQ(overflow, 0);
  Steps::StepAttachmentOverflow(*s);
  EXPECT_EQ(overflow, 1);
  EXPECT_EQ(spills, std::vector<FixedQ16>{I(30)});
  EXPECT_EQ(attachment.Contents.First, FixedQ32::FromInt(330));
  EXPECT_EQ(attachment.SpilledTotal, FixedQ32::FromInt(30));
  EXPECT_EQ(s->Statistics()->SpillByPeriod[0], FixedQ32::FromInt(30));
  EXPECT_GT(s->Statistics()->SpillPenalty, FixedQ32::Zero);
  // At 330 it is no longer nearly full.
  Steps::StepAttachmentOverflow(*s);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(attachment.OverflowTimer, FixedQ16::Zero);
}

TEST(DepositGrowthTest, AnEnclosedDepositGrowsByItsRateUntilALinkCrossesIt) {
  NetworkLevel level;
  ObservableStore& deposit = level.AddStore(P(0, 100), I(10), true);
  auto s = level.Build();
  deposit.GrowthRate = Q(0.03);
  std::vector<FixedQ32> grown;
  auto subscription = deposit.Grown.Subscribe(
      [&](EventSender, const NodeStateEventArgs& a) { grown.push_back(a.Value2); });
  const FixedQ32 capacity = deposit.Capacity.Second;
  const FixedQ16 radius = deposit.Radius;
  Steps::StepDepositGrowth(*s);
  // b = 150 x 0.03 x dt = 0.28 of the second kind.
  ASSERT_EQ(grown.size(), 1u);
  EXPECT_GT(deposit.Radius, radius);
  EXPECT_NEAR((deposit.Capacity.Second - capacity).ToDouble(), 0.28, 0.01);
  EXPECT_TRUE(deposit.IsGrowing());

  // A link through the deposit stops its growth for good.
  LevelNode& a = NodeAt(*s, P(-40, 100), false, 0);
  LevelNode& b = NodeAt(*s, P(40, 100), false, 0);
  auto& links = s->LevelState().Links;
  links.push_back(std::make_unique<LevelLink>(s.get(), a.Id, b.Id, 0, true, 0));
  Steps::StepDepositGrowth(*s);
  EXPECT_FALSE(deposit.IsGrowing());
  EXPECT_EQ(grown.size(), 1u);
}

TEST(DepositGrowthTest, GrowthStopsWhereTheOutlineWouldTakeInANodeOrLeaveTheLevel) {
  struct Case {
    const char* name;
    FixedVector2 centre;
    bool withNode;
  };
  const Case cases[] = {{"a node just outside the outline", P(0, 100), true},
                        {"at the level's edge", P(0, 7.003), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkLevel level;
    ObservableStore& deposit = level.AddStore(c.centre, I(10), true);
    auto s = level.Build();
    // The outline's corners lie 7 across and down from the centre; one growth step takes them
    // 0.006 further.
    if (c.withNode) NodeAt(*s, c.centre + P(7.003, 0), false, 0);
    deposit.GrowthRate = Q(0.03);
    const FixedQ16 radius = deposit.Radius;
    Steps::StepDepositGrowth(*s);
    EXPECT_FALSE(deposit.IsGrowing());
    EXPECT_EQ(deposit.Radius, radius);
    EXPECT_EQ(deposit.IsAvailable(), c.withNode);  // leaving the level also ends availability
  }
}

// A deposit whose growth this tick would be below one raw unit is passed over; the deposits
// after it still grow (the step does not end for all of them).
TEST(DepositGrowthTest, ATooSmallGrowthPassesOnlyThatDepositOver) {
  LevelConfig config = NetworkConfig();
  config.DepositGrowthFactor = FixedQ16::One;
  NetworkLevel level(config);
  ObservableStore& tiny = level.AddStore(P(-100, 100), I(10), true);
  ObservableStore& other = level.AddStore(P(100, 100), I(10), true);
  auto s = level.Build();
  tiny.GrowthRate = FixedQ16::FromRaw(1);  // 1.0 x raw 1 x dt rounds to 0
  other.GrowthRate = Q(0.5);
  const FixedQ16 tinyRadius = tiny.Radius;
  const FixedQ16 otherRadius = other.Radius;
  Steps::StepDepositGrowth(*s);
  EXPECT_EQ(tiny.Radius, tinyRadius);
  EXPECT_TRUE(tiny.IsGrowing());
  EXPECT_GT(other.Radius, otherRadius);
}

TEST(DepositGrowthTest, AnExhaustedDepositFillsFromItsDrawingNodesSpentMeter) {
  NetworkLevel level;
  ObservableStore& deposit = level.AddStore(P(0, 100), I(10), true);
  auto s = level.Build();
  deposit.Contents.Second = FixedQ32::FromInt(10);
  LevelNode& node = NodeAt(*s, P(0, 100), true, 0.6);
  Steps::UpdateNode(*s, node);
  ASSERT_TRUE(node.IsDrawing());
  Steps::StepDepositGrowth(*s);
  // m = 0.6 - 0.001, above the knee 0.5: 0.5 + 0.099^2; times 30.
  EXPECT_NEAR(deposit.Contents.Second.ToDouble(), 10 + 30 * (0.5 + 0.099 * 0.099), 0.01);
  EXPECT_EQ(node.Meter, FixedQ16::FromRaw(65));
  // A meter that is used up spends nothing.
  const FixedQ32 filled = deposit.Contents.Second;
  Steps::StepDepositGrowth(*s);
  EXPECT_EQ(deposit.Contents.Second, filled);
}

}  // namespace
}  // namespace simulation
