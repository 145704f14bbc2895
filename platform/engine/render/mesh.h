#pragma once

// Mesh data: vertices, triangles per sub-mesh, colours, up to four UV channels, normals and
// bounds. A runtime asset: the engine owns it until it is destroyed.
//
//   Ref<Mesh> m = Mesh::Create("Ring");
//   m->SetIndexFormat(IndexFormat::UInt32);       // more than 65,535 vertices
//   m->SetVertices(points);
//   m->SetTriangles(indices, 0);                   // refused (an error) if one is out of range
//   m->SetUVs(2, extra);                           // Vector2, Vector3 or Vector4 per vertex
//   m->RecalculateBounds();                        // or SetBounds for explicit ones
//
// Refusals keep the old data: a triangle list whose length is no multiple of 3 or that names a
// vertex that does not exist, vertices fewer than the triangles use, more than 65,535 vertices
// with 16-bit indices, or a per-vertex array whose length is neither 0 nor the vertex count.
//
// A builder that fills large lists again and again swaps them in rather than copying: the mesh
// takes the caller's list and hands back the one it held, whose memory the next build fills
// (after Clear the lists handed back are empty but keep their room).
//
//   if (!mesh->SwapVertices(vertices_)) { ... }   // refused: both lists are as they were

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/bounds.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/core/vector4.h"

namespace platform::engine {

enum class IndexFormat : int32_t { UInt16 = 0, UInt32 = 1 };

class Mesh final : public Object {
 public:
  static constexpr int32_t kMaxUvChannels = 4;
  static Ref<Mesh> Create(std::string name = {});
  // A copy of the data (for MeshFilter::mesh()).
  static Ref<Mesh> Create(const Mesh& source);

  std::string_view GetTypeName() const override { return "Mesh"; }

  int32_t vertexCount() const { return static_cast<int32_t>(vertices_.size()); }
  const std::vector<Vector3>& vertices() const { return vertices_; }
  void SetVertices(std::vector<Vector3> vertices) { SwapVertices(vertices); }
  // Each Swap takes the list and gives back the mesh's old one; false (and nothing swapped) where
  // its Set would refuse.
  bool SwapVertices(std::vector<Vector3>& vertices);
  const std::vector<Vector3>& normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> normals);
  // Per-vertex 4-vectors for shaders that extrude or orient vertices (direction and a signed
  // length, as the glow lines use them).
  const std::vector<Vector4>& tangents() const { return tangents_; }
  void SetTangents(std::vector<Vector4> tangents);
  const std::vector<Color>& colors() const { return colors_; }
  void SetColors(std::vector<Color> colors) { SwapColors(colors); }
  bool SwapColors(std::vector<Color>& colors);
  std::vector<Color32> colors32() const;
  void SetColors32(const std::vector<Color32>& colors);
  // Channel 0 is uv, 1 is uv2, ... Each vertex's value keeps four components.
  void SetUVs(int32_t channel, const std::vector<Vector2>& uvs);
  void SetUVs(int32_t channel, const std::vector<Vector3>& uvs);
  void SetUVs(int32_t channel, const std::vector<Vector4>& uvs);
  const std::vector<Vector4>& GetUVs(int32_t channel) const;
  std::vector<Vector2> uv() const;

  // All sub-meshes' indices, one after another.
  std::vector<int32_t> triangles() const;
  void SetTriangles(std::vector<int32_t> triangles) { SetTriangles(std::move(triangles), 0); }
  void SetTriangles(std::vector<int32_t> triangles, int32_t submesh) {
    SwapTriangles(triangles, submesh);
  }
  bool SwapTriangles(std::vector<int32_t>& triangles, int32_t submesh);
  const std::vector<int32_t>& GetTriangles(int32_t submesh) const;
  int32_t subMeshCount() const { return static_cast<int32_t>(submeshes_.size()); }
  void SetSubMeshCount(int32_t count);
  IndexFormat indexFormat() const { return indexFormat_; }
  void SetIndexFormat(IndexFormat format);

  Bounds bounds() const { return bounds_; }
  void SetBounds(Bounds b) { bounds_ = b; }
  void RecalculateBounds();
  void RecalculateNormals();
  void MarkDynamic() {}
  // Removes all data (the lists keep their room for the next swap); the index format stays.
  void Clear();
  // Changes with every change of the data (renderers upload again).
  uint64_t version() const { return version_; }

 private:
  explicit Mesh(std::string name) : Object(std::move(name)) {}
  bool PerVertexLengthOk(std::size_t n, const char* what) const;
  void Touch() { ++version_; }

  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector4> tangents_;
  std::vector<Color> colors_;
  std::array<std::vector<Vector4>, kMaxUvChannels> uvs_;
  std::vector<std::vector<int32_t>> submeshes_{1};
  IndexFormat indexFormat_ = IndexFormat::UInt16;
  Bounds bounds_;
  uint64_t version_ = 0;
};

}  // namespace platform::engine
