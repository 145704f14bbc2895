#pragma once

// ObservableStore: a deposit of the two kinds of content, with the outline that decides what
// lies inside it. Deposits live in LevelState::Stores and are never removed.

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/content_pair.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

struct LevelConfig;
struct LevelDefinition;
class SimulationContext;

class ObservableStore {
 public:
  // Capacity = (StoreFirstDensity, StoreSecondDensity) x pi x Radius^2; empty outline and
  // contents.
  ObservableStore(const LevelConfig& configuration, FixedVector2 position, FixedQ16 radius);

  // A deposit added to a running level: built with the simulation's configuration, full of
  // the first kind, its outline and variant drawn by the generation's outline rule from a
  // generator seeded with 0 (so the same radius always gives the same shape), appended to the
  // state's Stores. Returns the new deposit. A definition whose OutlinePointCounts is not
  // usable throws std::invalid_argument and appends nothing.
  static ObservableStore& CreateAt(SimulationContext& simulation, const LevelDefinition& settings,
                                   FixedQ16 radius, FixedVector2 position);

  // IsGrowing: see IsGrowing() / SetIsGrowing().
  // IsAvailable: see IsAvailable() / SetIsAvailable().
  // Corners of the outline polygon.
  std::vector<FixedVector2> Outline;
  // The centre.
  FixedVector2 Position;
  FixedQ16 Radius;
  // Drawn at creation; read only by the deposit's view.
  FixedQ16 Variant;
  FixedQ16 GrowthRate;
  ContentPair Contents;
  // The contents at the start of the current tick.
  ContentPair PreviousContents;
  ContentPair Capacity;
  // Radius x Radius (FixedQ16 product).
  FixedQ16 RadiusSquared;

  // Value1 = change of First, Value2 = change of Second.
  Event<NodeStateEventArgs> Converted;
  // Value2 = the growth factor of the area.
  Event<NodeStateEventArgs> Grown;
  // A node on the deposit was activated (sender: the node).
  Event<NodeStateEventArgs> NodeActivated;
  Event<ObservableStoreFlagEventArgs> GrowingChanged;
  Event<ObservableStoreFlagEventArgs> AvailableChanged;

  // The node that draws in pulsed mode, -1 none.
  int32_t DrawingNodeId = -1;

  // The deposit may still grow.
  bool IsGrowing() const { return isGrowing_; }
  // On a change raises GrowingChanged while IsGrowing still holds the old value, then stores
  // the new one.
  void SetIsGrowing(bool value);

  // Nodes may start drawing.
  bool IsAvailable() const { return isAvailable_; }
  // On a change raises AvailableChanged while IsAvailable still holds the old value. Inline:
  // the availability step sets every deposit's flag each tick, and it seldom changes.
  void SetIsAvailable(bool value) {
    if (isAvailable_ != value) ChangeIsAvailable(value);
  }

  // Room for the second kind: Capacity.Second - Contents.Second.
  FixedQ32 GetRoomLeft() const;

  // A member-wise copy (event handlers and outline included).
  std::unique_ptr<ObservableStore> Clone() const;

 private:
  // Field lists that must name every member check themselves against this class.
  friend struct RecordMembers;
  void ChangeIsAvailable(bool value);
  bool isGrowing_ = true;
  bool isAvailable_ = true;
};

}  // namespace simulation
