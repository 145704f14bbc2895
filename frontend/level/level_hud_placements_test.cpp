// The views the level scene places on its HUD and tool bar, in the scene the game registers: each
// is found where it belongs and does its job there.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>

#include "frontend/app/busy_indicator.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/accessibility_options.h"
#include "frontend/core/audio_volume_settings.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/pause_state.h"
#include "frontend/level/calendar_button.h"
#include "frontend/level/fast_forward_button.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/hotkey_button.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_audio.h"
#include "frontend/level/level_hud_scene.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_tools_scene.h"
#include "frontend/level/level_views.h"
#include "frontend/level/node_view.h"
#include "frontend/level/palette_colored_graphics.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/level/period_displays.h"
#include "frontend/level/placement_tools.h"
#include "frontend/level/pointer_preview_lens.h"
#include "frontend/level/world_pointer.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/input_injector.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/screen.h"
#include "platform/engine/render/camera.h"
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

// The busy strip a slow request shows stands clear of everything the tool bar shows: the tools'
// prices under their names, the marker's charge over it and the tools' hover tooltips.
TEST_F(LevelHudPlacementsTest, TheBusyStripLeavesTheToolBarsPricesAndTooltipsShowing) {
  StartLevel();
  const Ref<BusyIndicator> busy = Object::FindObjectOfType<BusyIndicator>(true);
  ASSERT_TRUE(busy);
  ASSERT_TRUE(busy->statusStrip);
  busy->indicator->SetActive(true);
  busy->statusStrip->SetActive(true);
  const Ref<GameObject> bar = GameObject::Find(level_tools_scene::kToolBarPath);
  ASSERT_TRUE(bar);
  // Everything the bar can show at once, shown.
  for (const Ref<RectTransform>& rect : bar->GetComponentsInChildren<RectTransform>(true)) {
    rect->gameObject()->SetActive(true);
  }
  for (const Ref<TMP_Text>& text : bar->GetComponentsInChildren<TMP_Text>(true)) {
    text->SetEnabled(true);
  }
  StepFrames(1);
  const auto span = [](const Ref<RectTransform>& rect) {
    std::array<Vector3, 4> c;
    rect->GetWorldCorners(c);
    return std::pair{c[0].y, c[2].y};
  };
  const auto [stripLow, stripHigh] = span(busy->statusStrip->transform().As<RectTransform>());
  ASSERT_GT(stripHigh, stripLow);
  std::size_t prices = 0;
  for (const Ref<RectTransform>& rect : bar->GetComponentsInChildren<RectTransform>(true)) {
    SCOPED_TRACE(rect->gameObject()->name());
    if (rect->gameObject()->name() == "Price") ++prices;
    const auto [low, high] = span(rect);
    // The strip spans the window's width: apart means one above the other.
    EXPECT_TRUE(low >= stripHigh || high <= stripLow)
        << low << ".." << high << " against the strip's " << stripLow << ".." << stripHigh;
  }
  EXPECT_GE(prices, 8U);  // every tool's and the marker's charge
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

// A screen point in the middle of the window where the level camera sees the ground below the
// surface, clear of the HUD; nullopt when there is none.
std::optional<Vector2> BelowTheSurface() {
  const Ref<Camera> camera = Camera::main();
  if (!camera) return std::nullopt;
  const float x = static_cast<float>(Screen::width()) * 0.5f;
  for (float f = 0.6f; f > 0.2f; f -= 0.02f) {
    const Vector2 spot(x, static_cast<float>(Screen::height()) * f);
    const Vector3 w = camera->ScreenToWorldPoint(Vector3(spot.x, spot.y, 0.0f));
    const auto grid = simulation::FixedVector2::FromPacked(GridMath::WorldToGrid(w.x, w.y));
    if (grid.Y > simulation::FixedQ16::Zero) return spot;
  }
  return std::nullopt;
}

// With the scanner armed the lens stands over the pointer below the surface, its preview camera
// on the ground under the pointer; over the HUD it parks out of sight.
TEST_F(LevelHudPlacementsTest, ThePointerLensShowsTheGroundUnderTheScannerAndParksOverTheHud) {
  StartLevel();
  const Ref<GameObject> lensObject = GameObject::Find(level_tools_scene::kLensPath);
  ASSERT_TRUE(lensObject);
  const Ref<PointerPreviewLens> lens = lensObject->GetComponent<PointerPreviewLens>();
  ASSERT_TRUE(lens);
  // Inactive until it is needed (so not found by its path).
  const Ref<GameObject> preview = lens->previewObject;
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->name(), "LensCamera");
  EXPECT_FALSE(preview->activeSelf()) << "no tool armed";
  EXPECT_EQ(lensObject->transform()->position().x, PointerPreviewLens::kParkedAt);

  ClickPath(level_tools_scene::kScannerPath);
  ASSERT_TRUE(lens->pointer->ActiveToolType);
  EXPECT_EQ(*lens->pointer->ActiveToolType, std::type_index(typeid(PlaceMovingObjectButton)));
  const std::optional<Vector2> spot = BelowTheSurface();
  ASSERT_TRUE(spot);
  MoveMouse(*spot);
  StepFrames(1);
  EXPECT_TRUE(preview->activeSelf());
  const Ref<Camera> camera = Camera::main();
  const float raise = lens->screenOffset.y * static_cast<float>(Screen::height()) / 1080.0f;
  const Vector3 over = camera->ScreenToWorldPoint(Vector3(spot->x, spot->y + raise, 0.0f));
  const Vector3 at = lensObject->transform()->position();
  EXPECT_NEAR(at.x, over.x, 0.05f);
  EXPECT_NEAR(at.y, over.y, 0.05f);
  EXPECT_GT(raise, 0.0f) << "the lens stands above the pointer";
  // A reference pixel of the lens is one on the screen, at the level camera's zoom.
  EXPECT_NEAR(lensObject->transform()->localScale().x, 2.0f * camera->orthographicSize() / 1080.0f,
              1e-5f);
  const Vector3 under = camera->ScreenToWorldPoint(Vector3(spot->x, spot->y, 0.0f));
  EXPECT_NEAR(preview->transform()->position().x, under.x, 0.05f);
  EXPECT_NEAR(preview->transform()->position().y, under.y, 0.05f);
  ASSERT_TRUE(preview->GetComponent<Camera>()->targetTexture());
  EXPECT_EQ(preview->GetComponent<Camera>()->targetTexture().get(), lens->previewTexture.get());

  const auto walker = PathCenter(level_tools_scene::kWalkerPath);
  ASSERT_TRUE(walker);
  MoveMouse(*walker);
  StepFrames(1);
  EXPECT_EQ(lensObject->transform()->position().x, PointerPreviewLens::kParkedAt);
}

// A link dragged from a node anchors the lens at that node and shows it with the drag's end
// marker: the end standing straight over the node pushes the lens aside by its full shift.
TEST_F(LevelHudPlacementsTest, ALinkDragAnchorsTheLensAtItsNode) {
  LevelScript& level = StartLevel();
  LevelViews& views = LevelViews::For(level);
  ASSERT_FALSE(views.NodeViews.empty());
  const Ref<NodeView> node = views.NodeViews.front();
  const Ref<Camera> camera = Camera::main();
  const Vector3 s = camera->WorldToScreenPoint(node->transform()->position());
  const Vector2 from(s.x, s.y);
  InputInjector& input = engine().input();
  input.MouseMove(from);
  StepFrames(1);
  input.MouseDown(0);
  StepFrames(1);
  for (int i = 1; i <= 6; ++i) {
    input.MouseMove(from + Vector2(0.0f, -20.0f * static_cast<float>(i)));
    StepFrames(1);
  }
  ASSERT_TRUE(node->IsLinkDragActive());
  const Ref<PointerPreviewLens> lens =
      GameObject::Find(level_tools_scene::kLensPath)->GetComponent<PointerPreviewLens>();
  ASSERT_TRUE(lens);
  EXPECT_EQ(views.Lens, lens);
  ASSERT_TRUE(lens->target);
  EXPECT_EQ(lens->target, views.EndMarker);
  EXPECT_TRUE(lens->ShouldShow()) << "shown while the end marker is out";
  input.MouseUp(0);
  StepFrames(2);
  EXPECT_FALSE(lens->ShouldShow());
  // The anchor is the node the drag began at.
  lens->target->transform()->SetPosition(node->transform()->position() + Vector3(0.0f, 3.0f, 0.0f));
  EXPECT_FLOAT_EQ(lens->SideShift(), lens->maxShift);
}

}  // namespace
}  // namespace frontend
