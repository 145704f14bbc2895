// The area-marker tool by injected touches and clicks: the marker's preview moves nothing in the
// level, its drop and its purchase are commands, so the level ends as its replay does.

#include "frontend/level/area_marker_button.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/hud_marker.h"
#include "frontend/level/input_bindings.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/placement_tools.h"
#include "frontend/level/world_pointer.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/key_code.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/sprite.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/image.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/area_marker.h"
#include "simulation/model/command_type.h"
#include "simulation/model/fixed_vector2.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::CommandType;
using simulation::FixedQ16;
using simulation::FixedVector2;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

constexpr int32_t Code(CommandType type) { return static_cast<int32_t>(type); }

// The standard level on the reference display, with the HUD's marker objects and the tool.
class AreaMarkerButtonTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    SetScreen(3840, 2160, 264.0f);
    UseLevelScene([this](GameObject&, LevelScript& script) {
      InputBindings::Instance();
      Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
      camera = cameraObject->AddComponent<Camera>();
      cameraObject->AddComponent<LevelCameraController>()->levelScript = Ref<LevelScript>(&script);
      pointer = GameObject::Create("Pointer")->AddComponent<WorldPointer>();
      pointer->levelScript = Ref<LevelScript>(&script);
      pointer->LevelCamera = camera;
      pointer->gameObject()->SetActive(false);
      refs = GameObject::Create("Hud")->AddComponent<LevelControlRefs>();
      refs->levelScript = Ref<LevelScript>(&script);
      refs->pointer = pointer;
      refs->areaMarker = GameObject::Create("Marker");
      refs->areaMarker->SetActive(false);
      refs->areaMarkerRing = GameObject::Create("Ring");
      refs->areaMarkerPriceLabel = GameObject::Create("Price")->AddComponent<TextMeshProUGUI>();
      refs->areaMarkerSavings = GameObject::Create("Savings")->AddComponent<Image>();
      Ref<GameObject> toolObject = GameObject::Create("AreaMarker");
      const Ref<Image> face = toolObject->AddComponent<Image>();
      face->SetSprite(ownSprite);
      tool = toolObject->AddComponent<AreaMarkerButton>();
      tool->targetGraphic = face;
      tool->spriteState.highlightedSprite = highlighted;
      tool->spriteState.disabledSprite = disabled;
      tool->PriceLabel = GameObject::Create("ToolPrice")->AddComponent<TextMeshProUGUI>();
      tool->Refs = refs;
      walker = GameObject::Create("Walker")->AddComponent<PlaceWalkerButton>();
      walker->Refs = refs;
    });
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    level = &WaitForLevel();
    StepFrames(2);
  }

  std::vector<int32_t> Codes() const { return RecordedCodes(*level); }
  // Arms the tool, drops the marker at `to` by the mouse and lets it charge `ticks` ticks.
  void DropAndCharge(int32_t ticks) {
    tool->onClick.Invoke();
    MoveMouse(to);
    Click(to);
    ASSERT_EQ(tool->State(), AreaMarkerButton::MarkerState::Resting);
    StepToTick(*level, level->Tick() + ticks);
  }
  const simulation::AreaMarker* Marker() const { return level->Query().State().AreaMarker.get(); }
  Vector3 World(Vector2 screen) const {
    return camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.0f));
  }
  FixedVector2 LevelPoint(Vector2 screen) const {
    const Vector3 w = World(screen);
    return FixedVector2::FromPacked(GridMath::WorldToGrid(w.x, w.y));
  }

  static Ref<Sprite> NewSprite() {
    return Sprite::Create(nullptr, Rect(0, 0, 1, 1), Vector2(0.5f, 0.5f), 1.0f);
  }

  // The button's own look.
  const Ref<Sprite> ownSprite = NewSprite();
  const Ref<Sprite> highlighted = NewSprite();
  const Ref<Sprite> disabled = NewSprite();
  LevelScript* level = nullptr;
  Ref<Camera> camera;
  Ref<WorldPointer> pointer;
  Ref<LevelControlRefs> refs;
  Ref<AreaMarkerButton> tool;
  Ref<PlaceWalkerButton> walker;
  // Two points below the surface, well inside the level.
  const Vector2 from{1700, 500};
  const Vector2 to{2100, 700};
};

TEST_F(AreaMarkerButtonTest, TheDraggedMarkerIsDroppedBy401AndBoughtBy402) {
  ASSERT_LT(World(from).y, 0.0f);
  ASSERT_LT(World(to).y, 0.0f);
  const std::size_t before = Codes().size();
  tool->onClick.Invoke();
  ASSERT_EQ(Codes().size(), before + 1);
  EXPECT_EQ(Codes().back(), Code(CommandType::PlaceAreaMarker));
  EXPECT_EQ(Marker()->Point, FixedVector2::FromPacked(GridMath::WorldToGrid(1000.0f, 10.0f)));
  EXPECT_TRUE(refs->areaMarker->activeSelf());
  EXPECT_EQ(refs->areaMarker->transform()->position(), Vector3(1000, 10, -7));
  EXPECT_TRUE(PlacementButton::IsPlacing());

  // The drag previews in the front end: the level's marker stays where it was.
  const FixedVector2 parked = Marker()->Point;
  engine().input().TouchBegin(0, from);
  StepFrames(1);
  for (int i = 1; i <= 4; ++i) {
    engine().input().TouchMove(0, from + (to - from) * (static_cast<float>(i) / 4.0f));
    StepFrames(1);
    EXPECT_EQ(Marker()->Point, parked);
    EXPECT_EQ(Codes().size(), before + 1);
  }
  EXPECT_TRUE(tool->IsDragging());
  const Vector3 shown = refs->areaMarker->transform()->position();
  EXPECT_NEAR(shown.x, World(to).x, 1e-3f);
  EXPECT_FLOAT_EQ(shown.z, -7.0f);
  engine().input().TouchEnd(0);
  StepFrames(1);
  // The drop: 401 where the finger lifted.
  ASSERT_EQ(Codes().size(), before + 2);
  EXPECT_EQ(Codes().back(), Code(CommandType::PlaceAreaMarker));
  EXPECT_EQ(Marker()->Point, LevelPoint(to));
  EXPECT_EQ(tool->State(), AreaMarkerButton::MarkerState::Resting);

  // Resting, it charges in the level.
  StepToTick(*level, level->Tick() + 40);
  const FixedQ16 charge = Marker()->Amount;
  EXPECT_GT(charge, FixedQ16::Zero);
  EXPECT_GT(tool->CurrentRadius(), 0.0f);
  const double money = level->Query().Money().ToDouble();
  const std::size_t timers = level->Query().State().RevealTimers.size();
  Tap(to);
  ASSERT_EQ(Codes().back(), Code(CommandType::PlaceRevealTimer));
  const auto& last = level->Simulation()->Recorder()->Commands.back();
  EXPECT_EQ(last.Args,
            (std::vector<int32_t>{Marker()->Point.X.raw, Marker()->Point.Y.raw, last.Args[2]}));
  EXPECT_GE(last.Args[2], charge.raw);
  EXPECT_LT(level->Query().Money().ToDouble(), money);
  EXPECT_EQ(level->Query().State().RevealTimers.size(), timers + 1);
  EXPECT_EQ(tool->State(), AreaMarkerButton::MarkerState::None);
  EXPECT_FALSE(refs->areaMarker->activeSelf());
  EXPECT_FALSE(refs->areaMarkerPriceLabel->enabled()) << "the charge's price goes with it";
}

TEST_F(AreaMarkerButtonTest, ADraggedMarkersLevelEndsWithItsReplaysDigest) {
  tool->onClick.Invoke();
  Drag(from, to, 6);
  StepToTick(*level, level->Tick() + 25);
  // The mouse: a second marker follows it, is dropped by a click and bought by the next.
  tool->onClick.Invoke();  // a second press puts the marker away
  EXPECT_EQ(tool->State(), AreaMarkerButton::MarkerState::None);
  tool->onClick.Invoke();
  MoveMouse(from);
  MoveMouse(to);
  Click(to);
  EXPECT_EQ(tool->State(), AreaMarkerButton::MarkerState::Resting);
  StepToTick(*level, level->Tick() + 30);
  Click(from);
  EXPECT_EQ(Codes().back(), Code(CommandType::PlaceRevealTimer));
  StepToTick(*level, level->Tick() + 20);

  const uint64_t live = level->Query().Digest();
  simulation::RecordedLevel recorded = simulation::RecordedLevel::FromRecorder(
      *level->Simulation()->Recorder(), SceneLoader::State().LaunchSlot,
      simulation::RecordedLevelResults::Of(*level->Simulation()));
  recorded.EndTick = level->Tick();
  const auto replayed = recorded.Replay();
  EXPECT_EQ(LevelQuery(replayed.get()).Tick(), level->Tick());
  EXPECT_EQ(simulation::LevelDigest(*replayed), live);
}

TEST_F(AreaMarkerButtonTest, CancelAnotherToolOrTheSkyIssueNothing) {
  tool->onClick.Invoke();
  const std::size_t armed = Codes().size();
  // Above the surface the marker hides and a release drops nothing.
  const Vector2 sky(1900, 1900);
  ASSERT_GT(World(sky).y, 0.0f);
  MoveMouse(sky);
  EXPECT_FALSE(refs->areaMarker->activeSelf());
  Click(sky);
  EXPECT_EQ(Codes().size(), armed);
  EXPECT_EQ(tool->State(), AreaMarkerButton::MarkerState::Preview);
  // Another tool takes over: the marker goes, without a command.
  walker->onClick.Invoke();
  EXPECT_EQ(tool->State(), AreaMarkerButton::MarkerState::None);
  EXPECT_FALSE(refs->areaMarker->activeSelf());
  EXPECT_EQ(Codes().size(), armed);
  // The cancel input (Escape) on a resting marker.
  PressKey(KeyCode::Escape);
  tool->onClick.Invoke();
  Click(to);
  ASSERT_EQ(tool->State(), AreaMarkerButton::MarkerState::Resting);
  const std::size_t dropped = Codes().size();
  PressKey(KeyCode::Escape);
  EXPECT_EQ(tool->State(), AreaMarkerButton::MarkerState::None);
  EXPECT_EQ(Codes().size(), dropped);
}

TEST_F(AreaMarkerButtonTest, TheHudRingAndPriceFollowTheCharge) {
  DropAndCharge(30);
  const float radius = Marker()->RevealRadius().ToFloat();
  EXPECT_FLOAT_EQ(tool->CurrentRadius(), radius);
  EXPECT_FLOAT_EQ(refs->areaMarkerRing->transform()->localScale().x, radius * GridMath::GetScale());
  // The ring stands around the marker (it stayed where the scene made it).
  EXPECT_EQ(refs->areaMarkerRing->transform()->position(),
            refs->areaMarker->transform()->position());
  EXPECT_FLOAT_EQ(tool->CurrentPrice(),
                  std::ceil(static_cast<float>(Marker()->MarkerPrice().ToDouble())));
  EXPECT_EQ(refs->areaMarkerPriceLabel->text(),
            PlatformHelpers::FormatMoney(false, tool->CurrentPrice()));
  EXPECT_FALSE(refs->areaMarkerSavings->gameObject()->activeSelf()) << "affordable: no meter";
  // White over the level, as on a touch device (black was lost on the dark ground).
  EXPECT_EQ(refs->areaMarkerPriceLabel->color(), Color::white());
  // The price shown is the one the reveal charges: on the tool's button too, not its base.
  EXPECT_EQ(tool->PriceLabel->text(), PlatformHelpers::FormatMoneyRounded(tool->CurrentPrice()));
  EXPECT_GT(tool->CurrentPrice(), tool->GetPrice());
  // The charge's label stands over the marker, where the player looks.
  const Vector3 over =
      camera->WorldToScreenPoint(refs->areaMarker->transform()->position() +
                                 Vector3(0.0f, AreaMarkerButton::kPriceAboveMarker, 0.0f));
  EXPECT_NEAR(refs->areaMarkerPriceLabel->transform()->position().x, over.x, 0.5f);
  EXPECT_NEAR(refs->areaMarkerPriceLabel->transform()->position().y, over.y, 0.5f);
  // Bought, the button's price is the base again.
  const float charged = tool->CurrentPrice();
  const float money = level->Query().Money().ToFloat();
  Click(to);
  StepFrames(2);
  EXPECT_NEAR(money - level->Query().Money().ToFloat(), charged, 1.0f);
  EXPECT_EQ(tool->PriceLabel->text(), PlatformHelpers::FormatMoneyRounded(tool->GetPrice()));
}

TEST_F(AreaMarkerButtonTest, AnUnaffordableChargeShowsTheMeterAndBuysNothing) {
  DropAndCharge(10);
  // Money taken below the charge's price.
  const float price = tool->CurrentPrice();
  const float money = level->Query().Money().ToFloat();
  ASSERT_TRUE(level->Commands().Issue(CommandType::AddMoney, LevelCommandEntry::kNoTarget,
                                      {FixedQ16::FromFloat(price / 2.0f - money).raw}));
  StepFrames(1);
  EXPECT_FALSE(tool->CanAfford());
  EXPECT_EQ(refs->areaMarkerPriceLabel->color(), tool->SecondaryColor);
  EXPECT_TRUE(refs->areaMarkerSavings->gameObject()->activeSelf());
  EXPECT_NEAR(refs->areaMarkerSavings->fillAmount(),
              level->Query().Money().ToFloat() / tool->CurrentPrice(), 1e-4f);
  const std::size_t before = Codes().size();
  const std::size_t timers = level->Query().State().RevealTimers.size();
  Click(to);
  EXPECT_EQ(Codes().size(), before) << "a refused purchase is not recorded";
  EXPECT_EQ(level->Query().State().RevealTimers.size(), timers);
}

// At the start money the reveal's base price is well within reach: the idle tool's price is not
// red (it was: idle, the tool counted as unaffordable for want of a marker).
TEST_F(AreaMarkerButtonTest, TheIdleToolIsAffordableByTheRevealsBasePrice) {
  const float price = tool->GetPrice();
  ASSERT_GT(price, 0.0f);
  ASSERT_GE(level->Query().Money().ToFloat(), price);
  StepFrames(1);
  EXPECT_TRUE(tool->CanAfford());
  EXPECT_EQ(tool->PriceLabel->color(), tool->AffordableTextColor);

  const float money = level->Query().Money().ToFloat();
  ASSERT_TRUE(level->Commands().Issue(CommandType::AddMoney, LevelCommandEntry::kNoTarget,
                                      {FixedQ16::FromFloat(price / 2.0f - money).raw}));
  StepFrames(1);
  EXPECT_FALSE(tool->CanAfford());
  EXPECT_EQ(tool->PriceLabel->color(), tool->GradientTop);
}

// The button shows that its marker is out, and its own look comes back when the marker goes;
// the press leaves no selected button behind.
TEST_F(AreaMarkerButtonTest, TheButtonsLookFollowsItsMarker) {
  CanvasFixture::MakeEventSystem();
  EventSystem::current()->SetSelectedGameObject(tool->gameObject());
  tool->onClick.Invoke();
  ASSERT_EQ(tool->State(), AreaMarkerButton::MarkerState::Preview);
  EXPECT_EQ(tool->spriteState.disabledSprite, highlighted) << "armed: disabled shows highlighted";
  EXPECT_EQ(EventSystem::current()->currentSelectedGameObject(), nullptr);
  tool->onClick.Invoke();  // a second press puts the marker away
  EXPECT_EQ(tool->State(), AreaMarkerButton::MarkerState::None);
  EXPECT_EQ(tool->spriteState.disabledSprite, disabled);
  EXPECT_EQ(tool->image()->sprite(), ownSprite);

  const Ref<Sprite> active = NewSprite();
  tool->ToggleMode = true;
  tool->ActiveSprite = active;
  tool->onClick.Invoke();
  EXPECT_EQ(tool->spriteState.highlightedSprite, active);
  EXPECT_EQ(tool->spriteState.pressedSprite, active);
  EXPECT_EQ(tool->spriteState.disabledSprite, active);
  EXPECT_EQ(tool->image()->sprite(), active);
  walker->onClick.Invoke();  // another tool takes over
  EXPECT_EQ(tool->State(), AreaMarkerButton::MarkerState::None);
  EXPECT_EQ(tool->spriteState.highlightedSprite, highlighted);
  EXPECT_EQ(tool->spriteState.disabledSprite, disabled);
  EXPECT_EQ(tool->image()->sprite(), ownSprite);
}

TEST_F(AreaMarkerButtonTest, APressOnTheHudPutsTheMarkerAway) {
  CanvasFixture::MakeEventSystem();
  auto canvas = CanvasFixture::MakeCanvas("Hud");
  CanvasFixture::AddBox(canvas, "ToolBar", {0, 0, 400, 200})
      ->gameObject()
      ->AddComponent<HudMarker>();
  tool->onClick.Invoke();
  const std::size_t armed = Codes().size();
  engine().input().TouchBegin(0, Vector2(100, 100));
  StepFrames(1);
  EXPECT_EQ(tool->State(), AreaMarkerButton::MarkerState::None);
  EXPECT_FALSE(refs->areaMarker->activeSelf());
  EXPECT_FALSE(PlacementButton::IsPlacing());
  engine().input().TouchEnd(0);
  StepFrames(1);
  EXPECT_EQ(Codes().size(), armed);
}

}  // namespace
}  // namespace frontend
