/*
 * Builds the generator for the requested kind over the definition and its own stage list.
 */
#include "simulation/campaign/level_map_generator.h"

#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/shared_points_level_generator.h"
#include "simulation/campaign/stage_points_level_generator.h"

namespace simulation {

std::unique_ptr<LevelMapGenerator> CreateLevelMapGenerator(LevelGeneratorKind kind,
                                                           const CampaignDefinition& definition) {
  if (kind == LevelGeneratorKind::SharedPoints) {
    // The constructor throws std::invalid_argument when intro settings, points or level positions
    // are missing.
    return std::make_unique<SharedPointsLevelGenerator>(definition, &definition.Stages);
  }
  // Every kind except SharedPoints lands here, including any enumerator added later.
  return std::make_unique<StagePointsLevelGenerator>(definition, &definition.Stages);
}

}  // namespace simulation
