/*
 * Builds the tables that map member names to members for the configuration, definition and set-up
 * records, so that a field can be reached by its name. Each entry pairs a member's spelling with a
 * pointer to that member; a GetFieldTable overload hands its entry list to a function-local static
 * table and returns a reference to it. The configuration entries expand from the shared member
 * macro, while the other two lists are written by hand and must be kept in step with their
 * structs.
 */
#include <type_traits>
#include <vector>

#include "simulation/model/field_table.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"

namespace simulation {

namespace {

// From the configuration's own member list.
std::vector<FieldTable<LevelConfig>::Entry> LevelConfigEntries() {
  // For a member such as WalkerSpeed the macro expands to {"WalkerSpeed",
  // &LevelConfig::WalkerSpeed}, so a member added to LEVEL_CONFIG_MEMBERS gets its entry without
  // an edit here. The macro's type argument is not used.
  return {
#define LEVEL_CONFIG_FIELD(type, name) {#name, &LevelConfig::name},
      LEVEL_CONFIG_MEMBERS(LEVEL_CONFIG_FIELD)
#undef LEVEL_CONFIG_FIELD
  };
}

// The text and the member pointer come from the same token, so the two cannot drift apart, and a
// name that is no longer a member fails to compile.
#define FIELD(type, name) \
  { #name, &type::name }

// Every member of LevelDefinition, in declaration order: a member added there is added here.
std::vector<FieldTable<LevelDefinition>::Entry> LevelDefinitionEntries() {
  // Leaving a member out here still compiles, and the table then gets no entry for it. The members
  // differ in type (bool, int32_t, FixedQ16, a vector of int32_t), so Entry has to accept a
  // pointer to each.
  return {
      FIELD(LevelDefinition, FirstStoreShallow),
      FIELD(LevelDefinition, ArtifactAttempts),
      FIELD(LevelDefinition, ArtifactMargin),
      FIELD(LevelDefinition, BuriedItemMargin),
      FIELD(LevelDefinition, FirstStoreMinRadius),
      FIELD(LevelDefinition, FirstStoreRadiusLimit),
      FIELD(LevelDefinition, SecondStoreMinRadius),
      FIELD(LevelDefinition, SecondStoreRadiusLimit),
      FIELD(LevelDefinition, SecondStoreRadiusFactor),
      FIELD(LevelDefinition, SecondStoreRadiusExponent),
      FIELD(LevelDefinition, StoreMargin),
      FIELD(LevelDefinition, StoreCornerWidth),
      FIELD(LevelDefinition, StoreCornerDepth),
      FIELD(LevelDefinition, FirstStoreRadiusFactor),
      FIELD(LevelDefinition, OutlinePointCounts),
      FIELD(LevelDefinition, OutlineAngleMin),
      FIELD(LevelDefinition, OutlineAngleMax),
      FIELD(LevelDefinition, OutlineAngleJitter),
      FIELD(LevelDefinition, OutlineRadiusMin),
      FIELD(LevelDefinition, StoreVariantMin),
      FIELD(LevelDefinition, StoreVariantMax),
      FIELD(LevelDefinition, StoreSpacingFactor),
      FIELD(LevelDefinition, RockMinY),
      FIELD(LevelDefinition, RockMargin),
      FIELD(LevelDefinition, RockStepMin),
      FIELD(LevelDefinition, RockStepMax),
      FIELD(LevelDefinition, RockJitterYMin),
      FIELD(LevelDefinition, RockJitterYMax),
      FIELD(LevelDefinition, RockJitterXMin),
      FIELD(LevelDefinition, RockJitterXMax),
      FIELD(LevelDefinition, RockHalfHeightMin),
      FIELD(LevelDefinition, RockHalfHeightMax),
      FIELD(LevelDefinition, RockHalfHeightFloor),
      FIELD(LevelDefinition, RockExtensionsPerCluster),
      FIELD(LevelDefinition, LavaMinY),
      FIELD(LevelDefinition, LavaMargin),
      FIELD(LevelDefinition, LavaStepMin),
      FIELD(LevelDefinition, LavaStepMax),
      FIELD(LevelDefinition, LavaJitterYMin),
      FIELD(LevelDefinition, LavaJitterYMax),
      FIELD(LevelDefinition, LavaJitterXMin),
      FIELD(LevelDefinition, LavaJitterXMax),
      FIELD(LevelDefinition, LavaHalfHeightMin),
      FIELD(LevelDefinition, LavaHalfHeightMax),
      FIELD(LevelDefinition, LavaHalfHeightFloor),
      FIELD(LevelDefinition, LavaExtensions),
      FIELD(LevelDefinition, LavaAttempts),
      FIELD(LevelDefinition, MarketCount),
      FIELD(LevelDefinition, MarketBasePriceMin),
      FIELD(LevelDefinition, MarketBasePriceMax),
      FIELD(LevelDefinition, MarketWaveCount),
      FIELD(LevelDefinition, MarketWaveAmplitudeMin),
      FIELD(LevelDefinition, MarketWaveAmplitudeMax),
      FIELD(LevelDefinition, MarketWavePeriodMin),
      FIELD(LevelDefinition, MarketWavePeriodMax),
      FIELD(LevelDefinition, MarketWavePhaseMin),
      FIELD(LevelDefinition, MarketWavePhaseMax),
  };
}

// The members of LevelSetup that an override can set (not the unsigned seed, not the texts).
std::vector<FieldTable<LevelSetup>::Entry> LevelSetupEntries() {
  // Seed, BackgroundName and ArtifactKey have no entry here, although the JSON form of the set-up
  // carries them.
  return {
      FIELD(LevelSetup, IsGenerated),      FIELD(LevelSetup, StartMoney),
      FIELD(LevelSetup, FirstStoreAmount), FIELD(LevelSetup, SecondStoreAmount),
      FIELD(LevelSetup, RockClusterCount), FIELD(LevelSetup, LavaWellCount),
      FIELD(LevelSetup, HasBuriedItem),    FIELD(LevelSetup, HasStartStore),
  };
}

#undef FIELD

}  // namespace

// Each table is built on first use and never changed afterwards.

const FieldTable<LevelConfig>& GetFieldTable(std::type_identity<LevelConfig>) {
  // A function-local static is initialised once even when several threads arrive together, and it
  // lives until the program exits, so callers may keep the reference.
  static const FieldTable<LevelConfig> table("LevelConfig", LevelConfigEntries());
  return table;
}

// std::type_identity is an empty tag: passing std::type_identity<LevelDefinition>{} selects this
// overload without needing a LevelDefinition object.
const FieldTable<LevelDefinition>& GetFieldTable(std::type_identity<LevelDefinition>) {
  static const FieldTable<LevelDefinition> table("LevelDefinition", LevelDefinitionEntries());
  return table;
}

const FieldTable<LevelSetup>& GetFieldTable(std::type_identity<LevelSetup>) {
  static const FieldTable<LevelSetup> table("LevelSetup", LevelSetupEntries());
  return table;
}

}  // namespace simulation
