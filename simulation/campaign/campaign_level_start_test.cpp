#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/core/random.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/level_config.h"
#include "simulation/model/property_modifier.h"
#include "testing/log_capture/log_capture.h"
#include "testing/simulation/fixed_literals.h"
#include "testing/simulation/sample_campaigns.h"
#include "testing/simulation/sample_levels.h"
#include "testing/simulation/vector_literals.h"

namespace simulation {
namespace {

using ::testing::Contains;
using ::testing::Field;
using ::testing::HasSubstr;
using testing_support::Q16;
using testing_support::V;

ModifierDefinition Modifier(std::string_view type, std::string property, double value) {
  ModifierDefinition definition;
  definition.TypeName = std::string(type);
  definition.PropertyName = std::move(property);
  definition.Value = Q16(value).raw;
  return definition;
}

ShopItem Item(std::string id, std::vector<ModifierDefinition> modifiers) {
  ShopItem item;
  item.Id = std::move(id);
  item.Modifiers = std::move(modifiers);
  return item;
}

// The standard sample level as every campaign level's configuration; two participants; a
// first stage of one round and a second of two; two shop items that set the same price, an
// offer that doubles it and a player's template that adds to it and raises the start money.
std::shared_ptr<CampaignDefinition> Definition() {
  auto d = std::make_shared<CampaignDefinition>();
  d->LevelConfigJson = testing_support::ReadText("data/levels/standard.json");
  d->LevelStartMoney = 3000;
  d->RoundPeriodCounts = std::vector<int32_t>{5, 4, 3};
  Stage hills;
  hills.Key = "hills";
  hills.LevelPositions = {V(0, 0), V(1, 0)};
  Stage coast;
  coast.Key = "coast";
  coast.LevelPositions = {V(2, 0), V(3, 0), V(4, 0), V(5, 0)};
  d->Stages = {hills, coast};
  d->ParticipantTemplates = {
      {"Lena",
       std::vector<ModifierDefinition>{
           Modifier(PropertyAddModifier::TypeName, "WalkerPrice", 10),
           Modifier(PropertyAddModifier::TypeName,
                    std::string(CampaignDefinition::StartMoneyProperty), 500.75)}},
      {"Marta", std::nullopt}};
  d->ShopItems = {Item("boots", {Modifier(PropertySetModifier::TypeName, "WalkerPrice", 150)}),
                  Item("boots2", {Modifier(PropertySetModifier::TypeName, "WalkerPrice", 175)})};
  OfferTemplate doubling;
  doubling.Id = "walkers";
  doubling.Probability = Q16(1);
  doubling.MinPrices = {Q16(100)};
  doubling.MaxPrices = {Q16(100)};
  OfferEffect effect;
  effect.TypeName = std::string(PropertyMultiplyModifier::TypeName);
  effect.PropertyName = "WalkerPrice";
  effect.Minimums = {Q16(2)};
  effect.Maximums = {Q16(2)};
  doubling.Effects = {effect};
  d->OfferTemplates = {doubling};
  d->LevelSetupTemplate = testing_support::LoadSetup("standard", 0);
  return d;
}

CampaignLevel Slot(int32_t number, int32_t stage, const std::string& key, uint64_t seed) {
  CampaignLevel level;
  level.Number = number;
  level.StageIndex = stage;
  level.StageKey = key;
  level.Seed = seed;
  level.Price = 1200;
  level.ValueA = 16000;
  level.ValueB = 5000;
  level.ValueC = 5;
  level.ValueD = 2;
  level.Flag = true;
  return level;
}

std::unique_ptr<Campaign> TwoPlayerCampaign(std::shared_ptr<const CampaignDefinition> definition) {
  auto campaign = std::make_unique<Campaign>(std::move(definition));
  campaign->Round = 1;
  campaign->Seed = 4242;
  campaign->Participants.push_back(std::make_unique<Participant>("Lena"));
  campaign->Participants.push_back(std::make_unique<Participant>("Marta"));
  campaign->Levels = {Slot(0, 0, "hills", 111), Slot(1, 0, "hills", 222)};
  campaign->Participants[0]->LevelIndex = 0;
  campaign->Participants[1]->LevelIndex = 1;
  campaign->Offers = {PricedOffer(0, campaign->Def().OfferTemplates[0], 0, 0, Q16(0.5), {Q16(0)})};
  return campaign;
}

// Runs the level a while: the set-up and configuration were accepted and the ticks advance.
void ExpectRuns(LevelSimulation& level) {
  for (int i = 0; i < 300; ++i) level.Tick();
  EXPECT_EQ(level.LevelState().Tick, 300);
  EXPECT_FALSE(level.LevelState().IsFinished);
}

TEST(CampaignLevelStartTest, ConfigurationTakesItemsThenOffersThenThePlayersTemplate) {
  std::unique_ptr<Campaign> campaign = TwoPlayerCampaign(Definition());
  Participant& lena = campaign->Player();
  lena.OwnedItems = {"boots", "unknown", "boots2"};
  lena.AcceptedOffers = {0, 7};
  lena.ExtensionsLeft = 3;
  ::testing_support::LogCapture log("Campaign");

  // The second item's 175 wins over the first's 150, the offer doubles it, the template adds
  // 10; the unknown item and the accepted number without an offer are skipped with warnings.
  const LevelConfig config = campaign->BuildLevelConfig(lena);
  EXPECT_EQ(config.WalkerPrice, Q16(360));
  EXPECT_EQ(config.ExtensionCount, 3);
  EXPECT_EQ(config.InitialPeriodCount, 5);
  EXPECT_THAT(log.Lines(), Contains(Field(&::testing_support::LoggedLine::Level, "warning")));

  // The player's template applies to every participant's configuration.
  const Participant& marta = *campaign->Participants[1];
  EXPECT_EQ(campaign->BuildLevelConfig(marta).WalkerPrice, Q16(110));
  EXPECT_EQ(campaign->BuildLevelConfig(marta).ExtensionCount, 0);

  struct RoundCase {
    int32_t Round;
    int32_t Periods;
  };
  // Rounds 1 to 3 take their entry; round 4 has none and keeps the configuration's 5.
  for (const RoundCase c : {RoundCase{2, 4}, RoundCase{3, 3}, RoundCase{4, 5}}) {
    campaign->Round = c.Round;
    EXPECT_EQ(campaign->BuildLevelConfig(marta).InitialPeriodCount, c.Periods) << c.Round;
  }
}

TEST(CampaignLevelStartTest, SetUpComesFromTheSlotAndTheCampaign) {
  std::unique_ptr<Campaign> campaign = TwoPlayerCampaign(Definition());
  Participant& lena = campaign->Player();
  const LevelSetup setup = campaign->BuildLevelSetup(lena);
  EXPECT_EQ(setup.Seed, 111u);
  // 3000 and the template's floor(500.75).
  EXPECT_EQ(setup.StartMoney, 3500);
  EXPECT_EQ(setup.FirstStoreAmount, 16000);
  EXPECT_EQ(setup.SecondStoreAmount, 5000);
  EXPECT_EQ(setup.RockClusterCount, 5);
  EXPECT_EQ(setup.LavaWellCount, 2);
  EXPECT_EQ(setup.BackgroundName, "hills");
  EXPECT_TRUE(setup.HasBuriedItem);
  EXPECT_TRUE(setup.HasStartStore);
  EXPECT_EQ(setup.ArtifactKey, "");
  // The static form takes the definition's start money and nothing of the campaign.
  const LevelSetup plain = Campaign::CreateLevelSetup(campaign->Levels[0], campaign->Def());
  EXPECT_EQ(plain.StartMoney, 3000);
  EXPECT_FALSE(plain.HasStartStore);

  campaign->Round = 2;
  EXPECT_FALSE(campaign->BuildLevelSetup(lena).HasStartStore);

  lena.LevelIndex = -1;
  EXPECT_THROW(campaign->BuildLevelSetup(lena), std::invalid_argument);
}

// The artifact of a level: those of the stages so far and those of no stage, each one the
// player does not hold three times. Here the list is {lamp (held), relic, relic, relic}; the
// coast's crown is not yet in play.
TEST(CampaignLevelStartTest, ArtifactsNotHeldAreThreeTimesAsLikely) {
  auto definition = Definition();
  ArtifactDefinition lamp;
  lamp.Key = "lamp";
  lamp.StageKey = "hills";
  ArtifactDefinition crown;
  crown.Key = "crown";
  crown.StageKey = "coast";
  ArtifactDefinition relic;
  relic.Key = "relic";
  relic.StageKey = "nowhere";
  definition->Artifacts = std::vector<ArtifactDefinition>{lamp, crown, relic};
  std::unique_ptr<Campaign> campaign = TwoPlayerCampaign(definition);
  Participant& lena = campaign->Player();
  lena.ArtifactCounts = {{"lamp", 1}, {"relic", 0}};
  int32_t lamps = 0;
  for (uint64_t seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    campaign->Levels[0].Seed = seed;
    LcgRandom random = LcgRandom::Create(seed);
    const std::string expected = Random::PickIndexFromSequence(random, 4) == 0 ? "lamp" : "relic";
    EXPECT_EQ(campaign->BuildLevelSetup(lena).ArtifactKey, expected);
    lamps += expected == "lamp";
  }
  EXPECT_GT(lamps, 0);
}

TEST(CampaignLevelStartTest, StartLevelUsesTheRunningSeedAndSwallowsTheNextAdvance) {
  const auto definition = Definition();
  std::unique_ptr<Campaign> campaign = TwoPlayerCampaign(definition);
  const LevelSetup templateBefore = definition->LevelSetupTemplate;
  Participant& lena = campaign->Player();
  ::testing_support::LogCapture log("Campaign");

  std::unique_ptr<LevelSimulation> level = campaign->StartLevel(lena, false, true);
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(campaign->LevelInProgress);
  EXPECT_TRUE(campaign->SkipNextAdvance);
  ASSERT_TRUE(level->LevelState().Setup.has_value());
  EXPECT_EQ(level->LevelState().Setup->Seed, 4242u);
  EXPECT_EQ(level->LevelState().Setup->StartMoney, 3500);
  EXPECT_EQ(level->LevelState().Setup->FirstStoreAmount, templateBefore.FirstStoreAmount);
  EXPECT_EQ(level->Config().WalkerPrice, Q16(110));
  EXPECT_NE(level->Statistics(), nullptr);
  // The placement generator's final state is the next seed; the shared definition is not
  // written.
  EXPECT_NE(campaign->Seed, 4242u);
  EXPECT_EQ(definition->LevelSetupTemplate, templateBefore);
  EXPECT_THAT(log.Lines(),
              ::testing::Not(Contains(Field(&::testing_support::LoggedLine::Level, "warning"))));
  ExpectRuns(*level);

  // Again without a round advance: a warning, and a level from the new seed.
  const uint64_t next = campaign->Seed;
  level = campaign->StartLevel(lena, true, false);
  EXPECT_EQ(level->LevelState().Setup->Seed, next);
  EXPECT_EQ(level->Statistics(), nullptr);
  EXPECT_TRUE(level->IsRecording());
  EXPECT_THAT(log.Lines(), Contains(Field(&::testing_support::LoggedLine::Level, "warning")));
}

// A configuration the modifiers made unusable is refused before the campaign changes.
TEST(CampaignLevelStartTest, ARefusedConfigurationLeavesTheCampaignAsItWas) {
  auto definition = Definition();
  definition->ParticipantTemplates[0].Modifiers->push_back(
      Modifier(PropertySetModifier::TypeName, "InitialPeriodCount", 9));
  std::unique_ptr<Campaign> campaign = TwoPlayerCampaign(definition);
  EXPECT_THROW(campaign->StartLevel(campaign->Player(), false, false), LevelConfigException);
  EXPECT_FALSE(campaign->LevelInProgress);
  EXPECT_FALSE(campaign->SkipNextAdvance);
  EXPECT_EQ(campaign->Seed, 4242u);
}

TEST(CampaignLevelStartTest, LinkedLevelIsTheSlotsLevel) {
  std::unique_ptr<Campaign> campaign = TwoPlayerCampaign(Definition());
  Participant& marta = *campaign->Participants[1];
  std::unique_ptr<LevelSimulation> level = campaign->StartLinkedLevel(marta, false, true);
  EXPECT_EQ(*level->LevelState().Setup, campaign->BuildLevelSetup(marta));
  EXPECT_EQ(level->LevelState().ContractPrice, 1200);
  EXPECT_EQ(level->Config().WalkerPrice, Q16(110));
  // The campaign's seed and flags are untouched.
  EXPECT_EQ(campaign->Seed, 4242u);
  EXPECT_FALSE(campaign->LevelInProgress);
  EXPECT_FALSE(campaign->SkipNextAdvance);
  ExpectRuns(*level);

  // The same slot gives the same level.
  std::unique_ptr<LevelSimulation> again = campaign->StartLinkedLevel(marta, false, true);
  EXPECT_EQ(again->LevelState().Stores.size(), level->LevelState().Stores.size());

  // A price the level's contract cannot hold is refused.
  campaign->Levels[1].Price = LevelState::MaxContractPrice + 1;
  EXPECT_THROW(campaign->StartLinkedLevel(marta, false, true), std::invalid_argument);

  marta.LevelIndex = -1;
  try {
    campaign->StartLinkedLevel(marta, false, true);
    ADD_FAILURE() << "started";
  } catch (const std::invalid_argument& e) {
    EXPECT_THAT(e.what(), HasSubstr("participant"));
  }
}

// A stored set-up with the given items and offers; neither the extensions, the round's periods
// nor the player's template apply.
TEST(CampaignLevelStartTest, LevelFromSetupTakesOnlyTheGivenItemsAndOffers) {
  std::unique_ptr<Campaign> campaign = TwoPlayerCampaign(Definition());
  campaign->Round = 3;
  campaign->Player().ExtensionsLeft = 4;
  const CampaignDefinition& definition = campaign->Def();
  const std::vector<const ShopItem*> items = {&definition.ShopItems[1], nullptr};
  PricedOffer missing = campaign->Offers[0];
  missing.TemplateId = "gone";
  const std::vector<PricedOffer> offers = {campaign->Offers[0], missing};
  const LevelSetup setup = Campaign::CreateLevelSetup(campaign->Levels[0], definition);

  std::unique_ptr<LevelSimulation> level =
      campaign->StartLevelFromSetup(setup, 900, items, offers, false, true);
  EXPECT_EQ(level->Config().WalkerPrice, Q16(350));
  EXPECT_EQ(level->Config().InitialPeriodCount, 5);
  EXPECT_EQ(level->Config().ExtensionCount, 1);
  EXPECT_EQ(level->LevelState().ContractPrice, 900);
  EXPECT_EQ(*level->LevelState().Setup, setup);
  EXPECT_EQ(campaign->Seed, 4242u);
  ExpectRuns(*level);
}

// The sample campaigns' generated slots make set-ups the level generation and the simulation
// accept, in every stage; the player's and a computer participant's first levels run.
TEST(CampaignLevelStartTest, EverySlotOfTheSampleCampaignsMakesALevel) {
  for (const char* name : {"short", "full"}) {
    SCOPED_TRACE(name);
    const auto definition = testing_support::LoadCampaign(name);
    const std::unique_ptr<Campaign> campaign = Campaign::Create(definition, 2024);
    for (const CampaignLevel& slot : campaign->Levels) {
      SCOPED_TRACE(slot.Number);
      const std::shared_ptr<const LevelConfig> config =
          std::make_shared<const LevelConfig>(LevelConfig::FromJson(definition->LevelConfigJson));
      EXPECT_NO_THROW(LevelSimulation::Create(config, definition->LevelDefinition,
                                              Campaign::CreateLevelSetup(slot, *definition), false,
                                              false, false));
    }
    testing_support::HandOutRoundLevels(*campaign);
    ExpectRuns(*campaign->StartLinkedLevel(campaign->Player(), false, true));
    ExpectRuns(*campaign->StartLinkedLevel(*campaign->Participants[1], false, true));
    ExpectRuns(*campaign->StartLevel(campaign->Player(), true, true));
  }
}

}  // namespace
}  // namespace simulation
