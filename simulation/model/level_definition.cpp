/*
 * Builds a LevelDefinition in memory from constants alone, so repeated calls give equal
 * definitions. The result is an independent value that a caller may change without affecting later
 * calls.
 */
#include "simulation/model/level_definition.h"

namespace simulation {

namespace {

// The candidate numbers of outline points of a store; one is picked at random per store.
// Small counts keep outlines cheap to test against; the spread gives stores varied shapes.
const std::vector<int32_t> kOutlinePointCounts{6, 7, 7, 8, 8, 9, 9, 10, 11, 12};

}  // namespace

// Starts from a default definition and assigns each member in the struct's order. An integer or
// flag added to the struct but not set here stays at 0 or false.
LevelDefinition LevelDefinition::CreateDefault() {
  // Non-whole defaults come from single-precision constants, as the generation always saw them.
  LevelDefinition d;
  d.FirstStoreShallow = true;
  d.ArtifactAttempts = 200;
  d.ArtifactMargin = FixedQ16::FromInt(30);
  d.BuriedItemMargin = FixedQ16::FromInt(30);
  d.FirstStoreMinRadius = FixedQ16::FromInt(22);
  d.FirstStoreRadiusLimit = FixedQ16::FromInt(55);
  // Narrow range: the limit below is only 3 above this minimum, against 33 for the first store, so
  // raising this past 25 would invert the pair.
  d.SecondStoreMinRadius = FixedQ16::FromInt(22);
  d.SecondStoreRadiusLimit = FixedQ16::FromInt(25);
  // Q16 keeps whole multiples of 1/65536: 0.35 x 65536 = 22937.6 has no exact raw value, while 0.5
  // below is exactly 32768.
  d.SecondStoreRadiusFactor = FixedQ16::FromFloat(0.35f);
  d.SecondStoreRadiusExponent = FixedQ16::FromFloat(0.5f);
  d.StoreMargin = FixedQ16::FromInt(30);
  d.StoreCornerWidth = FixedQ16::FromInt(120);
  d.StoreCornerDepth = FixedQ16::FromInt(100);
  d.FirstStoreRadiusFactor = FixedQ16::FromFloat(0.4f);
  // Copies the shared list, duplicates included. They act as weights: if each entry is equally
  // likely, 7, 8 and 9 come up 2 times in 10, and 6, 10, 11 and 12 once.
  d.OutlinePointCounts = kOutlinePointCounts;
  d.OutlineAngleMin = FixedQ16::FromInt(0);
  d.OutlineAngleMax = FixedQ16::TwoPi;
  d.OutlineAngleJitter = FixedQ16::FromFloat(0.3f);
  d.OutlineRadiusMin = FixedQ16::FromFloat(0.8f);
  d.StoreVariantMin = FixedQ16::FromInt(3);
  d.StoreVariantMax = FixedQ16::FromInt(7);
  d.StoreSpacingFactor = FixedQ16::FromFloat(0.833f);
  d.RockMinY = FixedQ16::FromInt(100);
  d.RockMargin = FixedQ16::FromInt(10);
  d.RockStepMin = FixedQ16::FromInt(20);
  d.RockStepMax = FixedQ16::FromInt(30);
  d.RockJitterYMin = FixedQ16::FromInt(-15);
  d.RockJitterYMax = FixedQ16::FromInt(15);
  d.RockJitterXMin = FixedQ16::FromInt(-5);
  d.RockJitterXMax = FixedQ16::FromInt(5);
  d.RockHalfHeightMin = FixedQ16::FromInt(10);
  d.RockHalfHeightMax = FixedQ16::FromInt(40);
  // Below the minimum of 10, so a half-height taken straight from 10..40 never reaches this floor.
  d.RockHalfHeightFloor = FixedQ16::FromInt(2);
  d.RockExtensionsPerCluster = 5;
  d.LavaMinY = FixedQ16::FromInt(100);
  d.LavaMargin = FixedQ16::FromInt(10);
  d.LavaStepMin = FixedQ16::FromInt(14);
  d.LavaStepMax = FixedQ16::FromInt(16);
  d.LavaJitterYMin = FixedQ16::FromInt(-4);
  d.LavaJitterYMax = FixedQ16::FromInt(4);
  d.LavaJitterXMin = FixedQ16::FromInt(-1);
  d.LavaJitterXMax = FixedQ16::FromInt(1);
  d.LavaHalfHeightMin = FixedQ16::FromInt(14);
  d.LavaHalfHeightMax = FixedQ16::FromInt(16);
  d.LavaHalfHeightFloor = FixedQ16::FromInt(2);
  d.LavaExtensions = 9;
  d.LavaAttempts = 20;
  d.MarketCount = 2;
  d.MarketBasePriceMin = FixedQ16::FromFloat(0.7f);
  d.MarketBasePriceMax = FixedQ16::FromFloat(0.9f);
  // Three waves at the top amplitude of 0.3 total 0.9, equal to the highest base price.
  d.MarketWaveCount = 3;
  d.MarketWaveAmplitudeMin = FixedQ16::FromFloat(0.1f);
  d.MarketWaveAmplitudeMax = FixedQ16::FromFloat(0.3f);
  d.MarketWavePeriodMin = FixedQ16::FromFloat(166.67f);
  d.MarketWavePeriodMax = FixedQ16::FromFloat(333.33f);
  d.MarketWavePhaseMin = FixedQ16::FromInt(0);
  d.MarketWavePhaseMax = FixedQ16::FromInt(1);
  return d;
}

}  // namespace simulation
