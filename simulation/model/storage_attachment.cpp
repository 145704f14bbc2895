/*
 * Resolves an attachment's root node through the simulation it points to, and copies attachments
 * whole; a copy keeps the same Simulation pointer, so its RootNode() looks in the same level
 * state.
 */
#include "simulation/model/storage_attachment.h"

#include "simulation/model/level_object_lookup.h"
#include "simulation/model/level_state.h"

namespace simulation {

StorageAttachment::StorageAttachment(SimulationContext* simulation, FixedQ16 x, int32_t id)
    : X(x), Simulation(simulation), Id(id) {}

LevelNode* StorageAttachment::RootNode() const {
  return ResolveIndex<&LevelState::Nodes>(Simulation, RootNodeIndex, "StorageAttachment", "Nodes");
}

std::unique_ptr<StorageAttachment> StorageAttachment::Clone() const {
  return std::make_unique<StorageAttachment>(*this);
}

}  // namespace simulation
