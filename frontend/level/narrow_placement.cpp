/*
 * Chooses between two places by trying the first on the real transform and measuring it on the
 * screen against the active neighbours.
 */
#include "frontend/level/narrow_placement.h"

#include <algorithm>

#include "frontend/level/hud_clearance.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/vector3.h"

namespace frontend {
namespace {

using platform::engine::Rect;
using platform::engine::RectTransform;

void Put(RectTransform& rt, const NarrowPlacement::Place& place) {
  rt.SetAnchoredPosition(place.anchoredPosition);
  rt.SetSizeDelta(place.sizeDelta);
}

}  // namespace

void NarrowPlacement::Apply() {
  const auto rt = transform().As<RectTransform>();
  if (!rt) return;
  // Set back to the first place before measuring, even when it stands at the second. Measured at
  // the second, it would find room and jump back and forth from frame to frame.
  Put(*rt, wide);
  const Rect at = HudClearance::ScreenRectOf(*rt);
  // Grown by kGap on each side: an element ending at x = 200 reaches 208 and so meets a neighbour
  // that starts at 205.
  const Rect kept =
      Rect::MinMaxRect(at.xMin() - kGap, at.yMin() - kGap, at.xMax() + kGap, at.yMax() + kGap);
  narrow_ = std::any_of(neighbours.begin(), neighbours.end(),
                        [&kept](const platform::engine::Ref<RectTransform>& n) {
                          return n && n->gameObject()->activeInHierarchy() &&
                                 kept.Overlaps(HudClearance::ScreenRectOf(*n));
                        });
  if (narrow_) Put(*rt, narrow);
}

}  // namespace frontend
