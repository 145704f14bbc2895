/*
 * Keeps a wagon's destination as an index into one of four level lists plus a cached x, and turns
 * the index back into an object on request. The getters look the index up again on every call,
 * whereas TargetX is a snapshot from the moment the target was set and does not follow later
 * changes to the object's X.
 */
#include "simulation/model/timed_object.h"

#include "simulation/model/level_config.h"
#include "simulation/model/level_object_lookup.h"
#include "simulation/model/level_state.h"

namespace simulation {

TimedObject::TimedObject(SimulationContext* simulation, FixedQ16 x)
    : X(x), Simulation(simulation) {}

// Resets the four ids alone, so each caller must bring HasTarget into line itself.
void TimedObject::ClearTargetIndices() {
  TargetDepotId = -1;
  TargetDepotJoinId = -1;
  TargetAttachmentId = -1;
  TargetMarketId = -1;
}

void TimedObject::SetTargetDepot(int32_t index) {
  const FixedQ16 x =
      ResolveRequiredIndex<&LevelState::Depots>(Simulation, index, "TimedObject", "Depots")->X;
  // The lookup above can throw, so clearing waits until it has returned; the other setters keep
  // the same order.
  ClearTargetIndices();
  TargetDepotId = index;
  HasTarget = true;
  TargetX = x;
}

void TimedObject::SetTargetDepotJoin(int32_t index) {
  const FixedQ16 x =
      ResolveRequiredIndex<&LevelState::DepotJoins>(Simulation, index, "TimedObject", "DepotJoins")
          ->X;
  ClearTargetIndices();
  TargetDepotJoinId = index;
  HasTarget = true;
  TargetX = x;
}

void TimedObject::SetTargetAttachment(int32_t index) {
  const FixedQ16 x = ResolveRequiredIndex<&LevelState::StorageAttachments>(
                         Simulation, index, "TimedObject", "StorageAttachments")
                         ->X;
  ClearTargetIndices();
  TargetAttachmentId = index;
  HasTarget = true;
  TargetX = x;
}

void TimedObject::SetTargetMarket(int32_t index) {
  const FixedQ16 x =
      ResolveRequiredIndex<&LevelState::Markets>(Simulation, index, "TimedObject", "Markets")->X;
  ClearTargetIndices();
  TargetMarketId = index;
  HasTarget = true;
  TargetX = x;
}

// The code is stored without a lookup, and TargetMarketId stays -1 until SetTargetMarket receives
// a list index.
void TimedObject::AssignMarket(int32_t code) {
  ClearTargetIndices();
  HasTarget = false;
  MarketCode = code;
}

// MarketCode survives, so an assigned wagon stays assigned. TargetX also keeps its old value.
void TimedObject::ClearTarget() {
  ClearTargetIndices();
  HasTarget = false;
}

Depot* TimedObject::TargetDepot() const {
  return ResolveIndex<&LevelState::Depots>(Simulation, TargetDepotId, "TimedObject", "Depots");
}

DepotJoin* TimedObject::TargetDepotJoin() const {
  return ResolveIndex<&LevelState::DepotJoins>(Simulation, TargetDepotJoinId, "TimedObject",
                                               "DepotJoins");
}

StorageAttachment* TimedObject::TargetAttachment() const {
  return ResolveIndex<&LevelState::StorageAttachments>(Simulation, TargetAttachmentId,
                                                       "TimedObject", "StorageAttachments");
}

Market* TimedObject::TargetMarket() const {
  return ResolveIndex<&LevelState::Markets>(Simulation, TargetMarketId, "TimedObject", "Markets");
}

// With Speed 0.5 and 0.25 seconds per tick this gives 2 per second.
FixedQ16 TimedObject::SpeedPerSecond() const {
  return FixedQ16::Div(Speed, RequireSimulation(Simulation, "TimedObject").Config().SecondsPerTick);
}

// The copy shares the Simulation pointer, so its target ids resolve in the same simulation until
// that pointer is changed.
std::unique_ptr<TimedObject> TimedObject::Clone() const {
  return std::make_unique<TimedObject>(*this);
}

}  // namespace simulation
