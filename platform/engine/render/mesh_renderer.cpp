/*
 * Turns the filter's mesh into world-space vertices and indices and hands them to the draw item.
 * They are held in built_ beside the mesh id, version and transform values they came from, and a
 * difference in any of these starts a rebuild. built_ is mutable because BuildDrawItem is const.
 */
#include "platform/engine/render/mesh_renderer.h"

#include <cstring>

namespace platform::engine {

namespace {

// Bit for bit (Vector3's == is approximate): any change at all makes the vertices again.
template <class T>
bool Same(const T& a, const T& b) {
  // Bytes decide, so 0.0 and -0.0 count as a change, which only costs a rebuild.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

}  // namespace

Bounds MeshRenderer::bounds() const {
  const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
  // Without a mesh the base class's bounds stand in.
  if (!filter || !filter->sharedMesh()) return Renderer::bounds();
  return WorldBounds(filter->sharedMesh()->bounds());
}

bool MeshRenderer::BuildDrawItem(DrawItem& item) const {
  const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) return false;
  const Mesh& mesh = *filter->sharedMesh();
  const Ref<Transform> t = transform();
  const Vector3 position = t->position();
  const Quaternion rotation = t->rotation();
  const Vector3 scale = t->lossyScale();
  if (built_.meshId != mesh.GetInstanceID() || built_.meshVersion != mesh.version() ||
      !Same(built_.position, position) || !Same(built_.rotation, rotation) ||
      !Same(built_.scale, scale)) {
    const auto& colors = mesh.colors();
    const auto& uvs = mesh.GetUVs(0);
    const std::vector<Vector3>& local = mesh.vertices();
    built_.vertices.clear();
    built_.vertices.reserve(local.size());
    for (std::size_t i = 0; i < local.size(); ++i) {
      // Colours and UVs are optional: a vertex past the end of those lists becomes white with a
      // default UV.
      const Color32 c = i < colors.size() ? Color32(colors[i]) : Color32(255, 255, 255, 255);
      const Vector2 uv = i < uvs.size() ? Vector2(uvs[i]) : Vector2();
      built_.vertices.push_back({t->TransformPoint(local[i]), c, uv});
    }
    built_.indices = mesh.triangles();
    built_.meshId = mesh.GetInstanceID();
    built_.meshVersion = mesh.version();
    built_.position = position;
    built_.rotation = rotation;
    built_.scale = scale;
  }
  item.kind = DrawKind::Mesh;
  item.vertices = built_.vertices;
  item.indices = built_.indices;
  return true;
}

}  // namespace platform::engine
