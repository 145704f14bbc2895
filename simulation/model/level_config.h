#pragma once

// The numeric configuration of a level: size and calendar, every price, capacity, rate and
// threshold the simulation reads. A level reads it and never changes it while it runs; the
// campaign changes members by name with property modifiers before a level starts.
//
// The members are listed once, in declaration order, in LEVEL_CONFIG_MEMBERS; the struct, the
// JSON reader and the by-name field table are generated from that list.
// JSON keys are the member names; FixedQ16 members are JSON numbers (converted by truncation
// toward zero), arrays are JSON arrays.

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation {

template <typename T>
class FieldTable;

// A configuration that cannot be read or that the simulation cannot run; the message names the
// member ("LevelConfig.PeriodDays: must not be empty").
class LevelConfigException : public std::runtime_error {
 public:
  explicit LevelConfigException(const std::string& message) : std::runtime_error(message) {}
};

// The limits of a configuration, in one place. Configuration texts also come from the online
// service, so every value that sizes an allocation is bounded here.
struct LevelConfigLimits {
  // Most entries of an array member, in the text and after an array-element modifier: level
  // and tier tables hold a handful of entries, PeriodDays a few dozen.
  static constexpr int32_t MaxArrayLength = 4096;
  // Most days of a level (the sum of PeriodDays): the statistics keep a dozen series with one
  // entry per day, and levels last a few hundred days.
  static constexpr int32_t MaxDayCount = 10000;
  // Most columns and most rows of the terrain grid: the grid turns column and row numbers into
  // FixedQ16 whole numbers.
  static constexpr int32_t MaxTerrainSide = 32767;
  // Most cells of the terrain grid: four layers of 4-byte covers, 64 MiB at this limit, where a
  // level needs some tens of thousands of cells.
  static constexpr int64_t MaxTerrainCells = int64_t{1} << 22;
  // The market count FromJson checks the per-market tables against: every level has two
  // markets (LevelDefinition::CreateDefault); the simulation checks again with its definition's.
  static constexpr int32_t DefaultMarketCount = 2;
};

using Q16Array = std::vector<FixedQ16>;
using IntArray = std::vector<int32_t>;

// X(type, name) for every member, in declaration order.
#define LEVEL_CONFIG_MEMBERS(X)                 \
  X(FixedQ16, SecondsPerTick)                   \
  X(IntArray, PeriodDays)                       \
  X(int32_t, InitialPeriodCount)                \
  X(FixedQ16, LevelDuration)                    \
  X(FixedQ16, HalfWidth)                        \
  X(FixedQ16, Depth)                            \
  X(FixedQ16, StoreFirstDensity)                \
  X(FixedQ16, StoreSecondDensity)               \
  X(FixedQ16, ResidualAmount)                   \
  X(FixedQ16, SpillPenaltyScale)                \
  X(FixedQ16, SpillPenaltyBase)                 \
  X(FixedQ16, SpillPenaltyPerUnit)              \
  X(FixedQ16, AttachmentHalfWidth)              \
  X(FixedQ16, AttachmentPrice)                  \
  X(FixedQ16, AttachmentCapacity)               \
  X(FixedQ16, AttachmentOverflowMargin)         \
  X(FixedQ16, AttachmentSpillRate)              \
  X(FixedQ16, AttachmentOverflowDelay)          \
  X(FixedQ16, AttachmentRiseWeight)             \
  X(FixedQ16, AttachmentFallWeight)             \
  X(FixedQ16, AttachmentPickupWeight)           \
  X(Q16Array, AttachmentUpgradePrices)          \
  X(FixedQ16, AttachmentUnlockPrice)            \
  X(FixedQ16, DepotHalfWidth)                   \
  X(Q16Array, DepotPrices)                      \
  X(Q16Array, DepotCapacityByLevel)             \
  X(FixedQ16, DepotJoinMinLevel)                \
  X(FixedQ16, DepotJoinMaxDistance)             \
  X(FixedQ16, DepotJoinCapacity)                \
  X(FixedQ16, DepotJoinPrice)                   \
  X(FixedQ16, NodeSnapRadius)                   \
  X(FixedQ16, NodePrice)                        \
  X(FixedQ16, NodeOptionPrice)                  \
  X(FixedQ16, NodeCapacityFirst)                \
  X(FixedQ16, NodeCapacitySecond)               \
  X(FixedQ16, MaxLinksPerNode)                  \
  X(Q16Array, LinkPriceByLevel)                 \
  X(Q16Array, DigSpeedByLevel)                  \
  X(Q16Array, LinkRateByLevel)                  \
  X(Q16Array, LinkSecondRateByLevel)            \
  X(FixedQ16, LinkCarryFactor)                  \
  X(FixedQ16, DigRevealRadius)                  \
  X(FixedQ16, DigRevealStrength)                \
  X(FixedQ16, DigStopRevealRadius)              \
  X(FixedQ16, DigStopRevealStrength)            \
  X(FixedQ16, DigStopMargin)                    \
  X(FixedQ16, WagonPrice)                       \
  X(Q16Array, TierPrices)                       \
  X(Q16Array, TierTransferRates)                \
  X(Q16Array, TierCapacities)                   \
  X(FixedQ16, MaxWagons)                        \
  X(Q16Array, TierSpeedCaps)                    \
  X(Q16Array, TierAccelerations)                \
  X(Q16Array, TierBrakeRates)                   \
  X(FixedQ16, WagonArrivalDistance)             \
  X(FixedQ16, WagonOffsetRange)                 \
  X(FixedQ16, WagonBrakeDistanceFactor)         \
  X(FixedQ16, WagonArrivalSpeed)                \
  X(FixedQ16, WagonMode)                        \
  X(FixedQ16, ParkingDepotOffset)               \
  X(FixedQ16, ParkingAttachmentOffset)          \
  X(FixedQ16, WagonDecisionInterval)            \
  X(FixedQ16, WagonBaseScore)                   \
  X(FixedQ16, AttachmentScoreScale)             \
  X(FixedQ16, AttachmentScoreExponent)          \
  X(FixedQ16, AttachmentScoreFactor)            \
  X(FixedQ16, AttachmentOverflowScore)          \
  X(FixedQ16, AttachmentOverflowScorePerSecond) \
  X(FixedQ16, AttachmentFlowScore)              \
  X(FixedQ16, WagonDistanceWeight)              \
  X(FixedQ16, UnloadScoreBase)                  \
  X(FixedQ16, UnloadScorePerFill)               \
  X(FixedQ16, LoadScoreBase)                    \
  X(FixedQ16, LoadScorePerFill)                 \
  X(FixedQ16, WagonShareWeight)                 \
  X(FixedQ16, MarketScorePerFill)               \
  X(FixedQ16, ParkingCrowdWeight)               \
  X(FixedQ16, ParkingFarScore)                  \
  X(FixedQ16, ParkingDistanceWeight)            \
  X(FixedQ16, ParkingNearDistance)              \
  X(FixedQ16, ScannerSampleCount)               \
  X(FixedQ16, ScannerDwellTime)                 \
  X(FixedQ16, ScannerFindPoint)                 \
  X(FixedQ16, ScannerSpeed)                     \
  X(FixedQ16, ScannerWanderX)                   \
  X(FixedQ16, ScannerWanderY)                   \
  X(FixedQ16, ScannerMinHop)                    \
  X(FixedQ16, ScannerStoreRadius)               \
  X(FixedQ16, ScannerLavaRange)                 \
  X(FixedQ16, ScannerFindsBuriedItems)          \
  X(FixedQ16, ScannerFindsArtifacts)            \
  X(FixedQ16, ScannerStartDelay)                \
  X(FixedQ16, ScannerPrice)                     \
  X(FixedQ16, ScannerDepthMargin)               \
  X(FixedQ16, RevealPriceBase)                  \
  X(FixedQ16, RevealRadiusBase)                 \
  X(FixedQ16, RevealPriceRadiusFactor)          \
  X(FixedQ16, RevealRadiusPerAmount)            \
  X(FixedQ16, RevealRadiusMax)                  \
  X(FixedQ16, MarkerDisturbanceDecay)           \
  X(FixedQ16, MarkerDisturbanceStepMax)         \
  X(FixedQ16, MarkerDisturbancePerDistance)     \
  X(FixedQ16, MarkerDisturbanceLimit)           \
  X(FixedQ16, MarkerSettleScale)                \
  X(FixedQ16, RevealPriceExponent)              \
  X(FixedQ16, RevealLifetime)                   \
  X(FixedQ16, RevealStrength)                   \
  X(FixedQ16, RevealInterval)                   \
  X(FixedQ16, MarketInset)                      \
  X(Q16Array, MinMarketPrices)                  \
  X(FixedQ16, MarketUptakeRate)                 \
  X(FixedQ16, MarketReferenceUptake)            \
  X(Q16Array, PremiumLowValues)                 \
  X(Q16Array, PremiumLowThresholds)             \
  X(Q16Array, PremiumHighValues)                \
  X(Q16Array, PremiumHighThresholds)            \
  X(FixedQ16, MarketInletDepth)                 \
  X(FixedQ16, MarketInletRevealRadius)          \
  X(FixedQ16, MarketInletRevealStrength)        \
  X(IntArray, MarketHasInlet)                   \
  X(int32_t, OfferStartAmount)                  \
  X(int32_t, OfferStep)                         \
  X(FixedQ16, DepositGrowthFactor)              \
  X(FixedQ16, NodeMeterDecay)                   \
  X(FixedQ16, NodeMeterGrowth)                  \
  X(FixedQ16, NodeDrawSwitchDelay)              \
  X(FixedQ16, MeterLinkLossPerLength)           \
  X(FixedQ16, MeterTransferThreshold)           \
  X(FixedQ16, MeterTransferRate)                \
  X(FixedQ16, MeterFlowFactor)                  \
  X(FixedQ16, ConversionMeterCost)              \
  X(int32_t, ConversionMaxAmount)               \
  X(FixedQ16, ConversionFactor)                 \
  X(FixedQ16, ConversionInterval)               \
  X(FixedQ16, GrowthMeterKnee)                  \
  X(FixedQ16, GrowthMeterExponent)              \
  X(FixedQ16, DrawGrowthFactor)                 \
  X(FixedQ16, LavaDigLimit)                     \
  X(FixedQ16, TerrainCellSize)                  \
  X(FixedQ16, DepthStartFraction)               \
  X(FixedQ16, DepthRampPeriods)                 \
  X(FixedQ16, WalkerDistancePerPoint)           \
  X(FixedQ16, WalkerStoreDepthFraction)         \
  X(FixedQ16, WalkerPointsMin)                  \
  X(FixedQ16, WalkerPointsMax)                  \
  X(int32_t, WalkerExtraPointsMin)              \
  X(int32_t, WalkerExtraPointsMax)              \
  X(FixedQ16, WalkerTargetSpread)               \
  X(FixedQ16, WalkerPointsWithoutStore)         \
  X(FixedQ16, WalkerWobbleBase)                 \
  X(FixedQ16, WalkerWobbleScale)                \
  X(FixedQ16, WalkerWobblePerDistance)          \
  X(FixedQ16, WalkerEdgeMarginBase)             \
  X(FixedQ16, WalkerEdgeMarginPerPoint)         \
  X(FixedQ16, WalkerWaitScale)                  \
  X(FixedQ16, WalkerSpeed)                      \
  X(FixedQ16, WalkerPrice)                      \
  X(FixedQ16, WalkerDepthWeight)                \
  X(FixedQ16, WalkerDistanceWeight)             \
  X(FixedQ16, WalkerDepthExponent)              \
  X(FixedQ16, EndingWindow)                     \
  X(FixedQ16, RequestedEndingFactor)            \
  X(FixedQ16, EndingThresholdMin)               \
  X(FixedQ16, EndingThresholdMax)               \
  X(FixedQ16, SweepStart)                       \
  X(FixedQ16, SweepEnd)                         \
  X(FixedQ16, EndingRevealCount)                \
  X(FixedQ16, EndingRevealRadiusMin)            \
  X(FixedQ16, EndingRevealRadiusMax)            \
  X(FixedQ16, EndingSpreadRounds)               \
  X(FixedQ16, EndingSpreadStrength)             \
  X(FixedQ16, EndingRevealStrength)             \
  X(FixedQ16, SweepJitter)                      \
  X(FixedQ16, SweepRadiusMin)                   \
  X(FixedQ16, SweepRadiusMax)                   \
  X(FixedQ16, ContractShorteningFee)            \
  X(FixedQ16, FirstDepletionBonusValue)         \
  X(FixedQ16, SecondDepletionBonusValue)        \
  X(FixedQ16, NoSpillBonusValue)                \
  X(FixedQ16, ClearanceBonusValue)              \
  X(FixedQ16, LoanAmount)                       \
  X(FixedQ16, BaseInterestRate)                 \
  X(FixedQ16, InterestRateFactor)               \
  X(FixedQ16, ArtifactFindRadius)               \
  X(FixedQ16, BuriedItemFindRadius)             \
  X(int32_t, ExtensionCount)                    \
  X(FixedQ16, ExtensionDays)                    \
  X(FixedQ16, InitialWalkerCount)               \
  X(FixedQ16, BuriedItemRevealRadius)           \
  X(FixedQ16, ArtifactRevealRadius)             \
  X(FixedQ16, BuriedItemRevealStrength)         \
  X(FixedQ16, ArtifactRevealStrength)

struct LevelConfig {
#define LEVEL_CONFIG_DECLARE(type, name) type name{};
  LEVEL_CONFIG_MEMBERS(LEVEL_CONFIG_DECLARE)
#undef LEVEL_CONFIG_DECLARE

  // Reads a configuration from a JSON object whose keys are member names; keys that name no
  // member are ignored (the text also carries members only the front end reads) and members
  // without a key stay zero. FixedQ16 members take JSON numbers inside the FixedQ16 range,
  // truncated toward zero; int32 members whole numbers in the 32-bit range (3.0 counts as 3);
  // arrays at most LevelConfigLimits::MaxArrayLength such numbers. Malformed text, a value of
  // the wrong type or range, or a configuration that Validate refuses (with the default market
  // count) throws LevelConfigException naming the member.
  static LevelConfig FromJson(std::string_view text);
  // The same from an object already parsed (a recorded level holds its configuration so).
  static LevelConfig FromJsonObject(const nlohmann::ordered_json& object);

  // Throws LevelConfigException, naming the member, for a configuration the simulation cannot
  // run with marketCount markets (level_config_validation.cpp lists the rules). Called by
  // FromJson, and again by the simulation once modifiers have run.
  static void Validate(const LevelConfig& config, int32_t marketCount);

  friend bool operator==(const LevelConfig&, const LevelConfig&) = default;
};

// The members by name, for the property modifiers and the configuration overrides
// (level_fields.cpp).
const FieldTable<LevelConfig>& GetFieldTable(std::type_identity<LevelConfig>);

}  // namespace simulation
