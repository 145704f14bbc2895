#pragma once

// The JSON form of a campaign definition (data/campaigns/README.md describes the sample files).
//
// One JSON object whose keys are the member names of CampaignDefinition and of its records
// (campaign_definition.h, income_model.h), with these forms:
// - FixedQ16 and FixedQ32 values: JSON numbers (truncated toward zero to the fixed-point step).
// - float values: JSON numbers; int values: JSON whole numbers in the 32-bit range.
// - FixedVector2 (positions): an array of two numbers [x, y].
// - "LevelConfig": the level configuration as a JSON object (LevelConfig::FromJson's form); it
//   becomes the definition's LevelConfigJson text.
// - "LevelDefinition" (optional, every field, level_json.h's form; the generation defaults
//   without it) and "LevelSetupTemplate" (optional, the fields given replace the defaults).
// - ModifierDefinition: {"TypeName", "PropertyName", "Value", "Index"}; "Value" is the decimal
//   value for the add, multiply and set kinds and a whole number for the array-element kind.
// - A member marked optional in campaign_definition.h (std::optional) may be left out or null;
//   other members left out keep their defaults, except the required ones: "LevelConfig",
//   "IncomeModel", "Stages", "ParticipantTemplates", "RoundValueSettings",
//   "GeneratorSettings", every record's key or id, and an offer template's "MinPrices",
//   "MaxPrices" and "Effects". Keys that name no member are ignored: the records also carry
//   texts that only the front end reads.
//
// The reader refuses at load, with CampaignDefinitionException naming the member
// ("CampaignDefinition.Stages[1].Points: a stage-points campaign needs at least one point"),
// every definition that a campaign could not run to its end: malformed JSON or a value of the
// wrong type or range; a level configuration that LevelConfig::FromJson refuses or whose
// DepotPrices is empty; an unknown generator or round-value kind; no participant template,
// no stage, or no round; a stage-points stage without points; a triangle index outside its
// point list or a triangle list whose length is not a multiple of 3; a shared-points
// definition without intro points or intro positions, or with a stage that has positions but
// no triangles; more bonus multipliers than a stage has level positions; a random rule whose
// ZeroRounds is not below the round count, a fixed rule whose Values are shorter than its
// Counts, with a negative count or with no round; an offer template without MinPrices or Effects,
// or whose MaxPrices or an effect's Minimums or Maximums are shorter than MinPrices (a variant
// beyond the arrays); an unknown modifier type; a draw table (DrawWeights) with no rows, rows of
// unequal length or a granularity that is not positive; an empty artifact list; negative deal
// counts; more than CampaignDefinitionLimits allow.

#include <cstdint>
#include <string_view>

#include "simulation/campaign/campaign_definition.h"

namespace simulation {

struct CampaignDefinitionLimits {
  // Most level slots of a campaign (intro and stages together): maps hold a few dozen. The
  // rounds, and with them the round values, follow from the slots.
  static constexpr int32_t MaxLevelSlots = 4096;
  // Most rounds a fixed round-value rule may list (the sum of its counts).
  static constexpr int32_t MaxFixedRoundValues = 4096;
  // Most artifact deals a round may make.
  static constexpr int32_t MaxDealsPerRound = 64;
};

CampaignDefinition ReadCampaignDefinitionJson(std::string_view text);

}  // namespace simulation
