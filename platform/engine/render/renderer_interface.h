#pragma once

// What a drawing backend receives. The engine builds sorted draw lists only when the renderer
// WantsFrames(), so the default NullRenderer costs nothing; a window backend draws the same
// lists. Items of one camera are sorted by sorting layer, then sorting order, then distance from
// the camera (far first), then instance id, then (inside one canvas) depth.
//
//   class Recorder : public IRenderer {
//     bool WantsFrames() const override { return true; }
//     void RenderFrame(const FrameView& frame) override { last = frame; }
//     ...
//   };
//   Rendering::SetRenderer(std::make_shared<Recorder>());

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/texture.h"

namespace platform::engine {

class Camera;
class GameObject;

struct DrawVertex {
  Vector3 position;  // world space (screen pixels for overlay canvases)
  Color32 color;
  Vector2 uv;
};

enum class DrawKind : int32_t { Sprite, Line, Mesh, Canvas };

struct DrawItem {
  DrawKind kind = DrawKind::Sprite;
  int32_t instanceId = 0;    // the renderer's, or the canvas's
  int32_t sortingLayer = 0;  // the layer's value (drawing position)
  int32_t sortingOrder = 0;
  float distance = 0.0f;
  int32_t depth = 0;  // the graphic's place in its canvas
  Ref<Material> material;
  Ref<Texture> texture;
  Color color = Color::white();
  std::vector<DrawVertex> vertices;
  std::vector<int32_t> indices;  // triangles
  bool clipped = false;          // masks: draw only inside clipRect (same space as vertices)
  Rect clipRect;
  // Text: the character whose glyph cell each vertex's uv addresses (0 to 1 across the cell, one
  // entry per vertex); empty for everything else, which draws its texture.
  std::u32string glyphs;
  // The object that drew it (a renderer's or a graphic's); empty for a mesh drawn by a call.
  Ref<GameObject> source;
};

struct CameraView {
  const Camera* camera = nullptr;
  Rect pixelRect;
  Vector3 position;
  float orthographicSize = 5.0f;
  float aspect = 1.0f;
  Color backgroundColor;
  std::vector<DrawItem> items;
};

struct FrameView {
  int64_t frame = 0;
  int32_t screenWidth = 0;
  int32_t screenHeight = 0;
  std::vector<CameraView> cameras;  // by depth, lowest first
  std::vector<DrawItem> overlay;    // overlay canvases, drawn last in this order
};

class IRenderer {
 public:
  virtual ~IRenderer() = default;
  virtual bool WantsFrames() const = 0;
  virtual void RenderFrame(const FrameView& frame) = 0;
  // Camera::Render into a texture (nothing: the screen).
  virtual void RenderCamera(const CameraView& view, RenderTexture* target) = 0;
  // Copies pixels of a render texture (nothing: the screen); false when it cannot.
  virtual bool ReadPixels(RenderTexture* source, Rect area, Texture2D& destination, int32_t destX,
                          int32_t destY) = 0;
  // Graphics::Blit: the source drawn over the whole target (nothing: the screen) through the
  // material (null: a plain copy). Backends without render targets draw nothing.
  virtual void Blit(Texture* /*source*/, RenderTexture* /*target*/, Material* /*material*/) {}
};

class NullRenderer final : public IRenderer {
 public:
  bool WantsFrames() const override { return false; }
  void RenderFrame(const FrameView&) override {}
  void RenderCamera(const CameraView&, RenderTexture*) override {}
  bool ReadPixels(RenderTexture*, Rect, Texture2D&, int32_t, int32_t) override { return false; }
};

// Sorts a camera's items into drawing order.
void SortDrawItems(std::vector<DrawItem>& items);

}  // namespace platform::engine
