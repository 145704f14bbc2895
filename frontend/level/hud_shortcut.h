#pragma once

// The level scene's shortcut to start the running level again without its tutorial, with tips
// shown instead, and the button that takes it. The button finds the shortcut in the scene when
// it is clicked; a scene without one leaves the click without effect (a warning in the log).
//
//   level->AddComponent<HudShortcut>();
//   restartObject->AddComponent<Button>();
//   restartObject->AddComponent<RestartLevelButton>();   // in Start: one click listener
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"

namespace frontend {

class HudShortcut final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(HudShortcut);

  // Tips on, tutorial off, the level's own set-up kept for the reload; then the level loads
  // again.
  void SetOptionC();
};

class RestartLevelButton final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(RestartLevelButton);

  // The click: the scene's HudShortcut restarts the level.
  static void RestartFromScene();

 protected:
  void Start() override;
};

}  // namespace frontend
