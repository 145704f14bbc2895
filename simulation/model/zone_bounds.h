#pragma once

// The bounding box and the point test shared by the rock and lava zones.

#include <span>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_triangle.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

struct ZoneBounds {
  FixedQ16 MinX;
  FixedQ16 MinY;
  FixedQ16 MaxX;
  FixedQ16 MaxY;

  // From the first triangle's first corner, widened over every corner of every triangle. A
  // zone without triangles keeps a box of zeros; it contains nothing either way.
  static ZoneBounds Of(std::span<const FixedTriangle> triangles);

  // Strictly inside the box (a point on its edge is outside), then strictly inside one of the
  // triangles.
  bool Contains(std::span<const FixedTriangle> triangles, FixedVector2 point) const;
};

}  // namespace simulation
