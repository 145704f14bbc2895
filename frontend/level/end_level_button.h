#pragma once

// EndLevelButton: the pause menu's button that ends the level at once: the pause menu's
// EndLevelNow (the contract ends at this period, the ending begins, the game resumes, the menu
// closes); without a menu only the ending begins. It has no keyboard shortcut. The
// level is the one of `level`, the object that holds the level script and its pause menu (the
// running level's when not set). Nothing is issued while the level replays a log.
// Main thread only.

#include "frontend/level/hotkey_button.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class EndLevelButton final : public HotkeyButton {
 public:
  ENGINE_COMPONENT(EndLevelButton);

  platform::engine::Ref<platform::engine::GameObject> level;

  // The base refresh, then no shortcut, and the tooltip of this object when none is set.
  void RefreshLabel();

 protected:
  void Start() override;
  void OnClick() override;
};

}  // namespace frontend
