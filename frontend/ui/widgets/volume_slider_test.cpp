/*
 * Drives real slider prefabs against AudioVolumeSettings, a mixer and PlayerPrefs, and checks what
 * a player would see, hear and get back later. The fixture's constructor opens a complete screen,
 * so a test begins with started sliders. Tests that need a second launch call Restart and then
 * Open, in that order, since Open builds on the new canvas.
 */
#include "frontend/ui/widgets/volume_slider.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/core/audio_volume_settings.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_mixer.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/ui/slider.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using platform::engine::AudioClip;
using platform::engine::AudioLog;
using platform::engine::AudioMixer;
using platform::engine::CanvasTest;
using platform::engine::GameObject;
using platform::engine::LogType;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;
using platform::engine::Slider;

TEST(VolumeSliderFormatTest, APercentageOfTheSliderRoundedHalfToEven) {
  struct Case {
    float value;
    const char* shown;
  };
  // 10.5 is clamped to 10 before scaling, and -2 to 0. The two halves go to their even neighbours:
  // 2.5 down to 2 and 7.5 up to 8.
  const Case cases[] = {{10.0f, "100%"}, {10.5f, "100%"}, {0.25f, "2%"}, {0.75f, "8%"},
                        {3.0f, "30%"},   {-2.0f, "0%"},   {0.0f, "0%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(VolumeSlider::FormatPercent(c.value), c.shown);
  }
}

// A settings screen: the mixer and AudioVolumeSettings from the shipped channel names, and one
// slider prefab per channel.
class VolumeSliderTest : public CanvasTest {
 protected:
  // The text is kept in shipped_ because Open writes it again each time it runs, including after a
  // restart.
  VolumeSliderTest() {
    std::ifstream in(::testing_support::SourcePath("data/Audio/VolumeChannels.asset.json"));
    std::stringstream text;
    text << in.rdbuf();
    shipped_ = text.str();
    Open();
  }

  // Builds the screen in dependency order: channel data, prefab registry, mixer, settings,
  // sliders. The settings must exist before the frames are stepped, as each slider looks them up
  // in its Start.
  void Open(bool withSettings = true) {
    WriteData("Audio/VolumeChannels.asset.json", shipped_);
    RegisterWidgetPrefabs();
    mixer = AudioVolumeSettings::CreateMixer();
    if (withSettings) {
      settings = GameObject::Create("Audio")->AddComponent<AudioVolumeSettings>();
      settings->Configure(mixer);
    }
    sliders.clear();
    for (int32_t channel = 0; channel < AudioVolumeSettings::kChannelCount; ++channel) {
      sliders.push_back(Make<VolumeSlider>(widget_prefabs::kVolumeSlider));
      // Channel and clip are set before StepFrames below lets Start run; Start reads the channel
      // only once for the opening value.
      sliders.back()->channel = channel;
      sliders.back()->previewSource->clip = AudioClip::Create("tick", 441, 1, 44100);
    }
    StepFrames(2);
  }

  // A new engine on the same folders, with a new screen.
  void Restart() {
    // The fixture's event system and canvas belonged to the old engine, so new ones replace them
    // before Open puts sliders on the canvas.
    RestartEngine();
    events = platform::engine::CanvasFixture::MakeEventSystem();
    canvas = platform::engine::CanvasFixture::MakeCanvas("Screen");
  }

  float Decibels(int32_t channel) const {
    // Starts at 1, a level no test here expects, so a read that leaves it untouched can't pass for
    // 0 dB.
    float value = 1.0f;
    EXPECT_TRUE(
        mixer->GetFloat(settings->parameterNames[static_cast<std::size_t>(channel)], value));
    return value;
  }
  Ref<Slider> SliderOf(int32_t channel) const {
    return sliders[static_cast<std::size_t>(channel)]->GetComponent<Slider>();
  }

  Ref<AudioMixer> mixer;
  Ref<AudioVolumeSettings> settings;
  std::vector<Ref<VolumeSlider>> sliders;

 private:
  std::string shipped_;
};

TEST_F(VolumeSliderTest, AFirstStartShowsEverySliderFullAndTheMixerAtZeroDecibels) {
  for (int32_t channel = 0; channel < AudioVolumeSettings::kChannelCount; ++channel) {
    SCOPED_TRACE(channel);
    EXPECT_EQ(SliderOf(channel)->value(), 10.0f);
    EXPECT_TRUE(SliderOf(channel)->wholeNumbers());
    EXPECT_EQ(SliderOf(channel)->maxValue(), 10.0f);
    EXPECT_EQ(sliders[static_cast<std::size_t>(channel)]->label->text(), "100%");
    EXPECT_EQ(Decibels(channel), 0.0f);
    // Showing the default must not save it: a key appears only once the player moves a slider.
    EXPECT_FALSE(PlayerPrefs::HasKey(settings->preferenceKeys[static_cast<std::size_t>(channel)]));
  }
}

TEST_F(VolumeSliderTest, MovingASliderStoresATenthSetsTheMixerPreviewsAndShowsThePercent) {
  // Drops earlier entries so that the count below covers this one move.
  AudioLog::Clear();
  SliderOf(1)->SetValue(3.0f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(settings->preferenceKeys[1], 1.0f), 0.3f);
  // 20 x log10(0.3) is about -10.46 dB.
  EXPECT_NEAR(Decibels(1), -10.46f, 0.01f);
  EXPECT_EQ(sliders[1]->label->text(), "30%");
  EXPECT_EQ(Decibels(0), 0.0f);
  ASSERT_EQ(AudioLog::entries().size(), 1u);
  EXPECT_EQ(AudioLog::entries().front().clip, "tick");
  EXPECT_TRUE(sliders[1]->previewSource->ignoreListenerPause);
  SliderOf(2)->SetValue(0.0f);
  // The logarithm of 0 has no finite value, so silence is expected at a floor of -80 dB.
  EXPECT_EQ(Decibels(2), -80.0f);
}

TEST_F(VolumeSliderTest, TheChosenVolumesComeBackAfterARestart) {
  SliderOf(0)->SetValue(3.0f);
  SliderOf(2)->SetValue(7.0f);
  Restart();
  Open();
  EXPECT_FLOAT_EQ(SliderOf(0)->value(), 3.0f);
  EXPECT_EQ(sliders[0]->label->text(), "30%");
  // The slider nobody moved comes back at its default of 10, between two that were stored.
  EXPECT_FLOAT_EQ(SliderOf(1)->value(), 10.0f);
  EXPECT_FLOAT_EQ(SliderOf(2)->value(), 7.0f);
  EXPECT_NEAR(Decibels(0), -10.46f, 0.01f);
  // 20 x log10(0.7) is about -3.10 dB.
  EXPECT_NEAR(Decibels(2), -3.10f, 0.01f);
}

TEST_F(VolumeSliderTest, WithoutSettingsInTheSceneTheSliderReportsItAndStaysUnbound) {
  // The constructor has already opened a screen with settings, so a new engine is needed to get a
  // scene without them.
  Restart();
  Open(false);
  EXPECT_TRUE(logs().Contains(LogType::Exception, VolumeSlider::kMissingSettingsMessage));
  SliderOf(0)->SetValue(4.0f);  // nothing listens: no preference, no error
  EXPECT_FALSE(PlayerPrefs::HasKey("Volume.Music"));
}

}  // namespace
}  // namespace frontend
