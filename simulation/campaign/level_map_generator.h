#pragma once

// LevelMapGenerator: turns a campaign definition and a seed into the campaign's level slots.
// Generation is a pure function of the definition and the seed: a generator keeps no state
// between calls and never writes into the definition, so one seed gives one list however often
// it is asked.

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/campaign/campaign_level.h"

namespace simulation {

class CampaignDefinition;

class LevelMapGenerator {
 public:
  virtual ~LevelMapGenerator() = default;
  virtual std::vector<CampaignLevel> Generate(uint64_t seed) const = 0;
};

enum class LevelGeneratorKind { StagePoints, SharedPoints };

// The generator of that kind over the definition, which must outlive it.
std::unique_ptr<LevelMapGenerator> CreateLevelMapGenerator(LevelGeneratorKind kind,
                                                           const CampaignDefinition& definition);

}  // namespace simulation
