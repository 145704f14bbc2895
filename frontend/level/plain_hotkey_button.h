#pragma once

// PlainHotkeyButton: a level button with a label and a tooltip but no shortcut. Its click
// releases the pointer from any tool, node hold or link drag (PlacementButton::IsPlacing), so
// that a HUD button pressed during a placement ends it.
//
//   Ref<PlainHotkeyButton> button = go->AddComponent<PlainHotkeyButton>();
//   button->labelKey = "level.hud.help";
//
// Main thread only.

#include "frontend/level/hotkey_button.h"

namespace frontend {

class PlainHotkeyButton final : public HotkeyButton {
 public:
  ENGINE_COMPONENT(PlainHotkeyButton);

 protected:
  void Start() override;
  void OnClick() override;
};

}  // namespace frontend
