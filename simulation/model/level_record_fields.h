#pragma once

// The fields of LevelDefinition and LevelSetup as X-macro lists, in declaration order, for the
// code that must visit every field: the JSON forms (level_json.cpp), the set-up's binary record
// (binary_record_io.cpp) and the level digest. A field added to either struct must be added
// here too: level_record_fields.cpp binds every member of each struct against its list
// (RecordMembers), so a forgotten field fails to build on every compiler.

#include <cstdint>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"

namespace simulation {

// X(type, name) for every field of LevelDefinition, in declaration order.
#define LEVEL_DEFINITION_FIELDS(X)            \
  X(bool, FirstStoreShallow)                  \
  X(int32_t, ArtifactAttempts)                \
  X(FixedQ16, ArtifactMargin)                 \
  X(FixedQ16, BuriedItemMargin)               \
  X(FixedQ16, FirstStoreMinRadius)            \
  X(FixedQ16, FirstStoreRadiusLimit)          \
  X(FixedQ16, SecondStoreMinRadius)           \
  X(FixedQ16, SecondStoreRadiusLimit)         \
  X(FixedQ16, SecondStoreRadiusFactor)        \
  X(FixedQ16, SecondStoreRadiusExponent)      \
  X(FixedQ16, StoreMargin)                    \
  X(FixedQ16, StoreCornerWidth)               \
  X(FixedQ16, StoreCornerDepth)               \
  X(FixedQ16, FirstStoreRadiusFactor)         \
  X(std::vector<int32_t>, OutlinePointCounts) \
  X(FixedQ16, OutlineAngleMin)                \
  X(FixedQ16, OutlineAngleMax)                \
  X(FixedQ16, OutlineAngleJitter)             \
  X(FixedQ16, OutlineRadiusMin)               \
  X(FixedQ16, StoreVariantMin)                \
  X(FixedQ16, StoreVariantMax)                \
  X(FixedQ16, StoreSpacingFactor)             \
  X(FixedQ16, RockMinY)                       \
  X(FixedQ16, RockMargin)                     \
  X(FixedQ16, RockStepMin)                    \
  X(FixedQ16, RockStepMax)                    \
  X(FixedQ16, RockJitterYMin)                 \
  X(FixedQ16, RockJitterYMax)                 \
  X(FixedQ16, RockJitterXMin)                 \
  X(FixedQ16, RockJitterXMax)                 \
  X(FixedQ16, RockHalfHeightMin)              \
  X(FixedQ16, RockHalfHeightMax)              \
  X(FixedQ16, RockHalfHeightFloor)            \
  X(int32_t, RockExtensionsPerCluster)        \
  X(FixedQ16, LavaMinY)                       \
  X(FixedQ16, LavaMargin)                     \
  X(FixedQ16, LavaStepMin)                    \
  X(FixedQ16, LavaStepMax)                    \
  X(FixedQ16, LavaJitterYMin)                 \
  X(FixedQ16, LavaJitterYMax)                 \
  X(FixedQ16, LavaJitterXMin)                 \
  X(FixedQ16, LavaJitterXMax)                 \
  X(FixedQ16, LavaHalfHeightMin)              \
  X(FixedQ16, LavaHalfHeightMax)              \
  X(FixedQ16, LavaHalfHeightFloor)            \
  X(int32_t, LavaExtensions)                  \
  X(int32_t, LavaAttempts)                    \
  X(int32_t, MarketCount)                     \
  X(FixedQ16, MarketBasePriceMin)             \
  X(FixedQ16, MarketBasePriceMax)             \
  X(int32_t, MarketWaveCount)                 \
  X(FixedQ16, MarketWaveAmplitudeMin)         \
  X(FixedQ16, MarketWaveAmplitudeMax)         \
  X(FixedQ16, MarketWavePeriodMin)            \
  X(FixedQ16, MarketWavePeriodMax)            \
  X(FixedQ16, MarketWavePhaseMin)             \
  X(FixedQ16, MarketWavePhaseMax)

// X(type, name) for every field of LevelSetup, in declaration order.
#define LEVEL_SETUP_FIELDS(X)   \
  X(uint64_t, Seed)             \
  X(bool, IsGenerated)          \
  X(int32_t, StartMoney)        \
  X(int32_t, FirstStoreAmount)  \
  X(int32_t, SecondStoreAmount) \
  X(int32_t, RockClusterCount)  \
  X(int32_t, LavaWellCount)     \
  X(bool, HasBuriedItem)        \
  X(std::string, ArtifactKey)   \
  X(bool, HasStartStore)        \
  X(std::string, BackgroundName)

// The fields of LevelSetup in the order of its binary record, which is not the declaration
// order: the record ends with HasStartStore and BackgroundName, and then ArtifactKey, appended
// last so that a reader of the earlier form stops before it. The same fields as
// LEVEL_SETUP_FIELDS (level_record_fields.cpp checks it); never reorder it, the bytes would
// change.
#define LEVEL_SETUP_RECORD_ORDER(X) \
  X(Seed)                           \
  X(IsGenerated)                    \
  X(StartMoney)                     \
  X(FirstStoreAmount)               \
  X(SecondStoreAmount)              \
  X(RockClusterCount)               \
  X(LavaWellCount)                  \
  X(HasBuriedItem)                  \
  X(HasStartStore)                  \
  X(BackgroundName)                 \
  X(ArtifactKey)

}  // namespace simulation
