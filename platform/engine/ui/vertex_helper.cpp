/*
 * Gathers vertices and triangle indices for a mesh. The Add methods number new triangles from the
 * current vertex count, so shapes can be appended one after another; FillMesh then copies the
 * lists into a Mesh.
 */
#include "platform/engine/ui/vertex_helper.h"

#include "platform/engine/render/mesh.h"

namespace platform::engine {

void VertexHelper::AddVert(Vector3 position, Color32 color, Vector4 uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  vertices_.push_back(v);
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
  // Taken before the corners are added: with 4 vertices present, the triangles are (4, 5, 6) and
  // (6, 7, 4).
  const auto base = currentVertCount();
  for (const UIVertex& v : quad) vertices_.push_back(v);
  AddTriangle(base, base + 1, base + 2);
  AddTriangle(base + 2, base + 3, base);
}

void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  // One or two vertices left over at the end are dropped.
  for (std::size_t i = 0; i + 2 < stream.size(); i += 3) {
    const auto base = currentVertCount();
    vertices_.insert(vertices_.end(), stream.begin() + static_cast<std::ptrdiff_t>(i),
                     stream.begin() + static_cast<std::ptrdiff_t>(i + 3));
    AddTriangle(base, base + 1, base + 2);
  }
}

void VertexHelper::GetUIVertexStream(std::vector<UIVertex>& stream) const {
  stream.clear();
  // A vertex shared by two triangles is written out twice.
  for (int32_t i : indices_) stream.push_back(vertices_[static_cast<std::size_t>(i)]);
}

void VertexHelper::FillMesh(Mesh& mesh) const {
  std::vector<Vector3> positions;
  std::vector<Color> colors;
  std::vector<Vector4> uvs;
  for (const UIVertex& v : vertices_) {
    positions.push_back(v.position);
    colors.push_back(v.color);
    uvs.push_back(v.uv0);
  }
  mesh.Clear();
  // A 16-bit index cannot number more vertices.
  if (vertices_.size() > 65535) mesh.SetIndexFormat(IndexFormat::UInt32);
  mesh.SetVertices(std::move(positions));
  mesh.SetColors(std::move(colors));
  mesh.SetUVs(0, uvs);
  mesh.SetTriangles(indices_, 0);
  mesh.RecalculateBounds();
}

}  // namespace platform::engine
