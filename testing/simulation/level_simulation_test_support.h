#pragma once

// Shared by the level simulation's tests: sample levels ready to run and small hand-built
// states.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "simulation/core/lcg_random.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/level_state.h"
#include "testing/simulation/sample_levels.h"

namespace simulation::testing_support {

struct SimulationOptions {
  bool isRecording = false;
  bool withStatistics = true;
  bool reducedMode = false;
};

// A generated sample level, its configuration first changed by `change`.
inline std::unique_ptr<LevelSimulation> CreateSample(
    const std::string& name, uint64_t seed, SimulationOptions options = {},
    const std::function<void(LevelConfig&)>& change = {}) {
  LevelConfig config = LoadConfig(name);
  if (change) change(config);
  return LevelSimulation::Create(std::make_shared<const LevelConfig>(std::move(config)),
                                 LevelDefinition::CreateDefault(), LoadSetup(name, seed),
                                 options.isRecording, options.withStatistics, options.reducedMode);
}

// An empty state marked as generated: no markets, deposits or zones until a test adds them.
inline std::unique_ptr<LevelState> BareState(const LevelConfig& config, uint64_t seed = 7) {
  auto state = std::make_unique<LevelState>(config, LcgRandom::Create(seed));
  state->IsGenerated = true;
  return state;
}

// Runs ticks until the level finishes (at most maxTicks); returns the ticks run.
inline int32_t RunToEnd(LevelSimulation& simulation, int32_t maxTicks = 100000) {
  int32_t ticks = 0;
  while (!simulation.LevelState().IsFinished && ticks < maxTicks) {
    simulation.Tick();
    ++ticks;
  }
  return ticks;
}

}  // namespace simulation::testing_support
