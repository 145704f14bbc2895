#include "frontend/ui/widgets/spinning_transform.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class SpinningTransformTest : public EngineFixture {};

// 1.8 s of game time turn it a quarter at speed 50, whether the frames come 30 or 144 a second.
TEST_F(SpinningTransformTest, AQuarterTurnAfterOnePointEightSecondsAtAnyFrameRate) {
  Ref<GameObject> go = GameObject::Create("Gear");
  go->AddComponent<SpinningTransform>();
  for (const int32_t frames : {54, 259}) {  // 30 and 144 frames a second
    StepFrames(1);
    const float before = go->transform()->eulerAngles().z;
    engine().StepFrames(frames, 1.8 / frames);
    const float turned = std::fmod(go->transform()->eulerAngles().z - before + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 90.0f, 1e-2f) << frames;
  }
}

}  // namespace
}  // namespace frontend
