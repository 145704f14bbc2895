#pragma once

// LevelState: the mutable state of one level. It owns the calendar counters, the money, the
// terrain grid, every object list and the level's own random generator. The level generator
// fills it once; from then on only the level simulation's ticks and commands change it.
//
// Objects refer to each other by their index in these lists, so objects are only appended;
// dismantled ones stay with a mark. Only reveal timers leave their list, and the area marker
// is replaced.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/lcg_random.h"
#include "simulation/model/area_marker.h"
#include "simulation/model/artifact.h"
#include "simulation/model/buried_item.h"
#include "simulation/model/depot.h"
#include "simulation/model/depot_join.h"
#include "simulation/model/lava_well.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_link.h"
#include "simulation/model/level_node.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/market.h"
#include "simulation/model/moving_object.h"
#include "simulation/model/observable_store.h"
#include "simulation/model/reveal_timer.h"
#include "simulation/model/rock_well.h"
#include "simulation/model/storage_attachment.h"
#include "simulation/model/timed_object.h"
#include "simulation/model/walker.h"

namespace simulation {

struct LevelConfig;
class TerrainGrid;

class LevelState {
 public:
  // Empty lists, a new grid for the configuration, ExtensionsLeft = ExtensionCount,
  // StoredPeriod = InitialPeriodCount, and random as the level's generator; everything else
  // zero, false or empty.
  LevelState(const LevelConfig& config, LcgRandom random);
  ~LevelState();
  LevelState(LevelState&&) noexcept;
  LevelState& operator=(LevelState&&) noexcept;
  LevelState(const LevelState&) = delete;
  LevelState& operator=(const LevelState&) = delete;

  // The level has ended; ticks and the replayer stop.
  bool IsFinished = false;
  // Contracted periods.
  int32_t StoredPeriod = 0;
  // Set by the level generator; the simulation refuses a state without it.
  bool IsGenerated = false;
  std::optional<LevelDefinition> Definition;
  std::optional<LevelSetup> Setup;
  // Ticks run so far.
  int32_t Tick = 0;
  // Time added to the time limit by command 600.
  FixedQ16 TimeExtension;
  FixedQ32 Money;
  // Loans taken; never reduced.
  FixedQ32 Debt;
  FixedQ32 AccruedInterest;
  // The contract's price over all configured periods, whole money units. The price per period
  // is computed from it as a FixedQ16 whole number, so only MinContractPrice..MaxContractPrice
  // can be represented; the readers of outside input refuse other values.
  static constexpr int32_t MinContractPrice = -32768;
  static constexpr int32_t MaxContractPrice = 32767;
  int32_t ContractPrice = 0;
  int32_t ExtensionsLeft = 0;
  // Set by command 600 and never cleared: a level gets one extension at most.
  bool ExtensionInUse = false;
  std::unique_ptr<simulation::TerrainGrid> TerrainGrid;
  // The deepest y the player may build at.
  FixedQ16 DepthLimit;
  // The single area marker; null for none.
  std::unique_ptr<simulation::AreaMarker> AreaMarker;
  // Tiers bought by command 155.
  int32_t TierCounter = 0;
  std::vector<std::unique_ptr<Market>> Markets;
  std::vector<std::unique_ptr<StorageAttachment>> StorageAttachments;
  std::vector<std::unique_ptr<Depot>> Depots;
  std::vector<std::unique_ptr<DepotJoin>> DepotJoins;
  // A node's Id is its index.
  std::vector<std::unique_ptr<LevelNode>> Nodes;
  std::vector<std::unique_ptr<LevelLink>> Links;
  // Wagons.
  std::vector<std::unique_ptr<TimedObject>> TimedObjects;
  std::vector<std::unique_ptr<Walker>> Walkers;
  // Scanners.
  std::vector<std::unique_ptr<MovingObject>> MovingObjects;
  // Deposits.
  std::vector<std::unique_ptr<ObservableStore>> Stores;
  std::vector<RockWell> RockWells;
  std::vector<LavaWell> LavaWells;
  std::vector<std::unique_ptr<simulation::Artifact>> Artifacts;
  std::vector<std::unique_ptr<BuriedItem>> BuriedItems;
  // Indices in LavaWells of the zones already chosen as scanner targets.
  std::vector<int32_t> ScannedLavaZones;
  // Deposits of Stores already chosen as scanner targets (not owned).
  std::vector<ObservableStore*> ScannedStores;
  std::vector<std::unique_ptr<RevealTimer>> RevealTimers;
  // Every random draw of the level after generation.
  LcgRandom Random;
};

}  // namespace simulation
