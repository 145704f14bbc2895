#pragma once

// The settings screen of the menu: a SettingsPanel (the on/off options, the cursor where there is
// a mouse) with an AccessibilityPanel (large text, the market scroll shortcut off, the
// alternative font where the language has one) beside a GraphicsSettingsPanel (window size, full
// screen, frame rate, anti-aliasing), the three volume sliders (VolumeSlider over the game's
// AudioVolumeSettings) and the language row, which opens the language page (a LanguagePanel: a
// choice applies and stores the language at once). Closed by its Back button or by Escape
// (BackKeyPanel; on the language page Escape closes the page first). Object paths under the
// screen, for tests and drivers:
//
//   Settings/Options/TutorialRow/Tutorial, TipsRow/Tips, HintsRow/Hints,
//     AutoContinueRow/AutoContinue, LargeText, MarketScrollOff, AlternativeFont,
//     CustomCursorRow/CustomCursor, SystemCursorRow/SystemCursor
//   Settings/Display/Sizes, FullScreenRow/FullScreen, FrameRate30, FrameRate60,
//     AntiAliasingRow/AntiAliasing, Music, Effects, Ambience, Language
//   Settings/Languages/Choices/<code> (one per shipped language), Settings/Languages/Back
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
    {"LargeText", "settings.large_text"},
    {"MarketScrollOff", "settings.market_scroll_off"},
    {"Music", "settings.volume_music"},
    {"Effects", "settings.volume_effects"},
    {"Ambience", "settings.volume_ambience"},
    {"Language", "settings.language"},
};
// The volume rows' object names, in channel order (AudioVolumeSettings' channels 0, 1, 2).
inline constexpr std::string_view kVolumeNames[] = {"Music", "Effects", "Ambience"};
// Each language's own name, in that language.
inline constexpr std::string_view kLanguageNameKey = "language.name";
inline constexpr std::string_view kBackKey = "common.back";
}  // namespace settings_screen

platform::engine::Ref<platform::engine::GameObject> BuildSettingsScreen(
    const platform::engine::Ref<platform::engine::GameObject>& parent);

}  // namespace frontend
