/*
 * Checks that the save section finds entries by id, that an offer survives the trip into its
 * stored form and back, and that a campaign level entry fills in its background name. The offer
 * tests share one template, built by DrillTemplate, whose numbers fix the expected price.
 */
#include "simulation/campaign/save_section.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "simulation/campaign/campaign_level_entry.h"

namespace simulation {
namespace {

TEST(SaveSectionTest, FindEntryGivesTheFirstWithTheIdOrNull) {
  SaveSection section;
  // An empty section gives null, even for 0, the id a fresh entry starts with.
  EXPECT_EQ(section.FindEntry(0), nullptr);
  section.Entries.resize(3);
  section.Entries[0].Id = 4;
  section.Entries[1].Id = 9;
  section.Entries[2].Id = 9;
  EXPECT_EQ(section.FindEntry(9), &section.Entries[1]);
  EXPECT_EQ(std::as_const(section).FindEntry(4), &section.Entries[0]);
  EXPECT_EQ(section.FindEntry(5), nullptr);
}

// Two price ranges, so variants 0 and 1 exist, and a single effect, so an offer needs exactly one
// effect draw.
OfferTemplate DrillTemplate() {
  OfferTemplate t;
  t.Id = "drill";
  t.Probability = FixedQ16::One;
  t.MinPrices = {FixedQ16::FromInt(1000), FixedQ16::FromInt(2000)};
  t.MaxPrices = {FixedQ16::FromInt(2000), FixedQ16::FromInt(4000)};
  OfferEffect effect;
  effect.TypeName = std::string(PropertySetModifier::TypeName);
  effect.PropertyName = "WalkerPrice";
  effect.Minimums = {FixedQ16::FromInt(1), FixedQ16::FromInt(1)};
  effect.Maximums = {FixedQ16::FromInt(2), FixedQ16::FromInt(2)};
  t.Effects.push_back(effect);
  return t;
}

TEST(StoredOfferTest, BecomesThePricedOfferAgain) {
  const OfferTemplate drill = DrillTemplate();
  const PricedOffer original(3, drill, 0, 1, FixedQ16::FromRaw(0x8000),
                             {FixedQ16::FromRaw(0x4000)});
  // Variant 1 ranges from 2000 to 4000 and raw 0x8000 is one half, so the price is 2000 + 0.5 *
  // 2000 = 3000.
  ASSERT_EQ(original.Price, 3000);
  // The front end keeps the offer in its stored form, raw values as ints.
  const StoredOffer stored{original.Number,
                           original.Draw.raw,
                           original.Variant,
                           {original.EffectDraws[0].raw},
                           original.TemplateId};
  EXPECT_EQ(stored.ToPricedOffer(drill, 0), original);

  StoredOffer badVariant = stored;
  badVariant.Variant = 5;
  EXPECT_THROW(badVariant.ToPricedOffer(drill, 0), std::out_of_range);
  StoredOffer badDraws = stored;
  // A second draw for a template with one effect.
  badDraws.EffectDraws.push_back(0);
  EXPECT_THROW(badDraws.ToPricedOffer(drill, 0), std::invalid_argument);
}

TEST(CampaignLevelEntryTest, TakesTheCampaignsMoneyAndLooksUpAMissingBackgroundOnce) {
  CampaignDefinition definition;
  definition.StartMoney = 7000;
  definition.BackgroundNames = {"dunes", "ice"};
  CampaignLevelEntry entry{9, 10, 20, 1, 2, "relic", true, 123, "", 1};
  // The entry's name is empty, so index 1 picks "ice"; the money comes from the definition.
  EXPECT_EQ(entry.ToLevelSetup(definition),
            LevelSetup(uint64_t{9}, 7000, 10, 20, 1, 2, "ice", true, "relic"));
  EXPECT_EQ(entry.BackgroundName, "ice");
  // Written back into the entry: the index is not looked at again.
  definition.BackgroundNames.clear();
  EXPECT_EQ(entry.ToLevelSetup(definition).BackgroundName, "ice");

  // With an empty name the index is looked up; the failed lookup must leave the name empty.
  for (const int32_t index : {2, -1}) {
    CampaignLevelEntry outside{9, 10, 20, 1, 2, "", false, 0, "", index};
    EXPECT_THROW(outside.ToLevelSetup(definition), std::out_of_range) << index;
    EXPECT_EQ(outside.BackgroundName, "");
  }
}

}  // namespace
}  // namespace simulation
