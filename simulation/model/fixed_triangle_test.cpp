/*
 * Pins down the boundary behaviour of the triangle: which points on edges and corners count as
 * inside, that nearness is a strict comparison, that overlap needs a corner strictly inside, and
 * how the centroid rounds. Most tests run a table of named cases, and SCOPED_TRACE puts the case
 * name into a failure message.
 */
#include "simulation/model/fixed_triangle.h"

#include <gtest/gtest.h>

#include "simulation/model/fixed_segment.h"
#include "testing/simulation/vector_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::R16;
using testing_support::V;

constexpr FixedTriangle T(double ax, double ay, double bx, double by, double cx, double cy) {
  return FixedTriangle(Q16(ax), Q16(ay), Q16(bx), Q16(by), Q16(cx), Q16(cy));
}

TEST(FixedTriangleTest, ConstructorsTakeTheCoordinatesInOrder) {
  const FixedTriangle t = T(1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
  EXPECT_EQ(t.A, V(1.0, 2.0));
  EXPECT_EQ(t.B, V(3.0, 4.0));
  EXPECT_EQ(t.C, V(5.0, 6.0));
  const FixedSegment s(Q16(1.0), Q16(2.0), Q16(3.0), Q16(4.0));
  EXPECT_EQ(s.A, V(1.0, 2.0));
  EXPECT_EQ(s.B, V(3.0, 4.0));
}

TEST(FixedTriangleTest, ContainmentTests) {
  const FixedTriangle t = T(0.0, 0.0, 4.0, 0.0, 0.0, 4.0);
  struct Case {
    const char* name;
    FixedVector2 p;
    bool contains;
    bool withEdgesAndCorners;
    bool withEdgesOnly;
    bool withCornersOnly;
  };
  // The hypotenuse is the line x + y = 4, so (2, 2) lies on it and (3, 3) beyond it. A corner is
  // not counted as an edge point: with edges alone included, corners A and C stay outside. The
  // last point lies on the line through A and B but past B, so being on an edge's line is not
  // enough.
  const Case cases[] = {
      {"inside", V(1.0, 1.0), true, true, true, true},
      {"corner A", V(0.0, 0.0), false, true, false, true},
      {"corner C", V(0.0, 4.0), false, true, false, true},
      {"edge midpoint", V(2.0, 0.0), false, true, true, false},
      {"hypotenuse midpoint", V(2.0, 2.0), false, true, true, false},
      {"outside", V(3.0, 3.0), false, false, false, false},
      {"on the line of an edge, beyond it", V(5.0, 0.0), false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.Contains(c.p), c.contains);
    // With both flags off the result must equal Contains.
    EXPECT_EQ(t.ContainsWithFlags(c.p, false, false), c.contains);
    EXPECT_EQ(t.ContainsWithFlags(c.p, true, true), c.withEdgesAndCorners);
    EXPECT_EQ(t.ContainsWithFlags(c.p, true, false), c.withEdgesOnly);
    EXPECT_EQ(t.ContainsWithFlags(c.p, false, true), c.withCornersOnly);
  }
}

TEST(FixedTriangleTest, ContainsOrNear) {
  const FixedTriangle t = T(0.0, 0.0, 4.0, 0.0, 0.0, 4.0);
  struct Case {
    const char* name;
    FixedVector2 p;
    FixedQ16 d;
    bool expected;
  };
  // (5, 0) is 1 away from B, under the 1.5 allowed. The edge midpoint (2, 0) is 2 away from both A
  // and B, so a d of 1 does not reach it, and lying on an edge does not count as inside.
  const Case cases[] = {
      {"inside, zero distance", V(1.0, 1.0), FixedQ16::Zero, true},
      {"near B", V(5.0, 0.0), Q16(1.5), true},
      {"near C", V(-0.5, 4.0), Q16(1.0), true},
      {"corner itself with zero distance", V(4.0, 0.0), FixedQ16::Zero, false},
      {"corner itself with a positive distance", V(4.0, 0.0), R16(1), true},
      {"edge midpoint far from the corners", V(2.0, 0.0), Q16(1.0), false},
      {"far outside", V(10.0, 10.0), Q16(3.0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(t.ContainsOrNear(c.p, c.d), c.expected);
  }
  // Nearness is strict: exactly the distance to the nearest corner is not near.
  const FixedVector2 p = V(5.5, 1.25);
  // Taking d from Distance gives exactly the rounded value that ContainsOrNear compares, so the
  // equal case is really equal.
  const FixedQ16 d = FixedVector2::Distance(p, t.B);
  EXPECT_FALSE(t.ContainsOrNear(p, d));
  EXPECT_TRUE(t.ContainsOrNear(p, d + R16(1)));
}

TEST(FixedTriangleTest, OverlapsNeedsACornerStrictlyInside) {
  struct Case {
    const char* name;
    FixedTriangle a;
    FixedTriangle b;
    bool expected;
  };
  const FixedTriangle big = T(0.0, 0.0, 10.0, 0.0, 0.0, 10.0);
  // In the star the edges cross but each triangle's corners stick out past the other, so the
  // result is false. The triangles sharing an edge have two corners in common, and those lie on
  // the boundary, not inside.
  const Case cases[] = {
      {"one corner inside", big, T(1.0, 1.0, 20.0, 1.0, 1.0, 20.0), true},
      {"nested", big, T(1.0, 1.0, 2.0, 1.0, 1.0, 2.0), true},
      {"disjoint", big, T(20.0, 20.0, 30.0, 20.0, 20.0, 30.0), false},
      {"star of David", T(0.0, -2.0, -1.732, 1.0, 1.732, 1.0),
       T(0.0, 2.0, -1.732, -1.0, 1.732, -1.0), false},
      {"sharing an edge", big, T(10.0, 0.0, 0.0, 10.0, 10.0, 10.0), false},
      // Every corner lies on a corner of the other, none strictly inside.
      {"identical", big, big, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.a.Overlaps(c.b), c.expected);
    // Overlap must not depend on which triangle is asked.
    EXPECT_EQ(c.b.Overlaps(c.a), c.expected);
  }
}

TEST(FixedTriangleTest, CentroidTruncatesTowardZero) {
  // The sums 3 and 6 divide evenly by 3, so no rounding is involved here.
  EXPECT_EQ(T(0.0, 0.0, 3.0, 0.0, 0.0, 6.0).Centroid(), V(1.0, 2.0));
  // 1/3 is 21845.33 raw; -2/3 is -43690.67 raw, truncated to -43690 (a floor would give -43691).
  const FixedVector2 c = T(0.0, 0.0, 1.0, -1.0, 0.0, -1.0).Centroid();
  EXPECT_EQ(c.X.raw, 21845);
  EXPECT_EQ(c.Y.raw, -43690);
}

}  // namespace
}  // namespace simulation
