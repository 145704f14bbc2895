/*
 * Answers yes-or-no questions about points, segments, circles, rectangles and convex polygons in
 * fixed-point coordinates, without keeping any state. The triangle tests build on each other:
 * corners are settled first, then edges through the segment test, which itself needs the bounding
 * box, and last the strict interior by signs. The polygon overlap test first compares projections
 * on one axis and then tries every edge of both polygons as a separating line. For that the
 * vertices must be listed so that the interior has a positive cross with each edge.
 */
#include "simulation/model/geometry.h"

#include <cstddef>

namespace simulation {

namespace {

// u.x * v.y - u.y * v.x with exact products; the 64-bit difference wraps.
constexpr FixedQ32 ExactCross(FixedVector2 u, FixedVector2 v) {
  return FixedQ16::MulToQ32(u.X, v.Y) - FixedQ16::MulToQ32(u.Y, v.X);
}

// The same with floored Q16.16 products and a 32-bit difference.
constexpr FixedQ16 RoundedCross(FixedVector2 u, FixedVector2 v) {
  // Flooring is not symmetric around zero: a product of 1 raw and 1 raw becomes 0, but 1 raw and
  // -1 raw becomes -1. A tiny left turn can therefore read as straight while a tiny right turn
  // still reads as negative.
  return FixedQ16::Mul(u.X, v.Y) - FixedQ16::Mul(u.Y, v.X);
}

// Sorting the bounds lets callers pass them in either order. Equal bounds leave an exclusive range
// empty and an inclusive one with a single value.
constexpr bool InRange(FixedQ16 v, FixedQ16 bound1, FixedQ16 bound2, bool inclusive) {
  const FixedQ16 lo = FixedQ16::Min(bound1, bound2);
  const FixedQ16 hi = FixedQ16::Max(bound1, bound2);
  return inclusive ? lo <= v && v <= hi : lo < v && v < hi;
}

// A NaN in the value or in either bound ends up in a comparison that fails, so the result is
// false.
bool InRangeFloat(float v, float bound1, float bound2, bool inclusive) {
  const float lo = bound1 < bound2 ? bound1 : bound2;
  const float hi = bound1 < bound2 ? bound2 : bound1;
  return inclusive ? lo <= v && v <= hi : lo < v && v < hi;
}

}  // namespace

// Each cross is taken as seen from p. For the triangle (0,0), (4,0), (0,4), the point (1,1) gives
// 4, 8 and 4, all positive, while (3,3) gives 12, -8 and 12. The signs are compared with each
// other and not with +1, so either winding works.
bool Geometry::PointInTriangle(FixedVector2 p, FixedVector2 a, FixedVector2 b, FixedVector2 c) {
  const int32_t d1 = FixedQ32::Sign(ExactCross(a - p, b - p));
  const int32_t d2 = FixedQ32::Sign(ExactCross(b - p, c - p));
  const int32_t d3 = FixedQ32::Sign(ExactCross(c - p, a - p));
  return d1 == d2 && d2 == d3;
}

bool Geometry::PointInTriangle(FixedQ16 px, FixedQ16 py, FixedQ16 ax, FixedQ16 ay, FixedQ16 bx,
                               FixedQ16 by, FixedQ16 cx, FixedQ16 cy) {
  return PointInTriangle(FixedVector2(px, py), FixedVector2(ax, ay), FixedVector2(bx, by),
                         FixedVector2(cx, cy));
}

bool Geometry::PointInTriangleWithFlags(FixedVector2 p, FixedVector2 a, FixedVector2 b,
                                        FixedVector2 c, bool includeEdges, bool includeCorners) {
  // Corners must be decided before the other tests, so that includeCorners overrules includeEdges.
  // It also keeps a corner of a degenerate triangle from reaching the strict test, where three
  // zero signs would count as inside.
  if (p == a || p == b || p == c) return includeCorners;
  // The corners have been handled above, so the edge test is asked to leave them out.
  if (includeEdges && PointOnTriangleEdge(p, a, b, c, false)) return true;
  return PointInTriangle(p, a, b, c);
}

bool Geometry::PointOnTriangleEdge(FixedVector2 p, FixedVector2 a, FixedVector2 b, FixedVector2 c,
                                   bool includeCorners) {
  // The end points of the edges are the corners, so the edge tests include them only when
  // corners are included; otherwise the flag would have no effect.
  return (includeCorners && (p == a || p == b || p == c)) ||
         PointOnSegment(p, a, b, includeCorners) || PointOnSegment(p, b, c, includeCorners) ||
         PointOnSegment(p, c, a, includeCorners);
}

bool Geometry::PointOnSegment(FixedVector2 p, FixedVector2 a, FixedVector2 b, bool includeEnds) {
  if (p == a || p == b) return includeEnds;
  if (a == b) return false;
  // The product test below holds on the whole infinite line, so the box has to cut it to the
  // segment. For (0,0) to (4,2), the point (6,3) gives 12 on both sides and is rejected only here.
  if (!InBoundingBoxInclusive(p, a, b)) return false;
  // Compares slopes by cross-multiplying, which needs no division and so also handles vertical
  // segments. For the midpoint (2,1) of (0,0) to (4,2) both sides are 4.
  return FixedQ16::Mul(p.Y - a.Y, b.X - a.X) == FixedQ16::Mul(b.Y - a.Y, p.X - a.X);
}

bool Geometry::InBoundingBox(FixedVector2 p, FixedVector2 a, FixedVector2 b, bool inclusive) {
  return InRange(p.X, a.X, b.X, inclusive) && InRange(p.Y, a.Y, b.Y, inclusive);
}

bool Geometry::InBoundingBoxInclusive(FixedVector2 p, FixedVector2 a, FixedVector2 b) {
  return InBoundingBox(p, a, b, true);
}

bool Geometry::InBoundingBoxExclusive(FixedVector2 p, FixedVector2 a, FixedVector2 b) {
  return InBoundingBox(p, a, b, false);
}

bool Geometry::InBoundingBoxFloat(bool inclusive, float px, float py, float x1, float y1, float x2,
                                  float y2) {
  return InRangeFloat(px, x1, x2, inclusive) && InRangeFloat(py, y1, y2, inclusive);
}

bool Geometry::InBoundingBoxInclusiveFloat(float px, float py, float x1, float y1, float x2,
                                           float y2) {
  return InBoundingBoxFloat(true, px, py, x1, y1, x2, y2);
}

bool Geometry::InBoundingBoxExclusiveFloat(float px, float py, float x1, float y1, float x2,
                                           float y2) {
  return InBoundingBoxFloat(false, px, py, x1, y1, x2, y2);
}

bool Geometry::SegmentsIntersect(FixedVector2 a, FixedVector2 b, FixedVector2 c, FixedVector2 d) {
  const FixedVector2 ab = b - a;
  const int32_t s1 = FixedQ32::Sign(ExactCross(ab, c - a));
  const int32_t s2 = FixedQ32::Sign(ExactCross(ab, d - a));
  // Equal signs mean that c and d are on the same side, or both on the line of ab. A segment of
  // length zero also ends here, since both crosses are then equal. One zero against a nonzero sign
  // passes, which is how touching counts.
  if (s1 == s2) return false;
  const FixedVector2 cd = d - c;
  // The first test only shows that cd reaches across the line of ab, perhaps beyond its ends. With
  // ab from (0,0) to (1,0) and cd from (2,-1) to (2,1) these crosses are 4 and 2, so the answer is
  // false.
  return FixedQ32::Sign(ExactCross(cd, a - c)) != FixedQ32::Sign(ExactCross(cd, b - c));
}

bool Geometry::CircleOverlapsRect(FixedQ16 cx, FixedQ16 cy, FixedQ16 r, FixedQ16 minX,
                                  FixedQ16 maxX, FixedQ16 minY, FixedQ16 maxY) {
  // Clamping the centre to the rectangle gives its nearest point, so the difference is 0 on an
  // axis where the centre lies within the span. This needs minX <= maxX. With centre (3,3) and the
  // square from 0 to 2, both differences are 1, and a radius of 1.5 overlaps because 2 < 2.25.
  const FixedQ16 dx = cx - FixedQ16::Max(minX, FixedQ16::Min(cx, maxX));
  const FixedQ16 dy = cy - FixedQ16::Max(minY, FixedQ16::Min(cy, maxY));
  return FixedQ16::MulToQ32(dx, dx) + FixedQ16::MulToQ32(dy, dy) < FixedQ16::MulToQ32(r, r);
}

bool Geometry::CircleOverlapsRect64(FixedQ16 cx, FixedQ16 cy, FixedQ32 radiusSquared, FixedQ16 minX,
                                    FixedQ16 maxX, FixedQ16 minY, FixedQ16 maxY) {
  // The subtraction is done in Q16.16, wrapping in 32 bits, and only its result is widened. The
  // low 16 bits of the widened value are zero, so squaring it loses nothing.
  const FixedQ32 dx = FixedQ32::FromQ16(cx - FixedQ16::Max(minX, FixedQ16::Min(cx, maxX)));
  const FixedQ32 dy = FixedQ32::FromQ16(cy - FixedQ16::Max(minY, FixedQ16::Min(cy, maxY)));
  return FixedQ32::Mul(dx, dx) + FixedQ32::Mul(dy, dy) < radiusSquared;
}

bool Geometry::RectsOverlap(FixedQ16 aMinX, FixedQ16 aMaxX, FixedQ16 aMinY, FixedQ16 aMaxY,
                            FixedQ16 bMinX, FixedQ16 bMaxX, FixedQ16 bMinY, FixedQ16 bMaxY) {
  // A rectangle of zero width still overlaps when it lies strictly within the other one's span: 1
  // < 2 and 0 < 1 for x = 1 against 0 to 2.
  return aMinX < bMaxX && bMinX < aMaxX && aMinY < bMaxY && bMinY < aMaxY;
}

bool Geometry::HasNoSeparatingEdge(std::span<const FixedVector2> p,
                                   std::span<const FixedVector2> q) {
  for (std::size_t i = 0; i < q.size(); ++i) {
    const FixedVector2 q1 = q[i];
    // The last vertex joins back to the first. A single-point q or a repeated neighbouring vertex
    // yields a zero edge, whose cross is 0 for every point, so the result is false.
    const FixedVector2 edge = q[i + 1 < q.size() ? i + 1 : 0] - q1;
    bool anyLeft = false;
    for (const FixedVector2 point : p) {
      if (RoundedCross(edge, point - q1) > FixedQ16::Zero) {
        anyLeft = true;
        break;
      }
    }
    if (!anyLeft) return false;
  }
  return true;
}

bool Geometry::ConvexPolygonsOverlap(std::span<const FixedVector2> p,
                                     std::span<const FixedVector2> q, FixedVector2 a,
                                     FixedVector2 b) {
  // The axis need not have unit length, because both polygons are scaled alike. The products must
  // stay within Q16.16, though: an axis and an offset of 200 units each give 40000, which wraps.
  // If a equals b, all projections are 0 and nothing is rejected.
  const FixedVector2 axis = b - a;
  FixedQ16 maxP = FixedQ16::MinValue;
  for (const FixedVector2 point : p) {
    const FixedQ16 projection = FixedVector2::Dot(axis, point - a);
    if (projection > maxP) maxP = projection;
  }
  FixedQ16 minQ = FixedQ16::MaxValue;
  for (const FixedVector2 point : q) {
    const FixedQ16 projection = FixedVector2::Dot(axis, point - a);
    if (projection < minQ) minQ = projection;
  }
  // An empty p or q leaves its start value in place, and the call returns false.
  if (maxP < minQ) return false;
  // Each call tries only the edges of its second argument, and the separating line may run along
  // an edge of just one polygon, so both orders are needed.
  return HasNoSeparatingEdge(p, q) && HasNoSeparatingEdge(q, p);
}

bool Geometry::SegmentCrossesOutline(FixedVector2 storePosition,
                                     std::span<const FixedVector2> outline, FixedVector2 start,
                                     FixedVector2 direction, FixedQ16 length) {
  const FixedVector2 normal(direction.Y, -direction.X);
  // The side is 0 when the store lies on the link's line, and then any outline point off the line
  // counts as the other side. For a store at (0,5) and a link from (-3,5) along (1,0), the corner
  // (-1,4) has side 1 and lies 2 along.
  const int32_t storeSide = FixedQ16::Sign(FixedVector2::Dot(normal, storePosition - start));
  for (const FixedVector2 point : outline) {
    const FixedVector2 offset = point - start;
    if (FixedQ16::Sign(FixedVector2::Dot(normal, offset)) == storeSide) continue;
    const FixedQ16 along = FixedVector2::Dot(direction, offset);
    // With a length of zero or less no point can satisfy both bounds, so the result is false.
    if (FixedQ16::Zero < along && along < length) return true;
  }
  return false;
}

}  // namespace simulation
