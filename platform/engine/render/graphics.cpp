/*
 * Copies a mesh into a draw item with its world vertices already worked out, so later edits to the
 * mesh do not reach what was queued, and passes blits directly to the current renderer.
 */
#include "platform/engine/render/graphics.h"

#include <cstddef>

#include "platform/engine/render/camera.h"
#include "platform/engine/render/render_system.h"

namespace platform::engine {

void Graphics::DrawMesh(const Ref<Mesh>& mesh, Vector3 position, Quaternion rotation,
                        const Ref<Material>& material, int32_t layer, const Ref<Camera>& camera) {
  if (!mesh || !camera) return;
  // The range is checked first because shifting by a negative count or by more than 31 is
  // undefined. Layer 9 tests bit 512.
  if (layer < 0 || layer > 31 || (camera->cullingMask & (1 << layer)) == 0) return;
  DrawItem item;
  item.kind = DrawKind::Mesh;
  item.material = material;
  const auto& colors = mesh->colors();
  const auto& uvs = mesh->GetUVs(0);
  const auto& vertices = mesh->vertices();
  item.vertices.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // Colours and coordinates may be missing; such vertices become white with uv (0, 0).
    const Color32 c = i < colors.size() ? Color32(colors[i]) : Color32(255, 255, 255, 255);
    const Vector2 uv = i < uvs.size() ? Vector2(uvs[i]) : Vector2();
    item.vertices.push_back({position + rotation * vertices[i], c, uv});
  }
  item.indices = mesh->triangles();
  RenderSystem::Get().QueueForCamera(*camera, std::move(item));
}

void Graphics::Blit(const Ref<Texture>& source, const Ref<RenderTexture>& target,
                    const Ref<Material>& material) {
  if (!source) return;
  RenderSystem::Get().renderer().Blit(source.get(), target.get(), material.get());
}

}  // namespace platform::engine
