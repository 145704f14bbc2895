// The campaign's level starts: the level configuration made from the definition's text and
// the participant's items, offers and the player's template, the level set-up made from a
// level slot, and the three ways a campaign level begins.

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/logging.h"
#include "simulation/campaign/campaign.h"
#include "simulation/campaign/campaign_conversions.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/core/lcg_random.h"
#include "simulation/core/random.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/level_state.h"
#include "simulation/model/object_placement_generator.h"

namespace simulation {

namespace {

base::LoggerPtr CampaignLogger() { return base::GetLogger("Campaign"); }

void ApplyDefinitions(LevelConfig& config, const std::vector<ModifierDefinition>& definitions) {
  for (const ModifierDefinition& definition : definitions)
    definition.CreateModifier()->Apply(config);
}

// The items' configuration modifiers, in item order. An owned id that names no shop item (a
// definition changed under a saved campaign) contributes nothing.
void ApplyItems(LevelConfig& config, std::span<const ShopItem* const> items) {
  for (const ShopItem* item : items) {
    if (item == nullptr) {
      CampaignLogger()->warn("an owned item names no shop item of the definition; it is skipped");
      continue;
    }
    ApplyDefinitions(config, item->Modifiers);
  }
}

void ApplyModifiers(LevelConfig& config,
                    const std::vector<std::unique_ptr<PropertyModifier>>& modifiers) {
  for (const auto& modifier : modifiers) modifier->Apply(config);
}

// A generated level over the configuration: the state with its own generator from `seed`, the
// contract price, the placement from the set-up, and the simulation. The configuration is
// checked first, as the modifiers may have made it one the level cannot be built with. Returns
// the placement generator's final state with the simulation.
struct StartedLevel {
  std::unique_ptr<LevelSimulation> Simulation;
  uint64_t NextSeed = 0;
};
StartedLevel BuildLevel(LevelConfig config, const LevelDefinition& definition,
                        const LevelSetup& setup, uint64_t stateSeed, int32_t contractPrice,
                        bool isRecording, bool withStatistics) {
  if (contractPrice < LevelState::MinContractPrice ||
      contractPrice > LevelState::MaxContractPrice) {
    throw std::invalid_argument("the contract price " + std::to_string(contractPrice) +
                                " is outside " + std::to_string(LevelState::MinContractPrice) +
                                ".." + std::to_string(LevelState::MaxContractPrice));
  }
  LevelConfig::Validate(config, definition.MarketCount);
  auto shared = std::make_shared<const LevelConfig>(std::move(config));
  auto state = std::make_unique<LevelState>(*shared, LcgRandom::Create(stateSeed));
  state->ContractPrice = contractPrice;
  StartedLevel started;
  started.NextSeed = ObjectPlacementGenerator::Generate(*state, *shared, definition, setup);
  started.Simulation = std::make_unique<LevelSimulation>(std::move(state), std::move(shared),
                                                         isRecording, withStatistics, false);
  return started;
}

}  // namespace

int32_t Campaign::GetLevelStartMoney() {
  if (!CachedStartMoney.has_value()) {
    int64_t bonus = 0;
    const ParticipantTemplate* playerTemplate = GetPlayerTemplate();
    if (playerTemplate != nullptr && playerTemplate->Modifiers.has_value()) {
      for (const ModifierDefinition& modifier : *playerTemplate->Modifiers) {
        if (modifier.PropertyName == CampaignDefinition::StartMoneyProperty) {
          bonus += FixedQ16::FromRaw(modifier.Value).FloorToInt();
        }
      }
    }
    CachedStartMoney = campaign_conversions::SaturateToInt(bonus + Def().LevelStartMoney);
  }
  return *CachedStartMoney;
}

std::vector<std::unique_ptr<PropertyModifier>> Campaign::GetOfferModifiers(
    const Participant& participant) const {
  std::vector<std::unique_ptr<PropertyModifier>> modifiers;
  for (const int32_t number : participant.AcceptedOffers) {
    const PricedOffer* offer = FindOffer(number);
    if (offer == nullptr) {
      CampaignLogger()->warn("accepted offer {} is not among the round's offers; it is skipped",
                             number);
      continue;
    }
    const OfferTemplate* offerTemplate = Def().FindOfferTemplate(offer->TemplateId);
    if (offerTemplate == nullptr) {
      CampaignLogger()->warn("offer template {} is missing; its offer changes nothing",
                             offer->TemplateId);
      continue;
    }
    for (auto& modifier : offer->CreateModifiers(*offerTemplate)) {
      modifiers.push_back(std::move(modifier));
    }
  }
  return modifiers;
}

LevelConfig Campaign::BuildLevelConfig(const Participant& participant) const {
  const CampaignDefinition& definition = Def();
  const std::vector<const ShopItem*> items = GetOwnedItems(participant);
  LevelConfig config = LevelConfig::FromJson(definition.LevelConfigJson);
  config.ExtensionCount = participant.ExtensionsLeft;
  if (definition.RoundPeriodCounts.has_value() && Round >= 1 &&
      static_cast<std::size_t>(Round - 1) < definition.RoundPeriodCounts->size()) {
    config.InitialPeriodCount =
        (*definition.RoundPeriodCounts)[static_cast<std::size_t>(Round - 1)];
  }
  ApplyItems(config, items);
  ApplyModifiers(config, GetOfferModifiers(participant));
  // The player's template, whoever the level is for. Its start-money modifiers name no member
  // of the configuration (they raise GetLevelStartMoney), so they are not applied here, where
  // each would only write an error entry.
  const ParticipantTemplate* playerTemplate = GetPlayerTemplate();
  if (playerTemplate != nullptr && playerTemplate->Modifiers.has_value()) {
    for (const ModifierDefinition& modifier : *playerTemplate->Modifiers) {
      if (modifier.PropertyName == CampaignDefinition::StartMoneyProperty) continue;
      modifier.CreateModifier()->Apply(config);
    }
  }
  return config;
}

LevelSetup Campaign::CreateLevelSetup(const CampaignLevel& level,
                                      const CampaignDefinition& definition) {
  return LevelSetup(level.Seed, definition.LevelStartMoney, level.ValueA, level.ValueB,
                    level.ValueC, level.ValueD, level.StageKey, level.Flag, std::string());
}

LevelSetup Campaign::BuildLevelSetup(const Participant& participant) {
  const CampaignLevel* level = GetLevel(participant);
  if (level == nullptr) {
    throw std::invalid_argument("participant: " + participant.Name + " holds no level slot");
  }
  const CampaignDefinition& definition = Def();
  LevelSetup setup = CreateLevelSetup(*level, definition);
  setup.StartMoney = GetLevelStartMoney();
  if (GetCurrentStageIndex() == 0) {
    CampaignLogger()->info("the first stage's level of {} gets a start store", participant.Name);
    setup.HasStartStore = true;
  }
  if (definition.Artifacts.has_value() && !definition.Artifacts->empty()) {
    const int32_t current = definition.IndexOfStageKey(GetCurrentStageKey());
    // Artifacts of the stages so far, and those of no stage; each not yet held three times.
    std::vector<const ArtifactDefinition*> candidates;
    for (const ArtifactDefinition& artifact : *definition.Artifacts) {
      if (definition.IndexOfStageKey(artifact.StageKey) > current) continue;
      candidates.push_back(&artifact);
      const auto held = participant.ArtifactCounts.find(artifact.Key);
      if (held == participant.ArtifactCounts.end() || held->second == 0) {
        candidates.push_back(&artifact);
        candidates.push_back(&artifact);
      }
    }
    if (!candidates.empty()) {
      LcgRandom random = LcgRandom::Create(level->Seed);
      setup.ArtifactKey = Random::PickFromSequence(random, candidates)->Key;
    }
  }
  return setup;
}

std::unique_ptr<LevelSimulation> Campaign::StartLevel(Participant& participant, bool isRecording,
                                                      bool withStatistics) {
  if (LevelInProgress) {
    CampaignLogger()->warn("a level is started while another is in progress");
  }
  const CampaignDefinition& definition = Def();
  // The definition is shared: its set-up template is copied, not written.
  LevelSetup setup = definition.LevelSetupTemplate;
  setup.Seed = Seed;
  setup.StartMoney = GetLevelStartMoney();
  StartedLevel started = BuildLevel(BuildLevelConfig(participant), definition.LevelDefinition,
                                    setup, Seed, 0, isRecording, withStatistics);
  // Only a level that could be built changes the campaign.
  LevelInProgress = true;
  SkipNextAdvance = true;
  Seed = started.NextSeed;
  return std::move(started.Simulation);
}

std::unique_ptr<LevelSimulation> Campaign::StartLinkedLevel(Participant& participant,
                                                            bool isRecording, bool withStatistics) {
  if (participant.LevelIndex == -1) {
    throw std::invalid_argument("participant: " + participant.Name + " holds no level slot");
  }
  LevelConfig config = BuildLevelConfig(participant);
  const CampaignLevel* level = GetLevel(participant);
  LevelSetup setup = BuildLevelSetup(participant);
  return BuildLevel(std::move(config), Def().LevelDefinition, setup, level->Seed, level->Price,
                    isRecording, withStatistics)
      .Simulation;
}

std::unique_ptr<LevelSimulation> Campaign::StartLevelFromSetup(
    const LevelSetup& setup, int32_t contractPrice, std::span<const ShopItem* const> items,
    const std::vector<PricedOffer>& offers, bool isRecording, bool withStatistics) {
  const CampaignDefinition& definition = Def();
  LevelConfig config = LevelConfig::FromJson(definition.LevelConfigJson);
  ApplyItems(config, items);
  for (const PricedOffer& offer : offers) {
    const OfferTemplate* offerTemplate = definition.FindOfferTemplate(offer.TemplateId);
    if (offerTemplate == nullptr) {
      CampaignLogger()->warn("offer template {} is missing; its offer changes nothing",
                             offer.TemplateId);
      continue;
    }
    ApplyModifiers(config, offer.CreateModifiers(*offerTemplate));
  }
  return BuildLevel(std::move(config), definition.LevelDefinition, setup, setup.Seed, contractPrice,
                    isRecording, withStatistics)
      .Simulation;
}

}  // namespace simulation
