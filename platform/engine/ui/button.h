#pragma once

// A clickable control: onClick fires on a click (left button) or a submit, only while the
// button is active, enabled and interactable.
//
//   button->onClick.AddListener([this] { Close(); });

#include "platform/engine/core/engine_event.h"
#include "platform/engine/ui/selectable.h"

namespace platform::engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
 public:
  ENGINE_COMPONENT(Button);
  EngineEvent<> onClick;
  void OnPointerClick(PointerEventData& e) override;
  void OnSubmit(BaseEventData& e) override;

 protected:
  // Fires onClick when active and interactable.
  void Press();
};

}  // namespace platform::engine
