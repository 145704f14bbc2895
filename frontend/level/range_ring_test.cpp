/*
 * Checks the range ring from its segment arithmetic up to its use in a running level: mesh sizes,
 * the fade of a placed timer's ring, the pooled burst of a timer going off and the growing preview
 * in a replay. Apart from the segment test, the cases launch a small level, act on it through
 * relay events or commands, step it, and look at what stands under it. The replay test first
 * records a level, then leaves it and launches the recording.
 */
#include "frontend/level/range_ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frontend/core/platform_helpers.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_view_prefabs.h"
#include "frontend/level/object_pool.h"
#include "frontend/level/reveal_timer_effects.h"
#include "frontend/level/reveal_timer_replay_preview.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/render/particle_system.h"
#include "simulation/model/command_type.h"
#include "simulation/model/reveal_timer.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// A chord with half angle t lies r * (1 - cos t) inside the circle at its middle, so the least
// count is pi / acos(1 - e / r) rounded up. For r 1 and e 0.02, acos(0.98) is about 0.2003 and the
// quotient 15.7, giving 16; for r 10 it is 49.7, giving 50.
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
  // One world unit in simulation units, so the radii below meet the 16 and 50 segments of the
  // segment test.
  const float unit = 1.0f / GridMath::GetScale();
  struct Case {
    float radius, rim;
    std::size_t vertices, indices;
  };
  // With n segments there are 1 + 3 * (n + 1) vertices, the centre and three a spoke with the
  // first spoke repeated at the end, and 9 * n indices for three triangles a segment: 16 gives 52
  // and 144, 50 gives 154 and 450. A wider rim changes neither, as the inner radius sets the
  // count.
  for (const Case& c : std::vector<Case>{{unit, 1.0f, 52, 144},
                                         {unit, 5.0f, 52, 144},
                                         {10 * unit, 1.0f, 154, 450},
                                         {0.0f, 1.0f, 0, 0}}) {
    SCOPED_TRACE(c.radius);
    // The rim goes in before SetRadius, after which the mesh is read. The second case keeps the
    // radius and changes just the rim, so the mesh must follow even when the radius is the same.
    ring->rimWidth = c.rim;
    ring->SetRadius(c.radius);
    EXPECT_EQ(ring->RingMesh()->vertices().size(), c.vertices);
    EXPECT_EQ(ring->RingMesh()->GetTriangles(0).size(), c.indices);
    if (c.vertices == 0) continue;
    const std::vector<Vector3>& v = ring->RingMesh()->vertices();
    // Vertex 0 is the centre; 1 and 3 are the inner and outer ends of the first spoke, which lies
    // along x, so their x values differ by the rim's width in world units.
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
  // Setup starts the fade, so the duration has to be in place before it.
  quick->fadeSeconds = 0.0f;
  quick->Setup(Ref<LevelScript>(level), true, 3.0f);
  StepFrames(2);
  EXPECT_FALSE(quick);
}

TEST_F(RangeRingTest, ATimerGoingOffBurstsForTenSecondsThenGoesBackToThePool) {
  LaunchSmall();
  simulation::RevealTimer timer(
      simulation::FixedVector2(simulation::FixedQ16::FromInt(5), simulation::FixedQ16::FromInt(20)),
      simulation::FixedQ16::FromInt(8));
  const Ref<Prefab> prefab = Resources::Load<Prefab>(level_view_prefabs::kRevealEffect);
  ASSERT_TRUE(prefab);
  level->Relay().RevealTimerRemoved.Raise(nullptr, simulation::RevealTimerEventArgs(&timer));
  ASSERT_EQ(level->LevelPool->InUseCount(prefab), 1);
  const std::vector<Ref<ParticleSystem>> bursts =
      level->transform()->GetComponentsInChildren<ParticleSystem>(false);
  Ref<ParticleSystem> burst;
  // Other particle systems may stand under the level, so the burst is picked by a part of its
  // name.
  for (const Ref<ParticleSystem>& b : bursts) {
    if (b->gameObject()->name().find("RevealEffect") != std::string::npos) burst = b;
  }
  ASSERT_TRUE(burst);
  EXPECT_TRUE(burst->isPlaying());
  EXPECT_NEAR(burst->transform()->localPosition().x,
              GridMath::GridToWorld(timer.Position.ToPacked()).x, 1e-4f);
  StepSeconds(RevealTimerEffects::kEffectSeconds + 0.2);
  EXPECT_EQ(level->LevelPool->InUseCount(prefab), 0) << "returned, not destroyed";
  EXPECT_EQ(level->LevelPool->TotalCount(prefab), 1);
  // A level being restored shows no burst.
  level->IsRestoring = true;
  EXPECT_FALSE(RevealTimerEffects::For(*level).ShowEffect(timer));
  level->IsRestoring = false;
}

class RevealTimerPreviewTest : public RangeRingTest {
 protected:
  // Two timers bought in the small level, held 10 and 20 ticks; the recording to tick 100.
  simulation::RecordedLevel RecordTwoTimers() {
    LaunchSmall();
    const auto place = [this](int32_t tick, int32_t held) {
      StepToTick(*level, tick);
      const simulation::FixedQ16 x = simulation::FixedQ16::FromInt(5);
      const simulation::FixedQ16 y = simulation::FixedQ16::FromInt(20);
      // The command carries the raw fixed-point values of the position and the hold, not whole
      // numbers.
      EXPECT_TRUE(static_cast<bool>(
          Issue(simulation::CommandType::PlaceRevealTimer, LevelCommandEntry::kNoTarget,
                {x.raw, y.raw, simulation::FixedQ16::FromInt(held).raw})));
    };
    // The holds run over about ticks 20 to 30 and 60 to 80, so they do not overlap and one ring
    // can show both.
    place(30, 10);
    place(80, 20);
    StepToTick(*level, 100);
    // Returned as a copy, since the test leaves this level before it launches the recording.
    return *level->Query().Recording();
  }
  // Reads the tick from the recording, as the shown and hidden ticks are counted from there. at()
  // throws when fewer placements were recorded than asked for.
  static int32_t RecordedTick(const simulation::RecordedLevel& recording, std::size_t index) {
    std::vector<int32_t> ticks;
    for (const auto& c : recording.Commands) {
      if (c.Code == static_cast<int32_t>(simulation::CommandType::PlaceRevealTimer)) {
        ticks.push_back(c.Tick);
      }
    }
    return ticks.at(index);
  }
};

TEST_F(RevealTimerPreviewTest, AReplayShowsEachPlacementForItsHoldAndNoneOutsideReplays) {
  const simulation::RecordedLevel recording = RecordTwoTimers();
  // The live level previews nothing: it is not a replay.
  RevealTimerReplayPreview& live = RevealTimerReplayPreview::For(*level);
  EXPECT_EQ(live.PendingCount(), 0u);
  ASSERT_TRUE(live.RingInstance());
  EXPECT_FALSE(live.RingInstance()->activeSelf());

  const int32_t first = RecordedTick(recording, 0);
  LeaveLevel();
  LaunchRecording(recording);
  // The fixture's pointer still names the level just left, so it must move to the replay's level
  // before any stepping.
  level = &WaitForLevel();
  RevealTimerReplayPreview* preview = &RevealTimerReplayPreview::For(*level);
  ASSERT_TRUE(preview->RingInstance());
  // Shown from its tick less its hold, growing, until its tick.
  std::vector<float> radii;
  // For a placement at tick 30 with its hold of 10 this steps 18 to 31: two hidden ticks, shown
  // from 20 to 30, then one hidden.
  for (int32_t tick = first - 12; tick <= first + 1; ++tick) {
    StepToTick(*level, tick);
    const bool shown = preview->RingInstance()->activeSelf();
    SCOPED_TRACE(tick);
    EXPECT_EQ(shown, tick >= first - 10 && tick <= first);
    if (shown) radii.push_back(preview->Ring()->radius);
  }
  ASSERT_GE(radii.size(), 2u);
  EXPECT_LT(radii.front(), radii.back());
  EXPECT_EQ(preview->PendingCount(), 1u);

  // A preview made later: a placement within its hold starts at once, a past one never shows.
  const int32_t second = RecordedTick(recording, 1);
  // Five ticks short of the second placement is inside its hold of 20 and well past the first
  // placement.
  StepToTick(*level, second - 5);
  const Ref<GameObject> late = GameObject::Create("LatePreview");
  late->transform()->SetParent(level->transform(), false);
  const Ref<RevealTimerReplayPreview> fresh = late->AddComponent<RevealTimerReplayPreview>();
  fresh->levelScript = Ref<LevelScript>(level);
  fresh->ringPrefab = Resources::Load<Prefab>(level_view_prefabs::kRangeRing);
  StepFrames(1);
  EXPECT_EQ(fresh->PendingCount(), 0u) << "the past one is consumed unseen";
  EXPECT_EQ(fresh->PreviewTick(), second);
  EXPECT_TRUE(fresh->RingInstance()->activeSelf());
}

}  // namespace
}  // namespace frontend
