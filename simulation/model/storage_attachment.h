#pragma once

// StorageAttachment: a surface tank on the root node of a pipe network. Attachments live in
// LevelState::StorageAttachments and are never removed.

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/content_pair.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"

namespace simulation {

class SimulationContext;
class LevelNode;

class StorageAttachment {
 public:
  StorageAttachment(SimulationContext* simulation, FixedQ16 x, int32_t id);

  // Surface position.
  FixedQ16 X;
  // Taken from the root node in the last tick.
  ContentPair Intake;
  ContentPair Contents;
  // At the end of the previous tick.
  ContentPair PreviousContents;
  // One tick before that.
  ContentPair OlderContents;
  // Seconds for which Contents.First has stayed above the capacity minus the margin.
  FixedQ16 OverflowTimer;
  // The root node in LevelState::Nodes, -1 before it is set.
  int32_t RootNodeIndex = -1;
  // All first-kind content spilled so far.
  FixedQ32 SpilledTotal;
  // The wagon planner's projection.
  FixedQ32 PlannedInflow;
  SimulationContext* Simulation = nullptr;
  // The index in LevelState::StorageAttachments.
  int32_t Id = 0;
  // The links that start or end at the root node.
  std::vector<int32_t> LinkIds;

  Event<StorageAttachmentEventArgs> Upgraded;
  Event<StorageAttachmentEventArgs> Unlocked;
  Event<StorageAttachmentStateEventArgs> NearlyFullStarted;
  Event<StorageAttachmentStateEventArgs> NearlyFullEnded;
  Event<StorageAttachmentStateEventArgs> OverflowStarted;
  Event<StorageAttachmentIntEventArgs> Spilled;
  Event<StorageAttachmentValueEventArgs> SecondDiscarded;
  // Every link head of the attachment's network, once per tick.
  Event<LinkHeadEventArgs> DigHead;

  // nullptr for -1; std::out_of_range for an index outside LevelState::Nodes.
  LevelNode* RootNode() const;
  // Contents.First is not positive.
  bool IsEmpty() const { return Contents.First <= FixedQ32::Zero; }

  // A member-wise copy (link ids and event handlers included).
  std::unique_ptr<StorageAttachment> Clone() const;
};

}  // namespace simulation
