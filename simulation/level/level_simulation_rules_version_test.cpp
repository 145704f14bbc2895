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
