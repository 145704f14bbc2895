/*
 * Tests world points against boxes and circles and finds the colliders under a point. Enabling a
 * collider lists it with the render system, and Physics2D searches that list. The shapes are
 * tested in their local frame, so the transform's rotation and scale need no handling of their own
 * there.
 */
#include "platform/engine/render/collider_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/render/render_system.h"

namespace platform::engine {

void Collider2D::OnEnable() { RenderSystem::Get().AddCollider(this); }
void Collider2D::OnDisable() { RenderSystem::Get().RemoveCollider(this); }

Vector2 Collider2D::ToLocal(Vector2 worldPoint) const {
  // The transform's own z puts the point in the collider's plane. The offset is in local units, so
  // it comes off after the inverse transform.
  const Vector3 local =
      transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, transform()->position().z});
  return Vector2(local.x, local.y) - offset;
}

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
  const Vector2 p = ToLocal(worldPoint);
  return std::fabs(p.x) <= size.x * 0.5f && std::fabs(p.y) <= size.y * 0.5f;
}

Bounds BoxCollider2D::bounds() const {
  const Ref<Transform> t = transform();
  // Starts as an empty box on one corner, so nothing but the corners is enclosed. A rotation can
  // make any of the four the outermost.
  Bounds b(t->TransformPoint({offset.x - size.x * 0.5f, offset.y - size.y * 0.5f, 0}), {});
  b.Encapsulate(t->TransformPoint({offset.x + size.x * 0.5f, offset.y - size.y * 0.5f, 0}));
  b.Encapsulate(t->TransformPoint({offset.x - size.x * 0.5f, offset.y + size.y * 0.5f, 0}));
  b.Encapsulate(t->TransformPoint({offset.x + size.x * 0.5f, offset.y + size.y * 0.5f, 0}));
  return b;
}

bool CircleCollider2D::OverlapPoint(Vector2 worldPoint) const {
  return ToLocal(worldPoint).sqrMagnitude() <= radius * radius;
}

Bounds CircleCollider2D::bounds() const {
  const Ref<Transform> t = transform();
  const Vector3 s = t->lossyScale();
  // The larger axis covers the circle under uneven scale, and fabs handles mirroring: radius 0.5
  // at scale (2, -3) gives r = 1.5.
  const float r = radius * std::max(std::fabs(s.x), std::fabs(s.y));
  return Bounds(t->TransformPoint({offset.x, offset.y, 0}), {2 * r, 2 * r, 0});
}

std::vector<Ref<Collider2D>> Physics2D::OverlapPointAll(Vector2 point, int32_t layerMask) {
  std::vector<Collider2D*> hits;
  for (Collider2D* c : RenderSystem::Get().colliders()) {
    // Layer n is bit n of the mask, so a mask of 4 admits layer 2 only.
    if ((layerMask & (1 << c->gameObject()->layer())) == 0) continue;
    if (c->OverlapPoint(point)) hits.push_back(c);
  }
  std::stable_sort(hits.begin(), hits.end(), [](const Collider2D* a, const Collider2D* b) {
    const float za = a->transform()->position().z;
    const float zb = b->transform()->position().z;
    if (za != zb) return za < zb;
    // At equal z the higher instance id comes first.
    return a->GetInstanceID() > b->GetInstanceID();
  });
  return {hits.begin(), hits.end()};
}

Ref<Collider2D> Physics2D::OverlapPoint(Vector2 point, int32_t layerMask) {
  auto all = OverlapPointAll(point, layerMask);
  return all.empty() ? Ref<Collider2D>() : all.front();
}

}  // namespace platform::engine
