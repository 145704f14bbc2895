/*
 * Feeds one reference view to both GridMath and the orthographic camera, and keeps the resulting
 * size as the base for zooming. Initialise comes first, since the other two methods use the camera
 * it takes.
 */
#include "frontend/level/level_camera_setup.h"

#include <cmath>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "platform/engine/core/transform.h"

namespace frontend {

void LevelCameraSetup::Initialise() {
  camera = GetComponent<platform::engine::Camera>();
  Apply();
}

void LevelCameraSetup::Apply() {
  float width = kDefaultLevelWidth;
  if (levelScript && levelScript->Query().HasLevel()) {
    width = levelScript->Query().Config().HalfWidth.ToFloat();
  }
  GridMath::SetScaleFactors(pixelsPerUnit, static_cast<float>(referenceWidth), width);
  // The view's height in pixels, rounded half to even (the default rounding mode).
  const float pixels = std::nearbyint(static_cast<float>(referenceWidth) * 0.0625f * 9.0f);
  // An orthographic size is half the view's height: 2160 pixels / 32 = 67.5 units, halved to
  // 33.75.
  camera->SetOrthographicSize(pixels / pixelsPerUnit * 0.5f);
  baseOrthographicSize = camera->orthographicSize();
}

void LevelCameraSetup::ApplyOffsetAndZoom() {
  const platform::engine::Vector3 local = transform()->localPosition();
  transform()->SetLocalPosition(platform::engine::Vector3(offsetX, offsetY, local.z));
  // Scaling the stored base, not the current size, keeps repeated calls from compounding.
  camera->SetOrthographicSize(baseOrthographicSize * zoom);
}

}  // namespace frontend
