#pragma once

// Is the pointer (or a touch) over the user interface, or over a given UI object? Each test
// raycasts through the current event system at the position and looks at the hit objects: an
// object counts as UI when it is on the UI layer (5), so a world-space element with its own
// raycaster on another layer does not. Without an event system nothing is hit.
//
//   if (PointerUtil::IsPositionOverUi(touch)) return;       // the touch is meant for a panel
//   if (PointerUtil::IsTouchOverObject(touch, gameObject())) Press();
//
// Every call makes its own event record and result list; it runs for every touch of every frame.
// PointerConsumed is the flag a level view sets when it took a touch, so that the level's other
// pointer handlers leave it alone.

#include <cstdint>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/input.h"

namespace frontend {

class PointerUtil {
 public:
  static constexpr int32_t kUiLayer = 5;

  static bool IsPointerOverUi();
  static bool IsOverUi() { return IsPointerOverUi(); }
  static bool IsPositionOverUi(const platform::engine::Touch& touch);
  // The target itself is hit (not only a child of it).
  static bool IsPointerOverObject(
      const platform::engine::Ref<platform::engine::GameObject>& target);
  static bool IsTouchOverObject(const platform::engine::Touch& touch,
                                const platform::engine::Ref<platform::engine::GameObject>& target);
  // The hit objects, top-most first.
  static std::vector<platform::engine::Ref<platform::engine::GameObject>> ObjectsUnderPointer();
  static std::vector<platform::engine::Ref<platform::engine::GameObject>> ObjectsUnderTouch(
      const platform::engine::Touch& touch);

  static bool PointerConsumed();
  static void SetPointerConsumed(bool consumed);
};

}  // namespace frontend
