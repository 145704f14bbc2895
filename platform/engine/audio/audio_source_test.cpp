#include "platform/engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class AudioTest : public EngineFixture {
 protected:
  Ref<AudioSource> MakeSource(const char* name, float clipSeconds) {
    auto src = GameObject::Create(name)->AddComponent<AudioSource>();
    src->clip = AudioClip::Create(std::string(name) + "Clip",
                                  static_cast<int32_t>(clipSeconds * 44100), 2, 44100);
    return src;
  }
};

TEST_F(AudioTest, TheListenerPauseHoldsSourcesAndKeepsThemPlaying) {
  auto music = MakeSource("Music", 1.0f);
  auto click = MakeSource("Click", 1.0f);
  click->ignoreListenerPause = true;
  music->Play();
  click->Play();
  StepSeconds(0.5);
  AudioListener::SetPause(true);
  StepSeconds(2.0);  // the music is held; the click plays on and ends
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(music->time(), 0.5f, 0.02f);
  EXPECT_FALSE(click->isPlaying());
  AudioListener::SetPause(false);
  StepSeconds(0.4);
  EXPECT_TRUE(music->isPlaying());
  StepSeconds(0.2);
  EXPECT_FALSE(music->isPlaying());  // 0.5 + 0.4 + 0.2 of its second

  // Real time: a clip ends at time scale 0 as well.
  Time::SetTimeScale(0.0f);
  music->Play();
  StepSeconds(1.1);
  EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, OneShotsPlayOverTheClipAndEveryPlayIsLogged) {
  auto src = MakeSource("Hud", 10.0f);
  src->loop = true;
  src->Play();
  const auto shot = AudioClip::Create("Coin", 22050, 1, 44100);  // half a second
  src->PlayOneShot(shot, 0.5f);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  src->PlayOneShot(shot);
  EXPECT_TRUE(src->isPlaying());
  StepSeconds(0.6);
  EXPECT_FALSE(src->isPlaying());

  const auto& log = AudioLog::entries();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].clip, "HudClip");
  EXPECT_TRUE(log[0].loop);
  EXPECT_EQ(log[1].clip, "Coin");
  EXPECT_TRUE(log[1].oneShot);
  EXPECT_FLOAT_EQ(log[1].gain, 0.5f);
  EXPECT_EQ(log[2].source, "Hud");
}

TEST_F(AudioTest, MixerParametersScaleTheGain) {
  auto mixer = AudioMixer::Create("Main");
  auto music = mixer->AddGroup("Music");
  auto menu = mixer->AddGroup("Menu", music);
  mixer->ExposeParameter("MusicVolume", music);
  auto src = MakeSource("Theme", 1.0f);
  src->outputAudioMixerGroup = menu;
  src->volume = 0.8f;
  EXPECT_FLOAT_EQ(src->EffectiveGain(), 0.8f);
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -20.0f));
  EXPECT_NEAR(src->EffectiveGain(), 0.08f, 1e-6f);  // 0.8 x 10^(-20/20)
  EXPECT_FALSE(mixer->SetFloat("Unexposed", -80.0f));
  float v = 0;
  EXPECT_FALSE(mixer->GetFloat("Unexposed", v));
  EXPECT_TRUE(mixer->GetFloat("MusicVolume", v));
  EXPECT_FLOAT_EQ(v, -20.0f);
  EXPECT_EQ(mixer->FindMatchingGroups("Music").size(), 2u);  // Music and Music/Menu
  src->mute = true;
  EXPECT_FLOAT_EQ(src->EffectiveGain(), 0.0f);
}

}  // namespace
}  // namespace platform::engine
