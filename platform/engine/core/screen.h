#pragma once

// The display: size in pixels, density, the safe area, the offered resolutions and the window
// mode. Static members forward to the running engine; the size starts from EngineConfig.
//
//   float aspect = static_cast<float>(Screen::width()) / Screen::height();
//   Rect safe = Screen::safeArea();
//   Screen::SetResolution(1920, 1080, FullScreenMode::FullScreenWindow);   // from the next frame
//
// QualitySettings holds the anti-aliasing sample count as plain state.

#include <cstdint>
#include <vector>

#include "platform/engine/core/rect.h"

namespace platform::engine {

enum class FullScreenMode : int32_t {
  ExclusiveFullScreen = 0,
  FullScreenWindow = 1,
  MaximizedWindow = 2,
  Windowed = 3,
};

struct Resolution {
  int32_t width = 0;
  int32_t height = 0;
  int32_t refreshRate = 60;
  friend bool operator==(const Resolution&, const Resolution&) = default;
};

struct ScreenState {
  int32_t width = 2048;
  int32_t height = 1536;
  float dpi = 264.0f;
  Rect safeArea{0, 0, 2048, 1536};
  bool safeAreaSet = false;  // otherwise the safe area is the whole screen
  FullScreenMode mode = FullScreenMode::FullScreenWindow;
  std::vector<Resolution> resolutions;  // empty: the current size only
  bool pending = false;
  Resolution pendingSize;
  FullScreenMode pendingMode = FullScreenMode::FullScreenWindow;
  int32_t antiAliasing = 0;

  // Frame step 1: a requested resolution takes effect.
  void ApplyPending();
  // The platform (or a test) changes the display at once.
  void Resize(int32_t w, int32_t h);
};

class Screen {
 public:
  static int32_t width();
  static int32_t height();
  static float dpi();
  static Rect safeArea();
  // The platform's display list (the current size when the platform gives none).
  static std::vector<Resolution> resolutions();
  static Resolution currentResolution();
  static FullScreenMode fullScreenMode();
  static void SetFullScreenMode(FullScreenMode mode);
  static bool fullScreen();
  static void SetFullScreen(bool fullScreen);
  // Applied at the next frame. Sizes below 1 are refused with an error.
  static void SetResolution(int32_t width, int32_t height, FullScreenMode mode);
  static void SetResolution(int32_t width, int32_t height, bool fullScreen);
};

class QualitySettings {
 public:
  // Samples per pixel: 0 or 1 (off, kept as given), 2, 4 or 8; others are refused with an error.
  static int32_t antiAliasing();
  static void SetAntiAliasing(int32_t samples);
};

}  // namespace platform::engine
