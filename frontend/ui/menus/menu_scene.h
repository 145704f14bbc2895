#pragma once

// The menu scene: its builder for SceneManager::RegisterScene(SceneLoader::kMenuScene, ...).
// It holds an event system and the menu's overlay canvas "Menu" with the MainMenu component and
// these controls (object paths for tests and drivers):
//
//   Menu/Content/Play              MainMenu::Play (the resume prompt, or the level list)
//   Menu/Content/Continue          continue mode of the campaign choice (shown with a save)
//   Menu/Content/NewGame           new-game mode of the campaign choice
//   Menu/Content/Quit              MainMenu::Quit (the quit notice)
//   Menu/Levels/Standard           a new free level (SceneLoader::LaunchGame)
//   Menu/Levels/Back               hides the level list
//   Menu/Resume/Discard            MainMenu::DiscardSuspendedLevel
//   Menu/Campaigns/First, Second   the campaign buttons
//   Menu/Notice/Button             the notice's button
//
//   SceneManager::RegisterScene(SceneLoader::kMenuScene, BuildMenuScene);

#include "platform/engine/core/scene.h"

namespace frontend {

void BuildMenuScene(platform::engine::Scene& scene);

}  // namespace frontend
