// The tick of the level simulation: its steps in their fixed order (each family of steps lives
// in its own file, level_simulation_internals.h lists them), the ending, the end check and the
// per-day statistics.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "simulation/core/wrapping.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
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
  using Steps = LevelSimulationInternals;
  simulation::LevelState& state = *levelState_;
  if (state.IsFinished) {
    logger_->info("Tick: the level has finished at tick {}; nothing to do", state.Tick);
    return;
  }
  Steps::FlushQueuedMarketActions(*this);
  const int32_t previousPeriod = CurrentPeriodNumber();
  state.Tick = WrapAdd32(state.Tick, 1);

  // The statistics keep one slot per day of the calendar and of the extension days; a day
  // index beyond them (the truncated day length, a fractional extension) stays on the last.
  const int32_t lastDayIndex = dayCount_ + config_->ExtensionDays.FloorToInt();
  const int32_t elapsedDays = FixedQ16::Div(Time(), dayLength_).FloorToInt();
  dayIndex_ = std::min(elapsedDays, lastDayIndex);
  Steps::UpdateCurrentPeriod(*this, elapsedDays);

  for (const auto& store : state.Stores) store->PreviousContents = store->Contents;

  if (!isReducedMode_) Steps::StepEndingReveal(*this);
  // The economy (level_simulation_economy.cpp).
  StepDepthLimit();
  Steps::StepDebtInterest(*this);
  Steps::StepMarketPrices(*this);
  StepOfferAmount();
  Steps::StepMarketPremiums(*this);
  Steps::StepMarketSales(*this);
  // Scanners (level_simulation_agents.cpp), then wagons (level_simulation_wagons.cpp).
  Steps::StepMovingObjects(*this);
  Steps::StepTimedObjects(*this);
  if (!isReducedMode_) {
    Steps::StepWalkers(*this);
    Steps::StepHelper(*this);
    Steps::StepRevealTimers(*this);
  }
  // Links (level_simulation_network.cpp).
  Steps::StepDigLinks(*this);
  Steps::StepLinkUpgrades(*this);
  const FlowLanes* coldLanes = Steps::StepLinkFlow(*this);
  // Nodes and deposits (level_simulation_drawing.cpp).
  Steps::StepNodeMeters(*this, coldLanes);
  Steps::StepAttachmentIntake(*this);
  Steps::StepMarketDelivery(*this);
  Steps::StepDepositAvailability(*this);
  // (By index and asking again each time: a node that a listener makes in the loop is seen too.)
  for (std::size_t i = 0; i < Steps::NodesOnDeposits(*this).size(); ++i) {
    Steps::UpdateDrawingNode(*this, *Steps::NodesOnDeposits(*this)[i]);
  }
  Steps::StepConversion(*this);
  Steps::StepNodesDraw(*this);
  Steps::StepDepositGrowth(*this);
  Steps::StepAttachmentOverflow(*this);
  // The end (this file).
  Steps::StepEndCheck(*this, previousPeriod);
  Steps::StepStatistics(*this);
  if (isRecording_ && recorder_ != nullptr) recorder_->EndTick = state.Tick;
}

void LevelSimulationInternals::StepEndingReveal(S& s) {
  if (!s.isEndingSetUp_) return;
  const LevelConfig& c = *s.config_;
  const FixedQ16 time = s.Time();
  if (!(time < s.endingStartTime_ + s.endingLength_)) return;
  TerrainGrid& grid = *s.levelState_->TerrainGrid;
  const auto& points = s.endingRevealPoints_;
  const auto& thresholds = s.endingRevealThresholds_;
  const auto& radii = s.endingRevealRadii_;

  const FixedQ16 progress = FixedQ16::Div(time - s.endingStartTime_, s.endingLength_);
  const FixedQ16 strength = FixedQ16::Mul(progress, c.EndingRevealStrength);
  const FixedQ16 thresholdSpan = c.EndingThresholdMax - c.EndingThresholdMin;
  const std::size_t centres =
      std::min({static_cast<std::size_t>(std::max(c.EndingRevealCount.FloorToInt(), 0)),
                points.size(), thresholds.size(), radii.size()});
  if (s.endingCircles_.size() < centres) s.endingCircles_.resize(centres);
  for (std::size_t k = 0; k < centres; ++k) {
    if (progress < thresholds[k]) continue;
    const FixedQ16 radius =
        FixedQ16::Mul(FixedQ16::Div(progress - thresholds[k], thresholdSpan), radii[k]);
    if (!(radius > S::MinEndingRevealRadius)) continue;
    std::optional<RevealCircle>& circle = s.endingCircles_[k];
    if (!circle) {
      // The progress stays below 1.0 while the window runs, so the radius grows (for a span
      // and radius above 0) up to its value at the last raw step below 1.0. A radius beyond
      // the prepared one reveals without the circle.
      const FixedQ16 largest = FixedQ16::Mul(
          FixedQ16::Div(FixedQ16::FromRaw(FixedQ16::One.raw - 1) - thresholds[k], thresholdSpan),
          radii[k]);
      circle = grid.PrepareRevealCircle(points[k], std::max(radius, largest));
    }
    grid.RevealArea(*circle, radius, strength);
  }

  // The sweep: a band of jittered reveals from above the top left corner to the bottom right.
  if (!(progress > c.SweepStart)) return;
  const FixedQ16 along = FixedQ16::Div(progress - c.SweepStart, c.SweepEnd - c.SweepStart);
  if (along.raw <= 0 || along.raw >= FixedQ16::One.raw) return;
  const FixedVector2 centre(MathUtil::Lerp(-(c.HalfWidth + c.SweepRadiusMax), c.HalfWidth, along),
                            MathUtil::Lerp(-c.SweepRadiusMax, c.Depth, along));
  const FixedVector2 direction = FixedVector2(c.HalfWidth * 2, c.Depth).Normalized();
  const FixedVector2 across(-direction.Y, direction.X);
  LcgRandom& g = s.levelState_->Random;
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

void LevelSimulationInternals::StepEndCheck(S& s, int32_t previousPeriod) {
  simulation::LevelState& state = *s.levelState_;
  const FixedQ16 time = s.Time();
  if (!s.isEndingSetUp_) {
    const FixedQ16 endingStart =
        s.GetPeriodsLength(state.StoredPeriod) + state.TimeExtension - s.config_->EndingWindow;
    if (time >= endingStart) s.BeginEndingSetup();
  }
  const bool finishing = (s.isEndingRequested_ && time >= s.endTime_) || s.IsPastTimeLimit();
  if (finishing && !state.IsFinished) {
    state.IsFinished = true;
    if (s.statistics_ != nullptr && !s.statistics_->ResultsComputed) {
      s.statistics_->ComputeResults(s);
    }
    s.LevelFinished.RaiseWith(&s, [] { return PeriodClosedEventArgs{}; });
    return;
  }
  // The last contracted period has begun.
  const int32_t period = s.CurrentPeriodNumber();
  if (period > previousPeriod && period == state.StoredPeriod) {
    s.StoredPeriodChanged.RaiseWith(&s, [] { return PeriodClosedEventArgs{}; });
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
  endingCircles_.clear();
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

void LevelSimulationInternals::StepStatistics(S& s) {
  if (s.statistics_ == nullptr) return;
  // Once per day, in its first tick: stored content, market prices, money, net worth and the
  // running totals of spills, spending and revenue.
  s.statistics_->RecordDayStart(s, s.dayIndex_);
}

}  // namespace simulation
