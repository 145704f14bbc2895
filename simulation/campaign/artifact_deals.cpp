// The round's artifact deals: traders buying artifacts the player holds or selling others,
// drawn from the artifacts of the stages so far.

#include <cmath>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_conversions.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/core/lcg_random.h"
#include "simulation/core/random.h"

namespace simulation {

// One generator serves all draws, in a fixed order: artifact, price, trader, then the rejection
// rolls. Adding, dropping or reordering a draw changes the later deals of the same seed. The
// result may hold fewer than count deals.
std::vector<ArtifactDeal> Campaign::GenerateArtifactDeals(
    int32_t count, std::span<const ArtifactDefinition* const> artifacts,
    const std::map<std::string, int32_t>& counts, const std::vector<std::string>& traderNames,
    uint64_t seed, float repeatChance) {
  // Checked before count, so an empty list throws even when no deal is asked for.
  if (artifacts.empty()) {
    throw std::invalid_argument("artifacts: no artifact to make deals of");
  }
  std::vector<ArtifactDeal> deals;
  LcgRandom random = LcgRandom::Create(seed);
  if (count < 1) return deals;
  const auto countOf = [&counts](const std::string& key) -> std::optional<int32_t> {
    const auto it = counts.find(key);
    if (it == counts.end()) return std::nullopt;
    return it->second;
  };

  for (int32_t slot = 0; slot < count; ++slot) {
    // Bounded (see MaxAttempts): a slot whose attempts all fail stays empty.
    for (int32_t attempt = 0; attempt < ArtifactDeal::MaxAttempts; ++attempt) {
      const ArtifactDefinition& artifact = *artifacts[static_cast<std::size_t>(
          Random::PickIndexFromSequence(random, artifacts.size()))];
      ArtifactDeal deal;
      deal.ArtifactKey = artifact.Key;
      // A missing key and a count of 0 are treated alike: the trader sells, at the unheld prices.
      const std::optional<int32_t> held = countOf(artifact.Key);
      float low = artifact.UnheldPriceMin;
      float high = artifact.UnheldPriceMax;
      deal.Kind = ArtifactDeal::TraderSells;
      if (held.has_value() && *held > 0) {
        low = artifact.HeldPriceMin;
        high = artifact.HeldPriceMax;
        deal.Kind = ArtifactDeal::TraderBuys;
      }
      deal.Taken = false;
      deal.Price =
          campaign_conversions::TruncateToInt(static_cast<double>(random.Range(low, high)));
      // Rounds to the nearest multiple of the step, halves to the even one: with step 100, 350
      // gives 400 but 250 gives 200. A step of 0 skips this and the division by it.
      if (artifact.PriceStep > 0.0f) {
        const double steps = std::nearbyint(
            static_cast<double>(static_cast<float>(deal.Price) / artifact.PriceStep));
        deal.Price =
            campaign_conversions::TruncateToInt(steps * static_cast<double>(artifact.PriceStep));
      }
      deal.TraderName = Random::PickFromSequence(random, traderNames);

      // Selling the player's only one is a risky deal.
      if (held.has_value() && *held <= 1 && deal.Kind == ArtifactDeal::TraderBuys &&
          random.Range(0.0f, 1.0f) < repeatChance) {
        // Spends an attempt and redraws for the same slot.
        continue;
      }
      // The first slot has nothing to repeat, so it draws no roll. Only kind and key are compared:
      // the same artifact at another price or from another trader is still a repeat.
      if (slot > 0 && random.Range(0.0f, 1.0f) < repeatChance) {
        bool repeated = false;
        for (const ArtifactDeal& earlier : deals) {
          if (earlier.Kind == deal.Kind && earlier.ArtifactKey == deal.ArtifactKey) {
            repeated = true;
            break;
          }
        }
        if (repeated) continue;
      }
      deals.push_back(std::move(deal));
      break;
    }
  }
  return deals;
}

}  // namespace simulation
