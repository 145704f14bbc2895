#pragma once

// The shape parameters of a level's seeded generation: margins, radii, ranges of the random
// draws, retry limits and the market price waves. Every level the front end starts, replays
// or resumes is generated from CreateDefault.

#include <cstdint>
#include <type_traits>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation {

template <typename T>
class FieldTable;

struct LevelDefinition {
  bool FirstStoreShallow = false;
  int32_t ArtifactAttempts = 0;
  FixedQ16 ArtifactMargin;
  FixedQ16 BuriedItemMargin;
  FixedQ16 FirstStoreMinRadius;
  FixedQ16 FirstStoreRadiusLimit;
  FixedQ16 SecondStoreMinRadius;
  FixedQ16 SecondStoreRadiusLimit;
  FixedQ16 SecondStoreRadiusFactor;
  FixedQ16 SecondStoreRadiusExponent;
  FixedQ16 StoreMargin;
  FixedQ16 StoreCornerWidth;
  FixedQ16 StoreCornerDepth;
  FixedQ16 FirstStoreRadiusFactor;
  std::vector<int32_t> OutlinePointCounts;
  FixedQ16 OutlineAngleMin;
  FixedQ16 OutlineAngleMax;
  FixedQ16 OutlineAngleJitter;
  FixedQ16 OutlineRadiusMin;
  FixedQ16 StoreVariantMin;
  FixedQ16 StoreVariantMax;
  FixedQ16 StoreSpacingFactor;
  FixedQ16 RockMinY;
  FixedQ16 RockMargin;
  FixedQ16 RockStepMin;
  FixedQ16 RockStepMax;
  FixedQ16 RockJitterYMin;
  FixedQ16 RockJitterYMax;
  FixedQ16 RockJitterXMin;
  FixedQ16 RockJitterXMax;
  FixedQ16 RockHalfHeightMin;
  FixedQ16 RockHalfHeightMax;
  FixedQ16 RockHalfHeightFloor;
  int32_t RockExtensionsPerCluster = 0;
  FixedQ16 LavaMinY;
  FixedQ16 LavaMargin;
  FixedQ16 LavaStepMin;
  FixedQ16 LavaStepMax;
  FixedQ16 LavaJitterYMin;
  FixedQ16 LavaJitterYMax;
  FixedQ16 LavaJitterXMin;
  FixedQ16 LavaJitterXMax;
  FixedQ16 LavaHalfHeightMin;
  FixedQ16 LavaHalfHeightMax;
  FixedQ16 LavaHalfHeightFloor;
  int32_t LavaExtensions = 0;
  int32_t LavaAttempts = 0;
  int32_t MarketCount = 0;
  FixedQ16 MarketBasePriceMin;
  FixedQ16 MarketBasePriceMax;
  int32_t MarketWaveCount = 0;
  FixedQ16 MarketWaveAmplitudeMin;
  FixedQ16 MarketWaveAmplitudeMax;
  FixedQ16 MarketWavePeriodMin;
  FixedQ16 MarketWavePeriodMax;
  FixedQ16 MarketWavePhaseMin;
  FixedQ16 MarketWavePhaseMax;

  // A new definition with the defaults of every generated level.
  static LevelDefinition CreateDefault();

  friend bool operator==(const LevelDefinition&, const LevelDefinition&) = default;
};

// The members by name, for the configuration overrides (level_fields.cpp).
const FieldTable<LevelDefinition>& GetFieldTable(std::type_identity<LevelDefinition>);

}  // namespace simulation
