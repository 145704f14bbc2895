/*
 * Looks up a depot's capacity from the level configuration through its simulation, and measures
 * how full it is against that capacity.
 */
#include "simulation/model/depot.h"

#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>

#include "simulation/model/level_config.h"
#include "simulation/model/level_object_lookup.h"

namespace simulation {

Depot::Depot(SimulationContext* simulation, FixedQ16 x, int32_t id)
    : Simulation(simulation), X(x), Id(id) {}

FixedQ16 Depot::Capacity() const {
  const auto& table = RequireSimulation(Simulation, "Depot").Config().DepotCapacityByLevel;
  // Like every level table, clamped at its last entry.
  const int64_t index = std::min<int64_t>(Level, static_cast<int64_t>(table.size()) - 1);
  // The size is made signed before 1 is subtracted, so an empty table gives index -1 and lands
  // here. With three entries, level 5 reads index 2.
  if (index < 0) {
    throw std::out_of_range("Depot: level " + std::to_string(Level) +
                            " has no entry in DepotCapacityByLevel of " +
                            std::to_string(table.size()));
  }
  return table[static_cast<std::size_t>(index)];
}

// Only the first kind counts towards the fill, however much of the second is held.
FixedQ16 Depot::FillShare() const { return FixedQ16::Div(Contents.First.ToQ16(), Capacity()); }

std::unique_ptr<Depot> Depot::Clone() const { return std::make_unique<Depot>(*this); }

}  // namespace simulation
