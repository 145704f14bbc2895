// Placeholders for the level generators and the round offers, which land separately: a
// generator that makes no level slot and a round without offers. Each goes when the real one
// lands.

#include <memory>
#include <vector>

#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/level_map_generator.h"

namespace simulation {

namespace {

class NoLevelsGenerator final : public LevelMapGenerator {
 public:
  std::vector<CampaignLevel> Generate(uint64_t) const override { return {}; }
};

}  // namespace

std::unique_ptr<LevelMapGenerator> CreateLevelMapGenerator(LevelGeneratorKind,
                                                           const CampaignDefinition&) {
  return std::make_unique<NoLevelsGenerator>();
}

std::vector<PricedOffer> CampaignDefinition::GenerateOffers(uint64_t, int32_t) const { return {}; }

}  // namespace simulation
