/*
 * Turns the campaign's raw numbers into whole percentages, block counts, delays and click
 * decisions. The functions keep no state between calls, so a view can call them in any order.
 * Float results bound for an integer are clamped first, since casting an out-of-range float is
 * undefined.
 */
#include "frontend/campaign/campaign_charts.h"

#include <algorithm>
#include <cmath>

namespace frontend::charts {

int32_t RatePercent(float tableValue) {
  const float percent = std::nearbyint(tableValue * 100.0f);
  // A NaN would pass through clamp unchanged, so it is caught before the cast.
  if (std::isnan(percent)) return 0;
  return static_cast<int32_t>(std::clamp(percent, -1.0e9f, 1.0e9f));
}

bool NeedsConfirmation(int32_t amount) { return amount > kConfirmationAmount; }

int32_t ConfirmationCost(float ratePercent, int32_t amount) {
  const float cost = std::trunc(ratePercent * static_cast<float>(amount) / 100.0f);
  if (std::isnan(cost)) return 0;
  return static_cast<int32_t>(std::clamp(cost, -2.0e9f, 2.0e9f));
}

std::vector<int32_t> StandingsBlocks(const std::vector<float>& values) {
  float best = 0.0f;
  for (float v : values) best = std::max(best, v);
  std::vector<int32_t> blocks;
  for (float v : values) {
    int32_t count = 0;
    // No positive best: nothing to scale to, every column stays empty.
    if (best > 0.0f) {
      const float scaled = std::trunc(v / best * static_cast<float>(kMostBlocks));
      count = std::max(0, static_cast<int32_t>(std::clamp(scaled, -1.0f, 13.0f)));
      // With a best of 1300, a value of 0.5 scales to 0.005 and truncates to 0, yet still shows
      // one block.
      if (count == 0 && v > 0.0f) count = 1;
    }
    blocks.push_back(count);
  }
  return blocks;
}

float BlockDelay(int32_t blocks) { return blocks > 0 ? 1.5f / static_cast<float>(blocks) : 0.0f; }

int32_t CategoryPercent(float revealed, float total) {
  // An empty category has nothing to complete: 0 %.
  if (!(total > 0.0f)) return 0;
  return static_cast<int32_t>(std::nearbyint(std::clamp(revealed / total * 100.0f, 0.0f, 100.0f)));
}

float CountedMoney(float from, float to, float seconds) {
  // The curve starts fast: after 0.75 s, 0.5^0.3 is about 0.81, so a count from 1000 to 400
  // already stands near 513.
  const float t = std::clamp(std::pow(std::max(0.0f, seconds) / 1.5f, 0.3f), 0.0f, 1.0f);
  return from + (to - from) * t;
}

CardClick OnCardClicked(bool slideRunning, bool revealPending, const RevealQueue& queue,
                        const std::string& name) {
  if (!slideRunning && !revealPending) return CardClick::Slide;
  if (!queue.Empty() && !slideRunning && revealPending && queue.IsTurnOf(name)) {
    return CardClick::SkipReveal;
  }
  return CardClick::Nothing;
}

}  // namespace frontend::charts
