#pragma once

// RevealCircle: a centre that a grid reveals again and again with a radius that changes (the
// ending's growing circles). TerrainGrid::PrepareRevealCircle computes, once, the distance from
// the centre to the sample point of every quarter within the largest radius, roughly ordered
// by distance; TerrainGrid::RevealArea(circle, radius, strength) then gives the result of
// RevealArea(centre, radius, strength), bit for bit, without computing a distance, and visits
// only the quarters it may wear: those the reach of a radius has taken in and that are not yet
// used up.
//
// A circle keeps the quarters it has reached and forgets them once their cover is used up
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

  // The reached quarters of one layer whose cells lie in the range of the radius: their
  // distances (raw FixedQ16) and their indices in the layer (column x height + row), apart, so
  // that the wear reads only what it needs. In no order; quarters used up stay until they are
  // a fair share of the list.
  struct Reached {
    std::vector<int32_t> Distances;
    std::vector<uint32_t> Offsets;
  };
  // A quarter by its distance and its place in the prepared range: (column - columnBegin_)
  // << 17 | (row - rowBegin_) << 2 | its quarter in reveal order (0 Top, 1 Left, 2 Right,
  // 3 Bottom).
  struct Quarter {
    int32_t Distance;
    uint32_t Place;
  };

  const TerrainGrid* grid_ = nullptr;
  FixedVector2 centre_;
  FixedQ16 maxRadius_;
  int32_t columnBegin_ = 0;
  int32_t rowBegin_ = 0;
  // The distances from cutoff_ on wear nothing at any radius up to maxRadius_; largest_ is at
  // least the largest distance of any quarter of its range.
  int64_t cutoff_ = 0;
  int64_t largest_ = 0;
  // Every quarter of the range of maxRadius_ nearer than cutoff_, in buckets of distance
  // (bucket b holds the distances from b << bucketShift_ on, in no order, and begins at
  // bucketStarts_[b]); the first next_ of them have been reached.
  std::vector<Quarter> pending_;
  std::vector<uint32_t> bucketStarts_;
  int bucketShift_ = 0;
  std::size_t next_ = 0;
  // Per layer in reveal order; every cell of them lies in the range of the radius reachedAt_.
  Reached reached_[4];
  int32_t reachedAt_ = 0;
  // Reached quarters whose cells lay outside the range of the radius (at its rim): they wait
  // until a radius takes their cells in.
  std::vector<Quarter> waiting_;
};

}  // namespace simulation
