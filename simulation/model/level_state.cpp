/*
 * Builds a level's starting state from its configuration.
 */
#include "simulation/model/level_state.h"

#include <utility>

#include "simulation/model/level_config.h"
#include "simulation/model/terrain_grid.h"

namespace simulation {

LevelState::LevelState(const LevelConfig& config, LcgRandom random)
    : StoredPeriod(config.InitialPeriodCount),
      ExtensionsLeft(config.ExtensionCount),
      TerrainGrid(std::make_unique<simulation::TerrainGrid>(config)),
      Random(std::move(random)) {}

// Defined here, where TerrainGrid is complete: the header only declares it, and deleting through
// its unique_ptr needs the full type.
LevelState::~LevelState() = default;
LevelState::LevelState(LevelState&&) noexcept = default;
LevelState& LevelState::operator=(LevelState&&) noexcept = default;

}  // namespace simulation
