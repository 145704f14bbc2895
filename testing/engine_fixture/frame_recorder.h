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
//
// FrameDifferences tells two recorded frames apart as the window backend does, to find what
// keeps a still screen from being kept.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/renderer_interface.h"
#include "platform/engine/render/texture.h"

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

// What differs between two frames as the window backend tells them apart (it keeps a frame equal
// to the one shown and draws nothing): each list's items by kind, texture (a texture that a
// camera draws into is drawn anew each frame), colour, vertices, indices, glyphs and clip, and
// each camera's view. One line per difference, naming the object that drew it.
inline std::vector<std::string> FrameDifferences(const FrameView& a, const FrameView& b) {
  std::vector<std::string> out;
  const auto path = [](const Ref<GameObject>& go) {
    if (!go) return std::string("(a mesh drawn by a call)");
    std::string at = go->name();
    for (Ref<Transform> t = go->transform()->parent(); t; t = t->parent()) {
      at = t->gameObject()->name() + "/" + at;
    }
    return at;
  };
  const auto textureOf = [](const DrawItem& item) -> const Texture* {
    if (item.texture) return item.texture.get();
    return item.material ? item.material->mainTexture().get() : nullptr;
  };
  const auto sameBytes = [](const auto& x, const auto& y) {
    return x.size() == y.size() &&
           (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(x[0])) == 0);
  };
  const auto list = [&](const std::string& name, const std::vector<DrawItem>& x,
                        const std::vector<DrawItem>& y) {
    if (x.size() != y.size()) {
      out.push_back(name + ": " + std::to_string(x.size()) + " items, then " +
                    std::to_string(y.size()));
    }
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
      const DrawItem& p = x[i];
      const DrawItem& q = y[i];
      std::string why;
      const Texture* tp = textureOf(p);
      const Texture* tq = textureOf(q);
      const auto* drawn = dynamic_cast<const Texture2D*>(tq);
      if (p.kind != q.kind) why += " kind";
      if (tp != tq || (tq != nullptr && drawn == nullptr)) why += " texture";
      if (drawn != nullptr && tp == tq &&
          dynamic_cast<const Texture2D*>(tp)->version() != drawn->version()) {
        why += " texture";
      }
      const Color32 cp(p.material ? p.material->color() : Color::white());
      const Color32 cq(q.material ? q.material->color() : Color::white());
      if (cp.r != cq.r || cp.g != cq.g || cp.b != cq.b || cp.a != cq.a) why += " tint";
      if (!sameBytes(p.vertices, q.vertices)) why += " vertices";
      if (p.indices != q.indices) why += " indices";
      if (p.glyphs != q.glyphs) why += " glyphs";
      if (p.clipped != q.clipped ||
          (q.clipped && std::memcmp(&p.clipRect, &q.clipRect, sizeof(Rect)) != 0)) {
        why += " clip";
      }
      if (!why.empty()) out.push_back(name + " " + path(q.source) + ":" + why);
    }
  };
  if (a.cameras.size() != b.cameras.size()) out.push_back("the cameras");
  for (std::size_t c = 0; c < std::min(a.cameras.size(), b.cameras.size()); ++c) {
    const CameraView& x = a.cameras[c];
    const CameraView& y = b.cameras[c];
    const std::string name = "camera " + std::to_string(c);
    if (x.camera != y.camera || std::memcmp(&x.position, &y.position, sizeof(Vector3)) != 0 ||
        std::memcmp(&x.pixelRect, &y.pixelRect, sizeof(Rect)) != 0 ||
        x.orthographicSize != y.orthographicSize || x.aspect != y.aspect) {
      out.push_back(name + ": its view");
    }
    list(name, x.items, y.items);
  }
  list("overlay", a.overlay, b.overlay);
  return out;
}

}  // namespace platform::engine
