#pragma once

// Shared by the level simulation's tests: the sample levels under data/levels (tests run with
// the repository root as working directory) and small hand-built states.

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/core/lcg_random.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/level_state.h"

namespace simulation::testing_support {

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline LevelConfig LoadConfig(const std::string& name) {
  return LevelConfig::FromJson(ReadText("data/levels/" + name + ".json"));
}

// A set-up file holds every field but the seed and the artifact key.
inline LevelSetup LoadSetup(const std::string& name, uint64_t seed) {
  const nlohmann::json j = nlohmann::json::parse(ReadText("data/levels/" + name + ".setup.json"));
  LevelSetup s;
  s.Seed = seed;
  s.StartMoney = j.at("StartMoney").get<int32_t>();
  s.FirstStoreAmount = j.at("FirstStoreAmount").get<int32_t>();
  s.SecondStoreAmount = j.at("SecondStoreAmount").get<int32_t>();
  s.RockClusterCount = j.at("RockClusterCount").get<int32_t>();
  s.LavaWellCount = j.at("LavaWellCount").get<int32_t>();
  s.HasBuriedItem = j.at("HasBuriedItem").get<bool>();
  s.HasStartStore = j.at("HasStartStore").get<bool>();
  s.BackgroundName = j.at("BackgroundName").get<std::string>();
  return s;
}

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
