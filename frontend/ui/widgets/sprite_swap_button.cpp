/*
 * Swaps sprites on child images as a button changes state, and clears a two-text panel.
 * DoStateTransition looks the elements up afresh on each transition, so they can be added or
 * removed at run time without registering.
 */
#include "frontend/ui/widgets/sprite_swap_button.h"

#include <vector>

#include "platform/engine/core/game_object.h"
#include "platform/engine/render/sprite.h"

namespace frontend {

using platform::engine::Ref;
using platform::engine::Sprite;

void SpriteSwapButton::DoStateTransition(SelectionState state, bool instant) {
  Button::DoStateTransition(state, instant);
  for (const Ref<SpriteSwapElement>& element : GetComponentsInChildren<SpriteSwapElement>()) {
    if (!element->targetImage) continue;
    // Stays null for Normal and Selected, and also when the element has no sprite for the state,
    // so SetSprite below then clears the image.
    Ref<Sprite> sprite;
    switch (state) {
      case SelectionState::Highlighted:
        sprite = element->spriteState.highlightedSprite;
        break;
      case SelectionState::Pressed:
        sprite = element->spriteState.pressedSprite;
        break;
      case SelectionState::Disabled:
        sprite = element->spriteState.disabledSprite;
        break;
      case SelectionState::Normal:
      case SelectionState::Selected:
        break;
    }
    element->targetImage->SetSprite(sprite);
  }
}

void TextPairPanel::ClearAndHide() {
  if (firstText) firstText->SetText("");
  if (secondText) secondText->SetText("");
  counter = 0;
  gameObject()->SetActive(false);
}

}  // namespace frontend
