#pragma once

// RockWell: a rock zone of the underground, a cluster of triangles with their bounding box.
// Digging heads stop in rock unless the network can dig it.

#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_triangle.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

struct RockWell {
  std::vector<FixedTriangle> Rocks;
  FixedQ16 MinX;
  FixedQ16 MinY;
  FixedQ16 MaxX;
  FixedQ16 MaxY;

  // The box spans every corner of every triangle (zeros when there is none).
  explicit RockWell(std::vector<FixedTriangle> rocks);

  // Strictly inside the box, then strictly inside one of the triangles.
  bool Contains(FixedVector2 point) const;

  friend bool operator==(const RockWell&, const RockWell&) = default;
};

}  // namespace simulation
