/*
 * Checks the view width formula on its own, then the clouds of a launched level: their number,
 * heights and speed range, and where one of them lands after leaving the view. The wrap cases
 * reuse a single cloud, set up afresh by Init for each speed.
 */
#include "frontend/level/drifting_sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend/level/grid_math.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "simulation/model/fixed_vector2.h"
#include "testing/level_fixture/world_view_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

TEST(DriftingSpriteView, TheViewWidthFollowsTheScreensAspect) {
  // Size 5 means a view 10 high, so 2048 by 1536 gives 10 x 4 / 3. The last case covers the guard
  // for a screen without height.
  EXPECT_NEAR(DriftingSprite::ViewWidth(5.0f, 2048, 1536), 13.333333f, 1e-4f);
  EXPECT_NEAR(DriftingSprite::ViewWidth(5.0f, 1920, 1080), 17.777779f, 1e-4f);
  EXPECT_EQ(DriftingSprite::ViewWidth(5.0f, 100, 0), 0.0f);
}

class DriftingSpriteTest : public WorldViewFixture {};

TEST_F(DriftingSpriteTest, CloudsDriftAtTheirHeightsAndWrapToTheFarSide) {
  LaunchSmall();
  const std::vector<Ref<DriftingSprite>> clouds =
      level->transform()->GetComponentsInChildren<DriftingSprite>(false);
  ASSERT_EQ(clouds.size(), static_cast<std::size_t>(DriftingSprite::kClouds));
  std::vector<float> heights;
  // The expected heights go through the same grid conversion as the cloud's own start position, so
  // the test does not depend on the grid's scale.
  for (float row : DriftingSprite::kHeights) {
    heights.push_back(
        GridMath::GridToWorld(simulation::FixedVector2(simulation::FixedQ16::Zero,
                                                       simulation::FixedQ16::FromFloat(row))
                                  .ToPacked())
            .y);
  }
  for (const Ref<DriftingSprite>& cloud : clouds) {
    const float y = cloud->transform()->localPosition().y;
    // The row is picked at random, so a match with one of the four heights is enough.
    EXPECT_TRUE(std::any_of(heights.begin(), heights.end(), [y](float h) {
      return std::fabs(h - y) < 1e-4f;
    })) << y;
    EXPECT_GE(cloud->Speed(), cloud->minSpeed);
    EXPECT_LE(cloud->Speed(), cloud->maxSpeed);
  }

  const Ref<DriftingSprite> cloud = clouds.front();
  const float width = cloud->spriteRenderer->bounds().size().x;
  const float view =
      DriftingSprite::ViewWidth(camera->orthographicSize(), Screen::width(), Screen::height());
  struct Case {
    const char* name;
    float speed;
    float expectedX;
  };
  // Speed 0 is not greater than 0, so a standing cloud is expected at the same place as one moving
  // left.
  for (const Case& c : std::vector<Case>{{"moving right", 1.0f, -50.0f - width},
                                         {"moving left", -1.0f, view + width},
                                         {"standing", 0.0f, view + width}}) {
    SCOPED_TRACE(c.name);
    // Equal bounds leave the random speed only one possible value. They have to be set before
    // Init, which draws the speed.
    cloud->minSpeed = cloud->maxSpeed = c.speed;
    cloud->Init(Ref<LevelScript>(level));
    // Far outside the view on either side.
    cloud->transform()->SetLocalPosition(Vector3(camera->transform()->position().x + 500.0f,
                                                 cloud->transform()->localPosition().y, 0));
    // One fixed step (a tick) moves it on, finds it out of view and wraps it.
    StepTick();
    const float x = cloud->transform()->localPosition().x;
    const float step = c.speed * Time::fixedDeltaTime();
    // On the wrap point (a second tick may have moved it on from there).
    EXPECT_NEAR(x, c.expectedX, std::fabs(step) * 2 + 1e-3f);
  }
}

}  // namespace
}  // namespace frontend
