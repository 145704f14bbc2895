/*
 * Turns a stored offer back into a priced one by rewrapping its raw draws as fixed-point values,
 * in stored order, and running the PricedOffer constructor on them.
 */
#include "simulation/campaign/save_section.h"

#include "simulation/campaign/campaign_definition.h"

namespace simulation {

PricedOffer StoredOffer::ToPricedOffer(const OfferTemplate& offerTemplate,
                                       int32_t stageIndex) const {
  std::vector<FixedQ16> draws;
  draws.reserve(EffectDraws.size());
  for (const int32_t raw : EffectDraws) draws.push_back(FixedQ16::FromRaw(raw));
  return PricedOffer(Number, offerTemplate, stageIndex, Variant, FixedQ16::FromRaw(Draw),
                     std::move(draws));
}

}  // namespace simulation
