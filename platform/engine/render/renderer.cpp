/*
 * Holds what drawable components share: materials, sorting layer, bounds and a visibility test.
 * Enabling and disabling add the component to the RenderSystem and take it out, and
 * BuildCameraView then asks it for an item through BuildDrawItem. The base class supplies none, so
 * a subclass has to override that to be drawn.
 */
#include "platform/engine/render/renderer.h"

#include <array>

#include "platform/engine/core/engine.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/sorting_layer.h"

namespace platform::engine {

std::string Renderer::sortingLayerName() const { return SortingLayer::IDToName(sortingLayerId_); }

void Renderer::SetSortingLayerName(std::string_view name) {
  sortingLayerId_ = SortingLayer::NameToID(name);
}

Ref<Material> Renderer::material() {
  if (!ownsMaterial_) {
    instance_ = shared_ ? Material::Create(shared_) : Material::Create(Shader::Find("Default"));
    instance_->SetName(instance_->name() + " (Instance)");
    shared_ = instance_;
    ownsMaterial_ = true;
  }
  return shared_;
}

void Renderer::SetMaterial(Ref<Material> m) {
  shared_ = std::move(m);
  // Marks the material as this renderer's own, so material() returns it without a copy. instance_
  // is untouched, so OnDestroy does not destroy a material given here.
  ownsMaterial_ = true;
}

void Renderer::SetSharedMaterial(Ref<Material> m) {
  shared_ = std::move(m);
  ownsMaterial_ = false;
}

std::vector<Ref<Material>> Renderer::sharedMaterials() const {
  std::vector<Ref<Material>> all;
  // An empty first slot is kept when others follow, so positions survive: setting {null, B} gives
  // back {null, B}.
  if (shared_ || !extra_.empty()) all.push_back(shared_);
  all.insert(all.end(), extra_.begin(), extra_.end());
  return all;
}

void Renderer::SetSharedMaterials(std::vector<Ref<Material>> materials) {
  extra_.clear();
  if (materials.empty()) {
    SetSharedMaterial(nullptr);
    return;
  }
  SetSharedMaterial(materials.front());
  extra_.assign(materials.begin() + 1, materials.end());
}

Bounds Renderer::bounds() const { return Bounds(transform()->position(), {}); }

Bounds Renderer::WorldBounds(const Bounds& local) const {
  const Ref<Transform> t = transform();
  const Vector3 lo = local.min();
  const Vector3 hi = local.max();
  Bounds world(t->TransformPoint(lo), {});
  // The bits of i pick the corner: 5 is binary 101, giving hi.x, lo.y, hi.z. All eight are needed
  // because a rotation can make any of them the outermost; corner 0 started the box.
  for (int i = 1; i < 8; ++i) {
    world.Encapsulate(
        t->TransformPoint({(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z}));
  }
  return world;
}

bool Renderer::isVisible() const {
  if (!isActiveAndEnabled()) return false;
  const Bounds b = bounds();
  for (const Camera* c : RenderSystem::Get().cameras()) {
    if ((c->cullingMask & (1 << gameObject()->layer())) == 0) continue;
    const Rect view = c->ViewRect();
    // Compares x and y only, and touching edges count as visible.
    if (b.max().x >= view.xMin() && b.min().x <= view.xMax() && b.max().y >= view.yMin() &&
        b.min().y <= view.yMax()) {
      return true;
    }
  }
  return false;
}

bool Renderer::BuildDrawItem(DrawItem&) const { return false; }

void Renderer::OnEnable() { RenderSystem::Get().AddRenderer(this); }
void Renderer::OnDisable() { RenderSystem::Get().RemoveRenderer(this); }

void Renderer::OnDestroy() {
  if (instance_) Object::Destroy(instance_);
}

}  // namespace platform::engine
