/*
 * Plans a computer participant's purchases greedily: each round of the loop scores the available
 * items, takes the best one and deducts its price. Picks join a private copy of the owned ids,
 * which IsAvailable reads, so a pick both drops out and can unlock items that require it.
 */
#include "simulation/campaign/opponent_planner.h"

#include <algorithm>
#include <optional>

namespace simulation {

namespace {

bool Owns(const std::vector<std::string>& ids, const std::string& id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

bool OpponentPlanner::IsAvailable(const ShopItem& item, const std::vector<std::string>& ownedIds,
                                  int32_t round) {
  if (item.MinRound > round) return false;
  if (Owns(ownedIds, item.Id)) return false;
  // No requirement list means no requirement; an empty list passes as well.
  if (!item.Requires) return true;
  return std::all_of(item.Requires->begin(), item.Requires->end(),
                     [&](const std::string& id) { return Owns(ownedIds, id); });
}

std::vector<const ShopItem*> OpponentPlanner::Plan(const CampaignDefinition& d,
                                                   const std::vector<std::string>& ownedIds,
                                                   int32_t opponentIndex, int32_t round,
                                                   float money) {
  std::vector<std::string> owned = ownedIds;
  std::vector<const ShopItem*> result;
  std::optional<std::string> preference;
  if (d.OpponentPreferences && opponentIndex >= 0 &&
      static_cast<std::size_t>(opponentIndex) < d.OpponentPreferences->size()) {
    preference = (*d.OpponentPreferences)[static_cast<std::size_t>(opponentIndex)];
  }
  const bool hasPreference = preference && !preference->empty();
  // Every pick adds an id to `owned`, so the candidates shrink and the loop ends.
  for (;;) {
    const ShopItem* best = nullptr;
    int64_t bestScore = 0;
    for (const ShopItem& item : d.ShopItems) {
      if (!IsAvailable(item, owned, round)) continue;
      int64_t score = item.PlanScore;
      if (hasPreference && item.Id.find(*preference) != std::string::npos) {
        score += d.PreferenceBonus;
      }
      // Tested after the bonus, so a preferred item at -120 with a bonus of 50 scores -70 and
      // takes part.
      if (score < MinScore) continue;
      if (best == nullptr || score > bestScore) {
        best = &item;
        bestScore = score;
      }
    }
    if (best == nullptr) return result;
    // Added in 64 bits, as a price near the int32 maximum plus the reserve would overflow.
    const float floor = static_cast<float>(static_cast<int64_t>(best->Price) + Reserve);
    // Planning ends when the best item is too dear; cheaper items with lower scores are not tried.
    if (money <= floor) return result;
    // The result points into d.ShopItems, so the definition must outlive the plan and its list
    // must stay unchanged.
    result.push_back(best);
    money = money - static_cast<float>(best->Price);
    owned.push_back(best->Id);
  }
}

}  // namespace simulation
