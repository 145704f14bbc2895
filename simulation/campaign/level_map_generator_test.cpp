#include "simulation/campaign/level_map_generator.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/campaign/campaign_definition.h"
#include "simulation/campaign/level_map_steps.h"
#include "simulation/campaign/shared_points_level_generator.h"
#include "simulation/campaign/stage_points_level_generator.h"
#include "testing/simulation/fixed_literals.h"
#include "testing/simulation/sample_campaigns.h"
#include "testing/simulation/vector_literals.h"

namespace simulation {
namespace {

using ::testing::HasSubstr;
using testing_support::Q16;
using testing_support::Q32;
using testing_support::V;

// FNV-1a 64 over every field of every slot, integers little-endian, texts with their length:
// a value that must come out the same from every build of the generators.
uint64_t Digest(const std::vector<CampaignLevel>& levels) {
  uint64_t hash = 0xcbf29ce484222325u;
  const auto byte = [&hash](uint8_t b) {
    hash ^= b;
    hash *= 0x100000001b3u;
  };
  const auto u64 = [&byte](uint64_t v) {
    for (int i = 0; i < 8; ++i) byte(static_cast<uint8_t>(v >> (8 * i)));
  };
  const auto i32 = [&u64](int32_t v) { u64(static_cast<uint32_t>(v)); };
  const auto text = [&](const std::string& s) {
    u64(s.size());
    for (const char c : s) byte(static_cast<uint8_t>(c));
  };
  const auto optionalInt = [&](const std::optional<int32_t>& v) {
    byte(v.has_value());
    if (v) i32(*v);
  };
  u64(levels.size());
  for (const CampaignLevel& level : levels) {
    i32(level.Number);
    i32(level.StageIndex);
    i32(level.Position.X.raw);
    i32(level.Position.Y.raw);
    text(level.StageKey);
    u64(level.Seed);
    i32(level.Price);
    optionalInt(level.OptionalValue);
    optionalInt(level.CompletedRound);
    text(level.OwnerName);
    i32(level.ValueA);
    i32(level.ValueB);
    i32(level.ValueC);
    i32(level.ValueD);
    byte(level.Flag);
    byte(level.IsIntro.has_value() ? (*level.IsIntro ? 2 : 1) : 0);
  }
  return hash;
}

ControlPoint Point(double x, double y, double marks = 0.0) {
  ControlPoint point;
  point.Position = V(x, y);
  point.Marks = Q16(marks);
  return point;
}

// A stage whose values spread from 100 (ValueA), 50, 2 and 1 upward, pulled a quarter of the
// way to 150 and clamped to 0..100000.
Stage MakeStage(std::string key, std::vector<ControlPoint> points, std::vector<int32_t> triangles,
                std::vector<FixedVector2> positions) {
  Stage stage;
  stage.Key = std::move(key);
  stage.Points = std::move(points);
  stage.Triangles = std::move(triangles);
  stage.LevelPositions = std::move(positions);
  stage.ValueALow = Q32(100);
  stage.ValueAMean = Q32(200);
  stage.ValueBLow = Q32(50);
  stage.ValueBMean = Q32(80);
  stage.ValueCLow = Q16(2);
  stage.ValueCMean = Q16(4);
  stage.ValueDLow = Q16(1);
  stage.ValueDMean = Q16(3);
  stage.MarkFraction = Q16(0.5);
  stage.PullTarget = Q32(150);
  stage.PullStrength = Q32(0.25);
  stage.ValueAMin = Q32(0);
  stage.ValueAMax = Q32(100000);
  return stage;
}

// Two stages over a 20 x 10 map: a square of two triangles with levels inside each, on the
// diagonal and outside; and a triangle whose stage total is 600. Every step of the first
// generator kind has something to do.
CampaignDefinition StagePointsDefinition() {
  CampaignDefinition definition;
  Stage first =
      MakeStage("first", {Point(0, 0), Point(10, 0), Point(10, 10), Point(0, 10), Point(5, 12)},
                {0, 1, 2, 0, 2, 3}, {V(2, 1), V(1, 5), V(5, 5), V(7, 3), V(12, 3)});
  first.BonusMultipliers = std::vector<FixedQ16>{Q16(1.5), Q16(2)};
  Stage second = MakeStage("second", {Point(10, 0), Point(20, 0), Point(15, 10, 0.25)}, {0, 1, 2},
                           {V(14, 2), V(16, 3), V(15, 7), V(19.5, 9)});
  second.MarkFraction = Q16(1);
  second.ValueATotal = Q32(600);
  definition.Stages = {first, second};
  definition.GeneratorSettings = GeneratorSettings{};
  definition.GeneratorSettings->Kind = std::string(GeneratorSettings::StagePointsKind);
  return definition;
}

// Two stages over one shared set of six points, two intro levels, two smoothing passes.
CampaignDefinition SharedPointsDefinition() {
  CampaignDefinition definition;
  Stage first = MakeStage("first", {}, {0, 1, 2, 0, 2, 3}, {V(2, 1), V(1, 5), V(5, 5), V(12, 3)});
  first.BonusMultipliers = std::vector<FixedQ16>{Q16(1.25)};
  Stage second = MakeStage("second", {}, {1, 4, 5, 2, 1, 5}, {V(14, 2), V(16, 8), V(11, 4)});
  second.MarkFraction = Q16(1);
  definition.Stages = {first, second};
  GeneratorSettings settings;
  settings.Kind = std::string(GeneratorSettings::SharedPointsKind);
  settings.SmoothingRadius = 0.5f;
  settings.SmoothingFalloff = 1.5f;
  settings.SmoothingPasses = 2;
  IntroSettings intro;
  intro.Points = {Point(0, 0),  Point(10, 0), Point(10, 10),
                  Point(0, 10), Point(20, 0), Point(20, 10)};
  intro.LevelPositions = std::vector<FixedVector2>{V(-3, 1), V(-3, 4)};
  intro.ValueALow = Q32(300);
  intro.ValueAMean = Q32(500);
  intro.Key = "intro";
  settings.Intro = intro;
  definition.GeneratorSettings = settings;
  return definition;
}

StagePointsLevelGenerator StagePoints(const CampaignDefinition& definition) {
  return StagePointsLevelGenerator(definition, &definition.Stages);
}
SharedPointsLevelGenerator SharedPoints(const CampaignDefinition& definition) {
  return SharedPointsLevelGenerator(definition, &definition.Stages);
}

struct KindCase {
  const char* Name;
  std::function<CampaignDefinition()> Definition;
  std::function<std::vector<CampaignLevel>(const CampaignDefinition&, uint64_t)> Generate;
  // Pinned: the g++ and the clang builds of this test both check it.
  uint64_t Digest;
};

const KindCase kKinds[] = {
    {"stage points", StagePointsDefinition,
     [](const CampaignDefinition& d, uint64_t seed) { return StagePoints(d).Generate(seed); },
     0x706536d5acbeff86u},
    {"shared points", SharedPointsDefinition,
     [](const CampaignDefinition& d, uint64_t seed) { return SharedPoints(d).Generate(seed); },
     0xd1c01305ba9200beu},
};

TEST(LevelMapGeneratorTest, OneSeedGivesOneListOnEveryCallAndInEveryBuild) {
  for (const KindCase& kind : kKinds) {
    SCOPED_TRACE(kind.Name);
    const CampaignDefinition definition = kind.Definition();
    const std::vector<Stage> stagesBefore = definition.Stages;
    const std::vector<CampaignLevel> first = kind.Generate(definition, 987654321);
    // The same definition object again (the marks drawn in the first run must not carry
    // over), and a fresh one.
    EXPECT_EQ(kind.Generate(definition, 987654321), first);
    EXPECT_EQ(kind.Generate(kind.Definition(), 987654321), first);
    EXPECT_NE(kind.Generate(definition, 987654322), first);
    for (std::size_t s = 0; s < stagesBefore.size(); ++s) {
      EXPECT_EQ(definition.Stages[s].Points, stagesBefore[s].Points)
          << "the definition was written";
    }
    EXPECT_EQ(Digest(first), kind.Digest) << std::hex << Digest(first);
  }
}

TEST(LevelMapGeneratorTest, StagePointsSlotsRunInPositionOrderWithTheirOwnSeeds) {
  const CampaignDefinition definition = StagePointsDefinition();
  const std::vector<CampaignLevel> levels = StagePoints(definition).Generate(42);
  ASSERT_EQ(levels.size(), 9u);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(levels[i].Number, static_cast<int32_t>(i));
    EXPECT_EQ(levels[i].StageIndex, i < 5 ? 0 : 1);
    EXPECT_EQ(levels[i].StageKey, i < 5 ? "first" : "second");
    EXPECT_EQ(levels[i].Position, i < 5 ? definition.Stages[0].LevelPositions[i]
                                        : definition.Stages[1].LevelPositions[i - 5]);
    EXPECT_EQ(levels[i].IsIntro, std::nullopt);
    EXPECT_EQ(levels[i].Price, 0);
    EXPECT_TRUE(levels[i].OwnerName.empty());
    if (i > 0) {
      EXPECT_NE(levels[i].Seed, levels[i - 1].Seed);
    }
  }
  // The second stage's total is rescaled to about 600.
  int32_t total = 0;
  for (std::size_t i = 5; i < levels.size(); ++i) total += levels[i].ValueA;
  EXPECT_LE(total, 600);
  EXPECT_GT(total, 590);
}

// A stage of one control point has no spread: its point takes the low values, and the levels
// stay between them and the pull target (the 64-bit spread once made 0 / 0 of it, near 2^31).
TEST(LevelMapGeneratorTest, StagePointsWithOneControlPointTakeTheLowValues) {
  CampaignDefinition definition;
  definition.Stages = {MakeStage("single", {Point(5, 5)}, {}, {V(2, 2), V(8, 7)})};
  for (const uint64_t seed : {uint64_t{1}, uint64_t{42}}) {
    SCOPED_TRACE(seed);
    const std::vector<CampaignLevel> levels = StagePoints(definition).Generate(seed);
    ASSERT_EQ(levels.size(), 2u);
    for (const CampaignLevel& level : levels) {
      EXPECT_GE(level.ValueA, 100);
      EXPECT_LE(level.ValueA, 150);
      EXPECT_GE(level.ValueB, 50);
      EXPECT_LE(level.ValueB, 150);
    }
  }
}

// Each run starts from the marks the definition gives: one pick of three points gives the
// level in the triangle's middle a third of a mark, under the flag's 0.5, however often the
// generator runs; marks of 0.4 given by the definition lift it over.
TEST(LevelMapGeneratorTest, StagePointsMarksStartFromTheDefinitionInEveryRun) {
  struct Case {
    double GivenMarks;
    bool Flag;
  };
  for (const Case c : {Case{0.0, false}, Case{0.4, true}}) {
    SCOPED_TRACE(c.GivenMarks);
    CampaignDefinition definition;
    Stage stage = MakeStage(
        "only", {Point(0, 0, c.GivenMarks), Point(9, 0, c.GivenMarks), Point(0, 9, c.GivenMarks)},
        {0, 1, 2}, {V(3, 3)});
    stage.MarkFraction = Q16(1.0 / 3.0);  // 3 x raw 21845 rounds up to one pick
    definition.Stages = {stage};
    const StagePointsLevelGenerator generator = StagePoints(definition);
    for (int run = 0; run < 3; ++run) {
      EXPECT_EQ(generator.Generate(7).front().Flag, c.Flag) << "run " << run;
    }
  }
}

// All positions on one spot: the map has no extent, the smoothing radius is 0 and no level
// has a neighbour, not even itself. The value stays (0 / 0 would make it the FixedQ32
// maximum, clamped to ValueAMax here).
TEST(LevelMapGeneratorTest, SmoothingWithoutExtentKeepsTheValues) {
  CampaignDefinition stagePoints;
  Stage stage = MakeStage("only", {Point(0, 0)}, {}, {V(3, 3), V(3, 3)});
  stage.ValueAMean = stage.ValueALow;  // every draw gives 100
  stage.PullStrength = Q32(0);
  stage.ValueAMax = Q32(5000);
  stagePoints.Stages = {stage};

  CampaignDefinition sharedPoints = SharedPointsDefinition();
  sharedPoints.Stages.resize(1);
  sharedPoints.Stages[0].LevelPositions = {V(3, 3), V(3, 3)};
  sharedPoints.Stages[0].BonusMultipliers.reset();
  sharedPoints.Stages[0].PullStrength = Q32(0);
  sharedPoints.Stages[0].ValueAMax = Q32(5000);
  sharedPoints.GeneratorSettings->Intro->ValueAMean = Q32(300);  // every draw gives 300
  sharedPoints.GeneratorSettings->SmoothingPasses = 1;

  ASSERT_EQ(stagePoints.MapWidth(), 0);
  ASSERT_EQ(sharedPoints.MapHeight(), 0);
  for (const CampaignLevel& level : StagePoints(stagePoints).Generate(3)) {
    EXPECT_EQ(level.ValueA, 100);
  }
  for (const CampaignLevel& level : SharedPoints(sharedPoints).Generate(3)) {
    EXPECT_EQ(level.ValueA, 300);
  }
}

TEST(LevelMapGeneratorTest, SharedPointsIntroLevelsFollowTheStageLevels) {
  CampaignDefinition definition = SharedPointsDefinition();
  const std::vector<CampaignLevel> levels = SharedPoints(definition).Generate(11);
  ASSERT_EQ(levels.size(), 9u);
  const CampaignLevel& a = levels[0];
  const CampaignLevel& b = levels[1];
  for (std::size_t i = 7; i < 9; ++i) {
    SCOPED_TRACE(i);
    const CampaignLevel& intro = levels[i];
    EXPECT_EQ(intro.Number, static_cast<int32_t>(i));
    EXPECT_EQ(intro.StageIndex, 0);
    EXPECT_EQ(intro.StageKey, "intro");
    EXPECT_EQ(intro.IsIntro, true);
    EXPECT_EQ(intro.Position, (*definition.GeneratorSettings->Intro->LevelPositions)[i - 7]);
    EXPECT_EQ(intro.ValueA, static_cast<int32_t>((int64_t{a.ValueA} + b.ValueA) / 2));
    EXPECT_EQ(intro.ValueB, static_cast<int32_t>((int64_t{a.ValueB} + b.ValueB) / 2));
    EXPECT_EQ(intro.ValueC, (a.ValueC + b.ValueC) / 2);
    EXPECT_EQ(intro.ValueD, 0);
    EXPECT_EQ(intro.Flag, a.Flag || b.Flag);
  }
  EXPECT_NE(levels[7].Seed, levels[8].Seed);
  for (std::size_t i = 0; i < 7; ++i) {
    EXPECT_EQ(levels[i].IsIntro, false);
    EXPECT_EQ(levels[i].ValueD, 0);
  }

  definition.GeneratorSettings->Intro->FixedValueC = Q16(6.75);
  EXPECT_EQ(SharedPoints(definition).Generate(11)[7].ValueC, 6);
}

// A mark count beyond what a FixedQ16 counter reaches (one point, a fraction near 32768)
// would wrap the counter negative and never end; the marks stop at the counter's end.
TEST(LevelMapGeneratorTest, SharedPointsMarkCountEndsAtTheCountersRange) {
  CampaignDefinition definition = SharedPointsDefinition();
  definition.Stages.resize(1);
  definition.Stages[0].Triangles = {0, 0, 0};
  definition.Stages[0].LevelPositions = {V(4, 4)};
  definition.Stages[0].BonusMultipliers.reset();
  definition.Stages[0].MarkFraction = FixedQ16::MaxValue;
  const std::vector<CampaignLevel> levels = SharedPoints(definition).Generate(5);
  EXPECT_TRUE(levels.front().Flag);
}

TEST(LevelMapGeneratorTest, DefinitionsTheGeneratorsCannotWorkWithAreRefused) {
  struct Case {
    const char* Name;
    std::function<void(CampaignDefinition&)> Break;
    bool Shared;
    const char* Message;
  };
  const Case cases[] = {
      {"stage without points", [](CampaignDefinition& d) { d.Stages[1].Points.clear(); }, false,
       "stage second: Points"},
      {"more multipliers than levels",
       [](CampaignDefinition& d) { d.Stages[1].BonusMultipliers = std::vector<FixedQ16>(5); },
       false, "BonusMultipliers"},
      {"triangle index beyond the points",
       [](CampaignDefinition& d) { d.Stages[0].Triangles[4] = 9; }, false, "names point 9"},
      {"stage points outside every triangle without own points",
       [](CampaignDefinition& d) { d.Stages[1].Triangles = {}; }, true, "no control point"},
      {"no stage levels",
       [](CampaignDefinition& d) {
         for (Stage& stage : d.Stages) {
           stage.LevelPositions.clear();
           stage.BonusMultipliers.reset();
         }
       },
       true, "intro levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CampaignDefinition definition = c.Shared ? SharedPointsDefinition() : StagePointsDefinition();
    c.Break(definition);
    try {
      if (c.Shared) {
        SharedPoints(definition).Generate(1);
      } else {
        StagePoints(definition).Generate(1);
      }
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.Message));
    }
  }

  const CampaignDefinition definition = SharedPointsDefinition();
  EXPECT_THROW(StagePointsLevelGenerator(definition, nullptr), std::invalid_argument);
  EXPECT_THROW(SharedPointsLevelGenerator(definition, nullptr), std::invalid_argument);
  const std::vector<std::function<void(CampaignDefinition&)>> breakIntro = {
      [](CampaignDefinition& d) { d.GeneratorSettings.reset(); },
      [](CampaignDefinition& d) { d.GeneratorSettings->Intro.reset(); },
      [](CampaignDefinition& d) { d.GeneratorSettings->Intro->Points.clear(); },
      [](CampaignDefinition& d) { d.GeneratorSettings->Intro->LevelPositions.reset(); },
      [](CampaignDefinition& d) { d.GeneratorSettings->Intro->LevelPositions->clear(); },
  };
  for (const auto& breakIt : breakIntro) {
    CampaignDefinition broken = SharedPointsDefinition();
    breakIt(broken);
    try {
      SharedPointsLevelGenerator(broken, &broken.Stages);
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_THAT(e.what(), HasSubstr("stages"));
    }
  }
}

// The sample campaigns (one of each generator kind): the definition's own generator gives one
// list on every call and for a definition loaded afresh, one slot per level position.
TEST(LevelMapGeneratorTest, SampleCampaignsGenerateTheSameMapEveryTime) {
  for (const char* name : {"short", "full"}) {
    SCOPED_TRACE(name);
    const auto definition = testing_support::LoadCampaign(name);
    const std::vector<CampaignLevel> first = definition->GetLevelGenerator().Generate(77);
    EXPECT_EQ(definition->GetLevelGenerator().Generate(77), first);
    EXPECT_EQ(testing_support::LoadCampaign(name)->GetLevelGenerator().Generate(77), first);
    std::size_t positions = static_cast<std::size_t>(definition->IntroLevelCount());
    for (const Stage& stage : definition->Stages) positions += stage.LevelPositions.size();
    EXPECT_EQ(first.size(), positions);
  }
}

// --- the shared steps ---

ControlPoint Valued(double x, double y, int32_t a, double c, double marks) {
  ControlPoint point = Point(x, y, marks);
  point.ValueA = Q32(a);
  point.ValueB = Q32(a / 10);
  point.ValueC = Q16(c);
  point.ValueD = Q16(c * 2);
  return point;
}

TEST(LevelMapStepsTest, TriangleWeightsOrTheNearestPoint) {
  // Weights at (1, 1): 0.5, 0.25, 0.25.
  const std::vector<ControlPoint> triangle = {Valued(0, 0, 100, 1, 0), Valued(4, 0, 200, 2, 1),
                                              Valued(0, 4, 300, 4, 1)};
  // On one line: (5, 5) lies on none of its edges, so the test holds it inside.
  const std::vector<ControlPoint> degenerate = {Valued(0, 0, 100, 1, 0), Valued(2, 2, 200, 2, 0),
                                                Valued(4, 4, 300, 3, 1)};
  struct Case {
    const char* Name;
    const std::vector<ControlPoint>* Points;
    FixedVector2 Position;
    bool Inside;
    int32_t ValueA;
    int32_t ValueB;
    int32_t ValueC;
    int32_t ValueD;
    bool Flag;
  };
  const Case cases[] = {
      // C: 0.5 + 0.5 + 1.0 = 2; D twice that; marks 0.25 + 0.25 = 0.5 is not above 0.5.
      {"inside", &triangle, V(1, 1), true, 175, 17, 2, 4, false},
      {"near the third vertex", &triangle, V(0.5, 3), true, 262, 26, 3, 7, true},
      {"on a vertex", &triangle, V(0, 0), false, 0, 0, 0, 0, false},
      {"on an edge", &triangle, V(2, 0), false, 0, 0, 0, 0, false},
      {"degenerate: the third vertex", &degenerate, V(5, 5), true, 300, 30, 3, 6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    CampaignLevel level;
    level.Position = c.Position;
    const std::vector<int32_t> indices = {0, 1, 2};
    ASSERT_EQ(level_map_steps::InterpolateInTriangle(level, *c.Points, indices, true, "s"),
              c.Inside);
    EXPECT_EQ(level.ValueA, c.ValueA);
    EXPECT_EQ(level.ValueB, c.ValueB);
    EXPECT_EQ(level.ValueC, c.ValueC);
    EXPECT_EQ(level.ValueD, c.ValueD);
    EXPECT_EQ(level.Flag, c.Flag);
  }

  // Nearest: (2, 0) is 2 from both of the first two points; the first wins, in both forms.
  const std::vector<const ControlPoint*> nearest = {&triangle[0], &triangle[1], &triangle[2]};
  for (const bool asFloat : {false, true}) {
    CampaignLevel level;
    level.Position = V(2, 0);
    level_map_steps::CopyNearestPoint(level, nearest, asFloat, !asFloat, "s");
    EXPECT_EQ(level.ValueA, 100);
    EXPECT_EQ(level.ValueC, 1);
    EXPECT_EQ(level.ValueD, asFloat ? 0 : 2);
    EXPECT_FALSE(level.Flag);
  }
  CampaignLevel level;
  level.Position = V(0.5, 4);
  level_map_steps::CopyNearestPoint(level, nearest, false, true, "s");
  EXPECT_EQ(level.ValueA, 300);
  EXPECT_TRUE(level.Flag);
}

TEST(LevelMapStepsTest, PullAndSmoothingWeights) {
  struct PullCase {
    double Strength;
    int32_t From;
    int32_t To;
  };
  // Toward 150.75: none of the way, a quarter (100 + 12.6875), all of it (floored).
  for (const PullCase c : {PullCase{0, 100, 100}, PullCase{0.25, 100, 112}, PullCase{1, 100, 150},
                           PullCase{0.5, 200, 175}}) {
    SCOPED_TRACE(c.Strength);
    Stage stage = MakeStage("s", {}, {}, {});
    stage.PullTarget = Q32(150.75);
    stage.PullStrength = Q32(c.Strength);
    std::vector<CampaignLevel> levels(1);
    levels[0].ValueA = c.From;
    level_map_steps::PullTowardTargets(levels, std::vector<Stage>{stage});
    EXPECT_EQ(levels[0].ValueA, c.To);
  }

  struct WeightCase {
    double Distance;
    double Falloff;
    double Weight;
  };
  // Radius 4: falloff 1 gives 1 - d/R; 2 gives 1 - d/2R, never below 0.5 inside the radius;
  // below 1 the weight reaches 0 before the radius and stays there.
  const WeightCase weights[] = {{0, 1, 1},   {1, 1, 0.75}, {3, 1, 0.25}, {3.9, 2, 0.5125},
                                {2, 0.5, 0}, {3, 0.5, 0},  {1, 0.5, 0.5}};
  for (const WeightCase& c : weights) {
    SCOPED_TRACE(c.Distance);
    EXPECT_NEAR(SharedPointsLevelGenerator::SmoothingWeight(Q16(c.Distance), Q16(4), Q16(c.Falloff))
                    .ToDouble(),
                c.Weight, 0.0001);
  }
}

TEST(LevelMapStepsTest, StageTotalsRescaleThenEveryStageClamps) {
  Stage scaled = MakeStage("scaled", {}, {}, {});
  scaled.ValueATotal = Q32(300);
  scaled.ValueAMin = Q32(20);
  Stage zero = scaled;
  zero.Key = "zero";
  Stage clampedOnly = MakeStage("clamped", {}, {}, {});
  clampedOnly.ValueAMax = Q32(250);
  const std::vector<Stage> stages = {scaled, zero, clampedOnly};
  const auto level = [](int32_t stage, int32_t a) {
    CampaignLevel l;
    l.StageIndex = stage;
    l.ValueA = a;
    return l;
  };
  std::vector<CampaignLevel> levels = {level(0, 100), level(1, 40),  level(0, 50),
                                       level(1, -40), level(2, 400), level(0, 0)};
  level_map_steps::ApplyStageTotalsAndClamp(levels, stages, true);
  // 300 / 150 = 2: 200, 100, 0 -> clamped to 20. Sum 0: factor 0, every level 0, then 20.
  std::vector<int32_t> values;
  for (const CampaignLevel& l : levels) values.push_back(l.ValueA);
  EXPECT_EQ(values, (std::vector<int32_t>{200, 20, 100, 20, 250, 20}));

  std::vector<CampaignLevel> noTotal = {level(0, 100), level(0, 50)};
  level_map_steps::ApplyStageTotalsAndClamp(noTotal, stages, false);
  EXPECT_EQ(noTotal[0].ValueA, 100);

  std::vector<CampaignLevel> huge = {level(0, INT32_MAX), level(0, 1)};
  EXPECT_THROW(level_map_steps::ApplyStageTotalsAndClamp(huge, stages, true), std::overflow_error);
}

}  // namespace
}  // namespace simulation
