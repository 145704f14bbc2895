/*
 * Turns the screen's size or dots per inch into the canvas's scale factor; it reads settings and
 * changes no state.
 */
#include "platform/engine/ui/canvas_scaler.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/mathf.h"

namespace platform::engine {

float CanvasScaler::ComputeScaleFactor(float w, float h, float dpi) const {
  switch (uiScaleMode) {
    case ScaleMode::ConstantPixelSize:
      return scaleFactor;
    case ScaleMode::ConstantPhysicalSize:
      return (dpi > 0.0f ? dpi : fallbackScreenDPI) / defaultSpriteDPI;
    case ScaleMode::ScaleWithScreenSize:
      break;
  }
  // Guards the two divisions below.
  if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
  const float rx = w / referenceResolution.x;
  const float ry = h / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(rx, ry);
    case ScreenMatchMode::Shrink:
      return std::max(rx, ry);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  const float m = Mathf::Clamp01(matchWidthOrHeight);
  // Blending logarithms lets opposite ratios cancel: 2 and 0.5 at match 0.5 give log 0 and factor
  // 1, where a plain average would give 1.25.
  const float log = std::log2(rx) + (std::log2(ry) - std::log2(rx)) * m;
  return std::pow(2.0f, log);
}

}  // namespace platform::engine
