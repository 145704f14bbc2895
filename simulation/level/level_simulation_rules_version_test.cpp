// The steps that older rules versions change: one row per rule, each a small level on which the
// rule's outcome under rules versions 11, 12 and 13 is what that version prescribes, so that a
// recording replays under the rules it was recorded with.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "testing/simulation/network_fixture.h"

namespace simulation {
namespace {

using namespace testing_support;  // NOLINT(google-build-using-namespace): the fixture's helpers

// The scanner's next target from (0, 40) with one deposit of the second kind near it (square
// outline of half side 0.7 x its radius) and a deposit search radius of 20: "the deposit" or
// "a hop".
std::string ScannerTargetFrom(int32_t rulesVersion, FixedVector2 centre, FixedQ16 radius) {
  LevelConfig config = NetworkConfig();
  config.ScannerLavaRange = FixedQ16::Zero;
  config.ScannerStoreRadius = I(400);
  NetworkLevel level(config);
  level.AddStore(centre, radius, true);
  auto s = level.Build();
  s->SetRulesVersion(rulesVersion);
  MovingObject scanner(0);
  scanner.Position = P(0, 40);
  return LevelSimulationInternals::ChooseScannerTarget(*s, scanner) == centre ? "the deposit"
                                                                              : "a hop";
}

// The planned score of an empty storage attachment, in WagonBaseScores: "5" or "1".
std::string EmptyAttachmentScore(int32_t rulesVersion) {
  NetworkLevel level;
  level.AddMarket(I(-320));
  level.AddMarket(I(320));
  auto s = level.Build();
  s->SetRulesVersion(rulesVersion);
  StorageAttachment& attachment = *PlaceAttachment(*s, I(0));
  s->PlanWagonTargets();
  const FixedQ32 base = FixedQ32::FromQ16(s->Config().WagonBaseScore);
  return attachment.PlannedInflow == FixedQ32::Mul(base, M(5)) ? "5"
         : attachment.PlannedInflow == base                    ? "1"
                                                               : "other";
}

// What an empty wagon sent to market 0 heads for: a depot half full (planned fill 0.5), or an
// attachment whose score lies between the depot's score weighed by the wagon's fill (0) and
// by the depot's planned fill.
std::string AssignedWagonChoice(int32_t rulesVersion) {
  NetworkLevel level;
  level.AddMarket(I(-320));
  level.AddMarket(I(320));
  auto s = level.Build();
  s->SetRulesVersion(rulesVersion);
  StorageAttachment& attachment = *PlaceAttachment(*s, I(0));
  EXPECT_TRUE(s->PlaceDepot(I(100)));
  Depot& depot = *s->LevelState().Depots[0];
  depot.Contents = ContentPair::FromFirst(FixedQ32::FromQ16(depot.Capacity()) / 2);
  EXPECT_TRUE(s->PlaceTimedObject(I(100)));
  TimedObject& wagon = *s->LevelState().TimedObjects[0];
  wagon.AssignMarket(1);
  s->PlanWagonTargets();
  const LevelConfig& c = s->Config();
  const FixedQ32 byFill = FixedQ32::FromQ16(c.LoadScoreBase) +
                          FixedQ32::FromQ16(s->WagonDistanceCost(wagon.X, depot.X)) +
                          FixedQ16::MulToQ32(FixedQ16::One, c.WagonShareWeight);
  attachment.PlannedInflow = byFill + FixedQ16::MulToQ32(c.LoadScorePerFill, Q(0.25));
  const auto kind = s->ChooseWagonTarget(wagon).Kind;
  return kind == LevelSimulation::WagonTargetKind::Depot        ? "the depot"
         : kind == LevelSimulation::WagonTargetKind::Attachment ? "the attachment"
                                                                : "other";
}

TEST(RulesVersionTest, EachRuleFollowsTheVersionItRunsUnder) {
  struct Case {
    const char* name;
    std::function<std::string(int32_t)> outcome;
    // Under rules versions 11, 12 and 13.
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      // From 12 on a deposit is near the scanner when a corner of its outline is; before, when
      // its centre is.
      {"scanner: a deposit whose centre is out of reach and one corner within it",
       [](int32_t v) { return ScannerTargetFrom(v, P(15, 55), I(10)); },
       {"a hop", "the deposit", "the deposit"}},
      {"scanner: a deposit whose centre is within reach and every corner out of it",
       [](int32_t v) { return ScannerTargetFrom(v, P(0, 45), I(40)); },
       {"the deposit", "a hop", "a hop"}},
      // From 13 an empty attachment scores five base scores; before, one.
      {"wagon planning: an empty attachment", EmptyAttachmentScore, {"1", "1", "5"}},
      // From 13 a wagon sent to a market weighs a depot by the depot's planned fill; before, by
      // its own fill.
      {"wagon choice: a half-full depot for an empty wagon sent to a market",
       AssignedWagonChoice,
       {"the attachment", "the attachment", "the depot"}},
  };
  const int32_t versions[] = {11, 12, 13};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.expected.size(), std::size(versions));
    for (std::size_t i = 0; i < std::size(versions); ++i) {
      SCOPED_TRACE(versions[i]);
      EXPECT_EQ(c.outcome(versions[i]), c.expected[i]);
    }
  }
}

}  // namespace
}  // namespace simulation
