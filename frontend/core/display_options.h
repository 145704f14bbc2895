#pragma once

// The stored display and play options, one set of preference keys for every reader and writer:
// the start-up sequence applies the anti-aliasing and the cursor, the menu and the level apply
// the frame rate, and the settings and graphics settings panels show and change them all. The
// key texts are chosen here once; a reader of an option uses its key and default from here.
//
//   DisplayOptions::ApplyFrameRate(DisplayOptions::StoredFrameRate());
//   DisplayOptions::ApplyAntiAliasing(DisplayOptions::AntiAliasingOn());   // 2 samples or 1
//   DisplayOptions::ApplyStoredCursor();                                   // custom or system
//
// Flags are the integers 1 and 0 (PrefsHelper): a stored value other than 1 reads as off.

#include <cstdint>
#include <string_view>

#include "frontend/core/localization.h"

namespace frontend {

class DisplayOptions {
 public:
  // Target frames per second: 30 or 60.
  static constexpr std::string_view kFrameRate = "Options.FrameRate";
  static constexpr int32_t kDefaultFrameRate = 30;
  // Anti-aliasing on (default) or off.
  static constexpr std::string_view kAntiAliasing = "Options.AntiAliasing";
  // The cursor: kCustomCursor (the default) or kSystemCursor; other values leave it as it is.
  static constexpr std::string_view kCursor = "Options.Cursor";
  static constexpr int32_t kCustomCursor = 0;
  static constexpr int32_t kSystemCursor = 2;
  // The custom cursor's image (a PNG under the resources) and its hot spot in pixels.
  static constexpr std::string_view kCursorImagePath = "UI/cursor";
  static constexpr float kCursorHotspot = 24.0f;
  // Full-screen window (default) or a window; and the last chosen window size (written only).
  static constexpr std::string_view kFullScreen = "Options.FullScreen";
  static constexpr std::string_view kScreenWidth = "Options.ScreenWidth";
  static constexpr std::string_view kScreenHeight = "Options.ScreenHeight";

  // The settings panel's on/off options. Their readers: the introduction level and the tips of
  // the game session (1, 2), the menu's hints (4), the loading screen's automatic continue (5),
  // the alternative font (7). Option 6 is stored for the panel alone.
  static constexpr std::string_view kTutorialOption = "Session.Tutorial";          // 1, default on
  static constexpr std::string_view kTipsOption = "Session.Tips";                  // 2, default on
  static constexpr std::string_view kHintsOption = "Options.Hints";                // 4, default on
  static constexpr std::string_view kAutoContinueOption = "Loading.AutoContinue";  // 5
  static constexpr std::string_view kOptionSix = "Options.OptionSix";              // 6
  static constexpr std::string_view kAlternativeFontOption =
      Localization::kAlternativeFontPreference;  // 7, default off

  // Defaults of options 5 and 6, which differ between mobile platforms and others.
  static int32_t AutoContinueDefault(bool mobile) { return mobile ? 0 : 1; }
  static int32_t OptionSixDefault(bool mobile) { return mobile ? 1 : 0; }

  static int32_t StoredFrameRate();
  // Sets the engine's target frame rate and stores it.
  static void SetFrameRate(int32_t framesPerSecond);
  static void ApplyFrameRate(int32_t framesPerSecond);

  static bool AntiAliasingOn();
  // Stores the choice (a refused store is logged) and applies it.
  static void SetAntiAliasing(bool on, int32_t offSamples);
  // The sample count: 2 when on, else `offSamples` (the settings panel and the start-up use 1,
  // the graphics settings panel 0; the engine treats both as off).
  static void ApplyAntiAliasing(bool on, int32_t offSamples = 1);

  // The cursor the preference names (the custom image when the preference is unset).
  static void ApplyStoredCursor();
  static void UseCustomCursor();
  static void UseSystemCursor();
};

}  // namespace frontend
