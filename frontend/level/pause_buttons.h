#pragma once

// The level's two pause hotkey buttons:
// - PauseButton opens the pause menu's record-dependent page, or, while a page of the menu is
//   open, closes the top one: so the pause shortcut (InputBindings' pause-menu action) both
//   opens the menu and steps back out of it. Its click sound plays through the paused listener.
// - ResumeHotkeyButton resumes the level (PauseState::Resume); its scene target is the scene's
//   pause menu when none is set.
//
//   pause->menu = pauseMenu; pause->clickSound = source;   // Refresh at start
//
// Main thread only.

#include "frontend/level/hotkey_button.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class PauseMenu;

class PauseButton final : public HotkeyButton {
 public:
  ENGINE_COMPONENT(PauseButton);
  platform::engine::Ref<PauseMenu> menu;
  platform::engine::Ref<platform::engine::AudioSource> clickSound;

  // The label, the pause binding as shortcut (in play mode) and the tooltip.
  void Refresh();
  void Press() { OnClick(); }

 protected:
  void Start() override;
  void OnClick() override;
};

class ResumeHotkeyButton final : public HotkeyButton {
 public:
  ENGINE_COMPONENT(ResumeHotkeyButton);
  platform::engine::Ref<platform::engine::Component> sceneTarget;

  void Refresh();
  void Press() { OnClick(); }

 protected:
  void Start() override;
  void OnClick() override;
};

}  // namespace frontend
