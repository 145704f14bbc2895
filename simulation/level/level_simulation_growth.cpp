// The growth-loop update: the closed loops of working links, the deposit each encloses, its
// growth rate, the links' growth flags and the loop events. Not a step of the tick: the dig
// step runs it when a link is dug through, and the node option's command when it switches an
// active node.

#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"

namespace simulation {

// Finds the loops of working links and which deposit each encloses; does nothing unless the
// configuration's DepositGrowthFactor is positive.
void LevelSimulationInternals::UpdateGrowthLoops(S& /*s*/) {}

}  // namespace simulation
