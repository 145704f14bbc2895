/*
 * Runs the base button's Start and click first, then drops the shortcut, finds a missing tooltip
 * and ends placing.
 */
#include "frontend/level/plain_hotkey_button.h"

#include "frontend/level/placement_button.h"

namespace frontend {

void PlainHotkeyButton::Start() {
  HotkeyButton::Start();
  shortcut = nullptr;
  if (!tooltip) tooltip = GetComponent<PaletteColoredGraphics>();
  RefreshLabel();
}

void PlainHotkeyButton::OnClick() {
  HotkeyButton::OnClick();
  PlacementButton::SetIsPlacing(false);
}

}  // namespace frontend
