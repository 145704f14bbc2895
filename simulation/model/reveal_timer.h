#pragma once

// RevealTimer: reveals the terrain around a point at intervals for a limited life
// (command 402). Its countdown starts at 0, so it reveals in its first tick.

#include <cstdint>
#include <memory>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class RevealTimer {
 public:
  RevealTimer(FixedVector2 position, FixedQ16 radius) : Radius(radius), Position(position) {}

  FixedQ16 Countdown;
  // Ticks lived.
  int32_t Age = 0;
  FixedQ16 Radius;
  FixedVector2 Position;

  std::unique_ptr<RevealTimer> Clone() const { return std::make_unique<RevealTimer>(*this); }
};

}  // namespace simulation
