#include "frontend/menus/settings_screen.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "frontend/app/language_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/accessibility_options.h"
#include "frontend/core/audio_volume_settings.h"
#include "frontend/core/localization.h"
#include "frontend/menus/menu_scene.h"
#include "frontend/ui/widgets/volume_slider.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/text.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/launch_fixture/launch_fixture.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;
using platform::engine::Text;

// The menu scene the game registers, with the shipped languages and volume channels, its
// settings screen opened the way a player opens it.
class SettingsScreenTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    CopyData("Audio/VolumeChannels.asset.json");
    for (const std::string_view code : LanguageManager::kShippedCodes) {
      CopyData("localization/" + std::string(code) + ".asset.json");
    }
    // The fonts the languages name (the alternative font among them).
    for (const char* font :
         {"NotoSans", "NotoSansSC", "NotoSansJP", "NotoSansKR", "AtkinsonHyperlegible"}) {
      CopyData("Fonts/" + std::string(font) + ".asset.json");
    }
    platform::engine::CanvasFixture::MakeEventSystem();
    platform::engine::SceneManager::RegisterScene(SceneLoader::kMenuScene, BuildMenuScene);
  }

  // The menu, in `code`, with its settings screen open.
  void OpenSettings(std::string_view code = "en") {
    LanguageManager::EnsureCreated()->SetLanguage(code);
    SceneLoader::LoadScene(SceneLoader::kMenuScene);
    StepUntilScene(SceneLoader::kMenuScene);
    StepFrames(2);
    ClickPath("Menu/Content/Settings");
    StepFrames(2);
  }

  static Ref<Text> TextAt(const std::string& path) {
    const Ref<GameObject> go = GameObject::Find(path);
    return go ? go->GetComponent<Text>() : nullptr;
  }

  // A click on the slider at `fraction` of its length from the left.
  void ClickAlong(const std::string& path, float fraction) {
    const Ref<GameObject> go = GameObject::Find(path);
    ASSERT_TRUE(go);
    std::array<platform::engine::Vector3, 4> corners{};
    go->GetComponent<platform::engine::RectTransform>()->GetWorldCorners(corners);
    const float x = corners[0].x + fraction * (corners[2].x - corners[0].x);
    const float y = (corners[0].y + corners[2].y) / 2;
    Click({x, y});
    StepFrames(1);
  }
};

// The Back button under the two columns, clear of both: it stood over their bottom edges.
TEST_F(SettingsScreenTest, BackLiesBelowBothColumns) {
  OpenSettings();
  const auto corners = [](const std::string& path) {
    std::array<platform::engine::Vector3, 4> at{};
    const Ref<GameObject> go = GameObject::Find(path);
    EXPECT_TRUE(go) << path;
    if (go) go->GetComponent<platform::engine::RectTransform>()->GetWorldCorners(at);
    return at;
  };
  const float backTop = corners("Menu/Settings/Back")[1].y;
  for (const char* column : {"Menu/Settings/Options", "Menu/Settings/Display"}) {
    EXPECT_LE(backTop, corners(column)[0].y) << column;
  }
}

// Each channel's slider starts full for a new player, and a move stores the tenth, sets the
// mixer's decibels and shows the percentage; the stored volume reaches the mixer of the next
// start before anything plays.
TEST_F(SettingsScreenTest, AVolumeSliderStoresItsChannelAndSetsTheMixer) {
  OpenSettings();
  const Ref<AudioVolumeSettings> settings =
      platform::engine::Object::FindObjectOfType<AudioVolumeSettings>();
  ASSERT_TRUE(settings);
  for (int32_t channel = 0; channel < AudioVolumeSettings::kChannelCount; ++channel) {
    const std::string path =
        "Menu/Settings/Display/" + std::string(settings_screen::kVolumeNames[channel]);
    SCOPED_TRACE(path);
    const Ref<GameObject> row = GameObject::Find(path);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetComponent<platform::engine::Slider>()->value(), 10.0f);
    EXPECT_EQ(TextAt(path + "/Percent")->text(), "100%");
    ClickAlong(path, 0.3f);
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(settings->preferenceKeys[channel], 1.0f), 0.3f);
    float decibels = 0.0f;
    ASSERT_TRUE(settings->GroupOf(channel)->audioMixer()->GetFloat(
        settings->parameterNames[channel], decibels));
    EXPECT_NEAR(decibels, -10.46f, 0.01f);
    EXPECT_EQ(TextAt(path + "/Percent")->text(), "30%");
    // The preview plays through the channel it sets.
    EXPECT_EQ(row->GetComponent<VolumeSlider>()->previewSource->outputAudioMixerGroup,
              settings->GroupOf(channel));
  }
  // A new run's settings apply what is stored at once.
  const float stored = PlayerPrefs::GetFloat(settings->preferenceKeys[0], 1.0f);
  platform::engine::Object::Destroy(settings->gameObject());
  StepFrames(1);
  const Ref<AudioVolumeSettings> next = AudioVolumeSettings::EnsureCreated();
  ASSERT_TRUE(next);
  float decibels = 0.0f;
  ASSERT_TRUE(next->GroupOf(0)->audioMixer()->GetFloat(next->parameterNames[0], decibels));
  EXPECT_NEAR(decibels, VolumeToDecibels(stored), 0.01f);
}

// The language row names the current language; a choice on its page applies the language to the
// texts on screen at once and stores it, and the page's Back returns to the screen.
TEST_F(SettingsScreenTest, ALanguageChosenOnItsPageShowsAtOnceAndIsStored) {
  OpenSettings("en");
  EXPECT_EQ(TextAt("Menu/Settings/Display/Language/Label")->text(), "English");
  const std::string title = TextAt("Menu/Settings/Title")->text();
  ClickPath("Menu/Settings/Display/Language");
  StepFrames(1);
  ASSERT_TRUE(GameObject::Find("Menu/Settings/Languages"));
  EXPECT_EQ(TextAt("Menu/Settings/Languages/Choices/de/Name")->text(), "Deutsch");
  ClickPath("Menu/Settings/Languages/Choices/de");
  StepFrames(1);
  EXPECT_EQ(PlayerPrefs::GetString(std::string(LanguageManager::kPreferenceKey), ""), "de");
  EXPECT_EQ(TextAt("Menu/Settings/Display/Language/Label")->text(), "Deutsch");
  EXPECT_NE(TextAt("Menu/Settings/Title")->text(), title);
  EXPECT_EQ(TextAt("Menu/Settings/Title")->text(), Localization::Get("menu.settings"));
  ClickPath("Menu/Settings/Languages/Back");
  StepFrames(1);
  EXPECT_FALSE(GameObject::Find("Menu/Settings/Languages"));
  EXPECT_TRUE(GameObject::Find("Menu/Settings"));
}

// The presentation options store their flags; the alternative font shows only for a language
// that has one, also when the language changes while the screen is open.
TEST_F(SettingsScreenTest, TheAccessibilityRowsStoreTheirFlagsAndTheFontRowFollowsTheLanguage) {
  OpenSettings("en");
  ClickPath("Menu/Settings/Options/LargeText");
  ClickPath("Menu/Settings/Options/MarketScrollOff");
  EXPECT_TRUE(AccessibilityOptions::LargeText());
  EXPECT_TRUE(AccessibilityOptions::MarketScrollOff());
  ASSERT_TRUE(GameObject::Find("Menu/Settings/Options/AlternativeFont"));
  ClickPath("Menu/Settings/Options/AlternativeFont");
  EXPECT_TRUE(AccessibilityOptions::AlternativeFont());
  ClickPath("Menu/Settings/Display/Language");
  ClickPath("Menu/Settings/Languages/Choices/ja");
  StepFrames(1);
  EXPECT_FALSE(GameObject::Find("Menu/Settings/Options/AlternativeFont"));
  ClickPath("Menu/Settings/Languages/Choices/en");
  StepFrames(1);
  EXPECT_TRUE(GameObject::Find("Menu/Settings/Options/AlternativeFont"));
}

}  // namespace
}  // namespace frontend
