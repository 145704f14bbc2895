#pragma once

// Depot: a surface store that wagons unload into and load from (commands 200 to 202). Depots
// live in LevelState::Depots and are never removed; joined depots stay with empty contents.

#include <cstdint>
#include <memory>

#include "simulation/core/fixed_point.h"
#include "simulation/model/content_pair.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"

namespace simulation {

class SimulationContext;

class Depot {
 public:
  Depot(SimulationContext* simulation, FixedQ16 x, int32_t id);

  SimulationContext* Simulation = nullptr;
  // Surface position.
  FixedQ16 X;
  ContentPair Contents;
  int32_t Level = 0;
  // Set on both depots by command 202.
  bool IsJoined = false;
  // 1.0 minus the planned fill over the capacity (the wagon planner's).
  FixedQ16 FreeShare;

  Event<DepotEventArgs> Upgraded;
  Event<DepotEventArgs> Joined;

  // The index in LevelState::Depots.
  int32_t Id = 0;

  // DepotCapacityByLevel at min(Level, last index). An empty table (or a negative level)
  // throws std::out_of_range.
  FixedQ16 Capacity() const;
  // Contents.First narrowed to FixedQ16, divided by Capacity (0 for a capacity of 0).
  FixedQ16 FillShare() const;

  // A member-wise copy (event handlers included).
  std::unique_ptr<Depot> Clone() const;
};

}  // namespace simulation
