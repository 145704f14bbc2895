/*
 * Drives a panel made from the registered prefab through taps, calls and stepped frames, and
 * checks its height, sprite, sounds and time scale. SetUp supplies the clips and sprites that the
 * prefab leaves unset, and AudioLog tells which clips were played, in order. The expected heights
 * come from the prefab's 1600 units per second and a frame step of 1/64 s, which makes 25 units a
 * frame at scale 1.
 */
#include "frontend/ui/widgets/animated_panel.h"

#include <gtest/gtest.h>

#include <string>

#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::AudioClip;
using platform::engine::AudioLog;
using platform::engine::CanvasFixture;
using platform::engine::EngineFixture;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::PrefabRegistry;
using platform::engine::Ref;
using platform::engine::Resources;
using platform::engine::Sprite;
using platform::engine::Time;

Ref<Sprite> MakeSprite(const std::string& name) {
  Ref<Sprite> sprite = Sprite::Create(platform::engine::Texture2D::Create(4, 4), {0, 0, 4, 4});
  sprite->SetName(name);
  return sprite;
}

class AnimatedPanelTest : public EngineFixture {
 protected:
  void SetUp() override {
    RegisterWidgetPrefabs();
    CanvasFixture::MakeEventSystem();
    panel = Object::Instantiate(
        Resources::Load<Prefab>(widget_prefabs::kAnimatedPanel)->As<AnimatedPanel>(),
        CanvasFixture::MakeCanvas()->transform());
    ASSERT_TRUE(panel);
    // 4410 samples at 44100 Hz make a clip of 0.1 s; its name is what Sounds() reports.
    panel->openClip = AudioClip::Create("open", 4410, 1, 44100);
    panel->closeClip = AudioClip::Create("close", 4410, 1, 44100);
    panel->openSprite = MakeSprite("open");
    panel->closedSprite = MakeSprite("closed");
    // Cleared last, so that each test starts from an empty log.
    AudioLog::Clear();
  }
  float Height() const { return panel->target->sizeDelta().y; }
  // The prefab assigns no sprite, so "none" shows that no animation has reached its swap yet.
  std::string Sprite() const {
    const auto& s = panel->indicatorImage->sprite();
    return s ? s->name() : "none";
  }
  // The clips played so far, joined by spaces.
  std::string Sounds() const {
    std::string out;
    for (const auto& e : AudioLog::entries()) out += (out.empty() ? "" : " ") + e.clip;
    return out;
  }

  Ref<AnimatedPanel> panel;
};

TEST_F(AnimatedPanelTest, OpeningPausesTheGameAndGrowsOnUnscaledTimeToExactlyTheOpenHeight) {
  Tap(CanvasFixture::ScreenCenter(panel->indicatorImage));  // the header toggles it
  EXPECT_EQ(Sounds(), "open");
  EXPECT_EQ(Time::timeScale(), 0.0f);
  StepFrames(1);
  EXPECT_TRUE(panel->IsOpen()) << "from the first frame of the opening, at time scale 0";
  EXPECT_LT(Height(), 400.0f);
  EXPECT_EQ(Sprite(), "none");
  // A little more than the 0.25 s of a full opening. The exact comparison holds because Opening
  // ends by writing openHeight itself.
  StepSeconds(0.3);
  EXPECT_EQ(Height(), 400.0f);
  EXPECT_EQ(Sprite(), "open");

  panel->Open();  // open already: no sound, the same frame
  EXPECT_EQ(Sounds(), "open");
  EXPECT_EQ(Height(), 400.0f);

  Tap(CanvasFixture::ScreenCenter(panel->indicatorImage));
  EXPECT_EQ(Sounds(), "open close");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // The closed sprite is set as soon as Closing starts, whereas the open one came only at the end
  // of Opening.
  EXPECT_EQ(Sprite(), "closed");
  StepSeconds(0.3);
  EXPECT_EQ(Height(), 0.0f);
  EXPECT_FALSE(panel->IsOpen());
}

TEST_F(AnimatedPanelTest, AHideRightAfterOpenClosesFromWhereItStoodAndRestoresTheSavedScale) {
  struct Case {
    const char* name;
    int framesOpen;
    const char* sounds;
  };
  // With no frame stepped the height is still 0, so Hide plays no close sound, yet it still runs
  // Closing, which restores the scale. Four frames raise the height to 4 x 25 = 100.
  for (const Case& c : {Case{"same frame", 0, "open"}, Case{"four frames", 4, "open close"}}) {
    SCOPED_TRACE(c.name);
    AudioLog::Clear();
    Time::SetTimeScale(3.0f);  // fast forward, say
    panel->Open();
    StepFrames(c.framesOpen);
    const float stood = Height();
    EXPECT_NEAR(stood, 1600.0f / 64.0f * static_cast<float>(c.framesOpen), 0.01f);
    panel->Hide();
    EXPECT_EQ(Sounds(), c.sounds) << "the close sound only once the height rose";
    EXPECT_EQ(Time::timeScale(), 3.0f);
    EXPECT_EQ(Height(), stood) << "the opening stopped";
    // At scale 3 a frame takes off 75, so 100 goes to 25, then below 0, and is then set to exactly
    // 0, well within this time.
    StepSeconds(0.2);
    EXPECT_EQ(Height(), 0.0f);
  }
}

TEST_F(AnimatedPanelTest, OpeningAtScaleZeroKeepsTheLastRunningScaleForTheClose) {
  Time::SetTimeScale(0.0f);  // paused by someone else: 1 was never replaced
  panel->Open();
  EXPECT_EQ(panel->savedTimeScale(), 1.0f);
  StepSeconds(0.3);
  panel->Hide();
  EXPECT_EQ(Time::timeScale(), 1.0f);

  // Lets the closing run to its end, so that the next Open starts from height 0.
  StepSeconds(0.3);
  Time::SetTimeScale(2.0f);
  panel->Open();
  Time::SetTimeScale(0.0f);
  panel->Open();  // again at 0: 2 is kept
  panel->Hide();
  EXPECT_EQ(Time::timeScale(), 2.0f);
}

TEST_F(AnimatedPanelTest, HidingAnInactivePanelSnapsClosedAndDisablingAPausingPanelResumes) {
  panel->Open();
  StepSeconds(0.3);
  panel->gameObject()->SetActive(false);  // OnDisable
  EXPECT_EQ(Time::timeScale(), 1.0f);
  // Differs from the saved scale of 1, so a restore by Hide would show.
  Time::SetTimeScale(0.5f);
  panel->Hide();
  EXPECT_EQ(Height(), 0.0f);
  EXPECT_EQ(Sprite(), "closed");
  EXPECT_EQ(Time::timeScale(), 0.5f) << "this path leaves the scale alone";
}

TEST_F(AnimatedPanelTest, WithoutPauseTheClosingFollowsTheGameSpeedAndHoldsAtZero) {
  panel->pauseGame = false;
  panel->Open();
  EXPECT_EQ(Time::timeScale(), 1.0f);
  StepSeconds(0.3);
  Time::SetTimeScale(0.0f);
  panel->Hide();
  // Closing keeps yielding while the scaled delta is 0, and goes on from 400 once the scale is
  // positive again.
  StepSeconds(1.0);
  EXPECT_EQ(Height(), 400.0f) << "halted while the time scale is 0";
  Time::SetTimeScale(2.0f);
  StepFrames(4);  // 4 x 2/64 s x 1600/s
  EXPECT_NEAR(Height(), 200.0f, 0.01f);
}

TEST_F(AnimatedPanelTest, TheStateEventFollowsTheHeightAndACollapseDoesNotStopAnOpening) {
  int opened = 0;
  int closed = 0;
  panel->openEvent.AddListener([&] { ++opened; });
  panel->closedEvent.AddListener([&] { ++closed; });
  // The panel has not been opened yet, so this is the call that counts in closed.
  panel->InvokeStateEvent();
  panel->Open();
  StepSeconds(0.3);
  panel->Hide();
  StepFrames(1);
  panel->InvokeStateEvent();  // still above 0 while closing
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(closed, 1);

  StepSeconds(0.3);
  AudioLog::Clear();
  panel->Open();
  StepFrames(2);
  // Opening reads the height back every frame, so it goes on from 0 and not from the 50 that two
  // frames had reached.
  panel->CollapseImmediately();
  EXPECT_EQ(Height(), 0.0f);
  EXPECT_EQ(panel->target->sizeDelta().x, 0.0f) << "the width stays";
  StepFrames(1);
  EXPECT_GT(Height(), 0.0f) << "the opening grows it again";
  EXPECT_EQ(Sounds(), "open");
}

TEST_F(AnimatedPanelTest, NoDurationOpensAndClosesInOneFrame) {
  PrefabRegistry::Register("UI/Test/InstantPanel", [] {
    Ref<platform::engine::GameObject> root = BuildAnimatedPanelPrefab();
    // Set on the prefab and not on the instance, because the instance's Awake derives the speed
    // from it once.
    root->GetComponent<AnimatedPanel>()->openDuration = 0.0f;
    return root;
  });
  Ref<AnimatedPanel> instant =
      Object::Instantiate(Resources::Load<Prefab>("UI/Test/InstantPanel")->As<AnimatedPanel>(),
                          CanvasFixture::MakeCanvas("Other")->transform());
  instant->Open();
  // One step at infinite speed takes the height to infinity, which ends the loop, and the final
  // assignment brings it to 400. Closing passes through minus infinity to 0 in the same way.
  StepFrames(1);
  EXPECT_EQ(instant->target->sizeDelta().y, 400.0f);
  instant->Hide();
  StepFrames(1);
  EXPECT_EQ(instant->target->sizeDelta().y, 0.0f);
}

}  // namespace
}  // namespace frontend
