/*
 * Answers questions about the running level by forwarding each one to the level simulation behind
 * a single stored pointer. Every method here first goes through Level(), which turns a null
 * pointer into an exception, so callers test HasLevel() beforehand. Nothing is cached: an answer
 * holds for the moment of the call and can differ after the next tick or command. Most methods
 * pass the simulation's answer on unchanged; the period index, the remaining contract value, the
 * recording and the filtered command list are worked out or assembled here.
 */
#include "frontend/level/level_query.h"

#include <stdexcept>

#include "simulation/level/level_digest.h"
#include "simulation/level/level_simulation.h"

namespace frontend {

// The one place where the pointer is dereferenced. The query does not own the simulation, so the
// simulation must outlive the query and the references handed out through it. A new method should
// fetch the level here too, or it loses the check for a missing level.
const simulation::LevelSimulation& LevelQuery::Level() const {
  if (simulation_ == nullptr) throw std::logic_error("LevelQuery: no level is running");
  return *simulation_;
}

const simulation::LevelState& LevelQuery::State() const { return Level().State(); }
const simulation::LevelConfig& LevelQuery::Config() const { return Level().Config(); }
// Null here means a level that keeps no statistics; with no level at all the call throws instead
// of returning null.
const simulation::LevelStatistics* LevelQuery::Statistics() const { return Level().Statistics(); }
int32_t LevelQuery::Tick() const { return Level().State().Tick; }
simulation::FixedQ32 LevelQuery::Money() const { return Level().State().Money; }
int32_t LevelQuery::PeriodNumber() const { return Level().CurrentPeriodNumber(); }
// Turns the number counted from 1 into an array index: period 3 gives 2 and period 1 gives 0. A
// number of 0 or less also gives 0, so the result is never negative.
int32_t LevelQuery::PeriodIndex() const {
  const int32_t number = Level().CurrentPeriodNumber();
  return number > 0 ? number - 1 : 0;
}
int32_t LevelQuery::DayIndex() const { return Level().DayIndex(); }
bool LevelQuery::IsFinished() const { return Level().State().IsFinished; }
bool LevelQuery::IsEndingRequested() const { return Level().IsEndingRequested(); }
bool LevelQuery::IsStrict() const { return Level().IsStrict(); }
bool LevelQuery::IsRecording() const { return Level().IsRecording(); }
uint64_t LevelQuery::Digest() const { return simulation::LevelDigest(Level()); }

// Builds a new object on each call, so a caller that needs the same recording twice should keep
// the pointer.
std::shared_ptr<const simulation::RecordedLevel> LevelQuery::Recording() const {
  const simulation::LevelSimulation& level = Level();
  if (level.Recorder() == nullptr) return nullptr;
  // The results are read only when the level keeps statistics; otherwise a default-constructed
  // results record takes their place, and the recording is still returned.
  auto recording =
      std::make_shared<simulation::RecordedLevel>(simulation::RecordedLevel::FromRecorder(
          *level.Recorder(), level.State().ContractPrice,
          level.HasStatistics() ? simulation::RecordedLevelResults::Of(level)
                                : simulation::RecordedLevelResults{}));
  // FromRecorder is passed the recorder, the contract price and the results but not the current
  // tick, so the end is set here. A recording taken at tick 500 ends at 500, even if the level
  // runs on afterwards.
  recording->EndTick = level.State().Tick;
  return recording;
}

bool LevelQuery::CanTakeLoan() const { return Level().CanTakeLoan(); }
bool LevelQuery::CanTakeLoans(int32_t count) const { return Level().CanTakeLoans(count); }
simulation::FixedQ32 LevelQuery::GetDebtWithInterest() const {
  return Level().GetDebtWithInterest();
}
int32_t LevelQuery::OfferAmount() const { return Level().OfferAmount(); }
// The simulation returns the bare stored number of a fixed-point value. FromRaw wraps it as it is;
// converting it as a whole number would scale it a second time.
simulation::FixedQ16 LevelQuery::RemainingContractValue() const {
  return simulation::FixedQ16::FromRaw(Level().GetRemainingContractValue());
}

// For walkers, attachments and depots, money and position are separate questions. A true answer to
// one says nothing about the other, so a tool has to ask both.
bool LevelQuery::CanAffordWalker() const { return Level().CanAffordWalker(); }
bool LevelQuery::CanPlaceWalkerAt(simulation::FixedQ16 x) const {
  return Level().CanPlaceWalkerAt(x);
}
bool LevelQuery::CanAffordMovingObject() const { return Level().CanAffordMovingObject(); }
bool LevelQuery::CanAffordAttachment() const { return Level().CanAffordAttachment(); }
bool LevelQuery::IsValidAttachmentPosition(simulation::FixedQ16 x) const {
  return Level().IsValidAttachmentPosition(x);
}
bool LevelQuery::CanAffordDepot() const { return Level().CanAffordDepot(); }
bool LevelQuery::CanPlaceDepotAt(simulation::FixedQ16 x) const {
  return Level().CanPlaceDepotAt(x);
}
simulation::FixedQ16 LevelQuery::GetDepotBuildPrice() const { return Level().GetDepotBuildPrice(); }
bool LevelQuery::CanAffordTimedObject() const { return Level().CanAffordTimedObject(); }
simulation::FixedQ16 LevelQuery::GetWagonPrice() const { return Level().GetWagonPrice(); }
bool LevelQuery::IsValidWagonPosition(simulation::FixedQ16 x) const {
  return Level().IsValidWagonPosition(x);
}
bool LevelQuery::IsWagonLimitReached() const { return Level().IsWagonLimitReached(); }
int32_t LevelQuery::CountWagons() const { return Level().CountWagons(); }
int32_t LevelQuery::CountWagonsForMarket(const simulation::Market& market) const {
  return Level().CountWagonsForMarket(market);
}
bool LevelQuery::CanQueueMarketAction(const simulation::Market& market, int32_t mode) const {
  return Level().CanQueueMarketAction(market, mode);
}
bool LevelQuery::IsSingleModeConfigured() const { return Level().IsSingleModeConfigured(); }
int32_t LevelQuery::GetTierLimit() const { return Level().GetTierLimit(); }
bool LevelQuery::IsTierLimitReached() const { return Level().IsTierLimitReached(); }
simulation::FixedQ16 LevelQuery::GetNextTierCost() const { return Level().GetNextTierCost(); }
bool LevelQuery::CanAffordNextTier() const { return Level().CanAffordNextTier(); }
std::vector<simulation::RecordedCommand> LevelQuery::RecordedCommandsOf(
    simulation::CommandType code) const {
  std::vector<simulation::RecordedCommand> commands;
  // Fetched before the recorder test, so a missing level throws while a level without a recorder
  // gives an empty list.
  const simulation::LevelSimulation& level = Level();
  if (level.Recorder() == nullptr) return commands;
  for (const simulation::RecordedCommand& c : level.Recorder()->Commands) {
    // The log stores codes as plain integers, hence the cast. Matches are copied in log order: for
    // codes 300, 2, 300 a request for 300 returns the first and third entries.
    if (c.Code == static_cast<int32_t>(code)) commands.push_back(c);
  }
  return commands;
}
simulation::FixedQ16 LevelQuery::GetRevealRadius(simulation::FixedQ16 amount) const {
  return Level().GetRevealRadius(amount);
}
simulation::FixedQ32 LevelQuery::ComputeHelperPrice(simulation::FixedQ16 amount) const {
  return Level().ComputeHelperPrice(amount);
}
simulation::FixedQ16 LevelQuery::Time() const { return Level().Time(); }
simulation::FixedQ16 LevelQuery::GetPeriodsLength(int32_t count) const {
  return Level().GetPeriodsLength(count);
}
bool LevelQuery::IsInOvertime() const { return Level().IsInOvertime(); }
bool LevelQuery::IsLinkAtMaxLevel(const simulation::LevelLink& link) const {
  return Level().IsLinkAtMaxLevel(link);
}
simulation::FixedQ16 LevelQuery::GetLinkUpgradeCost(const simulation::LevelLink& link) const {
  return Level().GetLinkUpgradeCost(link);
}

bool LevelQuery::IsAttachmentUnlockOffered() const { return Level().IsAttachmentUnlockOffered(); }
bool LevelQuery::CanUnlockAttachment(const simulation::StorageAttachment& attachment) const {
  return Level().CanUnlockAttachment(attachment);
}
bool LevelQuery::CanAffordAttachmentUnlock() const { return Level().CanAffordAttachmentUnlock(); }
simulation::FixedQ16 LevelQuery::AttachmentUnlockPrice() const {
  return Level().AttachmentUnlockPrice();
}
bool LevelQuery::IsAttachmentAtMaxLevel(const simulation::StorageAttachment& attachment) const {
  return Level().IsAttachmentAtMaxLevel(attachment);
}
bool LevelQuery::CanAffordAttachmentUpgrade(const simulation::StorageAttachment& attachment) const {
  return Level().CanAffordAttachmentUpgrade(attachment);
}
simulation::FixedQ16 LevelQuery::GetAttachmentUpgradePrice(
    const simulation::StorageAttachment& attachment) const {
  return Level().GetAttachmentUpgradePrice(attachment);
}
int32_t LevelQuery::GetDepotMaxLevel() const { return Level().GetDepotMaxLevel(); }
bool LevelQuery::IsDepotAtMaxLevel(const simulation::Depot& depot) const {
  return Level().IsDepotAtMaxLevel(depot);
}
bool LevelQuery::CanAffordDepotUpgrade(const simulation::Depot& depot) const {
  return Level().CanAffordDepotUpgrade(depot);
}
simulation::FixedQ16 LevelQuery::GetDepotUpgradePrice(const simulation::Depot& depot) const {
  return Level().GetDepotUpgradePrice(depot);
}
bool LevelQuery::CanJoinDepots(const simulation::Depot& a, const simulation::Depot& b) const {
  return Level().CanJoinDepots(a, b);
}
// Takes no depots, so at a given moment the answer is the same for any pair; whether two
// particular depots fit together is CanJoinDepots' question.
bool LevelQuery::CanAffordDepotJoin() const { return Level().CanAffordDepotJoin(); }

const simulation::LevelNode* LevelQuery::FindNodeNear(simulation::FixedVector2 point) const {
  return Level().FindNodeNear(point);
}
simulation::FixedQ16 LevelQuery::GetLinkBuildCost(const simulation::LevelNode& node,
                                                  simulation::FixedVector2 point) const {
  return Level().GetLinkBuildCost(node, point);
}
// Since money is left out of this check, a None result does not mean the link can be paid for. The
// cost comes from GetLinkBuildCost as FixedQ16, while Money() is FixedQ32, so comparing them
// involves two fixed-point types.
simulation::CommandRefusal LevelQuery::CheckLinkFromNode(const simulation::LevelNode& node,
                                                         simulation::FixedVector2 point) const {
  return Level().CheckLinkFromNode(node, point);
}
bool LevelQuery::IsNodeOptionEnabled() const { return Level().IsNodeOptionEnabled(); }
bool LevelQuery::CanAffordNodeOption() const { return Level().CanAffordNodeOption(); }
bool LevelQuery::HasConversions() const { return Level().HasConversions(); }
bool LevelQuery::HasDrawGrowth() const { return Level().HasDrawGrowth(); }

}  // namespace frontend
