// The surface agents and timers of the tick: scanners, walkers, the area marker and reveal
// timers.

#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"

namespace simulation {

// Scanners move, sample the terrain and find buried items and artifacts.
void LevelSimulationInternals::StepMovingObjects(S& /*s*/) {}

// Walkers walk their paths.
void LevelSimulationInternals::StepWalkers(S& /*s*/) {}

// The area marker charges while it stays still.
void LevelSimulationInternals::StepHelper(S& /*s*/) {}

// Reveal timers wear the cover away and expire.
void LevelSimulationInternals::StepRevealTimers(S& /*s*/) {}

}  // namespace simulation
