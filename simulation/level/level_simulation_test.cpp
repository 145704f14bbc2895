// The level simulation object: construction and its refusals, the calendar, the market inlets,
// the node and walker factories and the queries over the level's lists.

#include "simulation/level/level_simulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/core/lcg_random.h"
#include "simulation/model/fixed_triangle.h"
#include "simulation/model/lava_well.h"
#include "simulation/model/level_link.h"
#include "simulation/model/math_util.h"
#include "simulation/model/model_exceptions.h"
#include "simulation/model/rock_well.h"
#include "simulation/model/terrain_grid.h"
#include "testing/simulation/fixed_literals.h"
#include "testing/simulation/level_simulation_test_support.h"

namespace simulation {
namespace {

using testing_support::Q16;

using testing_support::BareState;
using testing_support::LoadConfig;

// Takes the configuration by value, so a test can go on changing its own copy and share it again
// without touching a simulation built earlier.
std::shared_ptr<const LevelConfig> Share(LevelConfig config) {
  return std::make_shared<const LevelConfig>(std::move(config));
}

// A market at x with flat waves.
Market& AddMarket(LevelState& state, const LevelConfig& config, FixedQ16 x) {
  auto market = std::make_unique<Market>(config, 0);
  market->X = x;
  market->BasePrice = Q16(0.8);
  state.Markets.push_back(std::move(market));
  // The reference is to the heap object, not to the vector's slot, so it stays valid when more
  // markets are added and when the state moves into a simulation.
  return *state.Markets.back();
}

// A deposit with a square outline around its centre, full of the first kind.
ObservableStore& AddStore(LevelState& state, const LevelConfig& config, FixedVector2 centre,
                          FixedQ16 radius) {
  auto store = std::make_unique<ObservableStore>(config, centre, radius);
  // The square and the deposit's circle differ on purpose. At radius 20 the half side is 15: the
  // circle reaches 5 beyond the middle of each side, while the corners, about 21.2 from the
  // centre, lie outside the circle.
  const FixedQ16 h = FixedQ16::Mul(radius, Q16(0.75));
  store->Outline = {
      FixedVector2(centre.X - h, centre.Y - h), FixedVector2(centre.X + h, centre.Y - h),
      FixedVector2(centre.X + h, centre.Y + h), FixedVector2(centre.X - h, centre.Y + h)};
  // Contents equal to capacity make the deposit untouched in the sense of FindStoreNear, so
  // walkers may choose it until a test takes something out.
  store->Contents = store->Capacity;
  state.Stores.push_back(std::move(store));
  return *state.Stores.back();
}

// The small level's configuration with no free walker, so hand-built tests draw nothing.
LevelConfig QuietConfig() {
  LevelConfig c = LoadConfig("small");
  // The constructor creates this many walkers, and their paths draw from the level's random
  // generator. Zero leaves the generator where the seed put it.
  c.InitialWalkerCount = FixedQ16::Zero;
  return c;
}

// --- construction ---

TEST(LevelSimulationConstruction, RefusesMissingOrUngeneratedInputs) {
  auto config = Share(QuietConfig());
  EXPECT_THROW(LevelSimulation(nullptr, config, false, true, false), std::invalid_argument);
  EXPECT_THROW(LevelSimulation(BareState(*config), nullptr, false, true, false),
               std::invalid_argument);
  // This state has everything but the generated flag, so the flag alone causes the refusal.
  auto ungenerated = BareState(*config);
  ungenerated->IsGenerated = false;
  // std::invalid_argument derives from std::logic_error, so this expectation accepts either, while
  // the null checks above accept the narrower type alone.
  EXPECT_THROW(LevelSimulation(std::move(ungenerated), config, false, true, false),
               std::logic_error);
  EXPECT_THROW(LevelSimulation::Create(nullptr, LevelDefinition::CreateDefault(), LevelSetup{},
                                       false, true, false),
               std::invalid_argument);
}

TEST(LevelSimulationConstruction, RefusesConfigurationsTheStepsCannotRun) {
  struct Case {
    std::string name;
    // A plain function pointer is enough because none of the lambdas captures anything.
    void (*change)(LevelConfig&);
    // The last row leaves the configuration alone and differs by a third market, so there the
    // refusal comes from the state and the configuration not matching.
    int32_t markets;
  };
  const std::vector<Case> cases = {
      {"empty calendar", [](LevelConfig& c) { c.PeriodDays.clear(); }, 2},
      {"contract longer than the calendar", [](LevelConfig& c) { c.InitialPeriodCount = 3; }, 2},
      {"depth ramp beyond the calendar", [](LevelConfig& c) { c.DepthRampPeriods = Q16(5); }, 2},
      {"no link rates", [](LevelConfig& c) { c.LinkRateByLevel.clear(); }, 2},
      {"a market without a minimum price", [](LevelConfig&) {}, 3},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    LevelConfig base = QuietConfig();
    auto stateConfig = Share(base);
    auto state = BareState(*stateConfig);
    // Places the markets at -100, 0 and 100, as many as the row asks for.
    for (int32_t i = 0; i < test.markets; ++i) AddMarket(*state, *stateConfig, Q16(-100 + 100 * i));
    // The change comes after the state and its markets were built from the shared, unchanged copy.
    // The helpers thus work with a valid configuration, and the changed one reaches nothing but
    // the constructor under test.
    test.change(base);
    auto config = Share(base);
    bool nodeCreated = false;
    EXPECT_THROW(
        {
          LevelSimulation simulation(std::move(state), config, false, true, false);
          nodeCreated = !simulation.LevelState().Nodes.empty();
        },
        LevelConfigException);
    EXPECT_FALSE(nodeCreated);
  }
}

TEST(LevelSimulationConstruction, RefusesAStartMoneyWithoutRoomForTheLoansAndTheEarnings) {
  // The small level lends 500 a loan, 100 loans at most: 50000 on top of the start money, which
  // with them stays within 2^30 of 0; the rest of the range is what the level may earn.
  const LevelConfig config = QuietConfig();
  // The limits below have 100 loans of 500 worked in as 50000. If the small level's loan changes,
  // the test stops here instead of failing with puzzling limits.
  ASSERT_EQ(config.LoanAmount, Q16(500));
  // Raw Q32 for 2^30 - 50000 = 1073691824 whole units, the upper bound that the refusal message
  // prints.
  const int64_t highest = (int64_t{1} << 62) - (int64_t{50000} << 32);
  const struct {
    const char* name;
    // Raw Q32, which is whole units times 2^32. The negative rows negate or multiply instead of
    // shifting a negative number, which the language did not define before C++20.
    int64_t money;
    bool accepted;
  } cases[] = {
      {"the most that leaves room for every loan and the earnings", highest, true},
      {"one raw unit more", highest + 1, false},
      {"room for the loans alone", (int64_t{INT32_MAX} - 50000) << 32, false},
      {"the largest whole start money", int64_t{INT32_MAX} << 32, false},
      {"the smallest start money", -(int64_t{1} << 62), true},
      {"one raw unit less", -(int64_t{1} << 62) - 1, false},
      {"the smallest whole start money", int64_t{INT32_MIN} * (int64_t{1} << 32), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto state = BareState(config);
    state->Money = FixedQ32::FromRaw(c.money);
    if (c.accepted) {
      EXPECT_NO_THROW(LevelSimulation(std::move(state), Share(config), false, true, false));
    } else {
      // Caught by hand because the message is checked as well as the type. Reaching the line after
      // the constructor means that the money was accepted, which is the failure here.
      try {
        LevelSimulation(std::move(state), Share(config), false, true, false);
        ADD_FAILURE() << "accepted";
      } catch (const std::invalid_argument& e) {
        // The lower bound is the full -2^30 = -1073741824, because loans add money and need no
        // room on that side. The upper bound has the 50000 of the loans taken off.
        EXPECT_NE(std::string(e.what()).find("is outside -1073741824..1073691824"),
                  std::string::npos)
            << e.what();
      }
    }
  }
}

TEST(LevelSimulationConstruction, BuildsTheFieldsInOrder) {
  LevelConfig c = QuietConfig();
  // A fractional extension shows the rounding: 1.5 days add one whole slot to the statistics, not
  // two.
  c.ExtensionDays = Q16(1.5);
  auto config = Share(c);
  auto state = BareState(*config);
  state->Money = FixedQ32::FromInt(1234);
  // The three flags are all on here and all off for the plain simulation below, so the recorder,
  // the statistics and the grid's UpdatesOff are seen in both settings.
  LevelSimulation simulation(std::move(state), config, true, true, true);

  EXPECT_EQ(simulation.RulesVersion(), 13);
  EXPECT_TRUE(simulation.QueuedMarketActions().empty());
  EXPECT_TRUE(simulation.IsRecording());
  ASSERT_NE(simulation.Recorder(), nullptr);
  EXPECT_EQ(simulation.Recorder()->RulesVersion, 13);
  EXPECT_TRUE(simulation.IsReducedMode());
  EXPECT_TRUE(simulation.LevelState().TerrainGrid->UpdatesOff);
  EXPECT_EQ(simulation.DayCount(), 6);
  EXPECT_EQ(simulation.DayLength(), Q16(40));
  EXPECT_EQ(simulation.CurrentPeriodNumber(), 1);
  EXPECT_EQ(simulation.CurrentPeriodDay(), 1);
  EXPECT_EQ(simulation.DayIndex(), 0);
  // One slot per day, per whole extension day, and one more.
  ASSERT_TRUE(simulation.HasStatistics());
  // Six days, one whole extension day and the extra slot make eight.
  EXPECT_EQ(simulation.Statistics()->MoneyByPeriod.size(), 6u + 1u + 1u);
  EXPECT_EQ(simulation.Statistics()->StartMoney, FixedQ32::FromInt(1234));
  // The depth and offer steps ran once: the first period's offer and the starting depth.
  EXPECT_EQ(simulation.LastOfferPeriod(), 1);
  EXPECT_EQ(simulation.OfferAmount(), c.OfferStartAmount);
  // The constructor has already worked out the depth limit, so a test that needs another one must
  // set it after construction, as the deposit choice test does.
  EXPECT_EQ(simulation.LevelState().DepthLimit, FixedQ16::Mul(c.Depth, c.DepthStartFraction));

  // The configuration is shared between the two simulations, but each gets a state of its own
  // because the constructor takes the state over.
  LevelSimulation plain(BareState(*config), config, false, false, false);
  EXPECT_EQ(plain.Recorder(), nullptr);
  EXPECT_FALSE(plain.HasStatistics());
  EXPECT_FALSE(plain.LevelState().TerrainGrid->UpdatesOff);
}

TEST(LevelSimulationConstruction, DerivedFlagsFollowTheConfiguration) {
  LevelConfig c = QuietConfig();
  c.DrawGrowthFactor = FixedQ16::Zero;
  c.ConversionMaxAmount = 0;
  c.DepositGrowthFactor = FixedQ16::Zero;
  // Share copies, so this simulation keeps the zeros although the same variable is changed and
  // shared again below.
  auto off = Share(c);
  LevelSimulation without(BareState(*off), off, false, false, false);
  EXPECT_FALSE(without.HasDrawGrowth());
  EXPECT_FALSE(without.HasConversions());
  EXPECT_FALSE(without.HasDepositGrowth());
  // One raw unit is the smallest positive fixed-point value. It must switch the flag on, so a test
  // against a larger threshold or a rounded value would fail here.
  c.DrawGrowthFactor = FixedQ16::FromRaw(1);
  c.ConversionMaxAmount = 1;
  c.DepositGrowthFactor = FixedQ16::FromRaw(1);
  auto on = Share(c);
  LevelSimulation with(BareState(*on), on, false, false, false);
  EXPECT_TRUE(with.HasDrawGrowth());
  EXPECT_TRUE(with.HasConversions());
  EXPECT_TRUE(with.HasDepositGrowth());
  EXPECT_EQ(with.LevelDuration(), c.LevelDuration);
}

// --- calendar ---

// PeriodDays [3, 2] over `duration`, with one raw unit per tick so that a test can stand at any
// time by setting the tick counter.
LevelConfig CalendarConfig(FixedQ16 duration) {
  LevelConfig c = QuietConfig();
  c.PeriodDays = {3, 2};
  // The contract's period count and the depth ramp below must both fit the two periods of this
  // calendar, or the constructor refuses the configuration.
  c.InitialPeriodCount = 2;
  c.DepthRampPeriods = Q16(1);
  c.LevelDuration = duration;
  // One raw unit is 1/65536 s, so the tick counter equals the raw time and 65536 ticks make a
  // second.
  c.SecondsPerTick = FixedQ16::FromRaw(1);
  return c;
}

// Valid for configurations from CalendarConfig alone, because it uses the raw time as the tick
// count. With a tick of 1/16 s the same counter would mean a much later time.
std::unique_ptr<LevelSimulation> AtTime(const std::shared_ptr<const LevelConfig>& config,
                                        FixedQ16 time) {
  auto state = BareState(*config);
  // Set before construction, so the calendar that the constructor works out already belongs to the
  // requested time.
  state->Tick = time.raw;
  return std::make_unique<LevelSimulation>(std::move(state), config, false, true, false);
}

TEST(LevelSimulationCalendar, CurrentPeriodAtTimes) {
  auto config = Share(CalendarConfig(Q16(5)));
  struct Case {
    FixedQ16 time;
    int32_t period;
    int32_t day;
  };
  // Five days over 5 s make a day 1 s long. Time 2.5 lies in the third day of period 1, and time 3
  // opens period 2, so a boundary belongs to the later period. From 5 on the answer stays at the
  // last day, day 2 of period 2.
  const std::vector<Case> cases = {
      {Q16(0), 1, 1},   {Q16(2.5), 1, 3}, {Q16(3), 2, 1},
      {Q16(4.9), 2, 2}, {Q16(5), 2, 2},   {Q16(7), 2, 2},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.time.ToString());
    auto simulation = AtTime(config, test.time);
    EXPECT_EQ(simulation->DayLength(), Q16(1));
    EXPECT_EQ(simulation->Time(), test.time);
    EXPECT_EQ(simulation->CurrentPeriodNumber(), test.period);
    EXPECT_EQ(simulation->CurrentPeriodDay(), test.day);
    // Period in the low half, day in the high half.
    EXPECT_EQ(simulation->CurrentPeriod(), (int64_t{test.day} << 32) | test.period);
  }
}

// The calendar carried from tick to tick (the day and the period are kept while the time stays
// within a day) agrees with the calendar found afresh at each time, across day and period
// boundaries, the truncated last day, the end of the level and a tick counter moved back.
TEST(LevelSimulationCalendar, KeptFromTickToTickAsFoundAfresh) {
  // 5 days of 10 raw units, and 3 units beyond them before the duration.
  auto config = Share(CalendarConfig(FixedQ16::FromRaw(53)));
  // The day length is 53 / 5 truncated to 10 raw units, so period 1 covers ticks 0 to 29 and
  // period 2 starts at 30.
  auto moving = AtTime(config, FixedQ16::Zero);
  // Builds a second simulation at the same time, which has no earlier day to carry over, and
  // compares the two. A day kept too long in the moving one shows up as a difference.
  const auto expectAsFresh = [&] {
    const auto fresh = AtTime(config, moving->Time());
    SCOPED_TRACE(moving->Time().raw);
    EXPECT_EQ(moving->CurrentPeriod(), fresh->CurrentPeriod());
    // Unlike the period and its day, the day index is not held at the calendar's last day. It may
    // run on to the day count plus the whole extension days, so the expected value is worked out
    // here from the time.
    EXPECT_EQ(moving->DayIndex(),
              std::min(FixedQ16::Div(moving->Time(), moving->DayLength()).FloorToInt(),
                       moving->DayCount() + config->ExtensionDays.FloorToInt()));
    // The limit must follow from the time alone: one simulation got there tick by tick, the other
    // ran its depth step at construction.
    EXPECT_EQ(moving->LevelState().DepthLimit, fresh->LevelState().DepthLimit);
  };
  for (int32_t i = 0; i < 60 && !moving->LevelState().IsFinished; ++i) {
    // The counter stands at 25, day index 2. From 8 the next tick reaches 9, day index 0, so the
    // kept day has to be dropped when time runs backwards.
    if (i == 25) moving->LevelState().Tick = 8;  // back into the first period
    moving->Tick();
    expectAsFresh();
  }
}

TEST(LevelSimulationCalendar, TruncatedDayLengthStaysOnTheLastDay) {
  // 5 days over 5.00006 s: the day length is truncated to 1.0, so from 5.0 to just below the
  // duration the elapsed days count one more than the calendar has.
  const FixedQ16 duration = FixedQ16::FromRaw(5 * 65536 + 4);
  auto config = Share(CalendarConfig(duration));
  // One raw unit past five whole days: 327681 / 65536 floors to 5, while the calendar's days are
  // numbered 0 to 4 and three units are still left before the duration.
  auto simulation = AtTime(config, FixedQ16::FromRaw(5 * 65536 + 1));
  EXPECT_EQ(simulation->DayLength(), Q16(1));
  EXPECT_LT(simulation->Time(), duration);
  EXPECT_EQ(simulation->CurrentPeriodNumber(), 2);
  EXPECT_EQ(simulation->CurrentPeriodDay(), 2);
  // Shortening the contract at that moment keeps a valid period count, so the level still
  // runs and ends.
  simulation->EndContractAtCurrentPeriod();
  // The calendar has two periods, so 2 is the highest count that the later steps can look up.
  EXPECT_EQ(simulation->LevelState().StoredPeriod, 2);
  EXPECT_NO_THROW(simulation->Tick());
  EXPECT_NO_THROW(testing_support::RunToEnd(*simulation, 200000));
  EXPECT_TRUE(simulation->LevelState().IsFinished);
}

TEST(LevelSimulationCalendar, PeriodsLength) {
  const FixedQ16 duration = FixedQ16::FromRaw(5 * 65536 + 4);
  auto config = Share(CalendarConfig(duration));
  auto simulation = AtTime(config, FixedQ16::Zero);
  // The valid counts run from 1 to the number of periods, here 2. Zero, a negative count and one
  // too many all throw rather than being clamped.
  EXPECT_THROW(simulation->GetPeriodsLength(0), std::logic_error);
  EXPECT_THROW(simulation->GetPeriodsLength(3), std::logic_error);
  EXPECT_THROW(simulation->GetPeriodsLength(-1), std::logic_error);
  // Period 1 has 3 days of 1 s.
  EXPECT_EQ(simulation->GetPeriodsLength(1), Q16(3));
  // All periods: DayCount x DayLength, just below the duration.
  EXPECT_EQ(simulation->GetPeriodsLength(2),
            FixedQ16::FromRaw(simulation->DayCount() * simulation->DayLength().raw));
  EXPECT_LT(simulation->GetPeriodsLength(2), duration);
}

TEST(LevelSimulationCalendar, DayCountAndZeroDayLength) {
  LevelConfig c = CalendarConfig(FixedQ16::FromRaw(4));  // 4 raw over 5 days: day length 0
  auto config = Share(c);
  // With a day length of zero, time divided by day length has no value. The calendar must answer
  // with the first day of the first period instead of dividing.
  auto simulation = AtTime(config, FixedQ16::FromRaw(2));
  EXPECT_EQ(simulation->DayCount(), 5);
  EXPECT_EQ(simulation->DayLength(), FixedQ16::Zero);
  EXPECT_EQ(simulation->CurrentPeriodNumber(), 1);
  EXPECT_EQ(simulation->CurrentPeriodDay(), 1);
}

// --- market inlets, reveals, free walkers ---

TEST(LevelSimulationConstruction, MarketInletsFollowMarketHasInlet) {
  struct Case {
    std::string name;
    std::vector<int32_t> hasInlet;
    bool first;
    bool second;
  };
  // The list is indexed by market and may be shorter than the list of markets: a missing entry
  // means no inlet, and so does an entry below 1. The 2 in the third row shows that larger values
  // count like 1.
  const std::vector<Case> cases = {
      {"both", {1, 1}, true, true},
      {"entry missing", {1}, true, false},
      {"entry below 1", {0, 2}, false, true},
      {"none", {}, false, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    LevelConfig c = QuietConfig();
    c.MarketHasInlet = test.hasInlet;
    auto config = Share(c);
    auto state = BareState(*config);
    AddMarket(*state, *config, Q16(-170));
    AddMarket(*state, *config, Q16(170));
    LevelSimulation simulation(std::move(state), config, false, false, false);
    const auto& nodes = simulation.LevelState().Nodes;
    // A market without an inlet leaves no gap in the list. In the third row the second market's
    // node is therefore node 0.
    ASSERT_EQ(nodes.size(), static_cast<size_t>(test.first) + static_cast<size_t>(test.second));
    const bool wanted[] = {test.first, test.second};
    for (int32_t i = 0; i < 2; ++i) {
      const Market& market = *simulation.LevelState().Markets[static_cast<size_t>(i)];
      if (!wanted[i]) {
        EXPECT_EQ(market.NodeId, -1);
        continue;
      }
      ASSERT_GE(market.NodeId, 0);
      // NodeId is an index into Nodes. The checks below follow the link both ways, from market to
      // node and back through MarketId.
      const LevelNode& node = *nodes[static_cast<size_t>(market.NodeId)];
      EXPECT_EQ(node.Id, market.NodeId);
      EXPECT_EQ(node.MarketId, i);
      EXPECT_TRUE(node.IsActive());
      EXPECT_EQ(node.Position, FixedVector2(market.X, c.MarketInletDepth));
      // The inlet's surroundings are uncovered.
      const TerrainGrid& grid = *simulation.LevelState().TerrainGrid;
      // A cover of one is untouched ground, so a value below it at the inlet's own cell shows that
      // the reveal reached it.
      const GridCellRef cell = grid.GetCellAt(node.Position);
      EXPECT_LT(grid.TopLayer()(cell.Column, cell.Row), FixedQ16::One);
    }
  }
}

TEST(LevelSimulationConstruction, FindsAreHintedOnlyWithAPositiveRadius) {
  // The strengths are the same in both passes, so the radius alone decides whether ground is
  // uncovered.
  for (const FixedQ16 radius : {FixedQ16::Zero, Q16(10)}) {
    LevelConfig c = QuietConfig();
    c.ArtifactRevealRadius = radius;
    c.ArtifactRevealStrength = Q16(0.35);
    c.BuriedItemRevealRadius = radius;
    c.BuriedItemRevealStrength = Q16(0.35);
    auto config = Share(c);
    auto state = BareState(*config);
    auto artifact = std::make_unique<Artifact>();
    // The artifact and the buried item lie 200 apart, far more than the radius of 10. Neither hint
    // can uncover the other's cell, and each check stands for its own find.
    artifact->Position = FixedVector2(Q16(-100), Q16(100));
    state->Artifacts.push_back(std::move(artifact));
    auto item = std::make_unique<BuriedItem>();
    item->Position = FixedVector2(Q16(100), Q16(100));
    state->BuriedItems.push_back(std::move(item));
    LevelSimulation simulation(std::move(state), config, false, false, false);
    const TerrainGrid& grid = *simulation.LevelState().TerrainGrid;
    for (const FixedVector2 p :
         {FixedVector2(Q16(-100), Q16(100)), FixedVector2(Q16(100), Q16(100))}) {
      const GridCellRef cell = grid.GetCellAt(p);
      const FixedQ16 cover = grid.TopLayer()(cell.Column, cell.Row);
      // Zero must leave the cover at exactly one, not just close to it: even the cell that holds
      // the find stays as it was.
      if (radius == FixedQ16::Zero) {
        EXPECT_EQ(cover, FixedQ16::One);
      } else {
        EXPECT_LT(cover, FixedQ16::One);
      }
    }
  }
}

TEST(LevelSimulationWalkers, FreeWalkerCountIsFloored) {
  struct Case {
    double count;
    size_t walkers;
  };
  // 0.9 gives no walker and 2.7 gives two, so nothing is rounded up. A negative count creates none
  // instead of failing or wrapping to a huge number.
  for (const Case test : {Case{0.0, 0}, Case{0.9, 0}, Case{1.0, 1}, Case{2.7, 2}, Case{-1.5, 0}}) {
    SCOPED_TRACE(test.count);
    LevelConfig c = QuietConfig();
    c.InitialWalkerCount = Q16(test.count);
    auto config = Share(c);
    LevelSimulation simulation(BareState(*config), config, false, false, false);
    const auto& walkers = simulation.LevelState().Walkers;
    ASSERT_EQ(walkers.size(), test.walkers);
    for (const auto& walker : walkers) {
      EXPECT_TRUE(walker->IsFixed);
      EXPECT_EQ(walker->X, FixedQ16::Zero);
    }
  }
}

TEST(LevelSimulationWalkers, WithoutAStoreThePathLeavesTheLevel) {
  // No deposit: the walker heads 100 beyond an edge. Two path points, recomputed by hand
  // from a generator with the same seed.
  LevelConfig c = QuietConfig();
  c.InitialWalkerCount = Q16(1);
  // The fraction is dropped, which leaves two points after the start, so the path and the waits
  // have three entries each.
  c.WalkerPointsWithoutStore = Q16(2.9);
  auto config = Share(c);
  LevelSimulation simulation(BareState(*config, 42), config, false, false, false);
  ASSERT_EQ(simulation.LevelState().Walkers.size(), 1u);
  const Walker& w = *simulation.LevelState().Walkers[0];

  // This generator must take the same draws in the same order as the walker factory. One draw
  // more, less or out of place changes each value after it.
  LcgRandom g = LcgRandom::Create(42);
  const int32_t sideIndex = g.NextInt(0.0f, 1.0f);  // a pick from a list: the index ...
  g.Step();                                         // ... and one more step
  const FixedQ16 side = sideIndex == 0 ? Q16(-1) : Q16(1);
  // Half a width of 200 plus 100 puts the target at -300 or 300, depending on the side picked.
  const FixedQ16 target = FixedQ16::Mul(side, c.HalfWidth + Q16(100));
  const FixedQ16 distance = FixedQ16::Abs(target);
  // Point 0 lies at the start with no wobble (r x i = 0); its draw is still taken.
  EXPECT_EQ(g.NextFixed(FixedQ16::Zero, FixedQ16::Zero), FixedQ16::Zero);
  // Point 1: half way, wobble = scale x (1 x 1) / (2 x 2) x (base + distance x per-distance).
  const FixedQ16 wobble =
      FixedQ16::Mul(FixedQ16::Mul(c.WalkerWobbleScale, Q16(0.25)),
                    c.WalkerWobbleBase + FixedQ16::Mul(distance, c.WalkerWobblePerDistance));
  // The margin grows with the point's index, so point 1 adds the per-point part once. The clamp
  // below keeps the point that far inside both edges.
  const FixedQ16 margin1 = c.WalkerEdgeMarginBase + c.WalkerEdgeMarginPerPoint;
  const FixedQ16 point1 =
      MathUtil::ClampFixed(FixedQ16::Mul(target, Q16(0.5)) + g.NextFixed(-wobble, wobble),
                           margin1 - c.HalfWidth, c.HalfWidth - margin1);
  std::vector<FixedQ16> waits;
  // The parameter is the point's index over the number of points: 0, 1/2 and 1.
  for (const FixedQ16 t : {FixedQ16::Zero, Q16(0.5), FixedQ16::One}) {
    // The two draws are separate statements because C++ does not fix the order in which function
    // arguments are evaluated, and swapped draws would give other waits.
    const FixedQ16 a = g.NextFixed(FixedQ16::One, FixedQ16::FromFloat(5.33f));
    const FixedQ16 b = g.NextFixed(FixedQ16::FromFloat(3.33f), FixedQ16::FromFloat(10.67f));
    // The first wait comes wholly from the lower range, the last wholly from the higher one, and
    // the middle one is their mean. Scaling comes before rounding, so each wait ends up as a whole
    // number.
    waits.push_back(FixedQ16::Round(FixedQ16::Mul(c.WalkerWaitScale, MathUtil::Lerp(a, b, t))));
  }

  EXPECT_EQ(w.StoreId, -1);
  EXPECT_EQ(FixedQ16::Abs(target), Q16(300));
  EXPECT_EQ(w.PathX, (std::vector<FixedQ16>{FixedQ16::Zero, point1, target}));
  EXPECT_EQ(w.Waits, waits);
  // The walker starts by standing out its first wait at path index 0.
  EXPECT_EQ(w.WaitTimer, waits[0]);
  EXPECT_EQ(w.PathIndex, 0);
  // The factory drew exactly these values, nothing more.
  EXPECT_EQ(simulation.LevelState().Random.State(), g.State());
}

TEST(LevelSimulationWalkers, WithAStoreTheWalkerHeadsForIt) {
  LevelConfig c = QuietConfig();
  auto config = Share(c);
  auto state = BareState(*config, 9);
  // The single deposit has index 0 and lies 160 from the walker's start at -40.
  AddStore(*state, *config, FixedVector2(Q16(120), Q16(60)), Q16(20));
  LevelSimulation simulation(std::move(state), config, false, false, false);

  int32_t created = 0;
  Subscription subscription =
      simulation.WalkerCreated.Subscribe([&](EventSender sender, const WalkerEventArgs& args) {
        EXPECT_EQ(sender, &simulation);
        EXPECT_NE(args.Walker, nullptr);
        ++created;
      });
  // A copy taken before the call. It repeats the factory's draws without moving the level's own
  // generator.
  LcgRandom g = simulation.LevelState().Random.Clone();
  Walker* w = simulation.CreateWalker(Q16(-40), false);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(created, 1);
  EXPECT_FALSE(w->IsFixed);
  EXPECT_EQ(w->StoreId, 0);

  // 160 away at 60 per point, plus 0..2 extra points, within 2..8.
  const int32_t extra = g.RangeInt(Q16(c.WalkerExtraPointsMin), Q16(c.WalkerExtraPointsMax));
  // 160 / 60 is about 2.67, so 0, 1 or 2 extra points give 2, 3 or 4 after flooring. The clamp is
  // applied to the fraction before it is floored.
  const int32_t n =
      MathUtil::ClampFixed(Q16(extra) + FixedQ16::Div(Q16(160), c.WalkerDistancePerPoint),
                           c.WalkerPointsMin, c.WalkerPointsMax)
          .FloorToInt();
  const FixedQ16 spread = FixedQ16::Mul(Q16(60), c.WalkerTargetSpread);
  // Drawn after the extra points and before the wobbles and waits. The draws here must keep that
  // order to match the factory.
  const FixedQ16 target = Q16(120) + g.NextFixed(-spread, spread);
  ASSERT_EQ(w->PathLength(), n + 1);
  ASSERT_EQ(w->Waits.size(), static_cast<size_t>(n + 1));
  EXPECT_EQ(w->PathX.back(), target);
  // Then one wobble draw per path point and two per wait.
  for (int32_t i = 0; i < n + 2 * (n + 1); ++i) g.Step();
  // After the draws for the extra points and the target come n + 2 x (n + 1) steps, which is 8 for
  // n = 2. Equal states show that the factory took no others.
  EXPECT_EQ(simulation.LevelState().Random.State(), g.State());
  // The bounds follow from the two ranges a wait is drawn from: 1 is the lowest start, and the
  // highest end, 10.67, rounds to 11.
  for (const FixedQ16 wait : w->Waits) {
    EXPECT_GE(wait, Q16(1));
    EXPECT_LE(wait, Q16(11));
  }

  // The store is taken now: the next walker finds none and leaves the level.
  Walker* second = simulation.CreateWalker(Q16(-40), false);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->StoreId, -1);
  // The pick of a side is random, so the distance is compared without its sign.
  EXPECT_EQ(FixedQ16::Abs(second->PathX.back()), c.HalfWidth + Q16(100));
}

TEST(LevelSimulationWalkers, AnInvalidPositionCreatesNothing) {
  LevelConfig c = QuietConfig();
  auto config = Share(c);
  auto state = BareState(*config);
  AddMarket(*state, *config, Q16(-170));
  LevelSimulation simulation(std::move(state), config, false, false, false);
  // A refused walker must not draw either, or a refused command would shift each random value that
  // follows it.
  const int64_t before = simulation.LevelState().Random.State();
  // The first position is one raw unit past the right edge. The second is -140, the very end of
  // the market's range, which still counts as near.
  for (const FixedQ16 x : {c.HalfWidth + FixedQ16::FromRaw(1), Q16(-170) + c.MarketInset}) {
    SCOPED_TRACE(x.ToString());
    EXPECT_EQ(simulation.CreateWalker(x, false), nullptr);
    // The same refusal has two forms: null in the normal mode, an exception in the strict one. The
    // mode is set back below so that the next position starts in the normal mode.
    simulation.SetIsStrict(true);
    EXPECT_THROW(simulation.CreateWalker(x, false), InvalidCommandException);
    simulation.SetIsStrict(false);
  }
  EXPECT_TRUE(simulation.LevelState().Walkers.empty());
  EXPECT_EQ(simulation.LevelState().Random.State(), before);
}

TEST(LevelSimulationWalkers, StoreChoice) {
  LevelConfig c = QuietConfig();  // Depth 240, deposits down to 0.6 x 240 = 144 qualify
  auto config = Share(c);
  auto state = BareState(*config);
  // Index 0, to which the hand-made walker's StoreId below refers. Its depth of 140 just passes
  // the limit of 144.
  ObservableStore& deep = AddStore(*state, *config, FixedVector2(Q16(0), Q16(140)), Q16(20));
  ObservableStore& shallowFar =
      AddStore(*state, *config, FixedVector2(Q16(150), Q16(100)), Q16(20));
  // At 150 it would score -150 and beat the far deposit's -175 once the deep one is taken, so the
  // last choices below also prove the depth filter.
  ObservableStore& tooDeep = AddStore(*state, *config, FixedVector2(Q16(0), Q16(150)), Q16(20));
  // At x 10 and depth 20 this one would score -5 - 20 = -25 and win easily. Taking a single unit
  // out of it below is enough to rule it out.
  ObservableStore& touched = AddStore(*state, *config, FixedVector2(Q16(10), Q16(20)), Q16(20));
  touched.Contents.First -= FixedQ32::FromInt(1);
  (void)tooDeep;
  LevelSimulation simulation(std::move(state), config, false, false, false);
  // Set after construction, because the constructor works out a limit of its own and would
  // overwrite an earlier value.
  simulation.LevelState().DepthLimit = Q16(120);

  // Score: -0.5 x distance - depth. Deep: -140; shallow and far: -75 - 100 = -175.
  EXPECT_EQ(simulation.FindStoreNear(Q16(0), false), &deep);
  // Preferring deposits above the depth limit leaves only the shallow one.
  EXPECT_EQ(simulation.FindStoreNear(Q16(0), true), &shallowFar);
  // With none above the limit, the preference falls back to all candidates.
  simulation.LevelState().DepthLimit = Q16(50);
  // The touched deposit at depth 20 does lie above this limit, but it is no candidate, so it
  // cannot keep the shallow list from being empty.
  EXPECT_EQ(simulation.FindStoreNear(Q16(0), true), &deep);
  // A deposit a walker heads for is no candidate.
  auto walker = std::make_unique<Walker>(&simulation, Q16(0));
  // Built by hand instead of through CreateWalker, so that the test decides which deposit it heads
  // for and the generator stays untouched.
  walker->StoreId = 0;
  simulation.LevelState().Walkers.push_back(std::move(walker));
  EXPECT_EQ(simulation.FindStoreNear(Q16(0), false), &shallowFar);

  LevelSimulation empty(BareState(*config), config, false, false, false);
  EXPECT_EQ(empty.FindStoreNear(Q16(0), true), nullptr);
}

TEST(LevelSimulationWalkers, TiedScoresGoToTheFirstDeposit) {
  auto config = Share(QuietConfig());
  auto state = BareState(*config);
  // Both deposits are 50 away at depth 80 and score -25 - 80 = -105. The later one would have to
  // be strictly better to replace the first.
  ObservableStore& left = AddStore(*state, *config, FixedVector2(Q16(-50), Q16(80)), Q16(20));
  AddStore(*state, *config, FixedVector2(Q16(50), Q16(80)), Q16(20));
  LevelSimulation simulation(std::move(state), config, false, false, false);
  EXPECT_EQ(simulation.FindStoreNear(Q16(0), false), &left);
}

// --- nodes and queries ---

TEST(LevelSimulationNodes, CreateNodeTakesItsDepositAndLava) {
  auto config = Share(QuietConfig());
  auto state = BareState(*config);
  // This deposit is a decoy at index 0. The node placed below lies in the second one, so its
  // StoreId of 1 shows that the index was looked up and is not just the first entry.
  AddStore(*state, *config, FixedVector2(Q16(-100), Q16(80)), Q16(20));
  AddStore(*state, *config, FixedVector2(Q16(50), Q16(80)), Q16(20));
  state->LavaWells.emplace_back(std::vector<FixedTriangle>{FixedTriangle(
                                    Q16(0), Q16(150), Q16(40), Q16(150), Q16(20), Q16(190))},
                                std::vector<FixedSegment>{});
  LevelSimulation simulation(std::move(state), config, false, false, false);
  std::vector<LevelNode*> raised;
  Subscription subscription =
      simulation.NodeCreated.Subscribe([&](EventSender sender, const LevelNodeEventArgs& args) {
        EXPECT_EQ(sender, &simulation);
        raised.push_back(args.Node);
      });

  // The point is 5 off the second deposit's centre on both axes, well within the half side of 15.
  LevelNode* inStore = simulation.CreateNode(FixedVector2(Q16(55), Q16(85)));
  LevelNode* inLava = simulation.CreateNode(FixedVector2(Q16(20), Q16(160)));
  LevelNode* plain = simulation.CreateNode(FixedVector2(Q16(0), Q16(40)));
  // Comparing the whole list checks three things at once: one event per node, in order of
  // creation, carrying the same pointer that the call returned.
  EXPECT_EQ(raised, (std::vector<LevelNode*>{inStore, inLava, plain}));
  EXPECT_EQ(inStore->StoreId, 1);
  EXPECT_FALSE(inStore->IsInLava);
  EXPECT_EQ(inLava->StoreId, -1);
  EXPECT_TRUE(inLava->IsInLava);
  EXPECT_EQ(plain->StoreId, -1);
  EXPECT_FALSE(plain->IsInLava);
  for (int32_t i = 0; i < 3; ++i) {
    const LevelNode& node = *simulation.LevelState().Nodes[static_cast<size_t>(i)];
    // A node's id is its position in the list, which is how links, markets and walkers' tests
    // refer to it.
    EXPECT_EQ(node.Id, i);
    // A node made this way starts inactive, in contrast to the market inlets, which the
    // constructor leaves active.
    EXPECT_FALSE(node.IsActive());
    EXPECT_EQ(node.Simulation, &simulation);
    EXPECT_EQ(node.MarketId, -1);
    EXPECT_EQ(node.RootOfAttachmentId, -1);
    EXPECT_EQ(node.NetworkAttachmentId, -1);
  }
}

TEST(LevelSimulationQueries, FindStoreAtTestsOnlyTheFirstDepositWhoseCircleHoldsThePoint) {
  auto config = Share(QuietConfig());
  auto state = BareState(*config);
  // The order of the two matters, because the first circle that holds the point decides. At x = 18
  // the point is inside a's circle of 20 but past its half side of 15. At x = 22 it has left the
  // circle, and b, 12 away, is asked.
  ObservableStore& a = AddStore(*state, *config, FixedVector2(Q16(0), Q16(100)), Q16(20));
  ObservableStore& b = AddStore(*state, *config, FixedVector2(Q16(10), Q16(100)), Q16(20));
  LevelSimulation simulation(std::move(state), config, false, false, false);
  // Square outlines of half side 15: a spans x -15..15, b -5..25.
  EXPECT_EQ(simulation.FindStoreAt(FixedVector2(Q16(3), Q16(102))), &a);
  // On an edge of a's outline, and on its centre (a corner of every triangle): both count.
  EXPECT_EQ(simulation.FindStoreAt(FixedVector2(Q16(15), Q16(100))), &a);
  EXPECT_EQ(simulation.FindStoreAt(FixedVector2(Q16(0), Q16(100))), &a);
  // Inside a's circle but outside its outline: b's outline holds the point, but a answers.
  EXPECT_EQ(simulation.FindStoreAt(FixedVector2(Q16(18), Q16(100))), nullptr);
  // Outside a's circle, inside b.
  EXPECT_EQ(simulation.FindStoreAt(FixedVector2(Q16(22), Q16(100))), &b);
  EXPECT_EQ(simulation.FindStoreAt(FixedVector2(Q16(100), Q16(10))), nullptr);
}

TEST(LevelSimulationQueries, ZonesAndFinds) {
  LevelConfig c = QuietConfig();
  // Both radii are set here, so the distances of 7 and 8 used below do not depend on the loaded
  // configuration.
  c.BuriedItemFindRadius = Q16(8);
  c.ArtifactFindRadius = Q16(8);
  auto config = Share(c);
  auto state = BareState(*config);
  state->RockWells.emplace_back(
      std::vector<FixedTriangle>{FixedTriangle(Q16(0), Q16(0), Q16(40), Q16(0), Q16(20), Q16(40))});
  auto item = std::make_unique<BuriedItem>();
  item->Position = FixedVector2(Q16(100), Q16(100));
  state->BuriedItems.push_back(std::move(item));
  auto found = std::make_unique<Artifact>();
  found->Position = FixedVector2(Q16(-50), Q16(50));
  // The found artifact lies exactly where the query asks and comes first in the list, so a search
  // that forgot the flag would return it instead of the second, 2 away.
  found->IsFound = true;
  state->Artifacts.push_back(std::move(found));
  auto artifact = std::make_unique<Artifact>();
  artifact->Position = FixedVector2(Q16(-50), Q16(52));
  state->Artifacts.push_back(std::move(artifact));
  LevelSimulation simulation(std::move(state), config, false, false, false);
  const auto& s = simulation.LevelState();

  EXPECT_TRUE(simulation.IsInRock(FixedVector2(Q16(20), Q16(10))));
  EXPECT_FALSE(simulation.IsInRock(FixedVector2(Q16(0), Q16(0))));  // a corner is outside
  // The level has no lava at all: an empty list answers false, and the rock at this point does not
  // count as lava.
  EXPECT_FALSE(simulation.IsInLava(FixedVector2(Q16(20), Q16(10))));
  // Strictly closer than the find radius.
  EXPECT_EQ(simulation.FindBuriedItemAt(FixedVector2(Q16(107), Q16(100))), s.BuriedItems[0].get());
  EXPECT_EQ(simulation.FindBuriedItemAt(FixedVector2(Q16(108), Q16(100))), nullptr);
  // Found artifacts are skipped.
  EXPECT_EQ(simulation.FindArtifactAt(FixedVector2(Q16(-50), Q16(50))), s.Artifacts[1].get());
  // The reference to the state is const, but the artifact behind its pointer is not, so the flag
  // can be set through it. With both found, the search ends in null.
  s.Artifacts[1]->IsFound = true;
  EXPECT_EQ(simulation.FindArtifactAt(FixedVector2(Q16(-50), Q16(50))), nullptr);
}

TEST(LevelSimulationQueries, PlayAreaAndSurfacePositions) {
  LevelConfig c = QuietConfig();  // HalfWidth 200, Depth 240, MarketInset 30
  auto config = Share(c);
  auto state = BareState(*config);
  AddMarket(*state, *config, Q16(-170));
  LevelSimulation simulation(std::move(state), config, false, false, false);
  struct Case {
    FixedVector2 point;
    bool inside;
  };
  const FixedQ16 raw1 = FixedQ16::FromRaw(1);
  // Points on the edges belong to the area, and one raw unit beyond them does not. The smallest
  // fixed-point value is a case of its own, because its absolute value stays negative and would
  // pass a test of the form |x| <= limit.
  const std::vector<Case> area = {
      {FixedVector2(Q16(200), Q16(240)), true},
      {FixedVector2(Q16(-200), Q16(0)), true},
      {FixedVector2(Q16(200) + raw1, Q16(10)), false},
      {FixedVector2(Q16(0), -raw1), false},
      {FixedVector2(Q16(0), Q16(240) + raw1), false},
      {FixedVector2(FixedQ16::MinValue, Q16(1)), false},
  };
  for (const Case& test : area) {
    SCOPED_TRACE(test.point.ToString());
    EXPECT_EQ(simulation.IsWithinPlayArea(test.point), test.inside);
  }
  EXPECT_TRUE(simulation.IsWithinHorizontalBounds(Q16(-200)));
  EXPECT_FALSE(simulation.IsWithinHorizontalBounds(Q16(-200) - raw1));
  EXPECT_FALSE(simulation.IsWithinHorizontalBounds(FixedQ16::MinValue));
  // Both ends of a market's range count as near.
  EXPECT_TRUE(simulation.IsNearMarket(Q16(-140)));
  // This is at once the left end of the market's range and the level's edge, and both ranges
  // include it.
  EXPECT_TRUE(simulation.IsNearMarket(Q16(-200)));
  EXPECT_FALSE(simulation.IsNearMarket(Q16(-140) + raw1));
  EXPECT_TRUE(simulation.CanPlaceWalkerAt(Q16(200)));
  EXPECT_FALSE(simulation.CanPlaceWalkerAt(Q16(-140)));
  // One raw unit past the market's range is the first place to its right where a walker may stand.
  EXPECT_TRUE(simulation.CanPlaceWalkerAt(Q16(-140) + raw1));

  simulation.LevelState().Money = FixedQ32::FromQ16(c.WalkerPrice);
  EXPECT_TRUE(simulation.CanAffordWalker());
  // Money is Q32, so this is the smallest possible shortfall, far finer than the Q16 price can
  // express. It is still refused, so the comparison must not narrow the money first.
  simulation.LevelState().Money -= FixedQ32::FromRaw(1);
  EXPECT_FALSE(simulation.CanAffordWalker());
}

TEST(LevelSimulationQueries, LinkCapacitiesFollowTheLevelTables) {
  LevelConfig c = QuietConfig();  // rates [12, 17, 24] and [3, 4.5, 6.5], dt 1/16
  auto config = Share(c);
  auto state = BareState(*config);
  LevelSimulation simulation(std::move(state), config, false, false, false);
  // The link below runs between nodes 0 and 1, which are created here in that order.
  simulation.CreateNode(FixedVector2(Q16(0), Q16(10)));
  simulation.CreateNode(FixedVector2(Q16(0), Q16(50)));
  LevelLink link(&simulation, 0, 1, 0, false, 0);
  // The tables have three entries. Level 7 lies beyond them and must use the last one rather than
  // throw, which is why the expected entry is held at 2.
  for (const int32_t level : {0, 2, 7}) {
    SCOPED_TRACE(level);
    link.Level = level;
    const size_t entry = static_cast<size_t>(std::min(level, 2));
    EXPECT_EQ(simulation.GetLinkFirstFlowCapacity(link),
              FixedQ16::Mul(c.LinkRateByLevel[entry], c.SecondsPerTick));
    EXPECT_EQ(simulation.GetLinkFlowCapacity(link),
              FixedQ16::Mul(c.LinkSecondRateByLevel[entry], c.SecondsPerTick));
  }
  link.Level = 0;
  // A check against a plain number, 12 x 1/16, since the loop above repeats the multiplication of
  // the code it tests.
  EXPECT_EQ(simulation.GetLinkFirstFlowCapacity(link), Q16(0.75));
}

TEST(LevelSimulationQueries, RevealRadiusAndPrice) {
  LevelConfig c = QuietConfig();  // radius 15 + 2.5 x amount x dt up to 45; price 40 x (1 + ...)
  auto config = Share(c);
  LevelSimulation simulation(BareState(*config), config, false, false, false);
  EXPECT_EQ(simulation.GetRevealRadius(FixedQ16::Zero), c.RevealRadiusBase);
  // 15 + 2.5 x 96 / 16 = 30. The growth fills the 30 between base and cap at an amount of 192, and
  // larger amounts give no wider radius.
  EXPECT_EQ(simulation.GetRevealRadius(Q16(96)), Q16(30));
  EXPECT_EQ(simulation.GetRevealRadius(Q16(10000)), c.RevealRadiusMax);
  // 40 x (1 + (0.08 x 15)^2) = 97.6 at radius 30, 40 x (1 + 2.4^2) = 270.4 at the cap.
  EXPECT_NEAR(simulation.ComputeHelperPrice(Q16(96)).ToDouble(), 97.6, 0.1);
  // Compared with a tolerance because the power function and the fixed-point steps round.
  EXPECT_NEAR(simulation.ComputeHelperPrice(Q16(10000)).ToDouble(), 270.4, 0.2);
  // With no amount the radius is the base, so the factor raised to the exponent is 1 and the base
  // price comes out whatever the exponent is.
  EXPECT_NEAR(simulation.ComputeHelperPrice(FixedQ16::Zero).ToDouble(), 40.0, 0.001);
  // A radius below the base counts as the base price.
  EXPECT_NEAR(simulation.ComputeHelperPrice(Q16(-50)).ToDouble(), 40.0, 0.001);
}

}  // namespace
}  // namespace simulation
