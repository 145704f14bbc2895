#pragma once

// LavaWell: a lava zone of the underground, a cluster of triangles with the outline segments
// of the cluster and the bounding box of the triangles.

#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_segment.h"
#include "simulation/model/fixed_triangle.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

struct LavaWell {
  std::vector<FixedTriangle> Lavas;
  // The cluster's outline as the generator made it; the deposit-growth rule tests crossings
  // with it, the zone test does not read it.
  std::vector<FixedSegment> Segments;
  FixedQ16 MinX;
  FixedQ16 MinY;
  FixedQ16 MaxX;
  FixedQ16 MaxY;

  // The box spans every corner of every triangle (zeros when there is none).
  LavaWell(std::vector<FixedTriangle> lavas, std::vector<FixedSegment> segments);

  // Strictly inside the box, then strictly inside one of the triangles.
  bool Contains(FixedVector2 point) const;

  friend bool operator==(const LavaWell&, const LavaWell&) = default;
};

}  // namespace simulation
