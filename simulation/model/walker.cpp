/*
 * Steps the cursor PathIndex along PathX and loads the matching entry of Waits into WaitTimer on
 * each step. Advance throws at the end of the path instead of stopping or wrapping, so callers can
 * ask IsAtLastPoint first.
 */
#include "simulation/model/walker.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "simulation/model/level_object_lookup.h"
#include "simulation/model/level_state.h"

namespace simulation {

namespace {

std::out_of_range PastTheEnd(int64_t index, std::size_t length) {
  return std::out_of_range("Walker: path point " + std::to_string(index) + " of a path of " +
                           std::to_string(length));
}

}  // namespace

Walker::Walker(SimulationContext* simulation, FixedQ16 x) : X(x), Simulation(simulation) {}

FixedQ16 Walker::CurrentPoint() const {
  if (PathIndex < 0 || static_cast<std::size_t>(PathIndex) >= PathX.size()) {
    throw PastTheEnd(PathIndex, PathX.size());
  }
  return PathX[static_cast<std::size_t>(PathIndex)];
}

int32_t Walker::PathLength() const { return static_cast<int32_t>(PathX.size()); }

// Widened to 64 bits so that adding 1 cannot overflow. With three points this holds only at index
// 2.
bool Walker::IsAtLastPoint() const { return int64_t{PathIndex} + 1 == int64_t{PathLength()}; }

void Walker::Advance() {
  const int64_t next = int64_t{PathIndex} + 1;
  // Both lists are checked before any field changes, so a throw leaves the walker where it was.
  if (next < 0 || static_cast<uint64_t>(next) >= PathX.size() ||
      static_cast<uint64_t>(next) >= Waits.size()) {
    throw PastTheEnd(next, PathX.size());
  }
  PathIndex = static_cast<int32_t>(next);
  WaitTimer = Waits[static_cast<std::size_t>(next)];
}

ObservableStore* Walker::Store() const {
  return ResolveIndex<&LevelState::Stores>(Simulation, StoreId, "Walker", "Stores");
}

std::unique_ptr<Walker> Walker::Clone() const { return std::make_unique<Walker>(*this); }

}  // namespace simulation
