/*
 * Fills a level state with rock, lava, deposits, a buried item, an artifact and markets, all drawn
 * from one seeded random stream. Generate checks the definition and setup, then runs the steps in
 * a fixed order, because later steps read what earlier ones put into the state: lava cuts into
 * rock, deposits keep clear of lava and of each other, and the artifact looks for room between
 * them. Rock and lava share one chain builder, and both kinds of deposit share one placement loop.
 * The same inputs repeat a level only while the order and number of draws stay unchanged.
 */
#include "simulation/model/object_placement_generator.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/core/random.h"
#include "simulation/model/artifact.h"
#include "simulation/model/buried_item.h"
#include "simulation/model/content_pair.h"
#include "simulation/model/geometry.h"
#include "simulation/model/lava_well.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/level_state.h"
#include "simulation/model/market.h"
#include "simulation/model/math_util.h"
#include "simulation/model/observable_store.h"
#include "simulation/model/rock_well.h"
#include "simulation/model/zone_bounds.h"

namespace simulation {

namespace {

using Generator = ObjectPlacementGenerator;

// The fixed ranges of the start store, near the surface in the middle of the level.
constexpr FixedQ16 kStartStoreHalfRangeX = FixedQ16::FromInt(250);
constexpr FixedQ16 kStartStoreMinY = FixedQ16::FromInt(70);
constexpr FixedQ16 kStartStoreMaxY = FixedQ16::FromInt(115);
constexpr FixedQ16 kStartStoreMinRadius = FixedQ16::FromInt(20);
constexpr FixedQ16 kStartStoreMaxRadius = FixedQ16::FromInt(45);
// Below this capacity of either kind a deposit is drawn with the smallest variant.
constexpr FixedQ32 kSmallVariantCapacity = FixedQ32::FromInt(150);
// The directions an extension can take along a chain: left, right.
constexpr int32_t kDirections[] = {-1, 1};

// Every refusal of an input value in this anonymous namespace and in ValidateInputs ends here, so
// callers see std::invalid_argument with the field name in front. Being noreturn, it lets the
// checks carry on without an else branch.
[[noreturn]] void RefusePlacement(const std::string& field, const std::string& reason) {
  throw std::invalid_argument(field + ": " + reason);
}

void RequireNonNegative(const char* field, int32_t value) {
  if (value < 0)
    RefusePlacement(field, "must not be negative (found " + std::to_string(value) + ")");
}

// Both bounds are inclusive and the first bad entry is the one reported. An empty list is refused
// as well, since an outline picks its point count from it.
void CheckOutlineCounts(std::span<const int32_t> counts) {
  if (counts.empty()) RefusePlacement("LevelDefinition.OutlinePointCounts", "is empty");
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (counts[i] < Generator::kMinOutlinePoints || counts[i] > Generator::kMaxOutlinePoints) {
      RefusePlacement("LevelDefinition.OutlinePointCounts",
                      "entry " + std::to_string(i) + " is " + std::to_string(counts[i]) +
                          ", outside " + std::to_string(Generator::kMinOutlinePoints) + " to " +
                          std::to_string(Generator::kMaxOutlinePoints));
    }
  }
}

FixedTriangle Triangle(FixedVector2 a, FixedVector2 b, FixedVector2 c) {
  return FixedTriangle(a.X, a.Y, b.X, b.Y, c.X, c.Y);
}

FixedSegment Segment(FixedVector2 a, FixedVector2 b) { return FixedSegment(a.X, a.Y, b.X, b.Y); }

// The two halves of a lava piece, cut from the middle of its longest side to the opposite
// corner. Ties go to the side A-B, then B-C.
std::pair<FixedTriangle, FixedTriangle> SplitPiece(const FixedTriangle& t) {
  // Squared lengths order the sides just as the lengths would, so no root is needed.
  const FixedQ32 ab = FixedVector2::SqrDistance(t.A, t.B);
  const FixedQ32 bc = FixedVector2::SqrDistance(t.B, t.C);
  const FixedQ32 ca = FixedVector2::SqrDistance(t.C, t.A);
  FixedVector2 a = t.A;
  FixedVector2 b = t.B;
  FixedVector2 c = t.C;
  // Whatever the case, a-b ends up as the longest side and c as the corner opposite. With squared
  // lengths AB 25, BC 25 and CA 9 the first case wins; C-A is taken only when it is strictly
  // longer than both others.
  if (ab >= bc && ab >= ca) {
    // A-B, opposite C.
  } else if (bc >= ca) {
    a = t.B;
    b = t.C;
    c = t.A;
  } else {
    a = t.C;
    b = t.A;
    c = t.B;
  }
  // The raw sums halved with truncation toward zero.
  const FixedVector2 m(FixedQ16::FromRaw(WrapAdd32(a.X.raw, b.X.raw) / 2),
                       FixedQ16::FromRaw(WrapAdd32(a.Y.raw, b.Y.raw) / 2));
  // Both halves use the same m, so they share the edge c-m exactly even after the midpoint has
  // been rounded.
  return {Triangle(c, a, m), Triangle(c, b, m)};
}

// Some piece of an existing lava well whose box overlaps the candidate's overlaps a candidate
// piece.
bool OverlapsPlacedLava(const LevelState& state, std::span<const FixedTriangle> candidate,
                        const ZoneBounds& box) {
  for (const LavaWell& well : state.LavaWells) {
    // The box test is cheap and spares the test of every placed piece against every candidate
    // piece.
    if (!Geometry::RectsOverlap(well.MinX, well.MaxX, well.MinY, well.MaxY, box.MinX, box.MaxX,
                                box.MinY, box.MaxY)) {
      continue;
    }
    for (const FixedTriangle& placed : well.Lavas) {
      for (const FixedTriangle& piece : candidate) {
        if (placed.Overlaps(piece)) return true;
      }
    }
  }
  return false;
}

// Removes the rock pieces that overlap a lava piece, and the rock wells left without pieces.
// The rock boxes keep their old values.
void CarveRocks(LevelState& state, std::span<const FixedTriangle> lava, const ZoneBounds& box) {
  // The header has no increment because erasing a well moves the next one into slot i, which then
  // has to be looked at in its turn.
  for (std::size_t i = 0; i < state.RockWells.size();) {
    RockWell& well = state.RockWells[i];
    if (!Geometry::RectsOverlap(well.MinX, well.MaxX, well.MinY, well.MaxY, box.MinX, box.MaxX,
                                box.MinY, box.MaxY)) {
      ++i;
      continue;
    }
    for (const FixedTriangle& piece : lava) {
      std::erase_if(well.Rocks,
                    [&piece](const FixedTriangle& rock) { return rock.Overlaps(piece); });
    }
    if (well.Rocks.empty()) {
      // The reference well no longer stands for the tested well after this erase, so nothing may
      // use it below.
      state.RockWells.erase(state.RockWells.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
}

// A store full of one kind of content, its outline drawn, added to the state.
const ObservableStore& AddFullStore(LevelState& state, const LevelConfig& config,
                                    const LevelDefinition& definition, LcgRandom& random,
                                    FixedVector2 centre, FixedQ16 radius, bool firstKind) {
  auto store = std::make_unique<ObservableStore>(config, centre, radius);
  store->Contents = firstKind ? ContentPair::FromFirst(store->Capacity.First)
                              : ContentPair::FromSecond(store->Capacity.Second);
  // Both values start equal, so a comparison of the two shows no change for a new store.
  store->PreviousContents = store->Contents;
  // The outline step reads the store's position, radius and capacity, so it has to follow the
  // construction. If it throws, the store has not yet been added to the state.
  Generator::GenerateStoreOutline(*store, definition, random);
  state.Stores.push_back(std::move(store));
  // The reference points at the object owned by the unique_ptr, so it survives later growth of the
  // vector, though not removal of the store.
  return *state.Stores.back();
}

// The store loop shared by both kinds. Each attempt lowers the target by 0.9995, whether it
// places a deposit or not, so the loop ends once the target falls to what was placed; the
// attempt bound ends it where placed falls too (negative capacities).
void PlaceStores(LevelState& state, const LevelConfig& config, const LevelDefinition& definition,
                 LcgRandom& random, FixedQ32 target, FixedQ16 largestRadius, FixedQ16 minRadius,
                 bool firstKind, bool shallow) {
  FixedQ32 placed = FixedQ32::Zero;
  // A worked run: with a target of 1000, the first attempt lowers it to 999.5. If that attempt
  // places 600, the loop goes on, and about 1020 further failures bring the target down to 600 and
  // end it, unless the attempt bound comes first. The last deposit is not trimmed, so the total
  // can also end above the target.
  for (int32_t attempt = 0; placed < target && attempt < Generator::kMaxStoreAttempts; ++attempt) {
    target = FixedQ32::Mul(target, Generator::kTargetDecay);
    FixedQ16 upper = config.Depth - definition.StoreMargin;
    // The shallow limit holds only until the state has a deposit. A start store counts as one, so
    // with a start store this limit has no effect.
    if (shallow && state.Stores.empty()) {
      upper = MathUtil::Min(upper, FixedQ16::Mul(config.DepthStartFraction, config.Depth));
    }
    const std::optional<FixedVector2> centre =
        Generator::DrawStoreCentre(config, definition, random, upper);
    if (!centre) continue;
    const FixedQ16 room = Generator::MaxRadiusAt(state, config, definition, *centre);
    // A cramped centre is given up before the radius is drawn, so it uses up the attempt but no
    // radius draw.
    if (room < minRadius) continue;
    // Capping by room keeps the circle from reaching into a neighbour, and capping by
    // largestRadius keeps one deposit from growing far beyond the wanted amount.
    const FixedQ16 radius = random.NextFixed(minRadius, MathUtil::Min(largestRadius, room));
    // The lava test needs the final radius, so it comes after that draw. A rejection here has
    // already advanced the stream.
    if (Generator::TouchesLava(state, *centre, radius)) continue;
    const ObservableStore& store =
        AddFullStore(state, config, definition, random, *centre, radius, firstKind);
    placed += firstKind ? store.Capacity.First : store.Capacity.Second;
  }
}

}  // namespace

// Returns the state of the random stream after the last draw, or the unchanged seed when the setup
// is marked as generated.
uint64_t ObjectPlacementGenerator::Generate(LevelState& state, const LevelConfig& config,
                                            const LevelDefinition& definition,
                                            const LevelSetup& setup) {
  // A setup already marked as generated is only recorded: no check runs, nothing is drawn and no
  // objects are added to the state.
  if (setup.IsGenerated) {
    state.Definition = definition;
    state.Setup = setup;
    state.IsGenerated = true;
    return setup.Seed;
  }
  // The checks come before the first write, so a refused definition or setup leaves the state as
  // it was.
  ValidateInputs(definition, setup);
  state.Definition = definition;
  state.Setup = setup;

  LcgRandom random = LcgRandom::Create(setup.Seed);
  state.Money = FixedQ32::FromInt(setup.StartMoney);
  // Each step continues the same stream, so one more or one fewer draw in a step shifts everything
  // after it. The order also carries data: CarveRocks needs the rocks in place, TouchesLava needs
  // the lava wells, and MaxRadiusAt needs the deposits placed so far.
  GenerateRockWells(state, config, definition, setup, random);
  GenerateLavaWells(state, config, definition, setup, random);
  GenerateFirstKindStores(state, config, definition, setup, random);
  GenerateSecondKindStores(state, config, definition, setup, random);
  GenerateBuriedItems(state, config, definition, setup, random);
  GenerateArtifacts(state, config, definition, setup, random);
  GenerateMarkets(state, config, definition, random);
  state.IsGenerated = true;
  // The state lies below the modulus, so it is never negative.
  return static_cast<uint64_t>(random.State());
}

// Zero counts pass and simply switch a step off. The upper limits bound the work and memory that
// the later steps can ask for.
void ObjectPlacementGenerator::ValidateInputs(const LevelDefinition& definition,
                                              const LevelSetup& setup) {
  RequireNonNegative("LevelDefinition.MarketCount", definition.MarketCount);
  RequireNonNegative("LevelDefinition.MarketWaveCount", definition.MarketWaveCount);
  RequireNonNegative("LevelDefinition.ArtifactAttempts", definition.ArtifactAttempts);
  RequireNonNegative("LevelDefinition.LavaAttempts", definition.LavaAttempts);
  RequireNonNegative("LevelDefinition.RockExtensionsPerCluster",
                     definition.RockExtensionsPerCluster);
  RequireNonNegative("LevelSetup.RockClusterCount", setup.RockClusterCount);
  RequireNonNegative("LevelSetup.LavaWellCount", setup.LavaWellCount);

  // The product is taken in 64 bits so that large counts cannot wrap and slip under the limit. For
  // example, 100 clusters with 4 extensions each make 100 * (1 + 4) = 500 points.
  const int64_t rockPoints =
      int64_t{setup.RockClusterCount} * (1 + int64_t{definition.RockExtensionsPerCluster});
  if (rockPoints > kMaxClusterPoints) {
    RefusePlacement("LevelSetup.RockClusterCount",
                    std::to_string(setup.RockClusterCount) + " clusters of 1 + " +
                        std::to_string(definition.RockExtensionsPerCluster) +
                        " (LevelDefinition.RockExtensionsPerCluster) points exceed " +
                        std::to_string(kMaxClusterPoints) + " points");
  }

  // The extension count matters only when wells are wanted. It must be at least 1 then, because a
  // chain of a single point has no neighbour to form pieces with.
  if (setup.LavaWellCount > 0) {
    if (definition.LavaExtensions < 1) {
      RefusePlacement("LevelDefinition.LavaExtensions",
                      "must be at least 1 while LevelSetup.LavaWellCount is above 0 (found " +
                          std::to_string(definition.LavaExtensions) + ")");
    }
    if (setup.LavaWellCount > kMaxLavaWellCount) {
      RefusePlacement("LevelSetup.LavaWellCount", std::to_string(setup.LavaWellCount) +
                                                      " exceeds " +
                                                      std::to_string(kMaxLavaWellCount) + " wells");
    }
    // GenerateLavaWells builds one chain per call, so the check inside GenerateClusters sees a
    // single well. This one bounds the points of all wells together, counting one attempt for
    // each.
    const int64_t lavaPoints =
        int64_t{setup.LavaWellCount} * (1 + int64_t{definition.LavaExtensions});
    if (lavaPoints > kMaxClusterPoints) {
      RefusePlacement("LevelDefinition.LavaExtensions",
                      std::to_string(setup.LavaWellCount) +
                          " wells (LevelSetup.LavaWellCount) of 1 + " +
                          std::to_string(definition.LavaExtensions) + " points exceed " +
                          std::to_string(kMaxClusterPoints) + " points");
    }
  }

  // These are the conditions under which a store can be drawn; amounts of 0 or less place none, so
  // the outline list may then be empty.
  if (setup.HasStartStore || setup.FirstStoreAmount > 0 || setup.SecondStoreAmount > 0) {
    CheckOutlineCounts(definition.OutlinePointCounts);
  }

  if (definition.MarketCount > kMaxMarketCount) {
    RefusePlacement(
        "LevelDefinition.MarketCount",
        std::to_string(definition.MarketCount) + " exceeds " + std::to_string(kMaxMarketCount));
  }
  // The wave count sizes each market, so its upper limit is of no concern when there are no
  // markets.
  if (definition.MarketCount >= 1 && definition.MarketWaveCount > kMaxMarketWaveCount) {
    RefusePlacement("LevelDefinition.MarketWaveCount", std::to_string(definition.MarketWaveCount) +
                                                           " exceeds " +
                                                           std::to_string(kMaxMarketWaveCount));
  }
}

// Draws the polygon and the variant of a store. The order of draws is the point count, the start
// angle, a jitter and a radius factor for each point, then the variant.
void ObjectPlacementGenerator::GenerateStoreOutline(ObservableStore& store,
                                                    const LevelDefinition& definition,
                                                    LcgRandom& random) {
  // An outline is drawn once per store; a second call is treated as a programming error and throws
  // before it touches the stream.
  if (!store.Outline.empty()) {
    throw std::logic_error("ObjectPlacementGenerator::GenerateStoreOutline: the store at " +
                           store.Position.ToString() + " already has an outline");
  }
  // Checked here too because this method can be called without going through Generate, and n is
  // used as a divisor below.
  CheckOutlineCounts(definition.OutlinePointCounts);

  const int32_t n = Random::PickFromIntList(random, definition.OutlinePointCounts);
  const FixedQ16 start = random.NextFixed(definition.OutlineAngleMin, definition.OutlineAngleMax);
  // One point's share of the full turn.
  const FixedQ16 share = FixedQ16::FromRaw(FixedQ16::TwoPi.raw / n);
  std::vector<FixedVector2> outline;
  outline.reserve(static_cast<std::size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    const FixedQ16 jitter =
        random.NextFixed(-definition.OutlineAngleJitter, definition.OutlineAngleJitter);
    // With n = 8 a share is 45 degrees, so point 2 with a jitter of 0.1 lies 2.1 * 45 = 94.5
    // degrees past the start. Neighbouring points keep their angular order while the jitter stays
    // below half a share.
    const FixedQ16 angle = start + FixedQ16::Mul(FixedQ16::FromInt(i) + jitter, share);
    // The factor goes no higher than 1, so the points stay within the store's radius, apart from
    // rounding. The spacing and lava tests, which work with the circle, therefore also cover the
    // outline.
    const FixedQ16 f = random.NextFixed(definition.OutlineRadiusMin, FixedQ16::One);
    // Taking off half a turn brings angles that run from about zero to a full turn to a range
    // around zero. It only rotates the whole outline.
    const FixedQ16 turned = angle - FixedQ16::Pi;
    // Sine and cosine are rounded in fixed point, so the vector is brought back to unit length
    // before it is scaled.
    const FixedVector2 direction =
        FixedVector2(FixedQ16::Cos(turned), FixedQ16::Sin(turned)).Normalized();
    outline.push_back(store.Position + direction * FixedQ16::Mul(f, store.Radius));
  }
  store.Outline = std::move(outline);

  // One low capacity is enough: 400 of the first and 100 of the second still gives the smallest
  // variant.
  if (store.Capacity.First < kSmallVariantCapacity ||
      store.Capacity.Second < kSmallVariantCapacity) {
    store.Variant = definition.StoreVariantMin;
    // Stands in for the variant draw of the other branch, so the stream moves on in both cases.
    random.Step();
  } else {
    store.Variant =
        FixedQ16::FromInt(random.RangeInt(definition.StoreVariantMin, definition.StoreVariantMax));
  }
}

// The values are matched to the ClusterShape fields by position, and the Y jitter comes before the
// X jitter. Swapping two of them would still compile, so a change to the field order must be
// repeated here and in LavaShape.
ObjectPlacementGenerator::ClusterShape ObjectPlacementGenerator::RockShape(
    const LevelDefinition& d) {
  return {d.RockMargin,        d.RockMinY,          d.RockStepMin,        d.RockStepMax,
          d.RockJitterYMin,    d.RockJitterYMax,    d.RockJitterXMin,     d.RockJitterXMax,
          d.RockHalfHeightMin, d.RockHalfHeightMax, d.RockHalfHeightFloor};
}

ObjectPlacementGenerator::ClusterShape ObjectPlacementGenerator::LavaShape(
    const LevelDefinition& d) {
  return {d.LavaMargin,        d.LavaMinY,          d.LavaStepMin,        d.LavaStepMax,
          d.LavaJitterYMin,    d.LavaJitterYMax,    d.LavaJitterXMin,     d.LavaJitterXMax,
          d.LavaHalfHeightMin, d.LavaHalfHeightMax, d.LavaHalfHeightFloor};
}

// Builds chains of points and turns each link between neighbours into two triangles. The
// extensions are a common pool, not a quota per cluster: 2 clusters with 3 extensions each make 8
// points, which could end as chains of 1 and 7. The second then has 6 links and 12 triangles, and
// the first yields nothing.
ObjectPlacementGenerator::ClusterSet ObjectPlacementGenerator::GenerateClusters(
    const LevelConfig& config, LcgRandom& random, int32_t clusterCount, int32_t extensionCount,
    const ClusterShape& shape) {
  if (clusterCount < 0 || extensionCount < 0) {
    throw std::invalid_argument("ObjectPlacementGenerator::GenerateClusters: negative count (" +
                                std::to_string(clusterCount) + " clusters, " +
                                std::to_string(extensionCount) + " extensions)");
  }
  const int64_t extensions = int64_t{clusterCount} * extensionCount;
  // The sum is 64 bits wide, and the limit also keeps the point indices small enough for the
  // FixedQ16 bounds of the index draw below.
  if (clusterCount + extensions > kMaxClusterPoints) {
    throw std::invalid_argument(
        "ObjectPlacementGenerator::GenerateClusters: " + std::to_string(clusterCount) +
        " clusters of 1 + " + std::to_string(extensionCount) + " points exceed " +
        std::to_string(kMaxClusterPoints) + " points");
  }

  // Left and Right are indices into points, with -1 where the chain ends. HalfHeight is the upper
  // limit for the two height draws made later, not a final height.
  struct Point {
    FixedQ16 X;
    FixedQ16 Y;
    int32_t Left = -1;
    int32_t Right = -1;
    FixedQ16 HalfHeight;
    int32_t Cluster = 0;
    FixedVector2 Top;
    FixedVector2 Bottom;
  };
  std::vector<Point> points;
  points.reserve(static_cast<std::size_t>(clusterCount + extensions));
  const auto count = static_cast<std::size_t>(clusterCount);
  std::vector<std::vector<FixedTriangle>> pieces(count);
  // The two ends of each cluster's chain. A cluster starts as one point and grows only at the
  // ends of its chain, so all its points form one chain, and following the links from any of
  // them in a direction ends at that end of the chain: keeping the ends spares the walk.
  std::vector<int32_t> leftEnd(count);
  std::vector<int32_t> rightEnd(count);

  for (int32_t c = 0; c < clusterCount; ++c) {
    Point p;
    // The margins bind only this first point of a cluster. Extensions start from a chain end and
    // are not clamped, so a long chain can reach past them.
    p.X = random.NextFixed(-config.HalfWidth + shape.Margin, config.HalfWidth - shape.Margin);
    p.Y = random.NextFixed(shape.MinY, config.Depth - shape.Margin);
    p.HalfHeight = random.NextFixed(shape.HalfHeightMin, shape.HalfHeightMax);
    p.Cluster = c;
    const auto index = static_cast<int32_t>(points.size());
    leftEnd[static_cast<std::size_t>(c)] = index;
    rightEnd[static_cast<std::size_t>(c)] = index;
    points.push_back(p);
  }

  for (int64_t k = 0; k < extensions; ++k) {
    const auto last = static_cast<int32_t>(points.size()) - 1;
    // The draw runs over all points so far and serves only to choose a cluster, so longer chains
    // tend to grow faster: with chains of 3 and 1 points, the first owns three of the four
    // indices.
    const int32_t t = random.RangeInt(FixedQ16::Zero, FixedQ16::FromInt(last));
    if (t < 0 || t > last) {
      // RangeInt stays within its bounds while they are FixedQ16 whole numbers, which the
      // point cap guarantees.
      throw std::logic_error("ObjectPlacementGenerator::GenerateClusters: extension index " +
                             std::to_string(t) + " outside 0.." + std::to_string(last));
    }
    const int32_t d = Random::PickFromIntList(random, kDirections);
    const auto cluster = static_cast<std::size_t>(points[static_cast<std::size_t>(t)].Cluster);
    // Growth goes on from the end of the chain and not from the drawn point, so the chain never
    // branches.
    const int32_t e = d < 0 ? leftEnd[cluster] : rightEnd[cluster];
    Point p;
    // The sign of d turns the step to the left or right: from X 100 with a step of 30, the new
    // point lies at 70 or 130.
    p.X =
        points[static_cast<std::size_t>(e)].X + d * random.NextFixed(shape.StepMin, shape.StepMax);
    p.Y = points[static_cast<std::size_t>(e)].Y +
          random.NextFixed(shape.JitterYMin, shape.JitterYMax);
    p.HalfHeight = random.NextFixed(shape.HalfHeightMin, shape.HalfHeightMax);
    p.Cluster = static_cast<int32_t>(cluster);
    const auto index = static_cast<int32_t>(points.size());
    // The old end is linked to the new point, which becomes the end on that side. The links of p
    // must be set before push_back, which stores a copy.
    if (d < 0) {
      points[static_cast<std::size_t>(e)].Left = index;
      p.Right = e;
      leftEnd[cluster] = index;
    } else {
      points[static_cast<std::size_t>(e)].Right = index;
      p.Left = e;
      rightEnd[cluster] = index;
    }
    points.push_back(p);
  }

  // The outline heights are drawn in a separate pass once all chains are complete. Y grows with
  // depth, so the top subtracts its height and the bottom adds one, each drawn between the floor
  // and the point's own HalfHeight.
  for (Point& p : points) {
    const FixedQ16 topX = p.X + random.NextFixed(shape.JitterXMin, shape.JitterXMax);
    const FixedQ16 topY = p.Y - random.NextFixed(shape.HalfHeightFloor, p.HalfHeight);
    const FixedQ16 bottomX = p.X + random.NextFixed(shape.JitterXMin, shape.JitterXMax);
    const FixedQ16 bottomY = p.Y + random.NextFixed(shape.HalfHeightFloor, p.HalfHeight);
    p.Top = FixedVector2(topX, topY);
    p.Bottom = FixedVector2(bottomX, bottomY);
  }

  ClusterSet set;
  for (const Point& p : points) {
    // A link is handled once, from its left point; the right end of a chain has none to handle. A
    // chain of 4 points gives 3 links, hence 6 triangles and 6 segments.
    if (p.Right < 0) continue;
    const Point& r = points[static_cast<std::size_t>(p.Right)];
    std::vector<FixedTriangle>& list = pieces[static_cast<std::size_t>(p.Cluster)];
    // The two triangles share the diagonal from r.Bottom to p.Top and together fill the strip
    // between the two points.
    list.push_back(Triangle(r.Bottom, p.Top, p.Bottom));
    list.push_back(Triangle(r.Bottom, p.Top, r.Top));
    // Only the lower and upper edges are kept as segments, not the upright sides. They go into one
    // list for all clusters, so they can be assigned to a well only when a single cluster was
    // built.
    set.Segments.push_back(Segment(r.Bottom, p.Bottom));
    set.Segments.push_back(Segment(r.Top, p.Top));
  }
  for (std::vector<FixedTriangle>& list : pieces) {
    // Clusters that received no extension are dropped, so the result can be shorter than
    // clusterCount and its indices need not match the cluster numbers.
    if (!list.empty()) set.Clusters.push_back(std::move(list));
  }
  return set;
}

void ObjectPlacementGenerator::GenerateRockWells(LevelState& state, const LevelConfig& config,
                                                 const LevelDefinition& definition,
                                                 const LevelSetup& setup, LcgRandom& random) {
  if (setup.RockClusterCount == 0) return;
  ClusterSet set = GenerateClusters(config, random, setup.RockClusterCount,
                                    definition.RockExtensionsPerCluster, RockShape(definition));
  // Rock clusters are taken as they come, with no overlap test between them, and their segments
  // are not used.
  for (std::vector<FixedTriangle>& rocks : set.Clusters) {
    state.RockWells.emplace_back(std::move(rocks));
  }
}

// Each well gets its own LavaAttempts tries. One that finds no free spot is left out, so
// LavaWellCount is an upper limit for the wells placed.
void ObjectPlacementGenerator::GenerateLavaWells(LevelState& state, const LevelConfig& config,
                                                 const LevelDefinition& definition,
                                                 const LevelSetup& setup, LcgRandom& random) {
  const ClusterShape shape = LavaShape(definition);
  for (int32_t well = 0; well < setup.LavaWellCount; ++well) {
    for (int32_t attempt = 0; attempt < definition.LavaAttempts; ++attempt) {
      ClusterSet set = GenerateClusters(config, random, 1, definition.LavaExtensions, shape);
      // Without extensions the cluster has no pieces and there is no candidate (ValidateInputs
      // refuses such a definition).
      if (set.Clusters.empty()) continue;
      const std::vector<FixedTriangle>& candidate = set.Clusters.front();
      const ZoneBounds box = ZoneBounds::Of(candidate);
      // The overlap test must precede the carving, or a rejected candidate would already have
      // removed rock.
      if (OverlapsPlacedLava(state, candidate, box)) continue;
      CarveRocks(state, candidate, box);
      std::vector<FixedTriangle> lavas;
      lavas.reserve(candidate.size() * 2);
      // The pieces are split only after the tests, which so run on half as many triangles. A
      // candidate of 6 pieces becomes 12.
      for (const FixedTriangle& piece : candidate) {
        const auto [first, second] = SplitPiece(piece);
        lavas.push_back(first);
        lavas.push_back(second);
      }
      state.LavaWells.emplace_back(std::move(lavas), std::move(set.Segments));
      break;
    }
  }
}

// The start store comes on top of FirstStoreAmount, since PlaceStores counts from zero. It still
// takes up room that later deposits must respect.
void ObjectPlacementGenerator::GenerateFirstKindStores(LevelState& state, const LevelConfig& config,
                                                       const LevelDefinition& definition,
                                                       const LevelSetup& setup, LcgRandom& random) {
  if (setup.HasStartStore) {
    // The start store is drawn straight from its fixed ranges, with no retry and no test for room
    // or lava.
    const FixedQ16 x = random.NextFixed(-kStartStoreHalfRangeX, kStartStoreHalfRangeX);
    const FixedQ16 y = random.NextFixed(kStartStoreMinY, kStartStoreMaxY);
    const FixedQ16 radius = random.NextFixed(kStartStoreMinRadius, kStartStoreMaxRadius);
    AddFullStore(state, config, definition, random, FixedVector2(x, y), radius,
                 /*firstKind=*/true);
  }

  const FixedQ32 target = FixedQ32::FromInt(setup.FirstStoreAmount);
  // No attempt and no radius rule for an amount of 0 or less.
  if (target <= FixedQ32::Zero) return;
  // Amount divided by density acts as an area, and its root as a length. A target of 900 with a
  // density of 1 gives a root of 30, and a factor of 0.5 then allows radii up to 15.
  const FixedQ16 root =
      FixedQ32::Sqrt(FixedQ32::Div(target, FixedQ32::FromQ16(config.StoreFirstDensity))).ToQ16();
  const FixedQ16 largest = FixedQ16::Mul(definition.FirstStoreRadiusFactor, root);
  PlaceStores(state, config, definition, random, target, largest, definition.FirstStoreMinRadius,
              /*firstKind=*/true, definition.FirstStoreShallow);
}

void ObjectPlacementGenerator::GenerateSecondKindStores(LevelState& state,
                                                        const LevelConfig& config,
                                                        const LevelDefinition& definition,
                                                        const LevelSetup& setup,
                                                        LcgRandom& random) {
  const FixedQ32 target = FixedQ32::FromInt(setup.SecondStoreAmount);
  if (target <= FixedQ32::Zero) return;
  // Unlike for the first kind, the quotient is narrowed to FixedQ16 before the power is taken, so
  // it must itself fit that range. A target of 1000 with a density of 10 gives 100, and an
  // exponent of 0.5 makes that 10.
  const FixedQ16 base = FixedQ32::Div(target, FixedQ32::FromQ16(config.StoreSecondDensity)).ToQ16();
  const FixedQ16 largest = FixedQ16::Mul(definition.SecondStoreRadiusFactor,
                                         FixedQ16::Pow(base, definition.SecondStoreRadiusExponent));
  PlaceStores(state, config, definition, random, target, largest, definition.SecondStoreMinRadius,
              /*firstKind=*/false, /*shallow=*/false);
}

void ObjectPlacementGenerator::GenerateBuriedItems(LevelState& state, const LevelConfig& config,
                                                   const LevelDefinition& definition,
                                                   const LevelSetup& setup, LcgRandom& random) {
  if (!setup.HasBuriedItem) return;
  const FixedQ16 margin = definition.BuriedItemMargin;
  // One draw settles the position; only the margin limits it, and neither lava nor deposits are
  // consulted.
  const FixedQ16 x = random.NextFixed(-config.HalfWidth + margin, config.HalfWidth - margin);
  const FixedQ16 y = random.NextFixed(margin, config.Depth - margin);
  auto item = std::make_unique<BuriedItem>();
  item->Position = FixedVector2(x, y);
  item->IsFound = false;
  state.BuriedItems.push_back(std::move(item));
}

// Looks for a spot clear of lava with more room than the find radius. When no attempt succeeds the
// artifact is still placed, at the last candidate drawn, or at the zero vector if ArtifactAttempts
// is 0.
void ObjectPlacementGenerator::GenerateArtifacts(LevelState& state, const LevelConfig& config,
                                                 const LevelDefinition& definition,
                                                 const LevelSetup& setup, LcgRandom& random) {
  if (setup.ArtifactKey.empty()) return;
  const FixedQ16 margin = definition.ArtifactMargin;
  FixedVector2 candidate = FixedVector2::Zero;
  for (int32_t attempt = 0; attempt < definition.ArtifactAttempts; ++attempt) {
    const FixedQ16 x = random.NextFixed(-config.HalfWidth + margin, config.HalfWidth - margin);
    const FixedQ16 y = random.NextFixed(margin, config.Depth - margin);
    candidate = FixedVector2(x, y);
    if (TouchesLava(state, candidate, config.ArtifactFindRadius)) continue;
    // The room must be strictly larger than the find radius; a candidate with exactly that much is
    // passed over.
    if (MaxRadiusAt(state, config, definition, candidate) > config.ArtifactFindRadius) break;
  }
  auto artifact = std::make_unique<Artifact>();
  artifact->Position = candidate;
  artifact->Key = setup.ArtifactKey;
  artifact->IsFound = false;
  state.Artifacts.push_back(std::move(artifact));
}

void ObjectPlacementGenerator::GenerateMarkets(LevelState& state, const LevelConfig& config,
                                               const LevelDefinition& definition,
                                               LcgRandom& random) {
  if (definition.MarketCount < 1) return;
  // Remembers where the new markets begin, so the edge positions below go to them and not to
  // markets already in the state.
  const std::size_t first = state.Markets.size();
  for (int32_t m = 0; m < definition.MarketCount; ++m) {
    auto market = std::make_unique<Market>(config, definition.MarketWaveCount);
    market->BasePrice =
        random.NextFixed(definition.MarketBasePriceMin, definition.MarketBasePriceMax);
    // One index addresses a wave in all three lists, so Periods and Phases must be at least as
    // long as Amplitudes. The three values of a wave are drawn together before the next wave.
    for (std::size_t j = 0; j < market->Amplitudes.size(); ++j) {
      market->Amplitudes[j] =
          random.NextFixed(definition.MarketWaveAmplitudeMin, definition.MarketWaveAmplitudeMax);
      market->Periods[j] =
          random.NextFixed(definition.MarketWavePeriodMin, definition.MarketWavePeriodMax);
      market->Phases[j] =
          random.NextFixed(definition.MarketWavePhaseMin, definition.MarketWavePhaseMax);
    }
    state.Markets.push_back(std::move(market));
  }
  // The first two at the edges; further markets keep X 0.
  state.Markets[first]->X = -config.HalfWidth + config.MarketInset;
  // With a half width of 1000 and an inset of 100, the first two markets stand at -900 and 900. A
  // single market stands only at the left edge.
  if (definition.MarketCount >= 2) {
    state.Markets[first + 1]->X = config.HalfWidth - config.MarketInset;
  }
}

// The spacing factor scales the distance to the level's edges but not the gap to other stores. For
// a half width of 500, a depth of 400 and the point (450, 100), the nearest edge is 50 away, and a
// factor of 0.5 leaves 25. A store of radius 40 at (450, 160) lowers that to 60 - 40 = 20. The
// result is negative for a point inside a store.
FixedQ16 ObjectPlacementGenerator::MaxRadiusAt(const LevelState& state, const LevelConfig& config,
                                               const LevelDefinition& definition,
                                               FixedVector2 point) {
  const FixedQ16 edge =
      MathUtil::Min(MathUtil::Min(point.X + config.HalfWidth, config.HalfWidth - point.X),
                    MathUtil::Min(point.Y, config.Depth - point.Y));
  FixedQ16 room = FixedQ16::Mul(edge, definition.StoreSpacingFactor);
  for (const auto& store : state.Stores) {
    room = MathUtil::Min(room, FixedVector2::Distance(point, store->Position) - store->Radius);
  }
  return room;
}

bool ObjectPlacementGenerator::TouchesLava(const LevelState& state, FixedVector2 point,
                                           FixedQ16 radius) {
  for (const LavaWell& well : state.LavaWells) {
    // Wells whose box the circle misses are skipped, so the exact test runs only on pieces of
    // nearby wells.
    if (!Geometry::CircleOverlapsRect(point.X, point.Y, radius, well.MinX, well.MaxX, well.MinY,
                                      well.MaxY)) {
      continue;
    }
    for (const FixedTriangle& piece : well.Lavas) {
      if (piece.ContainsOrNear(point, radius)) return true;
    }
  }
  return false;
}

// Draws positions until one lies outside the two shallow corners of the level. The caller sets the
// deepest allowed Y through upper, which is how the shallow rule of PlaceStores takes effect.
std::optional<FixedVector2> ObjectPlacementGenerator::DrawStoreCentre(
    const LevelConfig& config, const LevelDefinition& definition, LcgRandom& random,
    FixedQ16 upper) {
  const FixedQ16 margin = definition.StoreMargin;
  const FixedQ16 cornerX = config.HalfWidth - definition.StoreCornerWidth;
  // The bound ends the search where the corners cover nearly all of the allowed area; the empty
  // result then costs PlaceStores one attempt.
  for (int32_t draw = 0; draw < kMaxCentreDraws; ++draw) {
    const FixedQ16 x = random.NextFixed(-config.HalfWidth + margin, config.HalfWidth - margin);
    const FixedQ16 y = random.NextFixed(margin, upper);
    // Both conditions must hold. With a half width of 500, a corner width of 100 and a corner
    // depth of 80, (450, 50) is drawn again, while (450, 90) and (400, 50) are accepted.
    if (FixedQ16::Abs(x) > cornerX && y < definition.StoreCornerDepth) continue;
    return FixedVector2(x, y);
  }
  return std::nullopt;
}

}  // namespace simulation
