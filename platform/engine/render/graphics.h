#pragma once

// Graphics: immediate drawing requests. DrawMesh queues a mesh for one camera's next render in
// this frame (a hidden, disabled camera that renders only on request, as a bake does); Blit
// draws a texture over a render texture through a material. Both reach the renderer: with the
// default renderer nothing is drawn, so a baked texture keeps its size and stays empty.
//
//   Graphics::DrawMesh(mesh, Vector3(0, 0, 1), Quaternion::identity(), material, 9, camera);
//   camera->Render();                        // draws the queued mesh, then forgets it
//   Graphics::Blit(camera->targetTexture(), display, blitMaterial);

#include <cstdint>

#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/texture.h"

namespace platform::engine {

class Camera;

class Graphics {
 public:
  // The mesh at the placement, for the camera only (a camera whose culling mask leaves out the
  // layer does not draw it). A missing mesh or camera queues nothing.
  static void DrawMesh(const Ref<Mesh>& mesh, Vector3 position, Quaternion rotation,
                       const Ref<Material>& material, int32_t layer, const Ref<Camera>& camera);
  // The source over the whole target (null: the screen) through the material (null: a copy).
  static void Blit(const Ref<Texture>& source, const Ref<RenderTexture>& target,
                   const Ref<Material>& material = nullptr);
};

}  // namespace platform::engine
