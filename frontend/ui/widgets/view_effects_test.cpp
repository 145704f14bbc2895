// The small effects of the views: the looping mover, the pulse marker and the random spawner.
#include <gtest/gtest.h>

#include <vector>

#include "frontend/ui/widgets/looping_mover.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/pulse_marker.h"
#include "frontend/ui/widgets/random_spawner.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/vector3.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Transform;
using platform::engine::Vector3;

using ViewEffectsTest = EngineFixture;

// Speed 0.5, distance 10: ten units along the line every two seconds, then back to the start.
TEST_F(ViewEffectsTest, TheLoopingMoverSlidesAlongItsLineAndJumpsBack) {
  struct Case {
    const char* name;
    float angle;
    float zRotation;  // of the object
    Vector3 along;    // the unit direction it moves in
  };
  const Case cases[] = {
      {"unturned", 0.0f, 0.0f, {1.0f, 0.0f, 0.0f}},
      {"angle 90 on an unrotated object goes up", 90.0f, 0.0f, {0.0f, 1.0f, 0.0f}},
      {"an object turned by 90 goes up too", 0.0f, 90.0f, {0.0f, 1.0f, 0.0f}},
      {"turned by 90 and angle 90 goes left", 90.0f, 90.0f, {-1.0f, 0.0f, 0.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row starts from a fresh engine, so no mover or elapsed time from the row before can
    // affect its positions.
    RestartEngine();
    const Ref<GameObject> go = GameObject::Create("Cloud");
    go->transform()->SetPosition({3.0f, 4.0f, 1.0f});
    go->transform()->SetRotation(platform::engine::Quaternion::Euler(0.0f, 0.0f, c.zRotation));
    const Ref<LoopingMover> mover = go->AddComponent<LoopingMover>();
    mover->speed = 0.5f;
    mover->distance = 10.0f;
    mover->angle = c.angle;
    // 0.5 cycles a second for one second is a phase of 0.5, and 0.5 * 10 = 5 units. The angle is
    // added to the object's own turn: 90 and 90 make 180, so the last row ends at x = 3 - 5 = -2.
    StepSeconds(1.0);  // half a cycle: five units along
    const Vector3 half = go->transform()->position();
    EXPECT_NEAR(half.x, 3.0f + 5.0f * c.along.x, 0.01f);
    EXPECT_NEAR(half.y, 4.0f + 5.0f * c.along.y, 0.01f);
    EXPECT_NEAR(half.z, 1.0f, 1e-4f);
    StepSeconds(1.0);  // a whole cycle: back at the start
    // Both are checked, the phase having wrapped and the object standing at its start again
    // instead of ten units on.
    EXPECT_NEAR(mover->phase, 0.0f, 0.01f);
    EXPECT_NEAR(go->transform()->position().x, 3.0f, 0.01f);
    EXPECT_NEAR(go->transform()->position().y, 4.0f, 0.01f);
  }
}

TEST_F(ViewEffectsTest, ThePulseMarkerGrowsToItsMaximumAtHalfItsLifeThenGoes) {
  struct Case {
    float remaining, scale;
  };
  // Arguments are the time left, the lifetime and the largest scale. The scale rises and falls in
  // straight lines around half the life: with 2.25 of 3 seconds left, 0.75 of the first 1.5 have
  // passed, so it is 20 * 0.75 / 1.5 = 10.
  for (const Case& c : {Case{3.0f, 0.0f}, Case{2.25f, 10.0f}, Case{1.5f, 20.0f}, Case{0.75f, 10.0f},
                        Case{0.0f, 0.0f}}) {
    SCOPED_TRACE(c.remaining);
    EXPECT_NEAR(PulseMarker::ScaleAt(c.remaining, 3.0f, 20.0f), c.scale, 1e-4f);
  }
  const Ref<GameObject> go = GameObject::Create("Marker");
  const Ref<PulseMarker> marker = go->AddComponent<PulseMarker>();
  EXPECT_FLOAT_EQ(marker->maxScale, 20.0f);
  StepFrames(1);
  EXPECT_LT(go->transform()->localScale().x, 1.0f) << "it grows from almost nothing";
  EXPECT_FLOAT_EQ(marker->remaining, 3.0f - static_cast<float>(EngineFixture::kFrame));
  // One frame has been spent already; taking it off brings the marker to 1.5 seconds, the top of
  // its growth.
  StepSeconds(1.5 - EngineFixture::kFrame);
  EXPECT_NEAR(go->transform()->localScale().x, 20.0f, 0.5f);
  // At 2.9 seconds about 0.1 is left, a scale of 20 * 0.1 / 1.5, or roughly 1.3. The next step
  // passes the 3 seconds and the object must be gone.
  StepSeconds(1.4);
  ASSERT_TRUE(go);
  EXPECT_LT(go->transform()->localScale().x, 2.0f);
  StepSeconds(0.2);
  EXPECT_FALSE(go) << "gone at the end of its lifetime";
}

// The frame time is already scaled and the marker scales it once more: at scale 3 a marker of 3 s
// lasts a third of a second of real time.
TEST_F(ViewEffectsTest, APulseMarkerAtTimeScaleThreeLastsANinthOfItsLifetime) {
  Time::SetTimeScale(3.0f);
  const Ref<GameObject> go = GameObject::Create("Marker");
  go->AddComponent<PulseMarker>();
  // Time runs off at 3 * 3 = 9 times the real rate: 0.3 seconds use up 2.7 of the 3, and 0.36
  // seconds would use 3.24.
  StepSeconds(0.3);
  EXPECT_TRUE(go);
  StepSeconds(0.06);
  EXPECT_FALSE(go);
}

TEST_F(ViewEffectsTest, TheRandomSpawnerMakesItsFirstCopyAtOnceThenOneToTwoSecondsApart) {
  // The prefab is a factory registered under a path; Resources::Load finds it by that same path,
  // so registration has to come first.
  platform::engine::PrefabRegistry::Register("Test/Spark",
                                             [] { return GameObject::Create("Spark"); });
  const Ref<GameObject> area = prefab_parts::UiObject("Sky");
  area->transform()->SetPosition({100.0f, 50.0f, 5.0f});
  area->GetComponent<platform::engine::RectTransform>()->SetSizeDelta({40.0f, 20.0f});
  const Ref<RandomSpawner> spawner = area->AddComponent<RandomSpawner>();
  spawner->prefab = platform::engine::Resources::Load<platform::engine::Prefab>("Test/Spark");
  std::vector<float> times;
  for (int frame = 0; frame < 64 * 30; ++frame) {
    StepFrames(1);
    // The children are counted after each frame, and a new one is given that frame's time. Two
    // copies made in one frame would get equal times, and the gap of 0 between them would fail the
    // check below.
    const auto count = static_cast<std::size_t>(area->transform()->childCount());
    while (times.size() < count) times.push_back(Time::time());
  }
  ASSERT_GE(times.size(), 15u);
  EXPECT_NEAR(times[0], static_cast<float>(EngineFixture::kFrame), 1e-4f) << "in the first frame";
  for (std::size_t i = 1; i < times.size(); ++i) {
    SCOPED_TRACE(i);
    const float gap = times[i] - times[i - 1];
    EXPECT_GT(gap, 1.0f);
    // A copy can appear only when a frame runs, so a delay of nearly 2 seconds may be seen up to a
    // frame late; the extra half frame leaves room for rounding.
    EXPECT_LE(gap, 2.0f + 1.5f * static_cast<float>(EngineFixture::kFrame));
  }
  for (int i = 0; i < area->transform()->childCount(); ++i) {
    const Vector3 at = area->transform()->GetChild(i)->position();
    // The centre (100, 50) plus or minus half of 40 by 20 gives 80 to 120 and 40 to 60. The copies
    // are at z 0 although the area itself is at z 5.
    EXPECT_GE(at.x, 80.0f);
    EXPECT_LE(at.x, 120.0f);
    EXPECT_GE(at.y, 40.0f);
    EXPECT_LE(at.y, 60.0f);
    EXPECT_EQ(at.z, 0.0f);
  }
}

// A canvas at half its reference size halves its rectangles in world units: the copies keep to
// the rectangle as drawn, not to its unscaled size around the same centre.
TEST_F(ViewEffectsTest, ARandomSpawnerOnAScaledCanvasKeepsItsCopiesInsideItsRectangle) {
  platform::engine::PrefabRegistry::Register("Test/Spark",
                                             [] { return GameObject::Create("Spark"); });
  const Ref<GameObject> canvas = prefab_parts::UiObject("Canvas");
  canvas->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
  const Ref<GameObject> area = prefab_parts::UiObject("Sparks");
  // Parented before the position is set, because SetPosition takes world coordinates: the centre
  // then lies at (100, 50) whatever the canvas scale.
  area->transform()->SetParent(canvas->transform(), false);
  area->GetComponent<platform::engine::RectTransform>()->SetSizeDelta({400.0f, 200.0f});
  area->transform()->SetPosition({100.0f, 50.0f, 0.0f});
  const Ref<RandomSpawner> spawner = area->AddComponent<RandomSpawner>();
  spawner->prefab = platform::engine::Resources::Load<platform::engine::Prefab>("Test/Spark");
  // Very short gaps yield many copies in one second; the more there are, the surer it is that one
  // would land outside if the scale were ignored.
  spawner->minInterval = 0.0f;
  spawner->maxInterval = 0.01f;
  StepSeconds(1.0);
  ASSERT_GE(area->transform()->childCount(), 20);
  for (int i = 0; i < area->transform()->childCount(); ++i) {
    SCOPED_TRACE(i);
    const Vector3 at = area->transform()->GetChild(i)->position();
    // Scaled by 0.5, the rectangle is 200 by 100 in the world, so it covers 0 to 200 and 0 to 100.
    // Its unscaled size around the same centre would reach from -100 to 300 in x.
    EXPECT_GE(at.x, 0.0f);
    EXPECT_LE(at.x, 200.0f);
    EXPECT_GE(at.y, 0.0f);
    EXPECT_LE(at.y, 100.0f);
  }
}

TEST_F(ViewEffectsTest, ARandomSpawnerWithoutAPrefabMakesNothing) {
  const Ref<GameObject> area = prefab_parts::UiObject("Sky");
  area->AddComponent<RandomSpawner>();
  // Long enough for several copies to fall due at the default gaps of one to two seconds, so the
  // missing prefab is met more than once, and without an error in the log.
  StepSeconds(5.0);
  EXPECT_EQ(area->transform()->childCount(), 0);
  EXPECT_EQ(logs().Count(platform::engine::LogType::Error), 0u);
}

}  // namespace
}  // namespace frontend
