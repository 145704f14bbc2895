#pragma once

// LevelLink: a pipe between two nodes, dug from its active end or ends and then carrying
// content. Links live in LevelState::Links, are never removed (a dismantled or stopped link is
// marked abandoned), and their Id is their index in that list.

#include <cstdint>
#include <memory>

#include "simulation/core/fixed_point.h"
#include "simulation/model/content_pair.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class SimulationContext;
class LevelNode;

class LevelLink {
 public:
  // Resolves both ends from LevelState::Nodes (std::out_of_range when either index names no
  // node, -1 included) and computes the geometry.
  LevelLink(SimulationContext* simulation, int32_t fromIndex, int32_t toIndex, int32_t id,
            bool isActive, int32_t level);

  // The fields that the tick's link steps (digging, upgrades, flow) read for every link come
  // first, so that they share a cache line rather than one line each.
  LevelNode* From = nullptr;
  LevelNode* To = nullptr;
  ContentPair Contents;
  // Upgrade level; price and capacity tables are indexed by it, clamped to their last entry.
  int32_t Level = 0;
  // Dug through and carrying content.
  bool IsActive = false;

 private:
  // IsAbandoned: see IsAbandoned() / Mark().
  bool isAbandoned_ = false;

 public:
  bool IsUpgrading = false;
  // Set on the links of a loop that encloses a growing deposit.
  bool GrowthFlag = false;
  // How far the head dug from From has come, 0 to 1.
  FixedQ16 FromProgress;
  // Where the head dug from To stands, from 1 down.
  FixedQ16 ToProgress = FixedQ16::One;
  FixedQ16 UpgradeProgress;
  FixedQ16 Length;
  int32_t ToIndex = -1;
  int32_t FromIndex = -1;
  // The index in LevelState::Links.
  int32_t Id = 0;
  // Direction turned a quarter turn: (Direction.Y, -Direction.X).
  FixedVector2 Normal;
  // To's position minus From's, normalised; zero for two nodes at the same position.
  FixedVector2 Direction;

  Event<LinkHeadEventArgs> HeadAdvanced;
  Event<SegmentStepEventArgs> DigCompleted;
  Event<LevelLinkEventArgs> UpgradeStarted;
  Event<SegmentStepEventArgs> UpgradeCompleted;
  Event<SegmentStepEventArgs> UpgradeProgressed;
  Event<SegmentStepEventArgs> Abandoned;
  // A stopped head reached a buried item.
  Event<LinkProgressEventArgs> DigResultA;
  // A stopped head reached an artifact.
  Event<LinkProgressEventArgs> DigResultB;
  // A head stopped in rock.
  Event<LinkProgressEventArgs> DigResultC;
  // A head stopped in lava.
  Event<LinkProgressEventArgs> DigResultD;

  SimulationContext* Simulation = nullptr;

  // Skipped by digging, upgrading and flow; set once.
  bool IsAbandoned() const { return isAbandoned_; }
  // Sets IsAbandoned once, tells the simulation (when there is one) and raises Abandoned;
  // nothing when already abandoned.
  void Mark();

  // Direction, Normal and Length from the current positions of the two ends.
  void RecomputeGeometry();
  // When upgrading: progress 1, one level up, upgrading over; otherwise nothing.
  void CompleteUpgrade();

  // The simulation's flow capacities per tick at the link's level.
  FixedQ16 FirstFlowCapacity() const;
  FixedQ16 FlowCapacity() const;

  // A member-wise copy (event handlers included); the ends stay the same nodes.
  std::unique_ptr<LevelLink> Clone() const;

 private:
  // Field lists that must name every member check themselves against this class.
  friend struct RecordMembers;
};

}  // namespace simulation
