// The moving decorations on the engine's fixed clock: the step rise, the flicker and the swing.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <stdexcept>
#include <string>

#include "frontend/ui/widgets/flicker_effect.h"
#include "frontend/ui/widgets/step_rise_animator.h"
#include "frontend/ui/widgets/swinging_object.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/image.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::AudioClip;
using platform::engine::AudioLog;
using platform::engine::AudioSource;
using platform::engine::CanvasFixture;
using platform::engine::CanvasTest;
using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Object;
using platform::engine::Quaternion;
using platform::engine::Rect;
using platform::engine::Ref;
using platform::engine::Time;
using platform::engine::Vector3;

// Names the suite; the inherited canvas is needed by the flicker test alone, for its image.
class MotionEffectsTest : public CanvasTest {};

TEST_F(MotionEffectsTest, TheStepRiseEasesToItsHeightWithItsSoundAndHoldsWhenPaused) {
  struct Case {
    const char* name;
    float duration;
    float timeScale;
    float seconds;   // stepped after Play
    Vector3 placed;  // the local position then
    float slack;     // in y: a frame of easing either way
  };
  // At half time the smooth step gives 3 * 0.25 - 2 * 0.125 = 0.5, so 50 of 100. The curve is
  // steepest there, at 150 units a second, so a slack of 3 allows for 0.02 s of timing difference.
  const Case cases[] = {
      {"a step of duration 0 sounds and stays", 0.0f, 1.0f, 1.0f, {3, 4, 5}, 0.0f},
      {"half way (smooth step: half the height)", 1.0f, 1.0f, 0.5f, {0, 50, 0}, 3.0f},
      {"the end sits exactly on the height, x and z forced to 0",
       1.0f,
       1.0f,
       2.0f,
       {0, 100, 0},
       0.0f},
      {"a time scale of 0 holds the rise at its start", 1.0f, 0.0f, 2.0f, {0, 0, 0}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AudioLog::Clear();
    auto go = GameObject::Create("Riser");
    auto riser = go->AddComponent<StepRiseAnimator>();
    riser->audioSource = go->AddComponent<AudioSource>();
    // The neighbouring steps have other heights and no clip of their own, so playing the wrong
    // index would show in the position or the log.
    riser->heights = {10, 100, 1000};
    riser->durations = {1, c.duration, 1};
    riser->clips[1] = AudioClip::Create("step2", 4410, 1, 44100);
    // A start away from the origin shows who writes the position: a step of duration 0 leaves it
    // as it is, while the others force x and z to 0.
    go->transform()->SetLocalPosition({3, 4, 5});
    // Set before Play, so the paused case gains no time at all; it must still move to the start of
    // the rise and log its sound.
    Time::SetTimeScale(c.timeScale);
    riser->Play(1);
    StepSeconds(c.seconds);
    const Vector3 p = go->transform()->localPosition();
    EXPECT_NEAR(p.x, c.placed.x, 1e-3f);
    EXPECT_NEAR(p.y, c.placed.y, c.slack);
    EXPECT_NEAR(p.z, c.placed.z, 1e-3f);
    ASSERT_EQ(AudioLog::entries().size(), 1u);
    EXPECT_EQ(AudioLog::entries().front().clip, "step2");
    EXPECT_TRUE(AudioLog::entries().front().oneShot);
    Time::SetTimeScale(1.0f);
    riser->ResetPosition();
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
    // Three heights give steps 0 to 2, so 3 is the first index out of range.
    EXPECT_THROW(riser->Play(3), std::out_of_range);
    Object::Destroy(go);
  }
}

TEST_F(MotionEffectsTest, TheFlickerDimsAndScalesWithinItsLimitsAndFreezesWhenPaused) {
  struct Case {
    const char* name;
    float maxDim;
    float scaleJitter;
    float timeScale;
  };
  const Case cases[] = {
      {"no dimming and no jitter: opaque white at the starting scale", 0.0f, 0.0f, 1.0f},
      {"within its limits", 0.4f, 0.2f, 1.0f},
      {"frozen at time scale 0", 0.4f, 0.2f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<Image> lamp = CanvasFixture::AddBox(canvas, "Lamp", Rect(0, 0, 50, 50));
    // The tint shows that the flicker sets the colour to white instead of only changing the alpha.
    lamp->SetColor(Color(0.2f, 0.5f, 0.9f, 1.0f));
    // A scale other than 1 tells jitter around the starting scale apart from jitter around 1.
    lamp->transform()->SetLocalScale({2, 2, 2});
    auto flicker = lamp->gameObject()->AddComponent<FlickerEffect>();
    flicker->graphic = lamp;
    flicker->maxDim = c.maxDim;
    flicker->scaleJitter = c.scaleJitter;
    flicker->interval = 0.1f;
    StepFrames(2);  // started: the first change is made
    // Changed only after the first flicker, so the paused case has a dimmed state to hold, which
    // the next line records.
    Time::SetTimeScale(c.timeScale);
    const Color first = lamp->color();
    std::set<float> alphas;
    for (int32_t i = 0; i < 20; ++i) {
      StepSeconds(0.1);
      const Color now = lamp->color();
      EXPECT_EQ(now.r, 1.0f);
      EXPECT_EQ(now.g, 1.0f);
      EXPECT_EQ(now.b, 1.0f);
      // With a dim limit of 0.4 the alpha stays in 0.6 to 1, and a jitter of 0.2 keeps the scale
      // in 1.8 to 2.2.
      EXPECT_GE(now.a, 1.0f - c.maxDim);
      EXPECT_LE(now.a, 1.0f);
      const Vector3 s = lamp->transform()->localScale();
      // Compared exactly, because a single factor must serve all three axes.
      EXPECT_EQ(s.x, s.y);
      EXPECT_EQ(s.x, s.z);
      EXPECT_GE(s.x, 2.0f - c.scaleJitter);
      EXPECT_LE(s.x, 2.0f + c.scaleJitter);
      alphas.insert(now.a);
    }
    EXPECT_EQ(flicker->baseScale, 2.0f);
    if (c.timeScale == 0.0f) {
      // One distinct value over 20 samples, equal to the one read before them, means nothing
      // moved.
      EXPECT_EQ(alphas.size(), 1u);
      EXPECT_EQ(*alphas.begin(), first.a);
    } else if (c.maxDim > 0.0f) {
      // Random values may repeat, so the test asks for more than one distinct alpha, not for 20.
      EXPECT_GT(alphas.size(), 1u);
    } else {
      EXPECT_EQ(lamp->transform()->localScale(), Vector3(2, 2, 2));
      EXPECT_EQ(lamp->color(), Color::white());
    }
    // The time scale is engine-wide, so it is restored before the next case starts its own
    // flicker.
    Time::SetTimeScale(1.0f);
    Object::Destroy(lamp->gameObject());
    StepFrames(1);
  }
}

TEST_F(MotionEffectsTest, AKickSpeedsTheSwingTenfoldWithinItsLimitAndPlaysASound) {
  struct Case {
    float speed;
    float kicked;
  };
  // Ten times the speed, then limited to 20 either way: 3 gives 30 and is cut to 20, -1 gives -10
  // and is kept, -5 gives -50 and is cut to -20. A sign at rest stays at rest but still sounds.
  const Case cases[] = {{3.0f, 20.0f}, {-1.0f, -10.0f}, {-5.0f, -20.0f}, {0.0f, 0.0f}};
  auto go = GameObject::Create("Sign");
  auto sign = go->AddComponent<SwingingObject>();
  sign->maxSpeed = 20;
  sign->audioSource = go->AddComponent<AudioSource>();
  sign->kickSounds = {AudioClip::Create("creak", 4410, 1, 44100)};
  sign->SetEnabled(false);  // no spring between the kicks
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed);
    AudioLog::Clear();
    sign->angularSpeed = c.speed;
    sign->Kick();
    EXPECT_FLOAT_EQ(sign->angularSpeed, c.kicked);
    ASSERT_EQ(AudioLog::entries().size(), 1u);
    EXPECT_EQ(AudioLog::entries().front().clip, "creak");
  }
  // With no sounds to pick from, a kick must still go through and log nothing.
  sign->kickSounds.clear();
  AudioLog::Clear();
  sign->Kick();
  EXPECT_TRUE(AudioLog::entries().empty());
}

TEST_F(MotionEffectsTest, TargetsWrapIntoTheCircleAndTheSwingStaysInIt) {
  // 368 loses a turn and -8 gains one. 360 is left alone, so a target may equal 360, while the
  // angle read from the transform below must stay under it.
  EXPECT_FLOAT_EQ(SwingingObject::WrapTarget(368.0f), 8.0f);
  EXPECT_FLOAT_EQ(SwingingObject::WrapTarget(348.0f), 348.0f);
  EXPECT_FLOAT_EQ(SwingingObject::WrapTarget(-8.0f), 352.0f);
  EXPECT_FLOAT_EQ(SwingingObject::WrapTarget(360.0f), 360.0f);

  // A fixed seed makes the random choices the same on each run.
  platform::engine::Random::InitState(7);
  auto go = GameObject::Create("Sign");
  // Starts 2 degrees short of a full turn, so the swing is tried where angles wrap; 358 plus and
  // minus the range of 10 are the 368 and 348 checked above.
  go->transform()->SetRotation(Quaternion::Euler(0, 0, 358));
  auto sign = go->AddComponent<SwingingObject>();
  sign->targetAngle = 358.0f;
  sign->targetRange = 10;
  sign->maxSpeed = 20;
  std::set<int32_t> targets;
  for (int32_t i = 0; i < 600; ++i) {
    StepFrames(1);
    const float angle = go->transform()->eulerAngles().z;
    EXPECT_GE(angle, 0.0f);
    EXPECT_LT(angle, 360.0f);
    EXPECT_GE(sign->targetAngle, 0.0f);
    EXPECT_LE(sign->targetAngle, 360.0f);
    // Cut to whole degrees, so targets within the same degree count once.
    targets.insert(static_cast<int32_t>(sign->targetAngle));
    // Kicks at frames 0, 100 and so on up to 500, six in all, here with neither an audio source
    // nor sounds set.
    if (i % 100 == 0) sign->Kick();
  }
  EXPECT_GT(targets.size(), 1u);  // it arrived and picked new targets
}

}  // namespace
}  // namespace frontend
