/*
 * Turns the engine's per-frame input state into flags and a wheel value that hold until the next
 * poll.
 */
#include "frontend/level/input_action.h"

#include "platform/engine/core/input.h"

namespace frontend {

using platform::engine::Input;

void InputAction::Poll() {
  // The loops below can only raise a flag, so each poll starts from false; an action without
  // bindings ends with all three false.
  wasPressed_ = false;
  wasReleased_ = false;
  isHeld_ = false;
  for (const platform::engine::KeyCode key : keys_) {
    wasPressed_ = wasPressed_ || Input::GetKeyDown(key);
    wasReleased_ = wasReleased_ || Input::GetKeyUp(key);
    isHeld_ = isHeld_ || Input::GetKey(key);
  }
  for (const int32_t button : mouseButtons_) {
    wasPressed_ = wasPressed_ || Input::GetMouseButtonDown(button);
    wasReleased_ = wasReleased_ || Input::GetMouseButtonUp(button);
    isHeld_ = isHeld_ || Input::GetMouseButton(button);
  }
}

void InputAction::Add(const InputBinding& binding) {
  if (binding.IsMouse) {
    mouseButtons_.push_back(binding.MouseButton);
  } else {
    keys_.push_back(static_cast<platform::engine::KeyCode>(binding.KeyCode));
  }
}

std::vector<InputBinding> InputAction::GetBindings() const {
  std::vector<InputBinding> bindings;
  bindings.reserve(keys_.size() + mouseButtons_.size());
  // Keys and buttons sit in separate lists, so the order of mixed adds is lost: A, mouse 1, B
  // comes back as A, B, mouse 1.
  for (const platform::engine::KeyCode key : keys_) bindings.push_back(InputBinding::Key(key));
  for (const int32_t button : mouseButtons_) bindings.push_back(InputBinding::Mouse(button));
  return bindings;
}

// The flags keep their last values until the next Poll.
void InputAction::Clear() {
  keys_.clear();
  mouseButtons_.clear();
}

void ScrollAxis::Poll() { value_ = Input::mouseScrollDelta().y; }

}  // namespace frontend
