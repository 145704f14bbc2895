#pragma once

// OpponentPlanner: which shop items a computer participant buys between levels. The plan
// buys the most wanted available item again and again, always keeping more than
// OpponentPlanner::Reserve in hand; an item whose requirements an earlier pick of the same
// plan satisfies can follow in the same plan.
//
// An item's score is its PlanScore, plus the definition's PreferenceBonus when the item's id
// contains the participant's preference text (OpponentPreferences); items scoring below
// MinScore take no part. The best is the first item with the highest score: the candidates are
// compared by their scores with the bonus on both sides, so the pick does not depend on where
// in the shop list a preferred item stands.

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/campaign/campaign_definition.h"

namespace simulation {

class OpponentPlanner {
 public:
  static constexpr int32_t Reserve = 3000;
  static constexpr int32_t MinScore = -98;

  OpponentPlanner() = delete;

  // The items to buy, in buying order, for opponent `opponentIndex` (0 = the first participant
  // after the player) with the owned ids, in `round`, with `money`. The ids are not changed.
  static std::vector<const ShopItem*> Plan(const CampaignDefinition& definition,
                                           const std::vector<std::string>& ownedIds,
                                           int32_t opponentIndex, int32_t round, float money);

  // The shop's availability rule: MinRound not above the round, not owned, every required id
  // owned.
  static bool IsAvailable(const ShopItem& item, const std::vector<std::string>& ownedIds,
                          int32_t round);
};

}  // namespace simulation
