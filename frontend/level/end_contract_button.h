#pragma once

// The HUD's end-contract button: it ends the level's contract at the current period (command 0)
// and tells the level's buttons that the tool in use changed. It has no keyboard shortcut.
// Main thread only.

#include "frontend/level/hotkey_button.h"

namespace frontend {

class EndContractButton final : public HotkeyButton {
 public:
  ENGINE_COMPONENT(EndContractButton);

 protected:
  void Start() override;
  void OnClick() override;
};

}  // namespace frontend
