#pragma once

// Draws its object's MeshFilter mesh with its material.
//
//   go->AddComponent<MeshFilter>()->SetSharedMesh(ringMesh);
//   go->AddComponent<MeshRenderer>()->SetSharedMaterial(bandMaterial);
//
// The mesh's world vertices are kept between frames and made again only when the mesh (another
// mesh, or a new version of it) or the object's world position, rotation or scale changed: a
// large still mesh (the level's underground) costs a copy a frame, not a transform per vertex.

#include <cstdint>
#include <vector>

#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/renderer.h"

namespace platform::engine {

class MeshRenderer final : public Renderer {
 public:
  ENGINE_COMPONENT(MeshRenderer);
  // The filter's mesh bounds, in world space.
  Bounds bounds() const override;
  bool BuildDrawItem(DrawItem& item) const override;

 private:
  // The world vertices last made, and what they were made from.
  struct Built {
    int32_t meshId = 0;  // instance ids are never reused; 0 before the first build
    uint64_t meshVersion = 0;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    std::vector<DrawVertex> vertices;
    std::vector<int32_t> indices;
  };
  mutable Built built_;
};

}  // namespace platform::engine
