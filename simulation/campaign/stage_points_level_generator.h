#pragma once

// StagePointsLevelGenerator: the level generator in which every stage has control points of
// its own. Per stage it draws the points' four values and random marks, gives each level
// position of the stage the values of the triangle of points around it (or of the nearest
// point), and hands the stage's bonus multipliers to random levels; then it pulls every level
// toward its stage's target, smooths the first value once across the map and rescales and
// clamps it per stage.
//
// Each run starts from the marks the definition's points carry (a mark drawn in one run does
// not carry into the next), so the same definition and seed give the same list on every call.
//
//   StagePointsLevelGenerator generator(definition, &definition.Stages);
//   std::vector<CampaignLevel> levels = generator.Generate(seed);

#include <cstdint>
#include <vector>

#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/level_map_generator.h"

namespace simulation {

class StagePointsLevelGenerator final : public LevelMapGenerator {
 public:
  // Both must outlive the generator. Throws std::invalid_argument for a null stage list.
  StagePointsLevelGenerator(const CampaignDefinition& definition, const std::vector<Stage>* stages);

  // Throws std::invalid_argument for a stage without control points, and as the shared steps
  // say (level_map_steps.h).
  std::vector<CampaignLevel> Generate(uint64_t seed) const override;

 private:
  const CampaignDefinition& definition_;
  const std::vector<Stage>& stages_;
};

}  // namespace simulation
