/*
 * Forwards the static Screen and QualitySettings calls to the ScreenState of the current engine.
 * SetResolution only stores a request, which ApplyPending turns into the real size and mode at a
 * frame's start; the other setters act at once.
 */
#include "platform/engine/core/screen.h"

#include <string>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine.h"

namespace platform::engine {
namespace {

ScreenState& ScreenLocals() { return Engine::current().screen(); }

}  // namespace

// There is a single pending slot, so of several requests made before the frame the last one wins.
void ScreenState::ApplyPending() {
  if (!pending) return;
  pending = false;
  mode = pendingMode;
  Resize(pendingSize.width, pendingSize.height);
}

void ScreenState::Resize(int32_t w, int32_t h) {
  width = w;
  height = h;
  // Unless a safe area was set, it follows the size: resizing to 1920 by 1080 gives a rect from 0,
  // 0 of that size.
  if (!safeAreaSet) safeArea = Rect(0, 0, static_cast<float>(w), static_cast<float>(h));
}

int32_t Screen::width() { return ScreenLocals().width; }
int32_t Screen::height() { return ScreenLocals().height; }
float Screen::dpi() { return ScreenLocals().dpi; }
Rect Screen::safeArea() { return ScreenLocals().safeArea; }

std::vector<Resolution> Screen::resolutions() {
  const ScreenState& s = ScreenLocals();
  if (!s.resolutions.empty()) return s.resolutions;
  return {Resolution{s.width, s.height, 60}};
}

Resolution Screen::currentResolution() { return {ScreenLocals().width, ScreenLocals().height, 60}; }
FullScreenMode Screen::fullScreenMode() { return ScreenLocals().mode; }
// Takes effect at once, but a resolution request still pending will overwrite it with its own
// mode.
void Screen::SetFullScreenMode(FullScreenMode mode) { ScreenLocals().mode = mode; }
// MaximizedWindow counts as full screen here, since only Windowed is excluded.
bool Screen::fullScreen() { return ScreenLocals().mode != FullScreenMode::Windowed; }
void Screen::SetFullScreen(bool fullScreen) {
  ScreenLocals().mode = fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed;
}

void Screen::SetResolution(int32_t width, int32_t height, FullScreenMode mode) {
  // Refused before any state changes, so an earlier pending request survives a bad one.
  if (width < 1 || height < 1) {
    Debug::LogError("Screen::SetResolution: " + std::to_string(width) + "x" +
                    std::to_string(height) + " is not a size");
    return;
  }
  ScreenState& s = ScreenLocals();
  s.pending = true;
  s.pendingSize = {width, height, 60};
  s.pendingMode = mode;
}

void Screen::SetResolution(int32_t width, int32_t height, bool fullScreen) {
  SetResolution(width, height,
                fullScreen ? FullScreenMode::FullScreenWindow : FullScreenMode::Windowed);
}

int32_t QualitySettings::antiAliasing() { return ScreenLocals().antiAliasing; }

void QualitySettings::SetAntiAliasing(int32_t samples) {
  // 0 and 1 are both accepted and stored as given. A value such as 3 logs an error and leaves the
  // previous count in place.
  if (samples != 0 && samples != 1 && samples != 2 && samples != 4 && samples != 8) {
    Debug::LogError("QualitySettings::SetAntiAliasing: " + std::to_string(samples) +
                    " is not 0, 1, 2, 4 or 8");
    return;
  }
  ScreenLocals().antiAliasing = samples;
}

}  // namespace platform::engine
