/*
 * Works out the world-space area that masks leave visible and redraws the graphics below a mask
 * when it is switched on or off. ClipRectFor walks up the parents, asks each mask through the
 * virtual MaskEnabled whether it counts, and intersects the areas from WorldClipRect.
 */
#include "platform/engine/ui/mask.h"

#include <algorithm>
#include <array>

#include "platform/engine/ui/graphic.h"

namespace platform::engine {

bool Mask::MaskEnabled() const {
  if (!isActiveAndEnabled()) return false;
  const Ref<Graphic> g = GetComponent<Graphic>();
  return g && g->isActiveAndEnabled();
}

Rect Mask::WorldClipRect() const {
  const auto* rt = ComponentCast<const RectTransform>(transform().get());
  if (rt == nullptr) return {};
  // A rotated rect yields the upright box around its four corners, which is larger than the rect
  // itself.
  std::array<Vector3, 4> c;
  rt->GetWorldCorners(c);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector3& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool Mask::IsRaycastLocationValid(Vector3 worldPoint) const {
  const Rect r = WorldClipRect();
  return worldPoint.x >= r.xMin() && worldPoint.x <= r.xMax() && worldPoint.y >= r.yMin() &&
         worldPoint.y <= r.yMax();
}

// Writes clip only when it returns true, so callers must check the result before reading it.
bool Mask::ClipRectFor(const GameObject& go, bool includeSelf, Rect& clip) {
  bool any = false;
  const GameObject* start = includeSelf ? &go : go.parentObject();
  for (const GameObject* o = start; o != nullptr; o = o->parentObject()) {
    for (const auto& c : o->components()) {
      const auto* m = ComponentCast<const Mask>(c.get());
      if (m == nullptr || !m->MaskEnabled()) continue;
      const Rect r = m->WorldClipRect();
      if (!any) {
        clip = r;
        any = true;
      } else {
        // Spans of 0 to 4 and 2 to 6 in x leave 2 to 4.
        clip = Rect::MinMaxRect(std::max(clip.xMin(), r.xMin()), std::max(clip.yMin(), r.yMin()),
                                std::min(clip.xMax(), r.xMax()), std::min(clip.yMax(), r.yMax()));
      }
    }
  }
  return any;
}

void Mask::Dirty() {
  for (const Ref<Graphic>& g : GetComponentsInChildren<Graphic>()) g->SetVerticesDirty();
}

}  // namespace platform::engine
