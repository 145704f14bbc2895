#pragma once

// The first component of type T on a UI element under a screen position, through the current
// event system's raycast (top-most hit first). Only the hit objects themselves count, not their
// parents. Callers use the result as a truth value: "is the pointer over a T".
//
//   if (UiRaycast::IsPointerOver<HudMarker>(touch)) return;   // the touch is meant for the HUD
//   if (UiRaycast::IsPointerOver<HudMarker>()) return;        // the mouse
//
// Every call makes its own event record and result list. Without an event system nothing is
// under any position.

#include <vector>

#include "platform/engine/core/input.h"
#include "platform/engine/ui/event_system.h"

namespace frontend {

class UiRaycast {
 public:
  template <class T>
  static platform::engine::Ref<T> IsPointerOver(platform::engine::Vector2 screenPosition) {
    using namespace platform::engine;
    EventSystem* events = EventSystem::current();
    if (events == nullptr) return nullptr;
    PointerEventData data(events);
    data.position = screenPosition;
    std::vector<RaycastResult> results;
    events->RaycastAll(data, results);
    for (const RaycastResult& hit : results) {
      GameObject* go = hit.gameObject.get();
      if (go == nullptr) continue;
      Ref<T> found = go->GetComponent<T>();
      if (!found.IsEmptyReference()) return found;
    }
    return nullptr;
  }

  template <class T>
  static platform::engine::Ref<T> IsPointerOver(const platform::engine::Touch& touch) {
    return IsPointerOver<T>(touch.position);
  }

  // At the mouse position, its depth dropped.
  template <class T>
  static platform::engine::Ref<T> IsPointerOver() {
    const platform::engine::Vector3 mouse = platform::engine::Input::mousePosition();
    return IsPointerOver<T>(platform::engine::Vector2(mouse.x, mouse.y));
  }
};

}  // namespace frontend
