#pragma once

// LevelQuery: the read-only face of the running level for views and panels. It reads the level
// simulation that the level script runs and hands out its records (state, configuration,
// statistics) as const references, with the few derived values the level's HUD shows; nothing
// here changes the level. A query without a level (before set-up, after a failed start) answers
// HasLevel() false, and the record getters throw std::logic_error.
//
//   const LevelQuery& query = levelScript->Query();
//   if (query.HasLevel() && query.State().ExtensionsLeft > 0) ShowExtendButton();

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/command_result.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_state.h"
#include "simulation/model/level_statistics.h"
#include "simulation/model/recorded_command.h"

namespace simulation {
class LevelLink;
class LevelSimulation;
class LevelNode;
class Market;
}  // namespace simulation

namespace frontend {

class LevelQuery {
 public:
  LevelQuery() = default;
  explicit LevelQuery(const simulation::LevelSimulation* simulation) : simulation_(simulation) {}

  bool HasLevel() const { return simulation_ != nullptr; }
  const simulation::LevelState& State() const;
  const simulation::LevelConfig& Config() const;
  // Null when the level keeps no statistics.
  const simulation::LevelStatistics* Statistics() const;

  // The level's time: the ticks run since it began.
  int32_t Tick() const;
  simulation::FixedQ32 Money() const;
  // The period number, from 1.
  int32_t PeriodNumber() const;
  // The 0-based index of the current period.
  int32_t PeriodIndex() const;
  // The 0-based index of the current day (the per-day statistics' index).
  int32_t DayIndex() const;
  bool IsFinished() const;
  // The player asked the level to end (command 1): its ending runs or is about to.
  bool IsEndingRequested() const;
  // Replayed from a log: commands come from the log, not from the player.
  bool IsStrict() const;
  bool IsRecording() const;
  // The state digest (the one levelsim prints).
  uint64_t Digest() const;
  // The level as a recording up to now: its inputs, the commands recorded so far, the tick as
  // its end and, when the level keeps statistics, its results; null when it records nothing.
  std::shared_ptr<const simulation::RecordedLevel> Recording() const;
  // The recorded commands of one code, in recorded order (a replay's recorder holds the whole
  // log from its start); empty when the level records nothing.
  std::vector<simulation::RecordedCommand> RecordedCommandsOf(simulation::CommandType code) const;
  // The reveal radius of a reveal timer placed with the amount (its tool's ring).
  simulation::FixedQ16 GetRevealRadius(simulation::FixedQ16 amount) const;

  // ---- The placement tools' tests (each the one its command applies; placement_tools.h maps
  // the tools' names to these) ----
  bool CanAffordWalker() const;
  bool CanPlaceWalkerAt(simulation::FixedQ16 x) const;
  bool CanAffordMovingObject() const;
  bool CanAffordAttachment() const;
  bool IsValidAttachmentPosition(simulation::FixedQ16 x) const;
  bool CanAffordDepot() const;
  bool CanPlaceDepotAt(simulation::FixedQ16 x) const;
  // The first depot price; std::out_of_range when the configuration lists none.
  simulation::FixedQ16 GetDepotBuildPrice() const;
  bool CanAffordTimedObject() const;
  simulation::FixedQ16 GetWagonPrice() const;
  bool IsValidWagonPosition(simulation::FixedQ16 x) const;
  bool IsWagonLimitReached() const;
  int32_t CountWagons() const;
  // Market actions (151 to 154): the wagons serving the market, and whether this tick's queue
  // takes the action (mode 2 sends a wagon, mode 1 calls one back).
  int32_t CountWagonsForMarket(const simulation::Market& market) const;
  bool CanQueueMarketAction(const simulation::Market& market, int32_t mode) const;
  bool IsSingleModeConfigured() const;
  // Tiers (155): the configured number, whether all are bought, the next one's cost.
  int32_t GetTierLimit() const;
  bool IsTierLimitReached() const;
  simulation::FixedQ16 GetNextTierCost() const;
  bool CanAffordNextTier() const;
  // Reveal timers (402): the price of a marker's charge.
  simulation::FixedQ32 ComputeHelperPrice(simulation::FixedQ16 amount) const;
  // Overtime (600): the level's time in seconds, the end of the first `count` periods
  // (std::logic_error outside 1 to the period count), and whether the level runs in its
  // extension.
  simulation::FixedQ16 Time() const;
  simulation::FixedQ16 GetPeriodsLength(int32_t count) const;
  bool IsInOvertime() const;
  // Loans (2): one more loan, or `count` more, stays within the cap of 100 loan amounts; the
  // debt with its accrued interest.
  bool CanTakeLoan() const;
  bool CanTakeLoans(int32_t count) const;
  simulation::FixedQ32 GetDebtWithInterest() const;
  // The offer (610, 611): its current sum (0 once it closed or was taken).
  int32_t OfferAmount() const;
  // What the contract still pays, a raw FixedQ16 value.
  simulation::FixedQ16 RemainingContractValue() const;
  // Link upgrades (301): whether the link is at its top level, the next level's cost.
  bool IsLinkAtMaxLevel(const simulation::LevelLink& link) const;
  simulation::FixedQ16 GetLinkUpgradeCost(const simulation::LevelLink& link) const;
  // Storage attachments (101, 102): the unlock offered and its price, whether this attachment
  // may be unlocked, and its next upgrade.
  bool IsAttachmentUnlockOffered() const;
  bool CanUnlockAttachment(const simulation::StorageAttachment& attachment) const;
  bool CanAffordAttachmentUnlock() const;
  simulation::FixedQ16 AttachmentUnlockPrice() const;
  bool IsAttachmentAtMaxLevel(const simulation::StorageAttachment& attachment) const;
  bool CanAffordAttachmentUpgrade(const simulation::StorageAttachment& attachment) const;
  simulation::FixedQ16 GetAttachmentUpgradePrice(
      const simulation::StorageAttachment& attachment) const;
  // Depots (201, 202): their top level and next upgrade, and joins.
  int32_t GetDepotMaxLevel() const;
  bool IsDepotAtMaxLevel(const simulation::Depot& depot) const;
  bool CanAffordDepotUpgrade(const simulation::Depot& depot) const;
  simulation::FixedQ16 GetDepotUpgradePrice(const simulation::Depot& depot) const;
  bool CanJoinDepots(const simulation::Depot& a, const simulation::Depot& b) const;
  bool CanAffordDepotJoin() const;

  // ---- The node views' tests (links dragged from a node, the node option held on it) ----
  // The first unmarked node within the snap radius of the level point, or null.
  const simulation::LevelNode* FindNodeNear(simulation::FixedVector2 point) const;
  // What command 300 would charge for a link from the node to the point.
  simulation::FixedQ16 GetLinkBuildCost(const simulation::LevelNode& node,
                                        simulation::FixedVector2 point) const;
  // Why command 300 would refuse that link, its money aside; None when it would build it.
  simulation::CommandRefusal CheckLinkFromNode(const simulation::LevelNode& node,
                                               simulation::FixedVector2 point) const;
  bool IsNodeOptionEnabled() const;
  bool CanAffordNodeOption() const;
  // Deposits convert the first kind into the second; nodes' draws make deposits grow.
  bool HasConversions() const;
  bool HasDrawGrowth() const;

 private:
  const simulation::LevelSimulation& Level() const;

  const simulation::LevelSimulation* simulation_ = nullptr;
};

}  // namespace frontend
