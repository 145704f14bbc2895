#pragma once

// LevelStatistics: the account book of one level. Spending by kind of purchase and by day,
// earnings by market, debt, interest and penalties, entries taken at the start of every day,
// and the result bonuses and summaries from which the profit is computed. The commands and the
// tick book into it, the end check computes the results once, and a campaign merges the books
// of its levels into a running total.
//
// Absent arrays: an array that the record does not keep (the parameterless constructor, a
// by-level array whose configured price list is empty) is an empty vector. Empty and absent
// are one and the same here: an absent array contributes nothing to a sum, merging takes the
// other side's values, the binary record writes it with count 0 (and reads count 0 back as
// empty), and booking into it is an index error (std::out_of_range through at()), like booking
// beyond the last day.
//
// The per-day series (...ByPeriod) are indexed by the simulation's DayIndex, one entry per day
// of the calendar plus the extension days.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation {

struct LevelConfig;
class SimulationContext;

class LevelStatistics {
 public:
  // The number of markets the record keeps, whatever the number of markets of the level.
  static constexpr int32_t kMarketCount = 2;

  // Every field zero, false or empty (the binary reader fills it).
  LevelStatistics() = default;
  // The record of a level played with `config` over `dayCount` per-day slots. The
  // configuration must outlive the record. A negative dayCount throws std::invalid_argument.
  LevelStatistics(const LevelConfig& config, int32_t dayCount);
  // The same, keeping the configuration alive as long as the record (the simulation's form:
  // the record may outlive the simulation, e.g. in a campaign's running total).
  LevelStatistics(std::shared_ptr<const LevelConfig> config, int32_t dayCount);

  // Configuration the record was made for; null for a record read back.
  const LevelConfig* Config = nullptr;
  // Keeps Config alive when the record was made with a shared configuration.
  std::shared_ptr<const LevelConfig> ConfigOwner;
  // Last DayIndex whose day-start entries were taken.
  int32_t LastRecordedPeriod = 0;
  bool ResultsComputed = false;
  FixedQ32 DebtTotal;
  FixedQ32 InterestTotal;
  FixedQ32 SpillPenalty;
  FixedQ32 StartMoney;
  FixedQ32 PeriodCloseAmount;
  FixedQ32 PeriodCloseFee;
  FixedQ32 FirstDepletionBonus;
  FixedQ32 SecondDepletionBonus;
  FixedQ32 NoSpillBonus;
  FixedQ32 ClearanceBonus;
  // Indexed by the attachment level before the upgrade.
  std::vector<FixedQ32> AttachmentUpgradeSpendingByLevel;
  // Indexed by the depot level before the upgrade.
  std::vector<FixedQ32> DepotUpgradeSpendingByLevel;
  // Building a link at 0, upgrading at the link level + 1.
  std::vector<FixedQ32> LinkSpendingByLevel;
  // Indexed by the tier before the purchase.
  std::vector<FixedQ32> TierSpendingByLevel;
  FixedQ32 StorageAttachmentSpending;
  FixedQ32 UnlockSpending;
  FixedQ32 DepotSpending;
  FixedQ32 DepotJoinSpending;
  FixedQ32 WalkerSpending;
  FixedQ32 MovingObjectSpending;
  FixedQ32 RevealTimerSpending;
  FixedQ32 NodeOptionSpending;
  FixedQ32 TimedObjectSpending;
  // [market][day]: the market's selling price (price plus premium) at the day's start.
  std::vector<std::vector<FixedQ16>> MarketPriceByPeriod;
  // [market][day]: the premium at the day's start.
  std::vector<std::vector<FixedQ16>> MarketPremiumByPeriod;
  // [market][day]: second-kind content absorbed into the premium during the day.
  std::vector<std::vector<FixedQ32>> MarketSecondByPeriod;
  // Spilled first-kind content, running total up to each day.
  std::vector<FixedQ32> SpillByPeriod;
  // First-kind content held in storage at each day's start.
  std::vector<FixedQ32> StoredContentsByPeriod;
  // Money at each day's start.
  std::vector<FixedQ32> MoneyByPeriod;
  // Sales revenue, running total up to each day.
  std::vector<FixedQ32> RevenueByPeriod;
  // Spending, running total up to each day.
  std::vector<FixedQ32> SpendingByPeriod;
  // Money - debt - accrued interest - SpillPenalty at each day's start.
  std::vector<FixedQ32> NetWorthByPeriod;
  std::vector<FixedQ32> RevenueByMarket;
  // First-kind content sold per market.
  std::vector<FixedQ32> QuantityByMarket;
  // Income from the accepted offer of each market.
  std::vector<FixedQ32> OfferIncomeByMarket;
  std::string LastArtifactKey;
  bool BuriedItemFound = false;
  // Sum of MarketSecondByPeriod (ComputeResults).
  FixedQ32 SecondDeliveredTotal;
  // Highest MarketPriceByPeriod entry whose premium is positive (ComputeResults).
  FixedQ16 PeakPremiumPrice;
  FixedQ32 TotalSpending;
  // A picture of the level that the front end attaches at the end; opaque here and not part
  // of the binary record.
  std::shared_ptr<void> Snapshot;
  // Share of the terrain cleared when the ending began.
  FixedQ16 TerrainClearedShare;

  // Sum of QuantityByMarket.
  FixedQ32 TotalQuantity() const;

  // Sets and returns TotalSpending: every kind of purchase together.
  FixedQ32 ComputeTotalSpending();

  // The profit in whole units (floored): income, offers and bonuses less spending, interest
  // and the spill penalty, with TotalSpending as last computed.
  int32_t ComputeProfit() const;

  // Books the penalty for a spill of `amount`; the first spill of a level also books a base.
  // Needs Config.
  void AddSpillPenalty(FixedQ32 amount);

  // The day-start entries of `dayIndex` (stored content, market prices, money, net worth, and
  // the running totals), taken once per day: returns false and changes nothing when the day
  // was already recorded (dayIndex <= LastRecordedPeriod). Markets beyond the two the record
  // keeps are not recorded.
  bool RecordDayStart(SimulationContext& simulation, int32_t dayIndex);

  // The end-of-level evaluation: the depletion, clearance and no-spill bonuses, the
  // summaries and TotalSpending; sets ResultsComputed. Needs Config. A direct second call
  // recomputes everything.
  void ComputeResults(SimulationContext& simulation);

  // Adds the other record's totals into this one (arrays element by element, as long as the
  // longer of the two); `other` is not changed. Per-day series, per-market tables, StartMoney
  // and the summaries are not merged.
  LevelStatistics& MergeFrom(const LevelStatistics& other);
};

}  // namespace simulation
