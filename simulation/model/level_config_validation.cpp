// The configurations the simulation cannot run, refused when a configuration is loaded and
// again before a level is built from it. Only what would make a step fail (an index or
// invalid-operation error, a division by a zero period count), allocate without bound, or
// build a grid whose coordinates wrap is refused; values the rules handle on their own are
// left alone: an empty AttachmentUpgradePrices means no upgrades, an empty TierPrices no tiers
// to buy, empty premium tables a premium change of 0, an AttachmentUnlockPrice of -1.0 or a
// negative NodeOptionPrice or DepotJoinPrice an unavailable command, and a MarketHasInlet
// shorter than the markets no inlet for the markets beyond it.
//
// The rules, in the order they are tested (the first that fails is reported):
//  1. Calendar: SecondsPerTick and LevelDuration positive; PeriodDays not empty, every entry at
//     least 1, the sum at most LevelConfigLimits::MaxDayCount; InitialPeriodCount (the first
//     contracted period count, the end check's GetPeriodsLength argument) and
//     floor(DepthRampPeriods) (the depth ramp's) within 1..number of periods.
//  2. Tables indexed at min(level, length - 1), which fail when empty: DepotPrices (build
//     price, entry 0), DepotCapacityByLevel, LinkPriceByLevel (build price, entry 0),
//     DigSpeedByLevel, LinkRateByLevel, LinkSecondRateByLevel, TierTransferRates,
//     TierCapacities, TierSpeedCaps, TierAccelerations, TierBrakeRates.
//  3. Premium tables: PremiumLowValues at least as long as PremiumLowThresholds (the lookup
//     reads the value at the threshold's index), the same for the high pair.
//  4. Per market: MinMarketPrices has an entry for each of marketCount markets.
//  5. Terrain grid: TerrainCellSize, HalfWidth and Depth positive; 2 x HalfWidth inside the
//     FixedQ16 range; Width = CeilToInt(Div(2 x HalfWidth, TerrainCellSize)) and
//     Height = CeilToInt(Div(Depth, TerrainCellSize)) each within
//     1..LevelConfigLimits::MaxTerrainSide, the grid's extent (Width or Height times the cell
//     size) inside the FixedQ16 range, and Width x Height at most MaxTerrainCells.
//  6. Counts that size arrays: EndingRevealCount (the ending's reveal centres),
//     WalkerPointsMin and WalkerPointsWithoutStore (a walker's path points) and ExtensionDays
//     (the statistics' spare days) not negative.
//  7. Sums that must stay in their range: the offer of every period, OfferStartAmount -
//     OfferStep x (period - 1), at most 32767 (the money it pays is a FixedQ16 whole number)
//     and inside the 32-bit range it is computed in; and the level's time through its end,
//     LevelDuration + the one time extension (ExtensionDays days) + the requested ending's
//     window (EndingWindow x RequestedEndingFactor) + one tick, inside the FixedQ16 range of
//     Time (below 32768 s), so that the end check compares times that have not wrapped; and
//     the interest rate at the debt limit, BaseInterestRate + 100 x InterestRateFactor (and
//     the loans' part alone), inside the FixedQ16 range the rate is computed in.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "simulation/model/level_config.h"

namespace simulation {

namespace {

[[noreturn]] void RefuseConfig(std::string_view member, const std::string& reason) {
  throw LevelConfigException("LevelConfig." + std::string(member) + ": " + reason);
}

void RequirePositive(FixedQ16 value, std::string_view member) {
  if (value.raw <= 0) RefuseConfig(member, "must be positive, not " + value.ToString());
}

void RequireNotNegative(FixedQ16 value, std::string_view member) {
  if (value.raw < 0) RefuseConfig(member, "must not be negative, not " + value.ToString());
}

template <typename Array>
void RequireNotEmpty(const Array& array, std::string_view member) {
  if (array.empty()) RefuseConfig(member, "must not be empty");
}

void RequirePeriodCount(int32_t count, std::size_t periods, std::string_view member) {
  if (count < 1 || static_cast<std::size_t>(count) > periods) {
    RefuseConfig(member, std::to_string(count) + " periods is outside 1.." +
                             std::to_string(periods) + " (the number of entries of PeriodDays)");
  }
}

void ValidateCalendar(const LevelConfig& c) {
  RequirePositive(c.SecondsPerTick, "SecondsPerTick");
  RequirePositive(c.LevelDuration, "LevelDuration");
  RequireNotEmpty(c.PeriodDays, "PeriodDays");
  int64_t days = 0;
  for (std::size_t i = 0; i < c.PeriodDays.size(); ++i) {
    if (c.PeriodDays[i] < 1) {
      RefuseConfig("PeriodDays", "entry " + std::to_string(i) + " is " +
                                     std::to_string(c.PeriodDays[i]) + ", below 1 day");
    }
    days += c.PeriodDays[i];  // at most MaxArrayLength x INT32_MAX: no overflow in 64 bits
  }
  if (days > LevelConfigLimits::MaxDayCount) {
    RefuseConfig("PeriodDays", "the periods add up to " + std::to_string(days) +
                                   " days, more than the limit of " +
                                   std::to_string(LevelConfigLimits::MaxDayCount));
  }
  RequirePeriodCount(c.InitialPeriodCount, c.PeriodDays.size(), "InitialPeriodCount");
  if (c.DepthRampPeriods < FixedQ16::One) {
    RefuseConfig("DepthRampPeriods", "must be at least 1.0, not " + c.DepthRampPeriods.ToString());
  }
  RequirePeriodCount(c.DepthRampPeriods.FloorToInt(), c.PeriodDays.size(), "DepthRampPeriods");
}

void ValidateTables(const LevelConfig& c) {
  RequireNotEmpty(c.DepotPrices, "DepotPrices");
  RequireNotEmpty(c.DepotCapacityByLevel, "DepotCapacityByLevel");
  RequireNotEmpty(c.LinkPriceByLevel, "LinkPriceByLevel");
  RequireNotEmpty(c.DigSpeedByLevel, "DigSpeedByLevel");
  RequireNotEmpty(c.LinkRateByLevel, "LinkRateByLevel");
  RequireNotEmpty(c.LinkSecondRateByLevel, "LinkSecondRateByLevel");
  RequireNotEmpty(c.TierTransferRates, "TierTransferRates");
  RequireNotEmpty(c.TierCapacities, "TierCapacities");
  RequireNotEmpty(c.TierSpeedCaps, "TierSpeedCaps");
  RequireNotEmpty(c.TierAccelerations, "TierAccelerations");
  RequireNotEmpty(c.TierBrakeRates, "TierBrakeRates");

  if (c.PremiumLowValues.size() < c.PremiumLowThresholds.size()) {
    RefuseConfig("PremiumLowValues",
                 "has " + std::to_string(c.PremiumLowValues.size()) + " entries, fewer than the " +
                     std::to_string(c.PremiumLowThresholds.size()) + " of PremiumLowThresholds");
  }
  if (c.PremiumHighValues.size() < c.PremiumHighThresholds.size()) {
    RefuseConfig("PremiumHighValues",
                 "has " + std::to_string(c.PremiumHighValues.size()) + " entries, fewer than the " +
                     std::to_string(c.PremiumHighThresholds.size()) + " of PremiumHighThresholds");
  }
}

void ValidateMarkets(const LevelConfig& c, int32_t marketCount) {
  if (c.MinMarketPrices.size() < static_cast<std::size_t>(marketCount)) {
    RefuseConfig("MinMarketPrices", "has " + std::to_string(c.MinMarketPrices.size()) +
                                        " entries for " + std::to_string(marketCount) + " markets");
  }
}

// Columns or rows of the grid over a span: CeilToInt(Div(span, cell)) computed without
// wrapping, so that a result past the limit is seen as such.
int64_t GridSide(FixedQ16 span, FixedQ16 cell) {
  const int64_t quotient = int64_t{span.raw} * 65536 / cell.raw;
  return (quotient + 65535) >> 16;
}

void ValidateGrid(const LevelConfig& c) {
  RequirePositive(c.TerrainCellSize, "TerrainCellSize");
  RequirePositive(c.HalfWidth, "HalfWidth");
  RequirePositive(c.Depth, "Depth");
  if (c.HalfWidth.raw > INT32_MAX / 2) {
    RefuseConfig("HalfWidth",
                 c.HalfWidth.ToString() + " is too large: twice it leaves the FixedQ16 range");
  }
  const int64_t cell = c.TerrainCellSize.raw;
  const int64_t width = GridSide(FixedQ16::FromRaw(c.HalfWidth.raw * 2), c.TerrainCellSize);
  const int64_t height = GridSide(c.Depth, c.TerrainCellSize);
  const auto sides = [&] {
    return std::to_string(width) + " x " + std::to_string(height) + " cells";
  };
  const auto check = [&](int64_t side, std::string_view member, std::string_view what) {
    if (side < 1) {
      RefuseConfig(member, "a terrain grid of " + sides() + " has no " + std::string(what) +
                               " (TerrainCellSize " + c.TerrainCellSize.ToString() + ")");
    }
    if (side > LevelConfigLimits::MaxTerrainSide) {
      RefuseConfig(member, "a terrain grid of " + sides() + " has more than " +
                               std::to_string(LevelConfigLimits::MaxTerrainSide) + " " +
                               std::string(what) + " (TerrainCellSize " +
                               c.TerrainCellSize.ToString() + ")");
    }
    if (side * cell > INT32_MAX) {
      RefuseConfig(member, "a terrain grid of " + sides() + " of size " +
                               c.TerrainCellSize.ToString() + " reaches beyond the FixedQ16 range");
    }
  };
  check(width, "HalfWidth", "columns");
  check(height, "Depth", "rows");
  if (width * height > LevelConfigLimits::MaxTerrainCells) {
    RefuseConfig("TerrainCellSize", "a terrain grid of " + sides() + " exceeds the limit of " +
                                        std::to_string(LevelConfigLimits::MaxTerrainCells) +
                                        " cells (HalfWidth " + c.HalfWidth.ToString() + ", Depth " +
                                        c.Depth.ToString() + ")");
  }
}

void ValidateSums(const LevelConfig& c) {
  constexpr int64_t kMaxOffer = 32767;
  const auto periods = static_cast<int64_t>(c.PeriodDays.size());
  const auto offer = [&](int64_t period) {
    return int64_t{c.OfferStartAmount} - int64_t{c.OfferStep} * (period - 1);
  };
  // The offer is linear in the period: its first and last periods bound it.
  for (const int64_t period : {int64_t{1}, periods}) {
    const int64_t amount = offer(period);
    if (amount > kMaxOffer || amount < INT32_MIN) {
      RefuseConfig(period == 1 ? "OfferStartAmount" : "OfferStep",
                   "the offer of period " + std::to_string(period) + " is " +
                       std::to_string(amount) + ", outside " + std::to_string(INT32_MIN) + ".." +
                       std::to_string(kMaxOffer) + " (OfferStartAmount " +
                       std::to_string(c.OfferStartAmount) + ", OfferStep " +
                       std::to_string(c.OfferStep) + ")");
    }
  }

  // In raw FixedQ16 units, as the simulation computes them (the day length truncated).
  int64_t days = 0;
  for (const int32_t entry : c.PeriodDays) days += entry;
  const int64_t dayLength = int64_t{c.LevelDuration.raw} / days;
  const int64_t extension = (int64_t{c.ExtensionDays.raw} * dayLength) >> 16;
  const int64_t ending =
      std::max<int64_t>(0, (int64_t{c.EndingWindow.raw} * c.RequestedEndingFactor.raw) >> 16);
  const int64_t end = int64_t{c.LevelDuration.raw} + extension + ending + c.SecondsPerTick.raw;
  if (end > INT32_MAX) {
    const auto seconds = [](int64_t raw) {
      return FixedQ16::FromRaw(static_cast<int32_t>(std::min<int64_t>(raw, INT32_MAX))).ToString();
    };
    RefuseConfig("LevelDuration",
                 "the level's time would leave the FixedQ16 range of 32767.99 s: " +
                     c.LevelDuration.ToString() + " s, " + seconds(extension) +
                     " s of extension (ExtensionDays), " + seconds(ending) +
                     " s of a requested ending (EndingWindow x RequestedEndingFactor) and a tick");
  }
}

// The rate grows with the loans held, up to the debt limit of 100 loans.
void ValidateInterestRate(const LevelConfig& c) {
  const int64_t loans = int64_t{c.InterestRateFactor.raw} * 100;
  const int64_t rate = int64_t{c.BaseInterestRate.raw} + loans;
  for (const int64_t raw : {loans, rate}) {
    if (raw > INT32_MAX || raw < INT32_MIN) {
      RefuseConfig("InterestRateFactor",
                   "the interest rate at the debt limit of 100 loans, BaseInterestRate " +
                       c.BaseInterestRate.ToString() + " + 100 x " +
                       c.InterestRateFactor.ToString() +
                       ", leaves the FixedQ16 range of -32768 to 32767.99");
    }
  }
}

void ValidateCounts(const LevelConfig& c) {
  RequireNotNegative(c.EndingRevealCount, "EndingRevealCount");
  RequireNotNegative(c.WalkerPointsMin, "WalkerPointsMin");
  RequireNotNegative(c.WalkerPointsWithoutStore, "WalkerPointsWithoutStore");
  RequireNotNegative(c.ExtensionDays, "ExtensionDays");
}

}  // namespace

void LevelConfig::Validate(const LevelConfig& config, int32_t marketCount) {
  if (marketCount < 0) {
    throw std::invalid_argument("LevelConfig::Validate: a market count of " +
                                std::to_string(marketCount));
  }
  ValidateCalendar(config);
  ValidateTables(config);
  ValidateMarkets(config, marketCount);
  ValidateGrid(config);
  ValidateCounts(config);
  ValidateSums(config);
  ValidateInterestRate(config);
}

}  // namespace simulation
