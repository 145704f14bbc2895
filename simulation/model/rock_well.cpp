/*
 * Computes the triangles' bounding box once, at construction; point tests reuse the four stored
 * sides, so code that changes Rocks must update them too.
 */
#include "simulation/model/rock_well.h"

#include <utility>

#include "simulation/model/zone_bounds.h"

namespace simulation {

RockWell::RockWell(std::vector<FixedTriangle> rocks) : Rocks(std::move(rocks)) {
  const ZoneBounds b = ZoneBounds::Of(Rocks);
  MinX = b.MinX;
  MinY = b.MinY;
  MaxX = b.MaxX;
  MaxY = b.MaxY;
}

bool RockWell::Contains(FixedVector2 point) const {
  return ZoneBounds{MinX, MinY, MaxX, MaxY}.Contains(Rocks, point);
}

}  // namespace simulation
