#pragma once

// PricedOffer: one purchasable offer of a campaign round, drawn from an offer template; once
// paid for, its template's effects change the player's next level. The offer keeps no
// reference to its template: the template is found again by TemplateId.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/property_modifier.h"

namespace simulation {

struct OfferTemplate;

struct PricedOffer {
  // The record reader's form.
  PricedOffer() = default;
  // An offer of the template for the stage (round_offers.cpp): the price is the variant's
  // minimum-to-maximum range at `draw`, times the template's multiplier of the stage (1.0 when
  // it has none), in whole hundreds, halves to the even hundred. Throws std::out_of_range for
  // a variant outside the template's price arrays and std::invalid_argument when effectDraws
  // does not hold one draw per effect.
  PricedOffer(int32_t number, const OfferTemplate& offerTemplate, int32_t stageIndex,
              int32_t variant, FixedQ16 draw, std::vector<FixedQ16> effectDraws);

  // The modifiers of the template's effects for this offer's variant and draws, in effect
  // order (the template is the one TemplateId names).
  std::vector<std::unique_ptr<PropertyModifier>> CreateModifiers(
      const OfferTemplate& offerTemplate) const;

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
  // Stored with the offer; generation leaves it 0.
  int32_t StageIndex = 0;

  friend bool operator==(const PricedOffer&, const PricedOffer&) = default;
};

}  // namespace simulation
