#pragma once

// AreaMarker: the level's single marker of an area to reveal (command 401). Its amount grows
// while it stays still; a reveal timer is bought from it (command 402).

#include <memory>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class SimulationContext;

class AreaMarker {
 public:
  AreaMarker(SimulationContext* simulation, FixedVector2 point);

  FixedVector2 Point;
  // Grows each tick while the marker stays still and the player could afford it.
  FixedQ16 Amount;
  // The point at the end of the previous tick.
  FixedVector2 LastPoint;
  // A decaying measure of recent movement.
  FixedQ16 Disturbance;
  SimulationContext* Simulation = nullptr;

  // Stores the point with its y limited to at most the level's depth limit.
  void SetPosition(FixedVector2 point);

  // The simulation's rules applied to Point and Amount.
  bool IsWithinPlayArea() const;
  FixedQ16 RevealRadius() const;
  FixedQ32 MarkerPrice() const;

  std::unique_ptr<AreaMarker> Clone() const;
};

}  // namespace simulation
