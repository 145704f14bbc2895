/*
 * Implements a network node that reports its changes through events and reaches other level
 * objects by list index. Activate and Mark are one-way switches guarded by their own flags, while
 * a drawing change can go both ways. The four look-ups share ResolveIndex, which reads the current
 * LevelState at each call.
 */
#include "simulation/model/level_node.h"

#include "simulation/model/level_object_lookup.h"
#include "simulation/model/level_state.h"

namespace simulation {

LevelNode::LevelNode(SimulationContext* simulation, FixedVector2 position, int32_t id,
                     bool isActive)
    : isActive_(isActive), Position(position), Simulation(simulation), Id(id) {}

void LevelNode::Activate() {
  if (isActive_) return;
  // Resolved first, so that a broken StoreId fails before anything changes.
  ObservableStore* store = Store();
  // Set before the events, so a handler sees the node as active and a nested Activate returns at
  // once.
  isActive_ = true;
  Activated.RaiseWith(this, [this] { return LevelNodeEventArgs(this); });
  if (store != nullptr) {
    store->NodeActivated.RaiseWith(this, [store] {
      return NodeStateEventArgs{store, FixedQ32::Zero, FixedQ32::Zero};
    });
  }
}

void LevelNode::Mark() {
  if (isMarked_) return;
  isMarked_ = true;
  Marked.RaiseWith(this, [this] { return LevelNodeEventArgs(this); });
}

void LevelNode::ChangeDrawing(bool value) {
  DrawingChanged.RaiseWith(this, [this, value] {
    return NodeDrawingEventArgs{this, isDrawing_, value};
  });
  // Stored after the event, because the arguments read isDrawing_ as the old value.
  isDrawing_ = value;
}

ObservableStore* LevelNode::Store() const {
  return ResolveIndex<&LevelState::Stores>(Simulation, StoreId, "LevelNode", "Stores");
}

Market* LevelNode::Market() const {
  return ResolveIndex<&LevelState::Markets>(Simulation, MarketId, "LevelNode", "Markets");
}

StorageAttachment* LevelNode::RootAttachment() const {
  return ResolveIndex<&LevelState::StorageAttachments>(Simulation, RootOfAttachmentId, "LevelNode",
                                                       "StorageAttachments");
}

StorageAttachment* LevelNode::NetworkAttachment() const {
  return ResolveIndex<&LevelState::StorageAttachments>(Simulation, NetworkAttachmentId, "LevelNode",
                                                       "StorageAttachments");
}

std::string LevelNode::ToString() const {
  return "LevelNode " + std::to_string(Id) + " at " + Position.ToString();
}

// The copy keeps Id and Simulation, so its indices resolve to the same objects, but it is not
// itself in LevelState::Nodes.
std::unique_ptr<LevelNode> LevelNode::Clone() const { return std::make_unique<LevelNode>(*this); }

}  // namespace simulation
