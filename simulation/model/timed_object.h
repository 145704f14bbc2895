#pragma once

// TimedObject: a wagon (command 150) that drives along the surface carrying content between
// storage attachments, depots, joined depots and markets.

#include <cstdint>
#include <memory>
#include <optional>

#include "simulation/core/fixed_point.h"
#include "simulation/model/content_pair.h"

namespace simulation {

class SimulationContext;
class Depot;
class DepotJoin;
class StorageAttachment;
class Market;

class TimedObject {
 public:
  // No target, MarketCode 0; the factory draws the offset and sets the decision timer.
  TimedObject(SimulationContext* simulation, FixedQ16 x);

  // Surface position.
  FixedQ16 X;
  // Distance per tick.
  FixedQ16 Speed;
  ContentPair Contents;
  SimulationContext* Simulation = nullptr;
  // At most one of the four is set, and only while HasTarget.
  int32_t TargetDepotId = -1;
  int32_t TargetDepotJoinId = -1;
  int32_t TargetAttachmentId = -1;
  int32_t TargetMarketId = -1;
  // 0 for a free wagon, else the code of the market it is assigned to.
  int32_t MarketCode = 0;
  // Added to the target's x.
  FixedQ16 Offset;
  // Where the wagon waits without a target.
  std::optional<FixedQ16> ParkingX;
  FixedQ16 DecisionTimer;
  // Near its target and exchanging content.
  bool IsAtTarget = false;
  bool HasTarget = false;
  // The x of the current target.
  FixedQ16 TargetX;

  // Each clears the other targets, sets this one and HasTarget, and copies the target's X.
  // An index that names no object (-1 included) throws std::out_of_range and changes nothing.
  void SetTargetDepot(int32_t index);
  void SetTargetDepotJoin(int32_t index);
  void SetTargetAttachment(int32_t index);
  void SetTargetMarket(int32_t index);
  // No target; assigned to the market of the code (0: free).
  void AssignMarket(int32_t code);
  // No target.
  void ClearTarget();

  // nullptr for -1; std::out_of_range for an index outside its list.
  simulation::Depot* TargetDepot() const;
  simulation::DepotJoin* TargetDepotJoin() const;
  StorageAttachment* TargetAttachment() const;
  simulation::Market* TargetMarket() const;

  // Speed / SecondsPerTick.
  FixedQ16 SpeedPerSecond() const;

  std::unique_ptr<TimedObject> Clone() const;

 private:
  void ClearTargetIndices();
};

}  // namespace simulation
