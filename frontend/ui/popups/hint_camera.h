#pragma once

// What the hint queue needs of the level camera: the base orthographic size (which gives the
// hints' world-per-pixel scale) and the zoom back to the whole level. The level camera
// implements it; the queue holds it as a handle, so a destroyed camera is never called.
//
//   class LevelCameraController final : public MonoBehaviour, public HintCamera { ... };
//   queue->CameraController = levelCamera;   // Ref<LevelCameraController> -> Ref<HintCamera>

namespace frontend {

class HintCamera {
 public:
  virtual ~HintCamera() = default;
  virtual float BaseOrthographicSize() const = 0;
  virtual void ZoomBack() = 0;
};

}  // namespace frontend
