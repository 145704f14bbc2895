#pragma once

// CampaignDefinition: the static description of one campaign: the map of stages and level
// positions, the participants, the money and loan rules, the shop, the offer and artifact
// catalogues, the round-value rule and the settings of the level generator that turns a seed
// into the campaign's level slots. The front end reads each definition once from its JSON text
// (ReadCampaignDefinitionJson, campaign_definition_json.h) and shares it read-only between the
// campaigns made from it: nothing in the library writes into a definition after loading; the
// queries fill caches (RoundCount, the stage keys, the map extent, the rule and generator
// objects), which is why a definition may not be used from two threads at once.
//
//   std::shared_ptr<const CampaignDefinition> definition =
//       std::make_shared<CampaignDefinition>(ReadCampaignDefinitionJson(text));
//   int32_t rounds = definition->RoundCount();
//   int32_t stage = definition->GetStageIndexOfRound(3);

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "simulation/campaign/campaign_level.h"
#include "simulation/campaign/income_model.h"
#include "simulation/campaign/priced_offer.h"
#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/modifier_definition.h"
#include "simulation/model/property_modifier.h"

namespace simulation {

class LevelMapGenerator;

// A control point of the level generators. The four values and the marks are the working
// values of one generation; the definition's own values are where every generation starts.
struct ControlPoint {
  FixedVector2 Position;
  FixedQ32 ValueA;
  FixedQ32 ValueB;
  FixedQ16 ValueC;
  FixedQ16 ValueD;
  // Raised by 1.0 for every random pick of the point; a level whose interpolated marks exceed
  // 0.5 gets its flag.
  FixedQ16 Marks;

  // The text of the position.
  std::string ToString() const;

  friend bool operator==(const ControlPoint&, const ControlPoint&) = default;
};

// One stage of the campaign map: its level slots and what the generators make their values
// from.
struct Stage {
  std::string Key;
  std::vector<ControlPoint> Points;
  // Indices into the points (the intro's shared points for the shared-point generator), three
  // per triangle.
  std::vector<int32_t> Triangles;
  // One level slot per position.
  std::vector<FixedVector2> LevelPositions;
  FixedQ32 ValueALow;
  FixedQ32 ValueAMean;
  FixedQ32 ValueBLow;
  FixedQ32 ValueBMean;
  FixedQ16 ValueCLow;
  FixedQ16 ValueCMean;
  FixedQ16 ValueDLow;
  FixedQ16 ValueDMean;
  // Share of the points that receive a random mark.
  FixedQ16 MarkFraction;
  // One multiplier of ValueA for one random level of the stage each.
  std::optional<std::vector<FixedQ16>> BonusMultipliers;
  FixedQ32 PullTarget;
  FixedQ32 PullStrength;
  FixedQ32 ValueAMin;
  FixedQ32 ValueAMax;
  // Above 0: the stage's ValueA are rescaled to add up to about this.
  FixedQ32 ValueATotal;
  // The stage's notice value, optional in the data (0 = none). Above 0 the stage auction shows
  // the stage's notice: before the auction of the second stage's first round, and as a help page
  // after the others.
  FixedQ16 NoticeValue;
};

// The intro levels before the first stage and the shared control points of the shared-point
// generator.
struct IntroSettings {
  std::vector<ControlPoint> Points;
  std::optional<std::vector<FixedVector2>> LevelPositions;
  FixedQ32 ValueALow;
  FixedQ32 ValueAMean;
  // When set, the intro levels' ValueC.
  std::optional<FixedQ16> FixedValueC;
  // The stage key of the intro levels.
  std::string Key;
};

struct GeneratorSettings {
  // The two generator kinds.
  static constexpr std::string_view StagePointsKind = "stage-points";
  static constexpr std::string_view SharedPointsKind = "shared-points";

  std::string Kind;
  // Shared-point generator: the smoothing radius as a factor of the mean map extent, the
  // divisor of the relative distance in the weight, and the number of passes.
  float SmoothingRadius = 0.0f;
  float SmoothingFalloff = 1.0f;
  int32_t SmoothingPasses = 0;
  std::optional<IntroSettings> Intro;
};

struct ParticipantTemplate {
  std::string Name;
  // The player's template's modifiers change every configuration of the player's campaign
  // levels; those of the start-money property raise the level start money.
  std::optional<std::vector<ModifierDefinition>> Modifiers;
};

struct ShopItem {
  // The kind an item has when its definition names none; the shop screen lists items by kind.
  static constexpr std::string_view DefaultKind = "upgrade";

  std::string Id;
  int32_t Price = 0;
  std::string Kind = std::string(DefaultKind);
  // Every id must be owned before the item is available.
  std::optional<std::vector<std::string>> Requires;
  // Applied to the level configuration of every level of the owner.
  std::vector<ModifierDefinition> Modifiers;
  // Applied to the income model of the owner's computed results.
  std::optional<std::vector<ModifierDefinition>> ModelModifiers;
  // The opponent planner's preference.
  int32_t PlanScore = 0;
  // The first round in which the item is available.
  int32_t MinRound = 0;

  // Localisation keys of the shop screen.
  std::string GetTitleKey() const;
  std::string GetDescriptionKey() const;
  std::string GetTextKeyC() const;
};

struct OfferEffect {
  std::string TypeName;
  std::string PropertyName;
  // Indexed by variant.
  std::vector<FixedQ16> Minimums;
  std::vector<FixedQ16> Maximums;
  int32_t Index = 0;

  // The modifier of this effect for a variant and a draw in [0, 1) (round_offers.cpp).
  ModifierDefinition ToModifierDefinition(int32_t variant, FixedQ16 draw) const;
};

struct OfferTemplate {
  std::string Id;
  // Chance that the template yields an offer in a round.
  FixedQ16 Probability;
  // Indexed by stage.
  std::optional<std::vector<FixedQ16>> PriceMultipliers;
  // Indexed by variant; MinPrices' length is the number of variants.
  std::vector<FixedQ16> MinPrices;
  std::vector<FixedQ16> MaxPrices;
  std::vector<OfferEffect> Effects;

  // One modifier per effect (round_offers.cpp).
  std::vector<std::unique_ptr<PropertyModifier>> CreateModifiers(
      int32_t variant, std::span<const FixedQ16> effectDraws) const;
};

struct ArtifactDefinition {
  std::string Key;
  // The stage from which the artifact can appear.
  std::string StageKey;
  // Price range of a deal in which a trader buys the artifact from a player who holds it.
  float HeldPriceMin = 0.0f;
  float HeldPriceMax = 0.0f;
  // Price range of a deal in which a trader sells it.
  float UnheldPriceMin = 0.0f;
  float UnheldPriceMax = 0.0f;
  // Deal prices are rounded to a multiple of it; 0 or less: no rounding.
  float PriceStep = 0.0f;
};

// A named event of the campaign and the round (1-based) at which it falls due.
struct ScheduledRecord {
  std::string Id;
  int32_t Round = 0;
};

struct RoundValueSettings {
  static constexpr std::string_view RandomKind = "random";
  static constexpr std::string_view FixedKind = "fixed";

  std::string Kind;
  // Random rule: the first rounds whose parcel is worth nothing.
  int32_t ZeroRounds = 0;
  // Fixed rule: Values[i] for Counts[i] rounds, in order.
  std::vector<int32_t> Counts;
  std::vector<int32_t> Values;
};

// The share points of every round's parcel, first round first.
class RoundValueRule {
 public:
  virtual ~RoundValueRule() = default;
  virtual std::vector<int32_t> Generate(uint64_t seed) const = 0;
};

// Zeros for the first ZeroRounds rounds, at least 1 for every later round, 100 in all (when
// the rounds after the zeros are at most 100), skewed toward later rounds.
class RandomRoundValues final : public RoundValueRule {
 public:
  // Throws std::invalid_argument unless 0 <= zeroRounds < rounds.
  RandomRoundValues(int32_t rounds, int32_t zeroRounds);
  std::vector<int32_t> Generate(uint64_t seed) const override;

  int32_t Rounds;
  int32_t ZeroRounds;
};

// Values[i] repeated Counts[i] times; the seed is not used.
class FixedRoundValues final : public RoundValueRule {
 public:
  // Throws std::invalid_argument when `values` is shorter than `counts` or a count is negative.
  FixedRoundValues(std::vector<int32_t> counts, std::vector<int32_t> values);
  std::vector<int32_t> Generate(uint64_t seed) const override;

  std::vector<int32_t> Counts;
  std::vector<int32_t> Values;
};

// The loan rates of a round for a number of units, in this order.
struct LoanInterest {
  // The nominal rate lowered by the accepted loan offers (factor clamped to 0..1).
  float EffectiveRate = 0.0f;
  float NominalRate = 0.0f;
  // LoanRatePerUnit x units.
  float UnitRate = 0.0f;
  float Units = 0.0f;
};

class CampaignDefinitionException : public std::runtime_error {
 public:
  explicit CampaignDefinitionException(const std::string& message) : std::runtime_error(message) {}
};

class CampaignDefinition {
 public:
  // An offer template whose id contains this text is a loan offer: its effects lower the loan
  // rate instead of changing a level.
  static constexpr std::string_view LoanOfferMarker = "loan";
  // The property name, among the player's template modifiers, of the level start money bonus.
  static constexpr std::string_view StartMoneyProperty = "LevelStartMoney";

  // The level configuration's JSON text; every campaign level parses it afresh.
  std::string LevelConfigJson;
  simulation::LevelDefinition LevelDefinition = simulation::LevelDefinition::CreateDefault();
  simulation::IncomeModel IncomeModel;
  std::string Name;
  int32_t StartMoney = 0;
  int32_t LevelStartMoney = 0;
  // The money the player must still hold after paying a level's start money
  // (Campaign::GetLevelStartMoney) for the campaign screen to offer the level as affordable;
  // 0: none.
  int32_t LevelPrice = 0;
  // An online member whose level score reaches it is announced to the others; 0: nobody is.
  int32_t AnnouncementThreshold = 0;
  // Periods of the level of each round, index round - 1.
  std::optional<std::vector<int32_t>> RoundPeriodCounts;
  // Per computer participant (index 0 = the first after the player): the text the planner
  // looks for in shop item ids.
  std::optional<std::vector<std::string>> OpponentPreferences;
  int32_t PreferenceBonus = 0;
  int32_t LoanUnitAmount = 0;
  float LoanBaseRate = 0.0f;
  float LoanRatePerUnit = 0.0f;
  // Consecutive rounds the player may end in debt; -1: no limit.
  int32_t DebtPeriodLimit = -1;
  std::vector<simulation::Stage> Stages;
  // Set-up of the levels started from the running campaign seed; seed and start money are
  // replaced at each start.
  LevelSetup LevelSetupTemplate;
  // The first is the human player.
  std::vector<ParticipantTemplate> ParticipantTemplates;
  std::vector<ShopItem> ShopItems;
  std::optional<simulation::RoundValueSettings> RoundValueSettings;
  std::vector<OfferTemplate> OfferTemplates;
  // Per stage index.
  std::vector<int32_t> CardGameRewards;
  std::vector<int32_t> CardGamePrices;
  int32_t CardGameCardCount = 0;
  // Rows of the per-round value table, parallel.
  std::vector<int32_t> DrawMinimums;
  std::vector<int32_t> DrawMaximums;
  // Widths of the uniform draws summed into the interpolation factor; absent: no per-round
  // value.
  std::optional<std::vector<float>> DrawWeights;
  // The drawn value is rounded up to a multiple of 1 / this.
  float DrawGranularity = 1.0f;
  std::optional<std::vector<ArtifactDefinition>> Artifacts;
  int32_t DealsPerRound = 0;
  // Probability with which a repeated or risky deal is rejected and redrawn.
  float DealDedupChance = 0.0f;
  std::vector<std::string> TraderNames;
  std::optional<simulation::GeneratorSettings> GeneratorSettings;
  // Read only by the front end: the level backgrounds its service entries name by index.
  std::vector<std::string> BackgroundNames;
  // Read only by the front end: rounds at which named events of the campaign fall due (the
  // campaign screen introduces them then).
  std::vector<ScheduledRecord> ScheduledRecords;

  // --- rounds and stages ---
  // (intro positions + every stage's positions) / participant templates, truncated; 0 without
  // templates. Cached.
  int32_t RoundCount() const;
  // The stage that holds the round (1-based); -1 past the last stage. The intro's slots count
  // toward the rounds but the intro is never returned.
  int32_t GetStageIndexOfRound(int32_t round) const;
  // The intro's key for round 1 when the intro has levels, else the key of the round's stage;
  // nullopt past the last stage.
  std::optional<std::string> GetStageOfRound(int32_t round) const;
  // 1 + the rounds of the stages before `stageIndex` (the intro not counted); 1 below 1.
  int32_t GetFirstRoundOfStage(int32_t stageIndex) const;
  // The first stage with that key, -1 when none.
  int32_t IndexOfStageKey(std::string_view key) const;
  int32_t StageKeyCount() const;
  // An index outside the stages gives the last stage's key. Throws std::out_of_range without
  // stages.
  const std::string& GetStageKey(int32_t index) const;
  // The number of intro level positions (0 without an intro or its positions).
  int32_t IntroLevelCount() const;

  // Extent of the stages' level positions (the intro's not included), FixedQ16 raw. Cached.
  int32_t MapWidth() const;
  int32_t MapHeight() const;

  // --- rules chosen by kind ---
  // Throws CampaignDefinitionException for an absent settings record or an unknown kind.
  const RoundValueRule& GetRoundValueRule() const;
  // The level generator of GeneratorSettings.Kind (made by CreateLevelMapGenerator). Throws
  // CampaignDefinitionException for absent settings or an unknown kind.
  const LevelMapGenerator& GetLevelGenerator() const;

  // The offers of a round in stage `stageIndex` (round_offers.cpp).
  std::vector<PricedOffer> GenerateOffers(uint64_t seed, int32_t stageIndex) const;
  // The per-round value drawn for the seed; -1 without DrawWeights.
  int32_t DrawRoundValue(uint64_t seed) const;

  // --- loans ---
  // The round's rates for `units` loan units, lowered by the accepted loan offers. An offer
  // whose template is missing is skipped with a warning.
  LoanInterest GetLoanInterest(std::span<const PricedOffer* const> offers, int32_t units) const;
  // CeilToInt((effective rate + 1) x LoanUnitAmount x units), saturated at the int range.
  int32_t GetLoanRepayment(std::span<const PricedOffer* const> offers, int32_t units) const;

  // LevelConfig::FromJson of LevelConfigJson, parsed once (cached): the computed results copy
  // it instead of parsing the text for every participant and round.
  const LevelConfig& ParsedLevelConfig() const;

  // The first template with that id, or nullptr.
  const OfferTemplate* FindOfferTemplate(std::string_view id) const;
  // The first shop item with that id, or nullptr.
  const ShopItem* FindShopItem(std::string_view id) const;

 private:
  struct Caches;
  // Filled on first use; copies and moves of a definition start without caches (a copy's data
  // may be changed before it is used).
  class CacheSlot {
   public:
    CacheSlot();
    ~CacheSlot();
    CacheSlot(const CacheSlot&);
    CacheSlot& operator=(const CacheSlot&);
    CacheSlot(CacheSlot&&) noexcept;
    CacheSlot& operator=(CacheSlot&&) noexcept;
    Caches& Get();

   private:
    std::unique_ptr<Caches> caches_;
  };
  mutable CacheSlot caches_;
};

// Localisation keys of the campaign screens' records.
struct TextKeyRecord {
  std::string Id;

  std::string GetTextKeyA() const;
  std::string GetTextKeyB() const;
  std::string GetTextKeyC() const;
  std::string GetTextKey() const;
  // GetTextKeyB's format with the id and one of three fixed texts.
  std::string GetTextKeyTwoArgA() const;
  std::string GetTextKeyTwoArgB() const;
  std::string GetTextKeyTwoArgC() const;
};

struct HeaderKeyRecord {
  std::string Id;

  std::string GetTextKey() const;
};

}  // namespace simulation
