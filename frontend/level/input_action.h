#pragma once

// One named player action (fast forward, a tool, a menu) bound to any number of keys and mouse
// buttons, and the mouse wheel's value. InputBindings polls them once per frame; readers look at
// the flags instead of the engine's input, so every reader in a frame sees the same values.
//
//   InputAction fast;
//   fast.AddKey(KeyCode::X);
//   fast.Poll();                          // once per frame
//   if (fast.IsHeld()) RunFast();
//   if (fast.WasReleased()) PressButton();
//
// The flags are the OR over all bindings: two keys of one action, one going down and the other
// up in the same frame, set both WasPressed and WasReleased. A key bound twice is listed twice by
// GetBindings and acts as once. Bindings only grow until Clear. Main thread only.

#include <cstdint>
#include <vector>

#include "platform/engine/core/key_code.h"

namespace frontend {

// One key or mouse button of an action.
struct InputBinding {
  bool IsMouse = false;
  int32_t KeyCode = 0;  // an engine key code
  int32_t MouseButton = 0;

  static InputBinding Key(platform::engine::KeyCode key) {
    return InputBinding{false, static_cast<int32_t>(key), 0};
  }
  static InputBinding Mouse(int32_t button) { return InputBinding{true, 0, button}; }
  friend bool operator==(const InputBinding&, const InputBinding&) = default;
};

class InputAction {
 public:
  // Refreshes the three flags from this frame's key and mouse-button state.
  void Poll();

  bool WasPressed() const { return wasPressed_; }
  bool WasReleased() const { return wasReleased_; }
  bool IsHeld() const { return isHeld_; }
  void SetWasPressed(bool value) { wasPressed_ = value; }
  void SetWasReleased(bool value) { wasReleased_ = value; }
  void SetIsHeld(bool value) { isHeld_ = value; }

  void AddKey(platform::engine::KeyCode key) { keys_.push_back(key); }
  // 0 left, 1 right, 2 middle.
  void AddMouseButton(int32_t button) { mouseButtons_.push_back(button); }
  void Add(const InputBinding& binding);
  // One binding per key, in order, then one per mouse button, in order.
  std::vector<InputBinding> GetBindings() const;
  void Clear();

 private:
  std::vector<platform::engine::KeyCode> keys_;
  std::vector<int32_t> mouseButtons_;
  bool wasPressed_ = false;
  bool wasReleased_ = false;
  bool isHeld_ = false;
};

// The mouse wheel: the vertical scroll of this frame, 0 until polled.
class ScrollAxis {
 public:
  void Poll();
  float Value() const { return value_; }
  void SetValue(float value) { value_ = value; }

 private:
  float value_ = 0.0f;
};

}  // namespace frontend
