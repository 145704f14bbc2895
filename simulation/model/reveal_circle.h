#pragma once

// RevealCircle: a centre that a grid reveals again and again with a radius that changes (the
// ending's growing circles). TerrainGrid::PrepareRevealCircle computes, once, the distance from
// the centre to the sample point of every quarter within the largest radius, sorted by
// distance; TerrainGrid::RevealArea(circle, radius, strength) then gives the result of
// RevealArea(centre, radius, strength), bit for bit, without computing a distance, and visits
// only the quarters it wears: those nearer than the reach of the radius and not yet used up.
//
// A circle keeps the quarters it has reached and forgets each one once its cover is used up
// (cover only ever falls), so it belongs to the grid that prepared it; with another grid the
// reveal computes its distances as RevealArea(centre, ...) does.

#include <cstdint>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class TerrainGrid;

class RevealCircle {
 public:
  // An empty circle: every reveal with it takes the computing path.
  RevealCircle() = default;

  FixedVector2 Centre() const { return centre_; }
  // Whether the circle holds the quarters of a radius (of at least one cell inside the grid).
  bool IsPrepared() const { return grid_ != nullptr; }

 private:
  friend class TerrainGrid;

  // One quarter: its distance (a raw FixedQ16), the smallest radius (raw) from which on its
  // cell lies in a reveal's cells, and its place: its index in its layer (column x height +
  // row) times 4 plus its quarter in reveal order (0 Top, 1 Left, 2 Right, 3 Bottom).
  struct Quarter {
    int32_t Distance;
    int32_t InsideFrom;
    uint32_t Place;
  };

  const TerrainGrid* grid_ = nullptr;
  FixedVector2 centre_;
  FixedQ16 maxRadius_;
  // Every quarter of the range of maxRadius_ nearer than cutoff_, nearest first; the first
  // next_ of them have been reached.
  std::vector<Quarter> pending_;
  std::size_t next_ = 0;
  int64_t cutoff_ = 0;
  // The largest distance of any quarter of that range.
  int64_t largest_ = 0;
  // The quarters reached and not yet used up, nearest first (they are taken in by distance and
  // dropped in place).
  std::vector<Quarter> reached_;
};

}  // namespace simulation
