// The tick of the level simulation: its calendar, the depth ramp, interest, market prices,
// premiums and sales, the offer, the ending with its reveal, the end check, the per-day
// statistics, the recording of queued market actions and the reduced mode. Most cases run the
// small sample level (seed 1) without commands.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "simulation/core/lcg_random.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/terrain_grid.h"
#include "testing/simulation/fixed_literals.h"
#include "testing/simulation/level_simulation_test_support.h"

namespace simulation {
namespace {

using testing_support::Q16;

using testing_support::BareState;
using testing_support::CreateSample;
using testing_support::LoadConfig;
using testing_support::RunToEnd;
using testing_support::SimulationOptions;

FixedQ32 M(int32_t v) { return FixedQ32::FromInt(v); }

// The small level's configuration without walkers, for levels built from a bare state whose
// objects a test places itself.
LevelConfig SmallWithoutWalkers() {
  LevelConfig config = LoadConfig("small");
  config.InitialWalkerCount = FixedQ16::Zero;
  return config;
}

// The small level: ticks of 1/16 s, 240 s in days of 40 s, periods of 3 days, a 20 s ending.
constexpr int32_t kTicksPerDay = 640;
constexpr int32_t kTicksPerPeriod = 1920;
constexpr int32_t kEndingTick = 3520;  // 220 s = 240 s - the ending window
constexpr int32_t kLastTick = 3841;    // the first tick past 240 s

std::unique_ptr<LevelSimulation> Small(SimulationOptions options = {},
                                       const std::function<void(LevelConfig&)>& change = {}) {
  return CreateSample("small", 1, options, change);
}

void TickTo(LevelSimulation& simulation, int32_t tick) {
  while (simulation.LevelState().Tick < tick) simulation.Tick();
}

double SumOfCover(const TerrainGrid& grid) {
  double sum = 0;
  for (const GridLayer* layer :
       {&grid.TopLayer(), &grid.BottomLayer(), &grid.LeftLayer(), &grid.RightLayer()}) {
    for (const FixedQ16 v : layer->Values()) sum += v.ToDouble();
  }
  return sum;
}

// Counts the raises of an event.
template <typename Args>
struct Counter {
  int32_t count = 0;
  std::vector<int32_t> ticks;
  Subscription subscription;
  Counter(Event<Args>& event, const LevelSimulation& simulation) {
    subscription = event.Subscribe([this, &simulation](EventSender sender, const Args&) {
      EXPECT_EQ(sender, &simulation);
      ++count;
      ticks.push_back(simulation.LevelState().Tick);
    });
  }
};

TEST(LevelSimulationTick, CalendarEndingAndEndOverAWholeLevel) {
  auto simulation = Small();
  LevelSimulation& s = *simulation;
  Counter<PeriodClosedEventArgs> storedPeriod(s.StoredPeriodChanged, s);
  Counter<PeriodClosedEventArgs> finished(s.LevelFinished, s);
  Counter<EndingStartedEventArgs> ending(s.EndingStarted, s);
  const FixedQ16 dt = s.Config().SecondsPerTick;
  ASSERT_EQ(s.DayLength(), Q16(40));

  for (int32_t tick = 1; tick <= kLastTick; ++tick) {
    ASSERT_FALSE(s.LevelState().IsFinished) << tick;
    s.Tick();
    ASSERT_EQ(s.LevelState().Tick, tick);
    ASSERT_EQ(s.Time(), FixedQ16::FromRaw(dt.raw * tick));
    // The counter is advanced first: the calendar of tick k is that of time k x dt.
    const double time = tick / 16.0;
    const int32_t day = static_cast<int32_t>(std::floor(time / 40.0));
    ASSERT_EQ(s.DayIndex(), day) << tick;
    const int32_t period = time < 240.0 ? 1 + day / 3 : 2;
    const int32_t dayOfPeriod = time < 240.0 ? day % 3 + 1 : 3;
    ASSERT_EQ(s.CurrentPeriodNumber(), period) << tick;
    ASSERT_EQ(s.CurrentPeriodDay(), dayOfPeriod) << tick;
  }
  EXPECT_TRUE(s.LevelState().IsFinished);
  // The last contracted period began at 120 s.
  EXPECT_EQ(storedPeriod.ticks, std::vector<int32_t>{kTicksPerPeriod});
  EXPECT_EQ(ending.ticks, std::vector<int32_t>{kEndingTick});
  EXPECT_EQ(s.EndingStartTime(), Q16(220));
  EXPECT_EQ(s.EndingLength(), Q16(20));
  EXPECT_FALSE(s.IsEndingRequested());
  EXPECT_EQ(finished.ticks, std::vector<int32_t>{kLastTick});
  ASSERT_TRUE(s.HasStatistics());
  EXPECT_TRUE(s.Statistics()->ResultsComputed);
  // Nothing was spilled: the results granted the no-spill bonus.
  EXPECT_EQ(s.Statistics()->NoSpillBonus, FixedQ32::FromQ16(s.Config().NoSpillBonusValue));

  // A finished level's tick changes nothing, not even the counter, and raises nothing.
  const int64_t random = s.LevelState().Random.State();
  const FixedQ32 money = s.LevelState().Money;
  const FixedQ32 interest = s.LevelState().AccruedInterest;
  const FixedQ16 price = s.LevelState().Markets[0]->Price;
  int32_t premiumChanges = 0;
  Subscription premium = s.LevelState().Markets[0]->PremiumChanged.Subscribe(
      [&](EventSender, const MarketEventArgs&) { ++premiumChanges; });
  for (int32_t i = 0; i < 3; ++i) s.Tick();
  EXPECT_EQ(s.LevelState().Tick, kLastTick);
  EXPECT_EQ(s.LevelState().Random.State(), random);
  EXPECT_EQ(s.LevelState().Money, money);
  EXPECT_EQ(s.LevelState().AccruedInterest, interest);
  EXPECT_EQ(s.LevelState().Markets[0]->Price, price);
  EXPECT_EQ(premiumChanges, 0);
  EXPECT_EQ(finished.count, 1);
  EXPECT_EQ(ending.count, 1);
  EXPECT_EQ(storedPeriod.count, 1);
}

TEST(LevelSimulationTick, RequestedEndingFinishesAtItsEndTime) {
  auto simulation = Small();
  LevelSimulation& s = *simulation;
  Counter<PeriodClosedEventArgs> finished(s.LevelFinished, s);
  TickTo(s, 100);
  s.BeginEnding();
  ASSERT_TRUE(s.IsEndingSetUp());
  // Half the window: 10 s after 6.25 s.
  EXPECT_EQ(s.EndingLength(), Q16(10));
  EXPECT_EQ(s.EndTime(), Q16(16.25));
  RunToEnd(s);
  EXPECT_EQ(finished.ticks, std::vector<int32_t>{260});
}

TEST(LevelSimulationTick, DepthLimitRampsOverTheConfiguredPeriods) {
  auto simulation = Small();  // Depth 240, from 0.6 of it, full after one period
  LevelSimulation& s = *simulation;
  const FixedQ16 depth = s.Config().Depth;
  EXPECT_EQ(s.LevelState().DepthLimit, FixedQ16::Mul(depth, s.Config().DepthStartFraction));
  TickTo(s, kTicksPerPeriod / 2);
  EXPECT_NEAR(s.LevelState().DepthLimit.ToDouble(), 240.0 * 0.8, 0.01);
  TickTo(s, kTicksPerPeriod - 1);
  EXPECT_LT(s.LevelState().DepthLimit, depth);
  s.Tick();
  EXPECT_EQ(s.LevelState().DepthLimit, depth);
  TickTo(s, kTicksPerPeriod + 10);
  EXPECT_EQ(s.LevelState().DepthLimit, depth);

  // The full-depth override keeps the whole depth from the next step on.
  auto early = Small();
  early->ToggleFullDepth();
  early->Tick();
  EXPECT_EQ(early->LevelState().DepthLimit, depth);
}

TEST(LevelSimulationTick, InterestAccruesOnTheDebtOnly) {
  auto simulation = Small();
  LevelSimulation& s = *simulation;
  const LevelConfig& c = s.Config();
  // Without debt the rate is the base rate and nothing accrues.
  EXPECT_EQ(s.GetInterestRate(), c.BaseInterestRate);
  s.Tick();
  EXPECT_EQ(s.LevelState().AccruedInterest, FixedQ32::Zero);

  // Two loans' worth of debt: 0.10 + 0.01 x 2 per period.
  s.LevelState().Debt = M(1000);
  EXPECT_NEAR(s.GetInterestRate().ToDouble(), 0.12, 1e-4);
  s.Tick();
  const FixedQ32 perTick = s.LevelState().AccruedInterest;
  EXPECT_GT(perTick, FixedQ32::Zero);
  TickTo(s, 1 + kTicksPerPeriod);
  // The same amount every tick, and debt x rate over one period.
  EXPECT_EQ(s.LevelState().AccruedInterest, perTick * kTicksPerPeriod);
  EXPECT_NEAR(s.LevelState().AccruedInterest.ToDouble(), 1000 * 0.12, 0.12);
  EXPECT_EQ(s.Statistics()->InterestTotal, s.LevelState().AccruedInterest);
  // Interest never adds to the debt.
  EXPECT_EQ(s.LevelState().Debt, M(1000));
}

// A level of 32768 ticks or more (2100 s of 1/16 s: 33600) divides the period's interest by
// a tick count that a FixedQ16 cannot hold; it is still debt x rate over a period.
TEST(LevelSimulationTick, InterestOfALevelOfMoreTicksThanAFixedQ16Holds) {
  auto simulation = Small({}, [](LevelConfig& c) { c.LevelDuration = Q16(2100); });
  LevelSimulation& s = *simulation;
  s.LevelState().Debt = M(500);
  s.Tick();
  // 0.10 + 0.01 for the one loan, over 16800 ticks a period.
  const double perTick = s.LevelState().AccruedInterest.ToDouble();
  EXPECT_NEAR(perTick, 500 * 0.11 / 16800, 1e-6);
  TickTo(s, 100);
  EXPECT_NEAR(s.LevelState().AccruedInterest.ToDouble(), 100 * perTick, 1e-6);
}

TEST(LevelSimulationTick, OfferFallsEachPeriodAndClosesOnce) {
  auto simulation = Small({}, [](LevelConfig& c) {
    c.PeriodDays = {1, 1, 1, 1, 1, 1};
    c.InitialPeriodCount = 6;
    c.OfferStartAmount = 100;
    c.OfferStep = 30;
  });
  LevelSimulation& s = *simulation;
  // The constructor computed the first period's offer.
  EXPECT_EQ(s.OfferAmount(), 100);
  EXPECT_EQ(s.LastOfferPeriod(), 1);
  std::vector<std::string> raised;
  Subscription changed = s.OfferAmountChanged.Subscribe(
      [&](EventSender sender, const OfferAmountChangedEventArgs& args) {
        EXPECT_EQ(sender, &s);
        raised.push_back("changed " + std::to_string(args.Amount) + " at " +
                         std::to_string(s.LevelState().Tick));
      });
  Subscription closed =
      s.OfferClosed.Subscribe([&](EventSender, const OfferAmountChangedEventArgs& args) {
        raised.push_back("closed " + std::to_string(args.Amount));
      });
  RunToEnd(s);
  // Each at the first tick of its period (one period = one day = 640 ticks); nothing after 0.
  EXPECT_EQ(raised,
            (std::vector<std::string>{"changed 70 at 640", "changed 40 at 1280",
                                      "changed 10 at 1920", "changed 0 at 2560", "closed 0"}));
  EXPECT_TRUE(s.IsOfferClosed());
  EXPECT_EQ(s.OfferAmount(), 0);
  EXPECT_EQ(s.LastOfferPeriod(), 5);
}

// The wave price, recomputed in double precision.
double WavePrice(const Market& market, double time) {
  double p = market.BasePrice.ToDouble();
  for (size_t j = 0; j < market.Amplitudes.size(); ++j) {
    p += market.Amplitudes[j].ToDouble() *
         std::sin(2 * std::numbers::pi *
                  (time / market.Periods[j].ToDouble() + market.Phases[j].ToDouble()));
  }
  return p;
}

TEST(LevelSimulationTick, MarketPricesFollowTheirWavesAboveTheFloor) {
  auto simulation = Small();
  LevelSimulation& s = *simulation;
  ASSERT_EQ(s.LevelState().Markets.size(), 2u);
  for (const int32_t tick : {1, 2, 3, 500, 1337, 3000}) {
    TickTo(s, tick);
    const double time = tick / 16.0;  // the first tick prices at dt, not at 0
    for (size_t i = 0; i < 2; ++i) {
      SCOPED_TRACE(std::to_string(tick) + " market " + std::to_string(i));
      const Market& market = *s.LevelState().Markets[i];
      ASSERT_FALSE(market.Amplitudes.empty());
      const double floor = s.Config().MinMarketPrices[i].ToDouble();
      const double wave = WavePrice(market, time);
      EXPECT_NEAR(market.Price.ToDouble(), std::max(wave, floor), 2e-3);
    }
  }

  // A wave below the floor sells at the floor plus the premium.
  Market& market = *s.LevelState().Markets[0];
  market.SetWaves(Q16(-5), market.Amplitudes, market.Periods, market.Phases);
  market.Premium = Q16(0.25);
  market.Delivered.First = M(10);
  const FixedQ32 before = s.LevelState().Money;
  s.Tick();
  EXPECT_EQ(market.Price, s.Config().MinMarketPrices[0]);
  // The premium of this tick moved by its rate before the sale.
  const FixedQ16 selling = s.Config().MinMarketPrices[0] + market.Premium;
  EXPECT_EQ(s.LevelState().Money - before, FixedQ32::Mul(M(10), FixedQ32::FromQ16(selling)));
}

// The premium change per second for a price from a pair of tables.
FixedQ16 TableValue(FixedQ16 price, const Q16Array& thresholds, const Q16Array& values) {
  FixedQ16 value = FixedQ16::Zero;
  for (size_t j = 0; j < thresholds.size(); ++j) {
    if (price >= thresholds[j]) value = values[j];
  }
  return value;
}

TEST(LevelSimulationTick, PremiumMovesWithTheUptake) {
  auto simulation = Small();
  LevelSimulation& s = *simulation;
  const LevelConfig& c = s.Config();
  const FixedQ16 dt = c.SecondsPerTick;
  Market& market = *s.LevelState().Markets[0];
  Counter<MarketEventArgs> changed(market.PremiumChanged, s);

  // No uptake: the premium moves by the low value of its selling price.
  market.Premium = Q16(0.3);
  s.Tick();
  const FixedQ16 level = market.Price + Q16(0.3);
  const FixedQ16 low =
      FixedQ16::Mul(TableValue(level, c.PremiumLowThresholds, c.PremiumLowValues), dt);
  EXPECT_LT(low, FixedQ16::Zero);
  EXPECT_EQ(market.PremiumRate, low);
  EXPECT_EQ(market.Premium, Q16(0.3) + low);
  EXPECT_EQ(changed.count, 1);

  // Twice the reference uptake: twice the high value.
  market.Delivered.Second = M(1000);
  const FixedQ16 premium = market.Premium;
  s.Tick();
  const FixedQ16 high = FixedQ16::Mul(
      TableValue(market.Price + premium, c.PremiumHighThresholds, c.PremiumHighValues), dt);
  const FixedQ16 take = FixedQ16::Mul(c.MarketUptakeRate, dt);
  ASSERT_EQ(FixedQ16::Mul(c.MarketReferenceUptake, dt) * 2, take);
  EXPECT_EQ(market.PremiumRate, high * 2);
  EXPECT_EQ(market.Premium, premium + high * 2);
  EXPECT_EQ(market.Delivered.Second, M(1000) - FixedQ32::FromQ16(take));
  EXPECT_EQ(s.Statistics()->MarketSecondByPeriod[0][0], FixedQ32::FromQ16(take));
  EXPECT_EQ(s.Statistics()->MarketSecondByPeriod[1][0], FixedQ32::Zero);
  EXPECT_EQ(changed.count, 2);

  // Without uptake a premium of 0 stays 0: it never becomes negative.
  market.Delivered.Second = FixedQ32::Zero;
  market.Premium = FixedQ16::Zero;
  for (int32_t i = 0; i < 50; ++i) s.Tick();
  EXPECT_LT(market.PremiumRate, FixedQ16::Zero);
  EXPECT_EQ(market.Premium, FixedQ16::Zero);
  EXPECT_EQ(s.LevelState().Markets[1]->Premium, FixedQ16::Zero);
}

TEST(LevelSimulationTick, SalesAreBookedIntoMoneyAndStatistics) {
  auto simulation = Small();
  LevelSimulation& s = *simulation;
  Market& sold = *s.LevelState().Markets[0];
  Market& idle = *s.LevelState().Markets[1];
  std::vector<FixedQ16> amounts;
  Subscription soldSubscription =
      sold.Sold.Subscribe([&](EventSender sender, const MarketEventArgs& args) {
        EXPECT_EQ(sender, &s);
        EXPECT_EQ(args.Market, &sold);
        amounts.push_back(args.Amount);
      });
  int32_t idleSales = 0;
  Subscription idleSubscription =
      idle.Sold.Subscribe([&](EventSender, const MarketEventArgs&) { ++idleSales; });

  TickTo(s, 10);
  sold.Delivered = ContentPair(M(100), FixedQ32::Zero);
  const FixedQ32 before = s.LevelState().Money;
  s.Tick();
  const FixedQ32 revenue = FixedQ32::Mul(M(100), FixedQ32::FromQ16(sold.SellingPrice()));
  EXPECT_NEAR(revenue.ToDouble(), 100 * (sold.Price.ToDouble() + sold.Premium.ToDouble()), 1e-6);
  EXPECT_EQ(s.LevelState().Money - before, revenue);
  EXPECT_EQ(sold.Delivered.First, FixedQ32::Zero);
  EXPECT_EQ(amounts, std::vector<FixedQ16>{revenue.ToQ16()});
  EXPECT_EQ(idleSales, 0);
  const LevelStatistics& stats = *s.Statistics();
  EXPECT_EQ(stats.QuantityByMarket[0], M(100));
  EXPECT_EQ(stats.RevenueByMarket[0], revenue);
  EXPECT_EQ(stats.RevenueByMarket[1], FixedQ32::Zero);
  EXPECT_EQ(stats.RevenueByPeriod[0], revenue);
  // Nothing more to sell.
  s.Tick();
  EXPECT_EQ(amounts.size(), 1u);
}

TEST(LevelSimulationTick, EndingSetUpDrawsItsCentresAndTheSweepSevenPoints) {
  auto simulation = Small();
  LevelSimulation& s = *simulation;
  const LevelConfig& c = s.Config();
  TickTo(s, kEndingTick - 1);
  EXPECT_FALSE(s.IsEndingSetUp());

  // The cleared share of the terrain, counted before the set-up tick (nothing reveals in it),
  // with the left quarters of the first ten rows cleared by hand.
  TerrainGrid& grid = *s.LevelState().TerrainGrid;
  for (int32_t column = 0; column < grid.Width(); ++column) {
    for (int32_t row = 0; row < 10; ++row) grid.LeftLayer()(column, row) = FixedQ16::Zero;
  }
  int64_t cleared = 0;
  for (const GridLayer* layer :
       {&grid.TopLayer(), &grid.BottomLayer(), &grid.LeftLayer(), &grid.RightLayer()}) {
    for (const FixedQ16 v : layer->Values()) cleared += v <= FixedQ16::FromFloat(0.0001f) ? 1 : 0;
  }
  ASSERT_GE(cleared, int64_t{10} * grid.Width());

  LcgRandom g = s.LevelState().Random.Clone();
  s.Tick();
  ASSERT_TRUE(s.IsEndingSetUp());
  const int32_t n = c.EndingRevealCount.FloorToInt();
  ASSERT_EQ(s.EndingRevealPoints().size(), static_cast<size_t>(n));
  for (int32_t k = 0; k < n; ++k) {
    g.NextFixed(-c.HalfWidth, c.HalfWidth);
    g.NextFixed(FixedQ16::Zero, c.Depth);
    EXPECT_EQ(s.EndingRevealThresholds()[static_cast<size_t>(k)],
              g.NextFixed(c.EndingThresholdMin, c.EndingThresholdMax));
    EXPECT_EQ(s.EndingRevealRadii()[static_cast<size_t>(k)],
              g.NextFixed(c.EndingRevealRadiusMin, c.EndingRevealRadiusMax));
  }
  EXPECT_EQ(s.LevelState().Random.State(), g.State());
  const int64_t values = int64_t{4} * grid.Width() * grid.Height();
  EXPECT_EQ(s.Statistics()->TerrainClearedShare.raw, cleared * 65536 / values);
  EXPECT_GT(s.Statistics()->TerrainClearedShare, FixedQ16::Zero);
  EXPECT_LT(s.Statistics()->TerrainClearedShare, FixedQ16::One);

  // Early in the window only the centres grow: no draw.
  const double coverAtStart = SumOfCover(grid);
  s.Tick();
  EXPECT_EQ(s.LevelState().Random.State(), g.State());
  // At 60 % of the window the sweep reveals seven points of four draws each.
  TickTo(s, kEndingTick + 191);  // 232 s - dt
  LcgRandom beforeSweep = s.LevelState().Random.Clone();
  s.Tick();
  for (int32_t i = 0; i < 7 * 4; ++i) beforeSweep.Step();
  EXPECT_EQ(s.LevelState().Random.State(), beforeSweep.State());
  EXPECT_LT(SumOfCover(grid), coverAtStart);
  // The window has passed at 240 s: nothing is drawn any more.
  TickTo(s, kLastTick - 1);
  const int64_t atEnd = s.LevelState().Random.State();
  s.Tick();
  EXPECT_TRUE(s.LevelState().IsFinished);
  EXPECT_EQ(s.LevelState().Random.State(), atEnd);
}

TEST(LevelSimulationTick, TerrainClearedShareIsAFraction) {
  LevelConfig config = SmallWithoutWalkers();
  auto shared = std::make_shared<const LevelConfig>(config);
  auto state = BareState(*shared);
  TerrainGrid& grid = *state->TerrainGrid;
  for (int32_t column = 0; column < grid.Width(); ++column) {
    for (int32_t row = 0; row < grid.Height(); ++row) grid.TopLayer()(column, row) = FixedQ16::Zero;
  }
  LevelSimulation simulation(std::move(state), shared, false, true, false);
  simulation.BeginEndingSetup();
  // One layer of four cleared.
  EXPECT_EQ(simulation.Statistics()->TerrainClearedShare, Q16(0.25));
}

TEST(LevelSimulationTick, TerrainClearedShareCountsCoversAtOrBelowTheThreshold) {
  LevelConfig config = SmallWithoutWalkers();
  auto shared = std::make_shared<const LevelConfig>(config);
  auto state = BareState(*shared);
  TerrainGrid& grid = *state->TerrainGrid;
  // Around the threshold (0.0001 is 6 raw), the extremes, and full cover, cycled over every
  // quarter of two layers.
  const int32_t threshold = FixedQ16::FromFloat(0.0001f).raw;
  const std::vector<int32_t> covers = {
      INT32_MIN, -1, 0, threshold - 1, threshold, threshold + 1, 65536, INT32_MAX, 7};
  int64_t cleared = 0;
  std::size_t next = 0;
  for (GridLayer* layer : {&grid.TopLayer(), &grid.RightLayer()}) {
    for (int32_t column = 0; column < grid.Width(); ++column) {
      for (int32_t row = 0; row < grid.Height(); ++row) {
        const int32_t raw = covers[next++ % covers.size()];
        (*layer)(column, row) = FixedQ16::FromRaw(raw);
        if (raw <= threshold) ++cleared;
      }
    }
  }
  LevelSimulation simulation(std::move(state), shared, false, true, false);
  simulation.BeginEndingSetup();
  const int64_t values = int64_t{4} * grid.Width() * grid.Height();
  EXPECT_EQ(simulation.Statistics()->TerrainClearedShare.raw, cleared * 65536 / values);
}

TEST(LevelSimulationTick, DayStartEntriesAreTakenOncePerDayWithRunningTotals) {
  auto simulation = Small();
  LevelSimulation& s = *simulation;
  const LevelStatistics& stats = *s.Statistics();
  LevelStatistics& book = *s.Statistics();
  Market& market = *s.LevelState().Markets[0];
  std::vector<FixedQ32> moneyAtDayStart;
  std::vector<FixedQ16> priceAtDayStart;
  FixedQ32 revenueDay0;
  FixedQ32 revenueDay2;
  while (!s.LevelState().IsFinished) {
    const int32_t next = s.LevelState().Tick + 1;
    if (next == 100 || next == 1300 || next == 1310) market.Delivered.First = M(50);
    const FixedQ32 before = s.LevelState().Money;
    s.Tick();
    const int32_t tick = s.LevelState().Tick;
    if (tick == 100) revenueDay0 = s.LevelState().Money - before;
    if (tick == 1300 || tick == 1310) revenueDay2 += s.LevelState().Money - before;
    if (tick % kTicksPerDay == 0 || tick == 1) {
      moneyAtDayStart.push_back(s.LevelState().Money);
      priceAtDayStart.push_back(market.SellingPrice());
      EXPECT_EQ(stats.LastRecordedPeriod, s.DayIndex());
    }
    // Later in a day: a change of money and some spending of that day.
    if (tick == 650) {
      s.LevelState().Money += M(1);
      book.SpendingByPeriod[1] += M(10);
    }
  }
  ASSERT_EQ(s.DayIndex(), 6);
  ASSERT_EQ(moneyAtDayStart.size(), 7u);
  EXPECT_EQ(stats.LastRecordedPeriod, 6);
  ASSERT_GT(revenueDay0, FixedQ32::Zero);
  ASSERT_GT(revenueDay2, FixedQ32::Zero);
  for (size_t day = 0; day < 7; ++day) {
    SCOPED_TRACE(day);
    EXPECT_EQ(stats.MoneyByPeriod[day], moneyAtDayStart[day]);
    EXPECT_EQ(stats.NetWorthByPeriod[day], moneyAtDayStart[day]);  // no debt, interest, spill
    EXPECT_EQ(stats.MarketPriceByPeriod[0][day], priceAtDayStart[day]);
    EXPECT_EQ(stats.StoredContentsByPeriod[day], FixedQ32::Zero);
    const FixedQ32 revenue = day < 2 ? revenueDay0 : revenueDay0 + revenueDay2;
    EXPECT_EQ(stats.RevenueByPeriod[day], revenue);
    EXPECT_EQ(stats.SpendingByPeriod[day], day < 1 ? FixedQ32::Zero : M(10));
  }
  // The spare slot of the extension stays empty.
  EXPECT_EQ(stats.MoneyByPeriod[7], FixedQ32::Zero);
  EXPECT_EQ(stats.RevenueByPeriod[7], FixedQ32::Zero);
  EXPECT_EQ(stats.RevenueByMarket[0], revenueDay0 + revenueDay2);
}

TEST(LevelSimulationTick, StoredContentCountsNodesFromRulesVersion12) {
  for (const int32_t version : {11, 12, 13}) {
    SCOPED_TRACE(version);
    auto simulation = Small();
    LevelSimulation& s = *simulation;
    s.SetRulesVersion(version);
    s.CreateNode(FixedVector2(Q16(0), Q16(20)))->Contents.First = M(5);
    s.Tick();
    EXPECT_EQ(s.Statistics()->StoredContentsByPeriod[0], version >= 12 ? M(5) : FixedQ32::Zero);
  }
}

TEST(LevelSimulationTick, ReducedModeSkipsOnlyTheRevealAndTheSurfaceAgents) {
  auto normal = Small();
  auto reduced = Small({.reducedMode = true});
  const TerrainGrid& reducedGrid = *reduced->LevelState().TerrainGrid;
  EXPECT_TRUE(reducedGrid.UpdatesOff);
  while (!normal->LevelState().IsFinished) {
    normal->Tick();
    reduced->Tick();
    const LevelState& a = normal->LevelState();
    const LevelState& b = reduced->LevelState();
    ASSERT_EQ(a.Tick, b.Tick);
    ASSERT_EQ(a.IsFinished, b.IsFinished);
    ASSERT_EQ(a.Money, b.Money);
    ASSERT_EQ(a.DepthLimit, b.DepthLimit);
    ASSERT_EQ(a.AccruedInterest, b.AccruedInterest);
    ASSERT_EQ(normal->CurrentPeriod(), reduced->CurrentPeriod());
    ASSERT_EQ(normal->DayIndex(), reduced->DayIndex());
    ASSERT_EQ(normal->OfferAmount(), reduced->OfferAmount());
    ASSERT_EQ(normal->IsEndingSetUp(), reduced->IsEndingSetUp());
    for (size_t i = 0; i < a.Markets.size(); ++i) {
      ASSERT_EQ(a.Markets[i]->Price, b.Markets[i]->Price);
      ASSERT_EQ(a.Markets[i]->Premium, b.Markets[i]->Premium);
    }
  }
  EXPECT_TRUE(reduced->LevelState().IsFinished);
  EXPECT_EQ(normal->Statistics()->MoneyByPeriod, reduced->Statistics()->MoneyByPeriod);
  EXPECT_EQ(normal->EndingRevealRadii(), reduced->EndingRevealRadii());
  // The terrain stayed covered (the inlets' reveals too), and no sweep point was drawn.
  EXPECT_EQ(SumOfCover(reducedGrid), 4.0 * reducedGrid.Width() * reducedGrid.Height());
  EXPECT_NE(normal->LevelState().Random.State(), reduced->LevelState().Random.State());
}

TEST(LevelSimulationTick, QueuedMarketActionsAreRecordedAtTheNextTick) {
  auto simulation = Small({.isRecording = true});
  LevelSimulation& s = *simulation;
  TickTo(s, 5);
  s.QueuedMarketActions().push_back(QueuedMarketAction{151, 2});
  s.QueuedMarketActions().push_back(QueuedMarketAction{154, 1});
  s.Tick();
  EXPECT_TRUE(s.QueuedMarketActions().empty());
  ASSERT_NE(s.Recorder(), nullptr);
  EXPECT_EQ(s.Recorder()->Commands,
            (std::vector<RecordedCommand>{{5, 156, -1, {151 << 16, 2 << 16}},
                                          {5, 156, -1, {154 << 16, 1 << 16}}}));
  EXPECT_EQ(s.Recorder()->EndTick, 6);

  auto quiet = Small();
  quiet->QueuedMarketActions().push_back(QueuedMarketAction{153, 1});
  quiet->Tick();
  EXPECT_TRUE(quiet->QueuedMarketActions().empty());
  EXPECT_EQ(quiet->Recorder(), nullptr);
}

TEST(LevelSimulationTick, DepositAvailabilityLatchesOn) {
  LevelConfig config = SmallWithoutWalkers();
  auto shared = std::make_shared<const LevelConfig>(config);
  auto state = BareState(*shared);
  for (int32_t i = 0; i < 3; ++i) {
    state->Stores.push_back(std::make_unique<ObservableStore>(
        *shared, FixedVector2(Q16(-100 + 100 * i), Q16(100)), Q16(20)));
  }
  LevelSimulation simulation(std::move(state), shared, false, false, false);
  auto& stores = simulation.LevelState().Stores;
  // 0: exhausted of the first kind with room for the second: becomes available.
  stores[0]->SetIsAvailable(false);
  stores[0]->Contents = ContentPair(FixedQ32::Zero, M(1));
  // 1: still holds the first kind: stays unavailable.
  stores[1]->SetIsAvailable(false);
  stores[1]->Contents = ContentPair(M(3), FixedQ32::Zero);
  // 2: available and full: the latch never clears it.
  stores[2]->Contents = stores[2]->Capacity;
  int32_t changes = 0;
  Subscription subscription = stores[0]->AvailableChanged.Subscribe(
      [&](EventSender, const ObservableStoreFlagEventArgs& args) {
        EXPECT_FALSE(args.OldValue);
        EXPECT_TRUE(args.NewValue);
        ++changes;
      });
  simulation.Tick();
  simulation.Tick();
  EXPECT_TRUE(stores[0]->IsAvailable());
  EXPECT_FALSE(stores[1]->IsAvailable());
  EXPECT_TRUE(stores[2]->IsAvailable());
  EXPECT_EQ(changes, 1);
  // The contents at the start of the tick are kept.
  EXPECT_EQ(stores[1]->PreviousContents, ContentPair(M(3), FixedQ32::Zero));
}

TEST(LevelSimulationTick, MarketsBeyondTheTwoOfTheStatisticsStillSell) {
  LevelConfig config = SmallWithoutWalkers();
  config.MinMarketPrices = {Q16(0.35), Q16(0.35), Q16(0.35)};
  config.MarketHasInlet = {1, 1, 1};
  auto shared = std::make_shared<const LevelConfig>(config);
  auto state = BareState(*shared);
  for (int32_t i = 0; i < 3; ++i) {
    auto market = std::make_unique<Market>(*shared, 0);
    market->X = Q16(-150 + 150 * i);
    market->BasePrice = Q16(1);
    state->Markets.push_back(std::move(market));
  }
  LevelSimulation simulation(std::move(state), shared, false, true, false);
  Market& third = *simulation.LevelState().Markets[2];
  third.Delivered = ContentPair(M(10), M(10));
  const FixedQ32 before = simulation.LevelState().Money;
  ASSERT_NO_THROW(simulation.Tick());
  const FixedQ32 revenue = FixedQ32::Mul(M(10), FixedQ32::FromQ16(third.SellingPrice()));
  EXPECT_EQ(simulation.LevelState().Money - before, revenue);
  const LevelStatistics& stats = *simulation.Statistics();
  EXPECT_EQ(stats.RevenueByMarket, std::vector<FixedQ32>(2, FixedQ32::Zero));
  EXPECT_EQ(stats.RevenueByPeriod[0], revenue);
  EXPECT_NO_THROW(RunToEnd(simulation));
  EXPECT_TRUE(simulation.LevelState().IsFinished);
}

TEST(LevelSimulationTick, DayIndexStaysWithinTheStatistics) {
  // Days of 1 s in ticks of 0.5 s with half a day of extension: the level ends at 3.0 s, in
  // day 3, where the statistics keep days 0 to 2 (two days, no whole extension day, one spare).
  LevelConfig config = SmallWithoutWalkers();
  config.PeriodDays = {1, 1};
  config.InitialPeriodCount = 2;
  config.DepthRampPeriods = Q16(1);
  config.LevelDuration = Q16(2);
  config.SecondsPerTick = Q16(0.5);
  config.ExtensionDays = Q16(0.5);
  auto shared = std::make_shared<const LevelConfig>(config);
  auto state = BareState(*shared);
  auto market = std::make_unique<Market>(*shared, 0);
  market->BasePrice = Q16(1);
  state->Markets.push_back(std::move(market));
  LevelSimulation simulation(std::move(state), shared, false, true, false);
  simulation.LevelState().TimeExtension =
      FixedQ16::Mul(config.ExtensionDays, simulation.DayLength());
  Counter<PeriodClosedEventArgs> finished(simulation.LevelFinished, simulation);
  ASSERT_EQ(simulation.Statistics()->RevenueByPeriod.size(), 3u);
  TickTo(simulation, 5);
  simulation.LevelState().Markets[0]->Delivered.First = M(4);
  ASSERT_NO_THROW(simulation.Tick());
  EXPECT_EQ(simulation.Time(), Q16(3));
  EXPECT_TRUE(simulation.LevelState().IsFinished);
  EXPECT_EQ(finished.count, 1);
  EXPECT_EQ(simulation.DayIndex(), 2);
  EXPECT_EQ(simulation.Statistics()->LastRecordedPeriod, 2);
  EXPECT_EQ(simulation.Statistics()->RevenueByPeriod[2],
            simulation.Statistics()->RevenueByMarket[0]);
}

}  // namespace
}  // namespace simulation
