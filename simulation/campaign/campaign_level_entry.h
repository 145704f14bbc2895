#pragma once

// CampaignLevelEntry: a campaign level as the online service and the save data keep it. Its set-up
// takes the campaign's start money, and its background, when the entry names none, from the
// definition's list of backgrounds.
//
//   LevelSetup setup = entry.ToLevelSetup(definition);

#include <cstdint>
#include <string>

#include "simulation/campaign/campaign_definition.h"
#include "simulation/model/level_setup.h"

namespace simulation {

struct CampaignLevelEntry {
  uint64_t Seed = 0;
  int32_t FirstStoreAmount = 0;
  int32_t SecondStoreAmount = 0;
  int32_t RockClusterCount = 0;
  int32_t LavaWellCount = 0;
  std::string ArtifactKey;
  bool HasBuriedItem = false;
  // Not used by the set-up, which takes the definition's StartMoney.
  int32_t StartMoney = 0;
  std::string BackgroundName;
  // Index into the definition's BackgroundNames.
  int32_t BackgroundIndex = 0;

  // An empty BackgroundName is first replaced, in the entry itself, by the definition's
  // background at BackgroundIndex (so a second call does not look it up again); an index outside
  // that list throws std::out_of_range and leaves the entry unchanged.
  LevelSetup ToLevelSetup(const CampaignDefinition& definition);
};

}  // namespace simulation
