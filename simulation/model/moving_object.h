#pragma once

// MovingObject: a scanner (command 500). It moves to its target, dwells, finds what lies
// there and becomes done.

#include <cstdint>
#include <memory>

#include "simulation/core/fixed_point.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class MovingObject {
 public:
  explicit MovingObject(int32_t startTime) : StartTime(startTime) {}

  FixedVector2 Position;
  FixedVector2 Target;
  // Grid samples taken at arrival points.
  int32_t SampleCount = 0;
  // Seconds spent at the current target.
  FixedQ16 DwellTime;
  bool IsDone = false;
  // When it may start: creation time + ScannerStartDelay.
  int32_t StartTime = 0;
  Event<MovingObjectEventArgs> Finished;
  Event<MovingObjectEventArgs> Retargeted;

  // A member-wise copy (event handlers included).
  std::unique_ptr<MovingObject> Clone() const { return std::make_unique<MovingObject>(*this); }
};

}  // namespace simulation
