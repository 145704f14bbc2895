/*
 * Turns rectangle corners into boxes and tests boxes and segments against them. All comparisons
 * are strict, which is what makes a mere touch count as outside.
 */
#include "frontend/util/screen_box.h"

#include <algorithm>
#include <array>
#include <utility>

namespace frontend {

using platform::engine::Vector3;

ScreenBox WorldBox(const platform::engine::RectTransform& rect) {
  std::array<Vector3, 4> corners;
  rect.GetWorldCorners(corners);
  // Corners 0 and 2 are opposite each other, bottom left and top right, so they give all four
  // sides.
  return ScreenBox{corners[0].x, corners[0].y, corners[2].x, corners[2].y};
}

ScreenBox BoxIn(const platform::engine::Ref<platform::engine::RectTransform>& root,
                const platform::engine::Ref<platform::engine::RectTransform>& rect) {
  std::array<Vector3, 4> corners;
  rect->GetWorldCorners(corners);
  const Vector3 low = root->InverseTransformPoint(corners[0]);
  const Vector3 high = root->InverseTransformPoint(corners[2]);
  return ScreenBox{low.x, low.y, high.x, high.y};
}

bool Overlap(const ScreenBox& a, const ScreenBox& b) {
  return a.left < b.right && b.left < a.right && a.bottom < b.top && b.bottom < a.top;
}

// The segment clipped against each pair of sides in turn; what is left of [0, 1] in t is its
// part inside the box.
bool Crosses(Vector3 p, Vector3 q, const ScreenBox& b) {
  float t0 = 0.0f;
  float t1 = 1.0f;
  const float d[2] = {q.x - p.x, q.y - p.y};
  const float from[2] = {p.x, p.y};
  const float lo[2] = {b.left, b.bottom};
  const float hi[2] = {b.right, b.top};
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0.0f) {
      // Without movement on this axis there is nothing to divide by: the segment lies between the
      // two sides for its whole length or misses the box.
      if (from[axis] <= lo[axis] || from[axis] >= hi[axis]) return false;
      continue;
    }
    float a = (lo[axis] - from[axis]) / d[axis];
    float c = (hi[axis] - from[axis]) / d[axis];
    // A segment running towards smaller values meets the high side first, so the two parameters
    // arrive reversed.
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
  }
  return t0 < t1;
}

}  // namespace frontend
