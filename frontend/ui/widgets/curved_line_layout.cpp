/*
 * Places the children of a group by walking once along a line, adding a fixed step and a changing
 * share of the bend for each. Enabling the group and both layout passes lead to the same Arrange.
 */
#include "frontend/ui/widgets/curved_line_layout.h"

#include <cstdint>

#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector2.h"

namespace frontend {

using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::Transform;
using platform::engine::Vector2;
using platform::engine::Vector3;

void CurvedLineLayout::OnEnable() {
  LayoutGroup::OnEnable();
  Arrange();
}

void CurvedLineLayout::Arrange() {
  const Ref<Transform> self = transform();
  const int32_t n = self->childCount();
  // Also keeps the share below from dividing by zero.
  if (n == 0) return;
  const auto alignment = static_cast<int32_t>(childAlignment);
  // Column and row of the alignment: 0 gives pivot (0, 0), 8 gives (1, 1).
  const Vector2 pivot(static_cast<float>(alignment % 3) * 0.5f,
                      static_cast<float>(alignment / 3) * 0.5f);
  const Vector3 start(GetStartOffset(0, 0.0f), GetStartOffset(1, 0.0f), 0.0f);
  const Vector3 step = direction.normalized() * spacing;
  const float share = 1.0f / static_cast<float>(n);
  float t = 0.0f;
  Vector3 position = start;
  for (int32_t i = 0; i < n; ++i) {
    position = position + step + (t - curveCentre) * bend;
    t += share;
    const Ref<RectTransform> child = self->GetChild(i).As<RectTransform>();
    // The position has already moved on, so a child without a RectTransform still takes up a place
    // in the row.
    if (!child) continue;
    // Pivot and anchors first: the local position is what they keep from then on.
    child->SetPivot(pivot);
    child->SetAnchorMax({0.5f, 0.5f});
    child->SetAnchorMin({0.5f, 0.5f});
    child->SetLocalPosition(position);
  }
}

}  // namespace frontend
