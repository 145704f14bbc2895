#pragma once

// Where a draw list's positions land on the target, in pixels from its top-left corner: a
// camera's list maps the world through the camera's position, rotation, orthographic size and
// viewport; the overlay's positions are screen pixels already (bottom-left origin), scaled when
// the target and the engine's screen differ in size (while a resize is on its way). The window
// backend draws by it, and the screen probe places what was drawn by it, so the two agree.
//
//   const ViewMapping map = ViewMapping::ForCamera(view, targetW, targetH, screenW, screenH);
//   const float x = map.ToX(vertex.position);
//   const float y = map.ToY(vertex.position);   // down from the top
//   if (!map.drawable) ...                      // a camera of no size draws nothing

#include "platform/engine/core/rect.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/renderer_interface.h"

namespace platform::engine {

struct ViewMapping {
  Vector3 origin;
  Vector3 right{1, 0, 0};
  Vector3 up{0, 1, 0};
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float targetHeight = 0.0f;
  // The camera's viewport on the target, in target pixels from the top left (the whole target
  // for the overlay).
  Rect viewport;
  // False for a camera of no size or aspect: nothing of its list is drawn.
  bool drawable = true;

  float ToX(const Vector3& p) const { return offsetX + Vector3::Dot(p - origin, right) * scaleX; }
  float ToY(const Vector3& p) const {
    return targetHeight - (offsetY + Vector3::Dot(p - origin, up) * scaleY);
  }

  // A target of `targetWidth` x `targetHeight` pixels showing an engine screen of `screenWidth`
  // x `screenHeight` (both positive).
  static ViewMapping ForCamera(const CameraView& view, float targetWidth, float targetHeight,
                               float screenWidth, float screenHeight);
  static ViewMapping ForOverlay(float targetWidth, float targetHeight, float screenWidth,
                                float screenHeight);
};

}  // namespace platform::engine
