/*
 * A left click and a submit share Press, which tests the button's state before it calls the
 * listeners.
 */
#include "platform/engine/ui/button.h"

namespace platform::engine {

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left) return;
  Press();
}

void Button::OnSubmit(BaseEventData&) { Press(); }

}  // namespace platform::engine
