/*
 * A click on the restart button finds the scene's shortcut, which writes the session options and
 * launch state before it asks for the reload.
 */
#include "frontend/level/hud_shortcut.h"

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/ui/button.h"

namespace frontend {

void HudShortcut::SetOptionC() {
  GameSession::SetOptionC(true);
  GameSession::SetOptionA(false);
  // The reloaded level starts from the set-up it was launched with, when it had one.
  LaunchState& launch = SceneLoader::State();
  // Without a stored set-up, an earlier true is cleared here.
  launch.HasLevelSetup = launch.LevelSetup.has_value();
  SceneLoader::ReloadCurrentLevel();
}

void RestartLevelButton::RestartFromScene() {
  const platform::engine::Ref<HudShortcut> shortcut =
      platform::engine::Object::FindObjectOfType<HudShortcut>();
  if (!shortcut) {
    platform::engine::Debug::LogWarning("RestartLevelButton: the scene holds no HudShortcut");
    return;
  }
  shortcut->SetOptionC();
}

void RestartLevelButton::Start() {
  if (const auto button = GetComponent<platform::engine::Button>()) {
    // The listener captures nothing, since RestartFromScene is static, so it holds no pointer to
    // this component.
    button->onClick.AddListener([] { RestartFromScene(); });
  }
}

}  // namespace frontend
