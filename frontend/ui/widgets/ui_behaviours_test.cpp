// The small UI behaviours: group switches, drifting props with and without their sound.

#include "frontend/ui/widgets/ui_behaviours.h"

#include <gtest/gtest.h>

#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/transform.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class UiBehavioursTest : public EngineFixture {};

TEST_F(UiBehavioursTest, AGroupSwitchShowsOneGroupAndHidesTheOther) {
  const Ref<GroupSwitch> groups = GameObject::Create("Switch")->AddComponent<GroupSwitch>();
  const Ref<GameObject> a = GameObject::Create("A");
  const Ref<GameObject> b = GameObject::Create("B");
  groups->groupA = {a};
  // The empty handle checks that both switches skip it instead of failing.
  groups->groupB = {b, nullptr};
  groups->ShowB();
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(b->activeSelf());
  groups->ShowA();
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(b->activeSelf());
}

TEST_F(UiBehavioursTest, ADriftingPropSlidesAndSwitchesOffPastItsEnd) {
  struct Case {
    const char* name;
    float startX, endX;
    bool activeAfterAFrame;
  };
  // At the default 100 units a second one frame stays far short of 1000, while 50 is past 10 from
  // the start.
  for (const Case& c :
       {Case{"inside", 0.0f, 1000.0f, true}, Case{"past its end", 50.0f, 10.0f, false}}) {
    SCOPED_TRACE(c.name);
    const Ref<GameObject> go = GameObject::Create("Prop");
    const Ref<DriftingProp> prop = go->AddComponent<DriftingProp>();
    prop->startX = c.startX;
    prop->endX = c.endX;
    // startX was assigned after the component was added, so the prop has to be moved there by
    // hand.
    prop->ResetPosition();
    StepFrames(1);
    EXPECT_EQ(go->activeSelf(), c.activeAfterAFrame);
    // Holds for both cases, because the prop moves before its end is checked.
    EXPECT_GT(go->transform()->localPosition().x, c.startX);
  }
}

TEST_F(UiBehavioursTest, TheDriftingSoundPlaysOncePerPassAndNeverBeyondTheEnd) {
  const auto make = [](float soundX) {
    const Ref<GameObject> go = GameObject::Create("Prop");
    const Ref<DriftingSoundProp> prop = go->AddComponent<DriftingSoundProp>();
    prop->audioSource = go->AddComponent<AudioSource>();
    prop->clip = AudioClip::Create("whoosh", 1, 1, 8000);
    prop->startX = 0.0f;
    prop->endX = 100.0f;
    prop->soundX = soundX;
    prop->ResetPosition();
    return prop;
  };
  const Ref<DriftingSoundProp> heard = make(20.0f);
  // endX is 100, so this prop is switched off long before it could reach 500.
  const Ref<DriftingSoundProp> beyond = make(500.0f);
  // At 500 units a second, 40 frames pass 100 units as long as a frame lasts more than 5 ms of
  // game time.
  for (int i = 0; i < 40; ++i) StepFrames(1);
  EXPECT_TRUE(heard->soundPlayed);
  EXPECT_FALSE(heard->gameObject()->activeSelf());
  EXPECT_FALSE(beyond->soundPlayed);
  heard->gameObject()->SetActive(true);  // a new pass starts from the start
  EXPECT_FALSE(heard->soundPlayed);
  // No frame has been stepped since, so x is exactly startX; enabling alone must have reset it.
  EXPECT_EQ(heard->transform()->localPosition().x, 0.0f);
}

}  // namespace
}  // namespace frontend
