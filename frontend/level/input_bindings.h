#pragma once

// The game's one keyboard-and-mouse binding manager: a singleton component kept across scenes
// that owns every InputAction, gives each its default keys, polls them all once per frame,
// samples the mouse wheel and announces every press of the pointer and every touch that ends. Tool
// buttons take their shortcut from it, the level script reads fastForwardAction, tools and views
// read confirmAction and cancelAction.
//
//   Ref<InputBindings> input = InputBindings::Instance();
//   if (input && input->fastForwardAction->IsHeld()) RunFast();
//   input->actionF->AddKey(KeyCode::G);     // a further binding; the defaults stay
//
// Default bindings (engine key codes; mouse buttons 0 left, 1 right):
//   pauseMenuAction Space; tool50Action D, 3; tool150Action W, 6; spareAction none;
//   tool500Action M, 2; tool100Action R, 4; tool200Action S, 5; markerToolAction C, 1;
//   fastForwardAction X; actionB B; actionF F; confirmAction mouse 0;
//   cancelAction mouse 1, Escape, Space; actionV V.
// Space is bound twice, so one press sets the flags of both pauseMenuAction and cancelAction.
// A digit arms the same tool as its letter.
//
// The flags hold from one poll to the next, so all readers of a frame agree; a reader whose
// Update runs before this component's sees the flags of the previous poll, one frame late, but
// never misses or repeats a release. Main thread only.

#include <memory>
#include <vector>

#include "frontend/level/input_action.h"
#include "frontend/util/behaviour_singleton.h"
#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/input.h"

namespace frontend {

class InputBindings final : public BehaviourSingleton<InputBindings> {
 public:
  ENGINE_COMPONENT(InputBindings);

  using Action = std::shared_ptr<InputAction>;

  // In the order of creation (pauseMenuAction to markerToolAction, the wheel, then the rest).
  Action pauseMenuAction;
  Action tool50Action;
  Action tool150Action;
  Action spareAction;
  Action tool500Action;
  Action tool100Action;
  Action tool200Action;
  Action markerToolAction;
  std::shared_ptr<ScrollAxis> scrollWheel;
  Action fastForwardAction;
  Action actionB;
  Action actionF;
  Action confirmAction;
  Action cancelAction;
  Action actionV;

  // Every touch whose phase is Ended this frame, in touch order.
  platform::engine::EngineEvent<platform::engine::Touch> touchEnded;
  // The pointer went down this frame, at its screen position: every touch that began, in touch
  // order, and the left mouse button pressed while no finger is down.
  platform::engine::EngineEvent<platform::engine::Vector2> pointerPressed;

  InputBindings();

  // The fourteen actions, polled in this order.
  const std::vector<Action>& actions() const { return actions_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  Action NewAction();
  void ApplyDefaultBindings();

  std::vector<Action> actions_;
  std::vector<std::shared_ptr<ScrollAxis>> samplers_;
};

}  // namespace frontend
