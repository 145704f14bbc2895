#pragma once

// PricedOffer: one purchasable offer of a campaign round, drawn from an offer template; once
// paid for, its template's effects change the player's next level.

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation {

struct PricedOffer {
  // Running number within its round (0, 1, 2, ... in generation order); accepted offers are
  // remembered by it.
  int32_t Number = 0;
  // A multiple of 100.
  int32_t Price = 0;
  // Id of the template it was made from.
  std::string TemplateId;
  // Position of the price between the variant's minimum and maximum, in [0, 1).
  FixedQ16 Draw;
  // One position per effect of the template, in effect order.
  std::vector<FixedQ16> EffectDraws;
  // Index into the template's price arrays and its effects' value arrays.
  int32_t Variant = 0;
  int32_t StageIndex = 0;

  friend bool operator==(const PricedOffer&, const PricedOffer&) = default;
};

}  // namespace simulation
