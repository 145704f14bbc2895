#pragma once

// The mesh a MeshRenderer draws. `mesh()` gives this filter's own copy of the shared mesh,
// made on first access, so changes through it touch this object only; `sharedMesh()` is the mesh
// as assigned.
//
//   go->AddComponent<MeshFilter>()->SetSharedMesh(ringMesh);

#include "platform/engine/core/component.h"
#include "platform/engine/render/mesh.h"

namespace platform::engine {

class MeshFilter final : public Component {
 public:
  std::string_view GetTypeName() const override { return "MeshFilter"; }
  const Ref<Mesh>& sharedMesh() const { return shared_; }
  void SetSharedMesh(Ref<Mesh> mesh) {
    shared_ = std::move(mesh);
    own_ = false;
  }
  Ref<Mesh> mesh();
  void SetMesh(Ref<Mesh> mesh) {
    shared_ = std::move(mesh);
    own_ = true;
  }

 private:
  Ref<Mesh> shared_;
  bool own_ = false;
};

}  // namespace platform::engine
