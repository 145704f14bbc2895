#include "frontend/level/range_ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/core/platform_helpers.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/reveal_timer_effects.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "simulation/model/reveal_timer.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

TEST(RangeRingSegments, TheChordErrorSetsTheCountAndSmallOrEmptyRadiiStayFinite) {
  struct Case {
    float radius, error;
    int32_t segments;
  };
  const std::vector<Case> cases = {
      {1.0f, 0.02f, 16},
      {10.0f, 0.02f, 50},
      {0.0f, 0.02f, 0},
      {-3.0f, 0.02f, 0},
      // Below half the chord error acos would see an argument above 1.
      {0.005f, 0.02f, 3},
      // No error allowed at all: the most segments, not an endless count.
      {1.0f, 0.0f, RangeRing::kMaxSegments},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "r " << c.radius << ", e " << c.error);
    EXPECT_EQ(RangeRing::SegmentCount(c.radius, c.error), c.segments);
  }
  EXPECT_GT(RangeRing::SegmentCount(1.0f, 0.01f), 16);
}

class RangeRingTest : public WorldViewFixture {
 protected:
  Ref<RangeRing> MakeRing() {
    return Object::Instantiate(
        Resources::Load<Prefab>(level_view_prefabs::kRangeRing)->As<RangeRing>(),
        level->transform());
  }
};

TEST_F(RangeRingTest, TheMeshHoldsADiscAndItsRimForTheRadiusAndNothingForNone) {
  LaunchSmall();
  const Ref<RangeRing> ring = MakeRing();
  ASSERT_TRUE(ring);
  const float unit = 1.0f / GridMath::GetScale();
  struct Case {
    float radius, rim;
    std::size_t vertices, indices;
  };
  for (const Case& c : std::vector<Case>{{unit, 1.0f, 52, 144},
                                         {unit, 5.0f, 52, 144},
                                         {10 * unit, 1.0f, 154, 450},
                                         {0.0f, 1.0f, 0, 0}}) {
    SCOPED_TRACE(c.radius);
    ring->rimWidth = c.rim;
    ring->SetRadius(c.radius);
    EXPECT_EQ(ring->RingMesh()->vertices().size(), c.vertices);
    EXPECT_EQ(ring->RingMesh()->GetTriangles(0).size(), c.indices);
    if (c.vertices == 0) continue;
    const std::vector<Vector3>& v = ring->RingMesh()->vertices();
    EXPECT_NEAR(v[1].x, c.radius * GridMath::GetScale(), 1e-4f);
    EXPECT_NEAR(v[3].x - v[1].x, c.rim * GridMath::GetScale(), 1e-4f);
    // The last segment ends where the first began.
    EXPECT_NEAR(v[v.size() - 3].x, v[1].x, 1e-3f);
    EXPECT_NEAR(v[v.size() - 3].y, 0.0f, 1e-3f);
  }
}

TEST_F(RangeRingTest, APlacedTimerShowsItsCostAndAFadingRingThatGoes) {
  LaunchSmall();
  simulation::RevealTimer timer(
      simulation::FixedVector2(simulation::FixedQ16::FromInt(5), simulation::FixedQ16::FromInt(20)),
      simulation::FixedQ16::FromInt(8));
  level->Relay().RevealTimerBought.Raise(
      nullptr, simulation::RevealTimerEventArgs(&timer, simulation::FixedQ32::FromInt(75)));
  StepFrames(1);
  const std::vector<std::string> shown = Texts();
  EXPECT_NE(std::find(shown.begin(), shown.end(), PlatformHelpers::FormatMoney(false, -75.0f)),
            shown.end());
  std::vector<Ref<RangeRing>> rings = level->transform()->GetComponentsInChildren<RangeRing>(false);
  ASSERT_EQ(rings.size(), 1u);
  const Ref<RangeRing> ring = rings.front();
  EXPECT_EQ(ring->radius, 8.0f);
  EXPECT_NEAR(ring->transform()->localPosition().x,
              GridMath::GridToWorld(timer.Position.ToPacked()).x, 1e-4f);
  StepSeconds(ring->fadeSeconds + 0.2);
  EXPECT_FALSE(ring);
  // A fade of no time ends in the first frame.
  const Ref<RangeRing> quick = MakeRing();
  quick->fadeSeconds = 0.0f;
  quick->Setup(Ref<LevelScript>(level), true, 3.0f);
  StepFrames(2);
  EXPECT_FALSE(quick);
}

}  // namespace
}  // namespace frontend
