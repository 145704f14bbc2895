/*
 * Checks the conversion from volume to decibels on its own, then the settings component against a
 * real mixer and the preference store. The fixture builds both from the shipped channel names, so
 * the tests also depend on that asset naming three channels. Start can be called again after an
 * engine restart, which is how the tests tell what persists from what lived only in memory.
 */
#include "frontend/core/audio_volume_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

#include "frontend/core/volume_channel.h"
#include "platform/engine/audio/audio_mixer.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using platform::engine::AudioMixer;
using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;

TEST(VolumeToDecibelsTest, OneIsZeroDecibelsAndNothingIsTheFloor) {
  struct Case {
    float volume;
    float decibels;
  };
  // 0.0001 is where the curve itself meets the floor, as 20 * log10(0.0001) = -80. The volume 2
  // stays above 0 dB because this function leaves the upper clamp to ApplyToMixer.
  const Case cases[] = {{1.0f, 0.0f},
                        {0.5f, -6.0206f},
                        {0.0f, -80.0f},
                        {-1.0f, -80.0f},
                        {0.0001f, -80.0f},
                        {2.0f, 6.0206f},
                        {std::numeric_limits<float>::quiet_NaN(), -80.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    EXPECT_NEAR(VolumeToDecibels(c.volume), c.decibels, 1e-3f);
  }
}

// The shipped channel names in the test's resources, and a mixer built from them.
class AudioVolumeSettingsTest : public EngineFixture {
 protected:
  // The asset text has to be read before Start, which writes it into the test's resources.
  AudioVolumeSettingsTest() {
    std::ifstream in(::testing_support::SourcePath("data/Audio/VolumeChannels.asset.json"));
    std::stringstream text;
    text << in.rdbuf();
    shipped_ = text.str();
    Start();
  }

  void Start() {
    WriteData("Audio/VolumeChannels.asset.json", shipped_);
    mixer = AudioVolumeSettings::CreateMixer();
    settings = GameObject::Create("Audio")->AddComponent<AudioVolumeSettings>();
    // Configure has to come before the frame that runs the component's Start, because applying
    // volumes to null groups throws.
    settings->Configure(mixer);
    StepFrames(1);  // its Start applies the stored volumes
  }

  float Decibels(int32_t channel) const {
    // Begins at 1, a level that no test expects, so a value GetFloat did not write cannot pass for
    // a real one.
    float value = 1.0f;
    EXPECT_TRUE(
        mixer->GetFloat(settings->parameterNames[static_cast<std::size_t>(channel)], value));
    return value;
  }

  Ref<AudioMixer> mixer;
  Ref<AudioVolumeSettings> settings;

 private:
  std::string shipped_;
};

TEST_F(AudioVolumeSettingsTest, AFirstStartIsFullVolumeOnEveryChannel) {
  for (int32_t channel = 0; channel < AudioVolumeSettings::kChannelCount; ++channel) {
    SCOPED_TRACE(channel);
    ASSERT_TRUE(settings->mixerGroups[static_cast<std::size_t>(channel)]);
    EXPECT_EQ(settings->GetVolume(channel), 1.0f);
    EXPECT_EQ(Decibels(channel), 0.0f);
  }
  EXPECT_EQ(settings->GetVolume(3), 1.0f);
  EXPECT_EQ(settings->GetVolume(-1), 1.0f);
}

TEST_F(AudioVolumeSettingsTest, TheMixerGetsClampedDecibelsAndThePreferenceTheValueAsGiven) {
  struct Case {
    float volume;
    float decibels;
  };
  // The last three volumes reach the mixer as limits, -80 or 0 dB, yet must read back exactly as
  // they were given.
  const Case cases[] = {{0.3f, -10.4576f}, {0.00001f, -80.0f}, {2.0f, 0.0f}, {-3.0f, -80.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.volume);
    settings->SetVolume(1, c.volume);
    EXPECT_NEAR(Decibels(1), c.decibels, 1e-3f);
    EXPECT_EQ(settings->GetVolume(1), c.volume);
    EXPECT_EQ(PlayerPrefs::GetFloat(settings->preferenceKeys[1], 1.0f), c.volume);
  }
  // Only channel 1 was set, so its neighbour must still be at full volume.
  EXPECT_EQ(Decibels(0), 0.0f);
  settings->SetVolume(5, 0.1f);  // no such channel: nothing changes
  EXPECT_EQ(Decibels(2), 0.0f);
}

TEST_F(AudioVolumeSettingsTest, VolumesSurviveARestartThroughThePreferencesFile) {
  settings->SetVolume(0, 0.3f);
  settings->SetVolume(2, 0.5f);
  RestartEngine();
  // Builds a new mixer and component, so the levels below can only come from the stored
  // preferences. Channel 1 was never stored and falls back to full volume.
  Start();
  EXPECT_FLOAT_EQ(settings->GetVolume(0), 0.3f);
  EXPECT_NEAR(Decibels(0), -10.4576f, 1e-3f);
  EXPECT_NEAR(Decibels(1), 0.0f, 1e-6f);
  EXPECT_NEAR(Decibels(2), -6.0206f, 1e-3f);
}

TEST_F(AudioVolumeSettingsTest, AChannelWithoutAGroupIsRefusedAndTheNamesMustBeThree) {
  // Removes the group after a valid Configure, which leaves the channel number in range and the
  // missing group as the one reason to throw.
  settings->mixerGroups[0] = nullptr;
  EXPECT_THROW(settings->SetVolume(0, 0.5f), std::invalid_argument);
  // An empty list is valid JSON but names no channels, so the count check refuses it.
  WriteData("Audio/VolumeChannels.asset.json", R"({"channels":[]})");
  RestartEngine();
  EXPECT_THROW(AudioVolumeSettings::CreateMixer(), std::runtime_error);
}

TEST_F(AudioVolumeSettingsTest, AVolumeChannelAppliesItsValueUnclampedAndStoresIt) {
  VolumeChannel channel(settings->mixerGroups[2], settings->parameterNames[2],
                        settings->preferenceKeys[2], 1.0f);
  EXPECT_EQ(Decibels(2), 0.0f);  // the constructor applies nothing
  // Unlike SetVolume, which would hold 2 at 0 dB, VolumeChannel passes the value on unclamped and
  // the mixer gets about +6.02 dB.
  channel.SetValue(2.0f);
  EXPECT_EQ(channel.Value, 2.0f);
  EXPECT_NEAR(Decibels(2), 6.0206f, 1e-3f);
  EXPECT_EQ(PlayerPrefs::GetFloat(settings->preferenceKeys[2], 1.0f), 2.0f);
  VolumeChannel orphan(nullptr, "Nothing", "Volume.Nothing", 1.0f);
  EXPECT_THROW(orphan.SetValue(0.5f), std::invalid_argument);
}

}  // namespace
}  // namespace frontend
