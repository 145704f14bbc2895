#pragma once

// The small component on a level camera that sets GridMath's scale values and sizes the
// orthographic camera to the same reference view; the replay preview places and zooms its
// camera through it (ApplyOffsetAndZoom).
//
//   Ref<LevelCameraSetup> setup = cameraObject->AddComponent<LevelCameraSetup>();
//   setup->levelScript = level;   // its level's width; 400 without a level
//   // at start: GridMath (32, 3840, width), orthographic size 33.75
//
// The defaults describe a 3840 x 2160 view at 32 pixels per world unit: 120 x 67.5 world units.
// Apply runs once, when the component starts; the values are the running engine's, so the last
// writer (another camera set-up or a level's set-up) wins. Main thread only.

#include <cstdint>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/camera.h"

namespace frontend {

class LevelScript;

class LevelCameraSetup final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(LevelCameraSetup);

  // The level width without a running level.
  static constexpr float kDefaultLevelWidth = 400.0f;

  platform::engine::Ref<LevelScript> levelScript;
  float pixelsPerUnit = 32.0f;
  int32_t referenceWidth = 3840;
  // The camera of the same object, taken at start.
  platform::engine::Ref<platform::engine::Camera> camera;
  float offsetX = 0.0f;
  float offsetY = 0.0f;
  float zoom = 0.0f;
  // The orthographic size after Apply.
  float baseOrthographicSize = 0.0f;

  // Takes the camera of its own object, then Apply.
  void Initialise();
  // GridMath's values, then the camera's size: the reference width's 9/16 in pixels, halved, in
  // world units.
  void Apply();
  // Local position (offsetX, offsetY, its z); size baseOrthographicSize x zoom.
  void ApplyOffsetAndZoom();

 protected:
  void Start() override { Initialise(); }
};

}  // namespace frontend
