#pragma once

// The base of everything a camera draws: sorting layer and order, materials, property blocks,
// world bounds and visibility. `material()` copies the shared material on first access, so a
// change through it touches this renderer only.
//
//   renderer->SetSortingLayerName("World");
//   renderer->SetSortingOrder(-2);
//   renderer->material()->SetColor(Color::red());   // this renderer's own copy
//   bool seen = renderer->isVisible();              // inside an enabled camera's view

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/core/bounds.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/material_property_block.h"
#include "platform/engine/render/renderer_interface.h"

namespace platform::engine {

class Renderer : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(Renderer);

  std::string sortingLayerName() const;
  void SetSortingLayerName(std::string_view name);
  int32_t sortingLayerID() const { return sortingLayerId_; }
  void SetSortingLayerID(int32_t id) { sortingLayerId_ = id; }
  int32_t sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int32_t order) { sortingOrder_ = order; }

  Ref<Material> material();
  void SetMaterial(Ref<Material> m);
  const Ref<Material>& sharedMaterial() const { return shared_; }
  void SetSharedMaterial(Ref<Material> m);
  std::vector<Ref<Material>> sharedMaterials() const;
  void SetSharedMaterials(std::vector<Ref<Material>> materials);

  void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
  void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
  bool HasPropertyBlock() const { return !block_.isEmpty(); }

  // In world space.
  virtual Bounds bounds() const;
  bool isVisible() const;

  // The renderer's item for a draw list (nothing when it draws nothing).
  virtual bool BuildDrawItem(DrawItem& item) const;

 protected:
  Renderer() = default;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The transform's corners of a local box, as a world box.
  Bounds WorldBounds(const Bounds& local) const;

 private:
  int32_t sortingLayerId_ = 0;
  int32_t sortingOrder_ = 0;
  Ref<Material> shared_;
  std::vector<Ref<Material>> extra_;  // sharedMaterials beyond the first
  bool ownsMaterial_ = false;         // material() hands out shared_ without copying
  Ref<Material> instance_;            // the copy material() made, destroyed with the renderer
  MaterialPropertyBlock block_;
  // Its entry in the render system's list while enabled (-1 otherwise).
  friend class RenderSystem;
  int64_t renderListIndex_ = -1;
};

}  // namespace platform::engine
