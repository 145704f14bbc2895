/*
 * Keeps the material slots in range and drops the geometry.
 */
#include "platform/engine/ui/canvas_renderer.h"

namespace platform::engine {

void CanvasRenderer::SetMaterial(Ref<Material> material, int32_t index) {
  if (index < 0) return;
  if (static_cast<std::size_t>(index) >= materials_.size()) {
    // Slots skipped over stay null: setting index 2 on an empty list leaves 0 and 1 null.
    materials_.resize(static_cast<std::size_t>(index) + 1);
  }
  materials_[static_cast<std::size_t>(index)] = std::move(material);
}

Ref<Material> CanvasRenderer::GetMaterial(int32_t index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= materials_.size()) return nullptr;
  return materials_[static_cast<std::size_t>(index)];
}

// Materials, texture, colour and clipping stay.
void CanvasRenderer::Clear() {
  vertices_.clear();
  indices_.clear();
  mesh_ = nullptr;
}

}  // namespace platform::engine
