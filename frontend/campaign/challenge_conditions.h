#pragma once

// The campaign screen's conditions of a campaign challenge: its options hold back the bank until
// a round (first) and keep each panel's items to a window of rounds (second) from the item's
// first round. They are registered with the panels' condition lists (PanelEntryList), which the
// panels ask before they add an entry.
//
//   RegisterChallengeConditions(challenge->Options(), screen);
//   bank.conditions.Conditions().at(kChallengeRoundKey)   // round > first
//
// An item belongs to the panel whose kind id its id starts with ("shop.lamp" to the shop).
// Main thread only.

#include <string>

#include "frontend/app/grandpump_challenge.h"
#include "simulation/campaign/campaign_definition.h"

namespace frontend {

class CampaignUI;

inline constexpr const char* kChallengeRoundKey = "challenge.round";
inline constexpr char kChallengeItemSeparator = '/';

void RegisterChallengeConditions(const ChallengeOptions& options, CampaignUI& screen);
// The condition key of an item in a panel of that kind id.
std::string ChallengeItemKey(const std::string& kindId, const std::string& itemId);
// The kind id an item belongs to: its id up to the first '.', lower case.
std::string ItemKindOf(const simulation::ShopItem& item);

}  // namespace frontend
