// The settings and graphics settings panels over one set of stored options.

#include "frontend/menus/settings_panel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frontend/core/display_options.h"
#include "frontend/menus/graphics_settings_panel.h"
#include "frontend/menus/settings_screen.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/cursor.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/toggle.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using platform::engine::Application;
using platform::engine::Cursor;
using platform::engine::GameObject;
using platform::engine::PlayerPrefs;
using platform::engine::QualitySettings;
using platform::engine::Ref;
using platform::engine::Screen;
using platform::engine::Toggle;
using platform::engine::ToggleGroup;

int Stored(std::string_view key, int fallback = -1) {
  return PlayerPrefs::GetInt(std::string(key), fallback);
}

class SettingsTest : public platform::engine::EngineFixture {
 protected:
  SettingsTest() {
    // The custom cursor's image is the shipped one.
    config.dataRoot = ::testing_support::SourcePath("data");
    RestartEngine();
    RegisterPopupPrefabs();
  }

  static Ref<Toggle> MakeToggle(const Ref<GameObject>& parent, std::string name) {
    const Ref<GameObject> go = GameObject::Create(std::move(name));
    go->transform()->SetParent(parent->transform(), false);
    return go->AddComponent<Toggle>();
  }

  // A settings panel with every toggle, inactive until Open.
  Ref<SettingsPanel> MakeSettings() {
    root_ = GameObject::Create("Settings");
    root_->SetActive(false);
    const Ref<SettingsPanel> panel = root_->AddComponent<SettingsPanel>();
    const Ref<ToggleGroup> pair = root_->AddComponent<ToggleGroup>();
    panel->frameRate30 = MakeToggle(root_, "30");
    panel->frameRate60 = MakeToggle(root_, "60");
    panel->frameRate30->SetGroup(pair);
    panel->frameRate60->SetGroup(pair);
    for (int i = 0; i < SettingsPanel::kOptionCount; ++i) {
      panel->options[i] = MakeToggle(root_, "Option" + std::to_string(i + 1));
    }
    panel->customCursor = MakeToggle(root_, "CustomCursor");
    panel->systemCursor = MakeToggle(root_, "SystemCursor");
    panel->customCursorRow = panel->customCursor->gameObject();
    panel->systemCursorRow = panel->systemCursor->gameObject();
    panel->Wire();
    return panel;
  }

  Ref<GraphicsSettingsPanel> MakeGraphics() {
    graphicsRoot_ = GameObject::Create("Graphics");
    graphicsRoot_->SetActive(false);
    const Ref<GraphicsSettingsPanel> panel = graphicsRoot_->AddComponent<GraphicsSettingsPanel>();
    const Ref<ToggleGroup> pair = graphicsRoot_->AddComponent<ToggleGroup>();
    panel->frameRate30 = MakeToggle(graphicsRoot_, "30");
    panel->frameRate60 = MakeToggle(graphicsRoot_, "60");
    panel->frameRate30->SetGroup(pair);
    panel->frameRate60->SetGroup(pair);
    panel->antiAliasingToggle = MakeToggle(graphicsRoot_, "AntiAliasing");
    panel->fullScreenToggle = MakeToggle(graphicsRoot_, "FullScreen");
    const Ref<GameObject> list = GameObject::Create("Sizes");
    list->transform()->SetParent(graphicsRoot_->transform(), false);
    panel->resolutionList = list->AddComponent<platform::engine::Dropdown>();
    panel->Wire();
    return panel;
  }

  void Open() {
    root_->SetActive(true);
    StepFrames(1);
  }
  void OpenGraphics() {
    graphicsRoot_->SetActive(true);
    StepFrames(1);
  }

  void UsePlatform(platform::engine::RuntimePlatform platform) {
    config.platform = platform;
    Fresh();
  }
  // A new engine with nothing stored (the preferences outlive an engine).
  void Fresh() {
    RestartEngine();
    PlayerPrefs::DeleteAll();
  }

  Ref<GameObject> root_;
  Ref<GameObject> graphicsRoot_;
};

TEST_F(SettingsTest, TheFrameRatePairShowsAndStoresTheChosenRate) {
  struct Case {
    int stored;  // -1: never stored
    bool shows30;
  };
  for (const Case c : {Case{-1, true}, Case{30, true}, Case{60, false}, Case{45, false}}) {
    SCOPED_TRACE(c.stored);
    Fresh();
    if (c.stored >= 0) PlayerPrefs::SetInt(std::string(DisplayOptions::kFrameRate), c.stored);
    for (const bool graphics : {false, true}) {
      SCOPED_TRACE(graphics ? "graphics settings" : "settings");
      Ref<Toggle> thirty;
      Ref<Toggle> sixty;
      if (graphics) {
        const auto panel = MakeGraphics();
        OpenGraphics();
        thirty = panel->frameRate30;
        sixty = panel->frameRate60;
      } else {
        const auto panel = MakeSettings();
        Open();
        thirty = panel->frameRate30;
        sixty = panel->frameRate60;
      }
      EXPECT_EQ(thirty->isOn(), c.shows30);
      EXPECT_EQ(sixty->isOn(), !c.shows30);
      // The player picks the other rate: it applies and is stored, whichever panel.
      const Ref<Toggle> other = c.shows30 ? sixty : thirty;
      const int rate = c.shows30 ? 60 : 30;
      other->SetIsOn(true);
      EXPECT_EQ(Application::targetFrameRate(), rate);
      EXPECT_EQ(Stored(DisplayOptions::kFrameRate), rate);
      // Back to the shown one, so the next panel starts from the same store.
      (c.shows30 ? thirty : sixty)->SetIsOn(true);
    }
  }
}

// One anti-aliasing preference: the settings panel switches it off to one sample, the graphics
// panel to none; a stored 2 reads as off; both panels store what they set.
TEST_F(SettingsTest, AntiAliasingIsOneStoredChoiceWithTwoWaysOff) {
  struct Case {
    int stored;
    bool shownOn;
  };
  for (const Case c : {Case{-1, true}, Case{1, true}, Case{0, false}, Case{2, false}}) {
    SCOPED_TRACE(c.stored);
    Fresh();
    if (c.stored >= 0) PlayerPrefs::SetInt(std::string(DisplayOptions::kAntiAliasing), c.stored);
    const auto settings = MakeSettings();
    Open();
    const Ref<Toggle> option = settings->options[SettingsPanel::kAntiAliasingIndex];
    EXPECT_EQ(option->isOn(), c.shownOn);
    EXPECT_EQ(QualitySettings::antiAliasing(), c.shownOn ? 2 : 1);
    const auto graphics = MakeGraphics();
    OpenGraphics();
    EXPECT_EQ(graphics->antiAliasingToggle->isOn(), c.shownOn);
  }
  const auto settings = MakeSettings();
  Open();
  settings->options[SettingsPanel::kAntiAliasingIndex]->SetIsOn(false);
  EXPECT_EQ(QualitySettings::antiAliasing(), 1);
  EXPECT_EQ(Stored(DisplayOptions::kAntiAliasing), 0);
  const auto graphics = MakeGraphics();
  OpenGraphics();
  graphics->antiAliasingToggle->SetIsOn(true);
  EXPECT_EQ(QualitySettings::antiAliasing(), 2);
  EXPECT_EQ(Stored(DisplayOptions::kAntiAliasing), 1);
  graphics->antiAliasingToggle->SetIsOn(false);
  EXPECT_EQ(QualitySettings::antiAliasing(), 0);
  EXPECT_EQ(Stored(DisplayOptions::kAntiAliasing), 0);
}

// The on/off options: their defaults (5 and 6 differ by platform), a stored 2 shows off, opening
// the panel stores what it shows, a change is stored at once.
TEST_F(SettingsTest, TheOptionsShowTheirStoredStateAndStoreEachChange) {
  struct Case {
    platform::engine::RuntimePlatform platform;
    std::vector<bool> defaults;  // options 1 to 7
  };
  using platform::engine::RuntimePlatform;
  for (const Case& c :
       {Case{RuntimePlatform::IPhonePlayer, {true, true, true, true, false, true, false}},
        Case{RuntimePlatform::LinuxPlayer, {true, true, true, true, true, false, false}}}) {
    SCOPED_TRACE(static_cast<int>(c.platform));
    UsePlatform(c.platform);
    const auto panel = MakeSettings();
    Open();
    for (int i = 0; i < SettingsPanel::kOptionCount; ++i) {
      SCOPED_TRACE(i + 1);
      EXPECT_EQ(panel->options[i]->isOn(), c.defaults[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(Stored(DisplayOptions::kAutoContinueOption), c.defaults[4] ? 1 : 0);
  }
  PlayerPrefs::SetInt(std::string(DisplayOptions::kHintsOption), 2);
  const auto panel = MakeSettings();
  Open();
  EXPECT_FALSE(panel->options[3]->isOn());
  EXPECT_EQ(Stored(DisplayOptions::kHintsOption), 0);
  panel->options[6]->SetIsOn(true);
  EXPECT_EQ(Stored(DisplayOptions::kAlternativeFontOption), 1);
}

// The cursor rows exist only with a mouse; there the stored choice is shown and a change sets
// the engine's cursor at once: the game's image with its hot spot, or the system's.
TEST_F(SettingsTest, TheCursorRowsShowOnlyWithAMouseAndSetTheCursor) {
  {
    const auto panel = MakeSettings();  // a phone: no rows, the preference not read
    PlayerPrefs::SetInt(std::string(DisplayOptions::kCursor), DisplayOptions::kSystemCursor);
    Open();
    EXPECT_FALSE(panel->customCursorRow->activeSelf());
    EXPECT_FALSE(panel->systemCursor->isOn());
    EXPECT_TRUE(Cursor::isSystemCursor());
  }
  UsePlatform(platform::engine::RuntimePlatform::LinuxPlayer);
  struct Case {
    int stored;
    bool custom;
    bool system;
  };
  for (const Case c :
       {Case{-1, true, false}, Case{0, true, false}, Case{2, false, true}, Case{1, false, false}}) {
    SCOPED_TRACE(c.stored);
    Fresh();
    if (c.stored >= 0) PlayerPrefs::SetInt(std::string(DisplayOptions::kCursor), c.stored);
    const auto panel = MakeSettings();
    Open();
    EXPECT_TRUE(panel->customCursorRow->activeSelf());
    EXPECT_EQ(panel->customCursor->isOn(), c.custom);
    EXPECT_EQ(panel->systemCursor->isOn(), c.system);
    EXPECT_EQ(!Cursor::isSystemCursor(), c.custom);
  }
  const auto panel = MakeSettings();
  Open();
  panel->systemCursor->SetIsOn(true);
  EXPECT_TRUE(Cursor::isSystemCursor());
  EXPECT_FALSE(panel->customCursor->isOn());
  EXPECT_EQ(Stored(DisplayOptions::kCursor), DisplayOptions::kSystemCursor);
  panel->customCursor->SetIsOn(true);
  ASSERT_FALSE(Cursor::isSystemCursor());
  EXPECT_EQ(Cursor::hotspot().x, DisplayOptions::kCursorHotspot);
  EXPECT_EQ(Cursor::hotspot().y, DisplayOptions::kCursorHotspot);
  EXPECT_FALSE(panel->systemCursor->isOn());
  EXPECT_EQ(Stored(DisplayOptions::kCursor), DisplayOptions::kCustomCursor);
}

TEST_F(SettingsTest, TheSizeListOffersTheFixedSizesThatFitTheDisplay) {
  using Sizes = std::vector<std::pair<int32_t, int32_t>>;
  struct Case {
    std::vector<platform::engine::Resolution> display;
    std::pair<int32_t, int32_t> screen;
    std::size_t offered;
    std::pair<int32_t, int32_t> last;
    std::pair<int32_t, int32_t> selected;
  };
  const Case cases[] = {
      {{{1280, 720, 60}, {1920, 1080, 60}}, {1920, 1080}, 13, {1920, 1080}, {1920, 1080}},
      {{{2560, 1080, 60}}, {1280, 720}, 14, {2560, 1080}, {1280, 720}},
      // A window of a size none of the fixed ones has is offered and selected in its place.
      {{{1920, 1080, 60}}, {1152, 648}, 14, {1920, 1080}, {1152, 648}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offered);
    Fresh();
    platform::engine::Engine::current().screen().resolutions = c.display;
    SetScreen(c.screen.first, c.screen.second, 96.0f);
    const auto panel = MakeGraphics();
    OpenGraphics();
    const Sizes& offered = panel->OfferedSizes();
    ASSERT_EQ(offered.size(), c.offered);
    EXPECT_EQ(offered.front(), std::make_pair(640, 360));
    EXPECT_EQ(offered.back(), c.last);
    EXPECT_EQ(panel->resolutionList->options().size(), c.offered);
    EXPECT_EQ(offered[static_cast<std::size_t>(panel->resolutionList->value())], c.selected);
    for (const auto& size : offered) EXPECT_NE(size, std::make_pair(1920, 1200));
    // Opening chose nothing.
    EXPECT_EQ(Stored(DisplayOptions::kScreenWidth), -1);
  }
  // Picking a size applies it in the window mode of the toggle and stores it.
  const auto panel = MakeGraphics();
  OpenGraphics();
  panel->fullScreenToggle->SetIsOn(false);
  // The window's size sits between 1024 x 768 and 1280 x 720: the next step up is 1280 x 720.
  const Sizes& offered = panel->OfferedSizes();
  EXPECT_EQ(offered[static_cast<std::size_t>(panel->resolutionList->value()) + 1],
            std::make_pair(1280, 720));
  panel->resolutionList->SetValue(panel->resolutionList->value() + 1);
  StepFrames(1);
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_EQ(Screen::fullScreenMode(), platform::engine::FullScreenMode::Windowed);
  EXPECT_EQ(Stored(DisplayOptions::kScreenWidth), 1280);
  EXPECT_EQ(Stored(DisplayOptions::kScreenHeight), 720);
}

TEST_F(SettingsTest, FullScreenOffIsAWindowAndShowsOffNextTime) {
  {
    // A game in a window shows the box empty, whatever was stored.
    PlayerPrefs::SetInt(std::string(DisplayOptions::kFullScreen), 1);
    Screen::SetFullScreenMode(platform::engine::FullScreenMode::Windowed);
    const auto panel = MakeGraphics();
    OpenGraphics();
    EXPECT_FALSE(panel->fullScreenToggle->isOn());
    Screen::SetFullScreenMode(platform::engine::FullScreenMode::FullScreenWindow);
  }
  {
    const auto panel = MakeGraphics();
    OpenGraphics();
    EXPECT_TRUE(panel->fullScreenToggle->isOn());
    panel->fullScreenToggle->SetIsOn(false);
    EXPECT_EQ(Screen::fullScreenMode(), platform::engine::FullScreenMode::Windowed);
    EXPECT_EQ(Stored(DisplayOptions::kFullScreen), 0);
  }
  const auto next = MakeGraphics();
  OpenGraphics();
  EXPECT_FALSE(next->fullScreenToggle->isOn());
  next->fullScreenToggle->SetIsOn(true);
  EXPECT_EQ(Screen::fullScreenMode(), platform::engine::FullScreenMode::FullScreenWindow);
  EXPECT_EQ(Stored(DisplayOptions::kFullScreen), 1);
}

// The menu's screen: both panels wired, the stored rate shown when it opens, Escape closes it.
TEST_F(SettingsTest, TheSettingsScreenOpensWithTheStoredOptionsAndEscapeClosesIt) {
  PlayerPrefs::SetInt(std::string(DisplayOptions::kFrameRate), 60);
  const Ref<GameObject> root = GameObject::Create("Menu");
  const Ref<GameObject> screen = BuildSettingsScreen(root);
  StepFrames(1);
  EXPECT_FALSE(screen->activeSelf());
  screen->SetActive(true);
  StepFrames(1);
  const auto options = screen->GetComponentInChildren<SettingsPanel>();
  const auto display = screen->GetComponentInChildren<GraphicsSettingsPanel>();
  ASSERT_TRUE(options);
  ASSERT_TRUE(display);
  EXPECT_TRUE(display->frameRate60->isOn());
  // Each option is shown once: the frame rate and the smooth edges only in the display column.
  EXPECT_FALSE(options->frameRate60);
  EXPECT_FALSE(options->options[SettingsPanel::kAntiAliasingIndex]);
  std::map<std::string, int> labels;
  for (const Ref<platform::engine::Text>& text :
       screen->GetComponentsInChildren<platform::engine::Text>(true)) {
    ++labels[text->gameObject()->name()];
  }
  EXPECT_EQ(labels["FrameRateLabel"], 1);
  EXPECT_EQ(labels["AntiAliasingLabel"], 1);
  // On a phone the cursor rows go whole: no label stays without its box.
  for (const Ref<Toggle>& cursor : {options->customCursor, options->systemCursor}) {
    EXPECT_FALSE(cursor->gameObject()->activeInHierarchy());
    for (const Ref<platform::engine::Text>& text :
         cursor->transform()
             ->parent()
             ->gameObject()
             ->GetComponentsInChildren<platform::engine::Text>(true)) {
      EXPECT_FALSE(text->gameObject()->activeInHierarchy()) << text->text();
    }
  }
  EXPECT_FALSE(display->OfferedSizes().empty());
  EXPECT_EQ(Application::targetFrameRate(), 60);
  PressKey(platform::engine::KeyCode::Escape);
  EXPECT_FALSE(screen->activeSelf());
}

}  // namespace
}  // namespace frontend
