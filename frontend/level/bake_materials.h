#pragma once

// BakeMaterials: the materials of the baked shapes, one holder for the whole process (kept
// across scene loads): the band's flat colour, the quad that shows a baked texture, and the
// rocks' vertex-coloured areas. The first instance stays; a later one destroys its object.
//
//   Ref<BakeMaterials> materials = BakeMaterials::Get();   // found or made
//
// Main thread only.

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/material.h"

namespace frontend {

class BakeMaterials final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(BakeMaterials);

  platform::engine::Ref<platform::engine::Material> bandMaterial;
  platform::engine::Ref<platform::engine::Material> quadMaterial;
  platform::engine::Ref<platform::engine::Material> areaMaterial;

  // The kept instance; one with the default materials when the scenes hold none.
  static platform::engine::Ref<BakeMaterials> Get();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace frontend
