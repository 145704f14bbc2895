#include "platform/engine/render/mesh_renderer.h"

namespace platform::engine {

Bounds MeshRenderer::bounds() const {
  const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) return Renderer::bounds();
  return WorldBounds(filter->sharedMesh()->bounds());
}

bool MeshRenderer::BuildDrawItem(DrawItem& item) const {
  const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) return false;
  const Mesh& mesh = *filter->sharedMesh();
  const Ref<Transform> t = transform();
  const auto& colors = mesh.colors();
  const auto& uvs = mesh.GetUVs(0);
  item.kind = DrawKind::Mesh;
  item.vertices.reserve(mesh.vertices().size());
  for (std::size_t i = 0; i < mesh.vertices().size(); ++i) {
    const Color32 c = i < colors.size() ? Color32(colors[i]) : Color32(255, 255, 255, 255);
    const Vector2 uv = i < uvs.size() ? Vector2(uvs[i]) : Vector2();
    item.vertices.push_back({t->TransformPoint(mesh.vertices()[i]), c, uv});
  }
  item.indices = mesh.triangles();
  return true;
}

}  // namespace platform::engine
