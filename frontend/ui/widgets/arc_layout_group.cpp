/*
 * Turns the group's angles into local positions, on enabling and at each layout pass that calls
 * Arrange. With OnlyActiveChildren a first pass counts the children to place, because the step
 * depends on that number; a second pass places them. Both passes use the same test, so the count
 * and the placing agree.
 */
#include "frontend/ui/widgets/arc_layout_group.h"

#include <cmath>
#include <cstdint>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/transform.h"

namespace frontend {

using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Transform;

namespace {

// Looks at the child's own active flag, so an inactive parent does not exclude it.
bool Placed(const Ref<RectTransform>& child, bool onlyActive) {
  return child && (!onlyActive || child->gameObject()->activeSelf());
}

}  // namespace

void ArcLayoutGroup::OnEnable() {
  LayoutGroup::OnEnable();
  Arrange();
}

void ArcLayoutGroup::Arrange() {
  const Ref<Transform> self = transform();
  const int32_t count = self->childCount();
  if (count == 0) return;
  int32_t placed = count;
  if (OnlyActiveChildren) {
    placed = 0;
    for (int32_t i = 0; i < count; ++i) {
      if (Placed(self->GetChild(i).As<RectTransform>(), true)) ++placed;
    }
    // Nothing active: nothing to place (and no step to divide by).
    if (placed == 0) return;
  }
  // Divided by the count and not by count - 1: three children on an arc of 0 to 90 stand 30
  // degrees apart, and the last stays one step short of the end.
  const float step = (MaxAngle - MinAngle) / static_cast<float>(placed);
  float angle = StartAngle;
  for (int32_t i = 0; i < count; ++i) {
    const Ref<RectTransform> child = self->GetChild(i).As<RectTransform>();
    if (!Placed(child, OnlyActiveChildren)) continue;
    // Pivot and anchors first: the local position is what they keep from then on.
    child->SetPivot({0.5f, 0.5f});
    child->SetAnchorMax({0.5f, 0.5f});
    child->SetAnchorMin({0.5f, 0.5f});
    const float radians = angle * platform::engine::Mathf::Deg2Rad;
    child->SetLocalPosition({std::cos(radians) * Radius, std::sin(radians) * Radius, 0.0f});
    // Advances only after a placed child, so skipped ones leave no gap.
    angle += step;
  }
}

}  // namespace frontend
