/*
 * Answers point and overlap questions about a triangle by handing its corners to Geometry, adding
 * corner distances and the centroid itself.
 */
#include "simulation/model/fixed_triangle.h"

#include "simulation/model/geometry.h"

namespace simulation {

bool FixedTriangle::Contains(FixedVector2 p) const { return Geometry::PointInTriangle(p, A, B, C); }

bool FixedTriangle::ContainsWithFlags(FixedVector2 p, bool includeEdges,
                                      bool includeCorners) const {
  return Geometry::PointInTriangleWithFlags(p, A, B, C, includeEdges, includeCorners);
}

// With d at zero no distance can be below it, so only the strict inside test can succeed.
bool FixedTriangle::ContainsOrNear(FixedVector2 p, FixedQ16 d) const {
  return Geometry::PointInTriangleWithFlags(p, A, B, C, false, false) ||
         FixedVector2::Distance(p, A) < d || FixedVector2::Distance(p, B) < d ||
         FixedVector2::Distance(p, C) < d;
}

bool FixedTriangle::Overlaps(const FixedTriangle& other) const {
  return other.Contains(A) || other.Contains(B) || other.Contains(C) || Contains(other.A) ||
         Contains(other.B) || Contains(other.C);
}

// The sum is formed before dividing, so three x values of 12000 add up to 36000, which wraps to
// -29536.
FixedVector2 FixedTriangle::Centroid() const {
  const FixedQ16 three = FixedQ16::FromFloat(3.0f);
  return FixedVector2(FixedQ16::Div(A.X + B.X + C.X, three), FixedQ16::Div(A.Y + B.Y + C.Y, three));
}

}  // namespace simulation
