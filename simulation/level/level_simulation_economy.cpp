// The economy of the tick: the depth limit's ramp, debt interest, the market prices' waves, the
// per-period offer, and the markets' premiums and sales.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "simulation/core/wrapping.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/checked_amount.h"
#include "simulation/model/math_util.h"

namespace simulation {

namespace {

// The premium change per tick for a selling price: the value of the last threshold at or below
// the price, 0 when there is none.
FixedQ16 PremiumLookup(FixedQ16 level, const Q16Array& thresholds, const Q16Array& values,
                       FixedQ16 dt) {
  for (std::size_t j = thresholds.size(); j-- > 0;) {
    if (level >= thresholds[j]) return FixedQ16::Mul(values.at(j), dt);
  }
  return FixedQ16::Zero;
}

}  // namespace

void LevelSimulation::StepDepthLimit() {
  const LevelConfig& c = *config_;
  const FixedQ16 rampEnd = GetPeriodsLength(c.DepthRampPeriods.FloorToInt());
  const FixedQ16 t =
      MathUtil::ClampFixed(FixedQ16::Div(Time(), rampEnd), FixedQ16::Zero, FixedQ16::One);
  const FixedQ16 f =
      isFullDepthOverride_ ? FixedQ16::One : MathUtil::Lerp(c.DepthStartFraction, FixedQ16::One, t);
  levelState_->DepthLimit = FixedQ16::Mul(c.Depth, f);
}

FixedQ16 LevelSimulation::GetInterestRate() const {
  const LevelConfig& c = *config_;
  const FixedQ32 perLoan = FixedQ32::Div(levelState_->Debt, FixedQ32::FromQ16(c.LoanAmount));
  const FixedQ32 r = FixedQ32::Mul(FixedQ32::FromQ16(c.InterestRateFactor), perLoan);
  return c.BaseInterestRate + r.ToQ16();
}

void LevelSimulationInternals::StepDebtInterest(S& s) {
  simulation::LevelState& state = s.LevelState();
  if (!s.tickMemo_->Interest || s.tickMemo_->Interest->first != state.Debt) {
    const LevelConfig& c = s.Config();
    const FixedQ16 rate = s.GetInterestRate();
    const FixedQ32 perTick =
        CheckedAmount::Mul(state.Debt, FixedQ32::FromQ16(rate), "the interest of a period");
    // The ticks of a period: LevelDuration / SecondsPerTick to 16 fractional bits (as
    // FixedQ16::Div truncates it), divided by the periods, then widened. Computed in 64 bits,
    // so that a level of 32768 ticks or more, whose count a FixedQ16 would wrap negative,
    // still gets its interest; below that the bits are those of the FixedQ16 steps. Validation
    // keeps both values positive and below 2^31 raw, so the widened count fits.
    const int64_t ticksRaw = int64_t{c.LevelDuration.raw} * 65536 / c.SecondsPerTick.raw;
    const int64_t perPeriodRaw = ticksRaw / static_cast<int64_t>(c.PeriodDays.size());
    const FixedQ32 ticksPerPeriod = FixedQ32::FromRaw(perPeriodRaw * 65536);
    s.tickMemo_->Interest.emplace(state.Debt, FixedQ32::Div(perTick, ticksPerPeriod));
  }
  state.AccruedInterest =
      CheckedAmount::Add(state.AccruedInterest, s.tickMemo_->Interest->second, "the interest");
  if (LevelStatistics* statistics = s.Statistics()) {
    statistics->InterestTotal = state.AccruedInterest;
  }
}

void LevelSimulationInternals::StepMarketPrices(S& s) {
  const LevelConfig& c = s.Config();
  const FixedQ16 time = s.Time();
  auto& markets = s.LevelState().Markets;
  for (std::size_t i = 0; i < markets.size(); ++i) {
    Market& market = *markets[i];
    // The wave lists checked once: nothing in the loop changes them.
    const std::size_t waves = market.Amplitudes.size();
    if (waves > 0) {
      static_cast<void>(market.Periods.at(waves - 1));
      static_cast<void>(market.Phases.at(waves - 1));
    }
    const FixedQ16* amplitudes = market.Amplitudes.data();
    const FixedQ16* periods = market.Periods.data();
    const FixedQ16* phases = market.Phases.data();
    FixedQ16 p = market.BasePrice;
    for (std::size_t j = 0; j < waves; ++j) {
      const FixedQ16 angle =
          FixedQ16::Mul(FixedQ16::TwoPi, FixedQ16::Div(time, periods[j]) + phases[j]);
      p += FixedQ16::Mul(amplitudes[j], FixedQ16::Sin(angle));
    }
    const FixedQ16 minimum = c.MinMarketPrices.at(i);
    market.Price = p.raw >= minimum.raw ? p : minimum;
  }
}

void LevelSimulation::StepOfferAmount() {
  const int32_t period = CurrentPeriodNumber();
  if (period == lastOfferPeriod_ || isOfferClosed_) return;
  lastOfferPeriod_ = period;
  const LevelConfig& c = *config_;
  offerAmount_ =
      std::max(0, WrapSub32(c.OfferStartAmount, WrapMul32(c.OfferStep, WrapSub32(period, 1))));
  const int32_t amount = offerAmount_;
  OfferAmountChanged.RaiseWith(this, [amount] { return OfferAmountChangedEventArgs{amount}; });
  if (offerAmount_ == 0) {
    isOfferClosed_ = true;
    OfferClosed.RaiseWith(this, [] { return OfferAmountChangedEventArgs{0}; });
  }
}

void LevelSimulationInternals::StepMarketPremiums(S& s) {
  const LevelConfig& c = s.Config();
  LevelStatistics* statistics = s.Statistics();
  const FixedQ16 dt = c.SecondsPerTick;
  const FixedQ16 maxTake = FixedQ16::Mul(c.MarketUptakeRate, dt);
  const FixedQ16 referenceTake = FixedQ16::Mul(c.MarketReferenceUptake, dt);
  auto& markets = s.LevelState().Markets;
  for (std::size_t i = 0; i < markets.size(); ++i) {
    Market& market = *markets[i];
    const FixedQ16 take = FixedQ16::Min(maxTake, market.Delivered.Second.ToQ16());
    const FixedQ16 level = market.SellingPrice();
    const FixedQ16 low = PremiumLookup(level, c.PremiumLowThresholds, c.PremiumLowValues, dt);
    FixedQ16 rate = low;
    // Nothing taken gives t = 0, and the rate is the low one.
    if (take.raw != 0) {
      const FixedQ16 t = MathUtil::InverseLerp(take, FixedQ16::Zero, referenceTake);
      const FixedQ16 high = PremiumLookup(level, c.PremiumHighThresholds, c.PremiumHighValues, dt);
      rate = MathUtil::Lerp(low, high, MathUtil::ClampFixed(t, FixedQ16::Zero, FixedQ16::One)) +
             FixedQ16::Mul(FixedQ16::Max(FixedQ16::Zero, t - FixedQ16::One), high);
    }
    market.PremiumRate = rate;
    market.Delivered.Second -= FixedQ32::FromQ16(take);
    market.Premium = FixedQ16::Max(FixedQ16::Zero, market.Premium + rate);
    market.PremiumChanged.RaiseWith(&s, [&market] { return MarketEventArgs(&market); });
    // The statistics keep two markets.
    if (statistics != nullptr && i < static_cast<std::size_t>(LevelStatistics::kMarketCount)) {
      FixedQ32& day =
          statistics->MarketSecondByPeriod.at(i).at(static_cast<std::size_t>(s.DayIndex()));
      day = CheckedAmount::Add(day, FixedQ32::FromQ16(take), "the second kind taken up");
    }
  }
}

void LevelSimulationInternals::StepMarketSales(S& s) {
  simulation::LevelState& state = s.LevelState();
  LevelStatistics* statistics = s.Statistics();
  for (std::size_t i = 0; i < state.Markets.size(); ++i) {
    Market& market = *state.Markets[i];
    const FixedQ32 q = market.Delivered.First;
    if (q <= FixedQ32::Zero) continue;
    const FixedQ32 revenue =
        CheckedAmount::Mul(q, FixedQ32::FromQ16(market.SellingPrice()), "the revenue");
    // Every sum is checked before any is booked.
    const FixedQ32 money = CheckedAmount::Add(state.Money, revenue, "the money");
    if (statistics != nullptr) {
      // The statistics keep two markets; the day's revenue counts every market's sales.
      FixedQ32& day = statistics->RevenueByPeriod.at(static_cast<std::size_t>(s.DayIndex()));
      const FixedQ32 dayAfter = CheckedAmount::Add(day, revenue, "the day's revenue");
      if (i < static_cast<std::size_t>(LevelStatistics::kMarketCount)) {
        FixedQ32& quantity = statistics->QuantityByMarket.at(i);
        FixedQ32& marketRevenue = statistics->RevenueByMarket.at(i);
        const FixedQ32 quantityAfter = CheckedAmount::Add(quantity, q, "the quantity sold");
        marketRevenue = CheckedAmount::Add(marketRevenue, revenue, "the market's revenue");
        quantity = quantityAfter;
      }
      day = dayAfter;
    }
    state.Money = money;
    market.Delivered.First = FixedQ32::Zero;
    market.Sold.RaiseWith(&s, [&market, revenue] {
      MarketEventArgs args(&market);
      args.Amount = revenue.ToQ16();
      return args;
    });
  }
}

}  // namespace simulation
