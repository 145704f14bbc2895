#pragma once

// A button that carries its look into decorative child images: each active SpriteSwapElement
// under it (its own object included) shows its highlighted, pressed or disabled sprite in that
// state, and no sprite in the normal (or selected) state. The button's own transition runs first,
// so without elements it is a plain button.
//
//   auto button = go->AddComponent<SpriteSwapButton>();
//   auto glow = glowImage->gameObject()->AddComponent<SpriteSwapElement>();
//   glow->targetImage = glowImage;
//   glow->spriteState.highlightedSprite = glowSprite;
//
// TextPairPanel is a panel of two texts that ClearAndHide empties and hides in one call.

#include <cstdint>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/selectable.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class SpriteSwapElement final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(SpriteSwapElement);
  platform::engine::SpriteState spriteState;
  platform::engine::Ref<platform::engine::Image> targetImage;
};

class SpriteSwapButton final : public platform::engine::Button {
 public:
  ENGINE_COMPONENT(SpriteSwapButton);

 protected:
  void DoStateTransition(SelectionState state, bool instant) override;
};

class TextPairPanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(TextPairPanel);

  platform::engine::Ref<platform::engine::Text> firstText;
  platform::engine::Ref<platform::engine::Text> secondText;
  float duration = 5.0f;
  int32_t counter = 0;

  // Both texts empty, the counter 0, the panel's object inactive.
  void ClearAndHide();
};

}  // namespace frontend
