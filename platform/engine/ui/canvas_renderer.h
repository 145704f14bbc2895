#pragma once

// What a UI element hands to its canvas for drawing: vertices and triangles (from its graphic,
// or a mesh set directly), materials, a colour that cross-fades animate, and the clip rectangle
// of its masks.
//
//   auto cr = arrow->AddComponent<CanvasRenderer>();
//   cr->SetMesh(arrowMesh);
//   cr->SetMaterial(arrowMaterial, 0);

#include <cstdint>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/component.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/texture.h"
#include "platform/engine/ui/vertex_helper.h"

namespace platform::engine {

class CanvasRenderer final : public Component {
 public:
  std::string_view GetTypeName() const override { return "CanvasRenderer"; }

  Color GetColor() const { return color_; }
  void SetColor(Color c) { color_ = c; }
  float GetAlpha() const { return color_.a; }
  void SetAlpha(float a) { color_.a = a; }
  bool cull = false;

  // A mesh given directly (drawn instead of the graphic's vertices).
  void SetMesh(Ref<Mesh> mesh) { mesh_ = std::move(mesh); }
  const Ref<Mesh>& mesh() const { return mesh_; }
  void SetMaterial(Ref<Material> material, int32_t index);
  Ref<Material> GetMaterial(int32_t index = 0) const;
  int32_t materialCount() const { return static_cast<int32_t>(materials_.size()); }
  void SetMaterialCount(int32_t count) {
    materials_.resize(static_cast<std::size_t>(count < 0 ? 0 : count));
  }
  void SetTexture(Ref<Texture> t) { texture_ = std::move(t); }
  const Ref<Texture>& texture() const { return texture_; }

  void EnableRectClipping(Rect clip) {
    clipping_ = true;
    clipRect_ = clip;
  }
  void DisableRectClipping() { clipping_ = false; }
  bool hasRectClipping() const { return clipping_; }
  Rect clipRect() const { return clipRect_; }

  // The graphic's geometry, in the element's local space.
  void SetVertices(std::vector<UIVertex> vertices, std::vector<int32_t> indices) {
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
  }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int32_t>& indices() const { return indices_; }
  int32_t vertexCount() const { return static_cast<int32_t>(vertices_.size()); }
  int32_t absoluteDepth = -1;
  void Clear();

 private:
  Color color_ = Color::white();
  Ref<Mesh> mesh_;
  std::vector<Ref<Material>> materials_;
  Ref<Texture> texture_;
  bool clipping_ = false;
  Rect clipRect_;
  std::vector<UIVertex> vertices_;
  std::vector<int32_t> indices_;
};

}  // namespace platform::engine
