/*
 * Keeps the books of a level: spending, revenue, penalties, bonuses and per-day series. During
 * play AddSpillPenalty books spills and RecordDayStart fills one day of the series from the live
 * state. At the end ComputeResults derives the bonuses and totals from those series and the state,
 * and ComputeProfit then adds up the stored figures. MergeFrom adds the totals of another record
 * to this one. Amounts are mostly added through CheckedAmount, with a text that names the sum in
 * question.
 */
#include "simulation/model/level_statistics.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "simulation/core/fixed_point_extensions.h"
#include "simulation/model/checked_amount.h"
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
// two; the other side's array never changes.
void MergeArray(std::vector<FixedQ32>& into, const std::vector<FixedQ32>& from,
                std::string_view what) {
  // The longer array is the starting point, so its tail passes through unchanged: {1, 2} merged
  // with {10, 20, 30} gives {11, 22, 30}. The target is assigned after the last addition, so a
  // failing one leaves it as it was.
  const bool ours = into.size() >= from.size();
  std::vector<FixedQ32> merged = ours ? into : from;
  const std::vector<FixedQ32>& shorter = ours ? from : into;
  for (std::size_t i = 0; i < shorter.size(); ++i) {
    merged[i] = CheckedAmount::Add(merged[i], shorter[i], what);
  }
  into = std::move(merged);
}

FixedQ32 Add(FixedQ32 a, FixedQ32 b, std::string_view what) {
  return CheckedAmount::Add(a, b, what);
}

// The first-kind content held in storage: wagons, storage attachments, depots and depot joins,
// and (from rules version 12) the nodes.
FixedQ32 StoredFirstContent(const LevelState& state, int32_t rulesVersion) {
  constexpr std::string_view kWhat = "the stored content";
  FixedQ32 stored = FixedQ32::Zero;
  for (const auto& wagon : state.TimedObjects) stored = Add(stored, wagon->Contents.First, kWhat);
  for (const auto& attachment : state.StorageAttachments) {
    stored = Add(stored, attachment->Contents.First, kWhat);
  }
  for (const auto& depot : state.Depots) stored = Add(stored, depot->Contents.First, kWhat);
  for (const auto& join : state.DepotJoins) stored = Add(stored, join->Contents.First, kWhat);
  if (rulesVersion >= 12) {
    for (const auto& node : state.Nodes) stored = Add(stored, node->Contents.First, kWhat);
  }
  return stored;
}

// Config is a plain pointer that can be null. Operations that need prices or bonus values come
// through here and fail with their own name in the message instead of dereferencing null.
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
// The three members outside the list are named by hand and must stay first, in declaration order.
// No comma follows snapshot because each list entry brings its own. A member added to the class
// but not to the list makes the number of names wrong and stops the build.
template <>
void RecordMembers::Check(const LevelStatistics& statistics) {
  [[maybe_unused]] const auto& [config, configOwner,
                                snapshot LEVEL_STATISTICS_FIELDS(LEVEL_STATISTICS_MEMBER)] =
      statistics;
}
#undef LEVEL_STATISTICS_MEMBER

// Keeps the address of the configuration, not a copy, so the caller must keep it alive as long as
// this record uses it. LastRecordedPeriod starts at -1 so that day 0 still counts as new.
LevelStatistics::LevelStatistics(const LevelConfig& config, int32_t dayCount)
    : Config(&config), LastRecordedPeriod(-1) {
  if (dayCount < 0) {
    throw std::invalid_argument("LevelStatistics needs a day count of 0 or more, not " +
                                std::to_string(dayCount));
  }
  if (!config.AttachmentUpgradePrices.empty()) {
    AttachmentUpgradeSpendingByLevel = Zeros(config.AttachmentUpgradePrices.size());
  }
  // One slot fewer than there are prices: three depot prices give two upgrade slots. The size test
  // also keeps the subtraction from wrapping around on an empty list.
  if (config.DepotPrices.size() > 1) {
    DepotUpgradeSpendingByLevel = Zeros(config.DepotPrices.size() - 1);
  }
  if (!config.LinkPriceByLevel.empty()) LinkSpendingByLevel = Zeros(config.LinkPriceByLevel.size());
  if (!config.TierPrices.empty()) TierSpendingByLevel = Zeros(config.TierPrices.size());
  RevenueByMarket = Zeros(kMarketCount);
  QuantityByMarket = Zeros(kMarketCount);
  OfferIncomeByMarket = Zeros(kMarketCount);
  const auto days = static_cast<std::size_t>(dayCount);
  // Indexed by market first and day second. The number of markets is the fixed kMarketCount,
  // whatever the level holds.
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

// The pointer must not be null, since it is dereferenced for the other constructor before the body
// runs. Moving it into ConfigOwner afterwards does not move the configuration, so the address in
// Config stays valid for as long as ConfigOwner holds it.
LevelStatistics::LevelStatistics(std::shared_ptr<const LevelConfig> config, int32_t dayCount)
    : LevelStatistics(*config, dayCount) {
  ConfigOwner = std::move(config);
}

FixedQ32 LevelStatistics::TotalQuantity() const {
  return CheckedAmount::Sum(QuantityByMarket, "the quantity sold");
}

// Starts from zero and overwrites TotalSpending, so repeated calls do not count anything twice. A
// new kind of spending has to be added to this list to reach the total, and through it the profit.
FixedQ32 LevelStatistics::ComputeTotalSpending() {
  constexpr std::string_view kWhat = "the total spending";
  FixedQ32 total = FixedQ32::Zero;
  for (const FixedQ32 kind :
       {StorageAttachmentSpending, UnlockSpending,
        CheckedAmount::Sum(AttachmentUpgradeSpendingByLevel, kWhat), DepotSpending,
        CheckedAmount::Sum(DepotUpgradeSpendingByLevel, kWhat), DepotJoinSpending, WalkerSpending,
        MovingObjectSpending, RevealTimerSpending, CheckedAmount::Sum(LinkSpendingByLevel, kWhat),
        NodeOptionSpending, TimedObjectSpending, CheckedAmount::Sum(TierSpendingByLevel, kWhat)}) {
    total = Add(total, kind, kWhat);
  }
  TotalSpending = total;
  return TotalSpending;
}

// Uses TotalSpending as last stored, so ComputeTotalSpending must run after the last change to the
// spending. With interest 10, a spill penalty of 5, bonuses of 20, spending of 30 and revenue of
// 100, the profit is 75.
int32_t LevelStatistics::ComputeProfit() const {
  // In the order the terms were always added, each sum checked: the whole part of a profit
  // inside the FixedQ32 range is an int32.
  constexpr std::string_view kWhat = "the profit";
  FixedQ32 profit = CheckedAmount::Sub(FixedQ32::Zero, InterestTotal, kWhat);
  profit = CheckedAmount::Sub(profit, SpillPenalty, kWhat);
  for (const FixedQ32 term : {PeriodCloseAmount, PeriodCloseFee, FirstDepletionBonus,
                              SecondDepletionBonus, NoSpillBonus, ClearanceBonus}) {
    profit = Add(profit, term, kWhat);
  }
  profit = CheckedAmount::Sub(profit, TotalSpending, kWhat);
  profit = Add(profit, CheckedAmount::Sum(RevenueByMarket, "the revenue"), kWhat);
  profit = Add(profit, CheckedAmount::Sum(OfferIncomeByMarket, "the offer income"), kWhat);
  return profit.FloorToInt();
}

void LevelStatistics::AddSpillPenalty(FixedQ32 amount) {
  const LevelConfig& config = RequireConfig(Config, "AddSpillPenalty");
  // A scale of zero or less counts as zero, which makes both the base and the amount per unit
  // zero.
  const FixedQ32 scale = config.SpillPenaltyScale.raw > 0
                             ? FixedQ32::FromQ16(config.SpillPenaltyScale)
                             : FixedQ32::Zero;
  // A penalty still at zero marks the first spill. With scale 1, a base of 100, 6 contracted
  // periods and 2 per unit, a first spill of 3 books 100 * 6/12 + 2 * 3 = 56; another spill of 3
  // adds just 6, giving 62.
  if (SpillPenalty == FixedQ32::Zero) {
    // The first spill of the level books a base, scaled by the contracted periods (twelve at
    // most).
    const FixedQ32 periods = MathUtil::Clamp64(FixedQ32::FromInt(config.InitialPeriodCount),
                                               FixedQ32::Zero, FixedQ32::FromInt(12));
    const FixedQ32 base = FixedQ16::MulToQ32(config.SpillPenaltyBase, config.SpillPenaltyScale);
    SpillPenalty =
        FixedQ32::Mul(FixedQ32::Mul(base, FixedQ32::Div(periods, FixedQ32::FromInt(12))), scale);
  }
  SpillPenalty =
      Add(SpillPenalty,
          CheckedAmount::Mul(FixedQ32::Mul(scale, FixedQ32::FromQ16(config.SpillPenaltyPerUnit)),
                             amount, "the spill penalty"),
          "the spill penalty");
}

bool LevelStatistics::RecordDayStart(SimulationContext& simulation, int32_t dayIndex) {
  // A day is recorded once. Without this return, a second call would add the previous day's
  // running totals again. Since the last recorded day starts at -1, a negative index also ends
  // here, before the cast to an unsigned type.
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
  // Set after the length checks, so a day refused there does not count as recorded.
  LastRecordedPeriod = dayIndex;

  StoredContentsByPeriod.at(day) = StoredFirstContent(state, simulation.RulesVersion());

  // The level's market list and the series can differ in length; markets beyond the shorter one
  // are not recorded.
  const std::size_t recordedMarkets =
      std::min({state.Markets.size(), MarketPriceByPeriod.size(), MarketPremiumByPeriod.size()});
  for (std::size_t m = 0; m < recordedMarkets; ++m) {
    const Market& market = *state.Markets[m];
    MarketPriceByPeriod[m].at(day) = market.SellingPrice();
    MarketPremiumByPeriod[m].at(day) = market.Premium;
  }

  MoneyByPeriod.at(day) = state.Money;
  constexpr std::string_view kNetWorth = "the net worth";
  // Money less everything owed: 1000 with a debt of 300, interest of 20 and a penalty of 50 gives
  // 630. Stored content is not valued.
  NetWorthByPeriod.at(day) =
      CheckedAmount::Sub(CheckedAmount::Sub(CheckedAmount::Sub(state.Money, state.Debt, kNetWorth),
                                            state.AccruedInterest, kNetWorth),
                         SpillPenalty, kNetWorth);

  // Turns three series into running totals by adding the previous day's total to what is booked
  // for this day. Spills of 5, 0 and 7 on days 0, 1 and 2 become 5, 5 and 12. This needs the days
  // recorded in order without gaps, as a skipped day would not carry the earlier total forward.
  if (dayIndex > 0) {
    SpillByPeriod.at(day) = Add(SpillByPeriod.at(day), SpillByPeriod.at(day - 1), "the spill");
    SpendingByPeriod.at(day) =
        Add(SpendingByPeriod.at(day), SpendingByPeriod.at(day - 1), "the spending");
    RevenueByPeriod.at(day) =
        Add(RevenueByPeriod.at(day), RevenueByPeriod.at(day - 1), "the revenue");
  }
  return true;
}

// Works on the final state, after the days have been recorded. A bonus is written when its
// condition holds and is otherwise left as it was, not reset to zero.
void LevelStatistics::ComputeResults(SimulationContext& simulation) {
  const LevelConfig& config = RequireConfig(Config, "ComputeResults");
  const LevelState& state = simulation.State();
  const int32_t rulesVersion = simulation.RulesVersion();

  // Without a definition, the depletion and clearance bonuses are skipped; the steps after this
  // block still run.
  if (state.Definition.has_value()) {
    FixedQ32 remainingFirst = FixedQ32::Zero;
    FixedQ32 remainingSecond = FixedQ32::Zero;
    for (const auto& store : state.Stores) {
      remainingFirst = Add(remainingFirst, store->Contents.First, "the content left");
      remainingSecond = Add(remainingSecond, store->Contents.Second, "the content left");
    }
    const bool emptyFirst = remainingFirst <= FixedQ32::Zero;
    // A level without a set-up asked for no stores.
    const int32_t firstAmount = state.Setup.has_value() ? state.Setup->FirstStoreAmount : 0;
    const int32_t secondAmount = state.Setup.has_value() ? state.Setup->SecondStoreAmount : 0;
    // The requested amount must be positive, as a level that never asked for this kind would
    // otherwise earn the bonus for stores that were empty from the start.
    if (emptyFirst && firstAmount > 0) {
      FirstDepletionBonus = FixedQ32::FromQ16(config.FirstDepletionBonusValue);
    }
    if (secondAmount > 0 && remainingSecond <= FixedQ32::Zero) {
      SecondDepletionBonus = FixedQ32::FromQ16(config.SecondDepletionBonusValue);
    }

    const FixedQ32 residual = FixedQ32::FromQ16(config.ResidualAmount);
    bool clearance = false;
    if (rulesVersion >= 12) {
      // Measures the storage as it is now and needs strictly less than the residual. With a
      // residual of 10 and exactly 10 stored there is no bonus here, while the older rule below
      // grants it for an entry of 10.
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

  // The entries are running totals, so one spill is counted again on later days. That makes the
  // sum unfit as a quantity, but here it matters only whether it is above zero.
  if (FixedQ32Extensions::Sum(SpillByPeriod) <= FixedQ32::Zero) {
    NoSpillBonus = FixedQ32::FromQ16(config.NoSpillBonusValue);
  }

  FixedQ32 secondTotal = FixedQ32::Zero;
  for (const auto& perDay : MarketSecondByPeriod) {
    secondTotal = Add(secondTotal, CheckedAmount::Sum(perDay, "the second kind taken up"),
                      "the second kind taken up");
  }
  SecondDeliveredTotal = secondTotal;

  const std::size_t markets = std::min(MarketPriceByPeriod.size(), MarketPremiumByPeriod.size());
  for (std::size_t m = 0; m < markets; ++m) {
    const std::vector<FixedQ16>& premiums = MarketPremiumByPeriod[m];
    for (std::size_t p = 0; p < premiums.size(); ++p) {
      const FixedQ16 price = MarketPriceByPeriod[m].at(p);
      // Only days with a positive premium compete. Prices of 50, 80 and 60 with premiums of 0, 0
      // and 5 give a peak of 60, provided the stored peak was lower.
      if (premiums[p].raw > 0 && price > PeakPremiumPrice) PeakPremiumPrice = price;
    }
  }

  // Refreshes the total that ComputeProfit subtracts. The flag follows last, so an exception in an
  // earlier step does not mark the results as computed.
  ComputeTotalSpending();
  ResultsComputed = true;
}

// Adds the fields listed below; whatever is not listed, such as the per-day series and
// TotalSpending, keeps this record's value. ComputeTotalSpending must therefore run again before
// ComputeProfit can reflect the merged spending.
LevelStatistics& LevelStatistics::MergeFrom(const LevelStatistics& other) {
  // Merged into a copy, so that a total that would leave its range changes nothing.
  LevelStatistics merged = *this;
// Both operands come from the unmerged records, so merging a record with itself doubles its
// totals. The field's name becomes part of the text passed to the checked addition.
#define LEVEL_STATISTICS_MERGE(name) merged.name = Add(name, other.name, "the total " #name);
#define LEVEL_STATISTICS_MERGE_ARRAY(name) MergeArray(merged.name, other.name, "the total " #name);
  LEVEL_STATISTICS_MERGE(DebtTotal)
  LEVEL_STATISTICS_MERGE(InterestTotal)
  LEVEL_STATISTICS_MERGE(SpillPenalty)
  LEVEL_STATISTICS_MERGE(PeriodCloseAmount)
  LEVEL_STATISTICS_MERGE(PeriodCloseFee)
  LEVEL_STATISTICS_MERGE(FirstDepletionBonus)
  LEVEL_STATISTICS_MERGE(SecondDepletionBonus)
  LEVEL_STATISTICS_MERGE(NoSpillBonus)
  LEVEL_STATISTICS_MERGE(ClearanceBonus)
  LEVEL_STATISTICS_MERGE(StorageAttachmentSpending)
  LEVEL_STATISTICS_MERGE(UnlockSpending)
  LEVEL_STATISTICS_MERGE_ARRAY(AttachmentUpgradeSpendingByLevel)
  LEVEL_STATISTICS_MERGE(DepotSpending)
  LEVEL_STATISTICS_MERGE_ARRAY(DepotUpgradeSpendingByLevel)
  LEVEL_STATISTICS_MERGE(DepotJoinSpending)
  LEVEL_STATISTICS_MERGE(WalkerSpending)
  LEVEL_STATISTICS_MERGE(MovingObjectSpending)
  LEVEL_STATISTICS_MERGE(RevealTimerSpending)
  LEVEL_STATISTICS_MERGE_ARRAY(LinkSpendingByLevel)
  LEVEL_STATISTICS_MERGE(NodeOptionSpending)
  LEVEL_STATISTICS_MERGE(TimedObjectSpending)
  LEVEL_STATISTICS_MERGE_ARRAY(TierSpendingByLevel)
  LEVEL_STATISTICS_MERGE_ARRAY(RevenueByMarket)
  LEVEL_STATISTICS_MERGE_ARRAY(QuantityByMarket)
  LEVEL_STATISTICS_MERGE_ARRAY(OfferIncomeByMarket)
#undef LEVEL_STATISTICS_MERGE_ARRAY
#undef LEVEL_STATISTICS_MERGE
  *this = std::move(merged);
  return *this;
}

}  // namespace simulation
