/*
 * Tests the two box checks against one fixed square, with tables of named cases. Each case also
 * runs with its arguments swapped, since neither overlap nor crossing may depend on the order.
 */
#include "frontend/util/screen_box.h"

#include <gtest/gtest.h>

namespace frontend {
namespace {

using platform::engine::Vector3;

constexpr ScreenBox kBox{0.0f, 0.0f, 10.0f, 10.0f};

TEST(ScreenBoxTest, OverlapNeedsSharedInsideNotATouchingEdge) {
  struct Case {
    const char* name;
    ScreenBox other;
    bool overlaps;
  };
  for (const Case c : {
           // The last two cases are apart on one axis and level on the other, so a check that
           // looked at a single axis would fail them.
           Case{"the same box", kBox, true},
           Case{"one inside the other", {2, 2, 3, 3}, true},
           Case{"one reaching in at a corner", {9, 9, 20, 20}, true},
           Case{"touching the right edge", {10, 0, 20, 10}, false},
           Case{"touching the top edge", {0, 10, 10, 20}, false},
           Case{"touching at a corner", {10, 10, 20, 20}, false},
           Case{"beside in x, level in y", {11, 2, 20, 8}, false},
           Case{"level in x, above in y", {2, 11, 8, 20}, false},
       }) {
    EXPECT_EQ(Overlap(kBox, c.other), c.overlaps) << c.name;
    EXPECT_EQ(Overlap(c.other, kBox), c.overlaps) << c.name << ", the other way";
  }
}

TEST(ScreenBoxTest, CrossesOnlyWhereTheSegmentRunsThroughTheInside) {
  struct Case {
    const char* name;
    Vector3 p, q;
    bool crosses;
  };
  // The corner case leaves x the range 0.5 to 1 and y the range 0 to 0.5; they share only t = 0.5,
  // an empty stretch, so it does not cross. In the far side case the box would be entered at t =
  // 1.5, after the segment has ended.
  for (const Case c : {
           Case{"diagonally through", {-5, -5, 0}, {15, 15, 0}, true},
           Case{"horizontally through", {-5, 5, 0}, {15, 5, 0}, true},
           Case{"vertically through", {5, 15, 0}, {5, -5, 0}, true},
           Case{"ending inside", {-5, 5, 0}, {5, 5, 0}, true},
           Case{"wholly inside", {2, 2, 0}, {3, 8, 0}, true},
           Case{"along the bottom edge", {-5, 0, 0}, {15, 0, 0}, false},
           Case{"along the left edge", {0, -5, 0}, {0, 15, 0}, false},
           Case{"ending on the left edge", {-5, 5, 0}, {0, 5, 0}, false},
           Case{"through a corner only", {-5, 5, 0}, {5, -5, 0}, false},
           Case{"passing above", {-5, 12, 0}, {15, 12, 0}, false},
           Case{"stopping short of it", {-5, -5, 0}, {-1, -1, 0}, false},
           Case{"towards it from the far side", {25, 5, 0}, {15, 5, 0}, false},
       }) {
    EXPECT_EQ(Crosses(c.p, c.q, kBox), c.crosses) << c.name;
    // Reversing the segment flips the sign of its direction, which exercises the swap of the two
    // parameters.
    EXPECT_EQ(Crosses(c.q, c.p, kBox), c.crosses) << c.name << ", reversed";
  }
}

}  // namespace
}  // namespace frontend
