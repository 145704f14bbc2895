#pragma once

// ObjectPlacementGenerator: the seeded generation that fills a new level state with its rock
// clusters, lava wells, deposits of both kinds, buried item, artifact and markets.
//
// Recorded levels are rebuilt from their seed and replayed, so the order of the steps, the
// order of the draws inside each step, the form of each draw and every arithmetic step are
// fixed: one more or one fewer draw changes every level. All draws come from a generator of
// the generation's own, created from the set-up's seed; the level state's generator is not
// touched.
//
// Draw forms: "draw" is LcgRandom::NextFixed, "index" LcgRandom::RangeInt (one step each);
// "pick" is Random::PickFromIntList (two steps); "step" is LcgRandom::Step.
//
// Generate is the entry point. The step operations are public so that tests can run one step
// on a prepared state; they assume inputs that ValidateInputs accepts.

#include <cstdint>
#include <optional>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/lcg_random.h"
#include "simulation/model/fixed_segment.h"
#include "simulation/model/fixed_triangle.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class LevelState;
class ObservableStore;
struct LevelConfig;
struct LevelDefinition;
struct LevelSetup;

class ObjectPlacementGenerator {
 public:
  ObjectPlacementGenerator() = delete;

  // --- limits, chosen here once ---
  //
  // The candidate centre of a deposit is redrawn while it lies in one of the two excluded
  // upper corners. A level whose whole centre range is excluded would redraw for ever, so an
  // attempt takes at most this many (x, y) pairs; when all of them are excluded the attempt
  // ends as if the centre had no room (the store loop still ends through the target's decay).
  // A level where even 95 % of the range is excluded passes this bound with probability
  // 1 - 5e-23, so no playable level is changed by it.
  static constexpr int32_t kMaxCentreDraws = 1000;
  // The store loops end when the target, multiplied by 0.9995 on every attempt, falls to what
  // was placed. That takes at most 73 267 attempts (from the largest target, INT32_MAX units,
  // down to 0) as long as placed never falls, but a negative capacity (a negative density in
  // the configuration) makes placed fall and the loop would never end. Above the longest
  // decay, so it cuts only loops that would not end.
  static constexpr int32_t kMaxStoreAttempts = 100000;
  // Most points of one cluster generation: RockClusterCount x (1 + RockExtensionsPerCluster)
  // for the rocks, and 1 + LavaExtensions for a lava well. Also the most points of all lava
  // wells together, LavaWellCount x (1 + LavaExtensions). The extension index is drawn between
  // FixedQ16 whole numbers, which end at 32767, and the cap keeps set-ups from the online
  // service from sizing allocations of gigabytes (a level uses some dozens of points).
  static constexpr int32_t kMaxClusterPoints = 32767;
  // Most lava wells tried: each attempt is tested against every well already placed.
  static constexpr int32_t kMaxLavaWellCount = 1024;
  // Most outline points of one deposit (a level uses 6 to 12) and the fewest that make an
  // outline polygon (the angle step also divides by the count).
  static constexpr int32_t kMaxOutlinePoints = 4096;
  static constexpr int32_t kMinOutlinePoints = 3;
  // Most markets and most price waves per market (a level has two markets of three waves).
  static constexpr int32_t kMaxMarketCount = 1024;
  static constexpr int32_t kMaxMarketWaveCount = 1024;

  // The first-kind store target's decay per attempt: 0.9995 in Q32.32.
  static constexpr FixedQ32 kTargetDecay = FixedQ32::FromRaw(4292819712);

  // Stores the definition and the set-up in the state. A set-up with IsGenerated set only
  // marks the state as generated and returns its Seed: nothing is drawn or placed and the
  // money is left alone. Otherwise sets the money to StartMoney, runs the steps in their
  // order (rocks, lava, first-kind stores, second-kind stores, buried item, artifact, markets),
  // marks the state as generated and returns the generation generator's State.
  //
  // Inputs that would make the generation undefined or unbounded throw std::invalid_argument
  // (see ValidateInputs) before the state is changed. They are checked after the IsGenerated
  // shortcut, which reads nothing but the seed, so a set-up that is already generated is
  // never refused.
  static uint64_t Generate(LevelState& state, const LevelConfig& config,
                           const LevelDefinition& definition, const LevelSetup& setup);

  // Throws std::invalid_argument, naming the field, for: negative counts (MarketCount,
  // MarketWaveCount, ArtifactAttempts, LavaAttempts, RockExtensionsPerCluster, and the
  // set-up's RockClusterCount and LavaWellCount); LavaExtensions below 1 while lava wells are
  // requested (a cluster without pieces); an empty OutlinePointCounts or an entry outside
  // kMinOutlinePoints..kMaxOutlinePoints while deposits are requested; and counts beyond the
  // limits above.
  static void ValidateInputs(const LevelDefinition& definition, const LevelSetup& setup);

  // Draws the Outline and the Variant of one deposit. Throws std::logic_error when the
  // deposit already has an outline and std::invalid_argument when OutlinePointCounts is not
  // usable (as ValidateInputs); in both cases nothing is drawn.
  static void GenerateStoreOutline(ObservableStore& store, const LevelDefinition& definition,
                                   LcgRandom& random);

  // --- the steps ---

  // The eleven shape values of a cluster generation.
  struct ClusterShape {
    FixedQ16 Margin;
    FixedQ16 MinY;
    FixedQ16 StepMin;
    FixedQ16 StepMax;
    FixedQ16 JitterYMin;
    FixedQ16 JitterYMax;
    FixedQ16 JitterXMin;
    FixedQ16 JitterXMax;
    FixedQ16 HalfHeightMin;
    FixedQ16 HalfHeightMax;
    FixedQ16 HalfHeightFloor;
  };
  static ClusterShape RockShape(const LevelDefinition& definition);
  static ClusterShape LavaShape(const LevelDefinition& definition);

  // The clusters that received at least one extension, each a list of triangles, in cluster
  // order, and the outline segments of all clusters.
  struct ClusterSet {
    std::vector<std::vector<FixedTriangle>> Clusters;
    std::vector<FixedSegment> Segments;
  };
  // clusterCount chains of points, each started at a random point, extended
  // clusterCount x extensionCount times at an end of a random cluster (weighted by its number
  // of points), then turned into a strip of two triangles per pair of neighbours. Throws
  // std::invalid_argument for negative counts or more than kMaxClusterPoints points.
  static ClusterSet GenerateClusters(const LevelConfig& config, LcgRandom& random,
                                     int32_t clusterCount, int32_t extensionCount,
                                     const ClusterShape& shape);

  // Nothing (and no draw) for RockClusterCount 0; otherwise one RockWell per cluster with
  // pieces.
  static void GenerateRockWells(LevelState& state, const LevelConfig& config,
                                const LevelDefinition& definition, const LevelSetup& setup,
                                LcgRandom& random);
  // LavaWellCount wells, each placed at the first of LavaAttempts candidates that overlaps no
  // lava well already placed, or skipped. An accepted well carves the rock pieces it overlaps
  // (emptied rock wells leave the list) and its pieces are split in two along their longest
  // side.
  static void GenerateLavaWells(LevelState& state, const LevelConfig& config,
                                const LevelDefinition& definition, const LevelSetup& setup,
                                LcgRandom& random);
  // The start store (when the set-up asks for it), then deposits full of the first kind until
  // they hold FirstStoreAmount or the decaying target ends the loop.
  static void GenerateFirstKindStores(LevelState& state, const LevelConfig& config,
                                      const LevelDefinition& definition, const LevelSetup& setup,
                                      LcgRandom& random);
  // Deposits full of the second kind until they hold SecondStoreAmount or the target's decay
  // ends the loop.
  static void GenerateSecondKindStores(LevelState& state, const LevelConfig& config,
                                       const LevelDefinition& definition, const LevelSetup& setup,
                                       LcgRandom& random);
  static void GenerateBuriedItems(LevelState& state, const LevelConfig& config,
                                  const LevelDefinition& definition, const LevelSetup& setup,
                                  LcgRandom& random);
  // When the set-up names an artifact: the first of ArtifactAttempts candidates clear of lava
  // with more room than ArtifactFindRadius, else the last candidate drawn ((0, 0) when none).
  static void GenerateArtifacts(LevelState& state, const LevelConfig& config,
                                const LevelDefinition& definition, const LevelSetup& setup,
                                LcgRandom& random);
  // MarketCount markets with MarketWaveCount waves; the first two at the level's edges.
  static void GenerateMarkets(LevelState& state, const LevelConfig& config,
                              const LevelDefinition& definition, LcgRandom& random);

  // --- the placement rules ---

  // The distance to the nearest level edge times StoreSpacingFactor, limited by the distance
  // to every deposit's rim (distance to its centre minus its radius).
  static FixedQ16 MaxRadiusAt(const LevelState& state, const LevelConfig& config,
                              const LevelDefinition& definition, FixedVector2 point);
  // Some lava well's box overlaps the circle and one of its pieces contains the point or has a
  // corner nearer than radius.
  static bool TouchesLava(const LevelState& state, FixedVector2 point, FixedQ16 radius);
  // A candidate centre: x across the level within StoreMargin of its edges, y from StoreMargin
  // to upper, redrawn while it lies in an excluded upper corner; nullopt when kMaxCentreDraws
  // pairs all did.
  static std::optional<FixedVector2> DrawStoreCentre(const LevelConfig& config,
                                                     const LevelDefinition& definition,
                                                     LcgRandom& random, FixedQ16 upper);
};

}  // namespace simulation
