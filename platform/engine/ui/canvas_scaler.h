#pragma once

// How big a root canvas's units are on screen. With a reference resolution (rw, rh) and
// ScaleWithScreenSize, the factor on a w x h screen is 2^lerp(log2(w/rw), log2(h/rh), match)
// (Expand: the smaller of the ratios, Shrink: the larger).
//
//   auto s = canvasObject->AddComponent<CanvasScaler>();
//   s->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
//   s->referenceResolution = {1920, 1080};
//   s->matchWidthOrHeight = 0.5f;

#include <cstdint>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/vector2.h"

namespace platform::engine {

class CanvasScaler final : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(CanvasScaler);
  enum class ScaleMode : int32_t {
    ConstantPixelSize = 0,
    ScaleWithScreenSize = 1,
    ConstantPhysicalSize = 2
  };
  enum class ScreenMatchMode : int32_t { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1.0f;
  Vector2 referenceResolution{800.0f, 600.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;
  float fallbackScreenDPI = 96.0f;
  float defaultSpriteDPI = 96.0f;

  float ComputeScaleFactor(float screenWidth, float screenHeight, float dpi) const;
};

}  // namespace platform::engine
