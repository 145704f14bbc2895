/*
 * Fits a panel to its parent by enlarging its rectangle and shrinking its scale by the same
 * factor. It runs on enable and every frame, so it compares before it writes.
 */
#include "frontend/ui/widgets/reference_fit.h"

#include <algorithm>

#include "platform/engine/core/rect_transform.h"

namespace frontend {

using platform::engine::RectTransform;
using platform::engine::Vector2;
using platform::engine::Vector3;

void ReferenceFit::Fit() {
  auto* own = platform::engine::ComponentCast<RectTransform>(transform().get());
  if (own == nullptr) return;
  auto* parent = platform::engine::ComponentCast<RectTransform>(own->parentTransform());
  if (parent == nullptr || referenceSize.x <= 0.0f || referenceSize.y <= 0.0f) return;
  const float width = parent->rect().width;
  const float height = parent->rect().height;
  // A parent with no area would make the scale 0 and the divisions below invalid.
  if (width <= 0.0f || height <= 0.0f) return;
  // The tighter side decides, capped at 1: a 1440 x 1080 parent gives min(1, 0.75, 1) = 0.75 and a
  // size of 1920 x 1440, drawn as 1440 x 1080.
  const float scale = std::min({1.0f, width / referenceSize.x, height / referenceSize.y});
  const Vector2 size{width / scale, height / scale};
  // Set only on a change: each set marks the layout below dirty.
  if (own->anchorMin() != Vector2{0.5f, 0.5f}) own->SetAnchorMin({0.5f, 0.5f});
  if (own->anchorMax() != Vector2{0.5f, 0.5f}) own->SetAnchorMax({0.5f, 0.5f});
  if (own->pivot() != Vector2{0.5f, 0.5f}) own->SetPivot({0.5f, 0.5f});
  if (own->anchoredPosition() != Vector2{0.0f, 0.0f}) own->SetAnchoredPosition({0.0f, 0.0f});
  if (own->sizeDelta() != size) own->SetSizeDelta(size);
  const Vector3 scaled{scale, scale, 1.0f};
  if (own->localScale() != scaled) own->SetLocalScale(scaled);
}

}  // namespace frontend
