#include "frontend/level/narrow_placement.h"

#include <algorithm>
#include <array>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/vector3.h"

namespace frontend {
namespace {

using platform::engine::Rect;
using platform::engine::RectTransform;
using platform::engine::Vector3;

Rect WorldRect(const RectTransform& rt) {
  std::array<Vector3, 4> c{};
  rt.GetWorldCorners(c);
  const auto [xmin, xmax] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
  const auto [ymin, ymax] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
  return Rect::MinMaxRect(xmin, ymin, xmax, ymax);
}

void Put(RectTransform& rt, const NarrowPlacement::Place& place) {
  rt.SetAnchoredPosition(place.anchoredPosition);
  rt.SetSizeDelta(place.sizeDelta);
}

}  // namespace

void NarrowPlacement::Apply() {
  const auto rt = transform().As<RectTransform>();
  if (!rt) return;
  Put(*rt, wide);
  const Rect at = WorldRect(*rt);
  const Rect kept =
      Rect::MinMaxRect(at.xMin() - kGap, at.yMin() - kGap, at.xMax() + kGap, at.yMax() + kGap);
  narrow_ = std::any_of(
      neighbours.begin(), neighbours.end(), [&kept](const platform::engine::Ref<RectTransform>& n) {
        return n && n->gameObject()->activeInHierarchy() && kept.Overlaps(WorldRect(*n));
      });
  if (narrow_) Put(*rt, narrow);
}

}  // namespace frontend
