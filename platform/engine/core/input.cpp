/*
 * Answers input queries from the current engine's InputInjector and keeps no state here. Flags,
 * touches and typed text change only in the injector's Apply, so repeated reads within a frame
 * agree. The two setters write options that the next Apply reads.
 */
#include "platform/engine/core/input.h"

#include <stdexcept>
#include <string>

#include "platform/engine/core/engine.h"
#include "platform/engine/core/input_injector.h"

namespace platform::engine {
namespace {

InputInjector& InputLocals() { return Engine::current().input(); }

}  // namespace

bool Input::GetKey(KeyCode key) { return InputLocals().key(key, 0); }
bool Input::GetKeyDown(KeyCode key) { return InputLocals().key(key, 1); }
bool Input::GetKeyUp(KeyCode key) { return InputLocals().key(key, 2); }
bool Input::anyKey() { return InputLocals().anyHeld(); }
bool Input::anyKeyDown() { return InputLocals().anyDown(); }
// A button outside 0 to 2 reads as false, where GetTouch throws for a bad index.
bool Input::GetMouseButton(int32_t button) { return InputLocals().mouse(button, 0); }
bool Input::GetMouseButtonDown(int32_t button) { return InputLocals().mouse(button, 1); }
bool Input::GetMouseButtonUp(int32_t button) { return InputLocals().mouse(button, 2); }
Vector3 Input::mousePosition() { return InputLocals().mousePosition(); }
Vector2 Input::mouseScrollDelta() { return InputLocals().scrollDelta(); }
bool Input::mousePresent() { return InputLocals().mousePresent; }
int32_t Input::touchCount() { return static_cast<int32_t>(InputLocals().touches().size()); }

const Touch& Input::GetTouch(int32_t index) {
  const auto& touches = InputLocals().touches();
  // With two touches, 0 and 1 pass while -1 and 2 throw.
  if (index < 0 || index >= static_cast<int32_t>(touches.size())) {
    throw std::out_of_range("Input::GetTouch: index " + std::to_string(index) +
                            " is out of bounds (" + std::to_string(touches.size()) + " touches)");
  }
  // This refers into the injector's own vector, which the next Apply erases from and appends to;
  // copy the Touch to keep it longer.
  return touches[static_cast<std::size_t>(index)];
}

const std::vector<Touch>& Input::touches() { return InputLocals().touches(); }
bool Input::multiTouchEnabled() { return InputLocals().multiTouch; }
// While off, Apply cuts the list to its first touch: of fingers 3 and 7, only 3 stays.
void Input::SetMultiTouchEnabled(bool enabled) { InputLocals().multiTouch = enabled; }
bool Input::simulateMouseWithTouches() { return InputLocals().simulateMouse; }
void Input::SetSimulateMouseWithTouches(bool simulate) { InputLocals().simulateMouse = simulate; }
const std::string& Input::inputString() { return InputLocals().typed(); }

}  // namespace platform::engine
