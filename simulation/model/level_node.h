#pragma once

// LevelNode: a pump or junction point of a pipe network. Nodes live in LevelState::Nodes, are
// never removed (a dismantled node is marked), and their Id is their index in that list.

#include <cstdint>
#include <memory>
#include <string>

#include "simulation/core/fixed_point.h"
#include "simulation/model/content_pair.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class SimulationContext;
class ObservableStore;
class Market;
class StorageAttachment;

class LevelNode {
 public:
  // The four index fields start at -1, everything else at zero.
  LevelNode(SimulationContext* simulation, FixedVector2 position, int32_t id, bool isActive);

  // The fields that the tick's node and link steps read for every node come first, so that
  // they share a cache line rather than one line each.
  ContentPair Contents;
  // What the node took from its store this tick.
  ContentPair DrawnAmounts;
  // Kept in [0, 1] by the draw and conversion rules.
  FixedQ16 Meter;
  // The deposit whose outline held the position at creation, -1 none.
  int32_t StoreId = -1;
  // The node option (command 302): the node does not pull content in the draw step but may
  // switch IsDrawing on instead.
  bool IsOptionOn = false;

 private:
  // IsActive: see IsActive() / Activate(); IsMarked: see IsMarked() / Mark(); IsDrawing: see
  // IsDrawing() / SetDrawing().
  bool isActive_ = false;
  bool isMarked_ = false;
  bool isDrawing_ = false;

 public:
  bool IsInLava = false;
  bool CanDigRock = false;
  // Seconds before the node may switch IsDrawing again.
  FixedQ16 DrawTimer;
  FixedQ16 ConversionTimer;
  int32_t Level = 0;
  // The market whose inlet this node is, -1 none.
  int32_t MarketId = -1;
  FixedVector2 Position;
  // The storage attachment whose root node this is, -1 none.
  int32_t RootOfAttachmentId = -1;
  // The storage attachment whose network the node belongs to, -1 none.
  int32_t NetworkAttachmentId = -1;

  Event<LevelNodeEventArgs> Activated;
  Event<LevelNodeEventArgs> OptionRefunded;
  Event<LevelNodeEventArgs> OptionChanged;
  Event<LevelNodeEventArgs> LevelChanged;
  Event<LevelNodeEventArgs> Unlocked;
  Event<LevelNodeEventArgs> LevelPropagated;
  Event<LevelNodeEventArgs> UnlockPropagated;
  Event<LevelNodeEventArgs> Marked;
  Event<NodeDrawingEventArgs> DrawingChanged;

  SimulationContext* Simulation = nullptr;
  // The index in LevelState::Nodes.
  int32_t Id = 0;

  // Built and part of the network; set once.
  bool IsActive() const { return isActive_; }
  // Sets IsActive once: raises Activated, then the deposit's NodeActivated when the node has
  // a deposit. Nothing when already active.
  void Activate();

  // Dismantled; set once. Marked nodes are skipped by every step and query.
  bool IsMarked() const { return isMarked_; }
  void Mark();

  // Draws from its store in the pulsed mode.
  bool IsDrawing() const { return isDrawing_; }
  // On a change raises DrawingChanged while IsDrawing still holds the old value, then stores
  // the new one.
  void SetDrawing(bool value) {
    if (isDrawing_ != value) ChangeDrawing(value);
  }

  // The objects the index fields name: nullptr for -1; std::out_of_range for an index outside
  // its list.
  ObservableStore* Store() const;
  simulation::Market* Market() const;
  StorageAttachment* RootAttachment() const;
  StorageAttachment* NetworkAttachment() const;

  std::string ToString() const;

  // A member-wise copy (event handlers included).
  std::unique_ptr<LevelNode> Clone() const;

 private:
  // Field lists that must name every member check themselves against this class.
  friend struct RecordMembers;
  void ChangeDrawing(bool value);
};

}  // namespace simulation
