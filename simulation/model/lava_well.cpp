/*
 * Takes the triangles' bounding box once, at construction, so that Contains can test the box
 * first.
 */
#include "simulation/model/lava_well.h"

#include <utility>

#include "simulation/model/zone_bounds.h"

namespace simulation {

LavaWell::LavaWell(std::vector<FixedTriangle> lavas, std::vector<FixedSegment> segments)
    : Lavas(std::move(lavas)), Segments(std::move(segments)) {
  // Reads the member Lavas, because the parameter lavas has already been moved from.
  const ZoneBounds b = ZoneBounds::Of(Lavas);
  MinX = b.MinX;
  MinY = b.MinY;
  MaxX = b.MaxX;
  MaxY = b.MaxY;
}

bool LavaWell::Contains(FixedVector2 point) const {
  return ZoneBounds{MinX, MinY, MaxX, MaxY}.Contains(Lavas, point);
}

}  // namespace simulation
