// The game's level scene with its tool bar: every tool stands on the bar with the shared
// references, and a player places with them by keys and clicks.

#include "frontend/level/level_tools_scene.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/level/area_marker_button.h"
#include "frontend/level/floating_text_spawner.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_scene_links.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_views.h"
#include "frontend/level/link_upgrade_tooltip.h"
#include "frontend/level/placement_tools.h"
#include "frontend/level/tier_button.h"
#include "frontend/level/tooltip_placer.h"
#include "frontend/level/world_pointer.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/tmp_text.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_vector2.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::CommandType;
using simulation::FixedVector2;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

// Each test starts inside a launched level on a 1920 x 1080 window, so the pixel positions below
// count from its middle at x = 960. The helpers look objects up by scene path at the moment they
// are called, so they hold nothing from an earlier scene.
class LevelToolsSceneTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    SetScreen(1920, 1080, 264.0f);
    // The scene's builder is registered before the launch, which needs it to build the level.
    SceneManager::RegisterScene(SceneLoader::kGameScene, BuildLevelScene);
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    // Only a pointer to the level is kept, so a test that leaves the level must set it again from
    // WaitForLevel before using it.
    level = &WaitForLevel();
    // A fatal failure in SetUp keeps the test's body from running, so a level that failed to start
    // reports its reason here.
    ASSERT_FALSE(level->HasFailed) << level->FailureReason();
    // The game's run object, kept across scenes, holds the one event system.
    CanvasFixture::MakeEventSystem();
    StepFrames(2);
  }
  // An object that is not found gives an empty Ref, so a caller can assert on the result. An
  // object without a T fails in the same way, which makes a wrong component type on a path
  // visible.
  template <class T>
  static Ref<T> At(const char* path) {
    const Ref<GameObject> go = GameObject::Find(path);
    return go ? go->GetComponent<T>() : Ref<T>();
  }
  Ref<Camera> LevelCamera() const {
    return GameObject::Find(kLevelCameraName)->GetComponent<Camera>();
  }
  // A screen point just below the surface, scanning from the middle, where a walker may stand.
  std::optional<Vector2> WalkerSpot() const {
    const Ref<Camera> camera = LevelCamera();
    // The columns tried are 960, 976 and so on up to 1888, the last step below 1900.
    for (float px = 960.0f; px < 1900.0f; px += 16.0f) {
      const Vector3 top = camera->ScreenToWorldPoint(Vector3(px, 0.0f, 0.0f));
      // The column gives the world x, then world y = -0.5 gives the height on the screen. The
      // resulting pixel goes back to world space below, so the cell asked about is the one under
      // the very point the test will click.
      const Vector3 screen = camera->WorldToScreenPoint(Vector3(top.x, -0.5f, 0.0f));
      const Vector3 world = camera->ScreenToWorldPoint(Vector3(px, screen.y, 0.0f));
      const FixedVector2 at = FixedVector2::FromPacked(GridMath::WorldToGrid(world.x, world.y));
      // Only the column (at.X) goes to the simulation; the height matters to the click alone. The
      // limit of 200 pixels keeps the point clear of the window's bottom, where these tests press
      // the bar at y = 70.
      if (screen.y > 200.0f && level->Query().CanPlaceWalkerAt(at.X)) {
        return Vector2(px, screen.y);
      }
    }
    // No column qualified; the caller asserts on this before it clicks.
    return std::nullopt;
  }

  LevelScript* level = nullptr;
};

TEST_F(LevelToolsSceneTest, EveryToolStandsOnTheBarWithTheSharedReferences) {
  namespace names = level_tools_scene;
  const Ref<LevelControlRefs> refs = At<LevelControlRefs>(names::kToolBarPath);
  ASSERT_TRUE(refs);
  EXPECT_EQ(refs->levelScript.get(), level);
  ASSERT_TRUE(refs->pointer);
  EXPECT_EQ(refs->pointer->LevelCamera, LevelCamera());
  // activeSelf reads the object's own switch, so a hidden parent could not make this pass.
  EXPECT_FALSE(refs->pointer->gameObject()->activeSelf()) << "shown only while a tool is armed";
  // The pointer's price is drawn (on a world canvas) at a size to read beside the cursor.
  ASSERT_TRUE(refs->pointer->PriceLabel);
  EXPECT_TRUE(refs->pointer->PriceLabel->GetComponentInParent<Canvas>());
  // The font size times the overall scale is the text's height in the world: a size of 40 at a
  // scale of 1/32, for example, is 1.25 units.
  const float priceHeight = refs->pointer->PriceLabel->fontSize() *
                            refs->pointer->PriceLabel->transform()->lossyScale().y;
  EXPECT_GT(priceHeight, 0.5f);
  EXPECT_LT(priceHeight, 3.0f) << "world units";
  EXPECT_TRUE(refs->areaMarker && refs->areaMarkerRing && refs->areaMarkerPriceLabel &&
              refs->areaMarkerSavings);
  // Each tool is fetched by its concrete class, so a button of another class at that path arrives
  // as an empty Ref and stops the test at the first assertion of the loop.
  const std::vector<Ref<PlacementButton>> tools = {
      At<PlaceWalkerButton>(names::kWalkerPath),
      At<PlaceMovingObjectButton>(names::kScannerPath),
      At<PlaceStorageAttachmentButton>(names::kAttachmentPath),
      At<PlaceDepotButton>(names::kDepotPath),
      At<PlaceTimedObjectButton>(names::kWagonPath),
      At<AreaMarkerButton>(names::kMarkerPath),
      At<TierButton>(names::kTierPath)};
  for (const Ref<PlacementButton>& tool : tools) {
    ASSERT_TRUE(tool);
    SCOPED_TRACE(tool->gameObject()->name());
    // This compares references, not contents: a tool with its own copy of the same values would
    // fail.
    EXPECT_EQ(tool->Refs, refs);
    ASSERT_TRUE(tool->PriceLabel);
    EXPECT_FALSE(tool->PriceLabel->text().empty()) << "the price shows";
  }
}

TEST_F(LevelToolsSceneTest, AClickOnAToolArmsItAClickOnTheLevelPlacesAPressOnTheBarCancels) {
  const std::optional<Vector2> spot = WalkerSpot();
  ASSERT_TRUE(spot.has_value());
  // The checks below count from here, so commands recorded before the test do not matter.
  const std::size_t before = RecordedCodes(*level).size();
  const float money = level->Query().Money().ToFloat();
  // The walker's button, the bar's first, at the bottom left of the bar.
  Click(Vector2(960.0f - 3.0f * 195.0f, 70.0f));
  // The click landed at x = 960 - 585 = 375.
  const Ref<PlaceWalkerButton> walker = At<PlaceWalkerButton>(level_tools_scene::kWalkerPath);
  EXPECT_TRUE(walker->IsArmed);
  MoveMouse(*spot);
  Click(*spot);
  StepFrames(2);
  // This has to be fatal, since the next line reads the last element.
  ASSERT_EQ(RecordedCodes(*level).size(), before + 1);
  EXPECT_EQ(RecordedCodes(*level).back(), static_cast<int32_t>(CommandType::PlaceWalker));
  // The price is read after the purchase, so this also relies on the price being the same before
  // and after one placement.
  EXPECT_FLOAT_EQ(level->Query().Money().ToFloat(), money - walker->GetPrice());

  // Armed again by its key, a press on the bar's edge puts the tool away and places nothing.
  StepSeconds(0.2);
  PressKey(KeyCode::D);
  ASSERT_TRUE(walker->IsArmed);
  const Ref<WorldPointer> pointer = walker->Refs->pointer;
  EXPECT_TRUE(pointer->gameObject()->activeSelf());
  // The button's centre is at 375 and the buttons are 195 apart, so half a step left is 277.5 and
  // 7 more is 270.5: on the bar, but beside the button.
  Click(Vector2(960.0f - 3.5f * 195.0f - 7.0f, 70.0f));
  StepSeconds(0.2);
  EXPECT_FALSE(walker->IsArmed);
  EXPECT_FALSE(pointer->gameObject()->activeSelf());
  // The one extra command is still the walker placed above.
  EXPECT_EQ(RecordedCodes(*level).size(), before + 1);
}

// Pressing an armed tool's button again puts it away, however long the press is held (a press
// on the bar cancels at once, and a click slower than the disarm used to arm it once more).
TEST_F(LevelToolsSceneTest, PressingAnArmedToolAgainPutsItAway) {
  const Vector2 button(960.0f - 3.0f * 195.0f, 70.0f);
  const Ref<PlaceWalkerButton> walker = At<PlaceWalkerButton>(level_tools_scene::kWalkerPath);
  // Both passes use the same level, so each must end with the tool put away or the next pass's
  // first click would not arm it.
  for (const double held : {0.0, 0.5}) {
    SCOPED_TRACE("held " + std::to_string(held) + " s");
    Click(button);
    ASSERT_TRUE(walker->IsArmed);
    StepSeconds(0.2);
    MoveMouse(button);
    // The press and the release are sent separately so that the time between them can be chosen.
    engine().input().MouseDown(0);
    StepFrames(1);
    StepSeconds(held);
    engine().input().MouseUp(0);
    StepFrames(1);
    // The wait gives a late arming time to show before the checks.
    StepSeconds(0.5);
    EXPECT_FALSE(walker->IsArmed);
    EXPECT_FALSE(walker->Refs->pointer->gameObject()->activeSelf());
  }
}

TEST_F(LevelToolsSceneTest, ARecordedLevelReplaysWithoutTheToolBar) {
  // Finding the bar here proves the path is right, so the same search failing in the replay means
  // that the bar is hidden.
  ASSERT_TRUE(GameObject::Find(level_tools_scene::kToolBarPath)) << "shown in a live level";
  LeaveLevel();
  LaunchRecording(StandardRecording());
  // The old pointer belongs to the level just left.
  level = &WaitForLevel();
  ASSERT_TRUE(level->IsReplay());
  StepFrames(1);
  EXPECT_FALSE(GameObject::Find(level_tools_scene::kToolBarPath)) << "hidden in a replay";
  // The same key arms the walker in a live level.
  PressKey(KeyCode::D);
  EXPECT_EQ(Object::FindObjectOfType<WorldPointer>(), nullptr) << "no pointer shows";
  // Hiding the bar must not be taken for a scene with missing parts.
  EXPECT_FALSE(logs().Contains(LogType::Error, LevelSceneLinks::kMissingLog));
}

TEST_F(LevelToolsSceneTest, TheTierButtonsTooltipBuysAndThePipesUpgradeTooltipSharesIt) {
  const Ref<TierButton> tier = At<TierButton>(level_tools_scene::kTierPath);
  ASSERT_TRUE(tier->costTooltip);
  const Ref<TooltipPlacer> tooltip = tier->costTooltip;
  EXPECT_FALSE(tooltip->gameObject()->activeSelf());
  // The flag includes inactive objects, as this tooltip may be hidden until a pipe is tapped.
  const Ref<LinkUpgradeTooltip> pipeTooltip = Object::FindObjectOfType<LinkUpgradeTooltip>(true);
  ASSERT_TRUE(pipeTooltip);
  EXPECT_EQ(pipeTooltip->tooltip, tooltip);
  EXPECT_EQ(pipeTooltip->upgradeButton, tooltip->button);

  const std::size_t before = RecordedCodes(*level).size();
  // Invoking the event runs the button's handlers directly, without the mouse or the tooltip's
  // place on the screen.
  tier->onClick.Invoke();
  ASSERT_TRUE(tooltip->gameObject()->activeSelf());
  EXPECT_EQ(tooltip->transform()->position(), tier->tooltipAnchor->position());
  // Opening the tooltip records no command; only its own button buys.
  EXPECT_EQ(RecordedCodes(*level).size(), before);
  // Its label reads on its button (both were white).
  const Ref<Image> face = tooltip->button->targetGraphic.As<Image>();
  ASSERT_TRUE(face);
  EXPECT_NE(tooltip->labelText->color(), face->color());
  tooltip->button->onClick.Invoke();
  ASSERT_EQ(RecordedCodes(*level).size(), before + 1);
  EXPECT_EQ(RecordedCodes(*level).back(), static_cast<int32_t>(CommandType::BuyNextTier));
  // The purchase floats its cost over the level, on a world canvas at a readable size.
  const Ref<FloatingTextSpawner> texts = Object::FindObjectOfType<FloatingTextSpawner>();
  ASSERT_TRUE(texts);
  EXPECT_EQ(LevelViews::For(*level).FloatingTexts, texts);
  EXPECT_EQ(texts->LiveCount(), 1);
  const Ref<GameObject> box = GameObject::Find(FloatingTextSpawner::kContainerName);
  ASSERT_TRUE(box);
  const Ref<TMP_Text> cost = box->GetComponentInChildren<TMP_Text>();
  ASSERT_TRUE(cost);
  EXPECT_EQ(cost->text().front(), '-');
  EXPECT_TRUE(cost->GetComponentInParent<Canvas>());
  EXPECT_LT(cost->fontSize() * cost->transform()->lossyScale().y, 3.0f) << "world units";
  // Half a second past the lifetime leaves room for the frame that removes the text.
  StepSeconds(FloatingTextSpawner::kLifetimeSeconds + 0.5);
  EXPECT_EQ(texts->LiveCount(), 0);
}

}  // namespace
}  // namespace frontend
