/*
 * Sets the shade's look and the two state flags together. Hiding deactivates the whole object and
 * leaves the shade as it was.
 */
#include "frontend/campaign/fade_panel.h"

#include "platform/engine/core/game_object.h"

namespace frontend {

void FadePanel::Apply(float alpha, bool blocks) {
  gameObject()->SetActive(true);
  if (shade) {
    // Works on a copy, so the configured colour keeps its own alpha.
    platform::engine::Color c = colour;
    c.a = alpha;
    shade->SetColor(c);
    shade->raycastTarget = blocks;
  }
  if (button) button->gameObject()->SetActive(true);
}

void FadePanel::Show() {
  Apply(kFullAlpha, true);
  shown_ = true;
  aside_ = false;
}

void FadePanel::ShowAside() {
  Apply(kAsideAlpha, false);
  shown_ = true;
  aside_ = true;
}

void FadePanel::Hide() {
  shown_ = false;
  aside_ = false;
  gameObject()->SetActive(false);
}

}  // namespace frontend
