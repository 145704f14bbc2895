#pragma once

// SharedPointsLevelGenerator: the level generator in which all stages share one set of control
// points, those of the generator settings' intro; a stage's triangles index into that set and
// its own points are the shared points its triangles name. Three values are drawn per point
// (the levels' ValueD stays 0): the first once for the whole map, the second and third and the
// marks anew for every stage. After the pull toward the stage targets the first value is
// smoothed a configured number of times with a distance falloff and clamped per stage (no
// stage total); then the intro levels follow, with the mean values of the first two levels.
//
//   SharedPointsLevelGenerator generator(definition, &definition.Stages);
//   std::vector<CampaignLevel> levels = generator.Generate(seed);

#include <cstdint>
#include <vector>

#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/level_map_generator.h"
#include "simulation/core/fixed_point.h"

namespace simulation {

class SharedPointsLevelGenerator final : public LevelMapGenerator {
 public:
  // The most marks one stage draws: the loop counter is compared as a FixedQ16 whole number,
  // which ends at 32767.
  static constexpr int32_t MaxMarksPerStage = 32767;

  // The smoothing weight of two levels at distance d < radius: 1 - d / radius / falloff,
  // clamped to 0..1, in FixedQ16.
  static FixedQ16 SmoothingWeight(FixedQ16 distance, FixedQ16 radius, FixedQ16 falloff);

  // Both must outlive the generator. Throws std::invalid_argument (each naming "stages") for a
  // null stage list, a definition without generator settings or intro, and an intro without
  // control points or without level positions.
  SharedPointsLevelGenerator(const CampaignDefinition& definition,
                             const std::vector<Stage>* stages);

  // Throws std::invalid_argument for a level outside every triangle of a stage that names no
  // point, a map without stage levels, and as the shared steps say (level_map_steps.h).
  std::vector<CampaignLevel> Generate(uint64_t seed) const override;

 private:
  const CampaignDefinition& definition_;
  const std::vector<Stage>& stages_;
  const GeneratorSettings& settings_;
  const IntroSettings& intro_;
};

}  // namespace simulation
