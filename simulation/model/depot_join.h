#pragma once

// DepotJoin: two depots joined into one (command 202). Its capacity is the configuration's
// DepotJoinCapacity.

#include <cstdint>
#include <memory>

#include "simulation/core/fixed_point.h"
#include "simulation/model/content_pair.h"

namespace simulation {

class DepotJoin {
 public:
  DepotJoin(FixedQ16 x, int32_t id) : X(x), Id(id) {}

  // The integer average of the two depots' x, as command 202 computes it.
  FixedQ16 X;
  ContentPair Contents;
  // 1.0 minus the planned fill over the capacity (the wagon planner's).
  FixedQ16 FreeShare;
  // The index in LevelState::DepotJoins.
  int32_t Id = 0;

  std::unique_ptr<DepotJoin> Clone() const { return std::make_unique<DepotJoin>(*this); }
};

}  // namespace simulation
