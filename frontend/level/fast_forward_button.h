#pragma once

// The HUD's fast-forward button: the level runs fast while the pointer holds it, as it does
// while the fast-forward key is held. Its shortcut is InputBindings' fastForwardAction (unless
// hotkey buttons hide their shortcuts), so the tooltip names the key.
//
//   // pointer down: IsLatched() true, an armed placement tool is released
//   // pointer up:   IsLatched() false; the next frame runs at normal speed unless the key is held
//
// IsLatched and IsHeld are one flag under two names (the level's speed rule reads it as
// IsHeld); it is the level script's fast-forward latch, which the end of a level clears too.
// Main thread only.

#include "frontend/level/hotkey_button.h"
#include "platform/engine/ui/pointer_event_data.h"

namespace frontend {

class FastForwardButton final : public HotkeyButton {
 public:
  ENGINE_COMPONENT(FastForwardButton);

  static bool IsLatched();
  // The same flag as IsLatched.
  static bool IsHeld() { return IsLatched(); }
  static void SetIsLatched(bool latched);

  void OnPointerDown(platform::engine::PointerEventData& e) override;
  void OnPointerUp(platform::engine::PointerEventData& e) override;

 protected:
  void Start() override;
};

}  // namespace frontend
