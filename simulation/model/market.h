#pragma once

// Market: one of the two buyers at the level's edges. Its price follows a sum of sine waves;
// the premium rises and falls with what its inlet hands over.

#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/content_pair.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"

namespace simulation {

struct LevelConfig;

class Market {
 public:
  // waveCount zero waves; the configuration must outlive the market. A negative count throws
  // std::invalid_argument.
  Market(const LevelConfig& configuration, int32_t waveCount);

  // First: brought by wagons, not yet paid for. Second: handed over by the inlet node.
  ContentPair Delivered;
  // Surface position.
  FixedQ16 X;
  FixedQ16 BasePrice;
  // One entry per price wave; the three always have the same length.
  std::vector<FixedQ16> Amplitudes;
  std::vector<FixedQ16> Periods;
  std::vector<FixedQ16> Phases;
  // The wave price of the current tick.
  FixedQ16 Price;
  // Never below 0.
  FixedQ16 Premium;
  // The per-period offer at this market was taken.
  bool OfferAccepted = false;
  // The premium change of the last tick.
  FixedQ16 PremiumRate;

  // Amount = the revenue.
  Event<MarketEventArgs> Sold;
  Event<MarketEventArgs> PremiumChanged;

  // The inlet node, -1 none.
  int32_t NodeId = -1;
  const LevelConfig* Configuration = nullptr;

  // Price + Premium.
  FixedQ16 SellingPrice() const { return Price + Premium; }

  // Replaces the four wave fields at once. Wave lists of different lengths throw
  // std::invalid_argument and change nothing.
  void SetWaves(FixedQ16 basePrice, std::vector<FixedQ16> amplitudes, std::vector<FixedQ16> periods,
                std::vector<FixedQ16> phases);

  // A member-wise copy: the wave lists are copied, event handlers too.
  std::unique_ptr<Market> Clone() const;
};

}  // namespace simulation
