#pragma once

// Geometry: the containment, intersection and overlap tests of the level section.
//
// Orientation tests take the sign of exact cross values (products with MulToQ32, summed in 64
// bits), so they are free of rounding while coordinate differences fit in 32 bits. The
// on-segment collinearity test, the separating-edge tests and the projections of the polygon
// and outline tests use rounded FixedQ16 products instead; near a boundary their results follow
// the floor rounding of each product. Coordinate differences always wrap in 32 bits.

#include <span>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class Geometry {
 public:
  Geometry() = delete;

  // Strictly inside: true when the three exact crosses have the same sign, so a corner or a
  // point on an edge is outside, and every point on the line of a degenerate triangle is
  // inside.
  static bool PointInTriangle(FixedVector2 p, FixedVector2 a, FixedVector2 b, FixedVector2 c);
  static bool PointInTriangle(FixedQ16 px, FixedQ16 py, FixedQ16 ax, FixedQ16 ay, FixedQ16 bx,
                              FixedQ16 by, FixedQ16 cx, FixedQ16 cy);
  // A corner gives includeCorners; with includeEdges a point on an edge is inside.
  static bool PointInTriangleWithFlags(FixedVector2 p, FixedVector2 a, FixedVector2 b,
                                       FixedVector2 c, bool includeEdges, bool includeCorners);
  // On an edge by PointOnSegment; a corner counts only with includeCorners.
  static bool PointOnTriangleEdge(FixedVector2 p, FixedVector2 a, FixedVector2 b, FixedVector2 c,
                                  bool includeCorners);
  // Within the inclusive box of a and b and on their line up to the rounding of the products.
  // An end point gives includeEnds; a segment of length 0 contains nothing else.
  static bool PointOnSegment(FixedVector2 p, FixedVector2 a, FixedVector2 b, bool includeEnds);

  // p inside the axis-aligned box spanned by a and b (corners in any order).
  static bool InBoundingBox(FixedVector2 p, FixedVector2 a, FixedVector2 b, bool inclusive);
  static bool InBoundingBoxInclusive(FixedVector2 p, FixedVector2 a, FixedVector2 b);
  static bool InBoundingBoxExclusive(FixedVector2 p, FixedVector2 a, FixedVector2 b);
  // The same on float coordinates, for display and picking; the flag comes first, as the
  // front end calls it.
  static bool InBoundingBoxFloat(bool inclusive, float px, float py, float x1, float y1, float x2,
                                 float y2);
  static bool InBoundingBoxInclusiveFloat(float px, float py, float x1, float y1, float x2,
                                          float y2);
  static bool InBoundingBoxExclusiveFloat(float px, float py, float x1, float y1, float x2,
                                          float y2);

  // Segments ab and cd cross or touch; collinear segments never intersect.
  static bool SegmentsIntersect(FixedVector2 a, FixedVector2 b, FixedVector2 c, FixedVector2 d);

  // The exact squared distance from the centre to the rectangle strictly below r squared, so a
  // circle that only touches a side does not overlap.
  static bool CircleOverlapsRect(FixedQ16 cx, FixedQ16 cy, FixedQ16 r, FixedQ16 minX, FixedQ16 maxX,
                                 FixedQ16 minY, FixedQ16 maxY);
  static bool CircleOverlapsRect64(FixedQ16 cx, FixedQ16 cy, FixedQ32 radiusSquared, FixedQ16 minX,
                                   FixedQ16 maxX, FixedQ16 minY, FixedQ16 maxY);
  // Open rectangles: sharing an edge is no overlap.
  static bool RectsOverlap(FixedQ16 aMinX, FixedQ16 aMaxX, FixedQ16 aMinY, FixedQ16 aMaxY,
                           FixedQ16 bMinX, FixedQ16 bMaxX, FixedQ16 bMinY, FixedQ16 bMaxY);

  // False when some edge of q (closing edge included) has no point of p strictly to its left
  // by the rounded cross. An empty p is separated by the first edge; an empty q separates
  // nothing.
  static bool HasNoSeparatingEdge(std::span<const FixedVector2> p, std::span<const FixedVector2> q);
  // A quick rejection by the rounded projections onto the axis b - a (false when all of p lies
  // before all of q), then the separating-edge tests both ways.
  static bool ConvexPolygonsOverlap(std::span<const FixedVector2> p,
                                    std::span<const FixedVector2> q, FixedVector2 a,
                                    FixedVector2 b);

  // Whether a link from start along the unit direction for length crosses a store outline:
  // some outline point whose side of the link's line differs from the store position's (the
  // sign of the rounded projection on the normal (direction.y, -direction.x)) and whose rounded
  // projection on the direction lies strictly between 0 and length.
  static bool SegmentCrossesOutline(FixedVector2 storePosition,
                                    std::span<const FixedVector2> outline, FixedVector2 start,
                                    FixedVector2 direction, FixedQ16 length);
};

}  // namespace simulation
