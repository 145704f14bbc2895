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

using Q32Array = std::vector<FixedQ32>;
using Q16Table = std::vector<std::vector<FixedQ16>>;
using Q32Table = std::vector<std::vector<FixedQ32>>;

// X(type, name) for every field of the statistics record, in the order of the record: the
// struct declares them from this list, and the binary record (binary_record_io.cpp) and
// levelsim's comparison of two records read it, so a new field is added here only. Tables
// are [market][day]; the ...ByPeriod series are indexed by the day index.
// clang-format off
#define LEVEL_STATISTICS_FIELDS(X)                                                            \
  X(int32_t,     LastRecordedPeriod)               /* last day index whose day-start entries   \
                                                      were taken (-1 before the first) */      \
  X(bool,        ResultsComputed)                                                             \
  X(FixedQ32,    DebtTotal)                        /* the debt after the last loan */          \
  X(FixedQ32,    InterestTotal)                    /* the accrued interest */                  \
  X(FixedQ32,    SpillPenalty)                                                                \
  X(FixedQ32,    StartMoney)                       /* money when the level was built */        \
  X(FixedQ32,    PeriodCloseAmount)                /* the contract's unpaid remainder */       \
  X(FixedQ32,    PeriodCloseFee)                   /* the fee of a shortened contract */       \
  X(FixedQ32,    FirstDepletionBonus)                                                         \
  X(FixedQ32,    SecondDepletionBonus)                                                        \
  X(FixedQ32,    NoSpillBonus)                                                                \
  X(FixedQ32,    ClearanceBonus)                                                              \
  X(Q32Array,    AttachmentUpgradeSpendingByLevel) /* by the level before the upgrade */       \
  X(Q32Array,    DepotUpgradeSpendingByLevel)      /* by the level before the upgrade */       \
  X(Q32Array,    LinkSpendingByLevel)              /* building at 0, upgrading at level + 1 */ \
  X(Q32Array,    TierSpendingByLevel)              /* by the tier before the purchase */       \
  X(FixedQ32,    StorageAttachmentSpending)                                                   \
  X(FixedQ32,    UnlockSpending)                                                              \
  X(FixedQ32,    DepotSpending)                                                               \
  X(FixedQ32,    DepotJoinSpending)                                                           \
  X(FixedQ32,    WalkerSpending)                                                              \
  X(FixedQ32,    MovingObjectSpending)                                                        \
  X(FixedQ32,    RevealTimerSpending)                                                         \
  X(FixedQ32,    NodeOptionSpending)                                                          \
  X(FixedQ32,    TimedObjectSpending)                                                         \
  X(Q16Table,    MarketPriceByPeriod)              /* selling price at the day's start */      \
  X(Q16Table,    MarketPremiumByPeriod)            /* premium at the day's start */            \
  X(Q32Table,    MarketSecondByPeriod)             /* second kind absorbed during the day */   \
  X(Q32Array,    SpillByPeriod)                    /* spilled first kind, running total */     \
  X(Q32Array,    StoredContentsByPeriod)           /* first kind in storage at the start */    \
  X(Q32Array,    MoneyByPeriod)                    /* money at the day's start */              \
  X(Q32Array,    RevenueByPeriod)                  /* sales revenue, running total */          \
  X(Q32Array,    SpendingByPeriod)                 /* spending, running total */               \
  X(Q32Array,    NetWorthByPeriod)                 /* money - debt - interest - spill penalty  \
                                                      at the day's start */                    \
  X(Q32Array,    RevenueByMarket)                                                             \
  X(Q32Array,    QuantityByMarket)                 /* first kind sold per market */            \
  X(Q32Array,    OfferIncomeByMarket)              /* the accepted offer of each market */     \
  X(std::string, LastArtifactKey)                                                             \
  X(bool,        BuriedItemFound)                                                             \
  X(FixedQ32,    SecondDeliveredTotal)             /* sum of MarketSecondByPeriod */           \
  X(FixedQ16,    PeakPremiumPrice)                 /* highest price with a positive premium */ \
  X(FixedQ32,    TotalSpending)                                                               \
  X(FixedQ16,    TerrainClearedShare)              /* cleared when the ending began */
// clang-format on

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

  // Configuration the record was made for; null for a record read back. Not in the record.
  const LevelConfig* Config = nullptr;
  // Keeps Config alive when the record was made with a shared configuration.
  std::shared_ptr<const LevelConfig> ConfigOwner;
  // A picture of the level that the front end attaches at the end; opaque here and not part
  // of the record.
  std::shared_ptr<void> Snapshot;

  // The fields of the record (LEVEL_STATISTICS_FIELDS).
#define LEVEL_STATISTICS_DECLARE(type, name) type name{};
  LEVEL_STATISTICS_FIELDS(LEVEL_STATISTICS_DECLARE)
#undef LEVEL_STATISTICS_DECLARE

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
