/*
 * Turns clicks on the two hotkey buttons into calls on the pause menu and the pause state. Refresh
 * sets up label, shortcut and tooltip from Start, and can be called again later.
 */
#include "frontend/level/pause_buttons.h"

#include "frontend/core/pause_state.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/pause_menu.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/transform.h"

namespace frontend {

using platform::engine::Application;

void PauseButton::Start() { Refresh(); }

void PauseButton::Refresh() {
  RefreshLabel();
  if (Application::isPlaying()) {
    if (!HideShortcuts() && clickSound) clickSound->ignoreListenerPause = true;
    shortcut = InputBindings::Instance()->pauseMenuAction;
  }
  RefreshTooltip();
}

void PauseButton::OnClick() {
  HotkeyButton::OnClick();
  if (menu && menu->AnyPageActive()) {
    // Closing returns before the click sound, so only the opening branch plays it.
    menu->CloseTopPage();
    return;
  }
  if (clickSound) clickSound->Play();
  // OpenPage takes a component and acts on its game object, so the object's transform serves as
  // the page.
  if (menu && menu->recordDependentObject) menu->OpenPage(menu->recordDependentObject->transform());
}

void ResumeHotkeyButton::Start() { Refresh(); }

void ResumeHotkeyButton::Refresh() {
  RefreshLabel();
  RefreshTooltip();
}

void ResumeHotkeyButton::OnClick() {
  HotkeyButton::OnClick();
  if (!sceneTarget) sceneTarget = platform::engine::Object::FindObjectOfType<PauseMenu>();
  PauseState::Resume();
}

}  // namespace frontend
