#pragma once

// Walker: walks along the surface from point to point of its path, waiting at each, usually
// toward a deposit (command 50 and the free walkers of a new level).

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"

namespace simulation {

class SimulationContext;
class ObservableStore;

class Walker {
 public:
  // StoreId -1, PathIndex 0, an empty path; the factory builds the path.
  Walker(SimulationContext* simulation, FixedQ16 x);

  // Current surface x.
  FixedQ16 X;
  // At the end of the previous tick.
  FixedQ16 PreviousX;
  bool IsDone = false;
  // Time left at the current path point.
  FixedQ16 WaitTimer;
  int32_t PathIndex = 0;
  // Path point x positions; the last is the destination.
  std::vector<FixedQ16> PathX;
  // Wait time per path point.
  std::vector<FixedQ16> Waits;
  // The deposit the walker heads for, -1 none.
  int32_t StoreId = -1;
  // Jumps to its destination in its first step.
  bool IsFixed = false;

  Event<WalkerEventArgs> Finished;
  Event<WalkerEventArgs> PointReached;
  Event<WalkerEventArgs> Moved;

  SimulationContext* Simulation = nullptr;

  // PathX at PathIndex; std::out_of_range past the end.
  FixedQ16 CurrentPoint() const;
  // The number of path points.
  int32_t PathLength() const;
  bool IsAtLastPoint() const;
  // On to the next point, whose wait is loaded into WaitTimer. Past the last point throws
  // std::out_of_range and changes nothing.
  void Advance();

  // nullptr for -1; std::out_of_range for an index outside LevelState::Stores.
  ObservableStore* Store() const;

  // A member-wise copy: the path and the waits are copied, event handlers too.
  std::unique_ptr<Walker> Clone() const;
};

}  // namespace simulation
