/*
 * Checks which clip a UiSoundPlayer leaves on a shared AudioSource, and when it keeps that source
 * silent. The fixture puts source and player on separate objects, linked by nothing but the tag,
 * and runs one frame so that the player can find its source. The tests then call PlayPress and
 * PlayHover directly, without pointer events, and read the clip and playing state back from the
 * source.
 */
#include "frontend/ui/widgets/ui_sound_player.h"

#include <gtest/gtest.h>

#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/button.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class UiSoundPlayerTest : public EngineFixture {
 protected:
  void SetUp() override {
    Ref<GameObject> sourceObject = GameObject::Create("UiAudio");
    // The tag is in place before the player exists, so the search by tag can succeed whenever the
    // player makes it.
    sourceObject->SetTag(UiSoundPlayer::kSourceTag);
    source = sourceObject->AddComponent<AudioSource>();
    hover = AudioClip::Create("hover", 44100, 1, 44100);
    press = AudioClip::Create("press", 44100, 1, 44100);
    other = AudioClip::Create("music", 44100, 1, 44100);
    Ref<GameObject> buttonObject = GameObject::Create("Button");
    button = buttonObject->AddComponent<Button>();
    sounds = buttonObject->AddComponent<UiSoundPlayer>();
    sounds->HoverClip = hover;
    sounds->PressClip = press;
    // With the skip on, PlayHover is silent in this build, and the hover rows below would find
    // nothing playing.
    sounds->SkipHoverOnTouch = false;
    StepFrames(1);
  }

  Ref<AudioSource> source;
  Ref<AudioClip> hover, press, other;
  Ref<Button> button;
  Ref<UiSoundPlayer> sounds;
};

TEST_F(UiSoundPlayerTest, TheTaggedSourceIsFoundAndHeardOverThePause) {
  // The fixture assigns neither Source nor Selectable; the player has filled in both by the end of
  // the first frame.
  EXPECT_TRUE(sounds->Source == source);
  EXPECT_TRUE(sounds->Selectable == Ref<Selectable>(button));
  EXPECT_TRUE(source->ignoreListenerPause);
}

TEST_F(UiSoundPlayerTest, ThePressCutsAnythingAndTheHoverOnlyItself) {
  struct Case {
    const char* name;
    Ref<AudioClip> playing;  // null: nothing plays
    bool press;
    Ref<AudioClip> after;
  };
  const Case cases[] = {
      {"press over another clip", other, true, press},
      {"press over nothing", nullptr, true, press},
      {"hover over another clip", other, false, other},
      {"hover over its own clip", hover, false, hover},
      {"hover over nothing", nullptr, false, hover},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    source->Stop();
    // Both null rows end with other on the stopped source, so the press or hover clip found
    // afterwards must come from the call itself.
    source->clip = c.playing ? c.playing : press;
    if (c.playing) source->Play();
    if (!c.playing) source->clip = other;  // a stopped clip does not guard the hover
    c.press ? sounds->PlayPress() : sounds->PlayHover();
    EXPECT_TRUE(source->clip == c.after);
    EXPECT_TRUE(source->isPlaying());
  }
}

TEST_F(UiSoundPlayerTest, ADisabledControlATouchDeviceOrNoSourceStaySilent) {
  button->SetInteractable(false);
  sounds->PlayPress();
  sounds->PlayHover();
  EXPECT_FALSE(source->isPlaying());
  button->SetInteractable(true);

  sounds->SkipHoverOnTouch = true;  // this build runs on touch devices
  sounds->PlayHover();
  EXPECT_FALSE(source->isPlaying());

  Ref<UiSoundPlayer> lone = GameObject::Create("Lone")->AddComponent<UiSoundPlayer>();
  lone->PressClip = press;
  Object::Destroy(Ref<Object>(source->gameObject()));
  StepFrames(1);
  EXPECT_FALSE(lone->Source);
  lone->PlayPress();  // nothing to play on, and no fault
}

}  // namespace
}  // namespace frontend
