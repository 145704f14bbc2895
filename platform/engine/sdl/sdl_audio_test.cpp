// The mixer of the SDL sound device: what MixVoices makes of a voice's gain, pitch, rate, loop
// and pause, and (on SDL's disk driver, which writes what it would play to a file) a source's
// clip heard at the source's gain.
#include "platform/engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <thread>
#include <vector>

#include "base/atomic_file.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/resources.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine::sdl {
namespace {

// Wraps interleaved values as a clip, so the mixer can be tested without a file or a decoder; the
// number of frames is the size of data divided by channels.
std::shared_ptr<const AudioSamples> Samples(int32_t channels, int32_t rate,
                                            std::vector<float> data) {
  auto s = std::make_shared<AudioSamples>();
  s->channels = channels;
  s->frequency = rate;
  s->data = std::move(data);
  return s;
}

// Runs MixVoices on plain buffers with no device open. The clip's rate of 100 keeps the steps easy
// to follow: at device rate 100 and pitch 1 the place moves one clip frame per output frame, at
// device rate 200 half a frame.
TEST(MixVoicesTest, GainPitchRateLoopAndPause) {
  const auto ramp = Samples(1, 100, {0.0f, 0.1f, 0.2f, 0.3f});
  const auto stereo = Samples(2, 100, {0.5f, -0.5f, 0.25f, -0.25f});
  struct Case {
    const char* name;
    bool stereoClip;
    double frame;
    float gain;
    float pitch;
    bool loop;
    bool held;
    int32_t deviceRate;
    std::vector<float> left;  // the left side of 4 frames (mono clips sound on both)
    bool done;
  };
  // The ramp has 4 frames, so at pitch 2 the places are 0 and 2, then 4 ends the voice and the
  // rest stays silent. At device rate 200 they are 0, 0.5, 1 and 1.5, and 1.5 lies halfway between
  // 0.1 and 0.2, giving 0.15. The loop starts at 2 and comes back to 0 after 3.
  const Case cases[] = {
      {"at its rate, half gain",
       false,
       0,
       0.5f,
       1,
       false,
       false,
       100,
       {0, 0.05f, 0.1f, 0.15f},
       true},
      {"pitch two skips frames", false, 0, 1, 2, false, false, 100, {0, 0.2f, 0, 0}, true},
      {"twice the device rate interpolates",
       false,
       0,
       1,
       1,
       false,
       false,
       200,
       {0, 0.05f, 0.1f, 0.15f},
       false},
      {"a loop wraps", false, 2, 1, 1, true, false, 100, {0.2f, 0.3f, 0, 0.1f}, false},
      {"held is silent", false, 0, 1, 1, false, true, 100, {0, 0, 0, 0}, false},
      {"an endless pitch is silent",
       false,
       0,
       1,
       std::numeric_limits<float>::infinity(),
       true,
       false,
       100,
       {0, 0, 0, 0},
       false},
      {"stereo keeps its sides", true, 0, 1, 1, false, false, 100, {0.5f, 0.25f, 0, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MixVoice voice;
    voice.id = 1;
    voice.samples = c.stereoClip ? stereo : ramp;
    voice.frame = c.frame;
    voice.gain = c.gain;
    voice.pitch = c.pitch;
    voice.loop = c.loop;
    voice.held = c.held;
    std::vector<MixVoice> voices{voice};
    // Four stereo frames, zeroed because MixVoices adds to what is there.
    std::vector<float> out(8, 0.0f);
    MixVoices(out, c.deviceRate, voices);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(out[2 * i], c.left[i], 1e-6f) << i;
    if (!c.stereoClip) {
      for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(out[2 * i + 1], out[2 * i]);
    } else {
      // For stereo only the first right sample is checked; its sign differs from the left's, so
      // swapped or merged sides would show.
      EXPECT_FLOAT_EQ(out[1], -0.5f);
    }
    // Read from the vector, since the mixer changed that copy and not `voice`.
    EXPECT_EQ(voices[0].done, c.done);
  }
  // Voices add up.
  MixVoice one;
  one.id = 1;
  one.samples = ramp;
  // The last frame of the ramp: each voice gives 0.3 there, with no later frame to blend with, and
  // the two sum to 0.6.
  one.frame = 3;
  MixVoice other = one;
  other.id = 2;
  std::vector<MixVoice> two{one, other};
  std::vector<float> out(2, 0.0f);
  MixVoices(out, 100, two);
  EXPECT_NEAR(out[0], 0.6f, 1e-6f);
}

// A WAV file of 32-bit float samples, mono.
std::string FloatWav(int32_t rate, const std::vector<float>& values) {
  std::string out;
  // WAV numbers are stored low byte first: 48000 (0xBB80) is written as 80 BB 00 00.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint32_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  const auto bytes = static_cast<uint32_t>(values.size() * 4);
  out += "RIFF";
  // The size of all that follows this field: 4 for WAVE, 24 for the format chunk, 8 for the data
  // chunk's header, then the samples.
  u32(36 + bytes);
  out += "WAVEfmt ";
  u32(16);
  u16(3);  // IEEE float
  u16(1);
  u32(static_cast<uint32_t>(rate));
  // Bytes per second, then bytes per frame and bits per sample: one channel of 4 bytes.
  u32(static_cast<uint32_t>(rate * 4));
  u16(4);
  u16(32);
  out += "data";
  u32(bytes);
  out.append(reinterpret_cast<const char*>(values.data()), bytes);
  return out;
}

// Points SDL at its disk driver for the length of a test and undoes it afterwards, so that other
// tests in the process do not inherit the driver or its file.
class DiskAudioTest : public EngineFixture {
 protected:
  void SetUp() override {
    raw_ = root() / "played.raw";
    // All three settings must be in place before SdlAudio::Open, because SDL reads them while it
    // starts the audio driver and opens the device.
    setenv("SDL_DISKAUDIOFILE", raw_.c_str(), 1);
    // A delay of 1 ms between buffers lets the file grow faster than real playback would.
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
  }
  void TearDown() override {
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
  }
  std::filesystem::path raw_;
};

TEST_F(DiskAudioTest, ASourcesClipIsHeardAtItsGainAndStops) {
  WriteData("Sounds/tone.wav", FloatWav(48000, std::vector<float>(48000, 0.5f)));  // one second
  SdlSettings settings;
  std::string why;
  std::shared_ptr<SdlAudio> audio = SdlAudio::Open(settings, &why);
  ASSERT_TRUE(audio) << why;
  Audio::SetBackend(audio);
  auto source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
  source->clip = Resources::Load<AudioClip>("Sounds/tone");
  ASSERT_TRUE(source->clip);
  source->volume = 0.5f;
  source->Play();
  EXPECT_EQ(audio->voiceCount(), 1u);  // at once, not a frame later
  // The device has been writing silence since it opened: wait for 64 KiB more.
  std::error_code ec;
  // Measured after Play, so the growth waited for covers time in which the voice is sounding. 64
  // KiB is 8192 stereo frames of floats; the 5 second limit keeps a stalled driver from hanging
  // the test.
  const std::uintmax_t before = std::filesystem::file_size(raw_, ec);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (std::chrono::steady_clock::now() < until &&
         std::filesystem::file_size(raw_, ec) < before + 64 * 1024) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  source->Stop();
  // Stopping reaches the mixer through StopSource, again without waiting for a frame.
  EXPECT_EQ(audio->voiceCount(), 0u);
  // A backend still held by the engine would keep the device open past the reset below.
  Audio::SetBackend(nullptr);
  audio.reset();  // closes the device: the file is complete

  std::string error;
  const auto bytes = base::ReadFileLimited(raw_, 64 << 20, &error);
  ASSERT_TRUE(bytes) << error;
  // The driver writes raw samples with no header, so the whole file can be read as floats.
  std::vector<float> played(bytes->size() / sizeof(float));
  std::memcpy(played.data(), bytes->data(), played.size() * sizeof(float));
  int heard = 0;
  // The tone is constant, so interpolating it changes nothing: samples are 0 while silent and 0.5
  // * 0.5 = 0.25 while it sounds. The upper bound would catch a voice mixed twice or at full
  // volume.
  for (float v : played) {
    EXPECT_LE(v, 0.2501f);
    EXPECT_GE(v, 0.0f);
    if (std::abs(v - 0.25f) < 1e-4f) ++heard;
  }
  EXPECT_GT(heard, 1000);  // 0.5 at volume 0.5, on both sides
}

}  // namespace
}  // namespace platform::engine::sdl
