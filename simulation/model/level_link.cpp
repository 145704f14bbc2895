/*
 * Sets up a link between two nodes, keeps its geometry, and handles abandonment and the end of an
 * upgrade. Flow capacities are not stored but asked of the simulation, so those calls need one,
 * while Mark also works without.
 */
#include "simulation/model/level_link.h"

#include "simulation/model/level_node.h"
#include "simulation/model/level_object_lookup.h"
#include "simulation/model/level_state.h"

namespace simulation {

LevelLink::LevelLink(SimulationContext* simulation, int32_t fromIndex, int32_t toIndex, int32_t id,
                     bool isActive, int32_t level)
    : Level(level), IsActive(isActive), Id(id), Simulation(simulation) {
  // Both ends must be resolved before RecomputeGeometry, which dereferences them.
  From = ResolveRequiredIndex<&LevelState::Nodes>(simulation, fromIndex, "LevelLink", "Nodes");
  To = ResolveRequiredIndex<&LevelState::Nodes>(simulation, toIndex, "LevelLink", "Nodes");
  FromIndex = fromIndex;
  ToIndex = toIndex;
  RecomputeGeometry();
}

void LevelLink::Mark() {
  if (isAbandoned_) return;
  // Set before anyone is told, so a handler that calls Mark again returns at once.
  isAbandoned_ = true;
  if (Simulation != nullptr) Simulation->LinkAbandoned();
  Abandoned.RaiseWith(this, [this] { return SegmentStepEventArgs{this}; });
}

void LevelLink::RecomputeGeometry() {
  Direction = (To->Position - From->Position).Normalized();
  // A Direction of (1, 0) gives a Normal of (0, -1).
  Normal = FixedVector2(Direction.Y, -Direction.X);
  Length = FixedVector2::Distance(From->Position, To->Position);
}

void LevelLink::CompleteUpgrade() {
  if (!IsUpgrading) return;
  UpgradeProgress = FixedQ16::One;
  Level = WrapAdd32(Level, 1);
  IsUpgrading = false;
}

FixedQ16 LevelLink::FirstFlowCapacity() const {
  return RequireSimulation(Simulation, "LevelLink").GetLinkFirstFlowCapacity(*this);
}

FixedQ16 LevelLink::FlowCapacity() const {
  return RequireSimulation(Simulation, "LevelLink").GetLinkFlowCapacity(*this);
}

std::unique_ptr<LevelLink> LevelLink::Clone() const { return std::make_unique<LevelLink>(*this); }

}  // namespace simulation
