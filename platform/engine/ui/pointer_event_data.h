#pragma once

// What the event system hands to event handlers: the event's data and, for pointer events, the
// pointer's state (where it is, where it was pressed, what it entered, pressed and drags).
//
//   void OnPointerClick(PointerEventData& e) override {
//     if (e.button == PointerEventData::InputButton::Left) Open();
//   }

#include <cstdint>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"

namespace platform::engine {

class EventSystem;
class BaseRaycaster;

class BaseEventData {
 public:
  explicit BaseEventData(EventSystem* system = nullptr) : eventSystem_(system) {}
  virtual ~BaseEventData() = default;
  void Use() { used_ = true; }
  bool used() const { return used_; }
  void Reset() { used_ = false; }
  EventSystem* eventSystem() const { return eventSystem_; }
  Ref<GameObject> selectedObject() const;

 private:
  EventSystem* eventSystem_;
  bool used_ = false;
};

struct RaycastResult {
  Ref<GameObject> gameObject;
  BaseRaycaster* module = nullptr;
  float distance = 0.0f;
  int32_t index = 0;         // place in its raycaster's results
  int32_t depth = 0;         // drawing place in its canvas (higher: on top)
  int32_t sortingLayer = 0;  // the layer's value
  int32_t sortingOrder = 0;
  Vector3 worldPosition;
  Vector2 screenPosition;
  bool isValid() const { return module != nullptr && static_cast<bool>(gameObject); }
  void Clear() { *this = RaycastResult(); }
};

class PointerEventData final : public BaseEventData {
 public:
  enum class InputButton : int32_t { Left = 0, Right = 1, Middle = 2 };
  explicit PointerEventData(EventSystem* system = nullptr) : BaseEventData(system) {}

  int32_t pointerId = -1;  // -1 the mouse's left button, else the touch's finger
  InputButton button = InputButton::Left;
  Vector2 position;
  Vector2 delta;
  Vector2 pressPosition;
  Vector2 scrollDelta;
  float clickTime = 0.0f;
  int32_t clickCount = 0;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> lastPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  std::vector<Ref<GameObject>> hovered;

  bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
  bool IsScrolling() const { return scrollDelta.sqrMagnitude() > 0.0f; }
};

}  // namespace platform::engine
