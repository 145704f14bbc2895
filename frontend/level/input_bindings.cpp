/*
 * Builds the actions in the constructor, gives them their keys in Awake and refreshes them in
 * Update. Actions and the wheel are each held twice, by a named member for readers and in a list
 * that the poll loops walk. Update refreshes flags and wheel before it raises a pointer or touch
 * event, so listeners read this frame's values.
 */
#include "frontend/level/input_bindings.h"

#include <cstdint>

namespace frontend {

using platform::engine::Input;
using platform::engine::KeyCode;
using platform::engine::TouchPhase;

// The order here fixes the indexes of actions(): the wheel goes to samplers_, so
// fastForwardAction, made right after it, has index 8.
InputBindings::InputBindings() {
  pauseMenuAction = NewAction();
  tool50Action = NewAction();
  tool150Action = NewAction();
  spareAction = NewAction();
  tool500Action = NewAction();
  tool100Action = NewAction();
  tool200Action = NewAction();
  markerToolAction = NewAction();
  scrollWheel = std::make_shared<ScrollAxis>();
  samplers_.push_back(scrollWheel);
  fastForwardAction = NewAction();
  actionB = NewAction();
  actionF = NewAction();
  confirmAction = NewAction();
  cancelAction = NewAction();
  actionV = NewAction();
}

// Member and list share one object; a new InputAction assigned to a member would not be polled.
InputBindings::Action InputBindings::NewAction() {
  actions_.push_back(std::make_shared<InputAction>());
  return actions_.back();
}

void InputBindings::Awake() {
  if (!gameObject()->transform()->parent()) KeepAcrossScenes();
  ApplyDefaultBindings();
}

void InputBindings::ApplyDefaultBindings() {
  pauseMenuAction->AddKey(KeyCode::Space);
  tool50Action->AddKey(KeyCode::D);
  tool50Action->AddKey(KeyCode::Alpha3);
  tool150Action->AddKey(KeyCode::W);
  tool150Action->AddKey(KeyCode::Alpha6);
  tool500Action->AddKey(KeyCode::M);
  tool500Action->AddKey(KeyCode::Alpha2);
  tool100Action->AddKey(KeyCode::R);
  tool100Action->AddKey(KeyCode::Alpha4);
  tool200Action->AddKey(KeyCode::S);
  tool200Action->AddKey(KeyCode::Alpha5);
  markerToolAction->AddKey(KeyCode::C);
  markerToolAction->AddKey(KeyCode::Alpha1);
  fastForwardAction->AddKey(KeyCode::X);
  actionB->AddKey(KeyCode::B);
  actionF->AddKey(KeyCode::F);
  confirmAction->AddMouseButton(0);
  cancelAction->AddMouseButton(1);
  cancelAction->AddKey(KeyCode::Escape);
  cancelAction->AddKey(KeyCode::Space);
  actionV->AddKey(KeyCode::V);
}

void InputBindings::Update() {
  for (const Action& action : actions_) action->Poll();
  for (const auto& sampler : samplers_) sampler->Poll();
  if (touchEnded.listenerCount() == 0 && pointerPressed.listenerCount() == 0) return;
  // A copy: a listener may change the engine's input state only through the injector, but the
  // list must not move under the loop either way.
  const std::vector<platform::engine::Touch> touches = Input::touches();
  // A touch in its Ended phase still fills the list, so a left click in that frame is not
  // announced.
  if (touches.empty() && Input::GetMouseButtonDown(0)) {
    const platform::engine::Vector3 mouse = Input::mousePosition();
    pointerPressed.Invoke(platform::engine::Vector2(mouse.x, mouse.y));
  }
  // Two passes put presses first: with touch 4 ended and touch 2 begun in one frame, 2 is
  // announced before 4.
  for (const platform::engine::Touch& touch : touches) {
    if (touch.phase == TouchPhase::Began) pointerPressed.Invoke(touch.position);
  }
  for (const platform::engine::Touch& touch : touches) {
    if (touch.phase == TouchPhase::Ended) touchEnded.Invoke(touch);
  }
}

}  // namespace frontend
