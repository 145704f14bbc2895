#pragma once

// Draws its object's MeshFilter mesh with its material.
//
//   go->AddComponent<MeshFilter>()->SetSharedMesh(ringMesh);
//   go->AddComponent<MeshRenderer>()->SetSharedMaterial(bandMaterial);

#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/renderer.h"

namespace platform::engine {

class MeshRenderer final : public Renderer {
 public:
  ENGINE_COMPONENT(MeshRenderer);
  // The filter's mesh bounds, in world space.
  Bounds bounds() const override;
  bool BuildDrawItem(DrawItem& item) const override;
};

}  // namespace platform::engine
