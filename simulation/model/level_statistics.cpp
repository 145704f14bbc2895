#include "simulation/model/level_statistics.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/core/fixed_point_extensions.h"
#include "simulation/model/depot.h"
#include "simulation/model/depot_join.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_node.h"
#include "simulation/model/level_state.h"
#include "simulation/model/market.h"
#include "simulation/model/math_util.h"
#include "simulation/model/observable_store.h"
#include "simulation/model/record_members.h"
#include "simulation/model/simulation_context.h"
#include "simulation/model/storage_attachment.h"
#include "simulation/model/timed_object.h"

namespace simulation {

namespace {

std::vector<FixedQ32> Zeros(std::size_t count) {
  return std::vector<FixedQ32>(count, FixedQ32::Zero);
}

// Adds the other side's array into this side's, into an array as long as the longer of the
// two; the other side's array is copied first so that it never changes.
void MergeArray(std::vector<FixedQ32>& into, const std::vector<FixedQ32>& from) {
  std::vector<FixedQ32> theirs = from;
  std::vector<FixedQ32>* merged = FixedQ32Extensions::AddArrays(into.empty() ? nullptr : &into,
                                                                theirs.empty() ? nullptr : &theirs);
  if (merged == &theirs) into = std::move(theirs);
}

// The first-kind content held in storage: wagons, storage attachments, depots and depot joins,
// and (from rules version 12) the nodes.
FixedQ32 StoredFirstContent(const LevelState& state, int32_t rulesVersion) {
  FixedQ32 stored = FixedQ32::Zero;
  for (const auto& wagon : state.TimedObjects) stored += wagon->Contents.First;
  for (const auto& attachment : state.StorageAttachments) stored += attachment->Contents.First;
  for (const auto& depot : state.Depots) stored += depot->Contents.First;
  for (const auto& join : state.DepotJoins) stored += join->Contents.First;
  if (rulesVersion >= 12) {
    for (const auto& node : state.Nodes) stored += node->Contents.First;
  }
  return stored;
}

const LevelConfig& RequireConfig(const LevelConfig* config, const char* operation) {
  if (config == nullptr) {
    throw std::logic_error(std::string("LevelStatistics::") + operation +
                           " needs the level configuration, and this record has none");
  }
  return *config;
}

}  // namespace

// Every member of the class is in its field list, or one of the three the record leaves out.
#define LEVEL_STATISTICS_MEMBER(type, name) , name##_
template <>
void RecordMembers::Check(const LevelStatistics& statistics) {
  [[maybe_unused]] const auto& [config, configOwner,
                                snapshot LEVEL_STATISTICS_FIELDS(LEVEL_STATISTICS_MEMBER)] =
      statistics;
}
#undef LEVEL_STATISTICS_MEMBER

LevelStatistics::LevelStatistics(const LevelConfig& config, int32_t dayCount)
    : Config(&config), LastRecordedPeriod(-1) {
  if (dayCount < 0) {
    throw std::invalid_argument("LevelStatistics needs a day count of 0 or more, not " +
                                std::to_string(dayCount));
  }
  if (!config.AttachmentUpgradePrices.empty()) {
    AttachmentUpgradeSpendingByLevel = Zeros(config.AttachmentUpgradePrices.size());
  }
  if (config.DepotPrices.size() > 1) {
    DepotUpgradeSpendingByLevel = Zeros(config.DepotPrices.size() - 1);
  }
  if (!config.LinkPriceByLevel.empty()) LinkSpendingByLevel = Zeros(config.LinkPriceByLevel.size());
  if (!config.TierPrices.empty()) TierSpendingByLevel = Zeros(config.TierPrices.size());
  RevenueByMarket = Zeros(kMarketCount);
  QuantityByMarket = Zeros(kMarketCount);
  OfferIncomeByMarket = Zeros(kMarketCount);
  const auto days = static_cast<std::size_t>(dayCount);
  MarketPriceByPeriod.assign(kMarketCount, std::vector<FixedQ16>(days, FixedQ16::Zero));
  MarketPremiumByPeriod.assign(kMarketCount, std::vector<FixedQ16>(days, FixedQ16::Zero));
  MarketSecondByPeriod.assign(kMarketCount, Zeros(days));
  SpillByPeriod = Zeros(days);
  StoredContentsByPeriod = Zeros(days);
  MoneyByPeriod = Zeros(days);
  RevenueByPeriod = Zeros(days);
  SpendingByPeriod = Zeros(days);
  NetWorthByPeriod = Zeros(days);
}

LevelStatistics::LevelStatistics(std::shared_ptr<const LevelConfig> config, int32_t dayCount)
    : LevelStatistics(*config, dayCount) {
  ConfigOwner = std::move(config);
}

FixedQ32 LevelStatistics::TotalQuantity() const {
  return FixedQ32Extensions::Sum(QuantityByMarket);
}

FixedQ32 LevelStatistics::ComputeTotalSpending() {
  TotalSpending = StorageAttachmentSpending + UnlockSpending +
                  FixedQ32Extensions::Sum(AttachmentUpgradeSpendingByLevel) + DepotSpending +
                  FixedQ32Extensions::Sum(DepotUpgradeSpendingByLevel) + DepotJoinSpending +
                  WalkerSpending + MovingObjectSpending + RevealTimerSpending +
                  FixedQ32Extensions::Sum(LinkSpendingByLevel) + NodeOptionSpending +
                  TimedObjectSpending + FixedQ32Extensions::Sum(TierSpendingByLevel);
  return TotalSpending;
}

int32_t LevelStatistics::ComputeProfit() const {
  const FixedQ32 profit =
      FixedQ32::Zero - InterestTotal - SpillPenalty + PeriodCloseAmount + PeriodCloseFee +
      FirstDepletionBonus + SecondDepletionBonus + NoSpillBonus + ClearanceBonus - TotalSpending +
      FixedQ32Extensions::Sum(RevenueByMarket) + FixedQ32Extensions::Sum(OfferIncomeByMarket);
  return profit.FloorToInt();
}

void LevelStatistics::AddSpillPenalty(FixedQ32 amount) {
  const LevelConfig& config = RequireConfig(Config, "AddSpillPenalty");
  const FixedQ32 scale = config.SpillPenaltyScale.raw > 0
                             ? FixedQ32::FromQ16(config.SpillPenaltyScale)
                             : FixedQ32::Zero;
  if (SpillPenalty == FixedQ32::Zero) {
    // The first spill of the level books a base, scaled by the contracted periods (twelve at
    // most).
    const FixedQ32 periods = MathUtil::Clamp64(FixedQ32::FromInt(config.InitialPeriodCount),
                                               FixedQ32::Zero, FixedQ32::FromInt(12));
    const FixedQ32 base = FixedQ16::MulToQ32(config.SpillPenaltyBase, config.SpillPenaltyScale);
    SpillPenalty =
        FixedQ32::Mul(FixedQ32::Mul(base, FixedQ32::Div(periods, FixedQ32::FromInt(12))), scale);
  }
  SpillPenalty +=
      FixedQ32::Mul(FixedQ32::Mul(scale, FixedQ32::FromQ16(config.SpillPenaltyPerUnit)), amount);
}

bool LevelStatistics::RecordDayStart(SimulationContext& simulation, int32_t dayIndex) {
  if (dayIndex <= LastRecordedPeriod) return false;
  const LevelState& state = simulation.State();
  const auto day = static_cast<std::size_t>(dayIndex);
  // A day beyond the series changes nothing.
  for (const std::vector<FixedQ32>* series :
       {&StoredContentsByPeriod, &MoneyByPeriod, &NetWorthByPeriod, &SpillByPeriod,
        &SpendingByPeriod, &RevenueByPeriod}) {
    if (day >= series->size()) {
      throw std::out_of_range("day " + std::to_string(dayIndex) +
                              " beyond the statistics' per-day series of " +
                              std::to_string(series->size()) + " days");
    }
  }
  LastRecordedPeriod = dayIndex;

  StoredContentsByPeriod.at(day) = StoredFirstContent(state, simulation.RulesVersion());

  const std::size_t recordedMarkets =
      std::min({state.Markets.size(), MarketPriceByPeriod.size(), MarketPremiumByPeriod.size()});
  for (std::size_t m = 0; m < recordedMarkets; ++m) {
    const Market& market = *state.Markets[m];
    MarketPriceByPeriod[m].at(day) = market.SellingPrice();
    MarketPremiumByPeriod[m].at(day) = market.Premium;
  }

  MoneyByPeriod.at(day) = state.Money;
  NetWorthByPeriod.at(day) = state.Money - state.Debt - state.AccruedInterest - SpillPenalty;

  if (dayIndex > 0) {
    SpillByPeriod.at(day) += SpillByPeriod.at(day - 1);
    SpendingByPeriod.at(day) += SpendingByPeriod.at(day - 1);
    RevenueByPeriod.at(day) += RevenueByPeriod.at(day - 1);
  }
  return true;
}

void LevelStatistics::ComputeResults(SimulationContext& simulation) {
  const LevelConfig& config = RequireConfig(Config, "ComputeResults");
  const LevelState& state = simulation.State();
  const int32_t rulesVersion = simulation.RulesVersion();

  if (state.Definition.has_value()) {
    FixedQ32 remainingFirst = FixedQ32::Zero;
    FixedQ32 remainingSecond = FixedQ32::Zero;
    for (const auto& store : state.Stores) {
      remainingFirst += store->Contents.First;
      remainingSecond += store->Contents.Second;
    }
    const bool emptyFirst = remainingFirst <= FixedQ32::Zero;
    // A level without a set-up asked for no stores.
    const int32_t firstAmount = state.Setup.has_value() ? state.Setup->FirstStoreAmount : 0;
    const int32_t secondAmount = state.Setup.has_value() ? state.Setup->SecondStoreAmount : 0;
    if (emptyFirst && firstAmount > 0) {
      FirstDepletionBonus = FixedQ32::FromQ16(config.FirstDepletionBonusValue);
    }
    if (secondAmount > 0 && remainingSecond <= FixedQ32::Zero) {
      SecondDepletionBonus = FixedQ32::FromQ16(config.SecondDepletionBonusValue);
    }

    const FixedQ32 residual = FixedQ32::FromQ16(config.ResidualAmount);
    bool clearance = false;
    if (rulesVersion >= 12) {
      clearance = emptyFirst && StoredFirstContent(state, rulesVersion) < residual;
    } else {
      // The older rules read the day-start series at the tick count, held to its last entry;
      // recorded levels replay with it.
      const int32_t last = static_cast<int32_t>(StoredContentsByPeriod.size()) - 1;
      const int32_t index = MathUtil::ClampInt(state.Tick, 0, last);
      clearance =
          emptyFirst && StoredContentsByPeriod.at(static_cast<std::size_t>(index)) <= residual;
    }
    if (clearance) ClearanceBonus = FixedQ32::FromQ16(config.ClearanceBonusValue);
  }

  if (FixedQ32Extensions::Sum(SpillByPeriod) <= FixedQ32::Zero) {
    NoSpillBonus = FixedQ32::FromQ16(config.NoSpillBonusValue);
  }

  FixedQ32 secondTotal = FixedQ32::Zero;
  for (const auto& perDay : MarketSecondByPeriod) secondTotal += FixedQ32Extensions::Sum(perDay);
  SecondDeliveredTotal = secondTotal;

  const std::size_t markets = std::min(MarketPriceByPeriod.size(), MarketPremiumByPeriod.size());
  for (std::size_t m = 0; m < markets; ++m) {
    const std::vector<FixedQ16>& premiums = MarketPremiumByPeriod[m];
    for (std::size_t p = 0; p < premiums.size(); ++p) {
      const FixedQ16 price = MarketPriceByPeriod[m].at(p);
      if (premiums[p].raw > 0 && price > PeakPremiumPrice) PeakPremiumPrice = price;
    }
  }

  ComputeTotalSpending();
  ResultsComputed = true;
}

LevelStatistics& LevelStatistics::MergeFrom(const LevelStatistics& other) {
  DebtTotal += other.DebtTotal;
  InterestTotal += other.InterestTotal;
  SpillPenalty += other.SpillPenalty;
  PeriodCloseAmount += other.PeriodCloseAmount;
  PeriodCloseFee += other.PeriodCloseFee;
  FirstDepletionBonus += other.FirstDepletionBonus;
  SecondDepletionBonus += other.SecondDepletionBonus;
  NoSpillBonus += other.NoSpillBonus;
  ClearanceBonus += other.ClearanceBonus;
  StorageAttachmentSpending += other.StorageAttachmentSpending;
  UnlockSpending += other.UnlockSpending;
  MergeArray(AttachmentUpgradeSpendingByLevel, other.AttachmentUpgradeSpendingByLevel);
  DepotSpending += other.DepotSpending;
  MergeArray(DepotUpgradeSpendingByLevel, other.DepotUpgradeSpendingByLevel);
  DepotJoinSpending += other.DepotJoinSpending;
  WalkerSpending += other.WalkerSpending;
  MovingObjectSpending += other.MovingObjectSpending;
  RevealTimerSpending += other.RevealTimerSpending;
  MergeArray(LinkSpendingByLevel, other.LinkSpendingByLevel);
  NodeOptionSpending += other.NodeOptionSpending;
  TimedObjectSpending += other.TimedObjectSpending;
  MergeArray(TierSpendingByLevel, other.TierSpendingByLevel);
  MergeArray(RevenueByMarket, other.RevenueByMarket);
  MergeArray(QuantityByMarket, other.QuantityByMarket);
  MergeArray(OfferIncomeByMarket, other.OfferIncomeByMarket);
  return *this;
}

}  // namespace simulation
