/*
 * Keeps a marker's point and asks the simulation context for what depends on the level: the depth
 * limit, the play area, the reveal radius and the price.
 */
#include "simulation/model/area_marker.h"

#include "simulation/model/level_object_lookup.h"
#include "simulation/model/level_state.h"

namespace simulation {

AreaMarker::AreaMarker(SimulationContext* simulation, FixedVector2 point)
    : Point(point), Simulation(simulation) {}

void AreaMarker::SetPosition(FixedVector2 point) {
  const FixedQ16 depthLimit = RequireSimulation(Simulation, "AreaMarker").State().DepthLimit;
  // Y is limited from above only: with a DepthLimit of 10, (3, 12) is stored as (3, 10).
  if (point.Y > depthLimit) point.Y = depthLimit;
  Point = point;
}

bool AreaMarker::IsWithinPlayArea() const {
  return RequireSimulation(Simulation, "AreaMarker").IsWithinPlayArea(Point);
}

FixedQ16 AreaMarker::RevealRadius() const {
  return RequireSimulation(Simulation, "AreaMarker").GetRevealRadius(Amount);
}

FixedQ32 AreaMarker::MarkerPrice() const {
  return RequireSimulation(Simulation, "AreaMarker").ComputeHelperPrice(Amount);
}

std::unique_ptr<AreaMarker> AreaMarker::Clone() const {
  return std::make_unique<AreaMarker>(*this);
}

}  // namespace simulation
