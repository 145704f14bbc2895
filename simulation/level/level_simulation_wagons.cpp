// Wagons and the market actions: buying a wagon (150), the actions that send a wagon to a
// market or call one back (151 to 154, recorded as 156 at the start of the next tick), the
// tier's wagon values, the transfers, and the wagon step of the tick with its planner.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "simulation/core/wrapping.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/command_type.h"
#include "simulation/model/level_object_lookup.h"
#include "simulation/model/math_util.h"
#include "simulation/model/model_exceptions.h"

namespace simulation {

namespace {

// The codes of the market actions: 151 send to market 0, 152 call back from market 0, 153
// send to market 1, 154 call back from market 1.
int32_t MarketActionCode(int32_t marketIndex, int32_t mode) {
  // Any index other than 0 falls on the second pair of codes. Market 1 with a call back gives 151
  // + 2 + 1 = 154, and market 0 with a send gives plain 151.
  return static_cast<int32_t>(CommandType::SendToMarket0) + 2 * (marketIndex != 0 ? 1 : 0) +
         (mode == LevelSimulation::MarketSendMode ? 0 : 1);
}

// The arguments of the market-action record (156) of one queued entry.
std::vector<int32_t> MarketActionsArgs(const QueuedMarketAction& entry) {
  // The code and the count go in as raw fixed-point values, in the same form as the x argument of
  // command 150.
  return {FixedQ16::FromInt(entry.Code).raw, FixedQ16::FromInt(entry.Count).raw};
}

}  // namespace

// Writes one record per queued entry, in the order queued. The entries already hold runs of equal
// actions, so three sends to one market in a row become a single record with count 3.
void LevelSimulationInternals::FlushQueuedMarketActions(S& s) {
  auto& queued = s.queuedMarketActions_;
  for (std::size_t i = 0; i < queued.size(); ++i) {
    const QueuedMarketAction entry = queued[i];
    s.RecordCommandNoTarget(CommandType::MarketActions, MarketActionsArgs(entry));
  }
  // An empty queue makes room for two new codes, which is what CanQueueMarketAction counts.
  queued.clear();
}

// Works on a copy of the log, so neither the recorder nor the queue changes and the later flush
// still writes the same entries once. Without a recorder the result is an empty list.
std::vector<RecordedCommand> LevelSimulation::RecordedCommandsWithQueued() const {
  if (recorder_ == nullptr) return {};
  std::vector<RecordedCommand> commands = recorder_->Commands;
  // As the flush would record them: only while recording, stamped with the current tick.
  if (!isRecording_) return commands;
  for (const QueuedMarketAction& entry : queuedMarketActions_) {
    commands.emplace_back(levelState_->Tick, static_cast<int32_t>(CommandType::MarketActions), -1,
                          MarketActionsArgs(entry));
  }
  return commands;
}

// Ids 1 and 2 are each other's partner. Id 0 maps to itself and every other id maps to 3, so 3 is
// its own partner too; CountMarketActionWagons has to allow for that.
int32_t LevelSimulation::OtherMarketId(int32_t code) {
  switch (code) {
    case 0:
      return 0;
    case 1:
      return 2;
    case 2:
      return 1;
    default:
      return 3;
  }
}

// Picks the fullest wagon with this code, or null if none has it. The comparison is strict, so of
// equal loads the first in the list wins: loads 4, 9, 9 give the second wagon. A replay depends on
// this order.
TimedObject* LevelSimulation::FindWagonToSend(int32_t code) const {
  TimedObject* best = nullptr;
  for (const auto& wagon : levelState_->TimedObjects) {
    if (wagon->MarketCode != code) continue;
    if (best == nullptr || wagon->Contents.First > best->Contents.First) best = wagon.get();
  }
  return best;
}

// The mirror of FindWagonToSend: the emptiest wagon with this code is called back, so the fuller
// ones stay assigned. Equal loads again go to the first in the list.
TimedObject* LevelSimulation::FindWagonToCallBack(int32_t code) const {
  TimedObject* best = nullptr;
  for (const auto& wagon : levelState_->TimedObjects) {
    if (wagon->MarketCode != code) continue;
    if (best == nullptr || wagon->Contents.First < best->Contents.First) best = wagon.get();
  }
  return best;
}

// Merges an action into the last entry only, which keeps the order of actions intact. Two sends to
// market 0 and one call back become {151, 2} and {152, 1}; a further 151 is not merged into the
// first entry but throws, as both places are taken.
void LevelSimulation::QueueMarketActionRecord(int32_t code) {
  if (!queuedMarketActions_.empty() && queuedMarketActions_.back().Code == code) {
    queuedMarketActions_.back().Count = WrapAdd32(queuedMarketActions_.back().Count, 1);
    return;
  }
  if (queuedMarketActions_.size() > 1) {
    throw std::runtime_error("market action " + CommandTypeName(code) +
                             " refused: two other market actions are already queued this tick");
  }
  QueuedMarketAction entry;
  entry.Code = code;
  entry.Count = 1;
  queuedMarketActions_.push_back(entry);
}

// Does one action at once and returns the wagon it moved. Null means that nothing changed: another
// market has accepted an offer, no wagon fits, or the mode is unknown. With skipQueueing set the
// action leaves no entry for the log.
TimedObject* LevelSimulation::PerformMarketAction(Market& market, int32_t mode, bool skipQueueing) {
  for (const auto& m : levelState_->Markets) {
    if (m.get() != &market && m->OfferAccepted) return nullptr;
  }
  const int32_t index = IndexInList(levelState_->Markets, &market);
  const int32_t id = MarketIdOfIndex(index);
  TimedObject* wagon = nullptr;
  if (mode == MarketCallBackMode) {
    wagon = FindWagonToCallBack(id);
    if (wagon == nullptr) return nullptr;
    // Queued before the wagon changes, because the queueing can throw; the wagon then still has
    // its old code.
    if (!skipQueueing) QueueMarketActionRecord(MarketActionCode(index, mode));
    wagon->AssignMarket(0);
  } else if (mode == MarketSendMode) {
    wagon = FindWagonToSend(0);
    // Free wagons are used up first. Only when none is left does the send take the fullest wagon
    // assigned to the other market.
    if (wagon == nullptr) wagon = FindWagonToSend(OtherMarketId(id));
    if (wagon == nullptr) return nullptr;
    if (!skipQueueing) QueueMarketActionRecord(MarketActionCode(index, mode));
    wagon->AssignMarket(id);
  } else {
    return nullptr;
  }
  // Raised after the new code is set, so a handler sees the wagon with its new assignment.
  TimedObjectRouted.RaiseWith(this, [&] { return TimedObjectEventArgs{wagon}; });
  return wagon;
}

// --- command 150 and the wagon queries ---

FixedQ16 LevelSimulation::GetWagonPrice() const { return config_->WagonPrice; }

// Money equal to the price is enough.
bool LevelSimulation::CanAffordTimedObject() const {
  return levelState_->Money >= Widen(config_->WagonPrice);
}

// A wagon must keep at least half of MarketInset from each market. With an inset of 10, a distance
// of 4.9 is refused and exactly 5 is allowed.
bool LevelSimulation::IsValidWagonPosition(FixedQ16 x) const {
  if (!IsWithinHorizontalBounds(x)) return false;
  const FixedQ16 least = FixedQ16::Div(config_->MarketInset, FixedQ16::FromInt(2));
  for (const auto& market : levelState_->Markets) {
    if (FixedQ16::Abs(market->X - x) < least) return false;
  }
  return true;
}

int32_t LevelSimulation::CountWagons() const {
  return static_cast<int32_t>(levelState_->TimedObjects.size());
}

// The configured limit is cut to a whole number first, so 8.5 allows eight wagons.
bool LevelSimulation::IsWagonLimitReached() const {
  return CountWagons() >= config_->MaxWagons.FloorToInt();
}

// Counts by the wagon's code, not by where it is: an assigned wagon still loading at a depot is
// included. A market outside the first two is a caller's error and throws.
int32_t LevelSimulation::CountWagonsForMarket(const Market& market) const {
  const int32_t index = IndexInList(levelState_->Markets, &market);
  if (index != 0 && index != 1) {
    throw std::invalid_argument("CountWagonsForMarket: the market is neither market 0 nor 1");
  }
  const int32_t code = MarketIdOfIndex(index);
  int32_t count = 0;
  for (const auto& wagon : levelState_->TimedObjects) {
    if (wagon->MarketCode == code) ++count;
  }
  return count;
}

bool LevelSimulation::IsSingleModeConfigured() const {
  return config_->WagonMode.FloorToInt() == 1;
}

// The null test lets the first attachment in even at distance 0, when it could not beat the
// starting value. At equal distances the earlier one is kept. Null means the level has no
// attachments.
StorageAttachment* LevelSimulation::FindFarthestAttachment(FixedQ16 x) const {
  StorageAttachment* best = nullptr;
  FixedQ16 farthest;
  for (const auto& attachment : levelState_->StorageAttachments) {
    const FixedQ16 distance = FixedQ16::Abs(attachment->X - x);
    if (best == nullptr || distance > farthest) {
      best = attachment.get();
      farthest = distance;
    }
  }
  return best;
}

// Makes the wagon without charging or recording; PlaceTimedObject does both around it. Null means
// that a check failed before anything was changed.
TimedObject* LevelSimulationInternals::CreateTimedObject(S& s, FixedQ16 x) {
  if (!s.IsValidWagonPosition(x) || s.IsWagonLimitReached()) return nullptr;
  const LevelConfig& c = *s.config_;
  auto wagon = std::make_unique<TimedObject>(&s, x);
  if (StorageAttachment* farthest = s.FindFarthestAttachment(x)) {
    wagon->SetTargetAttachment(farthest->Id);
  }
  // Free, with no target; TargetX keeps the attachment's x.
  wagon->AssignMarket(0);
  // Drawn only after the checks have passed, so a refused wagon takes no number from the level's
  // random sequence. An extra or missing draw would shift the later ones in a replay.
  wagon->Offset = s.levelState_->Random.NextFixed(-c.WagonOffsetRange, c.WagonOffsetRange);
  // Past the interval, so the wagon decides in its first tick.
  wagon->DecisionTimer = FixedQ16::Mul(FixedQ16::FromInt(2), c.WagonDecisionInterval);
  // The reference stays good after the move below, since moving the pointer into the list leaves
  // the wagon itself where it is.
  TimedObject& created = *wagon;
  // The event comes before the wagon is in the list.
  s.TimedObjectCreated.RaiseWith(&s, [&] { return TimedObjectEventArgs{&created}; });
  s.levelState_->TimedObjects.push_back(std::move(wagon));
  return &created;
}

// Checks money, then position, then the limit, and reports the first that fails. Only the lack of
// money goes through RefuseOrThrow; the other two are always returned as refusals.
CommandResult LevelSimulation::PlaceTimedObject(FixedQ16 x) {
  using Internals = LevelSimulationInternals;
  if (!CanAffordTimedObject()) {
    return Internals::RefuseOrThrow<InvalidCommandException>(*this, CommandType::PlaceTimedObject,
                                                             CommandRefusal::NotEnoughMoney);
  }
  if (!IsValidWagonPosition(x)) return CommandResult::Refuse(CommandRefusal::PositionTaken);
  if (IsWagonLimitReached()) return CommandResult::Refuse(CommandRefusal::WagonLimitReached);
  const auto charge =
      Internals::PrepareCharge(*this, config_->WagonPrice, &LevelStatistics::TimedObjectSpending);
  // The position and the limit were checked just above with the same tests that CreateTimedObject
  // makes, so the result is not null here. Dropping one of those checks would make this
  // dereference invalid.
  TimedObject& wagon = *Internals::CreateTimedObject(*this, x);
  RecordCommandNoTarget(CommandType::PlaceTimedObject, {x.raw});
  const CommandResult paid = Internals::Pay(*this, charge);
  TimedObjectBought.RaiseWith(this, [&] { return TimedObjectEventArgs{&wagon, paid.Cost()}; });
  MoneySpent.RaiseWith(this, [&] {
    return SpendingEventArgs(FixedVector2(wagon.X, FixedQ16::Zero).ToPacked(), paid.Cost());
  });
  // The new wagon was appended, so its index is the last one: with four wagons after the purchase
  // it is 3.
  return paid.WithCreated(CountWagons() - 1);
}

// --- commands 151 to 154 and 156 ---

bool LevelSimulation::CanQueueMarketAction(const Market& market, int32_t mode) const {
  // With fewer than two entries any code fits. With two, only a repeat of the last one does: after
  // 151 and 154, another 154 is accepted and another 151 is not. This is the same rule by which
  // QueueMarketActionRecord throws.
  const int32_t code = MarketActionCode(IndexInList(levelState_->Markets, &market), mode);
  return queuedMarketActions_.size() < 2 || queuedMarketActions_.back().Code == code;
}

// Wrong arguments throw, while the states a player can run into come back as refusals, apart from
// the full queue. Success means that the wagon has already been reassigned; only the record waits
// for the flush.
CommandResult LevelSimulation::QueueMarketAction(Market& market, int32_t mode) {
  const int32_t index = IndexInList(levelState_->Markets, &market);
  if (index < 0) throw std::invalid_argument("QueueMarketAction: the market is not of this level");
  if (mode != MarketSendMode && mode != MarketCallBackMode) {
    throw std::invalid_argument("QueueMarketAction: mode " + std::to_string(mode) +
                                " is neither a send (2) nor a call-back (1)");
  }
  const auto command = static_cast<CommandType>(MarketActionCode(index, mode));
  if (!CanQueueMarketAction(market, mode)) {
    // The one refusal that throws in every mode: the log keeps two codes per tick at most.
    throw std::runtime_error(
        LevelSimulationInternals::RefusalMessage(command, CommandRefusal::MarketActionsFull));
  }
  for (const auto& m : levelState_->Markets) {
    // PerformMarketAction makes the same test, but answers null for this and for a missing wagon
    // alike. Testing here first gives the two cases their own refusals.
    if (m.get() != &market && m->OfferAccepted) {
      return CommandResult::Refuse(CommandRefusal::MarketActionsStopped);
    }
  }
  if (PerformMarketAction(market, mode, false) == nullptr) {
    return CommandResult::Refuse(CommandRefusal::NoWagonToRoute);
  }
  return CommandResult::Accept();
}

// The code is looked at before the count, so a record with both wrong is reported as an unknown
// action.
CommandRefusal LevelSimulation::CheckMarketActions(int32_t code, int32_t count) {
  if (code < static_cast<int32_t>(CommandType::SendToMarket0) ||
      code > static_cast<int32_t>(CommandType::CallBackFromMarket1)) {
    return CommandRefusal::UnknownMarketAction;
  }
  if (count < 1) return CommandRefusal::NoMarketActionCount;
  return CommandRefusal::None;
}

// Splits a recorded code into market and mode and hands over to the other overload. Code 153 has
// offset 2, so market 1 and, being even, a send; 152 has offset 1, so market 0 and a call back.
CommandResult LevelSimulation::QueueMarketActionRepeated(int32_t code, int32_t count) {
  if (const CommandRefusal refusal = CheckMarketActions(code, count);
      refusal != CommandRefusal::None) {
    return CommandResult::Refuse(refusal);
  }
  const int32_t offset = code - static_cast<int32_t>(CommandType::SendToMarket0);
  const std::size_t index = offset < 2 ? 0 : 1;
  // A valid code for a market that this level does not have throws instead of being refused.
  if (index >= levelState_->Markets.size()) {
    throw std::out_of_range("QueueMarketActionRepeated: action " + std::to_string(code) +
                            " is for market " + std::to_string(index) + ", and the level has " +
                            std::to_string(levelState_->Markets.size()));
  }
  return QueueMarketActionRepeated(*levelState_->Markets[index],
                                   offset % 2 == 0 ? MarketSendMode : MarketCallBackMode, count);
}

CommandResult LevelSimulation::QueueMarketActionRepeated(Market& market, int32_t mode,
                                                         int32_t count) {
  const int32_t index = IndexInList(levelState_->Markets, &market);
  if (index < 0) {
    throw std::invalid_argument("QueueMarketActionRepeated: the market is not of this level");
  }
  if (mode != MarketSendMode && mode != MarketCallBackMode) {
    throw std::invalid_argument("QueueMarketActionRepeated: mode " + std::to_string(mode) +
                                " is neither a send (2) nor a call-back (1)");
  }
  if (count < 1) return CommandResult::Refuse(CommandRefusal::NoMarketActionCount);
  // Refused where the single action would be, before anything changes: a record accepted
  // having done less than it says would replay to another level than the one it came from.
  if (!CanQueueMarketAction(market, mode)) {
    return CommandResult::Refuse(CommandRefusal::MarketActionsFull);
  }
  for (const auto& m : levelState_->Markets) {
    if (m.get() != &market && m->OfferAccepted) {
      return CommandResult::Refuse(CommandRefusal::MarketActionsStopped);
    }
  }
  // All or nothing: if five are asked for and four can be moved, none is. With this check and the
  // ones above passed, the loop below can ignore the result of each single action.
  if (CountMarketActionWagons(index, mode) < count) {
    return CommandResult::Refuse(CommandRefusal::NoWagonToRoute);
  }
  // Each time choosing anew, and queued again, so that a replay that records records the same.
  for (int32_t i = 0; i < count; ++i) PerformMarketAction(market, mode, false);
  return CommandResult::Accept();
}

// Tells how many times in a row PerformMarketAction would find a wagon. For a send with two free
// wagons, three at the other market and four already at this one the answer is 5, as a send does
// not take the market's own wagons.
int32_t LevelSimulation::CountMarketActionWagons(int32_t marketIndex, int32_t mode) const {
  const int32_t id = MarketIdOfIndex(marketIndex);
  const int32_t other = OtherMarketId(id);
  int32_t own = 0;
  int32_t free = 0;
  int32_t others = 0;
  for (const auto& wagon : levelState_->TimedObjects) {
    if (wagon->MarketCode == id) ++own;
    if (wagon->MarketCode == 0) ++free;
    if (wagon->MarketCode == other) ++others;
  }
  // Each call back frees one of the market's own wagons and none joins them, so their number is
  // the limit.
  if (mode == MarketCallBackMode) return own;
  // A send takes a free wagon, or with none left one of the other market's; a market whose id
  // is its own other (beyond the first two) keeps finding the wagon it has just sent.
  if (other == id) return free + others == 0 ? 0 : std::numeric_limits<int32_t>::max();
  return free + others;
}

// --- the tier's wagon values ---

void LevelSimulation::ThrowTierEntry(const Q16Array& table, const char* name) const {
  // Every path through this method ends in an exception, so a caller needs no value to return
  // after it.
  if (table.empty()) throw std::out_of_range(std::string(name) + " is empty");
  // at() reports the negative tier as the look-up's range error.
  static_cast<void>(table.at(static_cast<std::size_t>(int64_t{levelState_->TierCounter})));
  throw std::out_of_range(std::string(name) + ": no entry for tier " +
                          std::to_string(levelState_->TierCounter));
}

// Falls below zero if the load is above the current tier's capacity.
FixedQ16 LevelSimulation::GetWagonFreeCapacity(const TimedObject& wagon) const {
  return GetTierCapacity() - wagon.Contents.First.ToQ16();
}

// A load of 30 with a capacity of 40 gives 0.75. The capacity of the tier is the divisor, so it
// must not be zero.
FixedQ16 LevelSimulation::GetWagonFillShare(const TimedObject& wagon) const {
  return FixedQ16::Div(wagon.Contents.First.ToQ16(), GetTierCapacity());
}

// Taken from the same division as GetWagonFillShare, so that the two shares add up to exactly one
// whatever the rounding. Dividing the free capacity instead could be off in the last digit.
FixedQ16 LevelSimulation::GetWagonFreeShare(const TimedObject& wagon) const {
  return FixedQ16::One - FixedQ16::Div(wagon.Contents.First.ToQ16(), GetTierCapacity());
}

// Widens the capacity and leaves the load as it is, so no digits of the load are lost before the
// comparison.
bool LevelSimulation::IsWagonFull(const TimedObject& wagon) const {
  return wagon.Contents.First >= Widen(GetTierCapacity());
}

bool LevelSimulation::IsWagonEmpty(const TimedObject& wagon) const {
  return wagon.Contents.First <= FixedQ32::Zero;
}

// --- transfers: one tick's amount of the first kind ---

namespace {

// The per-tick rate and the wagon's capacity, as money-sized amounts.
struct TransferLimits {
  // What can be moved in one tick: a tier rate of 10 a second with ticks of 0.05 seconds gives
  // 0.5.
  FixedQ32 Rate;
  FixedQ32 Capacity;
};

TransferLimits Limits(const LevelSimulation& s) {
  return {Widen(FixedQ16::Mul(s.GetTierTransferRate(), s.Config().SecondsPerTick)),
          Widen(s.GetTierCapacity())};
}

FixedQ32 Min3(FixedQ32 a, FixedQ32 b, FixedQ32 c) { return std::min(std::min(a, b), c); }

// Moves m of the first kind from `from` to `to`, the wagon's side first.
void MoveFirst(ContentPair& first, FixedQ32 firstDelta, ContentPair& second, FixedQ32 secondDelta) {
  // The callers pass one amount with opposite signs, so what one side loses the other gains. The
  // second kind is carried over unchanged on both sides.
  first = ContentPair{first.First + firstDelta, first.Second};
  second = ContentPair{second.First + secondDelta, second.Second};
}

}  // namespace

// Moves the smallest of the wagon's room, the stock and the tick's rate. With a capacity of 40, a
// load of 39.8, a stock of 5 and a rate of 0.5 it moves 0.2, which fills the wagon exactly and
// lets IsWagonFull end the visit.
void LevelSimulationInternals::LoadFromAttachment(S& s, TimedObject& wagon,
                                                  StorageAttachment& attachment) {
  const TransferLimits l = Limits(s);
  const FixedQ32 m = Min3(l.Capacity - wagon.Contents.First, attachment.Contents.First, l.Rate);
  MoveFirst(wagon.Contents, m, attachment.Contents, -m);
}

void LevelSimulationInternals::LoadFromDepot(S& s, TimedObject& wagon, Depot& depot) {
  const TransferLimits l = Limits(s);
  const FixedQ32 m = Min3(l.Capacity - wagon.Contents.First, depot.Contents.First, l.Rate);
  MoveFirst(wagon.Contents, m, depot.Contents, -m);
}

void LevelSimulationInternals::LoadFromDepotJoin(S& s, TimedObject& wagon, DepotJoin& join) {
  const TransferLimits l = Limits(s);
  const FixedQ32 m = Min3(l.Capacity - wagon.Contents.First, join.Contents.First, l.Rate);
  MoveFirst(wagon.Contents, m, join.Contents, -m);
}

// Here the room is that of the receiving side, and each depot has its own capacity. The limit by
// the load keeps the wagon from going below zero.
void LevelSimulationInternals::UnloadToDepot(S& s, TimedObject& wagon, Depot& depot) {
  const TransferLimits l = Limits(s);
  const FixedQ32 m =
      Min3(wagon.Contents.First, Widen(depot.Capacity()) - depot.Contents.First, l.Rate);
  MoveFirst(wagon.Contents, -m, depot.Contents, m);
}

// All joins share the one capacity from the configuration, unlike depots.
void LevelSimulationInternals::UnloadToDepotJoin(S& s, TimedObject& wagon, DepotJoin& join) {
  const TransferLimits l = Limits(s);
  const FixedQ32 m =
      Min3(wagon.Contents.First, Widen(s.config_->DepotJoinCapacity) - join.Contents.First, l.Rate);
  MoveFirst(wagon.Contents, -m, join.Contents, m);
}

// A market has no capacity, so only the load and the rate limit the amount.
void LevelSimulationInternals::UnloadToMarket(S& s, TimedObject& wagon, Market& market) {
  const TransferLimits l = Limits(s);
  const FixedQ32 m = std::min(wagon.Contents.First, l.Rate);
  // The market pays for it in its next sales step.
  MoveFirst(wagon.Contents, -m, market.Delivered, m);
}

// Does one tick of work at the target and returns true when the visit is over; the caller then
// clears the target. The targets are tried in a fixed order: attachment, depot, join, market. At
// an attachment a wagon loads whatever its code is.
bool LevelSimulationInternals::ServeTimedObjectTarget(S& s, TimedObject& wagon) {
  const auto empty = [&] { return wagon.Contents.First <= FixedQ32::Zero; };
  if (StorageAttachment* attachment =
          OwnEntry<&LevelState::StorageAttachments>(s, wagon.Simulation, wagon.TargetAttachmentId,
                                                    [&] { return wagon.TargetAttachment(); })) {
    LoadFromAttachment(s, wagon, *attachment);
    return s.IsWagonFull(wagon) || attachment->Contents.First <= FixedQ32::Zero;
  }
  // The code decides the direction at a depot or join: a free wagon (0) unloads there, one
  // assigned to a market (1 or 2) loads. With any other code there is nothing to do and the visit
  // ends at once.
  const bool assigned = wagon.MarketCode == 1 || wagon.MarketCode == 2;
  if (Depot* depot = OwnEntry<&LevelState::Depots>(s, wagon.Simulation, wagon.TargetDepotId,
                                                   [&] { return wagon.TargetDepot(); })) {
    if (wagon.MarketCode == 0) {
      UnloadToDepot(s, wagon, *depot);
      // Over when the wagon has nothing left or the depot has no room; otherwise the next tick
      // goes on unloading.
      return empty() || s.IsDepotFull(*depot);
    }
    if (!assigned) return true;
    LoadFromDepot(s, wagon, *depot);
    return s.IsWagonFull(wagon) || depot->Contents.First <= FixedQ32::Zero;
  }
  if (DepotJoin* join = OwnEntry<&LevelState::DepotJoins>(
          s, wagon.Simulation, wagon.TargetDepotJoinId, [&] { return wagon.TargetDepotJoin(); })) {
    if (wagon.MarketCode == 0) {
      UnloadToDepotJoin(s, wagon, *join);
      return empty() || s.IsDepotJoinFull(*join);
    }
    if (!assigned) return true;
    LoadFromDepotJoin(s, wagon, *join);
    return s.IsWagonFull(wagon) || join->Contents.First <= FixedQ32::Zero;
  }
  Market* market = OwnEntry<&LevelState::Markets>(s, wagon.Simulation, wagon.TargetMarketId,
                                                  [&] { return wagon.TargetMarket(); });
  // With no target found the visit counts as over, so that the wagon does not stay at a place that
  // is not there.
  if (market == nullptr) return true;
  UnloadToMarket(s, wagon, *market);
  return empty();
}

// --- planning ---

namespace {

// What one wagon adds to the plan of the place it heads for (PlanWagonTargets' second step):
// a planned amount for a depot or join, a pick-up for an attachment. The sums wrap, so a
// wagon's share can be taken out again exactly.
struct WagonShare {
  // None means that the wagon counts towards no place; the index and amounts are then not read.
  enum class Place : uint8_t { None, Depot, Join, Attachment } place = Place::None;
  std::size_t index = 0;
  // Positive for goods on their way to the place, negative for room that a wagon is coming to fill
  // from it.
  FixedQ16 planned;
  FixedQ32 pickup;
};

// Reads only the wagon, the tier's capacity and the configuration, never other wagons or the
// places. That is why a share can be worked out again later and come out the same, as long as the
// wagon has not changed.
WagonShare ShareOf(const LevelSimulation& s, const TimedObject& v) {
  WagonShare share;
  const bool assigned = v.MarketCode == 1 || v.MarketCode == 2;
  if (v.TargetDepotId != -1 || v.TargetDepotJoinId != -1) {
    share.place = v.TargetDepotId != -1 ? WagonShare::Place::Depot : WagonShare::Place::Join;
    share.index =
        static_cast<std::size_t>(v.TargetDepotId != -1 ? v.TargetDepotId : v.TargetDepotJoinId);
    if (v.MarketCode == 0) {
      // A free wagon carrying 30 will bring 30, so the share is +30.
      share.planned = v.Contents.First.ToQ16();
    } else if (assigned) {
      // An assigned wagon with 10 on board and a capacity of 40 will take up to 30 away, so the
      // share is -30.
      share.planned = -s.GetWagonFreeCapacity(v);
    } else {
      share.place = WagonShare::Place::None;
    }
  } else if (v.TargetAttachmentId != -1 && v.MarketCode != 3) {
    share.place = WagonShare::Place::Attachment;
    share.index = static_cast<std::size_t>(v.TargetAttachmentId);
    // The room in the wagon, weighted; FinishWagonPlan adds it to the projected contents of the
    // attachment, so the sign of the configured weight decides whether a wagon under way makes the
    // place less or more wanted.
    share.pickup = FixedQ16::MulToQ32(s.Config().AttachmentPickupWeight, s.GetWagonFreeCapacity(v));
  }
  return share;
}

}  // namespace

// The second step of PlanWagonTargets kept as running sums while the wagon step changes the
// wagons one by one, so that a decision costs the places, not the wagons; and the wagons'
// parking places by x, for the crowd term of the parking choice.
class WagonPlanner {
 public:
  // One pass over the wagons builds all sums. They are indexed like the level's lists and sized
  // here once, so a planner must not outlive a change in the number of places.
  explicit WagonPlanner(const LevelSimulation& s) : s_(s) {
    const simulation::LevelState& state = s.LevelState();
    depots_.assign(state.Depots.size(), FixedQ16::Zero);
    joins_.assign(state.DepotJoins.size(), FixedQ16::Zero);
    pickups_.assign(state.StorageAttachments.size(), FixedQ32::Zero);
    for (const auto& wagon : state.TimedObjects) {
      Add(*wagon, 1);
      if (wagon->ParkingX) ++parked_[wagon->ParkingX->raw];
    }
  }

  // sign 1 adds the wagon's share, -1 takes it out again.
  void Add(const TimedObject& wagon, int32_t sign) {
    // The share is computed from the wagon as it is now, not remembered. Take it out before the
    // target, code or load changes and add it after; a change in between would leave a remainder
    // in the sums.
    const WagonShare share = ShareOf(s_, wagon);
    switch (share.place) {
      case WagonShare::Place::None:
        return;
      case WagonShare::Place::Depot:
        Apply(depots_.at(share.index), share.planned, sign);
        return;
      case WagonShare::Place::Join:
        Apply(joins_.at(share.index), share.planned, sign);
        return;
      case WagonShare::Place::Attachment:
        FixedQ32& sum = pickups_.at(share.index);
        sum = sign > 0 ? sum + share.pickup : sum - share.pickup;
        return;
    }
  }

  // Must run while ParkingX still holds the old place; after a reset there is nothing to look up
  // and the old place would stay counted as occupied.
  void Unpark(const TimedObject& wagon) {
    if (!wagon.ParkingX) return;
    const auto it = parked_.find(wagon.ParkingX->raw);
    if (it != parked_.end() && --it->second == 0) parked_.erase(it);
  }
  void Park(const TimedObject& wagon) {
    if (wagon.ParkingX) ++parked_[wagon.ParkingX->raw];
  }
  // Wagons count as parked together only if the raw x is identical. That works because the
  // candidates in ChooseParkingX are computed from the same positions and offsets each time.
  int32_t ParkedAt(FixedQ16 x) const {
    const auto it = parked_.find(x.raw);
    return it == parked_.end() ? 0 : it->second;
  }

  const std::vector<FixedQ16>& Depots() const { return depots_; }
  const std::vector<FixedQ16>& Joins() const { return joins_; }
  const std::vector<FixedQ32>& Pickups() const { return pickups_; }

 private:
  static void Apply(FixedQ16& sum, FixedQ16 value, int32_t sign) {
    sum = sign > 0 ? sum + value : sum - value;
  }

  // Held by reference, so the planner must not live longer than the simulation.
  const LevelSimulation& s_;
  std::vector<FixedQ16> depots_;
  std::vector<FixedQ16> joins_;
  std::vector<FixedQ32> pickups_;
  // The number of wagons by raw parking x. Places that nobody uses have no entry.
  std::unordered_map<int32_t, int32_t> parked_;
};

namespace {

// Room for the wagon step's planner, built at the tick's first decision if at all. Not
// std::optional: gcc zero-fills an empty optional's whole storage (a `rep stos` of the
// planner's size) on every tick, and most ticks decide nothing.
class LazyPlanner {
 public:
  // Written out because a union member with a constructor of its own would delete the default one.
  // It leaves planner_ unbuilt on purpose.
  LazyPlanner() {}
  LazyPlanner(const LazyPlanner&) = delete;
  LazyPlanner& operator=(const LazyPlanner&) = delete;
  // A union does not destroy its members, so the planner's vectors and map are released here, and
  // only if they were ever built.
  ~LazyPlanner() {
    if (built_) planner_.~WagonPlanner();
  }

  explicit operator bool() const { return built_; }
  // Both accessors may be used only once the planner is built, which the bool conversion tells.
  WagonPlanner& operator*() { return planner_; }
  WagonPlanner* operator->() { return &planner_; }
  void emplace(const LevelSimulation& s) {
    // The flag is set after the construction, so if that throws, the destructor does not touch a
    // planner that never came to be. Call this once per object: a second call would build over a
    // living planner without releasing it.
    std::construct_at(&planner_, s);
    built_ = true;
  }

 private:
  union {
    WagonPlanner planner_;
  };
  bool built_ = false;
};

}  // namespace

// Turns the running sums and the current contents into the values that ChooseWagonTarget reads:
// FreeShare for depots and joins, PlannedInflow for attachments. It overwrites them completely, so
// it can run again at each decision of a tick.
void LevelSimulationInternals::FinishWagonPlan(S& s, const WagonPlanner& planner) {
  const LevelConfig& c = *s.config_;
  simulation::LevelState& state = *s.levelState_;
  for (std::size_t i = 0; i < state.Depots.size(); ++i) {
    Depot& depot = *state.Depots[i];
    // The share still free once the wagons under way have done their work. With a capacity of 100,
    // contents of 40, one wagon bringing 30 and one taking 20, it is 1 - 50/100 = 0.5. It is not
    // clamped and can leave the range from 0 to 1.
    depot.FreeShare =
        FixedQ16::One -
        FixedQ16::Div(planner.Depots()[i] + depot.Contents.First.ToQ16(), depot.Capacity());
  }
  for (std::size_t i = 0; i < state.DepotJoins.size(); ++i) {
    DepotJoin& join = *state.DepotJoins[i];
    join.FreeShare = FixedQ16::One - FixedQ16::Div(planner.Joins()[i] + join.Contents.First.ToQ16(),
                                                   c.DepotJoinCapacity);
  }
  // The score of an attachment with nothing projected in it; rules from version 13 on count it
  // five times. The version test keeps older levels replaying as they did.
  const FixedQ32 emptyScore =
      FixedQ32::Mul(Widen(c.WagonBaseScore), FixedQ32::FromInt(s.rulesVersion_ >= 13 ? 5 : 1));
  for (std::size_t i = 0; i < state.StorageAttachments.size(); ++i) {
    StorageAttachment& a = *state.StorageAttachments[i];
    const FixedQ32 u = a.Contents.First;
    const FixedQ32 change = u - a.OlderContents.First;
    // The smallest positive step already counts as a rise. No change falls under the other weight,
    // which makes no difference, as the weight is multiplied by zero.
    const FixedQ16 weight =
        change >= FixedQ32::FromRaw(1) ? c.AttachmentRiseWeight : c.AttachmentFallWeight;
    // Carries the recent trend forward: contents of 50, up from 48, with a weight of 3 give 50 + 3
    // * 2 = 56 before the pick-ups are added.
    const FixedQ32 projected = u + FixedQ32::Mul(Widen(weight), change) + planner.Pickups()[i];
    const FixedQ16 fill = FixedQ16::Div(projected.ToQ16(), c.AttachmentCapacity);
    FixedQ32 score = emptyScore;
    // The power is taken of a positive fill only; at zero or below the base score stands.
    if (fill > FixedQ16::Zero) {
      score =
          FixedQ32::Mul(Widen(c.AttachmentScoreScale),
                        FixedQ32::Mul(FixedQ32::Pow(Widen(fill), Widen(c.AttachmentScoreExponent)),
                                      Widen(c.AttachmentScoreFactor)));
    }
    // An attachment that is overflowing gets a fixed bonus plus one that grows with the time on
    // its timer.
    if (a.OverflowTimer > FixedQ16::Zero) {
      score = score + Widen(c.AttachmentOverflowScore) +
              FixedQ16::MulToQ32(c.AttachmentOverflowScorePerSecond, a.OverflowTimer);
    }
    for (const int32_t id : a.LinkIds) {
      const LevelLink& link = *state.Links.at(static_cast<std::size_t>(id));
      if (link.IsAbandoned()) continue;
      // Only links that touch the attachment's root node add to the score, at either end. The
      // amount is taken without its sign, so the direction of the flow does not matter.
      const bool atRoot = (link.From != nullptr && link.From->Id == a.RootNodeIndex) ||
                          (link.To != nullptr && link.To->Id == a.RootNodeIndex);
      if (atRoot) {
        score =
            score + FixedQ32::Mul(Widen(c.AttachmentFlowScore), FixedQ32::Abs(link.Contents.First));
      }
    }
    // Despite the name this holds the finished score, not an amount of goods.
    a.PlannedInflow = score;
  }
}

// Plans from nothing with a planner of its own, so it costs a pass over all wagons on each call.
void LevelSimulation::PlanWagonTargets() {
  LevelSimulationInternals::FinishWagonPlan(*this, WagonPlanner(*this));
}

// Scores each possible place and returns the best. It reads FreeShare and PlannedInflow as they
// stand, so a plan must have been made for the present state first.
LevelSimulation::WagonTarget LevelSimulation::ChooseWagonTarget(const TimedObject& w) const {
  const LevelConfig& c = *config_;
  const simulation::LevelState& state = *levelState_;
  const FixedQ16 free = GetWagonFreeShare(w);
  const FixedQ16 fill = GetWagonFillShare(w);
  FixedQ32 best = FixedQ32::Zero;
  WagonTarget target;
  const auto consider = [&](FixedQ32 score, WagonTargetKind kind, std::size_t index) {
    // A place must score above zero to be chosen at all, and on a tie the earlier one stays:
    // attachments come first, then depots, then joins.
    if (score > best) {
      best = score;
      target = {kind, static_cast<int32_t>(index)};
    }
  };
  for (std::size_t i = 0; i < state.StorageAttachments.size(); ++i) {
    // Scaled by the room in the wagon. A full wagon has a free share of 0, so the product cannot
    // beat the starting zero and it never heads for an attachment.
    consider(FixedQ32::Mul(state.StorageAttachments[i]->PlannedInflow, Widen(free)),
             WagonTargetKind::Attachment, i);
  }
  const auto places = [&](const auto& scoreOf) {
    for (std::size_t i = 0; i < state.Depots.size(); ++i) {
      const Depot& d = *state.Depots[i];
      // A joined depot is not a target of its own. The index still counts it, since it is the
      // position in the full list.
      if (d.IsJoined) continue;
      consider(scoreOf(d.FreeShare, d.X), WagonTargetKind::Depot, i);
    }
    for (std::size_t i = 0; i < state.DepotJoins.size(); ++i) {
      const DepotJoin& j = *state.DepotJoins[i];
      consider(scoreOf(j.FreeShare, j.X), WagonTargetKind::DepotJoin, i);
    }
  };
  // Free wagons look for a place to unload, assigned ones for a place to load or for their market.
  // With any other code only the attachments above are considered.
  if (w.MarketCode == 0) {
    places([&](FixedQ16 freeShare, FixedQ16 x) {
      // The unloading score needs both room at the place and goods in the wagon, and a fuller
      // wagon scores higher. If either is missing, the place gets just the base score.
      const FixedQ32 base =
          freeShare > FixedQ16::Zero && w.Contents.First > FixedQ32::Zero
              ? Widen(c.UnloadScoreBase) + FixedQ16::MulToQ32(c.UnloadScorePerFill, fill)
              : Widen(c.WagonBaseScore);
      return base + Widen(WagonDistanceCost(w.X, x)) + FixedQ16::MulToQ32(fill, c.WagonShareWeight);
    });
  } else if (w.MarketCode == 1 || w.MarketCode == 2) {
    places([&](FixedQ16 freeShare, FixedQ16 x) {
      // What the place will hold once the other wagons are done. Above zero there is still
      // something to fetch; otherwise the stock is already spoken for and only the base score
      // counts.
      const FixedQ16 planned = FixedQ16::One - freeShare;
      // Older rules weigh a depot by the wagon's own fill.
      const FixedQ16 q = rulesVersion_ >= 13 ? planned : fill;
      const FixedQ32 base = planned > FixedQ16::Zero
                                ? Widen(c.LoadScoreBase) + FixedQ16::MulToQ32(c.LoadScorePerFill, q)
                                : Widen(c.WagonBaseScore);
      return base + Widen(WagonDistanceCost(w.X, x)) + FixedQ16::MulToQ32(free, c.WagonShareWeight);
    });
    const std::size_t market = w.MarketCode == 1 ? 0 : 1;
    // Checked: a level with fewer markets is broken.
    (void)state.Markets.at(market);
    // The market wins only if it beats the best place so far, and the distance plays no part. An
    // empty wagon scores 0 here and best is at least 0, so it is never sent to the market.
    if (best < Widen(FixedQ16::Mul(c.MarketScorePerFill, fill))) {
      target = {WagonTargetKind::Market, static_cast<int32_t>(market)};
    }
  }
  return target;
}

FixedQ16 LevelSimulation::WagonDistanceCost(FixedQ16 x1, FixedQ16 x2) const {
  return FixedQ16::Mul(config_->WagonDistanceWeight, FixedQ16::Abs(x1 - x2));
}

// Picks the waiting place for a wagon without a target. The wagon must be unparked first, or it
// would count as a crowd at its own old place.
FixedQ16 LevelSimulationInternals::ChooseParkingX(const S& s, const TimedObject& w,
                                                  const WagonPlanner& planner) {
  const LevelConfig& c = *s.config_;
  const simulation::LevelState& state = *s.levelState_;
  FixedQ16 best = FixedQ16::FromFloat(-999.0f);
  // Stays the answer when the level has no place to wait at.
  FixedQ16 result = FixedQ16::Zero;
  const auto consider = [&](FixedQ16 candidate) {
    // Each wagon already parked at exactly this x adds the crowd weight once. With a weight of
    // -0.25, two of them bring the score from 1 down to 0.5.
    FixedQ16 score = FixedQ16::One + c.ParkingCrowdWeight * planner.ParkedAt(candidate);
    const FixedQ16 d = FixedQ16::Abs(candidate - w.X);
    // Within the near distance the way there does not count, so close places differ only by their
    // crowd.
    if (d > c.ParkingNearDistance) {
      score = score + FixedQ16::Mul(c.ParkingDistanceWeight, d) + c.ParkingFarScore;
    }
    if (score > best) {
      best = score;
      result = candidate;
    }
  };
  // The order of the candidates is part of the rules: only a higher score replaces the current
  // choice, so of equal ones the first stands. Depots come before attachments, and their two sides
  // are tried in opposite order.
  for (const auto& depot : state.Depots) {
    if (depot->IsJoined) continue;
    consider(depot->X + c.ParkingDepotOffset);
    consider(depot->X - c.ParkingDepotOffset);
  }
  for (const auto& attachment : state.StorageAttachments) {
    consider(attachment->X - c.ParkingAttachmentOffset);
    consider(attachment->X + c.ParkingAttachmentOffset);
  }
  return result;
}

FixedQ16 LevelSimulation::ChooseParkingX(const TimedObject& wagon) const {
  return LevelSimulationInternals::ChooseParkingX(*this, wagon, WagonPlanner(*this));
}

// The wagon aims at TargetX plus its own offset, so the offset is taken off here as well. Being
// close is not enough: it must also have slowed down, so one passing through at speed has not
// arrived.
bool LevelSimulation::IsTimedObjectNearTarget(const TimedObject& w) const {
  return w.HasTarget && FixedQ16::Abs(w.X - w.TargetX - w.Offset) < config_->WagonArrivalDistance &&
         w.Speed < config_->WagonArrivalSpeed;
}

// --- the wagon step ---

void LevelSimulationInternals::StepTimedObjects(S& s, bool planFromScratch) {
  auto& wagons = s.levelState_->TimedObjects;
  if (wagons.empty()) return;
  const LevelConfig& c = *s.config_;
  const FixedQ16 dt = c.SecondsPerTick;
  // The running plan is built at the tick's first decision, over the wagons as they are then:
  // its sums are those that running it from the tick's start would hold there (a wagon's share
  // depends on the wagon alone, and the sums wrap), and most ticks decide nothing.
  LazyPlanner planner;
  // The tier's per-tick motion values, found at the first wagon that moves (in the order the
  // look-ups ran per wagon): nothing in the step changes the tier.
  struct Motion {
    FixedQ16 Acceleration;
    FixedQ16 Approach;
    FixedQ16 SpeedCap;
  };
  std::optional<Motion> motion;
  for (std::size_t i = 0; i < wagons.size(); ++i) {
    TimedObject& w = *wagons[i];
    // Its share comes back in with what this tick makes of it.
    if (planner) planner->Add(w, -1);
    w.DecisionTimer = w.DecisionTimer + dt;
    bool serve = false;
    if (w.IsAtTarget) {
      // Stays true from tick to tick while the wagon is being served, so it neither decides nor
      // moves until the visit ends.
      if (s.IsTimedObjectNearTarget(w)) {
        serve = true;
      } else {
        w.IsAtTarget = false;
        if (planner) planner->Add(w, 1);
        continue;
      }
    }
    if (!serve) {
      // Only a wagon without a target decides. The timer also runs during trips and visits, so
      // after a long one the next decision can come in the very next tick.
      if (!w.HasTarget && w.DecisionTimer >= c.WagonDecisionInterval) {
        // Reset even if no target is found, so an idle wagon waits a whole interval before it
        // tries again.
        w.DecisionTimer = FixedQ16::Zero;
        if (!planner) {
          planner.emplace(s);
          // The fresh planner has counted every wagon, this one included, so its share is taken
          // out to match the state that the loop otherwise keeps.
          planner->Add(w, -1);
        }
        // Both ways fill the same fields of the places. One counts all wagons again, the other
        // uses the running sums.
        if (planFromScratch) {
          s.PlanWagonTargets();
        } else {
          FinishWagonPlan(s, *planner);
        }
        const S::WagonTarget target = s.ChooseWagonTarget(w);
        switch (target.Kind) {
          case S::WagonTargetKind::Depot:
            w.SetTargetDepot(target.Index);
            break;
          case S::WagonTargetKind::DepotJoin:
            w.SetTargetDepotJoin(target.Index);
            break;
          case S::WagonTargetKind::Attachment:
            w.SetTargetAttachment(target.Index);
            break;
          case S::WagonTargetKind::Market:
            w.SetTargetMarket(target.Index);
            break;
          case S::WagonTargetKind::None:
            w.ClearTarget();
            break;
        }
        // Unpark, reset, choose, park: the order matters, as the choice must not see the wagon's
        // old place and Unpark needs it still set.
        planner->Unpark(w);
        w.ParkingX.reset();
        if (!w.HasTarget) {
          w.ParkingX = planFromScratch ? s.ChooseParkingX(w) : ChooseParkingX(s, w, *planner);
          planner->Park(w);
        }
      }
      // Until its first decision a wagon without a target has no parking place either and heads
      // for x = 0. The offset keeps wagons with the same aim from standing on one spot.
      FixedQ16 aim = w.HasTarget ? w.TargetX : w.ParkingX.value_or(FixedQ16::Zero);
      aim = aim + w.Offset;
      if (!motion) {
        // Speeds here are distances per tick, so accelerations take the tick length twice and the
        // cap once. With ticks of 0.05 seconds, an acceleration of 2 becomes 0.005 and a cap of 4
        // becomes 0.2.
        motion = Motion{FixedQ16::Mul(FixedQ16::Mul(s.GetTierValueA(), dt), dt),
                        FixedQ16::Mul(FixedQ16::Mul(s.GetTierValueB(), dt), dt),
                        FixedQ16::Mul(s.GetTierSpeedCap(), dt)};
      }
      FixedQ16 speed = w.Speed + motion->Acceleration;
      // Limits the speed by the distance left, which makes the wagon brake. The added one keeps
      // the limit at the plain Approach value right at the aim instead of zero, so the last
      // stretch is still covered.
      const FixedQ16 approach = FixedQ16::Mul(
          motion->Approach,
          FixedQ16::Mul(c.WagonBrakeDistanceFactor, FixedQ16::Abs(aim - w.X)) + FixedQ16::One);
      speed = MathUtil::Min(speed, approach);
      speed = MathUtil::Min(speed, motion->SpeedCap);
      w.Speed = speed;
      // Moves by at most one tick's speed to either side and lands exactly on the aim when it is
      // within reach, so the wagon does not overshoot and swing back.
      w.X = MathUtil::ClampFixed(aim, w.X - speed, w.X + speed);
      if (!s.IsTimedObjectNearTarget(w)) {
        w.IsAtTarget = false;
        if (planner) planner->Add(w, 1);
        continue;
      }
    }
    w.IsAtTarget = true;
    // A wagon that has just arrived is served in the same tick. When the visit is over the target
    // goes, which lets the wagon decide again.
    if (ServeTimedObjectTarget(s, w)) {
      w.ClearTarget();
      w.IsAtTarget = false;
    }
    // Added only now, because the service has changed the load and perhaps cleared the target, and
    // the share must reflect both.
    if (planner) planner->Add(w, 1);
  }
}

}  // namespace simulation
