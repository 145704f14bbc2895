// The round's offers: their generation from the definition's templates and the modifiers an
// accepted offer applies to the player's next level.

#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/priced_offer.h"
#include "simulation/core/lcg_random.h"
#include "simulation/core/random.h"
#include "simulation/model/math_util.h"

namespace simulation {

namespace {

// The position of an offer's price or effect in [0, 1): three uniform parts of 0.5, 0.3 and
// 0.2 (their FromFloat raw values), so the sum clusters around the middle.
FixedQ16 OfferDraw(LcgRandom& random) {
  // Each draw is a statement of its own, so the generator is called in a fixed order; inside one
  // sum the order of the calls would be unspecified.
  const int32_t a = random.NextIntBelow(32768);
  const int32_t b = random.NextIntBelow(19660);
  const int32_t c = random.NextIntBelow(13107);
  // The three bounds add up to 65535, one below the raw value of 1.0, so even the largest sum
  // stays under 1.
  return FixedQ16::FromRaw(a + b + c);
}

// Looks up a variant's entry and turns a negative or too large index into std::out_of_range. The
// result refers into the vector, so it is valid only while the vector is left unchanged.
template <typename T>
const T& At(const std::vector<T>& values, int32_t index, const char* what,
            const std::string& templateId) {
  if (index < 0 || static_cast<std::size_t>(index) >= values.size()) {
    throw std::out_of_range("offer template " + templateId + ": " + what + " has no variant " +
                            std::to_string(index));
  }
  return values[static_cast<std::size_t>(index)];
}

}  // namespace

// The stage index only picks the multiplier and is not stored. With a range of 1000 to 2000, a
// draw of 0.5 and a multiplier of 1.5, the price is 2250, which is 22.5 hundreds and becomes 2200.
PricedOffer::PricedOffer(int32_t number, const OfferTemplate& offerTemplate, int32_t stageIndex,
                         int32_t variant, FixedQ16 draw, std::vector<FixedQ16> effectDraws)
    : Number(number), TemplateId(offerTemplate.Id), Variant(variant) {
  FixedQ16 multiplier = FixedQ16::One;
  const auto& multipliers = offerTemplate.PriceMultipliers;
  if (multipliers.has_value() && stageIndex >= 0 &&
      static_cast<std::size_t>(stageIndex) < multipliers->size()) {
    multiplier = (*multipliers)[static_cast<std::size_t>(stageIndex)];
  }
  const FixedQ16 low = At(offerTemplate.MinPrices, variant, "MinPrices", offerTemplate.Id);
  const FixedQ16 high = At(offerTemplate.MaxPrices, variant, "MaxPrices", offerTemplate.Id);
  const FixedQ16 price = FixedQ16::Mul(MathUtil::Lerp(low, high, draw), multiplier);
  // Hundreds, as a FixedQ16, rounded to the even whole number (the float's magnitude is below
  // 2^15, so the conversion back is exact).
  const FixedQ16 hundreds = FixedQ16::FromRaw(price.raw / 100);
  Price = static_cast<int32_t>(std::nearbyint(hundreds.ToFloat())) * 100;
  Draw = draw;
  EffectDraws = std::move(effectDraws);
  // The member is checked because the parameter has already been moved from. A bad variant is
  // reported before a wrong number of draws, since the price lookups come first.
  if (EffectDraws.size() != offerTemplate.Effects.size()) {
    throw std::invalid_argument("offer template " + offerTemplate.Id + ": " +
                                std::to_string(EffectDraws.size()) + " effect draws for " +
                                std::to_string(offerTemplate.Effects.size()) + " effects");
  }
}

// Passes on the stored variant and draws. TemplateId is not compared with the argument, so the
// caller must have found the right template.
std::vector<std::unique_ptr<PropertyModifier>> PricedOffer::CreateModifiers(
    const OfferTemplate& offerTemplate) const {
  return offerTemplate.CreateModifiers(Variant, EffectDraws);
}

ModifierDefinition OfferEffect::ToModifierDefinition(int32_t variant, FixedQ16 draw) const {
  const FixedQ16 low = At(Minimums, variant, "Minimums", PropertyName);
  const FixedQ16 high = At(Maximums, variant, "Maximums", PropertyName);
  // Two decimal places, halves up.
  const FixedQ16 hundredths =
      FixedQ16::Round(FixedQ16::Mul(MathUtil::Lerp(low, high, draw), FixedQ16::FromInt(100)));
  ModifierDefinition definition;
  definition.TypeName = TypeName;
  definition.PropertyName = PropertyName;
  definition.Value = FixedQ16::Div(hundredths, FixedQ16::FromInt(100)).raw;
  definition.Index = Index;
  return definition;
}

std::vector<std::unique_ptr<PropertyModifier>> OfferTemplate::CreateModifiers(
    int32_t variant, std::span<const FixedQ16> effectDraws) const {
  // Surplus draws are accepted and ignored here, while the offer's constructor insists on an exact
  // match. Too few would make the loop read past the span.
  if (effectDraws.size() < Effects.size()) {
    throw std::invalid_argument("offer template " + Id + ": " + std::to_string(effectDraws.size()) +
                                " effect draws for " + std::to_string(Effects.size()) + " effects");
  }
  std::vector<std::unique_ptr<PropertyModifier>> modifiers;
  modifiers.reserve(Effects.size());
  for (std::size_t i = 0; i < Effects.size(); ++i) {
    modifiers.push_back(Effects[i].ToModifierDefinition(variant, effectDraws[i]).CreateModifier());
  }
  return modifiers;
}

// The generator is created anew from the seed, so equal arguments give equal offers. Templates
// share one random stream, so reordering them or the draws changes the offers that follow. The
// stage affects prices only.
std::vector<PricedOffer> CampaignDefinition::GenerateOffers(uint64_t seed,
                                                            int32_t stageIndex) const {
  LcgRandom random = LcgRandom::Create(seed);
  std::vector<PricedOffer> offers;
  int32_t number = 0;
  for (const OfferTemplate& offerTemplate : OfferTemplates) {
    // A skipped template uses up just this one draw. The comparison is strict, so a draw equal to
    // the probability keeps the template.
    if (random.Range(0.0f, 1.0f) > offerTemplate.Probability.ToFloat()) continue;
    // The variant count is at most the array's length, far below float's exact range.
    const int32_t variant =
        random.NextInt(0.0f, static_cast<float>(offerTemplate.MinPrices.size()) - 1.0f);
    const FixedQ16 draw = OfferDraw(random);
    std::vector<FixedQ16> effectDraws;
    effectDraws.reserve(offerTemplate.Effects.size());
    for (std::size_t i = 0; i < offerTemplate.Effects.size(); ++i) {
      effectDraws.push_back(OfferDraw(random));
    }
    // The variant was chosen from the length of MinPrices alone, so MaxPrices and the effects'
    // arrays need at least as many entries; a short MaxPrices throws here.
    offers.emplace_back(number, offerTemplate, stageIndex, variant, draw, std::move(effectDraws));
    ++number;
  }
  return offers;
}

}  // namespace simulation
