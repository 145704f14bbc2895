#pragma once

// ModelTestContext: a stand-in for the level simulation in model tests. It owns a small level
// configuration and a level state built from it, answers the SimulationContext queries with
// replaceable rules, and appends objects to the state the way the simulation's factories do
// (Id = the list's count, Simulation = this context), without their side rules.
//
// The default rules are placeholders, not the game's: every point is within the play area, the
// reveal radius is the amount itself, the helper price is the amount widened, and both link
// capacities are 0. Tests that depend on them set their own.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/lcg_random.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_state.h"
#include "simulation/model/simulation_context.h"
#include "simulation/model/terrain_grid.h"

namespace simulation {

class ModelTestContext : public SimulationContext {
 public:
  // A level of 200 x 80 with 10-unit terrain cells (a 20 x 8 grid), two periods of 3 and 2
  // days over 50 seconds, quarter-second ticks, one extension and three depot levels.
  static LevelConfig SmallConfig() {
    LevelConfig c;
    c.SecondsPerTick = FixedQ16::FromDouble(0.25);
    c.PeriodDays = {3, 2};
    c.InitialPeriodCount = 2;
    c.LevelDuration = FixedQ16::FromInt(50);
    c.HalfWidth = FixedQ16::FromInt(100);
    c.Depth = FixedQ16::FromInt(80);
    c.TerrainCellSize = FixedQ16::FromInt(10);
    c.StoreFirstDensity = FixedQ16::FromInt(2);
    c.StoreSecondDensity = FixedQ16::FromDouble(0.5);
    c.DepotCapacityByLevel = {FixedQ16::FromInt(100), FixedQ16::FromInt(200),
                              FixedQ16::FromInt(400)};
    c.ExtensionCount = 1;
    return c;
  }

  explicit ModelTestContext(LevelConfig config = SmallConfig(), uint64_t seed = 1)
      : config_(std::move(config)), state_(config_, LcgRandom::Create(seed)) {}

  // Objects keep a pointer to their context.
  ModelTestContext(const ModelTestContext&) = delete;
  ModelTestContext& operator=(const ModelTestContext&) = delete;

  LevelState& State() override { return state_; }
  const LevelState& State() const override { return state_; }
  const LevelConfig& Config() const override { return config_; }
  int32_t RulesVersion() const override { return Rules; }
  FixedQ16 GetLinkFirstFlowCapacity(const LevelLink& link) const override {
    return FirstFlowCapacityRule(link);
  }
  FixedQ16 GetLinkFlowCapacity(const LevelLink& link) const override {
    return FlowCapacityRule(link);
  }
  bool IsWithinPlayArea(FixedVector2 point) const override { return PlayAreaRule(point); }
  FixedQ16 GetRevealRadius(FixedQ16 amount) const override { return RevealRadiusRule(amount); }
  FixedQ32 ComputeHelperPrice(FixedQ16 amount) const override { return HelperPriceRule(amount); }

  int32_t Rules = 13;
  std::function<FixedQ16(const LevelLink&)> FirstFlowCapacityRule = [](const LevelLink&) {
    return FixedQ16::Zero;
  };
  std::function<FixedQ16(const LevelLink&)> FlowCapacityRule = [](const LevelLink&) {
    return FixedQ16::Zero;
  };
  std::function<bool(FixedVector2)> PlayAreaRule = [](FixedVector2) { return true; };
  std::function<FixedQ16(FixedQ16)> RevealRadiusRule = [](FixedQ16 amount) { return amount; };
  std::function<FixedQ32(FixedQ16)> HelperPriceRule = [](FixedQ16 amount) {
    return FixedQ32::FromQ16(amount);
  };

  LevelNode& AddNode(FixedVector2 position, bool isActive = false) {
    return Append(state_.Nodes,
                  std::make_unique<LevelNode>(this, position, NextId(state_.Nodes), isActive));
  }
  LevelLink& AddLink(int32_t fromIndex, int32_t toIndex) {
    return Append(state_.Links, std::make_unique<LevelLink>(this, fromIndex, toIndex,
                                                            NextId(state_.Links), false, 0));
  }
  ObservableStore& AddStore(FixedVector2 position, FixedQ16 radius) {
    return Append(state_.Stores, std::make_unique<ObservableStore>(config_, position, radius));
  }
  Market& AddMarket(FixedQ16 x, int32_t waveCount = 0) {
    Market& market = Append(state_.Markets, std::make_unique<Market>(config_, waveCount));
    market.X = x;
    return market;
  }
  StorageAttachment& AddAttachment(FixedQ16 x) {
    return Append(state_.StorageAttachments,
                  std::make_unique<StorageAttachment>(this, x, NextId(state_.StorageAttachments)));
  }
  Depot& AddDepot(FixedQ16 x) {
    return Append(state_.Depots, std::make_unique<Depot>(this, x, NextId(state_.Depots)));
  }
  DepotJoin& AddDepotJoin(FixedQ16 x) {
    return Append(state_.DepotJoins, std::make_unique<DepotJoin>(x, NextId(state_.DepotJoins)));
  }
  TimedObject& AddWagon(FixedQ16 x) {
    return Append(state_.TimedObjects, std::make_unique<TimedObject>(this, x));
  }
  // A walker along the given path, with its first wait loaded.
  Walker& AddWalker(FixedQ16 x, std::vector<FixedQ16> pathX, std::vector<FixedQ16> waits) {
    auto walker = std::make_unique<Walker>(this, x);
    walker->PathX = std::move(pathX);
    walker->Waits = std::move(waits);
    if (!walker->Waits.empty()) walker->WaitTimer = walker->Waits.front();
    return Append(state_.Walkers, std::move(walker));
  }

 private:
  template <typename T>
  static int32_t NextId(const std::vector<std::unique_ptr<T>>& list) {
    return static_cast<int32_t>(list.size());
  }
  template <typename T>
  static T& Append(std::vector<std::unique_ptr<T>>& list, std::unique_ptr<T> item) {
    list.push_back(std::move(item));
    return *list.back();
  }

  LevelConfig config_;
  LevelState state_;
};

}  // namespace simulation
