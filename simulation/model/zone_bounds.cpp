/*
 * Computes the axis-aligned box around a zone's triangles, then uses it to turn away distant
 * points before testing the triangles one by one.
 */
#include "simulation/model/zone_bounds.h"

#include "simulation/model/geometry.h"

namespace simulation {

ZoneBounds ZoneBounds::Of(std::span<const FixedTriangle> triangles) {
  ZoneBounds b;
  if (triangles.empty()) return b;
  // Starting from a real corner keeps zero out of the result: corners at x 3, 5 and 9 give 3 to 9,
  // not 0 to 9.
  b.MinX = b.MaxX = triangles.front().A.X;
  b.MinY = b.MaxY = triangles.front().A.Y;
  for (const FixedTriangle& t : triangles) {
    for (const FixedVector2& p : {t.A, t.B, t.C}) {
      if (p.X < b.MinX) b.MinX = p.X;
      if (p.X > b.MaxX) b.MaxX = p.X;
      if (p.Y < b.MinY) b.MinY = p.Y;
      if (p.Y > b.MaxY) b.MaxY = p.Y;
    }
  }
  return b;
}

bool ZoneBounds::Contains(std::span<const FixedTriangle> triangles, FixedVector2 point) const {
  if (!(MinX < point.X && point.X < MaxX && MinY < point.Y && point.Y < MaxY)) return false;
  for (const FixedTriangle& t : triangles) {
    if (Geometry::PointInTriangle(point.X, point.Y, t.A.X, t.A.Y, t.B.X, t.B.Y, t.C.X, t.C.Y)) {
      return true;
    }
  }
  return false;
}

}  // namespace simulation
