#pragma once

// TutorialController: the tutorial's four input locks, read by views that exist before the
// tutorial does. MarketInputLocked: the market panel ignores the player and a tap on a pipe
// neither selects nor offers it. NodeInputLocked: a touch on a node view starts nothing.
// ButtonsLocked: set with the others by the scripted set-ups (nothing reads it). ClockFrozen:
// every frame the level's tick counter goes back to 0, so level time does not advance.
//
//   TutorialController::ClockFrozen = true;     // a scripted step
//   TutorialController::ClearLocks();           // every level's start, and leaving a level
//
// The flags are process-wide and survive scene changes: a level left while they are set keeps
// them set until the next level starts (the level script clears them) or the pause menu leaves
// the level. The component applies the frozen clock each frame. Main thread only.

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class TutorialController final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TutorialController);

  static inline bool MarketInputLocked = false;
  static inline bool NodeInputLocked = false;
  static inline bool ButtonsLocked = false;
  static inline bool ClockFrozen = false;

  // All four false.
  static void ClearLocks();

  void Start() override;
  // With ClockFrozen: the running level's tick counter back to 0.
  void Update() override;
};

}  // namespace frontend
