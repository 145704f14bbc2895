#pragma once

// What level objects ask of the simulation that owns them. Objects keep a pointer to it (their
// `Simulation`) to resolve the indices they hold and to forward the properties that the
// simulation's rules compute; the level simulation implements it, and model tests use a
// small stand-in, so the model never depends on the simulation layer above it.

#include <cstdint>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class LevelState;
class LevelLink;
struct LevelConfig;

class SimulationContext {
 public:
  virtual ~SimulationContext() = default;

  virtual LevelState& State() = 0;
  virtual const LevelState& State() const = 0;
  virtual const LevelConfig& Config() const = 0;
  // The rules version the level runs under.
  virtual int32_t RulesVersion() const = 0;

  // The most first-kind content a link moves in one tick at its level.
  virtual FixedQ16 GetLinkFirstFlowCapacity(const LevelLink& link) const = 0;
  // The most second-kind content a link moves in one tick at its level.
  virtual FixedQ16 GetLinkFlowCapacity(const LevelLink& link) const = 0;
  virtual bool IsWithinPlayArea(FixedVector2 point) const = 0;
  virtual FixedQ16 GetRevealRadius(FixedQ16 amount) const = 0;
  // The price of a reveal timer (and of growing the area marker) for an amount.
  virtual FixedQ32 ComputeHelperPrice(FixedQ16 amount) const = 0;
  // One of the simulation's links has just been abandoned (LevelLink::Mark tells it once per
  // link), so that what the simulation keeps about its working links need not ask every link
  // each tick.
  virtual void LinkAbandoned() {}
};

}  // namespace simulation
