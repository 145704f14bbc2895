/*
 * Works out the scale and offset that take positions to target pixels, for a camera's list or for
 * the overlay. The offsets count up from the bottom; the viewport is flipped here, while positions
 * are flipped in ToY through targetHeight.
 */
#include "platform/engine/render/view_mapping.h"

#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"

namespace platform::engine {

ViewMapping ViewMapping::ForCamera(const CameraView& view, float tw, float th, float sw, float sh) {
  const float kx = tw / sw;
  const float ky = th / sh;
  const Rect px(view.pixelRect.x * kx, view.pixelRect.y * ky, view.pixelRect.width * kx,
                view.pixelRect.height * ky);
  ViewMapping map;
  map.viewport = Rect(px.x, th - px.y - px.height, px.width, px.height);
  map.targetHeight = th;
  const float size = view.orthographicSize;
  const float aspect = view.aspect;
  // The negated comparisons catch NaN as well as zero and below, before the divisions.
  if (!(size > 0.0f) || !(aspect > 0.0f)) {
    map.drawable = false;
    return map;
  }
  map.origin = view.position;
  if (view.camera != nullptr) {
    map.right = view.camera->transform()->right();
    map.up = view.camera->transform()->up();
  }
  // The size is half the visible height: 5 in a viewport 600 high gives 60 pixels a unit.
  map.scaleX = px.width / (2.0f * size * aspect);
  map.scaleY = px.height / (2.0f * size);
  map.offsetX = px.x + px.width * 0.5f;
  map.offsetY = px.y + px.height * 0.5f;
  return map;
}

ViewMapping ViewMapping::ForOverlay(float tw, float th, float sw, float sh) {
  ViewMapping map;
  map.scaleX = tw / sw;
  map.scaleY = th / sh;
  map.targetHeight = th;
  map.viewport = Rect(0, 0, tw, th);
  return map;
}

}  // namespace platform::engine
