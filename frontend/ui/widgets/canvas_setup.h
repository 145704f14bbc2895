#pragma once

// Puts a canvas into a configured render mode and stretches its rectangle inside margins: the
// same prefab then serves as an overlay or in front of a camera.
//
//   auto setup = go->AddComponent<CanvasSetup>();
//   setup->renderMode = 1;                 // screen space with camera (the main one when unset)
//   setup->leftMargin = 20; setup->topMargin = 40;
//   setup->Apply();
//
// Mode 0 (overlay) sets neither camera, plane distance nor sorting layer; sorting order and
// pixel perfect are set in every mode.

#include <cstdint>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"

namespace frontend {

class CanvasSetup final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(CanvasSetup);

  // 0 overlay, 1 screen space with camera, 2 world space.
  int32_t renderMode = 0;
  float leftMargin = 0.0f;
  float rightMargin = 0.0f;
  float topMargin = 0.0f;
  float bottomMargin = 0.0f;
  platform::engine::Ref<platform::engine::Camera> camera;
  float planeDistance = 100.0f;
  int32_t sortingLayerId = 0;
  int32_t sortingOrder = 0;
  bool pixelPerfect = false;

  // The canvas of this object, taken when first needed.
  platform::engine::Ref<platform::engine::Canvas> Canvas();
  bool IsScreenSpaceCamera() const { return renderMode == 1; }
  bool UsesCamera() const { return renderMode != 0; }

  void Apply();

 private:
  platform::engine::Ref<platform::engine::Canvas> canvas_;
};

}  // namespace frontend
