#include "frontend/campaign/campaign_charts.h"

#include <algorithm>
#include <cmath>

#include "simulation/model/level_statistics.h"

namespace frontend::charts {

int32_t RatePercent(float tableValue) {
  const float percent = std::nearbyint(tableValue * 100.0f);
  if (std::isnan(percent)) return 0;
  return static_cast<int32_t>(std::clamp(percent, -1.0e9f, 1.0e9f));
}

bool NeedsConfirmation(int32_t amount) { return amount > kConfirmationAmount; }

int32_t ConfirmationCost(float ratePercent, int32_t amount) {
  const float cost = std::trunc(ratePercent * static_cast<float>(amount) / 100.0f);
  if (std::isnan(cost)) return 0;
  return static_cast<int32_t>(std::clamp(cost, -2.0e9f, 2.0e9f));
}

void PendingUnits::Increase() {
  if (Total() < INT32_MAX) ++pending_;
}

void PendingUnits::Decrease() {
  if (Total() > 0) --pending_;
}

UnitsRequest PendingUnits::Commit() {
  UnitsRequest request;
  request.Increase = pending_ >= 1;
  request.Units = pending_ < 0 ? -pending_ : pending_;
  pending_ = 0;
  return request;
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
      if (count == 0 && v > 0.0f) count = 1;
    }
    blocks.push_back(count);
  }
  return blocks;
}

float BlockDelay(int32_t blocks) { return blocks > 0 ? 1.5f / static_cast<float>(blocks) : 0.0f; }

std::vector<SpendingEntry> SpendingEntries(const simulation::LevelStatistics& statistics,
                                           float total) {
  std::vector<SpendingEntry> entries;
  if (total == 0.0f) return entries;
  const auto add = [&](const std::string& key, simulation::FixedQ32 value, int32_t pair) {
    if (value.raw == 0) return;
    entries.push_back({key, value.ToFloat() / total * 100.0f, pair});
  };
  const auto byLevel = [&](const char* prefix, const std::vector<simulation::FixedQ32>& values,
                           int32_t pair) {
    for (std::size_t k = 0; k < values.size(); ++k) {
      add(prefix + std::to_string(k + 2), values[k], pair);
    }
  };
  add(kSpendingTimedKey, statistics.TimedObjectSpending, 7);
  byLevel(kSpendingTierPrefix, statistics.TierSpendingByLevel, 7);
  add(kSpendingRevealKey, statistics.RevealTimerSpending, 5);
  add(kSpendingWalkerKey, statistics.WalkerSpending, 1);
  add(kSpendingMovingKey, statistics.MovingObjectSpending, 2);
  add(kSpendingDepotKey, statistics.DepotSpending, 6);
  byLevel(kSpendingDepotUpgradePrefix, statistics.DepotUpgradeSpendingByLevel, 6);
  add(kSpendingDepotJoinKey, statistics.DepotJoinSpending, 6);
  add(kSpendingUnlockKey, statistics.UnlockSpending, 4);
  byLevel(kSpendingAttachmentUpgradePrefix, statistics.AttachmentUpgradeSpendingByLevel, 4);
  add(kSpendingAttachmentKey, statistics.StorageAttachmentSpending, 4);
  add(kSpendingNodeOptionKey, statistics.NodeOptionSpending, 4);
  const auto& links = statistics.LinkSpendingByLevel;
  for (std::size_t i = links.size(); i > 1; --i) {
    add(kSpendingLinkPrefix + std::to_string(i), links[i - 1], 3);
  }
  if (!links.empty()) add(kSpendingNewLinkKey, links[0], 3);
  return entries;
}

std::vector<float> SliceFills(const std::vector<SpendingEntry>& entries) {
  float units = 0.0f;
  for (const SpendingEntry& entry : entries) units += entry.Percent + 2.0f;
  std::vector<float> fills;
  if (!(units > 0.0f)) return fills;
  for (const SpendingEntry& entry : entries) {
    fills.push_back(std::clamp(entry.Percent / units, 0.0f, 1.0f));
    fills.push_back(std::clamp(2.0f / units, 0.0f, 1.0f));
  }
  return fills;
}

LabelSize NameLabelSize(float preferredWidth, float preferredHeight) {
  LabelSize size;
  size.Wrapped = preferredWidth > 400.0f;
  size.Width = std::min(preferredWidth, 400.0f) + 2.0f;
  size.Height = preferredHeight + 2.0f;
  return size;
}

int32_t CategoryPercent(float revealed, float total) {
  // An empty category has nothing to complete: 0 %.
  if (!(total > 0.0f)) return 0;
  return static_cast<int32_t>(std::nearbyint(std::clamp(revealed / total * 100.0f, 0.0f, 100.0f)));
}

float CountedMoney(float from, float to, float seconds) {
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
