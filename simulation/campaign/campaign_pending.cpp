// Placeholders for the offer modifiers of a level and the artifact deals of a round, which land
// separately: no modifiers and no deals. Each goes when the real one lands.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "simulation/campaign/campaign.h"

namespace simulation {

std::vector<std::unique_ptr<PropertyModifier>> Campaign::GetOfferModifiers(
    const Participant&) const {
  return {};
}

std::vector<ArtifactDeal> Campaign::GenerateArtifactDeals(
    int32_t, std::span<const ArtifactDefinition* const>, const std::map<std::string, int32_t>&,
    const std::vector<std::string>&, uint64_t, float) {
  return {};
}

}  // namespace simulation
