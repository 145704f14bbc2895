/*
 * Checks playback state, gains, voice snapshots and file loading without listening to any output.
 * Clips made in code supply exact lengths, and StepSeconds moves time forward between checks.
 * Positions are compared with a tolerance, since time advances in steps. The loading test builds
 * its own WAV bytes, so the expected samples can be worked out by hand.
 */
#include "platform/engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class AudioTest : public EngineFixture {
 protected:
  Ref<AudioSource> MakeSource(const char* name, float clipSeconds) {
    auto src = GameObject::Create(name)->AddComponent<AudioSource>();
    // The length argument counts frames per channel: 0.5 seconds gives 22050, and the two channels
    // do not double it.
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
  // The 2 seconds under the pause are held time, so the position stays at the 0.5 seconds played
  // before it.
  EXPECT_NEAR(music->time(), 0.5f, 0.02f);
  // The click ignored the pause and has had 2.5 seconds for its 1-second clip.
  EXPECT_FALSE(click->isPlaying());
  AudioListener::SetPause(false);
  StepSeconds(0.4);
  EXPECT_TRUE(music->isPlaying());
  StepSeconds(0.2);
  EXPECT_FALSE(music->isPlaying());  // 0.5 + 0.4 + 0.2 of its second

  // Real time: a clip ends at time scale 0 as well.
  Time::SetTimeScale(0.0f);
  // Playing again after the end starts a fresh voice at 0, so 1.1 seconds are enough to finish it.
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
  // Ends the looping clip and the half-second coin together, although neither has run out.
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  src->PlayOneShot(shot);
  EXPECT_TRUE(src->isPlaying());
  StepSeconds(0.6);
  EXPECT_FALSE(src->isPlaying());

  const auto& log = AudioLog::entries();
  // Two one-shots and one Play; Stop adds no entry.
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].clip, "HudClip");
  EXPECT_TRUE(log[0].loop);
  EXPECT_EQ(log[1].clip, "Coin");
  EXPECT_TRUE(log[1].oneShot);
  // Source volume 1 x shot scale 0.5 x listener volume 1, with no mixer group.
  EXPECT_FLOAT_EQ(log[1].gain, 0.5f);
  EXPECT_EQ(log[2].source, "Hud");
}

TEST_F(AudioTest, MixerParametersScaleTheGain) {
  auto mixer = AudioMixer::Create("Main");
  auto music = mixer->AddGroup("Music");
  // The source is routed here, one level below the exposed group, so the parameter must reach it
  // through the parent chain.
  auto menu = mixer->AddGroup("Menu", music);
  mixer->ExposeParameter("MusicVolume", music);
  auto src = MakeSource("Theme", 1.0f);
  src->outputAudioMixerGroup = menu;
  src->volume = 0.8f;
  // Every group is still at 0 dB, a factor of 1, which leaves just the source's volume.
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

TEST_F(AudioTest, VoicesMirrorWhatTheSourcesSoundNow) {
  auto mixer = AudioMixer::Create("Main");
  auto music = mixer->AddGroup("Music");
  mixer->ExposeParameter("MusicVolume", music);
  auto theme = MakeSource("Theme", 1.0f);
  theme->outputAudioMixerGroup = music;
  theme->loop = true;
  theme->volume = 0.5f;
  auto hud = MakeSource("Hud", 1.0f);
  hud->ignoreListenerPause = true;
  theme->Play();
  hud->PlayOneShot(AudioClip::Create("Coin", 22050, 1, 44100), 0.25f);

  std::vector<AudioVoice> voices = Audio::Voices();
  ASSERT_EQ(voices.size(), 2u);
  // Voices come out in the order the sources were enabled, and Theme was created before Hud.
  EXPECT_EQ(voices[0].clip->name(), "ThemeClip");
  EXPECT_TRUE(voices[0].loop);
  EXPECT_FLOAT_EQ(voices[0].gain, 0.5f);
  EXPECT_EQ(voices[1].clip->name(), "Coin");
  EXPECT_FLOAT_EQ(voices[1].gain, 0.25f);
  EXPECT_NE(voices[0].id, voices[1].id);

  // The mixer's parameter and the listener's pause reach voices already playing.
  EXPECT_TRUE(mixer->SetFloat("MusicVolume", -20.0f));
  AudioListener::SetPause(true);
  StepSeconds(0.75);
  voices = Audio::Voices();
  ASSERT_EQ(voices.size(), 1u);  // the half-second coin has ended; the held theme has not
  // Volume 0.5 x 10^(-20/20) = 0.05, though the voice began before the parameter changed.
  EXPECT_NEAR(voices[0].gain, 0.05f, 1e-6f);
  EXPECT_TRUE(voices[0].held);
  EXPECT_NEAR(voices[0].position, 0.0, 0.02);

  // Looping wraps the position; a stop ends the voice.
  AudioListener::SetPause(false);
  StepSeconds(1.25);
  voices = Audio::Voices();
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_FALSE(voices[0].held);
  // The 0.75 held seconds do not count, so 1.25 seconds have elapsed, and the 1-second loop wraps
  // them to 0.25.
  EXPECT_NEAR(voices[0].position, 0.25, 0.03);
  theme->Stop();
  EXPECT_TRUE(Audio::Voices().empty());
}

// A WAV file of 16-bit samples (frames x channels values).
std::string Wav(int32_t channels, int32_t rate, const std::vector<int16_t>& values) {
  std::string out;
  auto u32 = [&](uint32_t v) {
    // WAV numbers are little-endian, lowest byte first: 0x1234 as 16 bits is written 34 12.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint32_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const auto dataBytes = static_cast<uint32_t>(values.size() * 2);
  out += "RIFF";
  // The RIFF size leaves out its own 8-byte header: 4 bytes of "WAVE", 24 of format chunk and 8 of
  // data chunk header make 36, plus the samples.
  u32(36 + dataBytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(static_cast<uint32_t>(channels));
  u32(static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame below: 8000 Hz stereo at 2 bytes a sample gives 32000
  // and 4.
  u32(static_cast<uint32_t>(rate * channels * 2));
  u16(static_cast<uint32_t>(channels * 2));
  u16(16);
  out += "data";
  u32(dataBytes);
  for (int16_t v : values) u16(static_cast<uint16_t>(v));
  return out;
}

TEST_F(AudioTest, SoundFilesLoadOnceDecoded) {
  // Six interleaved values in two channels make three frames. Decoding divides by 32768, so 16384
  // becomes 0.5.
  WriteData("Sounds/beep.wav", Wav(2, 8000, {16384, -16384, 32767, 0, -32768, 8192}));
  const Ref<AudioClip> beep = Resources::Load<AudioClip>("Sounds/beep");
  ASSERT_TRUE(beep);
  // A second load must return the same clip, not an equal copy.
  EXPECT_EQ(beep, Resources::Load<AudioClip>("Sounds/beep"));
  EXPECT_EQ(beep->name(), "beep");
  EXPECT_EQ(beep->channels(), 2);
  EXPECT_EQ(beep->frequency(), 8000);
  EXPECT_EQ(beep->samples(), 3);
  ASSERT_TRUE(beep->sampleData());
  const std::vector<float>& pcm = beep->sampleData()->data;
  ASSERT_EQ(pcm.size(), 6u);
  EXPECT_NEAR(pcm[0], 0.5f, 1e-4f);
  EXPECT_NEAR(pcm[1], -0.5f, 1e-4f);
  // 32767 / 32768 is about 0.99997, just short of 1 and within the tolerance.
  EXPECT_NEAR(pcm[2], 1.0f, 1e-4f);
  EXPECT_NEAR(pcm[4], -1.0f, 1e-4f);
  // A clip made in code has a null sample pointer, not an empty buffer.
  EXPECT_FALSE(AudioClip::Create("made", 100, 1, 44100)->sampleData());

  WriteData("Sounds/broken.wav", "RIFF\x10\0\0\0WAVEjunkjunkjunk");
  EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/broken"));
  EXPECT_TRUE(logs().Contains(LogType::Error, "Sounds/broken"));
  // A path that climbs out of the resources folder loads nothing, even though its tail names a
  // file that exists inside.
  EXPECT_FALSE(Resources::Load<AudioClip>("../Sounds/beep"));
  EXPECT_FALSE(Resources::Load<AudioClip>("Sounds/missing"));
}

}  // namespace
}  // namespace platform::engine
