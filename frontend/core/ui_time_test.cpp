#include "frontend/core/ui_time.h"

#include <gtest/gtest.h>

#include "frontend/core/pause_state.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::Time;

class UiTimeTest : public EngineFixture {
 protected:
  void TearDown() override { PauseState::Resume(); }
};

// A paused level holds the time scale at 0: the interface's times are then the real ones, not 0.
TEST_F(UiTimeTest, PausedTheTimesAreUnscaledElseScaled) {
  struct Case {
    const char* name;
    bool paused;
    float scale;
    float delta;
    float smooth;
    float fixed;
  };
  constexpr float kFrame = static_cast<float>(EngineFixture::kFrame);
  const Case cases[] = {
      {"running at normal speed", false, 1.0f, kFrame, kFrame, 0.02f},
      {"running fast", false, 3.0f, 3.0f * kFrame, 3.0f * kFrame, 0.02f},
      {"paused at scale 0", true, 0.0f, kFrame, kFrame, 0.02f},
      {"paused while the scale is still 3", true, 3.0f, kFrame, kFrame, 0.02f / 3.0f},
      {"scale 0 without a pause", false, 0.0f, 0.0f, 0.0f, 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    Time::SetTimeScale(c.scale);
    if (c.paused) {
      PauseState::Pause(false);
    } else {
      PauseState::Resume();
    }
    StepFrames(3);
    EXPECT_FLOAT_EQ(UiTime::DeltaTime(), c.delta);
    EXPECT_FLOAT_EQ(UiTime::SmoothDeltaTime(), c.smooth);
    EXPECT_FLOAT_EQ(UiTime::FixedDeltaTime(), c.fixed);
  }
}

}  // namespace
}  // namespace frontend
