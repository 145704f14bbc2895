/*
 * Enables the shade while a direct child of the frames' parent is active, and disables it
 * otherwise.
 */
#include "frontend/campaign/panel_frame_shade.h"

#include "platform/engine/core/game_object.h"

namespace frontend {

bool PanelFrameShade::FrameOpen() const {
  if (!frames) return false;
  for (int32_t i = 0; i < frames->childCount(); ++i) {
    const auto child = frames->GetChild(i);
    if (child && child->gameObject()->activeSelf()) return true;
  }
  return false;
}

void PanelFrameShade::Follow() {
  if (!shade) return;
  const bool open = FrameOpen();
  // SetEnabled is called only on a change, although Follow runs every frame.
  if (shade->enabled() != open) shade->SetEnabled(open);
}

}  // namespace frontend
