// The surface agents and timers of the tick over small hand-built levels: scanners that wait,
// travel, dwell, sample and find buried items and artifacts, and how they choose their next
// target; walkers along their paths; the area marker's growth; reveal timers that reveal and
// expire.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/lcg_random.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/math_util.h"
#include "simulation/model/terrain_grid.h"
#include "testing/simulation/network_fixture.h"

namespace simulation {
namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace): the fixture's helpers

// Ticks of a quarter second and scanners that move one unit per tick, wait one second before
// and after their placement, dwell one second (four ticks), look at half of it and visit two
// targets. Every distance below is a whole or half unit, so the positions are exact.
LevelConfig AgentConfig() {
  LevelConfig c = NetworkConfig();
  c.SecondsPerTick = Q(0.25);
  c.ScannerSpeed = I(4);
  c.ScannerStartDelay = I(1);
  c.ScannerDwellTime = I(1);
  c.ScannerFindPoint = Q(0.5);
  c.ScannerSampleCount = I(2);
  c.WalkerSpeed = I(4);
  return c;
}

// The sum of every cover value of the grid.
int64_t CoverSum(const TerrainGrid& grid) {
  int64_t sum = 0;
  for (const GridLayer* layer :
       {&grid.TopLayer(), &grid.BottomLayer(), &grid.LeftLayer(), &grid.RightLayer()}) {
    for (const FixedQ16 v : layer->Values()) sum += v.raw;
  }
  return sum;
}

// The scanner of command 500 at the point.
MovingObject& PlaceScanner(LevelSimulation& s, FixedVector2 point) {
  const CommandResult result = s.PlaceMovingObject(point);
  EXPECT_TRUE(result);
  return *s.LevelState().MovingObjects.at(static_cast<std::size_t>(result.CreatedIndex()));
}

// The events of one scanner, by name, with the tick in which each was raised.
struct ScannerLog {
  std::vector<std::pair<std::string, int32_t>> events;
  std::vector<Subscription> subscriptions;

  ScannerLog(LevelSimulation& s, MovingObject& scanner) {
    const auto add = [this, &s](const char* name) {
      return [this, &s, name](EventSender sender, const auto&) {
        EXPECT_EQ(sender, &s);
        events.emplace_back(name, s.LevelState().Tick);
      };
    };
    subscriptions.push_back(scanner.Finished.Subscribe(add("finished")));
    subscriptions.push_back(scanner.Retargeted.Subscribe(add("retargeted")));
    subscriptions.push_back(s.BuriedItemFound.Subscribe(add("buried item")));
    subscriptions.push_back(s.ArtifactFound.Subscribe(add("artifact")));
  }
};

TEST(ScannerStepTest, WaitsTravelsLandsThenSamplesOncePerTarget) {
  NetworkLevel level(AgentConfig());
  auto s = level.Build();
  MovingObject& scanner = PlaceScanner(*s, P(10, 4.5));
  ASSERT_EQ(scanner.Position, P(10, 0));
  ScannerLog log(*s, scanner);

  // Placed at time 0 with a start time of 1 s, it first moves once Time - StartTime reaches 1 s:
  // at tick 8 (2 s), not at tick 7.
  for (int i = 0; i < 7; ++i) s->Tick();
  EXPECT_EQ(scanner.Position, P(10, 0));
  s->Tick();
  EXPECT_EQ(scanner.Position, P(10, 1));
  // Ticks 9 to 11 go on to y 4; in tick 12 the half unit left is below one step: it lands
  // exactly, and samples only in the next tick.
  for (int i = 0; i < 4; ++i) s->Tick();
  EXPECT_EQ(scanner.Position, P(10, 4.5));
  EXPECT_EQ(scanner.SampleCount, 0);
  EXPECT_EQ(scanner.DwellTime, FixedQ16::Zero);
  const TerrainGrid& grid = *s->LevelState().TerrainGrid;
  const int64_t covered = CoverSum(grid);
  s->Tick();  // 13: the sample clears the quarter under the scanner
  EXPECT_EQ(scanner.SampleCount, 1);
  EXPECT_EQ(scanner.DwellTime, Q(0.25));
  const int64_t sampled = CoverSum(grid);
  EXPECT_LT(sampled, covered);
  // Dwelling takes no second sample; the dwell ends in tick 16 with a new target (one of two
  // samples taken), and the scanner leaves in tick 17.
  for (int i = 0; i < 3; ++i) s->Tick();
  EXPECT_EQ(scanner.SampleCount, 1);
  EXPECT_EQ(CoverSum(grid), sampled);
  EXPECT_EQ(log.events, (std::vector<std::pair<std::string, int32_t>>{{"retargeted", 16}}));
  const FixedVector2 next = scanner.Target;
  EXPECT_NE(next, scanner.Position);
  EXPECT_GE(FixedVector2::Distance(next, P(10, 4.5)), s->Config().ScannerMinHop);
  s->Tick();
  EXPECT_EQ(scanner.DwellTime, FixedQ16::Zero);
  EXPECT_NE(scanner.Position, P(10, 4.5));

  // At the second target it samples once more and is done at the end of that dwell.
  TickUntil(*s, [&] { return scanner.IsDone; });
  EXPECT_EQ(scanner.SampleCount, 2);
  EXPECT_EQ(scanner.Position, next);
  ASSERT_EQ(log.events.size(), 2u);
  EXPECT_EQ(log.events[1].first, "finished");
  // Done scanners stay in the list and are passed over.
  const FixedVector2 at = scanner.Position;
  for (int i = 0; i < 10; ++i) s->Tick();
  EXPECT_EQ(scanner.Position, at);
  EXPECT_EQ(log.events.size(), 2u);
  EXPECT_EQ(s->LevelState().MovingObjects.size(), 1u);
}

TEST(ScannerStepTest, FindsAtTheFindPoint) {
  // The scanner leaves the surface in tick 8, lands at (0, 20) in tick 27 and dwells from tick
  // 28; with a find point of 0.5 the find falls in tick 29, with 1.0 in tick 31, the dwell's
  // last tick. A find makes the scanner done even when it then takes a new target.
  struct Case {
    const char* name;
    double findPoint;
    int32_t samples;
    bool buriedItem, artifact;
    bool findsBuriedItems;
    std::vector<std::pair<std::string, int32_t>> events;
    bool buriedFound, artifactFound;
    int32_t extensionsAdded;
  };
  const std::vector<Case> cases = {
      {"a buried item ends the scan",
       0.5,
       2,
       true,
       false,
       true,
       {{"buried item", 29}, {"finished", 29}},
       true,
       false,
       1},
      {"an artifact ends the scan",
       0.5,
       2,
       false,
       true,
       true,
       {{"artifact", 29}, {"finished", 29}},
       false,
       true,
       0},
      {"both at one point: two finds, finished twice",
       0.5,
       2,
       true,
       true,
       true,
       {{"buried item", 29}, {"finished", 29}, {"artifact", 29}, {"finished", 29}},
       true,
       true,
       1},
      {"a find in the dwell's last tick, samples left: finished, then a new target",
       1.0,
       2,
       true,
       false,
       true,
       {{"buried item", 31}, {"finished", 31}, {"retargeted", 31}},
       true,
       false,
       1},
      {"a find in the dwell's last tick, no sample left: finished twice",
       1.0,
       1,
       true,
       false,
       true,
       {{"buried item", 31}, {"finished", 31}, {"finished", 31}},
       true,
       false,
       1},
      {"a scanner that does not look for buried items passes them",
       0.5,
       1,
       true,
       false,
       false,
       {{"finished", 31}},
       false,
       false,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelConfig config = AgentConfig();
    config.ScannerFindPoint = Q(c.findPoint);
    config.ScannerSampleCount = I(c.samples);
    config.ScannerFindsBuriedItems = c.findsBuriedItems ? I(1) : FixedQ16::Zero;
    config.ScannerFindsArtifacts = I(1);
    NetworkLevel level(config);
    // Within the find radius (8) of the landing point, not on it.
    if (c.buriedItem) level.AddBuriedItem(P(3, 20));
    if (c.artifact) level.AddArtifact(P(0, 25));
    auto s = level.Build();
    const int32_t extensions = s->LevelState().ExtensionsLeft;
    MovingObject& scanner = PlaceScanner(*s, P(0, 20));
    ScannerLog log(*s, scanner);
    for (int i = 0; i < 32; ++i) s->Tick();
    EXPECT_EQ(log.events, c.events);
    EXPECT_EQ(scanner.SampleCount, 1);
    EXPECT_TRUE(scanner.IsDone);
    const auto& state = s->LevelState();
    if (c.buriedItem) {
      EXPECT_EQ(state.BuriedItems[0]->IsFound, c.buriedFound);
    }
    if (c.artifact) {
      EXPECT_EQ(state.Artifacts[0]->IsFound, c.artifactFound);
    }
    EXPECT_EQ(state.ExtensionsLeft, extensions + c.extensionsAdded);
    EXPECT_EQ(s->Statistics()->BuriedItemFound, c.buriedFound);
  }
}

TEST(ScannerStepTest, AFindRaisesTheFindsOwnEventAndRecordsTheArtifactsKey) {
  NetworkLevel level(AgentConfig());
  level.AddBuriedItem(P(0, 20));
  level.AddArtifact(P(1, 20));
  level.State().Artifacts[0]->Key = "amber";
  auto s = level.Build();
  std::vector<std::string> order;
  std::vector<Subscription> subscriptions;
  subscriptions.push_back(s->LevelState().BuriedItems[0]->Found.Subscribe(
      [&](EventSender, const BuriedItemEventArgs& a) {
        EXPECT_EQ(a.Item, s->LevelState().BuriedItems[0].get());
        EXPECT_TRUE(a.Item->IsFound);
        order.push_back("item found");
      }));
  subscriptions.push_back(
      s->LevelState().Artifacts[0]->Found.Subscribe([&](EventSender, const ArtifactEventArgs& a) {
        EXPECT_EQ(a.Artifact->Key, "amber");
        order.push_back("artifact found");
      }));
  PlaceScanner(*s, P(0, 20));
  for (int i = 0; i < 30; ++i) s->Tick();
  EXPECT_EQ(order, (std::vector<std::string>{"item found", "artifact found"}));
  EXPECT_EQ(s->Statistics()->LastArtifactKey, "amber");
  // A second scanner at the same point finds nothing more.
  MovingObject& second = PlaceScanner(*s, P(0, 20));
  TickUntil(*s, [&] { return second.IsDone; });
  EXPECT_EQ(order.size(), 2u);
}

// --- the next target ---

TEST(ScannerTargetTest, LavaPiecesComeFirstAndEachZoneOnce) {
  LevelConfig config = AgentConfig();
  config.ScannerLavaRange = I(400);  // within 20
  config.ScannerStoreRadius = I(400);
  NetworkLevel level(config);
  level.AddLava(P(100, 100), P(130, 130));  // zone 0: too far
  level.AddLava(P(0, 40), P(12, 52));       // zone 1: both centroids within 20 of (0, 40)
  level.AddStore(P(5, 45), I(4), true);
  auto s = level.Build();
  MovingObject scanner(0);
  scanner.Position = P(0, 40);

  const auto& zone = s->LevelState().LavaWells[1];
  const FixedVector2 first = LevelSimulationInternals::ChooseScannerTarget(*s, scanner);
  EXPECT_TRUE(first == zone.Lavas[0].Centroid() || first == zone.Lavas[1].Centroid());
  EXPECT_EQ(s->LevelState().ScannedLavaZones, std::vector<int32_t>{1});
  // The zone is taken: the deposit of the second kind in range comes next, then the hop.
  EXPECT_EQ(LevelSimulationInternals::ChooseScannerTarget(*s, scanner), P(5, 45));
  ASSERT_EQ(s->LevelState().ScannedStores.size(), 1u);
  EXPECT_EQ(s->LevelState().ScannedStores[0], s->LevelState().Stores[0].get());
  const FixedVector2 hop = LevelSimulationInternals::ChooseScannerTarget(*s, scanner);
  EXPECT_GE(FixedVector2::Distance(hop, scanner.Position), config.ScannerMinHop);
  EXPECT_EQ(s->LevelState().ScannedLavaZones.size(), 1u);
  EXPECT_EQ(s->LevelState().ScannedStores.size(), 1u);
}

TEST(ScannerTargetTest, OnlyDepositsWithSecondKindContentAreCandidates) {
  LevelConfig config = AgentConfig();
  config.ScannerLavaRange = FixedQ16::Zero;
  config.ScannerStoreRadius = I(400);
  NetworkLevel level(config);
  level.AddStore(P(0, 45), I(4), false);  // first kind only
  auto s = level.Build();
  MovingObject scanner(0);
  scanner.Position = P(0, 40);
  EXPECT_NE(LevelSimulationInternals::ChooseScannerTarget(*s, scanner), P(0, 45));
  EXPECT_TRUE(s->LevelState().ScannedStores.empty());
}

TEST(ScannerTargetTest, ANewTargetAtThePositionDoesNotRestartTheDwell) {
  LevelConfig config = AgentConfig();
  config.ScannerSampleCount = I(3);
  config.ScannerStoreRadius = I(400);
  NetworkLevel level(config);
  // The deposit's centre is the landing point: the first choice returns it.
  level.AddStore(P(0, 20), I(4), true);
  auto s = level.Build();
  MovingObject& scanner = PlaceScanner(*s, P(0, 20));
  for (int i = 0; i < 31; ++i) s->Tick();  // lands in tick 27, the dwell ends in tick 31
  EXPECT_EQ(scanner.Target, P(0, 20));
  EXPECT_EQ(scanner.SampleCount, 1);
  // The next tick chooses again (now a hop) without a new sample.
  s->Tick();
  EXPECT_EQ(scanner.SampleCount, 1);
  EXPECT_NE(scanner.Target, P(0, 20));
}

TEST(ScannerTargetTest, RandomHopsKeepTheirLeastLengthAndStayInsideTheBand) {
  NetworkLevel level(AgentConfig());
  auto s = level.Build();
  const LevelConfig& c = s->Config();
  s->LevelState().DepthLimit = I(150);
  const FixedQ16 top = c.ScannerDepthMargin;
  const FixedQ16 bottom = I(150) - c.ScannerDepthMargin;
  // From the middle, the corners and the edges of the band.
  const std::vector<FixedVector2> from = {P(0, 70),     P(-360, 12), P(360, 12),       P(360, 138),
                                          P(-360, 138), P(0, 12),    P(355.5, 100.25), P(-20, 137)};
  MovingObject scanner(0);
  for (const FixedVector2 p : from) {
    for (int i = 0; i < 200; ++i) {
      scanner.Position = p;
      const FixedVector2 hop = LevelSimulationInternals::ChooseScannerTarget(*s, scanner);
      ASSERT_GE(FixedVector2::Distance(hop, p), c.ScannerMinHop) << p;
      ASSERT_TRUE(-c.HalfWidth <= hop.X && hop.X <= c.HalfWidth) << hop;
      ASSERT_TRUE(top <= hop.Y && hop.Y <= bottom) << hop;
    }
  }
}

TEST(ScannerTargetTest, AnImpossibleHopEndsAfterItsPassesWithTheFarthestPointDrawn) {
  LevelConfig config = AgentConfig();
  config.ScannerWanderX = I(3);
  config.ScannerWanderY = I(2);
  config.ScannerMinHop = I(20);  // never reached within the wander box
  NetworkLevel level(config);
  auto s = level.Build();
  MovingObject scanner(0);
  scanner.Position = P(0, 70);

  // The same draws from a copy of the generator: 128 passes of an x and a y draw.
  LcgRandom copy = s->LevelState().Random.Clone();
  FixedVector2 farthest;
  FixedQ16 farthestDistance = I(-1);
  for (int pass = 0; pass < 128; ++pass) {
    const FixedQ16 x = copy.NextFixed(I(-3), I(3));
    const FixedQ16 y = copy.NextFixed(I(68), I(72));
    const FixedQ16 d = FixedVector2::Distance(FixedVector2(x, y), scanner.Position);
    if (d > farthestDistance) {
      farthest = FixedVector2(x, y);
      farthestDistance = d;
    }
  }
  const FixedVector2 hop = LevelSimulationInternals::ChooseScannerTarget(*s, scanner);
  EXPECT_EQ(hop, farthest);
  EXPECT_GT(farthestDistance, I(2));
  EXPECT_EQ(s->LevelState().Random.State(), copy.State());
}

// --- walkers ---

// A walker at x 0 with the given path and waits (in seconds), added to the level.
Walker& AddWalker(LevelSimulation& s, std::vector<FixedQ16> path, std::vector<FixedQ16> waits,
                  bool isFixed = false) {
  auto walker = std::make_unique<Walker>(&s, FixedQ16::Zero);
  walker->PathX = std::move(path);
  walker->Waits = std::move(waits);
  if (!walker->Waits.empty()) walker->WaitTimer = walker->Waits[0];
  walker->IsFixed = isFixed;
  s.LevelState().Walkers.push_back(std::move(walker));
  return *s.LevelState().Walkers.back();
}

struct WalkerLog {
  std::vector<std::pair<std::string, int32_t>> events;
  std::vector<Subscription> subscriptions;

  WalkerLog(LevelSimulation& s, Walker& walker) {
    const auto add = [this, &s, &walker](const char* name) {
      return [this, &s, &walker, name](EventSender sender, const WalkerEventArgs& a) {
        EXPECT_EQ(sender, &s);
        EXPECT_EQ(a.Walker, &walker);
        events.emplace_back(name, s.LevelState().Tick);
      };
    };
    subscriptions.push_back(walker.Moved.Subscribe(add("moved")));
    subscriptions.push_back(walker.PointReached.Subscribe(add("point reached")));
    subscriptions.push_back(walker.Finished.Subscribe(add("finished")));
  }
};

TEST(WalkerStepTest, WalksToEachPointWaitsThereAndFinishesAtTheLast) {
  NetworkLevel level(AgentConfig());
  auto s = level.Build();
  Walker& walker = AddWalker(*s, {I(2), I(-1)}, {Q(0.5), Q(0.5)});
  WalkerLog log(*s, walker);
  s->Tick();
  EXPECT_EQ(walker.X, I(1));
  EXPECT_EQ(walker.PreviousX, I(1));
  // Tick 2 reaches the point (moved, once) and waits a quarter; tick 3 ends the wait and
  // advances; ticks 4 to 6 walk back to -1, the last point.
  for (int i = 0; i < 5; ++i) s->Tick();
  EXPECT_EQ(walker.X, I(-1));
  EXPECT_TRUE(walker.IsDone);
  EXPECT_EQ(walker.PathIndex, 1);
  EXPECT_EQ(log.events, (std::vector<std::pair<std::string, int32_t>>{
                            {"moved", 2}, {"point reached", 3}, {"finished", 6}}));
  s->Tick();
  EXPECT_EQ(log.events.size(), 3u);
}

TEST(WalkerStepTest, AFixedWalkerJumpsToItsLastPointInItsFirstStep) {
  NetworkLevel level(AgentConfig());
  auto s = level.Build();
  Walker& walker = AddWalker(*s, {I(50), I(90)}, {I(1), I(1)}, true);
  WalkerLog log(*s, walker);
  s->Tick();
  EXPECT_EQ(walker.X, I(90));
  EXPECT_EQ(walker.PreviousX, I(90));
  EXPECT_TRUE(walker.IsDone);
  EXPECT_EQ(log.events, (std::vector<std::pair<std::string, int32_t>>{{"finished", 1}}));
}

TEST(WalkerStepTest, AFixedWalkerWithoutAPathIsARangeError) {
  NetworkLevel level(AgentConfig());
  auto s = level.Build();
  AddWalker(*s, {}, {}, true);
  EXPECT_THROW(s->Tick(), std::out_of_range);
}

TEST(WalkerStepTest, TheLevelsFreeWalkerArrivesAtOnceAndABoughtOneWalks) {
  LevelConfig config = AgentConfig();
  config.InitialWalkerCount = I(1);
  NetworkLevel level(config);
  level.AddMarket(I(-320));
  level.AddMarket(I(320));
  level.AddStore(P(100, 60), I(10));
  level.AddStore(P(-100, 60), I(10));
  auto s = level.Build();
  ASSERT_EQ(s->LevelState().Walkers.size(), 1u);
  ASSERT_TRUE(s->PlaceObjectAt(I(-10)));
  const Walker& free = *s->LevelState().Walkers[0];
  const Walker& bought = *s->LevelState().Walkers[1];
  s->Tick();
  EXPECT_TRUE(free.IsDone);
  EXPECT_EQ(free.X, free.PathX.back());
  EXPECT_FALSE(bought.IsDone);
  EXPECT_EQ(bought.X, I(-10));  // its first path point is where it stands
  TickUntil(*s, [&] { return bought.IsDone; });
  EXPECT_EQ(bought.X, bought.PathX.back());
  EXPECT_EQ(bought.PathIndex, bought.PathLength() - 1);
}

// --- the area marker ---

TEST(AreaMarkerStepTest, GrowsWhileStillWithinThePlayAreaAndTheMoney) {
  struct Case {
    const char* name;
    FixedVector2 point;
    double settleScale;  // M = settleScale x 0.25
    int32_t money;
    int32_t ticks;
    FixedQ16 amount;
    FixedQ16 disturbance;
  };
  LevelConfig config = AgentConfig();
  config.MarkerDisturbanceDecay = Q(0.5);
  NetworkLevel probe(config);
  auto prices = probe.Build();
  // The largest whole amount whose price stays below 60.
  int32_t affordable = 0;
  while (affordable < 1000 && prices->ComputeHelperPrice(I(affordable + 1)) < M(60)) ++affordable;
  ASSERT_GT(affordable, 3);
  ASSERT_LT(affordable, 40);

  const std::vector<Case> cases = {
      // At (0, 0) the marker has not moved from its LastPoint: 1.0 per tick.
      {"still: one per tick", P(0, 0), 16, 100000, 5, I(5), FixedQ16::Zero},
      {"still: up to the money", P(0, 0), 16, 60, 40, I(affordable), FixedQ16::Zero},
      // Its first step counts the distance from (0, 0): 0.5 x 10 capped at 2, not below the
      // limit of 2, so nothing grows.
      {"first step from (0, 0) disturbs it", P(0, 10), 16, 100000, 1, FixedQ16::Zero, I(2)},
      // 1.5 lies between M = 1 and the limit: (1.5 - 1) / (0 - 1) = -0.5.
      {"between M and the limit it shrinks", P(0, 3), 4, 100000, 1, Q(-0.5), Q(1.5)},
      // 1.5 below M = 4: (1.5 - 4) / -4 = 0.625.
      {"below M it grows by less than one", P(0, 3), 16, 100000, 1, Q(0.625), Q(1.5)},
      // 2 (the first step), then 1 and 0.5, below the limit but outside.
      {"outside the play area nothing grows", P(380, 0), 16, 100000, 3, FixedQ16::Zero, Q(0.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelConfig caseConfig = config;
    caseConfig.MarkerSettleScale = Q(c.settleScale);
    NetworkLevel level(caseConfig);
    auto s = level.Build(M(c.money));
    ASSERT_TRUE(s->PlaceAreaMarker(c.point));
    const AreaMarker& marker = *s->LevelState().AreaMarker;
    for (int i = 0; i < c.ticks; ++i) s->Tick();
    EXPECT_EQ(marker.Amount, c.amount);
    EXPECT_EQ(marker.Disturbance, c.disturbance);
    EXPECT_EQ(marker.LastPoint, marker.Point);
  }
}

TEST(AreaMarkerStepTest, MovingTheMarkerDisturbsItAndTheDisturbanceDecays) {
  NetworkLevel level(AgentConfig());
  auto s = level.Build();
  ASSERT_TRUE(s->PlaceAreaMarker(P(0, 0)));
  AreaMarker& marker = *s->LevelState().AreaMarker;
  s->Tick();
  ASSERT_EQ(marker.Amount, I(1));
  // The front end drags the marker: a move of 2 adds 0.5 x 2 = 1.
  marker.Point = P(2, 0);
  s->Tick();
  EXPECT_EQ(marker.Disturbance, I(1));
  s->Tick();
  EXPECT_EQ(marker.Disturbance, Q(0.8));
}

TEST(AreaMarkerStepTest, APriceIsTheSameWhateverWasAskedBefore) {
  // Amounts below, at and beyond the largest radius (288 at a tick of 1/16 s), and below the
  // base radius, asked in turn of one simulation and each of a fresh one.
  const std::vector<FixedQ16> amounts = {I(0),  I(5),  I(300), I(5),   I(1000), I(288),
                                         I(-3), I(-3), I(0),   I(300), Q(0.5),  I(5)};
  NetworkLevel level;
  auto s = level.Build();
  for (const FixedQ16 amount : amounts) {
    SCOPED_TRACE(amount.ToString());
    NetworkLevel fresh;
    EXPECT_EQ(s->ComputeHelperPrice(amount), fresh.Build()->ComputeHelperPrice(amount));
  }
}

// --- reveal timers ---

TEST(RevealTimerStepTest, RevealsInItsFirstTickAndEveryIntervalUntilItsLifetimeEnds) {
  LevelConfig config = AgentConfig();
  config.SecondsPerTick = I(1);
  config.RevealInterval = I(2);
  config.RevealLifetime = Q(2.5);
  config.RevealStrength = Q(0.1);
  NetworkLevel level(config);
  auto s = level.Build();
  ASSERT_TRUE(s->PlaceRevealTimer(P(0, 60), FixedQ16::Zero));
  RevealTimer* timer = s->LevelState().RevealTimers[0].get();
  std::vector<int32_t> removed;
  const Subscription subscription =
      s->RevealTimerRemoved.Subscribe([&](EventSender sender, const RevealTimerEventArgs& a) {
        EXPECT_EQ(sender, s.get());
        EXPECT_EQ(a.Timer, timer);
        EXPECT_EQ(a.Timer->Age, 3);
        removed.push_back(s->LevelState().Tick);
      });
  std::vector<bool> revealed;
  for (int i = 0; i < 4; ++i) {
    const int64_t before = CoverSum(*s->LevelState().TerrainGrid);
    s->Tick();
    revealed.push_back(CoverSum(*s->LevelState().TerrainGrid) < before);
  }
  // Ticks 1 and 3 reveal; 3 x 1 s > 2.5 s removes it at the end of tick 3, after its reveal.
  EXPECT_EQ(revealed, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(removed, std::vector<int32_t>{3});
  EXPECT_TRUE(s->LevelState().RevealTimers.empty());
}

TEST(RevealTimerStepTest, ExpiredTimersLeaveTheOthersInOrder) {
  LevelConfig config = AgentConfig();
  config.SecondsPerTick = I(1);
  config.RevealLifetime = Q(2.5);
  NetworkLevel level(config);
  auto s = level.Build();
  ASSERT_TRUE(s->PlaceRevealTimer(P(0, 60), FixedQ16::Zero));
  s->Tick();
  ASSERT_TRUE(s->PlaceRevealTimer(P(100, 60), FixedQ16::Zero));
  ASSERT_TRUE(s->PlaceRevealTimer(P(-100, 60), FixedQ16::Zero));
  s->Tick();
  s->Tick();  // the first expires
  const auto& timers = s->LevelState().RevealTimers;
  ASSERT_EQ(timers.size(), 2u);
  EXPECT_EQ(timers[0]->Position, P(100, 60));
  EXPECT_EQ(timers[1]->Position, P(-100, 60));
  s->Tick();
  EXPECT_TRUE(timers.empty());
}

}  // namespace
}  // namespace simulation
