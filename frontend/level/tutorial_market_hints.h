#pragma once

// The tutorial's small records: one step of a step table and the finger's gestures. The period
// and price waiting routines that queue the round-1 hints are TutorialController::WatchDate and
// TutorialController::WatchPrice (tutorial_market_hints.cpp).
//
//   animator->SetTrigger(TutorialGestures::Resolve(8));   // entry 8; 0 the default tap
//
// Main thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "frontend/ui/popups/hint_item.h"

namespace frontend {

// One step of the controller's step table.
struct TutorialStep {
  std::function<void()> action;
  bool firstFlag = false;
  std::optional<std::string> stepKey;
  bool secondFlag = false;
  std::shared_ptr<HintItem> hint;
};

// The finger's nine gestures as animator trigger ids, computed once from their names.
struct TutorialGestures {
  // The trigger names: the default tap first.
  static constexpr std::array<const char*, 9> kNames = {
      "Tap", "Pinch", "DragTo", "DoubleTap", "TapHold", "TapSlow", "Swipe", "PinchOut", "Point"};
  static const std::array<int32_t, 9>& Ids();
  // The trigger id of table entry `entry` (0 to 8); -1 stays -1 (no trigger: the finger keeps
  // its animation), any other value gives the default tap.
  static int32_t Resolve(int32_t entry);
};

}  // namespace frontend
