#pragma once

// Axis-aligned rectangles on a screen, for checks of what covers what: whether two boxes overlap
// and whether a segment (a pointer's or a bubble's tail) runs through one. Edges count as outside:
// boxes that only touch do not overlap, and a segment along an edge does not cross.
//
//   const ScreenBox tile = WorldBox(*rect);
//   if (Overlap(bubble, tile) || Crosses(tailFrom, tailTo, tile)) ...

#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

struct ScreenBox {
  float left, bottom, right, top;
};

// The rectangle's box in world space.
ScreenBox WorldBox(const platform::engine::RectTransform& rect);
// The rectangle's box in `root`'s space.
ScreenBox BoxIn(const platform::engine::Ref<platform::engine::RectTransform>& root,
                const platform::engine::Ref<platform::engine::RectTransform>& rect);

// Whether the insides of the two boxes share any point.
bool Overlap(const ScreenBox& a, const ScreenBox& b);
// Whether the segment from p to q passes through the box's inside (x and y only).
bool Crosses(platform::engine::Vector3 p, platform::engine::Vector3 q, const ScreenBox& b);

}  // namespace frontend
