#pragma once

// The frame's keyboard, mouse and touch state, as the input that InputInjector queued was
// applied at frame step 4. Static members forward to the running engine.
//
//   if (Input::GetKeyDown(KeyCode::Escape)) Back();
//   for (int32_t i = 0; i < Input::touchCount(); ++i) {
//     const Touch& t = Input::GetTouch(i);
//     if (t.phase == TouchPhase::Began) Press(t.position);
//   }
//   Vector3 p = Input::mousePosition();         // the oldest touch's, while a finger is down
//
// Down and up flags last one frame. The oldest touch also plays mouse button 0 (position,
// down, held and up), as on a phone.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/core/key_code.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"

namespace platform::engine {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int32_t fingerId = 0;
  Vector2 position;
  Vector2 rawPosition;  // where it began
  Vector2 deltaPosition;
  float deltaTime = 0.0f;
  int32_t tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  // Buttons 0 (left), 1 (right), 2 (middle).
  static bool GetMouseButton(int32_t button);
  static bool GetMouseButtonDown(int32_t button);
  static bool GetMouseButtonUp(int32_t button);
  static Vector3 mousePosition();
  static Vector2 mouseScrollDelta();
  // A mouse drives the pointer: the window backend says so; false on the default display.
  static bool mousePresent();
  static int32_t touchCount();
  // An out_of_range error for an index outside [0, touchCount()).
  static const Touch& GetTouch(int32_t index);
  static const std::vector<Touch>& touches();
  static bool touchSupported() { return true; }
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  static bool simulateMouseWithTouches();
  static void SetSimulateMouseWithTouches(bool simulate);
  // The text typed this frame (UTF-8).
  static const std::string& inputString();
};

}  // namespace platform::engine
