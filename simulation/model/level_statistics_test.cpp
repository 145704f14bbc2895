/*
 * Checks the arithmetic of the level record against hand-worked numbers: how its arrays are sized,
 * how days are recorded, how penalties, spending, profit and end results are computed, and how two
 * records merge. The tests share one small configuration, whose prices set the array sizes and
 * whose penalty and bonus values reappear in the expected results. Tests that need a running level
 * pair a record with a model context, fill the context or the record's series by hand, then call
 * the record. Order matters in several of them: a day's entries build on the previous day's
 * totals, and the profit uses the spending total as last computed.
 */
#include "simulation/model/level_statistics.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/level_state.h"
#include "testing/simulation/fixed_literals.h"
#include "testing/simulation/model_test_context.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::Q32;

// Builds a Q32 array from plain numbers, so that a whole series can be set or compared in one
// statement. Comparing whole vectors also checks the length, which the merge tests rely on.
std::vector<FixedQ32> Q32s(std::initializer_list<double> values) {
  std::vector<FixedQ32> out;
  for (const double v : values) out.push_back(Q32(v));
  return out;
}

// The lists have different lengths on purpose, so that each by-level array shows its own sizing
// rule: three attachment prices give 3 slots, three depot prices give 2, four link prices give 4,
// and the empty tier list gives none. The bonus values all differ, so one bonus booked as another
// would show.
LevelConfig StatisticsConfig() {
  LevelConfig c = ModelTestContext::SmallConfig();
  c.AttachmentUpgradePrices = {Q16(10), Q16(20), Q16(30)};
  c.DepotPrices = {Q16(50), Q16(60), Q16(70)};
  c.LinkPriceByLevel = {Q16(5), Q16(6), Q16(7), Q16(8)};
  c.TierPrices = {};
  // Six periods are half of the twelve at which the spill base reaches its full size, so the base
  // comes to 50 x 2 x 6/12 x 2 = 100.
  c.InitialPeriodCount = 6;
  c.SpillPenaltyScale = Q16(2.0);
  c.SpillPenaltyBase = Q16(50.0);
  c.SpillPenaltyPerUnit = Q16(0.5);
  // The limit for the clearance bonus: first-kind content in storage is compared with 5, strictly
  // or not depending on the rules version.
  c.ResidualAmount = Q16(5.0);
  c.FirstDepletionBonusValue = Q16(100.0);
  c.SecondDepletionBonusValue = Q16(200.0);
  c.NoSpillBonusValue = Q16(300.0);
  c.ClearanceBonusValue = Q16(400.0);
  return c;
}

// A generated level: a definition and a set-up asking for stores of both kinds.
struct GeneratedLevel {
  // Must be declared before the record: members are initialised in declaration order, and the
  // record takes its configuration from the context. Destruction runs in reverse, so the context
  // also outlives the record.
  ModelTestContext context{StatisticsConfig()};
  LevelStatistics stats{context.Config(), 6};

  explicit GeneratedLevel(int32_t firstAmount = 10, int32_t secondAmount = 10) {
    LevelState& state = context.State();
    state.Definition = LevelDefinition::CreateDefault();
    // The two amounts are what the level was asked to contain. ComputeResults reads them, because
    // a kind requested with amount 0 earns no depletion bonus even though none of it is left.
    state.Setup = LevelSetup(uint64_t{1}, 1000, firstAmount, secondAmount, 0, 0, "", false, "");
  }
};

TEST(LevelStatisticsTest, AFreshRecordIsEmptyAndSizedFromTheConfiguration) {
  const LevelConfig config = StatisticsConfig();
  const LevelStatistics stats(config, 6);
  EXPECT_EQ(stats.Config, &config);
  EXPECT_EQ(stats.LastRecordedPeriod, -1);
  EXPECT_FALSE(stats.ResultsComputed);
  EXPECT_EQ(stats.AttachmentUpgradeSpendingByLevel.size(), 3u);
  // One slot fewer than the three depot prices: the first price belongs to no upgrade slot, so a
  // list of one price leaves the array absent.
  EXPECT_EQ(stats.DepotUpgradeSpendingByLevel.size(), 2u);
  EXPECT_EQ(stats.LinkSpendingByLevel.size(), 4u);
  EXPECT_TRUE(stats.TierSpendingByLevel.empty());
  for (const auto* perMarket :
       {&stats.RevenueByMarket, &stats.QuantityByMarket, &stats.OfferIncomeByMarket}) {
    EXPECT_EQ(*perMarket, Q32s({0, 0}));
  }
  for (const auto* perDay :
       {&stats.SpillByPeriod, &stats.StoredContentsByPeriod, &stats.MoneyByPeriod,
        &stats.RevenueByPeriod, &stats.SpendingByPeriod, &stats.NetWorthByPeriod}) {
    // A vector built from a count holds value-initialised elements, so this expects six zeros, one
    // for each day.
    EXPECT_EQ(*perDay, std::vector<FixedQ32>(6));
  }
  ASSERT_EQ(stats.MarketPriceByPeriod.size(), 2u);
  ASSERT_EQ(stats.MarketPremiumByPeriod.size(), 2u);
  ASSERT_EQ(stats.MarketSecondByPeriod.size(), 2u);
  for (int m = 0; m < 2; ++m) {
    EXPECT_EQ(stats.MarketPriceByPeriod[m].size(), 6u);
    EXPECT_EQ(stats.MarketPremiumByPeriod[m].size(), 6u);
    EXPECT_EQ(stats.MarketSecondByPeriod[m].size(), 6u);
  }
  EXPECT_EQ(stats.TotalQuantity(), FixedQ32::Zero);
  EXPECT_EQ(stats.ComputeProfit(), 0);
}

// Covers the lower limits of the sizing: empty lists and a single depot price give absent arrays,
// and a day count of 0 is accepted and gives empty series, while -1 is refused.
TEST(LevelStatisticsTest, ByLevelArraysAreAbsentForShortPriceLists) {
  LevelConfig config = StatisticsConfig();
  config.AttachmentUpgradePrices = {};
  config.DepotPrices = {Q16(50)};
  config.LinkPriceByLevel = {};
  config.TierPrices = {Q16(1), Q16(2)};
  const LevelStatistics stats(config, 0);
  EXPECT_TRUE(stats.AttachmentUpgradeSpendingByLevel.empty());
  EXPECT_TRUE(stats.DepotUpgradeSpendingByLevel.empty());
  EXPECT_TRUE(stats.LinkSpendingByLevel.empty());
  EXPECT_EQ(stats.TierSpendingByLevel.size(), 2u);
  EXPECT_TRUE(stats.SpendingByPeriod.empty());

  EXPECT_THROW(LevelStatistics(config, -1), std::invalid_argument);
}

TEST(LevelStatisticsTest, TheParameterlessRecordHasNothing) {
  const LevelStatistics stats;
  EXPECT_EQ(stats.Config, nullptr);
  // Zero here, against -1 in a record made from a configuration. Since RecordDayStart skips days
  // up to and including this value, day 0 would count as already recorded.
  EXPECT_EQ(stats.LastRecordedPeriod, 0);
  EXPECT_TRUE(stats.RevenueByMarket.empty());
  EXPECT_TRUE(stats.MarketPriceByPeriod.empty());
  EXPECT_TRUE(stats.SpendingByPeriod.empty());
  EXPECT_EQ(stats.ComputeProfit(), 0);
}

TEST(LevelStatisticsTest, DayStartsTakeTheEntriesAndTurnBookingsIntoRunningTotals) {
  GeneratedLevel level;
  ModelTestContext& context = level.context;
  LevelStatistics& stats = level.stats;
  LevelState& state = context.State();
  // The holders below contain 1, 2, 3, 4 and 5 of the first kind, so the sum 15 shows that each
  // was counted once. The 50 of the second kind in each would spoil the sum if it were included.
  context.AddWagon(Q16(0)).Contents = ContentPair(Q32(1), Q32(50));
  context.AddAttachment(Q16(10)).Contents = ContentPair(Q32(2), Q32(50));
  context.AddDepot(Q16(20)).Contents = ContentPair(Q32(3), Q32(50));
  context.AddDepotJoin(Q16(30)).Contents = ContentPair(Q32(4), Q32(50));
  context.AddNode(FixedVector2(Q16(0), Q16(40))).Contents = ContentPair(Q32(5), Q32(50));
  Market& left = context.AddMarket(Q16(-90));
  Market& right = context.AddMarket(Q16(90));
  // The recorded selling price is price plus premium, 0.75 + 0.25 = 1.0, while the premium is also
  // kept in its own table.
  left.Price = Q16(0.75);
  left.Premium = Q16(0.25);
  right.Price = Q16(1.5);
  // A third market: the record keeps two.
  context.AddMarket(Q16(0)).Price = Q16(9.0);
  state.Money = Q32(100);
  state.Debt = Q32(30);
  state.AccruedInterest = Q32(2);
  stats.SpillPenalty = Q32(1.5);

  // Day 0: the first tick takes the entries, then the day's bookings follow.
  ASSERT_TRUE(stats.RecordDayStart(context, 0));
  EXPECT_EQ(stats.LastRecordedPeriod, 0);
  EXPECT_EQ(stats.StoredContentsByPeriod[0], Q32(15));
  EXPECT_EQ(stats.MarketPriceByPeriod[0][0], Q16(1.0));
  EXPECT_EQ(stats.MarketPremiumByPeriod[0][0], Q16(0.25));
  EXPECT_EQ(stats.MarketPriceByPeriod[1][0], Q16(1.5));
  EXPECT_EQ(stats.MarketPremiumByPeriod[1][0], Q16(0));
  EXPECT_EQ(stats.MoneyByPeriod[0], Q32(100));
  // Money less debt, interest and spill penalty: 100 - 30 - 2 - 1.5 = 66.5.
  EXPECT_EQ(stats.NetWorthByPeriod[0], Q32(66.5));
  stats.SpendingByPeriod[0] += Q32(10);
  stats.RevenueByPeriod[0] += Q32(4);
  stats.SpillByPeriod[0] += Q32(1);

  // Later ticks of the same day take nothing.
  state.Money = Q32(80);
  // The day is already marked as recorded, so the call returns false. Without that check, a later
  // tick would replace the opening money of 100 with 80 and add the previous day's totals again.
  EXPECT_FALSE(stats.RecordDayStart(context, 0));
  EXPECT_EQ(stats.MoneyByPeriod[0], Q32(100));

  // Day 1: the first tick's sale is booked before the entries are taken.
  stats.RevenueByPeriod[1] += Q32(3);
  left.Premium = Q16(0.5);
  // The previous day's totals are added to what the slot already holds, not written over it.
  // Revenue becomes 3 + 4 = 7, so the sale booked beforehand survives; spending starts at 10 and
  // reaches 12 with the booking that follows.
  ASSERT_TRUE(stats.RecordDayStart(context, 1));
  stats.SpendingByPeriod[1] += Q32(2);
  EXPECT_EQ(stats.MoneyByPeriod[1], Q32(80));
  EXPECT_EQ(stats.NetWorthByPeriod[1], Q32(46.5));
  EXPECT_EQ(stats.MarketPriceByPeriod[0][1], Q16(1.25));
  EXPECT_EQ(stats.RevenueByPeriod, Q32s({4, 7, 0, 0, 0, 0}));
  EXPECT_EQ(stats.SpendingByPeriod, Q32s({10, 12, 0, 0, 0, 0}));
  EXPECT_EQ(stats.SpillByPeriod, Q32s({1, 1, 0, 0, 0, 0}));

  // Day 2 under the older rules: nodes do not count as storage.
  context.Rules = 11;
  ASSERT_TRUE(stats.RecordDayStart(context, 2));
  // The node's 5 drops out of the earlier 15, leaving 1 + 2 + 3 + 4 = 10.
  EXPECT_EQ(stats.StoredContentsByPeriod[2], Q32(10));
  EXPECT_EQ(stats.SpendingByPeriod[2], Q32(12));

  // A day beyond the series is an index error and changes nothing.
  EXPECT_THROW(stats.RecordDayStart(context, 6), std::out_of_range);
  // The mark must not move when recording fails: had it gone to 6, days 3 to 5 would be refused as
  // already recorded.
  EXPECT_EQ(stats.LastRecordedPeriod, 2);
}

// The scale enters the base twice, so a negative scale would give a positive base of 100 by the
// formula alone. The last case therefore requires that a negative scale books nothing at all, for
// the base as well as for the units.
TEST(LevelStatisticsTest, AddSpillPenaltyBooksTheFirstSpillBaseOnce) {
  struct Case {
    std::string name;
    FixedQ16 scale;
    int32_t initialPeriods;
    // After a spill of 4, then after a spill of 2.
    double afterFirst;
    double afterSecond;
  };
  // Base = 50 x scale x min(periods, 12) / 12 x scale; per unit = scale x 0.5 x amount.
  const std::vector<Case> cases = {
      {"six of twelve periods", Q16(2.0), 6, 100 + 4, 100 + 4 + 2},
      {"periods above twelve count as twelve", Q16(2.0), 24, 200 + 4, 200 + 4 + 2},
      {"negative periods count as none", Q16(2.0), -3, 4, 4 + 2},
      {"no scale, no penalty", Q16(0.0), 6, 0, 0},
      {"negative scale, no penalty", Q16(-2.0), 6, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelConfig config = StatisticsConfig();
    config.SpillPenaltyScale = c.scale;
    config.InitialPeriodCount = c.initialPeriods;
    LevelStatistics stats(config, 6);
    // In the first case this books the base of 100 plus 2 x 0.5 x 4 = 4. The second spill adds
    // just 2 x 0.5 x 2 = 2, giving 106.
    stats.AddSpillPenalty(Q32(4));
    EXPECT_EQ(stats.SpillPenalty, Q32(c.afterFirst));
    stats.AddSpillPenalty(Q32(2));
    EXPECT_EQ(stats.SpillPenalty, Q32(c.afterSecond));
  }

  LevelStatistics unconfigured;
  EXPECT_THROW(unconfigured.AddSpillPenalty(Q32(1)), std::logic_error);
}

// The amounts are successive powers of two, so a single kind left out or counted twice shifts the
// sum by an amount that identifies it. All sixteen together give 65536 - 1 = 65535.
TEST(LevelStatisticsTest, ComputeTotalSpendingAddsEveryKind) {
  LevelStatistics stats(StatisticsConfig(), 6);
  stats.StorageAttachmentSpending = Q32(1);
  stats.UnlockSpending = Q32(2);
  stats.AttachmentUpgradeSpendingByLevel = Q32s({4, 8, 16});
  stats.DepotSpending = Q32(32);
  stats.DepotUpgradeSpendingByLevel = Q32s({64, 128});
  stats.DepotJoinSpending = Q32(256);
  stats.WalkerSpending = Q32(512);
  stats.MovingObjectSpending = Q32(1024);
  stats.RevealTimerSpending = Q32(2048);
  stats.LinkSpendingByLevel = Q32s({4096, 8192, 0, 0});
  stats.NodeOptionSpending = Q32(16384);
  stats.TimedObjectSpending = Q32(32768);
  // TierSpendingByLevel is absent and adds nothing.
  // Not spending: the per-day series and the contract close.
  stats.SpendingByPeriod[0] = Q32(1e6);
  stats.PeriodCloseAmount = Q32(1e6);
  EXPECT_EQ(stats.ComputeTotalSpending(), Q32(65535));
  EXPECT_EQ(stats.TotalSpending, Q32(65535));

  stats.TierSpendingByLevel = Q32s({0.5, 0.25});
  EXPECT_EQ(stats.ComputeTotalSpending(), Q32(65535.75));
}

TEST(LevelStatisticsTest, ComputeProfitFloorsTheBalance) {
  struct Case {
    std::string name;
    // A plain function pointer is enough because the lambdas capture nothing; each one receives
    // the fresh record to fill.
    void (*fill)(LevelStatistics&);
    int32_t profit;
  };
  const std::vector<Case> cases = {
      {"a loss of half a unit floors to -1", [](LevelStatistics& s) { s.InterestTotal = Q32(0.5); },
       -1},
      {"a gain of 2.75 floors to 2", [](LevelStatistics& s) { s.RevenueByMarket[1] = Q32(2.75); },
       2},
      {"every term",
       [](LevelStatistics& s) {
         s.RevenueByMarket = Q32s({100, 50});
         s.OfferIncomeByMarket = Q32s({15, 5});
         s.FirstDepletionBonus = Q32(5);
         s.SecondDepletionBonus = Q32(5);
         s.NoSpillBonus = Q32(5);
         s.ClearanceBonus = Q32(5);
         s.PeriodCloseAmount = Q32(3);
         s.PeriodCloseFee = Q32(2);
         s.WalkerSpending = Q32(30);
         // Needed before the profit is read: ComputeProfit takes the stored TotalSpending and does
         // not add up the purchases itself. Without this call the walker's 30 would be missing and
         // the result would be 181 instead of 151.
         s.ComputeTotalSpending();
         s.InterestTotal = Q32(10);
         s.SpillPenalty = Q32(4);
         // Neither start money nor debt enters.
         s.StartMoney = Q32(1000);
         s.DebtTotal = Q32(1000);
       },
       100 + 50 + 15 + 5 + 20 + 3 + 2 - 30 - 10 - 4},
      {"spending counts as last computed",
       [](LevelStatistics& s) {
         s.RevenueByMarket[0] = Q32(10);
         s.WalkerSpending = Q32(4);
         s.ComputeTotalSpending();
         // Changed after the total was taken, so the profit stays 10 - 4 = 6; a fresh sum would
         // give 2.
         s.WalkerSpending = Q32(8);
       },
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelStatistics stats(StatisticsConfig(), 6);
    c.fill(stats);
    EXPECT_EQ(stats.ComputeProfit(), c.profit);
  }
}

// A depletion bonus needs three things: a level definition, a requested amount above zero, and
// nothing of that kind left in the deposits. A remainder of -1 counts as emptied, while 0.01 is
// enough to withhold the bonus.
TEST(LevelStatisticsTest, ComputeResultsGivesDepletionBonusesOnlyForRequestedStores) {
  struct Case {
    std::string name;
    int32_t firstAmount;
    int32_t secondAmount;
    ContentPair remaining;
    bool withDefinition;
    bool firstBonus;
    bool secondBonus;
  };
  const std::vector<Case> cases = {
      {"both kinds emptied", 10, 10, ContentPair(Q32(0), Q32(-1)), true, true, true},
      {"first kind never asked for", 0, 10, ContentPair(Q32(0), Q32(0)), true, false, true},
      {"second kind never asked for", 10, 0, ContentPair(Q32(0), Q32(0)), true, true, false},
      {"first kind left", 10, 10, ContentPair(Q32(0.01), Q32(0)), true, false, true},
      {"second kind left", 10, 10, ContentPair(Q32(0), Q32(0.01)), true, true, false},
      {"no definition", 10, 10, ContentPair(Q32(0), Q32(0)), false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GeneratedLevel level(c.firstAmount, c.secondAmount);
    if (!c.withDefinition) level.context.State().Definition.reset();
    // Two deposits: the remaining content lies in the second.
    level.context.AddStore(FixedVector2(Q16(0), Q16(40)), Q16(5)).Contents = ContentPair::Zero;
    level.context.AddStore(FixedVector2(Q16(20), Q16(40)), Q16(5)).Contents = c.remaining;
    level.stats.ComputeResults(level.context);
    EXPECT_TRUE(level.stats.ResultsComputed);
    EXPECT_EQ(level.stats.FirstDepletionBonus, c.firstBonus ? Q32(100) : Q32(0));
    EXPECT_EQ(level.stats.SecondDepletionBonus, c.secondBonus ? Q32(200) : Q32(0));
  }
}

TEST(LevelStatisticsTest, ComputeResultsGivesTheNoSpillBonusOnlyWithoutSpills) {
  GeneratedLevel clean;
  clean.stats.ComputeResults(clean.context);
  EXPECT_EQ(clean.stats.NoSpillBonus, Q32(300));

  GeneratedLevel spilled;
  // The smallest positive amount the type can hold, so the bonus is lost to any real spill,
  // however small.
  spilled.stats.SpillByPeriod[3] = FixedQ32::FromRaw(1);
  spilled.stats.AddSpillPenalty(FixedQ32::FromRaw(1));
  spilled.stats.ComputeResults(spilled.context);
  EXPECT_EQ(spilled.stats.NoSpillBonus, Q32(0));
  // The base alone is exactly 100. The unit part, 2 x 0.5 times one raw step, must still be added
  // and not be rounded away, hence the strict comparison.
  EXPECT_GT(spilled.stats.SpillPenalty, Q32(100));
}

// From version 12 on, the content held now must be strictly below the residual: 4.99 passes and
// 5.0 does not. Below version 12, a day-start entry at or below the residual is enough, so 5
// passes. In the rows for versions 12 and 11 the source that should be ignored points to the
// opposite answer, so reading the wrong one fails the test.
TEST(LevelStatisticsTest, ComputeResultsTestsClearanceByTheRulesVersion) {
  struct Case {
    std::string name;
    int32_t rules;
    // Held by a node now (read from rules version 12 on).
    double storedNow;
    // The day-start series and the tick (read below rules version 12).
    std::vector<FixedQ32> series;
    // Used directly as an index into the series and held to its last entry: tick 0 reads entry 0,
    // tick 1 reads entry 1, and tick 500 reads entry 5 of the six.
    int32_t tick;
    bool bonus;
  };
  const std::vector<FixedQ32> lastAtResidual = Q32s({100, 100, 100, 100, 100, 5});
  const std::vector<FixedQ32> firstAtResidual = Q32s({5, 100, 100, 100, 100, 100});
  const std::vector<Case> cases = {
      {"rules 13, just below the residual", 13, 4.99, firstAtResidual, 0, true},
      {"rules 13, at the residual", 13, 5.0, lastAtResidual, 0, false},
      {"rules 12, just below the residual", 12, 4.99, lastAtResidual, 0, true},
      {"rules 12, at the residual", 12, 5.0, firstAtResidual, 0, false},
      {"rules 11, at the residual at the tick", 11, 1000, firstAtResidual, 0, true},
      {"rules 11, above the residual at the tick", 11, 0, firstAtResidual, 1, false},
      {"rules 11, a tick beyond the series reads its last entry", 11, 1000, lastAtResidual, 500,
       true},
      {"rules 11, last entry above the residual", 11, 0, firstAtResidual, 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No deposit is added, so the first kind counts as emptied and the residual test alone decides
    // the bonus.
    GeneratedLevel level;
    level.context.Rules = c.rules;
    level.context.State().Tick = c.tick;
    level.context.AddNode(FixedVector2(Q16(0), Q16(40))).Contents =
        ContentPair::FromFirst(Q32(c.storedNow));
    level.stats.StoredContentsByPeriod = c.series;
    level.stats.ComputeResults(level.context);
    EXPECT_EQ(level.stats.ClearanceBonus, c.bonus ? Q32(400) : Q32(0));
  }
}

// The deposit still holds 0.5, while nothing was put into storage and the day-start series is all
// zero. The residual condition is thus met under either rule, and the deposit alone withholds the
// bonus.
TEST(LevelStatisticsTest, ClearanceNeedsTheFirstKindEmptied) {
  GeneratedLevel level;
  level.context.AddStore(FixedVector2(Q16(0), Q16(40)), Q16(5)).Contents =
      ContentPair::FromFirst(Q32(0.5));
  level.stats.ComputeResults(level.context);
  EXPECT_EQ(level.stats.ClearanceBonus, Q32(0));
}

TEST(LevelStatisticsTest, ComputeResultsSummarisesTheMarketTables) {
  GeneratedLevel level;
  LevelStatistics& stats = level.stats;
  // Prices with a positive premium are 1.0 and 2.0 in this market and 3.0 in the other, so the
  // peak is 3.0. The 5.0 has no premium and the 9.0 a negative one, which rules both out.
  stats.MarketPriceByPeriod[0] = {Q16(5.0), Q16(1.0), Q16(2.0), Q16(0), Q16(0), Q16(0)};
  stats.MarketPremiumByPeriod[0] = {Q16(0), Q16(0.1), Q16(0.2), Q16(0), Q16(0), Q16(0)};
  stats.MarketPriceByPeriod[1] = {Q16(3.0), Q16(9.0), Q16(0), Q16(0), Q16(0), Q16(0)};
  stats.MarketPremiumByPeriod[1] = {Q16(0.1), Q16(-0.1), Q16(0), Q16(0), Q16(0), Q16(0)};
  stats.MarketSecondByPeriod[0][0] = Q32(1.5);
  // No day was recorded in this test, yet the last slot counts: the sum covers the whole series,
  // 1.5 + 2 + 0.25 = 3.75, whatever LastRecordedPeriod says.
  stats.MarketSecondByPeriod[0][5] = Q32(2);
  stats.MarketSecondByPeriod[1][2] = Q32(0.25);
  stats.WalkerSpending = Q32(7);

  stats.ComputeResults(level.context);
  // The high prices of days without a positive premium do not count.
  EXPECT_EQ(stats.PeakPremiumPrice, Q16(3.0));
  EXPECT_EQ(stats.SecondDeliveredTotal, Q32(3.75));
  EXPECT_EQ(stats.TotalSpending, Q32(7));

  // A direct second call recomputes; the peak starts from its current value.
  stats.PeakPremiumPrice = Q16(4.0);
  // The delivered total is rebuilt from zero, 1.5 + 2 + 1.25 = 4.75; adding to the earlier 3.75
  // would give 8.5. The peak differs, since it can only rise from the value it holds.
  stats.MarketSecondByPeriod[1][2] = Q32(1.25);
  stats.WalkerSpending = Q32(9);
  stats.ComputeResults(level.context);
  EXPECT_EQ(stats.PeakPremiumPrice, Q16(4.0));
  EXPECT_EQ(stats.SecondDeliveredTotal, Q32(4.75));
  EXPECT_EQ(stats.TotalSpending, Q32(9));

  LevelStatistics unconfigured;
  EXPECT_THROW(unconfigured.ComputeResults(level.context), std::logic_error);
}

TEST(LevelStatisticsTest, MergeFromAddsTotalsIntoTheLongerArray) {
  LevelStatistics total(StatisticsConfig(), 6);
  total.DebtTotal = Q32(1);
  total.ClearanceBonus = Q32(2);
  total.TimedObjectSpending = Q32(3);
  // Shorter than the level's three entries, so the merge has to grow this array: 1 + 10, 2 + 20,
  // and 30 carried over as it is.
  total.LinkSpendingByLevel = Q32s({1, 2});
  total.AttachmentUpgradeSpendingByLevel = Q32s({7});
  total.StartMoney = Q32(500);
  total.LastArtifactKey = "first";
  total.PeakPremiumPrice = Q16(1.0);
  total.SpendingByPeriod[0] = Q32(10);

  LevelStatistics level(StatisticsConfig(), 6);
  level.DebtTotal = Q32(10);
  level.ClearanceBonus = Q32(20);
  level.TimedObjectSpending = Q32(30);
  level.LinkSpendingByLevel = Q32s({10, 20, 30});
  level.AttachmentUpgradeSpendingByLevel = {};
  level.TierSpendingByLevel = Q32s({4, 5});
  level.RevenueByMarket = Q32s({100, 200});
  level.OfferIncomeByMarket = Q32s({1, 0});
  // Three entries against the two that the constructor makes, to show that the per-market arrays
  // also grow to the longer side and are not cut to the fixed market count.
  level.QuantityByMarket = Q32s({6, 0, 8});
  level.StartMoney = Q32(700);
  level.LastArtifactKey = "second";
  level.PeakPremiumPrice = Q16(2.0);
  level.SpendingByPeriod[0] = Q32(20);
  // Set so that its absence from the merged record is visible: TotalSpending is a summary, and
  // after a merge it stays as it was until ComputeTotalSpending runs again.
  level.TotalSpending = Q32(99);
  // A copy with its own arrays, taken before the merge, to compare the source against afterwards.
  const LevelStatistics levelBefore = level;

  EXPECT_EQ(&total.MergeFrom(level), &total);
  EXPECT_EQ(total.DebtTotal, Q32(11));
  EXPECT_EQ(total.ClearanceBonus, Q32(22));
  EXPECT_EQ(total.TimedObjectSpending, Q32(33));
  EXPECT_EQ(total.LinkSpendingByLevel, Q32s({11, 22, 30}));
  EXPECT_EQ(total.AttachmentUpgradeSpendingByLevel, Q32s({7}));
  EXPECT_EQ(total.TierSpendingByLevel, Q32s({4, 5}));
  EXPECT_EQ(total.RevenueByMarket, Q32s({100, 200}));
  EXPECT_EQ(total.OfferIncomeByMarket, Q32s({1, 0}));
  EXPECT_EQ(total.QuantityByMarket, Q32s({6, 0, 8}));
  // Not merged.
  EXPECT_EQ(total.StartMoney, Q32(500));
  EXPECT_EQ(total.LastArtifactKey, "first");
  EXPECT_EQ(total.PeakPremiumPrice, Q16(1.0));
  EXPECT_EQ(total.SpendingByPeriod[0], Q32(10));
  EXPECT_EQ(total.TotalSpending, Q32(0));

  // Only the total changed, and it shares no array with the level.
  EXPECT_EQ(level.LinkSpendingByLevel, levelBefore.LinkSpendingByLevel);
  EXPECT_EQ(level.DebtTotal, levelBefore.DebtTotal);
  // Writing into the merged array must leave the level's at 4. The total had no tier array and
  // took over the level's values, which is where a shared array could arise.
  total.TierSpendingByLevel[0] = Q32(40);
  EXPECT_EQ(level.TierSpendingByLevel, Q32s({4, 5}));

  // A record without arrays (as the binary reader leaves absent ones) merges cleanly both ways.
  LevelStatistics empty;
  // The receiving side has no arrays here and takes the other's values whole, while its scalar
  // totals start from zero: 0 + 11 = 11.
  empty.MergeFrom(total);
  EXPECT_EQ(empty.LinkSpendingByLevel, Q32s({11, 22, 30}));
  EXPECT_EQ(empty.DebtTotal, Q32(11));
  // The reverse direction: a source without arrays contributes nothing, so the existing entries
  // keep both their values and their length.
  total.MergeFrom(LevelStatistics());
  EXPECT_EQ(total.LinkSpendingByLevel, Q32s({11, 22, 30}));
  EXPECT_EQ(total.DebtTotal, Q32(11));
}

}  // namespace
}  // namespace simulation
