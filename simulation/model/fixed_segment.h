#pragma once

// FixedSegment: a straight piece of the level section between two end points.

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

struct FixedSegment {
  FixedVector2 A;
  FixedVector2 B;

  constexpr FixedSegment() = default;
  constexpr FixedSegment(FixedQ16 ax, FixedQ16 ay, FixedQ16 bx, FixedQ16 by)
      : A(ax, ay), B(bx, by) {}

  friend constexpr bool operator==(const FixedSegment& a, const FixedSegment& b) = default;
};

}  // namespace simulation
