// Links over small hand-built levels, tick by tick: digging to completion, heads stopped by
// rock, lava and finds with their stubs, refunds and dismantling, upgrades, flow between nodes
// with the node meters, and the refresh of levels and rock digging over a network.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/terrain_grid.h"
#include "testing/simulation/network_fixture.h"

namespace simulation {
namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace): the fixture's helpers

// Counts the raises of an event with the tick they came in.
template <typename Args>
struct Seen {
  std::vector<Args> args;
  std::vector<int32_t> ticks;
  Subscription subscription;
  Seen(Event<Args>& event, const LevelSimulation& s) {
    subscription = event.Subscribe([this, &s](EventSender, const Args& a) {
      args.push_back(a);
      ticks.push_back(s.LevelState().Tick);
    });
  }
};

FixedQ16 CoverAt(const LevelSimulation& s, FixedVector2 point) {
  const TerrainGrid& grid = *s.LevelState().TerrainGrid;
  const GridCellRef cell = grid.GetCellAt(point);
  return grid.TopLayer()(cell.Column, cell.Row);
}

// The standard level digs 12 units/s at level 0: 0.75 a tick. A link of 30 units advances
// 0.025 (raw 1638) a tick and is through after 41 ticks (40 leave it 16 raw short).
TEST(LinkDiggingTest, DigsFromTheRootToANewNodeAndCompletes) {
  NetworkLevel level;
  auto s = level.Build();
  StorageAttachment* attachment = PlaceAttachment(*s, I(0));
  ASSERT_NE(attachment, nullptr);
  LevelNode& root = RootOf(*s, *attachment);
  LevelLink* link = BuildLink(*s, root, P(0, 30));
  ASSERT_NE(link, nullptr);
  LevelNode& end = *link->To;
  EXPECT_FALSE(end.IsActive());
  EXPECT_EQ(end.NetworkAttachmentId, attachment->Id);
  EXPECT_EQ(attachment->LinkIds, std::vector<int32_t>{link->Id});

  Seen<LinkHeadEventArgs> heads(link->HeadAdvanced, *s);
  Seen<LinkHeadEventArgs> digHeads(attachment->DigHead, *s);
  Seen<SegmentStepEventArgs> completed(link->DigCompleted, *s);
  const FixedQ16 coverBefore = CoverAt(*s, P(0, 15));

  const int32_t ticks = TickUntil(*s, [&] { return link->IsActive; });
  EXPECT_EQ(ticks, 41);
  ASSERT_EQ(heads.args.size(), 41u);
  EXPECT_EQ(digHeads.args.size(), 41u);
  for (const LinkHeadEventArgs& a : heads.args) {
    EXPECT_EQ(a.Step, FixedQ16::FromRaw(1638));
    EXPECT_EQ(a.Node, &root);
    EXPECT_EQ(a.Attachment, attachment);
    EXPECT_FALSE(a.InRock);
  }
  EXPECT_EQ(completed.ticks, std::vector<int32_t>{41});
  EXPECT_TRUE(end.IsActive());
  EXPECT_EQ(link->FromProgress, FixedQ16::One);
  EXPECT_EQ(link->ToProgress, FixedQ16::Zero);
  EXPECT_LT(CoverAt(*s, P(0, 15)), coverBefore);  // the head revealed the ground it passed
  // A dug link does not dig again.
  s->Tick();
  EXPECT_EQ(heads.args.size(), 41u);
}

TEST(LinkDiggingTest, OnlyTheStartDigsWhileItCanAndAnInletOnlyOnceALinkOfItsIsActive) {
  NetworkLevel level;
  level.AddMarket(I(-320));  // its inlet at (-320, 30) is node 0
  auto s = level.Build();
  LevelNode& inlet = *s->LevelState().Nodes[0];
  ASSERT_EQ(inlet.MarketId, 0);
  StorageAttachment* attachment = PlaceAttachment(*s, I(-250));
  ASSERT_NE(attachment, nullptr);
  LevelNode& root = RootOf(*s, *attachment);
  LevelLink* first = BuildLink(*s, root, P(-300, 40));
  ASSERT_NE(first, nullptr);
  // The inlet's first link must end at an existing node: this one, not yet dug.
  LevelLink* second = BuildLink(*s, inlet, P(-300, 40));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->From, &inlet);
  EXPECT_EQ(inlet.NetworkAttachmentId, attachment->Id);

  // The inlet is active but none of its links is: the second link waits for its other end.
  Seen<LinkHeadEventArgs> secondHeads(second->HeadAdvanced, *s);
  TickUntil(*s, [&] { return first->IsActive; });
  // That end is dug to in this tick and digs the second link from then on.
  ASSERT_EQ(secondHeads.args.size(), 1u);
  s->Tick();
  ASSERT_EQ(secondHeads.args.size(), 2u);
  EXPECT_EQ(secondHeads.args[1].Node, second->To);
  EXPECT_EQ(second->FromProgress, FixedQ16::Zero);
  EXPECT_LT(second->ToProgress, FixedQ16::One);

  // A link between two active nodes is dug from its start only.
  LevelLink* toA = BuildLink(*s, root, P(-220, 40));
  TickUntil(*s, [&] { return toA->IsActive; });
  LevelLink* across = BuildLink(*s, *toA->To, P(-300, 40));
  ASSERT_NE(across, nullptr);
  ASSERT_TRUE(across->From->IsActive() && across->To->IsActive());
  s->Tick();
  EXPECT_GT(across->FromProgress, FixedQ16::Zero);
  EXPECT_EQ(across->ToProgress, FixedQ16::One);
}

struct StopCase {
  const char* name;
  std::function<void(NetworkLevel&)> place;
  bool unlocked;
  bool stops;
  bool buried, artifact, rock, lava;
};

// A link from the root at x = 0 straight down to (0, 60), with something placed on its way.
TEST(LinkDiggingTest, WhatStopsAHeadAndWhatItPassesThrough) {
  const auto rockAcross = [](NetworkLevel& l) { l.AddRock(P(-10, 30), P(10, 36)); };
  const auto lavaAcross = [](NetworkLevel& l) { l.AddLava(P(-10, 30), P(10, 36)); };
  const StopCase cases[] = {
      {"rock", rockAcross, false, true, false, false, true, false},
      {"rock, unlocked", rockAcross, true, false, false, false, false, false},
      {"rock inside a deposit",
       [&](NetworkLevel& l) {
         rockAcross(l);
         l.AddStore(P(0, 33), I(12));
       },
       false, false, false, false, false, false},
      {"a buried item", [](NetworkLevel& l) { l.AddBuriedItem(P(5, 30)); }, false, true, true,
       false, false, false},
      {"an artifact, in an unlocked network", [](NetworkLevel& l) { l.AddArtifact(P(-5, 30)); },
       true, true, false, true, false, false},
      {"lava that can be dug", lavaAcross, false, false, false, false, false, false},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkLevel level;
    c.place(level);
    auto s = level.Build();
    StorageAttachment* attachment = PlaceAttachment(*s, I(0));
    if (c.unlocked) {
      ASSERT_TRUE(s->UnlockStorageAttachment(*attachment));
    }
    LevelLink* link = BuildLink(*s, RootOf(*s, *attachment), P(0, 60));
    ASSERT_NE(link, nullptr);
    Seen<LinkProgressEventArgs> a(link->DigResultA, *s), b(link->DigResultB, *s),
        rock(link->DigResultC, *s), lava(link->DigResultD, *s);
    Seen<LinkHeadEventArgs> heads(link->HeadAdvanced, *s);
    TickUntil(*s, [&] { return link->IsActive || link->IsAbandoned(); });
    EXPECT_EQ(link->IsAbandoned(), c.stops);
    EXPECT_EQ(link->IsActive, !c.stops);
    EXPECT_EQ(a.args.size(), c.buried ? 1u : 0u);
    EXPECT_EQ(b.args.size(), c.artifact ? 1u : 0u);
    EXPECT_EQ(rock.args.size(), c.rock ? 1u : 0u);
    EXPECT_EQ(lava.args.size(), c.lava ? 1u : 0u);
    if (std::string(c.name) == "rock, unlocked") {
      bool reported = false;
      for (const auto& h : heads.args) reported = reported || h.InRock;
      EXPECT_TRUE(reported) << "a head passing rock reports it";
    }
    if (std::string(c.name) == "lava that can be dug") {
      bool reported = false;
      for (const auto& h : heads.args) reported = reported || h.InLava;
      EXPECT_TRUE(reported);
    }
  }
  // Lava stops a head where the level cannot dig it.
  LevelConfig config = NetworkConfig();
  config.LavaDigLimit = Q(0.5);
  NetworkLevel level(config);
  lavaAcross(level);
  auto s = level.Build();
  EXPECT_FALSE(s->CanDigLava());
  LevelLink* link = BuildLink(*s, RootOf(*s, *PlaceAttachment(*s, I(0))), P(0, 60));
  Seen<LinkProgressEventArgs> lava(link->DigResultD, *s);
  TickUntil(*s, [&] { return link->IsActive || link->IsAbandoned(); });
  EXPECT_TRUE(link->IsAbandoned());
  EXPECT_EQ(lava.args.size(), 1u);
}

// A stop in rock: the part from the root stays as a stub (dug through, so active), the part
// toward the new end node and the end node itself are dismantled, and the player has paid in
// the end exactly the price of the stub that stays. The refund is booked back from the link
// spending, so that the statistics follow the money.
TEST(LinkDiggingTest, AStopKeepsTheDugStubAndRefundsTheRest) {
  NetworkLevel level;
  level.AddRock(P(-10, 30), P(10, 36));
  auto s = level.Build(M(5000));
  StorageAttachment* attachment = PlaceAttachment(*s, I(0));
  LevelNode& root = RootOf(*s, *attachment);
  const FixedQ32 before = s->LevelState().Money;
  LevelLink* link = BuildLink(*s, root, P(0, 60));
  LevelNode& end = *link->To;
  Seen<LinkProgressEventArgs> rock(link->DigResultC, *s);
  Seen<SegmentStepEventArgs> created(s->LinkCreated, *s);
  TickUntil(*s, [&] { return link->IsAbandoned(); });

  ASSERT_EQ(created.args.size(), 2u);  // a stub on each side
  LevelLink& kept = *created.args[0].Link;
  LevelLink& away = *created.args[1].Link;
  EXPECT_EQ(kept.From, &root);
  EXPECT_TRUE(kept.IsActive);
  EXPECT_FALSE(kept.IsAbandoned());
  EXPECT_TRUE(kept.To->IsActive());
  EXPECT_LT(kept.To->Position.Y, Q(30));  // behind the rock
  EXPECT_EQ(attachment->LinkIds, (std::vector<int32_t>{link->Id, kept.Id}));
  EXPECT_TRUE(away.IsAbandoned());
  EXPECT_TRUE(end.IsMarked());
  EXPECT_TRUE(away.From->IsMarked());

  const LevelConfig& c = s->Config();
  const FixedQ32 stubPrice = FixedQ32::FromQ16(
      c.NodePrice + FixedQ16::Mul(c.LinkPriceByLevel[0],
                                  FixedVector2::Distance(root.Position, kept.To->Position)));
  EXPECT_EQ(s->LevelState().Money, before - stubPrice);
  ASSERT_EQ(rock.args.size(), 1u);
  const FixedQ32 paid =
      FixedQ32::FromQ16(c.NodePrice + FixedQ16::Mul(link->Length, c.LinkPriceByLevel[0]));
  EXPECT_EQ(rock.args[0].Amount, paid - stubPrice);
  EXPECT_EQ(s->Statistics()->LinkSpendingByLevel[0], stubPrice);
  EXPECT_EQ(s->Statistics()->SpendingByPeriod[0], FixedQ32::FromQ16(c.AttachmentPrice) + stubPrice);
}

// A branch bought from a node that is still being dug is cut off when the link to that node
// stops: the node, the branch and its end are dismantled and refunded at once.
TEST(LinkDiggingTest, AStopDismantlesTheBranchItCutOff) {
  NetworkLevel level;
  level.AddRock(P(-10, 30), P(10, 36));
  auto s = level.Build(M(5000));
  LevelNode& root = RootOf(*s, *PlaceAttachment(*s, I(0)));
  const FixedQ32 before = s->LevelState().Money;
  LevelLink* trunk = BuildLink(*s, root, P(0, 60));
  LevelLink* branch = BuildLink(*s, *trunk->To, P(40, 60));
  ASSERT_NE(branch, nullptr);
  Seen<SegmentStepEventArgs> abandoned(branch->Abandoned, *s);
  TickUntil(*s, [&] { return trunk->IsAbandoned(); });
  EXPECT_TRUE(branch->IsAbandoned());
  EXPECT_EQ(abandoned.args.size(), 1u);
  EXPECT_TRUE(branch->To->IsMarked());
  EXPECT_TRUE(trunk->To->IsMarked());
  // Only the stub from the root is paid for.
  const LevelLink& kept = *s->LevelState().Links[2];
  ASSERT_EQ(kept.From, &root);
  const LevelConfig& c = s->Config();
  EXPECT_EQ(
      s->LevelState().Money,
      before - FixedQ32::FromQ16(c.NodePrice + FixedQ16::Mul(c.LinkPriceByLevel[0], kept.Length)));
  // A dismantled node takes no links and no option.
  EXPECT_EQ(s->BuildLinkFromNode(*branch->To, P(80, 60)).Refusal(), CommandRefusal::NodeDismantled);
  EXPECT_EQ(s->ToggleNodeOption(*branch->To).Refusal(), CommandRefusal::NodeDismantled);
}

TEST(LinkDiggingTest, HeadsThatMeetInTheTickOfAStopCompleteTheLink) {
  // A buried item right at the end node: the head reaches it in the tick the link completes.
  NetworkLevel level;
  level.AddBuriedItem(P(0, 30));
  auto s = level.Build();
  LevelLink* link = BuildLink(*s, RootOf(*s, *PlaceAttachment(*s, I(0))), P(0, 30));
  Seen<LinkProgressEventArgs> found(link->DigResultA, *s);
  TickUntil(*s, [&] { return link->IsActive || link->IsAbandoned(); });
  // The head stops near the item before it meets the end (the item's radius is 8).
  EXPECT_TRUE(link->IsAbandoned());
  EXPECT_EQ(found.args.size(), 1u);
  // Where the heads meet first, the link completes even though the item is close.
  NetworkLevel other;
  other.AddBuriedItem(P(0, 38.5));
  auto t = other.Build();
  LevelLink* done = BuildLink(*t, RootOf(*t, *PlaceAttachment(*t, I(0))), P(0, 30));
  TickUntil(*t, [&] { return done->IsActive || done->IsAbandoned(); });
  EXPECT_TRUE(done->IsActive);
}

TEST(LinkDiggingTest, AStopNextToTheStartBuildsNoStartStub) {
  // Rock 2 units below the root: no free position lies between the stop and the root.
  NetworkLevel level;
  level.AddRock(P(-10, 2), P(10, 8));
  auto s = level.Build(M(5000));
  LevelNode& root = RootOf(*s, *PlaceAttachment(*s, I(0)));
  const FixedQ32 before = s->LevelState().Money;
  LevelLink* link = BuildLink(*s, root, P(0, 60));
  Seen<SegmentStepEventArgs> created(s->LinkCreated, *s);
  TickUntil(*s, [&] { return link->IsAbandoned(); });
  ASSERT_EQ(created.args.size(), 1u);  // only the far side's stub, dismantled at once
  EXPECT_TRUE(created.args[0].Link->IsAbandoned());
  EXPECT_EQ(s->LevelState().Money, before);  // everything refunded
}

TEST(LinkUpgradeTest, AnActiveLinkUpgradesOverTicksAndCarriesMore) {
  NetworkLevel level;
  auto s = level.Build();
  LevelLink* link = BuildLink(*s, RootOf(*s, *PlaceAttachment(*s, I(0))), P(0, 30));
  EXPECT_EQ(s->UpgradeLink(*link).Refusal(), CommandRefusal::LinkNotDug);
  TickUntil(*s, [&] { return link->IsActive; });
  const FixedQ16 capacity = link->FirstFlowCapacity();
  ASSERT_TRUE(s->UpgradeLink(*link));
  EXPECT_EQ(s->UpgradeLink(*link).Refusal(), CommandRefusal::LinkUpgrading);
  Seen<SegmentStepEventArgs> progressed(link->UpgradeProgressed, *s);
  Seen<SegmentStepEventArgs> completed(link->UpgradeCompleted, *s);
  // At the higher of the two ends' dig speeds (12 units/s): 41 ticks for 30 units.
  TickUntil(*s, [&] { return !link->IsUpgrading; });
  EXPECT_EQ(progressed.args.size(), 40u);
  EXPECT_EQ(completed.args.size(), 1u);
  EXPECT_EQ(link->Level, 1);
  EXPECT_EQ(link->UpgradeProgress, FixedQ16::One);
  EXPECT_GT(link->FirstFlowCapacity(), capacity);
}

// Two active nodes joined by an active link, amounts and meters set by hand, one flow step.
struct FlowCase {
  const char* name;
  double fromFirst, toFirst, fromSecond, toSecond;
  bool fromOption, toOption;
  double fromMeter, toMeter;
  // Expected after the step.
  double movedFirst, movedSecond, fromFirstAfter;
};

TEST(LinkFlowTest, MovesHalfTheDifferenceWithinTheLinkLimits) {
  // Level 0 limits per tick: 0.75 of the first kind (at mean meter 0), 0.1875 of the second;
  // each unit of the second kind moved lets 0.5 more of the first through.
  const FlowCase cases[] = {
      {"a small difference moves half", 1.0, 0.5, 0, 0, false, false, 0, 0, 0.25, 0, 0.75},
      {"a large one is capped", 30, 0, 0, 0, false, false, 0, 0, 0.75, 0, 29.25},
      {"against the direction of the link", 0, 1.0, 0, 0, false, false, 0, 0, -0.5, 0, 0.5},
      {"the second kind carries more of the first", 30, 0, 10, 0, false, false, 0, 0, 0.84375,
       0.1875, 29.15625},
      {"a full mean meter raises the limit by half", 30, 0, 0, 0, false, false, 1.0, 1.0, 1.125, 0,
       28.875},
      {"crumbs left at the start are dropped", 0.06, 0, 0, 0, false, false, 0, 0, 0.03, 0, 0},
      {"an option node pushes itself out", 20, 25, 0, 0, true, false, 0, 0, 0.75, 0, 19.25},
      {"two option nodes carry nothing", 20, 0, 0, 0, true, true, 0, 0, 0, 0, 20},
  };
  for (const FlowCase& c : cases) {
    SCOPED_TRACE(c.name);
    NetworkLevel level;
    auto s = level.Build();
    LevelLink* link = BuildLink(*s, RootOf(*s, *PlaceAttachment(*s, I(0))), P(0, 30));
    TickUntil(*s, [&] { return link->IsActive; });
    LevelNode& from = *link->From;
    LevelNode& to = *link->To;
    from.Contents =
        ContentPair(FixedQ32::FromDouble(c.fromFirst), FixedQ32::FromDouble(c.fromSecond));
    to.Contents = ContentPair(FixedQ32::FromDouble(c.toFirst), FixedQ32::FromDouble(c.toSecond));
    from.IsOptionOn = c.fromOption;
    to.IsOptionOn = c.toOption;
    from.Meter = Q(c.fromMeter);
    to.Meter = Q(c.toMeter);
    LevelSimulationInternals::StepLinkFlow(*s);
    EXPECT_NEAR(link->Contents.First.ToDouble(), c.movedFirst, 1e-4);
    EXPECT_NEAR(link->Contents.Second.ToDouble(), c.movedSecond, 1e-4);
    EXPECT_NEAR(from.Contents.First.ToDouble(), c.fromFirstAfter, 1e-4);
    // What leaves one end reaches the other, but for dropped crumbs.
    if (c.fromFirstAfter != 0) {
      EXPECT_EQ((from.Contents + to.Contents).First,
                FixedQ32::FromDouble(c.fromFirst) + FixedQ32::FromDouble(c.toFirst));
    }
  }
}

// A second rate below 0 turns the clamp of the second kind around: its bounds swap, so even a
// link with none of the second kind on either side moves |capacity| of it (and carries more of
// the first for it), as it does when the second kind is there.
TEST(LinkFlowTest, ANegativeSecondRateMovesTheSecondKindAsTheClampGives) {
  LevelConfig config = NetworkConfig();
  for (FixedQ16& rate : config.LinkSecondRateByLevel) rate = -rate;
  for (const double fromSecond : {0.0, 10.0}) {
    SCOPED_TRACE(fromSecond);
    NetworkLevel level(config);
    auto s = level.Build();
    LevelLink* link = BuildLink(*s, RootOf(*s, *PlaceAttachment(*s, I(0))), P(0, 30));
    TickUntil(*s, [&] { return link->IsActive; });
    link->From->Contents = ContentPair(FixedQ32::FromInt(30), FixedQ32::FromDouble(fromSecond));
    link->To->Contents = ContentPair::Zero;
    link->From->Meter = link->To->Meter = FixedQ16::Zero;
    LevelSimulationInternals::StepLinkFlow(*s);
    EXPECT_NEAR(link->Contents.First.ToDouble(), 0.84375, 1e-4);
    EXPECT_NEAR(link->Contents.Second.ToDouble(), 0.1875, 1e-4);
    EXPECT_NEAR(link->To->Contents.Second.ToDouble(), 0.1875, 1e-4);
    EXPECT_NEAR(link->From->Contents.First.ToDouble(), 29.15625, 1e-4);
  }
}

TEST(LinkFlowTest, AHotNodeWarmsItsNeighbourWithTheLengthLoss) {
  NetworkLevel level;
  auto s = level.Build();
  LevelLink* link = BuildLink(*s, RootOf(*s, *PlaceAttachment(*s, I(0))), P(0, 50));
  TickUntil(*s, [&] { return link->IsActive; });
  link->From->Meter = Q(0.8);
  link->To->Meter = Q(0.2);
  LevelSimulationInternals::StepLinkFlow(*s);
  // g = 0.8 x 0.5 x dt = 0.025; the other end gains g x (1 - 0.002 x 50) = 0.0225.
  EXPECT_NEAR(link->From->Meter.ToDouble(), 0.775, 1e-4);
  EXPECT_NEAR(link->To->Meter.ToDouble(), 0.2225, 1e-4);
  // Two option nodes exchange no meter.
  link->From->IsOptionOn = true;
  link->To->IsOptionOn = true;
  LevelSimulationInternals::StepLinkFlow(*s);
  EXPECT_NEAR(link->From->Meter.ToDouble(), 0.775, 1e-4);
}

// The refresh of a long pipe: one node after another, far deeper than a recursion could go.
TEST(NodeRefreshTest, CarriesTheLevelAndRockDiggingDownALongPipe) {
  NetworkLevel level;
  auto s = level.Build();
  StorageAttachment* attachment = PlaceAttachment(*s, I(0));
  LevelState& state = s->LevelState();
  constexpr int32_t kNodes = 50000;
  int32_t previous = attachment->RootNodeIndex;
  for (int32_t i = 1; i <= kNodes; ++i) {
    // Positions need not be apart for the refresh; they stay inside the level.
    LevelNode& node = *s->CreateNode(FixedVector2(FixedQ16::FromRaw(i % 1000), I(1)));
    node.Activate();
    const auto id = static_cast<int32_t>(state.Links.size());
    state.Links.push_back(std::make_unique<LevelLink>(s.get(), previous, node.Id, id, true, 0));
    previous = node.Id;
  }
  ASSERT_TRUE(s->UpgradeStorageAttachment(*attachment));
  ASSERT_TRUE(s->UnlockStorageAttachment(*attachment));
  EXPECT_EQ(state.Nodes.back()->Level, 1);
  EXPECT_TRUE(state.Nodes.back()->CanDigRock);
}

// On a small network the refresh goes depth first: each node passes the level on to all its
// neighbours (and they to theirs) before it passes rock digging on.
TEST(NodeRefreshTest, VisitsDepthFirstLevelThenRock) {
  NetworkLevel level;
  auto s = level.Build();
  StorageAttachment* attachment = PlaceAttachment(*s, I(0));
  LevelNode& root = RootOf(*s, *attachment);
  LevelLink* a = BuildLink(*s, root, P(-30, 30));
  LevelLink* b = BuildLink(*s, root, P(30, 30));
  TickUntil(*s, [&] { return a->IsActive && b->IsActive; });
  LevelLink* c = BuildLink(*s, *a->To, P(-30, 70));
  TickUntil(*s, [&] { return c->IsActive; });
  std::vector<std::string> order;
  std::vector<Subscription> subscriptions;
  for (const auto& node : s->LevelState().Nodes) {
    const int32_t id = node->Id;
    subscriptions.push_back(node->LevelChanged.Subscribe([&order, id](EventSender, const auto&) {
      order.push_back("level " + std::to_string(id));
    }));
    subscriptions.push_back(node->Unlocked.Subscribe(
        [&order, id](EventSender, const auto&) { order.push_back("rock " + std::to_string(id)); }));
  }
  root.CanDigRock = true;  // as if unlocked, so that the upgrade carries both
  ASSERT_TRUE(s->UpgradeStorageAttachment(*attachment));
  const std::string A = std::to_string(a->To->Id), B = std::to_string(b->To->Id),
                    C = std::to_string(c->To->Id), R = std::to_string(root.Id);
  EXPECT_EQ(order, (std::vector<std::string>{"level " + R, "level " + A, "level " + C, "level " + B,
                                             "rock " + A, "rock " + C, "rock " + B}));
}

}  // namespace
}  // namespace simulation
