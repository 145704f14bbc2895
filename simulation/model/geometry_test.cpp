#include "simulation/model/geometry.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing/simulation/vector_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::R16;
using testing_support::V;
using testing_support::VR;

// The rounded cross value, to show that a case separates the exact form from the rounded one.
FixedQ16 RoundedCross(FixedVector2 u, FixedVector2 v) {
  return FixedQ16::Mul(u.X, v.Y) - FixedQ16::Mul(u.Y, v.X);
}

TEST(GeometryTest, PointInTriangleIsStrict) {
  const FixedVector2 a = V(0.0, 0.0);
  const FixedVector2 b = V(4.0, 0.0);
  const FixedVector2 c = V(0.0, 4.0);
  struct Case {
    const char* name;
    FixedVector2 p;
    bool expected;
  };
  const Case cases[] = {
      {"inside", V(1.0, 1.0), true},
      {"just inside the hypotenuse", VR(2 << 16, (2 << 16) - 1), true},
      {"corner A", a, false},
      {"corner B", b, false},
      {"corner C", c, false},
      {"edge midpoint", V(2.0, 0.0), false},
      {"hypotenuse midpoint", V(2.0, 2.0), false},
      {"just outside the hypotenuse", VR(2 << 16, (2 << 16) + 1), false},
      {"outside", V(-1.0, 1.0), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Geometry::PointInTriangle(k.p, a, b, c), k.expected);
    EXPECT_EQ(Geometry::PointInTriangle(k.p, a, c, b), k.expected) << "other winding";
    EXPECT_EQ(Geometry::PointInTriangle(k.p.X, k.p.Y, a.X, a.Y, b.X, b.Y, c.X, c.Y), k.expected)
        << "eight-value form";
  }
}

TEST(GeometryTest, PointInDegenerateTriangleIsTrueOnItsLine) {
  const FixedVector2 a = V(0.0, 0.0);
  const FixedVector2 b = V(2.0, 0.0);
  const FixedVector2 c = V(4.0, 0.0);
  EXPECT_TRUE(Geometry::PointInTriangle(V(1.0, 0.0), a, b, c));
  EXPECT_TRUE(Geometry::PointInTriangle(V(9.0, 0.0), a, b, c));
  EXPECT_FALSE(Geometry::PointInTriangle(V(1.0, 0.5), a, b, c));
}

TEST(GeometryTest, PointInTriangleUsesExactCrosses) {
  // A triangle a few raw units wide: every rounded product floors to 0 or -1, so the rounded
  // signs would call this inside point outside and this outside point inside.
  const FixedVector2 a = VR(0, 0);
  const FixedVector2 b = VR(4, 0);
  const FixedVector2 c = VR(0, 4);
  const FixedVector2 inside = VR(1, 1);
  const FixedVector2 outside = VR(-1, -1);
  EXPECT_TRUE(Geometry::PointInTriangle(inside, a, b, c));
  EXPECT_FALSE(Geometry::PointInTriangle(outside, a, b, c));
  for (const FixedVector2 p : {inside, outside}) {
    const int s1 = FixedQ16::Sign(RoundedCross(a - p, b - p));
    const int s2 = FixedQ16::Sign(RoundedCross(b - p, c - p));
    const int s3 = FixedQ16::Sign(RoundedCross(c - p, a - p));
    EXPECT_EQ(s1 == s2 && s2 == s3, p == outside) << p;
  }
}

TEST(GeometryTest, PointInTriangleWithFlagsAndEdges) {
  const FixedVector2 a = V(0.0, 0.0);
  const FixedVector2 b = V(4.0, 0.0);
  const FixedVector2 c = V(0.0, 4.0);
  struct Case {
    const char* name;
    FixedVector2 p;
    bool includeEdges;
    bool includeCorners;
    bool inTriangle;
  };
  const Case cases[] = {
      {"corner, corners included", b, false, true, true},
      {"corner, corners excluded even with edges", b, true, false, false},
      {"edge midpoint with edges", V(0.0, 2.0), true, false, true},
      {"edge midpoint without edges", V(0.0, 2.0), false, true, false},
      {"inside without flags", V(1.0, 1.0), false, false, true},
      {"outside with both flags", V(3.0, 3.0), true, true, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Geometry::PointInTriangleWithFlags(k.p, a, b, c, k.includeEdges, k.includeCorners),
              k.inTriangle);
  }

  EXPECT_TRUE(Geometry::PointOnTriangleEdge(V(2.0, 2.0), a, b, c, false));
  EXPECT_TRUE(Geometry::PointOnTriangleEdge(V(2.0, 0.0), a, b, c, false));
  EXPECT_FALSE(Geometry::PointOnTriangleEdge(V(1.0, 1.0), a, b, c, true));
  EXPECT_TRUE(Geometry::PointOnTriangleEdge(c, a, b, c, true));
  // The corners are end points of the edges: excluding corners must exclude them there too.
  EXPECT_FALSE(Geometry::PointOnTriangleEdge(c, a, b, c, false));
  EXPECT_FALSE(Geometry::PointOnTriangleEdge(a, a, b, c, false));
}

TEST(GeometryTest, PointOnSegment) {
  struct Case {
    const char* name;
    FixedVector2 p;
    FixedVector2 a;
    FixedVector2 b;
    bool includeEnds;
    bool expected;
  };
  const FixedVector2 a = V(0.0, 0.0);
  const FixedVector2 b = V(4.0, 2.0);
  const Case cases[] = {
      {"midpoint", V(2.0, 1.0), a, b, false, true},
      {"end with ends", b, a, b, true, true},
      {"end without ends", a, a, b, false, false},
      {"on the line beyond the end", V(6.0, 3.0), a, b, true, false},
      {"off the line", V(2.0, 1.5), a, b, true, false},
      {"vertical segment", V(1.0, 2.0), V(1.0, 0.0), V(1.0, 4.0), false, true},
      {"beside a vertical segment", V(1.5, 2.0), V(1.0, 0.0), V(1.0, 4.0), false, false},
      {"zero length, at the point", a, a, a, true, true},
      {"zero length, elsewhere", V(1.0, 1.0), a, a, true, false},
      // Mul(2 raw, 3 raw) and Mul(3 raw, 1 raw) both floor to 0: within the rounding of the
      // line, though the exact products (6 and 3) differ.
      {"within the rounding of the line", VR(1, 2), VR(0, 0), VR(3, 3), false, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Geometry::PointOnSegment(k.p, k.a, k.b, k.includeEnds), k.expected);
  }
}

TEST(GeometryTest, InBoundingBox) {
  struct Case {
    const char* name;
    FixedVector2 p;
    bool inclusive;
    bool exclusive;
  };
  // Corners given in either order.
  const FixedVector2 a = V(4.0, -1.0);
  const FixedVector2 b = V(-2.0, 3.0);
  const Case cases[] = {
      {"inside", V(0.0, 0.0), true, true},
      {"on the left side", V(-2.0, 1.0), true, false},
      {"on the bottom side", V(1.0, 3.0), true, false},
      {"corner", a, true, false},
      {"just outside", VR(4 << 16, (3 << 16) + 1), false, false},
      {"outside", V(5.0, 0.0), false, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Geometry::InBoundingBoxInclusive(k.p, a, b), k.inclusive);
    EXPECT_EQ(Geometry::InBoundingBoxInclusive(k.p, b, a), k.inclusive);
    EXPECT_EQ(Geometry::InBoundingBox(k.p, a, b, true), k.inclusive);
    EXPECT_EQ(Geometry::InBoundingBoxExclusive(k.p, a, b), k.exclusive);
    EXPECT_EQ(Geometry::InBoundingBox(k.p, b, a, false), k.exclusive);
    const float px = k.p.X.ToFloat(), py = k.p.Y.ToFloat();
    const float ax = a.X.ToFloat(), ay = a.Y.ToFloat(), bx = b.X.ToFloat(), by = b.Y.ToFloat();
    EXPECT_EQ(Geometry::InBoundingBoxFloat(true, px, py, ax, ay, bx, by), k.inclusive);
    EXPECT_EQ(Geometry::InBoundingBoxInclusiveFloat(px, py, bx, by, ax, ay), k.inclusive);
    EXPECT_EQ(Geometry::InBoundingBoxFloat(false, px, py, bx, by, ax, ay), k.exclusive);
    EXPECT_EQ(Geometry::InBoundingBoxExclusiveFloat(px, py, ax, ay, bx, by), k.exclusive);
  }
}

TEST(GeometryTest, SegmentsIntersect) {
  struct Case {
    const char* name;
    FixedVector2 a, b, c, d;
    bool expected;
  };
  const Case cases[] = {
      {"crossing", V(0, 0), V(2, 2), V(0, 2), V(2, 0), true},
      {"shared end point at an angle", V(0, 0), V(2, 0), V(2, 0), V(3, 1), true},
      {"shared start point", V(0, 0), V(2, 0), V(0, 0), V(1, 1), true},
      {"end touching the other's middle", V(0, 0), V(4, 0), V(2, 0), V(2, 3), true},
      {"lines cross beyond one segment", V(0, 0), V(1, 0), V(2, -1), V(2, 1), false},
      {"collinear overlapping", V(0, 0), V(2, 0), V(1, 0), V(3, 0), false},
      {"collinear end to end", V(0, 0), V(2, 0), V(2, 0), V(3, 0), false},
      {"parallel", V(0, 0), V(2, 0), V(0, 1), V(2, 1), false},
      {"same side", V(0, 0), V(2, 0), V(0, 1), V(2, 3), false},
      // Every rounded cross of these raw-sized offsets is 0, which would read as collinear.
      {"raw-sized crossing", VR(0, 0), VR(4, 4), VR(0, 4), VR(4, 0), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Geometry::SegmentsIntersect(k.a, k.b, k.c, k.d), k.expected);
    EXPECT_EQ(Geometry::SegmentsIntersect(k.c, k.d, k.a, k.b), k.expected) << "swapped";
  }
  EXPECT_EQ(RoundedCross(VR(4, 4), VR(0, 4)), FixedQ16::Zero);
  EXPECT_EQ(RoundedCross(VR(4, 4), VR(4, 0)), FixedQ16::Zero);
}

TEST(GeometryTest, CircleOverlapsRect) {
  struct Case {
    const char* name;
    FixedQ16 cx, cy, r;
    bool expected;
  };
  // The rectangle [0, 2] x [0, 2].
  const Case cases[] = {
      {"touching the right side", Q16(3), Q16(1), Q16(1), false},
      {"one raw unit into the right side", Q16(3), Q16(1), Q16(1) + R16(1), true},
      {"touching the top side", Q16(1), Q16(-0.5), Q16(0.5), false},
      {"near the corner", Q16(3), Q16(3), Q16(1.5), true},
      {"short of the corner", Q16(3), Q16(3), Q16(1.4), false},
      {"centre inside", Q16(1), Q16(1), R16(1), true},
      {"centre inside, zero radius", Q16(1), Q16(1), FixedQ16::Zero, false},
      // 1 raw away with a radius of 2 raw: exactly 1 < 4 (in 2^-32 units), while the rounded
      // squares would both be 0.
      {"raw-sized gap", Q16(2) + R16(1), Q16(1), R16(2), true},
      {"raw-sized touch", Q16(2) + R16(1), Q16(1), R16(1), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Geometry::CircleOverlapsRect(k.cx, k.cy, k.r, Q16(0), Q16(2), Q16(0), Q16(2)),
              k.expected);
    EXPECT_EQ(Geometry::CircleOverlapsRect64(k.cx, k.cy, FixedQ16::MulToQ32(k.r, k.r), Q16(0),
                                             Q16(2), Q16(0), Q16(2)),
              k.expected);
  }
  // A squared radius that no FixedQ16 radius squares to.
  EXPECT_TRUE(Geometry::CircleOverlapsRect64(
      Q16(3), Q16(1), FixedQ32::FromInt(1) + FixedQ32::FromRaw(1), Q16(0), Q16(2), Q16(0), Q16(2)));
}

TEST(GeometryTest, RectsOverlap) {
  struct Rect {
    double minX, maxX, minY, maxY;
  };
  struct Case {
    const char* name;
    Rect a, b;
    bool expected;
  };
  const Case cases[] = {
      {"overlapping", {0, 2, 0, 2}, {1, 3, 1, 3}, true},
      {"nested", {0, 10, 0, 10}, {4, 5, 4, 5}, true},
      {"sharing an edge", {0, 2, 0, 2}, {2, 4, 0, 2}, false},
      {"sharing a corner", {0, 2, 0, 2}, {2, 4, 2, 4}, false},
      {"apart in y", {0, 2, 0, 2}, {0, 2, 5, 6}, false},
      {"one raw unit of overlap", {0, 2, 0, 2}, {2 - 1.0 / 65536, 4, 0, 2}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const auto overlap = [](const Rect& p, const Rect& q) {
      return Geometry::RectsOverlap(Q16(p.minX), Q16(p.maxX), Q16(p.minY), Q16(p.maxY), Q16(q.minX),
                                    Q16(q.maxX), Q16(q.minY), Q16(q.maxY));
    };
    EXPECT_EQ(overlap(k.a, k.b), k.expected);
    EXPECT_EQ(overlap(k.b, k.a), k.expected);
  }
}

// Squares with their corners in the order in which the interior lies to the left (positive
// cross) of every edge.
std::vector<FixedVector2> Square(double minX, double minY, double size) {
  return {V(minX, minY), V(minX + size, minY), V(minX + size, minY + size), V(minX, minY + size)};
}

TEST(GeometryTest, HasNoSeparatingEdge) {
  const std::vector<FixedVector2> q = Square(0, 0, 2);
  const std::vector<FixedVector2> none;
  EXPECT_TRUE(Geometry::HasNoSeparatingEdge(Square(1, 1, 2), q));
  EXPECT_TRUE(Geometry::HasNoSeparatingEdge(std::vector{V(1, 1)}, q));
  EXPECT_FALSE(Geometry::HasNoSeparatingEdge(Square(3, 0, 2), q));
  EXPECT_FALSE(Geometry::HasNoSeparatingEdge(Square(2, 0, 2), q)) << "touching";
  EXPECT_FALSE(Geometry::HasNoSeparatingEdge(none, q));
  EXPECT_TRUE(Geometry::HasNoSeparatingEdge(q, none));
  // (-1, 1) is left of the first three edges; only the closing edge (last point to first)
  // separates it.
  EXPECT_FALSE(Geometry::HasNoSeparatingEdge(std::vector{V(-1, 1)}, q));

  // A raw-sized triangle: (1, 1) raw is exactly to the left of every edge, but the rounded
  // cross of the first edge, Mul(3, 1) - Mul(0, 1), is 0, so that edge separates.
  const std::vector<FixedVector2> tiny = {VR(0, 0), VR(3, 0), VR(0, 3)};
  EXPECT_EQ(RoundedCross(VR(3, 0), VR(1, 1)), FixedQ16::Zero);
  EXPECT_FALSE(Geometry::HasNoSeparatingEdge(std::vector{VR(1, 1)}, tiny));
  EXPECT_TRUE(Geometry::HasNoSeparatingEdge(std::vector{V(0.25, 0.25)},
                                            std::vector{V(0, 0), V(3, 0), V(0, 3)}));
}

TEST(GeometryTest, ConvexPolygonsOverlap) {
  struct Case {
    const char* name;
    std::vector<FixedVector2> p, q;
    FixedVector2 a, b;
    bool expected;
  };
  const Case cases[] = {
      {"overlapping", Square(0, 0, 2), Square(1, 1, 2), V(1, 1), V(2, 2), true},
      {"nested", Square(0, 0, 4), Square(1, 1, 1), V(2, 2), V(1.5, 1.5), true},
      {"touching", Square(0, 0, 2), Square(2, 0, 2), V(1, 1), V(3, 1), false},
      {"apart along the axis", Square(0, 0, 2), Square(5, 0, 2), V(1, 1), V(6, 1), false},
      // The projections overlap, but an edge separates.
      {"apart across the axis", Square(0, 0, 2), Square(1, 3, 2), V(1, 1), V(1, 1), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Geometry::ConvexPolygonsOverlap(k.p, k.q, k.a, k.b), k.expected);
  }

  // Overlapping triangles (q's corner (1, 1) lies inside p) whose rounded projections on the
  // raw-sized axis (1, 1) raw are apart: each product floors to whole units, so p's corners
  // project to at most 1 raw and q's to at least 2, although exactly p reaches 2.2 and q
  // starts at 2.
  const std::vector<FixedVector2> p = {V(-3, -1), V(1.6, 0.6), V(0.6, 1.6)};
  const std::vector<FixedVector2> q = {V(1, 1), V(3, 1), V(1, 3)};
  EXPECT_TRUE(Geometry::HasNoSeparatingEdge(p, q));
  EXPECT_TRUE(Geometry::HasNoSeparatingEdge(q, p));
  EXPECT_FALSE(Geometry::ConvexPolygonsOverlap(p, q, FixedVector2::Zero, VR(1, 1)));
  EXPECT_TRUE(Geometry::ConvexPolygonsOverlap(p, q, FixedVector2::Zero, V(1, 1)));
}

TEST(GeometryTest, SegmentCrossesOutline) {
  // A square outline around the store at (0, 5).
  const FixedVector2 store = V(0, 5);
  const std::vector<FixedVector2> outline = {V(-1, 4), V(1, 4), V(1, 6), V(-1, 6)};
  struct Case {
    const char* name;
    FixedVector2 start, direction;
    FixedQ16 length;
    bool expected;
  };
  const FixedVector2 right = V(1, 0);
  const Case cases[] = {
      {"through the centre", V(-3, 5), right, Q16(10), true},
      {"through the upper part", V(-3, 4.5), right, Q16(10), true},
      {"above the outline", V(-3, 2), right, Q16(10), false},
      {"ending before the outline", V(-3, 5), right, Q16(1), false},
      {"ending exactly at the first corner", V(-3, 4.5), right, Q16(2), false},
      {"ending just past the first corner", V(-3, 4.5), right, Q16(2) + R16(1), true},
      {"starting beyond the outline", V(3, 5), right, Q16(10), false},
      {"downward through it", V(0.5, 0), V(0, 1), Q16(10), true},
      {"downward beside it", V(2, 0), V(0, 1), Q16(10), false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Geometry::SegmentCrossesOutline(store, outline, k.start, k.direction, k.length),
              k.expected);
  }
  EXPECT_FALSE(Geometry::SegmentCrossesOutline(store, {}, V(-3, 5), right, Q16(10)));

  // The projection on a raw-sized direction floors to whole raw units: the point 0.5 along
  // projects exactly to 0.5 raw, inside (0, 1 raw), but rounded to 0, which is not beyond the
  // start.
  const std::vector<FixedVector2> point = {V(0.5, -1)};
  EXPECT_FALSE(
      Geometry::SegmentCrossesOutline(V(0, 5), point, FixedVector2::Zero, VR(1, 0), R16(1)));
  const std::vector<FixedVector2> wholePoint = {V(1, -1)};
  EXPECT_TRUE(
      Geometry::SegmentCrossesOutline(V(0, 5), wholePoint, FixedVector2::Zero, VR(1, 0), R16(2)));
}

}  // namespace
}  // namespace simulation
