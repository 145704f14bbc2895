#pragma once

// The game scene's builder: the level object with its script, its sound source and the
// tutorial's lock controller, and the HUD with the pause menu (pause_menu_scene.h). The game
// registers it under SceneLoader::kGameScene; the level script reads the launch state when the
// scene starts.
//
//   SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);

#include "platform/engine/core/scene.h"

namespace frontend {

// The level object's name.
inline constexpr const char* kLevelObjectName = "Level";

void BuildLevelScene(platform::engine::Scene& scene);

}  // namespace frontend
