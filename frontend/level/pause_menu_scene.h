#pragma once

// The level's pause menu as the level scene builds it: a HUD canvas under the level object
// with the pause button (PauseMenuPageButton, with the money counter beside it) and the pause
// menu with its two pages: the pause page (a column: resume, end the level now, quit to the
// menu, and the HUD's borrow) and the page of an indirect pause (resume).
//
//   BuildPauseMenu(levelObject);   // in BuildLevelScene, after the level script
//
// The objects a player presses, by path (from the level object's root): the constants below.

#include <cstdint>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"

namespace frontend {

namespace pause_menu_scene {
inline constexpr const char* kHudName = "Hud";
inline constexpr const char* kPauseButtonPath = "Level/Hud/PauseButton";
// The money beside the pause button, and its box there (centre from the button's, size); where
// the window is too narrow for it beside the top row's buttons it stands under the button.
inline constexpr const char* kMoneyPath = "Level/Hud/PauseButton/Money";
inline constexpr platform::engine::Vector2 kMoneyCentre{230.0f, 0.0f};
inline constexpr platform::engine::Vector2 kMoneySize{260.0f, 60.0f};
inline constexpr platform::engine::Vector2 kMoneyNarrowCentre{50.0f, -67.0f};
inline constexpr platform::engine::Vector2 kMoneyNarrowSize{260.0f, 50.0f};
inline constexpr const char* kResumePath = "Level/Hud/PauseMenu/PausePage/Resume";
inline constexpr const char* kEndLevelPath = "Level/Hud/PauseMenu/PausePage/EndLevel";
inline constexpr const char* kQuitPath = "Level/Hud/PauseMenu/PausePage/Quit";
inline constexpr const char* kIndirectResumePath = "Level/Hud/PauseMenu/IndirectPage/Resume";
// The buttons' labels (localisation keys).
inline constexpr const char* kPauseKey = "level.pause.button";
inline constexpr const char* kResumeKey = "level.pause.resume";
inline constexpr const char* kEndLevelKey = "level.pause.end_level";
inline constexpr const char* kQuitKey = "level.pause.quit";
inline constexpr const char* kPausedKey = "level.pause.paused";
// The hover tooltips of the pause button and of End level.
inline constexpr const char* kPauseTooltipKey = "level.pause.button.tooltip";
inline constexpr const char* kEndLevelTooltipKey = "level.pause.end_level.tooltip";
// The pause page: a column of rows of one size (the HUD adds its Borrow row below Quit).
inline constexpr platform::engine::Vector2 kPausePageSize{800.0f, 680.0f};
inline constexpr platform::engine::Vector2 kPauseRowSize{560.0f, 110.0f};
inline constexpr float kPauseRowSpacing = 40.0f;
inline constexpr int32_t kPausePagePadding = 60;
inline constexpr int32_t kPauseLabelFontSize = 36;
}  // namespace pause_menu_scene

void BuildPauseMenu(const platform::engine::Ref<platform::engine::GameObject>& level);

}  // namespace frontend
