// The tick of the level simulation: its steps in their fixed order, and the steps that belong
// to the simulation object itself (calendar, ending, depth, debt, markets, offer, end check and
// the per-day statistics).

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "simulation/core/wrapping.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/command_type.h"
#include "simulation/model/math_util.h"
#include "simulation/model/terrain_grid.h"

namespace simulation {

namespace {

// Cover at or below this counts as cleared for the statistics' share of cleared terrain.
constexpr FixedQ16 kClearedCover = FixedQ16::FromFloat(0.0001f);

// The offsets of the seven points of the ending sweep, across the band: (along x as a share of
// the half width, along y).
constexpr std::array<std::pair<FixedQ16, FixedQ16>, 7> kSweepOffsets = {{
    {FixedQ16::FromFloat(-0.75f), FixedQ16::FromFloat(-0.62f)},
    {FixedQ16::FromFloat(-0.5f), FixedQ16::FromFloat(-0.42f)},
    {FixedQ16::FromFloat(-0.25f), FixedQ16::FromFloat(-0.21f)},
    {FixedQ16::Zero, FixedQ16::Zero},
    {FixedQ16::FromFloat(0.25f), FixedQ16::FromFloat(0.21f)},
    {FixedQ16::Half, FixedQ16::FromFloat(0.42f)},
    {FixedQ16::FromFloat(0.75f), FixedQ16::FromFloat(0.62f)},
}};
constexpr FixedQ16 kSweepStrengthMin = FixedQ16::FromFloat(0.4f);
constexpr FixedQ16 kSweepStrengthMax = FixedQ16::FromFloat(0.62f);

// The premium change per tick for a selling price: the value of the last threshold at or below
// the price, 0 when there is none.
FixedQ16 PremiumLookup(FixedQ16 level, const Q16Array& thresholds, const Q16Array& values,
                       FixedQ16 dt) {
  for (std::size_t j = thresholds.size(); j-- > 0;) {
    if (level >= thresholds[j]) return FixedQ16::Mul(values.at(j), dt);
  }
  return FixedQ16::Zero;
}

// The number of cover values of one layer at or below the cleared threshold.
int64_t CountCleared(const GridLayer& layer) {
  int64_t count = 0;
  for (const FixedQ16 cover : layer.Values()) {
    if (cover <= kClearedCover) ++count;
  }
  return count;
}

}  // namespace

void LevelSimulation::Tick() {
  simulation::LevelState& state = *levelState_;
  if (state.IsFinished) {
    logger_->info("Tick: the level has finished at tick {}; nothing to do", state.Tick);
    return;
  }
  FlushQueuedMarketActions();
  const int32_t previousPeriod = CurrentPeriodNumber();
  state.Tick = WrapAdd32(state.Tick, 1);

  // The statistics keep one slot per day of the calendar and of the extension days; a day
  // index beyond them (the truncated day length, a fractional extension) stays on the last.
  const int32_t lastDayIndex = dayCount_ + config_->ExtensionDays.FloorToInt();
  dayIndex_ = std::min(FixedQ16::Div(Time(), dayLength_).FloorToInt(), lastDayIndex);
  UpdateCurrentPeriod();

  for (const auto& store : state.Stores) store->PreviousContents = store->Contents;

  if (!isReducedMode_) StepEndingReveal();
  StepDepthLimit();
  StepDebtInterest();
  StepMarketPrices();
  StepOfferAmount();
  StepMarketPremiums();
  StepMarketSales();
  StepMovingObjects();
  StepTimedObjects();
  if (!isReducedMode_) {
    StepWalkers();
    StepHelper();
    StepRevealTimers();
  }
  StepDigLinks();
  StepLinkUpgrades();
  StepLinkFlow();
  StepNodeMeters();
  StepAttachmentIntake();
  StepMarketDelivery();
  StepDepositAvailability();
  for (std::size_t i = 0; i < state.Nodes.size(); ++i) UpdateNode(*state.Nodes[i]);
  StepConversion();
  StepNodesDraw();
  StepDepositGrowth();
  StepAttachmentOverflow();
  StepEndCheck(previousPeriod);
  StepStatistics();
  if (isRecording_ && recorder_ != nullptr) recorder_->EndTick = state.Tick;
}

void LevelSimulation::FlushQueuedMarketActions() {
  for (std::size_t i = 0; i < queuedMarketActions_.size(); ++i) {
    const QueuedMarketAction entry = queuedMarketActions_[i];
    RecordCommandNoTarget(static_cast<int32_t>(CommandType::MarketActions),
                          {FixedQ16::FromInt(entry.Code).raw, FixedQ16::FromInt(entry.Count).raw});
  }
  queuedMarketActions_.clear();
}

void LevelSimulation::StepEndingReveal() {
  if (!isEndingSetUp_) return;
  const LevelConfig& c = *config_;
  const FixedQ16 time = Time();
  if (!(time < endingStartTime_ + endingLength_)) return;
  TerrainGrid& grid = *levelState_->TerrainGrid;

  const FixedQ16 progress = FixedQ16::Div(time - endingStartTime_, endingLength_);
  const FixedQ16 strength = FixedQ16::Mul(progress, c.EndingRevealStrength);
  const FixedQ16 thresholdSpan = c.EndingThresholdMax - c.EndingThresholdMin;
  const std::size_t centres = std::min(
      {static_cast<std::size_t>(std::max(c.EndingRevealCount.FloorToInt(), 0)),
       endingRevealPoints_.size(), endingRevealThresholds_.size(), endingRevealRadii_.size()});
  for (std::size_t k = 0; k < centres; ++k) {
    if (progress < endingRevealThresholds_[k]) continue;
    const FixedQ16 radius = FixedQ16::Mul(
        FixedQ16::Div(progress - endingRevealThresholds_[k], thresholdSpan), endingRevealRadii_[k]);
    if (radius > MinEndingRevealRadius) grid.RevealArea(endingRevealPoints_[k], radius, strength);
  }

  // The sweep: a band of jittered reveals from above the top left corner to the bottom right.
  if (!(progress > c.SweepStart)) return;
  const FixedQ16 s = FixedQ16::Div(progress - c.SweepStart, c.SweepEnd - c.SweepStart);
  if (s.raw <= 0 || s.raw >= FixedQ16::One.raw) return;
  const FixedVector2 centre(MathUtil::Lerp(-(c.HalfWidth + c.SweepRadiusMax), c.HalfWidth, s),
                            MathUtil::Lerp(-c.SweepRadiusMax, c.Depth, s));
  const FixedVector2 direction = FixedVector2(c.HalfWidth * 2, c.Depth).Normalized();
  const FixedVector2 across(-direction.Y, direction.X);
  LcgRandom& g = levelState_->Random;
  for (const auto& [a, b] : kSweepOffsets) {
    const FixedQ16 dx = g.NextFixed(-c.SweepJitter, c.SweepJitter);
    const FixedQ16 dy = g.NextFixed(-c.SweepJitter, c.SweepJitter);
    const FixedQ16 radius = g.NextFixed(c.SweepRadiusMin, c.SweepRadiusMax);
    const FixedQ16 f = g.NextFixed(kSweepStrengthMin, kSweepStrengthMax);
    const FixedVector2 point(centre.X - FixedQ16::Mul(FixedQ16::Mul(a, c.HalfWidth), across.X) + dx,
                             centre.Y - FixedQ16::Mul(b, across.Y) + dy);
    grid.RevealArea(point, radius, FixedQ16::Mul(strength, f));
  }
}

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

void LevelSimulation::StepDebtInterest() {
  const LevelConfig& c = *config_;
  simulation::LevelState& state = *levelState_;
  const FixedQ16 rate = GetInterestRate();
  const FixedQ32 perTick = FixedQ32::Mul(state.Debt, FixedQ32::FromQ16(rate));
  const FixedQ16 ticksPerPeriod =
      FixedQ16::Div(c.LevelDuration, c.SecondsPerTick) / static_cast<int32_t>(c.PeriodDays.size());
  state.AccruedInterest += FixedQ32::Div(perTick, FixedQ32::FromQ16(ticksPerPeriod));
  if (statistics_ != nullptr) statistics_->InterestTotal = state.AccruedInterest;
}

void LevelSimulation::StepMarketPrices() {
  const LevelConfig& c = *config_;
  const FixedQ16 time = Time();
  for (std::size_t i = 0; i < levelState_->Markets.size(); ++i) {
    Market& market = *levelState_->Markets[i];
    FixedQ16 p = market.BasePrice;
    for (std::size_t j = 0; j < market.Amplitudes.size(); ++j) {
      const FixedQ16 angle = FixedQ16::Mul(
          FixedQ16::TwoPi, FixedQ16::Div(time, market.Periods.at(j)) + market.Phases.at(j));
      p += FixedQ16::Mul(market.Amplitudes[j], FixedQ16::Sin(angle));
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

void LevelSimulation::StepMarketPremiums() {
  const LevelConfig& c = *config_;
  const FixedQ16 dt = c.SecondsPerTick;
  const FixedQ16 maxTake = FixedQ16::Mul(c.MarketUptakeRate, dt);
  const FixedQ16 referenceTake = FixedQ16::Mul(c.MarketReferenceUptake, dt);
  for (std::size_t i = 0; i < levelState_->Markets.size(); ++i) {
    Market& market = *levelState_->Markets[i];
    const FixedQ16 take = FixedQ16::Min(maxTake, market.Delivered.Second.ToQ16());
    const FixedQ16 t = MathUtil::InverseLerp(take, FixedQ16::Zero, referenceTake);
    const FixedQ16 level = market.SellingPrice();
    const FixedQ16 low = PremiumLookup(level, c.PremiumLowThresholds, c.PremiumLowValues, dt);
    const FixedQ16 high = PremiumLookup(level, c.PremiumHighThresholds, c.PremiumHighValues, dt);
    const FixedQ16 rate =
        MathUtil::Lerp(low, high, MathUtil::ClampFixed(t, FixedQ16::Zero, FixedQ16::One)) +
        FixedQ16::Mul(FixedQ16::Max(FixedQ16::Zero, t - FixedQ16::One), high);
    market.PremiumRate = rate;
    market.Delivered.Second -= FixedQ32::FromQ16(take);
    market.Premium = FixedQ16::Max(FixedQ16::Zero, market.Premium + rate);
    market.PremiumChanged.RaiseWith(this, [&market] { return MarketEventArgs(&market); });
    // The statistics keep two markets.
    if (statistics_ != nullptr && i < static_cast<std::size_t>(LevelStatistics::kMarketCount)) {
      statistics_->MarketSecondByPeriod.at(i).at(static_cast<std::size_t>(dayIndex_)) +=
          FixedQ32::FromQ16(take);
    }
  }
}

void LevelSimulation::StepMarketSales() {
  simulation::LevelState& state = *levelState_;
  for (std::size_t i = 0; i < state.Markets.size(); ++i) {
    Market& market = *state.Markets[i];
    const FixedQ32 q = market.Delivered.First;
    if (q <= FixedQ32::Zero) continue;
    const FixedQ32 revenue = FixedQ32::Mul(q, FixedQ32::FromQ16(market.SellingPrice()));
    if (statistics_ != nullptr) {
      // The statistics keep two markets; the day's revenue counts every market's sales.
      if (i < static_cast<std::size_t>(LevelStatistics::kMarketCount)) {
        statistics_->QuantityByMarket.at(i) += q;
        statistics_->RevenueByMarket.at(i) += revenue;
      }
      statistics_->RevenueByPeriod.at(static_cast<std::size_t>(dayIndex_)) += revenue;
    }
    state.Money += revenue;
    market.Delivered.First = FixedQ32::Zero;
    market.Sold.RaiseWith(this, [&market, revenue] {
      MarketEventArgs args(&market);
      args.Amount = revenue.ToQ16();
      return args;
    });
  }
}

// Scanners move, sample the terrain and find buried items and artifacts.
void LevelSimulation::StepMovingObjects() {}

// Wagons plan, travel and load or unload.
void LevelSimulation::StepTimedObjects() {}

// Walkers walk their paths.
void LevelSimulation::StepWalkers() {}

// The area marker charges while it stays still.
void LevelSimulation::StepHelper() {}

// Reveal timers wear the cover away and expire.
void LevelSimulation::StepRevealTimers() {}

// Digging heads advance, reveal the terrain and stop at obstacles.
void LevelSimulation::StepDigLinks() {}

// Link upgrades progress and complete.
void LevelSimulation::StepLinkUpgrades() {}

// Content and node meters move along active links.
void LevelSimulation::StepLinkFlow() {}

// Node meters decay, and grow in lava.
void LevelSimulation::StepNodeMeters() {}

// Storage attachments take content from their root nodes.
void LevelSimulation::StepAttachmentIntake() {}

// Market inlet nodes hand second-kind content to their market.
void LevelSimulation::StepMarketDelivery() {}

void LevelSimulation::StepDepositAvailability() {
  // The latch only sets the flag; the deposit-growth step is what clears it.
  for (const auto& store : levelState_->Stores) {
    const bool value = store->IsAvailable() || (store->Contents.Second < store->Capacity.Second &&
                                                store->Contents.First <= FixedQ32::Zero);
    store->SetIsAvailable(value);
  }
}

// The pulsed drawing state of an option node, one drawing node per deposit.
void LevelSimulation::UpdateNode(LevelNode& /*node*/) {}

// Drawing option nodes convert first-kind content of their deposit into the second kind.
void LevelSimulation::StepConversion() {}

// Nodes without the option pull content from their deposit.
void LevelSimulation::StepNodesDraw() {}

// Exhausted deposits fill with the second kind; enclosed deposits grow.
void LevelSimulation::StepDepositGrowth() {}

// Nearly-full timers, random spills and discarding of the second kind at storage attachments.
void LevelSimulation::StepAttachmentOverflow() {}

void LevelSimulation::StepEndCheck(int32_t previousPeriod) {
  simulation::LevelState& state = *levelState_;
  const FixedQ16 time = Time();
  if (!isEndingSetUp_) {
    const FixedQ16 endingStart =
        GetPeriodsLength(state.StoredPeriod) + state.TimeExtension - config_->EndingWindow;
    if (time >= endingStart) BeginEndingSetup();
  }
  const bool finishing = (isEndingRequested_ && time >= endTime_) || IsPastTimeLimit();
  if (finishing && !state.IsFinished) {
    state.IsFinished = true;
    if (statistics_ != nullptr && !statistics_->ResultsComputed) {
      statistics_->ComputeResults(*this);
    }
    LevelFinished.RaiseWith(this, [] { return PeriodClosedEventArgs{}; });
    return;
  }
  // The last contracted period has begun.
  const int32_t period = CurrentPeriodNumber();
  if (period > previousPeriod && period == state.StoredPeriod) {
    StoredPeriodChanged.RaiseWith(this, [] { return PeriodClosedEventArgs{}; });
  }
}

bool LevelSimulation::IsPastTimeLimit() const {
  return Time() > GetPeriodsLength(levelState_->StoredPeriod) + levelState_->TimeExtension;
}

void LevelSimulation::BeginEndingSetup() {
  const LevelConfig& c = *config_;
  simulation::LevelState& state = *levelState_;
  if (statistics_ != nullptr) {
    // The share of the terrain's cover values that are used up, as a fraction: count / (4 x
    // Width x Height), in 64 bits so that neither the count times 65536 nor the cell count
    // wraps.
    const TerrainGrid& grid = *state.TerrainGrid;
    const int64_t cleared = CountCleared(grid.TopLayer()) + CountCleared(grid.BottomLayer()) +
                            CountCleared(grid.RightLayer()) + CountCleared(grid.LeftLayer());
    const int64_t values = int64_t{4} * grid.Width() * grid.Height();
    statistics_->TerrainClearedShare =
        values > 0 ? FixedQ16::FromRaw(static_cast<int32_t>(cleared * 65536 / values))
                   : FixedQ16::Zero;
  }
  EndingStarted.RaiseWith(this, [] { return EndingStartedEventArgs{}; });

  isEndingSetUp_ = true;
  endingStartTime_ = Time();
  endingLength_ =
      FixedQ16::Mul(c.EndingWindow, isEndingRequested_ ? c.RequestedEndingFactor : FixedQ16::One);

  const int32_t n = std::max(c.EndingRevealCount.FloorToInt(), 0);
  const auto count = static_cast<std::size_t>(n);
  endingRevealPoints_.clear();
  endingRevealPoints_.reserve(count);
  endingRevealRadii_.assign(count, FixedQ16::Zero);
  endingRevealThresholds_.assign(count, FixedQ16::Zero);
  LcgRandom& g = state.Random;
  for (std::size_t k = 0; k < count; ++k) {
    const FixedQ16 x = g.NextFixed(-c.HalfWidth, c.HalfWidth);
    const FixedQ16 y = g.NextFixed(FixedQ16::Zero, c.Depth);
    endingRevealPoints_.emplace_back(x, y);
    endingRevealThresholds_[k] = g.NextFixed(c.EndingThresholdMin, c.EndingThresholdMax);
    endingRevealRadii_[k] = g.NextFixed(c.EndingRevealRadiusMin, c.EndingRevealRadiusMax);
  }

  // Overlapping centres push each other apart.
  const int32_t rounds = c.EndingSpreadRounds.FloorToInt();
  for (int32_t round = 0; round < rounds; ++round) {
    for (std::size_t a = 0; a < count; ++a) {
      for (std::size_t b = 0; b < a; ++b) {
        const FixedQ16 sum = endingRevealRadii_[b] + endingRevealRadii_[a];
        const FixedQ16 d = FixedVector2::Distance(endingRevealPoints_[a], endingRevealPoints_[b]);
        if (!(d < sum)) continue;
        const FixedVector2 dir = (endingRevealPoints_[b] - endingRevealPoints_[a]).Normalized();
        const FixedQ16 push =
            FixedQ16::Mul(c.EndingSpreadStrength, FixedQ16::One - FixedQ16::Div(d, sum));
        const FixedVector2 offset(FixedQ16::Mul(dir.X, push), FixedQ16::Mul(dir.Y, push));
        endingRevealPoints_[a] = endingRevealPoints_[a] - offset;
        endingRevealPoints_[b] = endingRevealPoints_[b] + offset;
      }
    }
  }
}

void LevelSimulation::StepStatistics() {
  if (statistics_ == nullptr) return;
  // Once per day, in its first tick: stored content, market prices, money, net worth and the
  // running totals of spills, spending and revenue.
  statistics_->RecordDayStart(*this, dayIndex_);
}

}  // namespace simulation
