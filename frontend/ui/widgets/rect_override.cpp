/*
 * Overwrites the rectangle's anchored position and size delta; anchors and pivot stay, and decide
 * what the values mean.
 */
#include "frontend/ui/widgets/rect_override.h"

#include "platform/engine/core/rect_transform.h"

namespace frontend {

void RectOverride::Apply() {
  if (!overrideEnabled) return;
  const auto rect = transform().As<platform::engine::RectTransform>();
  if (!rect) return;
  rect->SetAnchoredPosition(overridePosition);
  rect->SetSizeDelta(overrideSize);
}

}  // namespace frontend
