// Wagons and the market actions: the wagon step of the tick, the actions that send a wagon to
// a market or call one back, and their flush into the command log at the start of a tick.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "simulation/core/wrapping.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/command_type.h"
#include "simulation/model/level_object_lookup.h"

namespace simulation {

namespace {

// The codes of the market actions: 151 send to market 0, 152 call back from market 0, 153
// send to market 1, 154 call back from market 1.
int32_t MarketActionCode(int32_t marketIndex, int32_t mode) {
  return static_cast<int32_t>(CommandType::SendToMarket0) + 2 * (marketIndex != 0 ? 1 : 0) +
         (mode == LevelSimulation::MarketSendMode ? 0 : 1);
}

}  // namespace

// Wagons plan, travel and load or unload.
void LevelSimulationInternals::StepTimedObjects(S& /*s*/) {}

void LevelSimulationInternals::FlushQueuedMarketActions(S& s) {
  auto& queued = s.queuedMarketActions_;
  for (std::size_t i = 0; i < queued.size(); ++i) {
    const QueuedMarketAction entry = queued[i];
    s.RecordCommandNoTarget(CommandType::MarketActions, {FixedQ16::FromInt(entry.Code).raw,
                                                         FixedQ16::FromInt(entry.Count).raw});
  }
  queued.clear();
}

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

TimedObject* LevelSimulation::FindWagonToSend(int32_t code) const {
  TimedObject* best = nullptr;
  for (const auto& wagon : levelState_->TimedObjects) {
    if (wagon->MarketCode != code) continue;
    if (best == nullptr || wagon->Contents.First > best->Contents.First) best = wagon.get();
  }
  return best;
}

TimedObject* LevelSimulation::FindWagonToCallBack(int32_t code) const {
  TimedObject* best = nullptr;
  for (const auto& wagon : levelState_->TimedObjects) {
    if (wagon->MarketCode != code) continue;
    if (best == nullptr || wagon->Contents.First < best->Contents.First) best = wagon.get();
  }
  return best;
}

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

void LevelSimulation::PerformMarketAction(Market& market, int32_t mode, bool skipQueueing) {
  for (const auto& m : levelState_->Markets) {
    if (m.get() != &market && m->OfferAccepted) return;
  }
  const int32_t index = IndexInList(levelState_->Markets, &market);
  const int32_t id = MarketIdOfIndex(index);
  TimedObject* wagon = nullptr;
  if (mode == MarketCallBackMode) {
    wagon = FindWagonToCallBack(id);
    if (wagon == nullptr) return;
    if (!skipQueueing) QueueMarketActionRecord(MarketActionCode(index, mode));
    wagon->AssignMarket(0);
  } else if (mode == MarketSendMode) {
    wagon = FindWagonToSend(0);
    if (wagon == nullptr) wagon = FindWagonToSend(OtherMarketId(id));
    if (wagon == nullptr) return;
    if (!skipQueueing) QueueMarketActionRecord(MarketActionCode(index, mode));
    wagon->AssignMarket(id);
  } else {
    return;
  }
  TimedObjectRouted.RaiseWith(this, [&] { return TimedObjectEventArgs{wagon}; });
}

}  // namespace simulation
