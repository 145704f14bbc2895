#pragma once

// Edge insets of a UI rectangle: each sets one edge's distance inside its anchors and leaves the
// other three edges where they are.
//
//   UiMath::SetRight(*rt, 10);       // the right edge 10 units inside the anchors' right edge
//   UiMath::SetAnchoredX(*rt, 115);  // anchored position (-115, y)

#include "platform/engine/core/rect_transform.h"

namespace frontend {

class UiMath {
 public:
  // offsetMin becomes (x, offsetMin.y).
  static void SetLeft(platform::engine::RectTransform& rect, float x);
  // offsetMax becomes (-x, offsetMax.y).
  static void SetRight(platform::engine::RectTransform& rect, float x);
  // offsetMax becomes (offsetMax.x, -x).
  static void SetTop(platform::engine::RectTransform& rect, float x);
  // offsetMin becomes (offsetMin.x, x).
  static void SetBottom(platform::engine::RectTransform& rect, float x);
  // The anchored position becomes (-x, anchoredPosition.y).
  static void SetAnchoredX(platform::engine::RectTransform& rect, float x);
};

}  // namespace frontend
