#pragma once

// The game scene of the campaign build: the level scene, with the level exit dialog in its HUD.
// In a campaign level the pause menu's quit opens the dialog (what the campaign screen offers
// next, then save and back to the menu); any other level quits as before.
//
//   SceneManager::RegisterScene(SceneLoader::kGameScene, BuildCampaignLevelScene);
//
// Main thread only.

#include "frontend/campaign/level_exit_dialog.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/scene.h"

namespace frontend {

namespace level_exit_scene {
// Drawn over the level's HUD (and its pause page).
inline constexpr int32_t kSortingOrder = 60;
inline constexpr const char* kCanvasName = "LevelExit";
inline constexpr const char* kHolderName = "Exit";
inline constexpr const char* kViewName = "Dialog";
inline constexpr const char* kConfirmPath = "Dialog/Confirm";
inline constexpr const char* kConfirmKey = "common.ok";
// The pause menu's quit button, from the pause menu's object.
inline constexpr const char* kQuitPath = "PausePage/Quit";
}  // namespace level_exit_scene

void BuildCampaignLevelScene(platform::engine::Scene& scene);

// Adds the dialog under the level object (built with its pause menu) and routes the menu's quit
// button through it in a campaign level. None when the level has no pause menu.
platform::engine::Ref<LevelExitDialog> AddLevelExitDialog(
    const platform::engine::Ref<platform::engine::GameObject>& level);

}  // namespace frontend
