#pragma once

// The vertices and triangles a graphic builds for its canvas renderer: OnPopulateMesh fills a
// VertexHelper, each mesh effect then changes it, and the result is what the canvas draws.
//
//   void OnPopulateMesh(VertexHelper& vh) override {
//     vh.Clear();
//     vh.AddVert({0, 0, 0}, color, {0, 0});
//     ...
//     vh.AddTriangle(0, 1, 2);
//   }

#include <cstdint>
#include <vector>

#include "platform/engine/core/color.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/core/vector4.h"

namespace platform::engine {

class Mesh;

struct UIVertex {
  Vector3 position;
  Vector3 normal{0, 0, -1};
  Vector4 tangent{1, 0, 0, -1};
  Color32 color{255, 255, 255, 255};
  Vector4 uv0;
  Vector4 uv1;
  Vector4 uv2;
  Vector4 uv3;

  static UIVertex simpleVert() { return {}; }
};

class VertexHelper {
 public:
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }
  int32_t currentVertCount() const { return static_cast<int32_t>(vertices_.size()); }
  int32_t currentIndexCount() const { return static_cast<int32_t>(indices_.size()); }

  void AddVert(Vector3 position, Color32 color, Vector4 uv0);
  void AddVert(const UIVertex& v) { vertices_.push_back(v); }
  void AddTriangle(int32_t a, int32_t b, int32_t c) { indices_.insert(indices_.end(), {a, b, c}); }
  // Four corners in order; two triangles (0, 1, 2) and (2, 3, 0).
  void AddUIVertexQuad(const UIVertex (&quad)[4]);
  // Three vertices per triangle.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);
  // The triangles as three vertices each.
  void GetUIVertexStream(std::vector<UIVertex>& stream) const;
  void PopulateUIVertex(UIVertex& v, int32_t index) const { v = vertices_.at(index); }
  void SetUIVertex(const UIVertex& v, int32_t index) { vertices_.at(index) = v; }
  void FillMesh(Mesh& mesh) const;

  // Direct access for mesh effects that copy whole sets of vertices.
  std::vector<UIVertex>& vertices() { return vertices_; }
  std::vector<int32_t>& indices() { return indices_; }
  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int32_t>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int32_t> indices_;
};

}  // namespace platform::engine
