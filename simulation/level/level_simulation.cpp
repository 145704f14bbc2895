// Construction, time and the calendar, and the node and walker factories.

#include "simulation/level/level_simulation.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/core/lcg_random.h"
#include "simulation/core/random.h"
#include "simulation/core/wrapping.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/checked_amount.h"
#include "simulation/model/level_object_lookup.h"
#include "simulation/model/math_util.h"
#include "simulation/model/model_exceptions.h"
#include "simulation/model/object_placement_generator.h"
#include "simulation/model/terrain_grid.h"

namespace simulation {

namespace {

int64_t PackPeriod(int32_t period, int32_t day) {
  const uint64_t low = static_cast<uint32_t>(period);
  const uint64_t high = static_cast<uint32_t>(day);
  return static_cast<int64_t>((high << 32) | low);
}

// The bounds of the two wait draws of a walker's path point.
constexpr FixedQ16 kWaitFirstMax = FixedQ16::FromFloat(5.33f);
constexpr FixedQ16 kWaitSecondMin = FixedQ16::FromFloat(3.33f);
constexpr FixedQ16 kWaitSecondMax = FixedQ16::FromFloat(10.67f);

// The start money, with every loan the level can take (the debt limit of 100 loans) added,
// must lie within LevelMoneyLimits::MaxStartAmount either side of 0: the rest of the money's
// range is kept for what the level earns (checked_amount.h says why that is enough).
void CheckMoneyRange(const simulation::LevelState& state, const LevelConfig& config) {
  // In raw FixedQ32 units: at most 2^30 x 2^32 and 100 x 2^31 x 2^16, far inside 64 bits.
  const int64_t loans = std::max<int64_t>(0, FixedQ32::FromQ16(config.LoanAmount).raw) * 100;
  const int64_t limit = LevelMoneyLimits::MaxStartAmount << 32;
  const int64_t highest = limit - loans;
  if (state.Money.raw > highest || state.Money.raw < -limit) {
    throw std::invalid_argument(
        "LevelSimulation: the start money " + std::to_string(state.Money.FloorToInt()) +
        " is outside " + std::to_string(-LevelMoneyLimits::MaxStartAmount) + ".." +
        std::to_string(FixedQ32::FromRaw(highest).FloorToInt()) + ": with the 100 loans of " +
        config.LoanAmount.ToString() + " (LoanAmount) a level may take, it must stay within " +
        std::to_string(LevelMoneyLimits::MaxStartAmount) +
        " of 0, so that what the level earns keeps its money in range");
  }
}

}  // namespace

std::unique_ptr<LevelSimulation> LevelSimulation::Create(std::shared_ptr<const LevelConfig> config,
                                                         const LevelDefinition& definition,
                                                         const LevelSetup& setup, bool isRecording,
                                                         bool withStatistics, bool reducedMode) {
  if (config == nullptr) {
    throw std::invalid_argument("LevelSimulation::Create: the configuration (config) is null");
  }
  auto state = std::make_unique<simulation::LevelState>(*config, LcgRandom::Create(setup.Seed));
  ObjectPlacementGenerator::Generate(*state, *config, definition, setup);
  return std::make_unique<LevelSimulation>(std::move(state), std::move(config), isRecording,
                                           withStatistics, reducedMode);
}

LevelSimulation::LevelSimulation(std::unique_ptr<simulation::LevelState> state,
                                 std::shared_ptr<const LevelConfig> config, bool isRecording,
                                 bool withStatistics, bool reducedMode)
    : logger_(base::GetLogger("LevelSimulation")) {
  // The field initialisers set the rules version, the empty queue and LastOfferPeriod -1.
  if (state == nullptr) {
    throw std::invalid_argument("LevelSimulation: the level state (state) is null");
  }
  levelState_ = std::move(state);
  if (config == nullptr) {
    throw std::invalid_argument("LevelSimulation: the configuration (config) is null");
  }
  config_ = std::move(config);
  if (!levelState_->IsGenerated) {
    throw std::logic_error("LevelSimulation: the level state has not been generated");
  }
  // Only a moved-from state lacks its grid.
  if (levelState_->TerrainGrid == nullptr) {
    throw std::invalid_argument("LevelSimulation: the level state has no terrain grid");
  }
  // A configuration the steps cannot run (an empty table, a period count outside the calendar,
  // too few per-market entries) is refused here rather than in the middle of some later tick.
  LevelConfig::Validate(*config_, static_cast<int32_t>(levelState_->Markets.size()));
  CheckMoneyRange(*levelState_, *config_);
  networkIndex_ = std::make_unique<NetworkIndex>(*config_);
  growthLoopMemo_ = std::make_unique<GrowthLoopMemo>();
  tickMemo_ = std::make_unique<TickMemo>();

  isRecording_ = isRecording;
  levelState_->TerrainGrid->UpdatesOff = reducedMode;
  isReducedMode_ = reducedMode;

  LevelSimulationInternals::ComputeDayLength(*this);
  LevelSimulationInternals::UpdateCurrentPeriod(*this);

  if (isRecording_) {
    recorder_ = std::make_shared<CommandRecorder>(
        rulesVersion_, *config_, levelState_->Setup.value_or(LevelSetup{}),
        levelState_->Definition.value_or(LevelDefinition{}));
  }

  // One slot per day of the calendar and per whole extension day, and one spare.
  if (withStatistics) {
    const int32_t slots = dayCount_ + config_->ExtensionDays.FloorToInt() + 1;
    statistics_ = std::make_shared<LevelStatistics>(config_, slots);
    statistics_->StartMoney = levelState_->Money;
  }

  const LevelConfig& c = *config_;
  TerrainGrid& grid = *levelState_->TerrainGrid;

  // The market inlets.
  for (std::size_t i = 0; i < levelState_->Markets.size(); ++i) {
    if (i >= c.MarketHasInlet.size() || c.MarketHasInlet[i] < 1) continue;
    Market& market = *levelState_->Markets[i];
    LevelNode* node = CreateNode(FixedVector2(market.X, c.MarketInletDepth));
    node->MarketId = static_cast<int32_t>(i);
    market.NodeId = node->Id;
    node->Activate();
    grid.RevealArea(node->Position, c.MarketInletRevealRadius, c.MarketInletRevealStrength);
  }

  // Faint hints around the finds.
  if (c.ArtifactRevealRadius.raw >= 1) {
    for (const auto& artifact : levelState_->Artifacts) {
      grid.RevealArea(artifact->Position, c.ArtifactRevealRadius, c.ArtifactRevealStrength);
    }
  }
  if (c.BuriedItemRevealRadius.raw >= 1) {
    for (const auto& item : levelState_->BuriedItems) {
      grid.RevealArea(item->Position, c.BuriedItemRevealRadius, c.BuriedItemRevealStrength);
    }
  }

  // The free walkers: the first draws from the level's generator (a replay builds the
  // simulation the same way and repeats them).
  const int32_t freeWalkers = c.InitialWalkerCount.FloorToInt();
  for (int32_t i = 0; i < freeWalkers; ++i) CreateWalker(FixedQ16::Zero, true);

  // The depth limit and the offer are valid before the first tick.
  StepDepthLimit();
  StepOfferAmount();
}

LevelSimulation::~LevelSimulation() = default;

bool LevelSimulation::HasDrawGrowth() const { return config_->DrawGrowthFactor.raw > 0; }

bool LevelSimulation::HasConversions() const { return config_->ConversionMaxAmount > 0; }

bool LevelSimulation::HasDepositGrowth() const { return config_->DepositGrowthFactor.raw > 0; }

FixedQ16 LevelSimulation::LevelDuration() const { return config_->LevelDuration; }

int32_t LevelSimulation::CurrentPeriodDay() const {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(currentPeriod_) >> 32));
}

void LevelSimulationInternals::ComputeDayLength(S& s) {
  int64_t sum = 0;
  for (const int32_t entry : s.config_->PeriodDays) {
    sum += entry;
    if (sum > INT32_MAX || sum < INT32_MIN) {
      throw std::overflow_error("LevelSimulation: the days of PeriodDays overflow 32 bits");
    }
  }
  const auto days = static_cast<int32_t>(sum);
  s.dayCount_ = days;
  s.dayLength_ =
      days == 0 ? FixedQ16::Zero : FixedQ16::FromRaw(WrapDiv32(s.config_->LevelDuration.raw, days));
  // The length of the first `count` periods: their days (summed with wrapping) times the day.
  const std::vector<int32_t>& periodDays = s.config_->PeriodDays;
  s.periodsLengths_.assign(periodDays.size() + 1, FixedQ16::Zero);
  int32_t periodsDays = 0;
  for (std::size_t i = 0; i < periodDays.size(); ++i) {
    periodsDays = WrapAdd32(periodsDays, periodDays[i]);
    s.periodsLengths_[i + 1] = FixedQ16::FromRaw(WrapMul32(periodsDays, s.dayLength_.raw));
  }
}

void LevelSimulationInternals::UpdateCurrentPeriod(S& s) {
  UpdateCurrentPeriod(s, FixedQ16::Div(s.Time(), s.dayLength_).FloorToInt());
}

void LevelSimulationInternals::UpdateCurrentPeriod(S& s, int32_t elapsedDays) {
  const std::vector<int32_t>& periodDays = s.config_->PeriodDays;
  const auto periods = static_cast<int32_t>(periodDays.size());
  const int32_t lastPeriodDays = periodDays.empty() ? 0 : periodDays.back();
  if (s.Time() < s.config_->LevelDuration) {
    // The period follows from the whole days alone: on the same day it stays.
    if (s.tickMemo_->PeriodDay == elapsedDays) return;
    s.tickMemo_->PeriodDay = elapsedDays;
    int32_t d = elapsedDays;
    int32_t p = 1;
    while (p - 1 < periods && d - periodDays[static_cast<std::size_t>(p - 1)] >= 0) {
      d -= periodDays[static_cast<std::size_t>(p - 1)];
      ++p;
    }
    if (p > periods) {
      // The truncated day length lets the last fraction of a day before LevelDuration count as
      // a day beyond the calendar; it belongs to the last day of the last period, as the time
      // from LevelDuration on does. A period past the last would make every later use of the
      // current period as a period count (command 0, the end check) fail.
      s.currentPeriod_ = PackPeriod(periods, lastPeriodDays);
    } else {
      s.currentPeriod_ = PackPeriod(p, d + 1);
    }
  } else {
    s.tickMemo_->PeriodDay.reset();
    s.currentPeriod_ = PackPeriod(periods, lastPeriodDays);
  }
}

void LevelSimulation::ThrowPeriodsOutside(int32_t count) const {
  throw std::logic_error("LevelSimulation::GetPeriodsLength: " + std::to_string(count) +
                         " periods is outside 1.." + std::to_string(config_->PeriodDays.size()));
}

LevelNode* LevelSimulation::CreateNode(FixedVector2 position) {
  auto& nodes = levelState_->Nodes;
  const auto index = static_cast<int32_t>(nodes.size());
  nodes.push_back(std::make_unique<LevelNode>(this, position, index, false));
  LevelNode* node = nodes.back().get();
  if (const ObservableStore* store = FindStoreAt(position)) {
    node->StoreId = IndexInList(levelState_->Stores, store);
  }
  node->IsInLava = IsInLava(position);
  NodeCreated.RaiseWith(this, [node] { return LevelNodeEventArgs(node); });
  return node;
}

Walker* LevelSimulation::CreateWalker(FixedQ16 x, bool isFixed) {
  if (!CanPlaceWalkerAt(x)) {
    logger_->warn("CreateWalker: no walker can be placed at x {}", x.ToString());
    if (isStrict_) {
      throw InvalidCommandException("CreateWalker: no walker can be placed at x " + x.ToString());
    }
    return nullptr;
  }
  const LevelConfig& c = *config_;
  auto walker = std::make_unique<Walker>(this, x);
  walker->StoreId = -1;
  walker->PathIndex = 0;
  walker->IsFixed = isFixed;

  const ObservableStore* store = FindStoreNear(x, levelState_->Walkers.empty());
  LcgRandom& g = levelState_->Random;

  int32_t n = 0;
  FixedQ16 target;
  FixedQ16 distance;
  if (store != nullptr) {
    walker->StoreId = IndexInList(levelState_->Stores, store);
    distance = FixedQ16::Abs(store->Position.X - x);
    const FixedQ16 distancePoints = FixedQ16::Div(distance, c.WalkerDistancePerPoint);
    const int32_t extraPoints = g.RangeInt(FixedQ16::FromInt(c.WalkerExtraPointsMin),
                                           FixedQ16::FromInt(c.WalkerExtraPointsMax));
    n = MathUtil::ClampFixed(FixedQ16::FromInt(extraPoints) + distancePoints, c.WalkerPointsMin,
                             c.WalkerPointsMax)
            .FloorToInt();
    const FixedQ16 spread = FixedQ16::Mul(store->Position.Y, c.WalkerTargetSpread);
    const FixedQ16 edge = c.HalfWidth - FixedQ16::FromInt(20);
    target = MathUtil::ClampFixed(store->Position.X + g.NextFixed(-spread, spread), -edge, edge);
  } else {
    n = c.WalkerPointsWithoutStore.FloorToInt();
    static constexpr int32_t kSides[] = {-FixedQ16::One.raw, FixedQ16::One.raw};
    const FixedQ16 side = FixedQ16::FromRaw(Random::PickFromIntList(g, kSides));
    target = FixedQ16::Mul(side, c.HalfWidth + FixedQ16::FromInt(100));
    distance = FixedQ16::Abs(target - x);
  }
  // A valid configuration keeps n at 0 or more (WalkerPointsMin and WalkerPointsWithoutStore
  // are not negative).
  if (n < 0) n = 0;

  const auto points = static_cast<std::size_t>(n) + 1;
  walker->PathX.assign(points, FixedQ16::Zero);
  walker->Waits.assign(points, FixedQ16::Zero);
  const FixedQ16 pointCount = FixedQ16::FromInt(n);
  const FixedQ16 wobbleSize =
      c.WalkerWobbleBase + FixedQ16::Mul(distance, c.WalkerWobblePerDistance);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t r = n - i;
    const FixedQ16 base = MathUtil::Lerp(
        x, target, MathUtil::InverseLerp(FixedQ16::FromInt(i), FixedQ16::Zero, pointCount));
    const FixedQ16 wobble = FixedQ16::Mul(
        FixedQ16::Mul(c.WalkerWobbleScale, FixedQ16::Div(FixedQ16::FromInt(WrapMul32(r, i)),
                                                         FixedQ16::FromInt(WrapMul32(n, n)))),
        wobbleSize);
    FixedQ16 pointX = base + g.NextFixed(-wobble, wobble);
    const FixedQ16 margin = c.WalkerEdgeMarginBase + r * c.WalkerEdgeMarginPerPoint;
    pointX = MathUtil::ClampFixed(pointX, margin - c.HalfWidth, c.HalfWidth - margin);
    walker->PathX[static_cast<std::size_t>(i)] = pointX;
  }
  walker->PathX[static_cast<std::size_t>(n)] = target;

  for (int32_t j = 0; j <= n; ++j) {
    const FixedQ16 a = g.NextFixed(FixedQ16::One, kWaitFirstMax);
    const FixedQ16 b = g.NextFixed(kWaitSecondMin, kWaitSecondMax);
    const FixedQ16 t = MathUtil::InverseLerp(FixedQ16::FromInt(j), FixedQ16::Zero, pointCount);
    walker->Waits[static_cast<std::size_t>(j)] =
        FixedQ16::Round(FixedQ16::Mul(c.WalkerWaitScale, MathUtil::Lerp(a, b, t)));
  }

  walker->WaitTimer = walker->Waits[0];
  levelState_->Walkers.push_back(std::move(walker));
  Walker* created = levelState_->Walkers.back().get();
  WalkerCreated.RaiseWith(this, [created] { return WalkerEventArgs(created); });
  return created;
}

}  // namespace simulation
