/*
 * Checks the seeded level generation by repeating its random draws. Most tests create a second
 * generator from the same seed, take the expected draws from it by hand in the expected order, and
 * compare both the placed objects and the generators' final states, so an extra, missing or
 * swapped draw shows even when the result looks plausible. Some run the whole Generate, others one
 * step on a prepared state. Level supplies the standard level and SmallLevel a 200 x 80 one, and
 * LavaCase predicts a lava candidate before the step under test draws it. The last tests pin down
 * which inputs are refused, and that a refusal leaves the state as it was.
 */
#include "simulation/model/object_placement_generator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/core/lcg_random.h"
#include "simulation/core/random.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"
#include "simulation/model/level_state.h"
#include "simulation/model/observable_store.h"
#include "simulation/model/zone_bounds.h"
#include "testing/simulation/model_test_context.h"
#include "testing/simulation/sample_levels.h"
#include "testing/simulation/vector_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::V;

using Gen = ObjectPlacementGenerator;

// Spelled out because standard C++ before C++20 defines no pi constant; only the outline test,
// which measures angles in double, needs it.
constexpr double kPi = 3.14159265358979323846;

LevelConfig StandardConfig() { return testing_support::LoadConfig("standard"); }

LevelSetup StandardSetup(uint64_t seed) { return testing_support::LoadSetup("standard", seed); }

// A set-up that asks for nothing: generation then draws for the markets only.
LevelSetup EmptySetup(uint64_t seed) {
  // Relies on the defaults of LevelSetup to request no rocks, lava, deposits or items. The money
  // is given a value of its own so that a test can see it arrive in the state.
  LevelSetup s;
  s.Seed = seed;
  s.StartMoney = 100;
  return s;
}

// A level state with its configuration, which its markets point to.
struct Level {
  // The state is built from the member config, not from the parameter c, which has been moved from
  // by then. Markets keep the address of this config, so a Level must stay where it was created:
  // moving it would leave them pointing at the old object.
  explicit Level(LevelConfig c, uint64_t seed = 99)
      : config(std::move(c)),
        state(std::make_unique<LevelState>(config, LcgRandom::Create(seed))) {}
  // Must stay declared before state. Members are initialised in declaration order, so state's
  // constructor needs config to be ready, and they are destroyed in reverse, so config outlives
  // the markets that point to it.
  LevelConfig config;
  std::unique_ptr<LevelState> state;
};

// Also compares the derived Capacity and RadiusSquared, so a deposit that was given the right
// radius but not the values that go with it is caught. The checks are non-fatal, so one run lists
// each field that differs.
void ExpectSameStore(const ObservableStore& a, const ObservableStore& b) {
  EXPECT_EQ(a.Position, b.Position);
  EXPECT_EQ(a.Radius, b.Radius);
  EXPECT_EQ(a.Outline, b.Outline);
  EXPECT_EQ(a.Variant, b.Variant);
  EXPECT_EQ(a.Contents, b.Contents);
  EXPECT_EQ(a.PreviousContents, b.PreviousContents);
  EXPECT_EQ(a.Capacity, b.Capacity);
  EXPECT_EQ(a.RadiusSquared, b.RadiusSquared);
}

// Field by field, so that a failure names what differs.
void ExpectSameLevel(const LevelState& a, const LevelState& b) {
  EXPECT_EQ(a.IsGenerated, b.IsGenerated);
  EXPECT_EQ(a.Money, b.Money);
  // A size mismatch must stop here, because the loop below indexes both lists with one counter.
  // ASSERT returns from this helper only; the calling test carries on after it.
  ASSERT_EQ(a.RockWells.size(), b.RockWells.size());
  for (std::size_t i = 0; i < a.RockWells.size(); ++i) {
    SCOPED_TRACE("rock well " + std::to_string(i));
    EXPECT_EQ(a.RockWells[i].Rocks, b.RockWells[i].Rocks);
    EXPECT_EQ(a.RockWells[i], b.RockWells[i]);  // the box too
  }
  ASSERT_EQ(a.LavaWells.size(), b.LavaWells.size());
  for (std::size_t i = 0; i < a.LavaWells.size(); ++i) {
    SCOPED_TRACE("lava well " + std::to_string(i));
    EXPECT_EQ(a.LavaWells[i].Lavas, b.LavaWells[i].Lavas);
    EXPECT_EQ(a.LavaWells[i].Segments, b.LavaWells[i].Segments);
    EXPECT_EQ(a.LavaWells[i], b.LavaWells[i]);
  }
  ASSERT_EQ(a.Stores.size(), b.Stores.size());
  for (std::size_t i = 0; i < a.Stores.size(); ++i) {
    SCOPED_TRACE("store " + std::to_string(i));
    // Deposits are held by pointer, so the objects are compared; comparing the list entries
    // themselves would compare addresses, which differ between two levels.
    ExpectSameStore(*a.Stores[i], *b.Stores[i]);
  }
  ASSERT_EQ(a.BuriedItems.size(), b.BuriedItems.size());
  for (std::size_t i = 0; i < a.BuriedItems.size(); ++i) {
    EXPECT_EQ(a.BuriedItems[i]->Position, b.BuriedItems[i]->Position);
    EXPECT_EQ(a.BuriedItems[i]->IsFound, b.BuriedItems[i]->IsFound);
  }
  ASSERT_EQ(a.Artifacts.size(), b.Artifacts.size());
  for (std::size_t i = 0; i < a.Artifacts.size(); ++i) {
    EXPECT_EQ(a.Artifacts[i]->Position, b.Artifacts[i]->Position);
    EXPECT_EQ(a.Artifacts[i]->Key, b.Artifacts[i]->Key);
  }
  ASSERT_EQ(a.Markets.size(), b.Markets.size());
  for (std::size_t i = 0; i < a.Markets.size(); ++i) {
    SCOPED_TRACE("market " + std::to_string(i));
    EXPECT_EQ(a.Markets[i]->X, b.Markets[i]->X);
    EXPECT_EQ(a.Markets[i]->BasePrice, b.Markets[i]->BasePrice);
    EXPECT_EQ(a.Markets[i]->Amplitudes, b.Markets[i]->Amplitudes);
    EXPECT_EQ(a.Markets[i]->Periods, b.Markets[i]->Periods);
    EXPECT_EQ(a.Markets[i]->Phases, b.Markets[i]->Phases);
  }
}

void ExpectNothingPlaced(const LevelState& s) {
  EXPECT_TRUE(s.RockWells.empty());
  EXPECT_TRUE(s.LavaWells.empty());
  EXPECT_TRUE(s.Stores.empty());
  EXPECT_TRUE(s.BuriedItems.empty());
  EXPECT_TRUE(s.Artifacts.empty());
  EXPECT_TRUE(s.Markets.empty());
}

// The small model-test level with upper corners that exclude nothing (the default corners are
// wider than its half width and deeper than it is).
struct SmallLevel {
  // The body runs after the member initialisers, so it adjusts the default definition. With a
  // corner depth of 0 no centre is excluded, since a centre is excluded only when its depth is
  // below that value. Switching the shallow rule off lets the first deposit use the whole depth
  // range.
  SmallLevel() {
    definition.StoreCornerDepth = FixedQ16::Zero;
    definition.FirstStoreShallow = false;
  }
  ModelTestContext context;
  LevelDefinition definition = LevelDefinition::CreateDefault();
  LevelState& State() { return context.State(); }
  const LevelConfig& Config() const { return context.Config(); }
};

// Walks a copy of the earlier generator until its state equals the later one's, so neither
// argument advances. Equal states give 0, and -1 means that the later state was not met within
// limit steps. A function that took 1000 pairs of draws gives 2000.
int64_t StepsBetween(const LcgRandom& from, const LcgRandom& to, int64_t limit = 1 << 20) {
  LcgRandom r = from.Clone();
  for (int64_t n = 0; n <= limit; ++n) {
    if (r.State() == to.State()) return n;
    r.Step();
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// The whole generation on the standard level

TEST(GenerateTest, SameInputsGiveTheSameLevelAndOtherSeedsAnother) {
  const LevelDefinition definition = LevelDefinition::CreateDefault();
  // Levels a and b share seed 1 and must match in full; c uses seed 2. Each Level's own generator
  // is created from 99, whatever the set-up's seed, so it can be told apart from the generation's
  // generator.
  Level a(StandardConfig()), b(StandardConfig()), c(StandardConfig());
  const uint64_t ra = Gen::Generate(*a.state, a.config, definition, StandardSetup(1));
  const uint64_t rb = Gen::Generate(*b.state, b.config, definition, StandardSetup(1));
  const uint64_t rc = Gen::Generate(*c.state, c.config, definition, StandardSetup(2));
  EXPECT_EQ(ra, rb);
  ExpectSameLevel(*a.state, *b.state);
  // Guards the indexing of the first deposit below; an empty list would otherwise be read out of
  // bounds.
  ASSERT_FALSE(a.state->Stores.empty());
  ASSERT_FALSE(c.state->Stores.empty());
  EXPECT_NE(ra, rc);
  EXPECT_NE(a.state->Stores[0]->Position, c.state->Stores[0]->Position);
  // The level's own generator is a different one and is left where it was created.
  EXPECT_EQ(a.state->Random.State(), LcgRandom::Create(99).State());
  EXPECT_TRUE(a.state->IsGenerated);
  EXPECT_EQ(a.state->Money, FixedQ32::FromInt(3000));
  EXPECT_EQ(a.state->Definition, definition);
  EXPECT_EQ(a.state->Setup, StandardSetup(1));
}

// Checks properties that hold for any seed instead of exact values, over three seeds. Exact draws
// are covered by the tests of the single steps.
TEST(GenerateTest, StandardLevelHoldsTogether) {
  const LevelDefinition def = LevelDefinition::CreateDefault();
  for (uint64_t seed : {1u, 7u, 12345u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Level level(StandardConfig());
    const LevelConfig& c = level.config;
    const LevelSetup setup = StandardSetup(seed);
    Gen::Generate(*level.state, c, def, setup);
    const LevelState& s = *level.state;

    // An upper bound, not an exact count: a cluster that received no extension gives no rock well,
    // and lava can carve a well until it is empty and leaves the list. What remains must hold at
    // least one piece.
    EXPECT_LE(s.RockWells.size(), 5u);
    for (const RockWell& w : s.RockWells) EXPECT_FALSE(w.Rocks.empty());
    // Fewer wells are possible, because a well whose candidates all overlap placed lava is
    // skipped.
    EXPECT_LE(s.LavaWells.size(), 2u);
    for (const LavaWell& w : s.LavaWells) {
      // Nine extensions: nine strip elements of two pieces, each split in two.
      EXPECT_EQ(w.Lavas.size(), 36u);
      // Nine strip elements with two segments each give 18. Splitting the pieces doubles the
      // pieces but leaves the segments alone, hence 36 against 18.
      EXPECT_EQ(w.Segments.size(), 18u);
    }

    ASSERT_GE(s.Stores.size(), 3u);
    // The start store is placed before the other deposits, so it is entry 0. Its position and
    // radius come from fixed ranges, with the upper ends treated as excluded.
    const ObservableStore& start = *s.Stores[0];
    EXPECT_GE(start.Position.X, Q16(-250));
    EXPECT_LT(start.Position.X, Q16(250));
    EXPECT_GE(start.Position.Y, Q16(70));
    EXPECT_LT(start.Position.Y, Q16(115));
    EXPECT_GE(start.Radius, Q16(20));
    EXPECT_LT(start.Radius, Q16(45));
    bool secondKind = false;
    for (std::size_t i = 0; i < s.Stores.size(); ++i) {
      SCOPED_TRACE("store " + std::to_string(i));
      const ObservableStore& st = *s.Stores[i];
      // A deposit holds one kind only, so an empty first part marks the second kind. The flag
      // below stays set once such a deposit was met: in the sequence first, second, first the
      // third entry would fail.
      const bool isSecond = st.Contents.First == FixedQ32::Zero;
      // The first kind comes first, then the second; each is full of its own kind.
      EXPECT_FALSE(secondKind && !isSecond);
      secondKind = secondKind || isSecond;
      EXPECT_EQ(st.Contents, isSecond ? ContentPair::FromSecond(st.Capacity.Second)
                                      : ContentPair::FromFirst(st.Capacity.First));
      EXPECT_EQ(st.PreviousContents, st.Contents);
      EXPECT_GE(st.Outline.size(), 6u);
      EXPECT_LE(st.Outline.size(), 12u);
      EXPECT_EQ(FixedQ16::Floor(st.Variant), st.Variant);
      EXPECT_GE(st.Variant, def.StoreVariantMin);
      EXPECT_LE(st.Variant, def.StoreVariantMax);
      // The start store is drawn once from its fixed ranges and is not tested against lava,
      // corners or a least radius, so the checks below apply only to deposits after it.
      if (i == 0) continue;
      EXPECT_GE(st.Radius, isSecond ? def.SecondStoreMinRadius : def.FirstStoreMinRadius);
      // Clear of lava, of the corners and of every deposit placed before it.
      EXPECT_FALSE(Gen::TouchesLava(s, st.Position, st.Radius));
      EXPECT_FALSE(FixedQ16::Abs(st.Position.X) > c.HalfWidth - def.StoreCornerWidth &&
                   st.Position.Y < def.StoreCornerDepth);
      // Only earlier deposits are compared, as those were the ones present when this radius was
      // chosen. With centres 50 apart and an earlier radius of 20, the new radius may be at most
      // 30: the circles may touch but not overlap.
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_GE(FixedVector2::Distance(st.Position, s.Stores[j]->Position) - s.Stores[j]->Radius,
                  st.Radius)
            << "against store " << j;
      }
    }
    // Without this, a level that held no second-kind deposit would pass the loop above, and the
    // order check would have tested nothing.
    EXPECT_TRUE(secondKind);

    ASSERT_EQ(s.BuriedItems.size(), 1u);
    EXPECT_FALSE(s.BuriedItems[0]->IsFound);
    EXPECT_TRUE(s.Artifacts.empty());  // the sample set-up names none
    ASSERT_EQ(s.Markets.size(), 2u);
    EXPECT_EQ(s.Markets[0]->X, -c.HalfWidth + c.MarketInset);
    EXPECT_EQ(s.Markets[1]->X, c.HalfWidth - c.MarketInset);
    for (const auto& m : s.Markets) {
      EXPECT_GE(m->BasePrice, def.MarketBasePriceMin);
      EXPECT_LT(m->BasePrice, def.MarketBasePriceMax);
      ASSERT_EQ(m->Amplitudes.size(), 3u);
      for (std::size_t j = 0; j < 3; ++j) {
        // Raw values count in 1/65536: 6553 is just below 0.1 and 19660 just below 0.3. The period
        // bounds below are about 166.67 and 333.33 in the same units.
        EXPECT_GE(m->Amplitudes[j], FixedQ16::FromRaw(6553));
        EXPECT_LT(m->Amplitudes[j], FixedQ16::FromRaw(19660));
        EXPECT_GE(m->Periods[j], FixedQ16::FromRaw(10922885));
        EXPECT_LT(m->Periods[j], FixedQ16::FromRaw(21845114));
        EXPECT_GE(m->Phases[j], FixedQ16::Zero);
        EXPECT_LT(m->Phases[j], FixedQ16::One);
      }
    }
  }
}

TEST(GenerateTest, GeneratedSetUpPlacesNothingKeepsMoneyAndReturnsTheSeed) {
  Level level(StandardConfig());
  // A balance set in advance shows that the shortcut leaves the money alone; the normal path would
  // overwrite it with StartMoney. The seed below needs 48 bits, so a return value cut to 32 bits
  // would also fail.
  level.state->Money = FixedQ32::FromInt(1234);
  LevelSetup setup = StandardSetup(0xDEADBEEFCAFEull);
  setup.IsGenerated = true;
  // A definition the generation would refuse: the shortcut reads none of it, so a set-up that
  // is already generated is never refused.
  LevelDefinition definition = LevelDefinition::CreateDefault();
  definition.OutlinePointCounts.clear();
  definition.LavaExtensions = 0;
  EXPECT_EQ(Gen::Generate(*level.state, level.config, definition, setup), 0xDEADBEEFCAFEull);
  EXPECT_TRUE(level.state->IsGenerated);
  EXPECT_EQ(level.state->Money, FixedQ32::FromInt(1234));
  EXPECT_EQ(level.state->Definition, definition);
  EXPECT_EQ(level.state->Setup, setup);
  ExpectNothingPlaced(*level.state);
}

// Runs the generation twice, once through Generate and once by calling the steps in order with one
// shared generator. Equal end states show both that the order is the same and that Generate draws
// nothing between the steps.
TEST(GenerateTest, StepsRunInOrderAndNoRockClustersDrawNothing) {
  const LevelDefinition def = LevelDefinition::CreateDefault();
  LevelSetup setup = StandardSetup(5);
  // With no rock clusters the rock step takes no draw, which is why the sequence by hand can leave
  // it out and start with lava.
  setup.RockClusterCount = 0;
  // The sample set-up names no artifact, and without a key the artifact step would place nothing,
  // so its place in the order would go untested.
  setup.ArtifactKey = "lamp";
  Level whole(StandardConfig());
  const uint64_t result = Gen::Generate(*whole.state, whole.config, def, setup);
  EXPECT_TRUE(whole.state->RockWells.empty());

  // The same steps by hand: the first draw belongs to the first lava attempt.
  Level steps(StandardConfig());
  LevelState& s = *steps.state;
  LcgRandom random = LcgRandom::Create(5);
  // The steps set neither the money nor the generated mark. Both are filled in by hand because
  // ExpectSameLevel compares them.
  s.Money = FixedQ32::FromInt(setup.StartMoney);
  s.IsGenerated = true;
  Gen::GenerateLavaWells(s, steps.config, def, setup, random);
  Gen::GenerateFirstKindStores(s, steps.config, def, setup, random);
  Gen::GenerateSecondKindStores(s, steps.config, def, setup, random);
  Gen::GenerateBuriedItems(s, steps.config, def, setup, random);
  Gen::GenerateArtifacts(s, steps.config, def, setup, random);
  Gen::GenerateMarkets(s, steps.config, def, random);
  EXPECT_EQ(result, static_cast<uint64_t>(random.State()));
  ExpectSameLevel(*whole.state, s);
  // Confirms that the seed really placed lava, so the comparison above covered more than two empty
  // lists.
  ASSERT_FALSE(s.LavaWells.empty());
  ASSERT_EQ(s.Artifacts.size(), 1u);
  EXPECT_EQ(s.Artifacts[0]->Key, "lamp");
}

TEST(GenerateTest, ClustersWithoutExtensionsLeaveNoRockWellButTakeTheirDraws) {
  // Markets only, plus three rock clusters that get no extension: each draws its first point
  // (x, y, half height) and its two corners (four draws), then is dropped.
  LevelDefinition def = LevelDefinition::CreateDefault();
  def.RockExtensionsPerCluster = 0;
  // Without markets the end state depends on the rock clusters' draws alone, so the steps can be
  // counted exactly.
  def.MarketCount = 0;
  LevelSetup setup = EmptySetup(17);
  setup.RockClusterCount = 3;
  Level level(StandardConfig());
  const uint64_t result = Gen::Generate(*level.state, level.config, def, setup);
  ExpectNothingPlaced(*level.state);
  LcgRandom expected = LcgRandom::Create(17);
  // Each of these draws is one step, so 3 clusters x 7 draws make 21 steps. An extension would
  // have added an index draw and a two-step pick, and neither happens here.
  for (int i = 0; i < 3 * (3 + 4); ++i) expected.Step();
  EXPECT_EQ(result, static_cast<uint64_t>(expected.State()));
  EXPECT_EQ(level.state->Money, FixedQ32::FromInt(100));
}

// ---------------------------------------------------------------------------------------------
// Clusters

TEST(GenerateClustersTest, OneExtensionFollowsTheDrawOrderAndBuildsOneStripElement) {
  const ModelTestContext context;
  const LevelConfig& c = context.Config();
  // Distinct ranges, so that a draw taken in the wrong place shows.
  const Gen::ClusterShape shape{Q16(10), Q16(20), Q16(20), Q16(30), Q16(-3), Q16(3),
                                Q16(-2), Q16(2),  Q16(6),  Q16(12), Q16(1)};
  // Remembers which growth directions have occurred, index 0 for left and 1 for right. The loop
  // goes on to further seeds until both were checked, because the mirrored case swaps the left and
  // right points.
  bool seen[2] = {false, false};
  for (uint64_t seed = 1; seed <= 40 && !(seen[0] && seen[1]); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    LcgRandom random = LcgRandom::Create(seed);
    // The copy must be taken before the call; from here on it repeats the draws that the function
    // under test makes.
    LcgRandom ref = random.Clone();
    const Gen::ClusterSet set = Gen::GenerateClusters(c, random, 1, 1, shape);

    const FixedQ16 x0 = ref.NextFixed(-c.HalfWidth + shape.Margin, c.HalfWidth - shape.Margin);
    const FixedQ16 y0 = ref.NextFixed(shape.MinY, c.Depth - shape.Margin);
    const FixedQ16 h0 = ref.NextFixed(shape.HalfHeightMin, shape.HalfHeightMax);
    // A single chain of one point leaves only index 0 to choose, yet the draw still takes its
    // step. Leaving it out would shift each later reference value by one draw.
    EXPECT_EQ(ref.RangeInt(FixedQ16::Zero, FixedQ16::Zero), 0);
    const int32_t directions[] = {-1, 1};
    // The direction comes from a pick out of a list, which takes two steps. Replacing it by a
    // one-step index draw would give a different sequence, even if the direction happened to
    // agree.
    const int32_t d = Random::PickFromIntList(ref, directions);
    seen[d > 0] = true;
    const FixedQ16 x1 = x0 + d * ref.NextFixed(shape.StepMin, shape.StepMax);
    const FixedQ16 y1 = y0 + ref.NextFixed(shape.JitterYMin, shape.JitterYMax);
    const FixedQ16 h1 = ref.NextFixed(shape.HalfHeightMin, shape.HalfHeightMax);
    FixedVector2 top[2], bottom[2];
    const FixedQ16 xs[] = {x0, x1}, ys[] = {y0, y1}, hs[] = {h0, h1};
    // Corners are drawn only after all points exist, four draws per point. Each draw is a
    // statement of its own, because C++ leaves the evaluation order of function arguments open and
    // draws nested in the constructor calls could swap. Depth grows downwards, so the top corner
    // subtracts its half height and the bottom corner adds it.
    for (int i = 0; i < 2; ++i) {
      const FixedQ16 tx = xs[i] + ref.NextFixed(shape.JitterXMin, shape.JitterXMax);
      const FixedQ16 ty = ys[i] - ref.NextFixed(shape.HalfHeightFloor, hs[i]);
      const FixedQ16 bx = xs[i] + ref.NextFixed(shape.JitterXMin, shape.JitterXMax);
      const FixedQ16 by = ys[i] + ref.NextFixed(shape.HalfHeightFloor, hs[i]);
      top[i] = FixedVector2(tx, ty);
      bottom[i] = FixedVector2(bx, by);
    }
    EXPECT_EQ(random.State(), ref.State());
    // The step length is positive, so the direction alone decides who is left. With d = -1 the new
    // point lies left of the first one, giving l = 1 and r = 0.
    const int l = d > 0 ? 0 : 1;  // the left point of the pair
    const int r = 1 - l;
    auto tri = [](FixedVector2 a, FixedVector2 b, FixedVector2 cc) {
      return FixedTriangle(a.X, a.Y, b.X, b.Y, cc.X, cc.Y);
    };
    ASSERT_EQ(set.Clusters.size(), 1u);
    // The two triangles share the diagonal from the right point's bottom to the left point's top,
    // and their corner order is part of the expected result.
    EXPECT_EQ(set.Clusters[0], (std::vector<FixedTriangle>{tri(bottom[r], top[l], bottom[l]),
                                                           tri(bottom[r], top[l], top[r])}));
    // Only the bottom and the top edge become segments, each running from right to left. The
    // shared diagonal and the two upright sides yield none.
    EXPECT_EQ(set.Segments, (std::vector<FixedSegment>{
                                FixedSegment(bottom[r].X, bottom[r].Y, bottom[l].X, bottom[l].Y),
                                FixedSegment(top[r].X, top[r].Y, top[l].X, top[l].Y)}));
  }
  EXPECT_TRUE(seen[0] && seen[1]) << "both directions should occur within 40 seeds";
}

TEST(GenerateClustersTest, ChainsGrowAtTheirEndsOnly) {
  const ModelTestContext context;
  const LevelDefinition def = LevelDefinition::CreateDefault();
  LcgRandom random = LcgRandom::Create(3);
  const Gen::ClusterSet set =
      Gen::GenerateClusters(context.Config(), random, 4, 6, Gen::RockShape(def));
  // Summed over the clusters because extensions go to a randomly chosen one. How many a single
  // cluster gets varies with the seed, but the total of 4 x 6 = 24 does not.
  std::size_t pieces = 0;
  for (const auto& cluster : set.Clusters) {
    ASSERT_FALSE(cluster.empty());
    pieces += cluster.size();
    // Neighbouring strip elements share the left point's corners: each element after the
    // first starts where one before it ends, so a cluster is one connected strip.
    for (std::size_t i = 0; i < cluster.size(); i += 2) {
      EXPECT_EQ(cluster[i].A, cluster[i + 1].A);  // the right point's bottom
      EXPECT_EQ(cluster[i].B, cluster[i + 1].B);  // the left point's top
    }
  }
  // Every extension adds one strip element: two pieces and two segments.
  EXPECT_EQ(pieces, 2u * 4 * 6);
  EXPECT_EQ(set.Segments.size(), 2u * 4 * 6);
}

TEST(GenerateClustersTest, TheLargestClusterKeepsItsIndexDrawsInRange) {
  // kMaxClusterPoints points in one chain: the last extension index is drawn up to 32765.
  const ModelTestContext context;
  const LevelDefinition def = LevelDefinition::CreateDefault();
  LcgRandom random = LcgRandom::Create(8);
  const Gen::ClusterSet set = Gen::GenerateClusters(
      context.Config(), random, 1, Gen::kMaxClusterPoints - 1, Gen::RockShape(def));
  // One chain with 32766 extensions has 1 x (1 + 32766) = 32767 points, exactly the cap, and gives
  // 2 x 32766 = 65532 pieces. One more extension makes 32768 points and is refused below.
  ASSERT_EQ(set.Clusters.size(), 1u);
  EXPECT_EQ(set.Clusters[0].size(), 2u * (Gen::kMaxClusterPoints - 1));
  EXPECT_THROW(Gen::GenerateClusters(context.Config(), random, 1, Gen::kMaxClusterPoints,
                                     Gen::RockShape(def)),
               std::invalid_argument);
  EXPECT_THROW(Gen::GenerateClusters(context.Config(), random, -1, 1, Gen::RockShape(def)),
               std::invalid_argument);
}

// ---------------------------------------------------------------------------------------------
// Lava wells

FixedTriangle TinyTriangleAt(FixedVector2 p) {
  const int32_t e = 64;  // about 0.001: well inside any lava piece
  // The corners lie at (-64, -64), (+64, -64) and (0, +64) raw units from p, so p itself is
  // strictly inside. Placed at the centroid of a lava piece, the triangle is sure to overlap that
  // piece.
  return FixedTriangle(FixedQ16::FromRaw(p.X.raw - e), FixedQ16::FromRaw(p.Y.raw - e),
                       FixedQ16::FromRaw(p.X.raw + e), FixedQ16::FromRaw(p.Y.raw - e), p.X,
                       FixedQ16::FromRaw(p.Y.raw + e));
}

// A right-angled triangle with legs of 4. Its box is the square from (x, y) to (x + 4, y + 4),
// half of which the piece leaves empty; the TouchesLava cases use that difference between box and
// piece.
FixedTriangle TriangleAt(int32_t x, int32_t y) {
  return FixedTriangle(Q16(x), Q16(y), Q16(x + 4), Q16(y), Q16(x), Q16(y + 4));
}

// Knows in advance which candidate the lava step will try first. The constructor runs the same
// cluster generation on its own generator, so a test can put rocks inside the coming lava before
// it calls the step with the same seed.
struct LavaCase {
  SmallLevel level;
  LevelSetup setup;
  std::vector<FixedTriangle> candidate;  // the first attempt's pieces, before splitting
  ZoneBounds box;
  // Replaced by a generator with the case's seed before anything is drawn. Afterwards it stands
  // just past the first candidate, which is the state that a step making one attempt must end in.
  LcgRandom probe = LcgRandom::Create(0);

  explicit LavaCase(uint64_t seed) {
    setup.LavaWellCount = 1;
    // One attempt limits the step to the predicted candidate; with more, a refused first candidate
    // would be followed by ones this case does not know.
    level.definition.LavaAttempts = 1;
    probe = LcgRandom::Create(seed);
    // The cluster is copied out before the temporary set is destroyed at the end of the statement.
    // There is one to take because the single chain gets every extension.
    candidate = Gen::GenerateClusters(level.Config(), probe, 1, level.definition.LavaExtensions,
                                      Gen::LavaShape(level.definition))
                    .Clusters.at(0);
    box = ZoneBounds::Of(candidate);
  }
};

TEST(GenerateLavaWellsTest, AcceptedWellCarvesExactlyTheOverlappedRockAndSplitsItsPieces) {
  LavaCase lc(21);
  LevelState& s = lc.level.State();
  // Beyond the right end of the lava's box, so the wells placed there cannot be reached. The next
  // piece starts 20 or more left of the box and is only 4 wide, so it is clear of the lava too
  // although its well also holds a piece inside.
  const int32_t far = lc.box.MaxX.FloorToInt() + 40;
  const FixedTriangle keptA = TriangleAt(lc.box.MinX.FloorToInt() - 20, 5);
  // A: one piece inside the lava, one outside; B: only pieces inside; C, D: far away.
  s.RockWells.emplace_back(
      std::vector<FixedTriangle>{TinyTriangleAt(lc.candidate[0].Centroid()), keptA});
  s.RockWells.emplace_back(std::vector<FixedTriangle>{TinyTriangleAt(lc.candidate[1].Centroid()),
                                                      TinyTriangleAt(lc.candidate[3].Centroid())});
  s.RockWells.emplace_back(std::vector<FixedTriangle>{TriangleAt(far, 10)});
  s.RockWells.emplace_back(std::vector<FixedTriangle>{TriangleAt(far + 10, 30)});
  // Copies, not references: carving changes the rock list, and removing the emptied well B shifts
  // the entries behind it.
  const RockWell wellA = s.RockWells[0];
  const RockWell wellC = s.RockWells[2];
  const RockWell wellD = s.RockWells[3];

  LcgRandom random = LcgRandom::Create(21);
  Gen::GenerateLavaWells(s, lc.level.Config(), lc.level.definition, lc.setup, random);
  // The step ends exactly where the candidate's draws end, so testing for overlap, carving and
  // splitting take no draws.
  EXPECT_EQ(random.State(), lc.probe.State());

  // Four wells become three. B lost both of its pieces and is gone, while A stays with its outside
  // piece. The others keep their order, so C moves from index 2 to 1 and D from 3 to 2.
  ASSERT_EQ(s.RockWells.size(), 3u);
  EXPECT_EQ(s.RockWells[0].Rocks, std::vector<FixedTriangle>{keptA});
  // The box is not recomputed.
  EXPECT_EQ(s.RockWells[0].MinX, wellA.MinX);
  EXPECT_EQ(s.RockWells[0].MaxX, wellA.MaxX);
  EXPECT_EQ(s.RockWells[0].MinY, wellA.MinY);
  EXPECT_EQ(s.RockWells[0].MaxY, wellA.MaxY);
  EXPECT_EQ(s.RockWells[1], wellC);
  EXPECT_EQ(s.RockWells[2], wellD);

  ASSERT_EQ(s.LavaWells.size(), 1u);
  const LavaWell& lava = s.LavaWells[0];
  ASSERT_EQ(lava.Lavas.size(), 2 * lc.candidate.size());
  EXPECT_EQ(lava.Segments.size(),
            2u * static_cast<std::size_t>(lc.level.definition.LavaExtensions));
  // The box matches that of the unsplit candidate: a split adds only midpoints of existing sides,
  // which cannot lie outside it.
  EXPECT_EQ(lava.MinX, lc.box.MinX);
  EXPECT_EQ(lava.MaxX, lc.box.MaxX);
  EXPECT_EQ(lava.MinY, lc.box.MinY);
  EXPECT_EQ(lava.MaxY, lc.box.MaxY);
  for (std::size_t k = 0; k < lc.candidate.size(); ++k) {
    SCOPED_TRACE("piece " + std::to_string(k));
    const FixedTriangle& t = lc.candidate[k];
    const FixedVector2 corners[] = {t.A, t.B, t.C};
    // The longest side, the first one on a tie.
    int side = 0;
    FixedQ32 best = FixedVector2::SqrDistance(t.A, t.B);
    for (int i = 1; i < 3; ++i) {
      const FixedQ32 len = FixedVector2::SqrDistance(corners[i], corners[(i + 1) % 3]);
      // The strict comparison keeps the earlier side on a tie; with >= an isosceles piece could be
      // split along another side and the expected corners would differ.
      if (len > best) {
        best = len;
        side = i;
      }
    }
    // a and b are the ends of the longest side and c is the corner opposite. For side 2 the
    // indices wrap round: a is C, b is A and c is B.
    const FixedVector2 a = corners[side], b = corners[(side + 1) % 3], c = corners[(side + 2) % 3];
    // The midpoint is taken on raw integers, and C++ division rounds towards zero: raw -3 and 0
    // give -1, where a shift or a floor would give -2. The exact comparison below depends on this
    // rounding.
    const FixedVector2 m(FixedQ16::FromRaw((a.X.raw + b.X.raw) / 2),
                         FixedQ16::FromRaw((a.Y.raw + b.Y.raw) / 2));
    EXPECT_EQ(lava.Lavas[2 * k], FixedTriangle(c.X, c.Y, a.X, a.Y, m.X, m.Y));
    EXPECT_EQ(lava.Lavas[2 * k + 1], FixedTriangle(c.X, c.Y, b.X, b.Y, m.X, m.Y));
  }
}

TEST(GenerateLavaWellsTest, CandidateOverlappingPlacedLavaIsDroppedSilently) {
  // One attempt shows the refusal, and three show that each refused candidate is followed by a
  // fresh one until the attempts run out.
  for (int32_t attempts : {1, 3}) {
    SCOPED_TRACE("attempts " + std::to_string(attempts));
    LavaCase lc(21);
    lc.level.definition.LavaAttempts = attempts;
    LevelState& s = lc.level.State();
    // One huge piece over the whole level: every candidate has corners inside it.
    s.LavaWells.emplace_back(std::vector<FixedTriangle>{FixedTriangle(
                                 Q16(-1000), Q16(-1000), Q16(1000), Q16(-1000), Q16(0), Q16(1000))},
                             std::vector<FixedSegment>{});
    // This rock lies inside the first candidate, so it would be carved if carving came before the
    // overlap test with placed lava. It must come out unchanged.
    s.RockWells.emplace_back(
        std::vector<FixedTriangle>{TinyTriangleAt(lc.candidate[0].Centroid())});
    const RockWell rock = s.RockWells[0];
    LcgRandom random = LcgRandom::Create(21);
    Gen::GenerateLavaWells(s, lc.level.Config(), lc.level.definition, lc.setup, random);
    EXPECT_EQ(s.LavaWells.size(), 1u);
    ASSERT_EQ(s.RockWells.size(), 1u);
    EXPECT_EQ(s.RockWells[0], rock);
    // Every attempt drew one whole candidate.
    for (int32_t i = 1; i < attempts; ++i) {
      Gen::GenerateClusters(lc.level.Config(), lc.probe, 1, lc.level.definition.LavaExtensions,
                            Gen::LavaShape(lc.level.definition));
    }
    EXPECT_EQ(random.State(), lc.probe.State());
  }
}

// ---------------------------------------------------------------------------------------------
// Stores

TEST(StoreGenerationTest, ZeroAmountsDrawNothing) {
  const struct {
    const char* name;
    std::function<void(LevelState&, const LevelConfig&, const LevelDefinition&, const LevelSetup&,
                       LcgRandom&)>
        step;
  } steps[] = {{"first kind", Gen::GenerateFirstKindStores},
               {"second kind", Gen::GenerateSecondKindStores}};
  for (const auto& st : steps) {
    // A negative amount must act like 0. The set-ups request no start store either, so the
    // generator has to stay at its initial state.
    for (int32_t amount : {0, -5}) {
      SCOPED_TRACE(std::string(st.name) + " amount " + std::to_string(amount));
      SmallLevel level;
      LevelSetup setup;
      setup.FirstStoreAmount = amount;
      setup.SecondStoreAmount = amount;
      LcgRandom random = LcgRandom::Create(4);
      st.step(level.State(), level.Config(), level.definition, setup, random);
      EXPECT_TRUE(level.State().Stores.empty());
      EXPECT_EQ(random.State(), LcgRandom::Create(4).State());
    }
  }
}

TEST(StoreGenerationTest, StartStoreComesFromFixedRangesWithItsOutline) {
  const LevelDefinition def = LevelDefinition::CreateDefault();
  // The first store amount stays 0, so the start store is the only deposit and its draws are the
  // only ones taken.
  LevelSetup setup = EmptySetup(31);
  setup.HasStartStore = true;
  Level level(StandardConfig());
  LcgRandom random = LcgRandom::Create(31);
  Gen::GenerateFirstKindStores(*level.state, level.config, def, setup, random);
  ASSERT_EQ(level.state->Stores.size(), 1u);
  const ObservableStore& store = *level.state->Stores[0];

  LcgRandom ref = LcgRandom::Create(31);
  const FixedQ16 x = ref.NextFixed(Q16(-250), Q16(250));
  const FixedQ16 y = ref.NextFixed(Q16(70), Q16(115));
  const FixedQ16 r = ref.NextFixed(Q16(20), Q16(45));
  // Built through the same constructor as a placed deposit, so Capacity and RadiusSquared are
  // comparable. The outline has to come last, as its draws follow x, y and the radius in the
  // sequence.
  ObservableStore expected(level.config, FixedVector2(x, y), r);
  expected.Contents = ContentPair::FromFirst(expected.Capacity.First);
  expected.PreviousContents = expected.Contents;
  Gen::GenerateStoreOutline(expected, def, ref);
  ExpectSameStore(store, expected);
  EXPECT_EQ(random.State(), ref.State());
}

TEST(StoreGenerationTest, FirstCandidateCentreIsTheFirstDrawWhenNothingPrecedesIt) {
  // No rocks, no lava, no start store: the first two draws of the level are the first
  // deposit's centre (seeds whose first centre lies in a corner are skipped).
  LevelDefinition def = LevelDefinition::CreateDefault();
  def.FirstStoreShallow = false;
  int checked = 0;
  for (uint64_t seed = 1; seed <= 10; ++seed) {
    LevelSetup setup = EmptySetup(seed);
    setup.FirstStoreAmount = 1000;
    Level level(StandardConfig());
    const LevelConfig& c = level.config;
    LcgRandom ref = LcgRandom::Create(seed);
    const FixedQ16 x = ref.NextFixed(-c.HalfWidth + def.StoreMargin, c.HalfWidth - def.StoreMargin);
    const FixedQ16 y = ref.NextFixed(def.StoreMargin, c.Depth - def.StoreMargin);
    // Mirrors the two reasons for which a first centre is passed over: an excluded corner leads to
    // a redraw, and too little room ends the attempt. In either case the first deposit would stand
    // elsewhere, so the seed proves nothing and is skipped.
    if (FixedQ16::Abs(x) > c.HalfWidth - def.StoreCornerWidth && y < def.StoreCornerDepth) continue;
    const FixedVector2 centre(x, y);
    if (Gen::MaxRadiusAt(*level.state, c, def, centre) < def.FirstStoreMinRadius) continue;
    Gen::Generate(*level.state, c, def, setup);
    ASSERT_FALSE(level.state->Stores.empty());
    EXPECT_EQ(level.state->Stores[0]->Position, centre) << "seed " << seed;
    ++checked;
  }
  // Keeps the test from passing because every seed was skipped.
  EXPECT_GE(checked, 3);
}

TEST(StoreGenerationTest, ShallowRuleLimitsOnlyTheFirstDeposit) {
  // Without a store the first candidate's depth is limited to DepthStartFraction x Depth; a
  // start store (or any deposit already there) lifts the limit.
  LevelDefinition def = LevelDefinition::CreateDefault();
  def.StoreCornerDepth = FixedQ16::Zero;
  Level level(StandardConfig());
  const LevelConfig& c = level.config;
  const FixedQ16 shallow = FixedQ16::Mul(c.DepthStartFraction, c.Depth);
  LevelSetup setup;
  setup.FirstStoreAmount = 100;  // one deposit of the least radius fills it
  for (uint64_t seed = 1; seed <= 5; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Each run gets a level of its own, since the rule depends on whether a deposit exists
    // already. The outer level supplies only the configuration and the depth limit.
    Level empty(StandardConfig());
    LcgRandom random = LcgRandom::Create(seed);
    Gen::GenerateFirstKindStores(*empty.state, c, def, setup, random);
    ASSERT_FALSE(empty.state->Stores.empty());
    EXPECT_LT(empty.state->Stores[0]->Position.Y, shallow);

    // The same seed with a deposit already there: the first candidate's depth comes from the
    // whole range, and the candidate has room, so it becomes the second deposit.
    Level withStore(StandardConfig());
    // Its presence alone lifts the limit, so it is given a radius of just 1 to take up little of
    // the room that the first candidate needs.
    withStore.state->Stores.push_back(
        std::make_unique<ObservableStore>(c, V(-330, 400), FixedQ16::One));
    LcgRandom again = LcgRandom::Create(seed);
    LcgRandom ref = LcgRandom::Create(seed);
    Gen::GenerateFirstKindStores(*withStore.state, c, def, setup, again);
    const FixedQ16 x = ref.NextFixed(-c.HalfWidth + def.StoreMargin, c.HalfWidth - def.StoreMargin);
    const FixedQ16 y = ref.NextFixed(def.StoreMargin, c.Depth - def.StoreMargin);
    ASSERT_GE(withStore.state->Stores.size(), 2u);
    // The deposit put there by hand keeps index 0, so the first generated one is index 1. Its
    // position equals the very first pair of draws over the full range.
    EXPECT_EQ(withStore.state->Stores[1]->Position, FixedVector2(x, y));
  }
}

TEST(StoreGenerationTest, MaxRadiusAtScalesTheEdgesButNotTheStores) {
  SmallLevel level;  // 200 x 80, spacing factor 0.833
  const FixedQ16 k = level.definition.StoreSpacingFactor;
  const LevelConfig& c = level.Config();
  // From (0, 40) the sides are 100 away and the top and bottom 40, so the edge term is 40 x 0.833,
  // about 33.3. At x = -95 the left edge is 5 away, giving about 4.2, and at depth 10 the upper
  // edge gives about 8.3.
  EXPECT_EQ(Gen::MaxRadiusAt(level.State(), c, level.definition, V(0, 40)),
            FixedQ16::Mul(Q16(40), k));
  EXPECT_EQ(Gen::MaxRadiusAt(level.State(), c, level.definition, V(-95, 40)),
            FixedQ16::Mul(Q16(5), k));
  EXPECT_EQ(Gen::MaxRadiusAt(level.State(), c, level.definition, V(0, 10)),
            FixedQ16::Mul(Q16(10), k));
  level.context.AddStore(V(20, 40), Q16(5));
  // 20 away from the centre, 15 from the rim: less than the scaled edge term (33.3).
  EXPECT_EQ(Gen::MaxRadiusAt(level.State(), c, level.definition, V(0, 40)), Q16(15));
}

TEST(StoreGenerationTest, TouchesLavaNeedsTheBoxAndAPiece) {
  SmallLevel level;
  LevelState& s = level.State();
  s.LavaWells.emplace_back(std::vector<FixedTriangle>{TriangleAt(0, 0)},
                           std::vector<FixedSegment>{});
  const struct {
    const char* name;
    FixedVector2 point;
    int32_t radius;
    bool touches;
  } cases[] = {
      {"inside", V(1, 1), 1, true},
      {"inside, radius 0 (the circle overlaps no box)", V(1, 1), 0, false},
      {"near a corner", V(-2, 0), 3, true},
      {"outside the reach", V(-2, 0), 2, false},
      {"box in reach but no corner near", V(4, 4), 2, false},
      {"far", V(50, 50), 10, false},
  };
  // The piece has corners (0, 0), (4, 0) and (0, 4). From (-2, 0) the nearest corner is exactly 2
  // away: radius 3 reaches it but radius 2 does not, as the corner must be nearer than the radius.
  // The point (4, 4) is on the box, yet 4 away from the two nearest corners.
  for (const auto& tc : cases) {
    EXPECT_EQ(Gen::TouchesLava(s, tc.point, Q16(tc.radius)), tc.touches) << tc.name;
  }
}

TEST(StoreGenerationTest, CentreRedrawsAreBounded) {
  SmallLevel level;
  const LevelConfig& c = level.Config();
  // The excluded corners cover the whole centre range (the corner width exceeds the half
  // width and the corner depth the depth): an unbounded redraw would never end.
  LevelDefinition hopeless = level.definition;
  // Half the width is 100, so the test |x| > 100 - 120 = -20 is true for any x, and each y within
  // the depth of 80 is below 100. No candidate can be accepted.
  hopeless.StoreCornerWidth = Q16(120);
  hopeless.StoreCornerDepth = Q16(100);
  LcgRandom random = LcgRandom::Create(2);
  EXPECT_FALSE(Gen::DrawStoreCentre(c, hopeless, random, c.Depth - hopeless.StoreMargin));
  // 1000 pairs of one-step draws are 2000 steps, so the function stops right at its bound and
  // draws nothing more after giving up.
  EXPECT_EQ(StepsBetween(LcgRandom::Create(2), random), 2 * Gen::kMaxCentreDraws);

  // Without corners the first pair is taken.
  LcgRandom open = LcgRandom::Create(2);
  LcgRandom ref = LcgRandom::Create(2);
  const FixedQ16 x = ref.NextFixed(-c.HalfWidth + level.definition.StoreMargin,
                                   c.HalfWidth - level.definition.StoreMargin);
  // An upper limit of 50 differs from the usual depth minus margin, which shows that the argument
  // decides the range and not the level's depth.
  const FixedQ16 y = ref.NextFixed(level.definition.StoreMargin, Q16(50));
  const std::optional<FixedVector2> centre =
      Gen::DrawStoreCentre(c, level.definition, open, Q16(50));
  ASSERT_TRUE(centre);
  EXPECT_EQ(*centre, FixedVector2(x, y));
  EXPECT_EQ(open.State(), ref.State());
}

TEST(StoreGenerationTest, HopelessCornersEndTheAttemptsAndTheLoop) {
  // Every attempt spends kMaxCentreDraws pairs and places nothing; the target's decay still
  // ends the loop (from 1 unit it takes some 31 000 attempts).
  SmallLevel level;
  level.definition.StoreCornerWidth = Q16(120);
  level.definition.StoreCornerDepth = Q16(100);
  LevelSetup setup;
  // The smallest amount keeps the loop as short as it can be, yet 31 000 attempts of 2000 draws
  // are still some 62 million draws. A larger amount would lengthen the test.
  setup.SecondStoreAmount = 1;
  LcgRandom random = LcgRandom::Create(6);
  Gen::GenerateSecondKindStores(level.State(), level.Config(), level.definition, setup, random);
  EXPECT_TRUE(level.State().Stores.empty());
}

TEST(StoreGenerationTest, AttemptBoundIsAboveTheLongestDecay) {
  // The bound never cuts a loop that the decay ends: from the largest target to 0.
  FixedQ32 target = FixedQ32::FromInt(INT32_MAX);
  int32_t attempts = 0;
  // Ends because fixed-point multiplication loses the smallest fractions and so arrives at 0; with
  // real numbers the target would shrink for ever. The exact count also pins the value of
  // kTargetDecay, as another factor would need another number of attempts.
  while (target > FixedQ32::Zero) {
    target = FixedQ32::Mul(target, Gen::kTargetDecay);
    ++attempts;
  }
  EXPECT_EQ(attempts, 73267);
  EXPECT_LT(attempts, Gen::kMaxStoreAttempts);
}

TEST(StoreGenerationTest, NegativeCapacityEndsAtTheAttemptBound) {
  // A negative density makes placed fall while the target decays to 0: without the bound the
  // loop would never end.
  LevelConfig config = ModelTestContext::SmallConfig();
  // Each placed deposit now lowers the sum instead of raising it, so the target can never meet
  // what was placed and only the attempt bound ends the loop.
  config.StoreFirstDensity = Q16(-1);
  ModelTestContext context(config);
  LevelDefinition def = LevelDefinition::CreateDefault();
  def.StoreCornerDepth = FixedQ16::Zero;
  LevelSetup setup;
  setup.FirstStoreAmount = 10;
  LcgRandom random = LcgRandom::Create(9);
  Gen::GenerateFirstKindStores(context.State(), context.Config(), def, setup, random);
  // The check below runs over the deposits, so an empty list would pass it without showing that
  // negative capacities occurred at all.
  ASSERT_FALSE(context.State().Stores.empty());
  for (const auto& store : context.State().Stores) EXPECT_LT(store->Capacity.First, FixedQ32::Zero);
}

// ---------------------------------------------------------------------------------------------
// Outlines and CreateAt

TEST(StoreOutlineTest, PointsGoRoundTheCentreAndTheVariantRuleTakesOneStep) {
  const LevelDefinition def = LevelDefinition::CreateDefault();
  const ModelTestContext context;  // densities 2 and 0.5
  const struct {
    const char* name;
    int32_t radius;
    bool small;  // a capacity below 150
  } cases[] = {{"small", 8, true}, {"large", 30, false}};
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    ObservableStore store(context.Config(), V(10, 50), Q16(tc.radius));
    LcgRandom random = LcgRandom::Create(77);
    // Taken before the outline is drawn, so that the steps used can be counted afterwards.
    const LcgRandom before = random.Clone();
    Gen::GenerateStoreOutline(store, def, random);
    const std::size_t n = store.Outline.size();
    ASSERT_GE(n, 6u);
    ASSERT_LE(n, 12u);
    // pick (2), start angle (1), two per point, and the variant (1).
    EXPECT_EQ(StepsBetween(before, random), static_cast<int64_t>(3 + 2 * n + 1));
    if (tc.small) {
      EXPECT_EQ(store.Variant, def.StoreVariantMin);
    } else {
      EXPECT_EQ(FixedQ16::Floor(store.Variant), store.Variant);
      EXPECT_GE(store.Variant, Q16(3));
      EXPECT_LE(store.Variant, Q16(7));
    }
    const double r = tc.radius;
    // The angle between neighbours if the points were spread evenly: 60 degrees for 6 points. The
    // checks use double, with 0.01 of slack for the rounding of the fixed-point coordinates.
    const double share = 2 * kPi / static_cast<double>(n);
    const double jitter = def.OutlineAngleJitter.ToDouble();
    double previous = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double dx = (store.Outline[i].X - store.Position.X).ToDouble();
      const double dy = (store.Outline[i].Y - store.Position.Y).ToDouble();
      const double distance = std::hypot(dx, dy);
      // Points lie between the least share of the radius and the radius itself, so the outline
      // never reaches noticeably beyond the circle used for spacing.
      EXPECT_GE(distance, def.OutlineRadiusMin.ToDouble() * r - 0.01) << "point " << i;
      EXPECT_LE(distance, r + 0.01) << "point " << i;
      const double angle = std::atan2(dy, dx);
      // The first point has no predecessor. For the others the difference of two atan2 results can
      // be negative, and fmod keeps the sign, so 4 pi is added first. Going from 3.0 to -3.0 gives
      // -6 + 12.57 = 6.57, which leaves a step of 0.28.
      if (i > 0) {
        // Consecutive points are one share apart, give or take the jitter of both.
        const double step = std::fmod(angle - previous + 4 * kPi, 2 * kPi);
        EXPECT_GT(step, (1 - 2 * jitter) * share - 0.01) << "point " << i;
        EXPECT_LT(step, (1 + 2 * jitter) * share + 0.01) << "point " << i;
      }
      previous = angle;
    }
  }
}

TEST(StoreOutlineTest, RefusalsDrawNothing) {
  const ModelTestContext context;
  const struct {
    const char* name;
    std::vector<int32_t> counts;
    bool hasOutline;
    bool logicError;
  } cases[] = {
      {"existing outline", {6}, true, true},
      {"no counts", {}, false, false},
      {"two points", {6, 2}, false, false},
      {"too many points", {Gen::kMaxOutlinePoints + 1}, false, false},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    LevelDefinition def = LevelDefinition::CreateDefault();
    def.OutlinePointCounts = tc.counts;
    ObservableStore store(context.Config(), V(0, 40), Q16(10));
    // This case uses a valid count of 6, so the outline already present is the only possible
    // reason for its refusal. In the case with 6 and 2 a single bad entry is enough, whichever
    // entry would have been picked.
    if (tc.hasOutline) store.Outline.push_back(V(1, 1));
    LcgRandom random = LcgRandom::Create(5);
    if (tc.logicError) {
      EXPECT_THROW(Gen::GenerateStoreOutline(store, def, random), std::logic_error);
    } else {
      EXPECT_THROW(Gen::GenerateStoreOutline(store, def, random), std::invalid_argument);
    }
    EXPECT_EQ(random.State(), LcgRandom::Create(5).State());
    // The outline keeps the size it had, so a refusal neither clears an existing outline nor
    // leaves a partial one.
    EXPECT_EQ(store.Outline.size(), tc.hasOutline ? 1u : 0u);
  }
}

TEST(CreateAtTest, SameRadiusGivesTheSameShapeAnywhere) {
  ModelTestContext context;
  const LevelDefinition def = LevelDefinition::CreateDefault();
  // The returned reference stays valid when the second deposit is appended: the list holds
  // pointers, and growing it moves those and not the deposits.
  ObservableStore& a = ObservableStore::CreateAt(context, def, Q16(12), V(-40, 30));
  ObservableStore& b = ObservableStore::CreateAt(context, def, Q16(12), V(55, 60));
  ASSERT_EQ(context.State().Stores.size(), 2u);
  EXPECT_EQ(&a, context.State().Stores[0].get());
  EXPECT_EQ(&b, context.State().Stores[1].get());
  ASSERT_FALSE(a.Outline.empty());
  ASSERT_EQ(a.Outline.size(), b.Outline.size());
  for (std::size_t i = 0; i < a.Outline.size(); ++i) {
    // Compares offsets from the centre. They agree because each call shapes its deposit from a new
    // generator with the same seed, as the end of this test shows, and the position takes no part
    // in the shape.
    EXPECT_EQ(a.Outline[i] - a.Position, b.Outline[i] - b.Position) << "point " << i;
  }
  EXPECT_EQ(a.Variant, b.Variant);
  EXPECT_EQ(a.Contents, ContentPair::FromFirst(a.Capacity.First));
  // Built at another position on purpose: the capacity follows from the radius and the
  // configuration, not from where the deposit lies.
  EXPECT_EQ(a.Capacity, ObservableStore(context.Config(), V(0, 0), Q16(12)).Capacity);

  // The shape is the outline rule's from a generator seeded with 0.
  ObservableStore expected(context.Config(), V(-40, 30), Q16(12));
  LcgRandom zero = LcgRandom::CreateFromInt(0);
  Gen::GenerateStoreOutline(expected, def, zero);
  EXPECT_EQ(a.Outline, expected.Outline);
  EXPECT_EQ(a.Variant, expected.Variant);
}

TEST(CreateAtTest, UnusableDefinitionAppendsNothing) {
  ModelTestContext context;
  LevelDefinition def = LevelDefinition::CreateDefault();
  def.OutlinePointCounts.clear();
  EXPECT_THROW(ObservableStore::CreateAt(context, def, Q16(12), V(0, 30)), std::invalid_argument);
  // The outline is refused before the deposit joins the level, so no deposit without an outline is
  // left behind.
  EXPECT_TRUE(context.State().Stores.empty());
}

// ---------------------------------------------------------------------------------------------
// Buried item, artifact, markets

TEST(GenerateItemsTest, BuriedItemIsTwoDrawsWithinItsMargin) {
  SmallLevel level;
  LevelSetup setup;
  setup.HasBuriedItem = true;
  LcgRandom random = LcgRandom::Create(14);
  Gen::GenerateBuriedItems(level.State(), level.Config(), level.definition, setup, random);
  LcgRandom ref = LcgRandom::Create(14);
  const FixedQ16 m = level.definition.BuriedItemMargin;
  const FixedQ16 x = ref.NextFixed(-level.Config().HalfWidth + m, level.Config().HalfWidth - m);
  const FixedQ16 y = ref.NextFixed(m, level.Config().Depth - m);
  ASSERT_EQ(level.State().BuriedItems.size(), 1u);
  EXPECT_EQ(level.State().BuriedItems[0]->Position, FixedVector2(x, y));
  EXPECT_FALSE(level.State().BuriedItems[0]->IsFound);
  // Exactly two draws, so the position is taken as it falls, with no test against lava or deposits
  // and no second try.
  EXPECT_EQ(random.State(), ref.State());
}

TEST(GenerateItemsTest, ArtifactTakesTheFirstGoodCandidateOrTheLast) {
  const struct {
    const char* name;
    int32_t findRadius;
    bool lavaEverywhere;
    int32_t attempts;
    int32_t expectedCandidate;  // 1-based; 0 means no artifact and no draw
    std::string key;
  } cases[] = {
      {"no key", 5, false, 200, 0, ""},
      {"first candidate has room", 5, false, 200, 1, "lamp"},
      {"no candidate has room", 1000, false, 200, 200, "lamp"},
      {"every candidate touches lava", 5, true, 200, 200, "lamp"},
      {"no attempts", 5, false, 0, -1, "lamp"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    LevelConfig config = ModelTestContext::SmallConfig();
    // A radius of 1000 is more room than the small level can offer anywhere, so each candidate
    // fails and the last one is used.
    config.ArtifactFindRadius = Q16(tc.findRadius);
    ModelTestContext context(config);
    LevelDefinition def = LevelDefinition::CreateDefault();
    def.ArtifactAttempts = tc.attempts;
    if (tc.lavaEverywhere) {
      // The piece covers the whole level: at the bottom, depth 80, it still reaches 460 to either
      // side, while the level ends at 100.
      context.State().LavaWells.emplace_back(
          std::vector<FixedTriangle>{
              FixedTriangle(Q16(-1000), Q16(-1000), Q16(1000), Q16(-1000), Q16(0), Q16(1000))},
          std::vector<FixedSegment>{});
    }
    LevelSetup setup;
    setup.ArtifactKey = tc.key;
    LcgRandom random = LcgRandom::Create(12);
    Gen::GenerateArtifacts(context.State(), config, def, setup, random);

    LcgRandom ref = LcgRandom::Create(12);
    FixedVector2 candidate = FixedVector2::Zero;
    // Runs no turn for both 0 and -1. With 0 the case ends below without an artifact; with -1 one
    // is expected at (0, 0) although nothing was drawn, because a key was given but no attempt
    // allowed.
    for (int32_t i = 0; i < tc.expectedCandidate; ++i) {
      const FixedQ16 m = def.ArtifactMargin;
      const FixedQ16 x = ref.NextFixed(-config.HalfWidth + m, config.HalfWidth - m);
      const FixedQ16 y = ref.NextFixed(m, config.Depth - m);
      candidate = FixedVector2(x, y);
    }
    EXPECT_EQ(random.State(), ref.State());
    if (tc.expectedCandidate == 0) {
      EXPECT_TRUE(context.State().Artifacts.empty());
      continue;
    }
    ASSERT_EQ(context.State().Artifacts.size(), 1u);
    EXPECT_EQ(context.State().Artifacts[0]->Position, candidate);
    EXPECT_EQ(context.State().Artifacts[0]->Key, tc.key);
    EXPECT_FALSE(context.State().Artifacts[0]->IsFound);
  }
}

TEST(GenerateItemsTest, MarketsDrawTheirWavesInOrderAndSitAtTheEdges) {
  for (int32_t count : {0, 1, 2, 3}) {
    SCOPED_TRACE("markets " + std::to_string(count));
    Level level(StandardConfig());
    const LevelConfig& c = level.config;
    LevelDefinition def = LevelDefinition::CreateDefault();
    def.MarketCount = count;
    LcgRandom random = LcgRandom::Create(40);
    Gen::GenerateMarkets(*level.state, c, def, random);
    ASSERT_EQ(level.state->Markets.size(), static_cast<std::size_t>(count));
    LcgRandom ref = LcgRandom::Create(40);
    // The expected places by index: left edge, right edge, then 0 for the third market, which has
    // no edge of its own.
    const FixedQ16 xs[] = {-c.HalfWidth + c.MarketInset, c.HalfWidth - c.MarketInset,
                           FixedQ16::Zero};
    for (int32_t i = 0; i < count; ++i) {
      const Market& m = *level.state->Markets[static_cast<std::size_t>(i)];
      EXPECT_EQ(m.X, xs[i]);
      // The market refers to the configuration passed in, not to a copy, so that object must
      // outlive the level's markets.
      EXPECT_EQ(m.Configuration, &c);
      // The base price comes first, then amplitude, period and phase wave by wave. Each check
      // holds one draw, so the order of the statements is the order of the draws.
      EXPECT_EQ(m.BasePrice, ref.NextFixed(def.MarketBasePriceMin, def.MarketBasePriceMax));
      ASSERT_EQ(m.Amplitudes.size(), 3u);
      for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_EQ(m.Amplitudes[j],
                  ref.NextFixed(def.MarketWaveAmplitudeMin, def.MarketWaveAmplitudeMax));
        EXPECT_EQ(m.Periods[j], ref.NextFixed(def.MarketWavePeriodMin, def.MarketWavePeriodMax));
        EXPECT_EQ(m.Phases[j], ref.NextFixed(def.MarketWavePhaseMin, def.MarketWavePhaseMax));
      }
    }
    EXPECT_EQ(random.State(), ref.State());
  }
}

// ---------------------------------------------------------------------------------------------
// Refused inputs

TEST(ValidateInputsTest, UndefinedOrUnboundedInputsAreRefusedBeforeAnythingChanges) {
  const struct {
    const char* name;
    std::function<void(LevelDefinition&, LevelSetup&)> change;
    const char* field;
  } cases[] = {
      {"lava without extensions", [](LevelDefinition& d, LevelSetup&) { d.LavaExtensions = 0; },
       "LevelDefinition.LavaExtensions"},
      {"outline of two points",
       [](LevelDefinition& d, LevelSetup&) {
         // The bad entry sits between two usable ones, so a check of only the first or last entry
         // would miss it.
         d.OutlinePointCounts = {6, 2, 8};
       },
       "LevelDefinition.OutlinePointCounts"},
      {"no outline counts", [](LevelDefinition& d, LevelSetup&) { d.OutlinePointCounts.clear(); },
       "LevelDefinition.OutlinePointCounts"},
      {"no outline counts, start store only",
       [](LevelDefinition& d, LevelSetup& s) {
         // No amounts are requested, but the sample set-up still asks for a start store, and that
         // needs an outline as well.
         d.OutlinePointCounts.clear();
         s.FirstStoreAmount = 0;
         s.SecondStoreAmount = 0;
       },
       "LevelDefinition.OutlinePointCounts"},
      {"outline too large",
       [](LevelDefinition& d, LevelSetup&) { d.OutlinePointCounts = {1 << 30}; },
       "LevelDefinition.OutlinePointCounts"},
      {"negative markets", [](LevelDefinition& d, LevelSetup&) { d.MarketCount = -1; },
       "LevelDefinition.MarketCount"},
      {"negative waves", [](LevelDefinition& d, LevelSetup&) { d.MarketWaveCount = -1; },
       "LevelDefinition.MarketWaveCount"},
      {"negative artifact attempts",
       [](LevelDefinition& d, LevelSetup&) { d.ArtifactAttempts = -1; },
       "LevelDefinition.ArtifactAttempts"},
      {"negative lava attempts", [](LevelDefinition& d, LevelSetup&) { d.LavaAttempts = -3; },
       "LevelDefinition.LavaAttempts"},
      {"negative rock extensions",
       [](LevelDefinition& d, LevelSetup&) { d.RockExtensionsPerCluster = -1; },
       "LevelDefinition.RockExtensionsPerCluster"},
      {"negative rock clusters", [](LevelDefinition&, LevelSetup& s) { s.RockClusterCount = -1; },
       "LevelSetup.RockClusterCount"},
      {"negative lava wells", [](LevelDefinition&, LevelSetup& s) { s.LavaWellCount = -1; },
       "LevelSetup.LavaWellCount"},
      {"rock points beyond the cap",
       [](LevelDefinition&, LevelSetup& s) { s.RockClusterCount = 1 << 30; },
       "LevelSetup.RockClusterCount"},
      {"rock product overflowing int32",
       [](LevelDefinition& d, LevelSetup& s) {
         // The product is about 2 to the power 40, beyond what 32 bits hold. The refusal must not
         // depend on a product that has wrapped round.
         s.RockClusterCount = 1 << 20;
         d.RockExtensionsPerCluster = 1 << 20;
       },
       "LevelSetup.RockClusterCount"},
      {"too many lava wells", [](LevelDefinition&, LevelSetup& s) { s.LavaWellCount = 5000; },
       "LevelSetup.LavaWellCount"},
      {"lava points beyond the cap",
       [](LevelDefinition& d, LevelSetup&) { d.LavaExtensions = 1 << 20; },
       "LevelDefinition.LavaExtensions"},
      {"too many markets", [](LevelDefinition& d, LevelSetup&) { d.MarketCount = 1 << 24; },
       "LevelDefinition.MarketCount"},
      {"too many waves", [](LevelDefinition& d, LevelSetup&) { d.MarketWaveCount = 1 << 24; },
       "LevelDefinition.MarketWaveCount"},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    LevelDefinition def = LevelDefinition::CreateDefault();
    LevelSetup setup = StandardSetup(3);
    tc.change(def, setup);
    Level level(StandardConfig());
    // A balance of 7 would be replaced as soon as the generation began its work, so finding it
    // intact shows that the check came first.
    level.state->Money = FixedQ32::FromInt(7);
    // The exception is caught by hand because its message has to name the field. An exception of
    // another type leaves the block and fails the test, and a call that returns is reported by
    // ADD_FAILURE, after which the checks on the state still run.
    try {
      Gen::Generate(*level.state, level.config, def, setup);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(tc.field), std::string::npos) << e.what();
    }
    EXPECT_FALSE(level.state->IsGenerated);
    // Both are optional and stay empty until Generate stores its inputs, which it must do only
    // after they were accepted.
    EXPECT_FALSE(level.state->Definition.has_value());
    EXPECT_FALSE(level.state->Setup.has_value());
    EXPECT_EQ(level.state->Money, FixedQ32::FromInt(7));
    ExpectNothingPlaced(*level.state);
  }
}

// The counterpart of the test above: values that would be refused there are accepted while the
// thing they describe is not requested.
TEST(ValidateInputsTest, FieldsThatAreNotUsedAreNotRefused) {
  const struct {
    const char* name;
    std::function<void(LevelDefinition&, LevelSetup&)> change;
  } cases[] = {
      {"no lava, no extensions",
       [](LevelDefinition& d, LevelSetup& s) {
         d.LavaExtensions = 0;
         s.LavaWellCount = 0;
       }},
      {"no stores, no outline counts",
       [](LevelDefinition& d, LevelSetup& s) {
         d.OutlinePointCounts.clear();
         s.FirstStoreAmount = 0;
         s.SecondStoreAmount = 0;
         s.HasStartStore = false;
       }},
      {"no markets, many waves",
       [](LevelDefinition& d, LevelSetup&) {
         d.MarketCount = 0;
         d.MarketWaveCount = 1 << 24;
       }},
      {"rock points at the cap",
       [](LevelDefinition& d, LevelSetup& s) {
         // 32767 clusters x (1 + 0) points is exactly the cap, which is still allowed.
         s.RockClusterCount = Gen::kMaxClusterPoints;
         d.RockExtensionsPerCluster = 0;
       }},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    LevelDefinition def = LevelDefinition::CreateDefault();
    LevelSetup setup = StandardSetup(3);
    tc.change(def, setup);
    EXPECT_NO_THROW(Gen::ValidateInputs(def, setup));
  }
  // A level with markets only.
  LevelDefinition def = LevelDefinition::CreateDefault();
  def.OutlinePointCounts.clear();
  Level level(StandardConfig());
  // Goes beyond validation and runs the generation without outline counts. The empty set-up asks
  // for no deposit, so they are not needed, and the two default markets are still placed.
  Gen::Generate(*level.state, level.config, def, EmptySetup(3));
  EXPECT_EQ(level.state->Markets.size(), 2u);
  EXPECT_TRUE(level.state->Stores.empty());
}

}  // namespace
}  // namespace simulation
