// The views the level scene places on its HUD and tool bar, in the scene the game registers: each
// is found where it belongs and does its job there.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "frontend/app/scene_loader.h"
#include "frontend/core/accessibility_options.h"
#include "frontend/core/audio_volume_settings.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/calendar_button.h"
#include "frontend/level/fast_forward_button.h"
#include "frontend/level/hotkey_button.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_audio.h"
#include "frontend/level/level_hud_scene.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_tools_scene.h"
#include "frontend/level/palette_colored_graphics.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/level/period_displays.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/tmp_text.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

class LevelHudPlacementsTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // The game's texts, so that a tooltip's text is the shipped one.
    CopyData("localization/en.asset.json");
    Localization::SetLanguage(Resources::Load<LocalizationLanguage>("localization/en"));
    SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
  }

  LevelScript& StartLevel() {
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    StepUntilScene(SceneLoader::kGameScene);
    CanvasFixture::MakeEventSystem();
    // A desktop window: a mouse points, and hovers.
    engine().input().mousePresent = true;
    StepFrames(2);
    LevelScript* level = LevelScript::Current();
    EXPECT_NE(level, nullptr);
    return *level;
  }
};

// Every button of the tool bar and the HUD shows what it does and its key while the pointer is
// over it, and hides it when the pointer leaves.
TEST_F(LevelHudPlacementsTest, EachHotkeyButtonShowsItsTooltipOnHover) {
  StartLevel();
  namespace tools = level_tools_scene;
  struct Case {
    const char* path;
    std::string key;
  };
  const Case cases[] = {
      {tools::kWalkerPath, std::string(tools::kWalkerKey) + tools::kTooltipSuffix},
      {tools::kScannerPath, std::string(tools::kScannerKey) + tools::kTooltipSuffix},
      {tools::kDepotPath, std::string(tools::kDepotKey) + tools::kTooltipSuffix},
      {tools::kMarkerPath, std::string(tools::kMarkerKey) + tools::kTooltipSuffix},
      {tools::kTierPath, std::string(tools::kTierKey) + tools::kTooltipSuffix},
      {level_hud_scene::kFastForwardPath, level_hud_scene::kFastForwardTooltipKey},
      {level_hud_scene::kEndContractPath, level_hud_scene::kEndContractTooltipKey},
      {"Level/Hud/PauseButton", pause_menu_scene::kPauseTooltipKey},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const Ref<GameObject> go = GameObject::Find(c.path);
    ASSERT_TRUE(go);
    const Ref<HotkeyButton> button = go->GetComponent<HotkeyButton>();
    ASSERT_TRUE(button);
    ASSERT_TRUE(button->tooltip);
    EXPECT_FALSE(button->tooltip->root->activeSelf());
    const auto centre = PathCenter(c.path);
    ASSERT_TRUE(centre);
    MoveMouse(*centre);
    EXPECT_TRUE(button->tooltip->root->activeInHierarchy());
    const std::string description = button->tooltip->mobileGraphic.As<TMP_Text>()->text();
    EXPECT_EQ(description, Localization::Get(c.key));
    EXPECT_FALSE(description.empty());
    // The key that presses the button, or none shown.
    const Ref<GameObject> frame = button->tooltip->graphicC->transform()->parent()->gameObject();
    if (button->shortcut) {
      const std::string key = HotkeyButton::ShortcutKeyText(*button->shortcut);
      EXPECT_EQ(button->tooltip->graphicC.As<TMP_Text>()->text(), key);
      EXPECT_EQ(frame->activeSelf(), !key.empty());
    } else {
      EXPECT_FALSE(frame->activeSelf());
    }
    MoveMouse({1.0f, 1.0f});
    EXPECT_FALSE(button->tooltip->root->activeSelf());
  }
}

// The HUD's fast-forward button plays the level fast while the pointer holds it.
TEST_F(LevelHudPlacementsTest, HoldingTheFastForwardButtonPlaysFastUntilReleased) {
  LevelScript& level = StartLevel();
  const auto centre = PathCenter(level_hud_scene::kFastForwardPath);
  ASSERT_TRUE(centre);
  EXPECT_EQ(GameObject::Find(level_hud_scene::kFastForwardPath)
                ->GetComponent<FastForwardButton>()
                ->shortcut,
            InputBindings::Instance()->fastForwardAction);
  engine().input().MouseMove(*centre);
  engine().input().MouseDown(0);
  StepFrames(2);
  EXPECT_TRUE(FastForwardButton::IsLatched());
  EXPECT_EQ(level.Speed(), LevelScript::kFastSpeed);
  engine().input().MouseUp(0);
  StepFrames(2);
  EXPECT_FALSE(FastForwardButton::IsLatched());
  EXPECT_EQ(level.Speed(), 1.0f);
}

// The calendar's tooltip tells the day the contract ends, and a click opens the pause menu's
// calendar page, which says the same; its Back resumes the level.
TEST_F(LevelHudPlacementsTest, TheCalendarTellsWhenTheContractEndsAndOpensItsPage) {
  LevelScript& level = StartLevel();
  const Ref<CalendarButton> calendar =
      GameObject::Find(level_hud_scene::kCalendarPath)->GetComponent<CalendarButton>();
  ASSERT_TRUE(calendar);
  ASSERT_TRUE(calendar->CalendarPageRef());
  const auto centre = PathCenter(level_hud_scene::kCalendarPath);
  ASSERT_TRUE(centre);
  MoveMouse(*centre);
  const int32_t month = level.Query().State().StoredPeriod;
  const std::string date = Localization::GetWithParams(
      CalendarButton::kTooltipKey,
      {CalendarButton::kDatePlaceholder,
       Localization::GetWithParams(CalendarButton::kMonthKeyPrefix + std::to_string(month),
                                   {CalendarButton::kDayPlaceholder,
                                    std::to_string(CalendarButton::DaysInMonth1980(month))})});
  EXPECT_TRUE(calendar->tooltip->root->activeInHierarchy());
  EXPECT_EQ(calendar->tooltip->mobileGraphic.As<TMP_Text>()->text(), date);
  // It has no key to show.
  EXPECT_FALSE(calendar->tooltip->graphicC->transform()->parent()->gameObject()->activeSelf());
  Click(*centre);
  const Ref<GameObject> page = GameObject::Find(level_hud_scene::kCalendarPagePath);
  ASSERT_TRUE(page);
  EXPECT_TRUE(PauseState::IsPaused());
  EXPECT_EQ(GameObject::Find(std::string(level_hud_scene::kCalendarPagePath) + "/Date")
                ->GetComponent<Text>()
                ->text(),
            date);
  ClickPath(std::string(level_hud_scene::kCalendarPagePath) + "/Back");
  EXPECT_FALSE(GameObject::Find(level_hud_scene::kCalendarPagePath));
  EXPECT_FALSE(PauseState::IsPaused());
}

// The HUD's end-contract button ends the contract at the period under way.
TEST_F(LevelHudPlacementsTest, TheEndContractButtonEndsTheContractAtThisPeriod) {
  LevelScript& level = StartLevel();
  ASSERT_GT(level.Query().State().StoredPeriod, level.Query().PeriodNumber());
  ClickPath(level_hud_scene::kEndContractPath);
  EXPECT_EQ(level.Query().State().StoredPeriod, level.Query().PeriodNumber());
}

// The level's music and ambience play through their volume channels of the game's mixer: the
// player's volumes reach them.
TEST_F(LevelHudPlacementsTest, TheMusicAndAmbiencePlayAtThePlayersVolumes) {
  CopyData("Audio/VolumeChannels.asset.json");
  const Ref<AudioVolumeSettings> volumes = AudioVolumeSettings::EnsureCreated();
  ASSERT_TRUE(volumes);
  volumes->SetVolume(AudioVolumeSettings::kMusicChannel, 0.5f);
  volumes->SetVolume(AudioVolumeSettings::kAmbienceChannel, 0.25f);
  StartLevel();
  const struct {
    const char* path;
    float gain;
  } cases[] = {{"Level/Music", 0.5f}, {"Level/Ambience", 0.25f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const Ref<GameObject> go = GameObject::Find(c.path);
    ASSERT_TRUE(go);
    EXPECT_TRUE(go->GetComponent<LevelMusic>() || go->GetComponent<LevelAmbience>());
    EXPECT_NEAR(go->GetComponent<AudioSource>()->EffectiveGain(), c.gain, 1e-3f);
  }
}

// With the large-text option on, the tool bar's price labels start larger.
TEST_F(LevelHudPlacementsTest, TheToolPricesGrowWithTheLargeTextOption) {
  AccessibilityOptions::SetLargeText(true);
  StartLevel();
  for (const char* tool : {level_tools_scene::kWalkerPath, level_tools_scene::kTierPath}) {
    SCOPED_TRACE(tool);
    const Ref<GameObject> price = GameObject::Find(std::string(tool) + "/Price");
    ASSERT_TRUE(price);
    EXPECT_EQ(price->GetComponent<TMP_Text>()->fontSize(), level_tools_scene::kLargePriceFontSize);
  }
}

// The time-extension panel's period indicators light one dot per period begun.
TEST_F(LevelHudPlacementsTest, ThePeriodIndicatorsLightTheDotsOfThePeriodsBegun) {
  LevelScript& level = StartLevel();
  const Ref<TimeExtensionPanel> panel = Object::FindObjectOfType<TimeExtensionPanel>();
  ASSERT_TRUE(panel);
  ASSERT_EQ(panel->indicators.size(), static_cast<std::size_t>(level_hud_scene::kPeriodMarkers));
  panel->RefreshAll();
  const int32_t period = level.Query().PeriodNumber();
  for (int32_t i = 0; i < level_hud_scene::kPeriodMarkers; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(panel->indicators[static_cast<std::size_t>(i)]->target->gameObject()->activeSelf(),
              i < period);
  }
}

}  // namespace
}  // namespace frontend
