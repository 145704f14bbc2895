// The network steps of the tick: links are dug head by head, upgraded, and carry content and
// node meters between their nodes.

#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"

namespace simulation {

// Digging heads advance, reveal the terrain and stop at obstacles.
void LevelSimulationInternals::StepDigLinks(S& /*s*/) {}

// Link upgrades progress and complete.
void LevelSimulationInternals::StepLinkUpgrades(S& /*s*/) {}

// Content and node meters move along active links.
void LevelSimulationInternals::StepLinkFlow(S& /*s*/) {}

}  // namespace simulation
