/*
 * Resolves a stored entry's background against the campaign definition, then passes the entry's
 * values on as a level set-up.
 */
#include "simulation/campaign/campaign_level_entry.h"

#include <stdexcept>

namespace simulation {

LevelSetup CampaignLevelEntry::ToLevelSetup(const CampaignDefinition& definition) {
  if (BackgroundName.empty()) {
    // With 3 backgrounds the indexes 0 to 2 pass; -1 and 3 throw before the name is assigned.
    if (BackgroundIndex < 0 ||
        static_cast<std::size_t>(BackgroundIndex) >= definition.BackgroundNames.size()) {
      throw std::out_of_range("background " + std::to_string(BackgroundIndex) + " of " +
                              std::to_string(definition.BackgroundNames.size()));
    }
    BackgroundName = definition.BackgroundNames[static_cast<std::size_t>(BackgroundIndex)];
  }
  return LevelSetup(Seed, definition.StartMoney, FirstStoreAmount, SecondStoreAmount,
                    RockClusterCount, LavaWellCount, BackgroundName, HasBuriedItem, ArtifactKey);
}

}  // namespace simulation
