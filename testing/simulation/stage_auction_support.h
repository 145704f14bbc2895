#pragma once

// What the campaign's tests ask of a running stage auction.
//
//   ASSERT_TRUE(auction.PlaceBidForPlayer(FirstFreeLevel(auction)));

#include "simulation/campaign/campaign_level.h"
#include "simulation/campaign/stage_auction.h"

namespace simulation::testing_support {

// The first of the auction's open levels that no bidder holds; null when every one is held.
inline CampaignLevel* FirstFreeLevel(const StageAuction& auction) {
  for (CampaignLevel* level : auction.OpenLevels) {
    if (auction.HolderOf(level) == nullptr) return level;
  }
  return nullptr;
}

}  // namespace simulation::testing_support
