#pragma once

// A renderer for tests that keeps what the engine hands it (header only: include it from tests
// that link the render layer): the last frame's draw lists, how many frames came, and the last
// camera rendered into a texture.
//
//   auto recorder = std::make_shared<FrameRecorder>();
//   Rendering::SetRenderer(recorder);
//   StepFrames(1);
//   const std::vector<DrawItem>& items = recorder->last.cameras[0].items;
//   Rendering::SetRenderer(nullptr);

#include <cstdint>

#include "platform/engine/render/renderer_interface.h"

namespace platform::engine {

class FrameRecorder final : public IRenderer {
 public:
  bool WantsFrames() const override { return true; }
  void RenderFrame(const FrameView& frame) override {
    ++frames;
    last = frame;
  }
  void RenderCamera(const CameraView& view, RenderTexture* target) override {
    camera = view;
    lastTarget = target;
  }
  bool ReadPixels(RenderTexture*, Rect, Texture2D&, int32_t, int32_t) override { return false; }

  int frames = 0;
  FrameView last;
  CameraView camera;
  RenderTexture* lastTarget = nullptr;
};

}  // namespace platform::engine
