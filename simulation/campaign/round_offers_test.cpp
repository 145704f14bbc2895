/*
 * Checks how offers are priced, how their effects become modifiers and how a seed yields a round's
 * list of offers. Two helpers build templates with two variants, the second having twice the
 * values of the first, so a wrong variant shows up in the numbers. The pricing and effect tests
 * pass chosen draws straight to the constructor and can expect exact results. The generation tests
 * run on seeds instead, and so check ranges, numbering and repeatability.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/priced_offer.h"
#include "simulation/model/level_config.h"
#include "simulation/model/property_modifier.h"
#include "testing/simulation/fixed_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;

// The modifier type is the one that sets a property, so a test can read the interpolated value
// directly from a level config after applying it.
OfferEffect Effect(std::string property, double minimum, double maximum) {
  OfferEffect effect;
  effect.TypeName = std::string(PropertySetModifier::TypeName);
  effect.PropertyName = std::move(property);
  effect.Minimums = {Q16(minimum), Q16(minimum * 2)};
  effect.Maximums = {Q16(maximum), Q16(maximum * 2)};
  return effect;
}

// Each template starts with one effect, so an offer made from it needs exactly one effect draw
// unless a test adds more effects.
OfferTemplate Template(std::string id, double probability, double minPrice, double maxPrice) {
  OfferTemplate offerTemplate;
  offerTemplate.Id = std::move(id);
  offerTemplate.Probability = Q16(probability);
  offerTemplate.MinPrices = {Q16(minPrice), Q16(minPrice * 2)};
  offerTemplate.MaxPrices = {Q16(maxPrice), Q16(maxPrice * 2)};
  offerTemplate.Effects = {Effect("LinkCarryFactor", 1, 2)};
  return offerTemplate;
}

TEST(PricedOfferTest, PriceIsTheDrawnPointOfTheRangeInEvenHundreds) {
  struct Case {
    const char* Name;
    double MinPrice;
    double MaxPrice;
    FixedQ16 Draw;
    std::optional<std::vector<FixedQ16>> Multipliers;
    int32_t Stage;
    int32_t Variant;
    int32_t Price;
  };
  // The equal minimum and maximum in most rows take the draw out of the result, leaving only
  // rounding, multiplier or variant to decide the price.
  const Case cases[] = {
      {"halfway", 1000, 2000, Q16(0.5), std::nullopt, 0, 0, 1500},
      {"2.5 hundreds to the even 2", 250, 250, Q16(0), std::nullopt, 0, 0, 200},
      {"3.5 hundreds to the even 4", 350, 350, Q16(0), std::nullopt, 0, 0, 400},
      {"2.51 hundreds up", 251, 251, Q16(0), std::nullopt, 0, 0, 300},
      {"the stage's multiplier", 1000, 1000, Q16(0), std::vector<FixedQ16>{Q16(1), Q16(1.5)}, 1, 0,
       1500},
      {"a stage beyond the multipliers", 1000, 1000, Q16(0), std::vector<FixedQ16>{Q16(3)}, 1, 0,
       1000},
      {"the second variant", 1000, 1000, Q16(0), std::nullopt, 0, 1, 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    OfferTemplate offerTemplate = Template("drill", 1, c.MinPrice, c.MaxPrice);
    offerTemplate.PriceMultipliers = c.Multipliers;
    const PricedOffer offer(4, offerTemplate, c.Stage, c.Variant, c.Draw, {Q16(0.25)});
    EXPECT_EQ(offer.Price, c.Price);
    EXPECT_EQ(offer.Number, 4);
    EXPECT_EQ(offer.TemplateId, "drill");
    EXPECT_EQ(offer.Variant, c.Variant);
    EXPECT_EQ(offer.Draw, c.Draw);
    EXPECT_EQ(offer.EffectDraws, std::vector<FixedQ16>{Q16(0.25)});
    // Holds for the rows with stage 1 too, because the constructor uses the stage without keeping
    // it.
    EXPECT_EQ(offer.StageIndex, 0);
  }
}

TEST(PricedOfferTest, ATemplateThatDoesNotFitTheOfferIsRefused) {
  const OfferTemplate offerTemplate = Template("drill", 1, 100, 200);
  // The variant is valid here, so the exception can only come from the count of draws: none, then
  // two, for one effect.
  EXPECT_THROW(PricedOffer(0, offerTemplate, 0, 0, Q16(0), {}), std::invalid_argument);
  EXPECT_THROW(PricedOffer(0, offerTemplate, 0, 0, Q16(0), {Q16(0), Q16(0)}),
               std::invalid_argument);
  // The draw count is right in these two, which leaves the variant as the cause: 2 is one past the
  // last, and -1 is below the first.
  EXPECT_THROW(PricedOffer(0, offerTemplate, 0, 2, Q16(0), {Q16(0)}), std::out_of_range);
  EXPECT_THROW(PricedOffer(0, offerTemplate, 0, -1, Q16(0), {Q16(0)}), std::out_of_range);
  EXPECT_THROW(offerTemplate.Effects[0].ToModifierDefinition(2, Q16(0)), std::out_of_range);
}

TEST(PricedOfferTest, EffectsBecomeModifiersRoundedToHundredths) {
  OfferTemplate offerTemplate = Template("drill", 1, 100, 200);
  offerTemplate.Effects[0].Index = 3;
  // 1 + 0.3 x (2 - 1) in FixedQ16 is 1.29999..., rounded to 1.30 (then the FixedQ16 quotient).
  const ModifierDefinition definition = offerTemplate.Effects[0].ToModifierDefinition(0, Q16(0.3));
  EXPECT_EQ(definition.TypeName, PropertySetModifier::TypeName);
  EXPECT_EQ(definition.PropertyName, "LinkCarryFactor");
  // 1.30 has no exact fixed-point form (its raw value would be 85196.8), so the expectation goes
  // through the same division as the code.
  EXPECT_EQ(definition.Value, FixedQ16::Div(FixedQ16::FromInt(130), FixedQ16::FromInt(100)).raw);
  EXPECT_EQ(definition.Index, 3);
  // The second variant's range is 2..4.
  EXPECT_EQ(offerTemplate.Effects[0].ToModifierDefinition(1, Q16(0.5)).Value, Q16(3).raw);

  // With a second effect the offer needs two draws. Variant 1 doubles both ranges: 2 to 4 at 0.5
  // sets 3, and 20 to 40 at 0 sets 20.
  offerTemplate.Effects.push_back(Effect("WalkerPrice", 10, 20));
  const PricedOffer offer(0, offerTemplate, 0, 1, Q16(0), {Q16(0.5), Q16(0)});
  const auto modifiers = offer.CreateModifiers(offerTemplate);
  ASSERT_EQ(modifiers.size(), 2u);
  LevelConfig config;
  for (const auto& modifier : modifiers) modifier->Apply(config);
  EXPECT_EQ(config.LinkCarryFactor, Q16(3));
  EXPECT_EQ(config.WalkerPrice, Q16(20));
  // One draw for two effects is refused before any modifier is made.
  EXPECT_THROW(offerTemplate.CreateModifiers(0, std::vector<FixedQ16>{Q16(0)}),
               std::invalid_argument);
}

TEST(GenerateOffersTest, TemplatesYieldOffersNumberedWithoutGaps) {
  CampaignDefinition definition;
  // Templates that yield nothing stand before and between the others, so numbers taken from
  // template positions would come out as 1 and 3 instead of 0 and 1.
  definition.OfferTemplates = {Template("never", 0, 100, 200), Template("always", 1, 100, 300),
                               Template("never2", 0, 100, 200), Template("also", 1, 500, 900)};
  definition.OfferTemplates[3].MinPrices.resize(1);  // one variant
  // Only the entry at index 2 differs from 1. With either of the others the price could not exceed
  // 900 and would miss the lower bound of 1000 below.
  definition.OfferTemplates[3].PriceMultipliers = std::vector<FixedQ16>{Q16(1), Q16(1), Q16(2)};
  // Seed 0 is left out because its first draw would let the leading zero-probability template
  // through.
  for (uint64_t seed = 1; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    const std::vector<PricedOffer> offers = definition.GenerateOffers(seed, 2);
    ASSERT_EQ(offers.size(), 2u);
    EXPECT_EQ(offers[0].TemplateId, "always");
    EXPECT_EQ(offers[0].Number, 0);
    EXPECT_EQ(offers[1].TemplateId, "also");
    EXPECT_EQ(offers[1].Number, 1);
    EXPECT_EQ(offers[1].Variant, 0);
    for (const PricedOffer& offer : offers) {
      EXPECT_EQ(offer.Price % 100, 0);
      EXPECT_GE(offer.Draw, Q16(0));
      EXPECT_LT(offer.Draw, Q16(1));
      ASSERT_EQ(offer.EffectDraws.size(), 1u);
      EXPECT_EQ(offer.StageIndex, 0);
    }
    // Stage 2 doubles the one-variant template's price.
    EXPECT_GE(offers[1].Price, 1000);
    EXPECT_LE(offers[1].Price, 1800);
    // A second run with the same seed and stage must match in every field, since the offers'
    // equality is the defaulted one.
    EXPECT_EQ(definition.GenerateOffers(seed, 2), offers);
  }
}

// A probability of 0 still yields an offer when the first draw is exactly 0 (the seed 0).
TEST(GenerateOffersTest, ProbabilityZeroYieldsOnlyOnADrawOfZero) {
  CampaignDefinition definition;
  definition.OfferTemplates = {Template("never", 0, 100, 200)};
  // The draw of 0 is not greater than the probability of 0, so the template is kept; seed 1 draws
  // above 0 and skips it.
  EXPECT_EQ(definition.GenerateOffers(0, 0).size(), 1u);
  EXPECT_TRUE(definition.GenerateOffers(1, 0).empty());
}

}  // namespace
}  // namespace simulation
