#pragma once

// The settings screen of the menu: a SettingsPanel (frame rate, the on/off options, the cursor
// where there is a mouse) beside a GraphicsSettingsPanel (window size, full screen, frame rate,
// anti-aliasing), closed by its Back button or by Escape (BackKeyPanel). Object paths under the
// screen, for tests and drivers:
//
//   Settings/Options/FrameRate30, FrameRate60, Tutorial, Tips, AntiAliasing, Hints,
//     AutoContinue, AlternativeFont, CustomCursor, SystemCursor
//   Settings/Display/Sizes, FullScreen, FrameRate30, FrameRate60, AntiAliasing
//   Settings/Back
//
//   Ref<GameObject> screen = BuildSettingsScreen(menuRoot);   // hidden until shown

#include <string_view>
#include <utility>

#include "platform/engine/core/game_object.h"

namespace frontend {

namespace settings_screen {
inline constexpr std::string_view kTitleKey = "menu.settings";
// The label key of each toggle and list, by its object name.
inline constexpr std::pair<std::string_view, std::string_view> kLabels[] = {
    {"FrameRate", "settings.frame_rate"},
    {"Tutorial", "settings.tutorial"},
    {"Tips", "settings.tips"},
    {"AntiAliasing", "settings.anti_aliasing"},
    {"Hints", "settings.hints"},
    {"AutoContinue", "settings.auto_continue"},
    {"AlternativeFont", "settings.alternative_font"},
    {"CustomCursor", "settings.cursor_custom"},
    {"SystemCursor", "settings.cursor_system"},
    {"FullScreen", "settings.full_screen"},
    {"Sizes", "settings.window_size"},
};
}  // namespace settings_screen

platform::engine::Ref<platform::engine::GameObject> BuildSettingsScreen(
    const platform::engine::Ref<platform::engine::GameObject>& parent);

}  // namespace frontend
