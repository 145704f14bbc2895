#pragma once

// FixedTriangle: three corners A, B, C of the level section, with the containment and overlap
// tests of Geometry applied to them.

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

struct FixedTriangle {
  FixedVector2 A;
  FixedVector2 B;
  FixedVector2 C;

  constexpr FixedTriangle() = default;
  constexpr FixedTriangle(FixedQ16 ax, FixedQ16 ay, FixedQ16 bx, FixedQ16 by, FixedQ16 cx,
                          FixedQ16 cy)
      : A(ax, ay), B(bx, by), C(cx, cy) {}

  // Strictly inside: points on an edge or a corner are outside.
  bool Contains(FixedVector2 p) const;
  bool ContainsWithFlags(FixedVector2 p, bool includeEdges, bool includeCorners) const;
  // Strictly inside, or nearer than d to a corner.
  bool ContainsOrNear(FixedVector2 p, FixedQ16 d) const;
  // A corner of either triangle strictly inside the other. Edges that cross without a corner
  // inside are not detected.
  bool Overlaps(const FixedTriangle& other) const;
  // The coordinate sums (wrapping) divided by 3, truncated toward zero.
  FixedVector2 Centroid() const;

  friend constexpr bool operator==(const FixedTriangle& a, const FixedTriangle& b) = default;
};

}  // namespace simulation
