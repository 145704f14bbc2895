#pragma once

// The main screen, from the settings:
//
//   "screen": {"bounds": [414, 896], "scale": 2, "current_mode": [828, 1792],
//              "safe_area": [44, 0, 34, 0],        // top, left, bottom, right in points
//              "status_bar_height": 20}            // 0 while the status bar is hidden
//
// "current_mode" false: the screen does not answer its current mode.
//
//   if (Screen::CurrentModePixels() == Screen::Size{1125, 2436}) { ... }

#include <optional>

namespace platform::phone {

class Screen {
 public:
  struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };
  struct Insets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const Insets&, const Insets&) = default;
  };

  // Points.
  static Size Bounds();
  static double Scale();
  // Pixels of the current mode; nothing when the screen has no such answer.
  static std::optional<Size> CurrentModePixels();
  static Insets SafeAreaInsets();
  // The status bar's height in points (the welcome-back banner slides down below it).
  static double StatusBarHeight();
};

}  // namespace platform::phone
