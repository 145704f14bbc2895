#include "frontend/level/level_camera_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "frontend/app/scene_loader.h"
#include "frontend/level/placement_button.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/input.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/collider_2d.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

// The reference display: 3840 x 2160 pixels, so that the whole level is 120 x 67.5 world units.
constexpr float kScreenWidth = 3840.0f;
constexpr float kScreenHeight = 2160.0f;
constexpr float kReferenceBase = 33.75f;
const Vector2 kMiddle(1920.0f, 1080.0f);

class LevelCameraTest : public LevelFixture {
 protected:
  // The standard level with the camera on the reference display and the given safe area.
  void StartLevel(Rect safe = Rect(0, 0, kScreenWidth, kScreenHeight), float dpi = 264.0f) {
    SetScreen(static_cast<int32_t>(kScreenWidth), static_cast<int32_t>(kScreenHeight), dpi);
    SetSafeArea(safe);
    UseLevelScene([this](GameObject&, LevelScript& script) {
      Ref<GameObject> go = GameObject::Create("LevelCamera");
      go->AddComponent<Camera>();
      view = go->AddComponent<LevelCameraController>();
      view->levelScript = Ref<LevelScript>(&script);
    });
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    WaitForLevel();
    StepFrames(1);
    subscriptions.push_back(view->ZoomStateChanged.Subscribe(
        [this](bool in) { events.push_back(in ? "state:in" : "state:out"); }));
    subscriptions.push_back(view->ZoomInStarted.Subscribe([this] { events.push_back("in>"); }));
    subscriptions.push_back(view->ZoomOutStarted.Subscribe([this] { events.push_back("out>"); }));
    subscriptions.push_back(view->ZoomedIn.Subscribe([this] { events.push_back("in."); }));
    subscriptions.push_back(view->ZoomedOut.Subscribe([this] { events.push_back("out."); }));
  }
  float Size() const { return view->camera->orthographicSize(); }
  Vector3 At() const { return view->transform()->position(); }
  void DoubleTap(Vector2 at) {
    Tap(at);
    Tap(at);
  }

  Ref<LevelCameraController> view;
  std::vector<std::string> events;
  std::vector<base::Subscription> subscriptions;
};

struct SafeAreaCase {
  const char* name;
  Rect safe;
};

class LevelCameraFitTest : public LevelCameraTest,
                           public ::testing::WithParamInterface<SafeAreaCase> {};

TEST_P(LevelCameraFitTest, TheLevelFitsTheSafeArea) {
  const Rect safe = GetParam().safe;
  StartLevel(safe);
  // The level's 120 units fill the safe area's width or its height, whichever is shorter.
  const float base =
      kReferenceBase * std::max(kScreenHeight / safe.height, kScreenWidth / safe.width);
  const float perPixel = base / (kScreenHeight * 0.5f);
  EXPECT_NEAR(view->BaseSize(), base, 1e-3f);
  EXPECT_NEAR(Size(), base, 1e-3f);
  EXPECT_NEAR(view->GetLevelHalfWidth(), 60.0f, 1e-3f);
  EXPECT_NEAR(view->GetUnitsPerPixel(), perPixel, 1e-6f);
  EXPECT_NEAR(view->GetLeftLimit()[0], -60.0f - safe.x * perPixel, 1e-3f);
  EXPECT_NEAR(view->GetRightLimit()[0], 60.0f + (kScreenWidth - safe.xMax()) * perPixel, 1e-3f);
  EXPECT_EQ(view->GetRightLimit()[2], kScreenWidth - safe.xMax());
  // The level's middle sits in the middle of the safe area, the bottom it opened with at the
  // safe area's (two base sizes under the level's top): a notch on the left moves the rest x
  // left by half the inset difference.
  const float centre = perPixel * (kScreenWidth - safe.xMax() - safe.x) * 0.5f;
  EXPECT_NEAR(At().x, centre, 1e-3f);
  EXPECT_NEAR(At().y, view->Top() - base - safe.y * perPixel, 1e-3f);
  const Vector3 left = view->camera->WorldToScreenPoint(Vector3(-60.0f, view->Bottom(), 0));
  const Vector3 right = view->camera->WorldToScreenPoint(Vector3(60.0f, view->Bottom(), 0));
  EXPECT_NEAR((left.x + right.x) * 0.5f, safe.x + safe.width * 0.5f, 0.5f);
  EXPECT_GE(left.x, safe.x - 0.5f);
  EXPECT_LE(right.x, safe.xMax() + 0.5f);
  EXPECT_NEAR(left.y, safe.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LevelCameraFitTest,
    ::testing::Values(SafeAreaCase{"whole", Rect(0, 0, kScreenWidth, kScreenHeight)},
                      SafeAreaCase{"symmetric", Rect(132, 0, 3576, kScreenHeight)},
                      SafeAreaCase{"notchLeft", Rect(132, 0, 3708, kScreenHeight)},
                      SafeAreaCase{"homeBar", Rect(0, 63, kScreenWidth, 2097)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelCameraTest, TheViewStaysWhereItIsAsTheDepthLimitGrowsAndPansDownToIt) {
  StartLevel();
  // The opening view: its bottom shows the bottom the level opened with, its top the level's top.
  const float rest = view->Top() - view->BaseSize();
  EXPECT_NEAR(At().y, rest, 1e-3f);
  EXPECT_NEAR(view->Top(), view->Bottom() + 2.0f * view->BaseSize(), 0.05f);
  const float bottom = view->Bottom();
  LevelScript::SetFastForwardLatched(true);
  for (int i = 0; i < 20000 && view->Bottom() > bottom - 1.0f; ++i) StepFrames(1);
  LevelScript::SetFastForwardLatched(false);
  ASSERT_LT(view->Bottom(), bottom - 1.0f);
  // The surface does not drift up: the view is where the level opened.
  EXPECT_NEAR(At().y, rest, 1e-3f);
  // The deeper ground is there to pan down to, as far as the bottom and no further.
  engine().input().KeyDown(KeyCode::DownArrow);
  StepSeconds(2.0);
  EXPECT_NEAR(At().y, view->Bottom() + view->BaseSize(), 1e-3f);
  engine().input().KeyUp(KeyCode::DownArrow);
  StepFrames(2);
  // Up again, to the top the level opened with.
  engine().input().KeyDown(KeyCode::UpArrow);
  StepSeconds(2.0);
  engine().input().KeyUp(KeyCode::UpArrow);
  StepFrames(2);
  EXPECT_NEAR(At().y, rest, 1e-3f);
}

TEST_F(LevelCameraTest, TheWheelZoomsAboutThePointerWithinThePinchLimits) {
  StartLevel();
  const float base = view->BaseSize();
  const Vector2 right = kMiddle + Vector2(960, 0);
  const Vector3 under = view->camera->ScreenToWorldPoint(Vector3(right.x, right.y, 0));
  Scroll(right, Vector2(0, 1));
  StepFrames(1);
  EXPECT_TRUE(view->IsZoomedIn());
  EXPECT_NEAR(Size(), base * LevelCameraController::kWheelZoomStep, 1e-3f);
  // The point under the pointer stays under it.
  const Vector3 still = view->camera->ScreenToWorldPoint(Vector3(right.x, right.y, 0));
  EXPECT_NEAR(still.x, under.x, 1e-2f);
  EXPECT_EQ(events, std::vector<std::string>{"state:in"});
  for (int i = 0; i < 30; ++i) Scroll(right, Vector2(0, 1));
  EXPECT_FLOAT_EQ(Size(), base * 0.2f);
  // Out again: it stops at the full view and leaves the zoomed-in state.
  for (int i = 0; i < 40; ++i) Scroll(right, Vector2(0, -1));
  StepFrames(1);
  EXPECT_FALSE(view->IsZoomedIn());
  EXPECT_FLOAT_EQ(Size(), base);
  EXPECT_EQ(events, (std::vector<std::string>{"state:in", "state:out"}));
  view->ZoomEnabled = false;
  Scroll(right, Vector2(0, 1));
  EXPECT_FLOAT_EQ(Size(), base);
}

TEST_F(LevelCameraTest, TheMouseDragsTheViewOnOpenGroundButNotFromSomethingPressable) {
  StartLevel();
  Pinch(kMiddle, 200, 800);
  ASSERT_TRUE(view->IsZoomedIn());
  const Vector3 before = At();
  const float perPixel = view->GetUnitsPerPixel();
  auto mouseDrag = [this](Vector2 from, Vector2 to) {
    engine().input().MouseMove(from);
    StepFrames(1);
    engine().input().MouseDown(0);
    StepFrames(1);
    for (int i = 1; i <= 4; ++i) {
      engine().input().MouseMove(from + (to - from) * (static_cast<float>(i) / 4.0f));
      StepFrames(1);
    }
    engine().input().MouseUp(0);
    StepFrames(1);
  };
  mouseDrag(kMiddle, kMiddle + Vector2(-400, 100));
  // The ground under the pointer went with it.
  EXPECT_NEAR(At().x, before.x + 400.0f * perPixel, 1e-3f);
  EXPECT_NEAR(At().y, before.y - 100.0f * perPixel, 1e-3f);
  EXPECT_FALSE(view->IsDragging());

  // A press on a collider (a node, a pipe, a market) is that object's: the view stays.
  const Vector3 world = view->camera->ScreenToWorldPoint(Vector3(kMiddle.x, kMiddle.y, 0));
  const Ref<GameObject> node = GameObject::Create("Pressable");
  node->transform()->SetPosition(Vector3(world.x, world.y, 0));
  node->AddComponent<CircleCollider2D>()->radius = 3.0f;
  const Vector3 held = At();
  mouseDrag(kMiddle, kMiddle + Vector2(300, 0));
  EXPECT_EQ(At(), held);
}

TEST_F(LevelCameraTest, ADoubleTapZoomsInOverASecondAndASecondOneZoomsBack) {
  StartLevel();
  const float base = view->BaseSize();
  DoubleTap(kMiddle + Vector2(384, 0));
  EXPECT_TRUE(view->IsZoomedIn());
  EXPECT_TRUE(view->IsAnimating());
  EXPECT_EQ(events, (std::vector<std::string>{"state:in", "in>"}));
  // A double tap elsewhere while the animation runs does nothing.
  DoubleTap(kMiddle - Vector2(600, 0));
  EXPECT_TRUE(view->IsZoomedIn());
  EXPECT_EQ(events.size(), 2u);
  StepSeconds(1.0);
  EXPECT_FALSE(view->IsAnimating());
  EXPECT_FLOAT_EQ(Size(), base * 0.35f);
  EXPECT_EQ(events.back(), "in.");
  // The tapped point (12 units right of the middle) is the target, kept inside the level.
  EXPECT_NEAR(At().x, 12.0f, 1e-3f);

  events.clear();
  StepSeconds(0.6);
  DoubleTap(kMiddle);
  EXPECT_FALSE(view->IsZoomedIn());
  EXPECT_EQ(events, (std::vector<std::string>{"state:out", "out>"}));
  StepSeconds(1.0);
  EXPECT_EQ(events.back(), "out.");
  EXPECT_FLOAT_EQ(Size(), base);
  EXPECT_NEAR(At().x, 0.0f, 1e-3f);

  // Without zooming a double tap does nothing.
  events.clear();
  view->ZoomEnabled = false;
  StepSeconds(0.6);
  DoubleTap(kMiddle);
  EXPECT_FALSE(view->IsZoomedIn());
  EXPECT_TRUE(events.empty());
}

TEST_F(LevelCameraTest, APinchStopsExactlyAtTheBaseSizeAndAtOneFifthOfIt) {
  StartLevel();
  const float base = view->BaseSize();
  // Fingers spread ten times apart: the size would go to 0.1, it stops at 0.2.
  Pinch(kMiddle, 200, 2000);
  EXPECT_TRUE(view->IsZoomedIn());
  EXPECT_EQ(Size(), base * 0.2f);
  // Fingers that hold their distance (ratio 1) leave the state as it is.
  Pinch(kMiddle, 500, 500);
  EXPECT_TRUE(view->IsZoomedIn());
  EXPECT_EQ(Size(), base * 0.2f);
  // Closing ten times: it stops at the base size and leaves the zoomed-in state.
  Pinch(kMiddle, 2000, 200);
  EXPECT_FALSE(view->IsZoomedIn());
  EXPECT_EQ(Size(), base);
  Pinch(kMiddle, 500, 500);
  EXPECT_FALSE(view->IsZoomedIn());
  // A pinch raises no events.
  EXPECT_TRUE(events.empty());
  // Zooming switched off: a pinch does nothing.
  view->ZoomEnabled = false;
  Pinch(kMiddle, 200, 800);
  EXPECT_EQ(Size(), base);
}

TEST_F(LevelCameraTest, FingersOnOneSpotSkipThePinchFrame) {
  StartLevel();
  const float base = view->BaseSize();
  Pinch(kMiddle, 200, 400);
  const float size = Size();
  ASSERT_LT(size, base);
  // Both fingers come down on one pixel, then one moves away: the first frame has no previous
  // vector to measure against.
  engine().input().TouchBegin(0, kMiddle);
  engine().input().TouchBegin(1, kMiddle);
  StepFrames(1);
  engine().input().TouchMove(1, kMiddle + Vector2(300, 0));
  StepFrames(1);
  EXPECT_TRUE(std::isfinite(Size()));
  EXPECT_EQ(Size(), size);
  engine().input().TouchEnd(0);
  engine().input().TouchEnd(1);
  StepFrames(2);
  // Fingers that turn a quarter about their midpoint have no length along the old line.
  engine().input().TouchBegin(0, kMiddle - Vector2(150, 0));
  engine().input().TouchBegin(1, kMiddle + Vector2(150, 0));
  StepFrames(1);
  engine().input().TouchMove(0, kMiddle - Vector2(0, 150));
  engine().input().TouchMove(1, kMiddle + Vector2(0, 150));
  StepFrames(1);
  EXPECT_EQ(Size(), size);
  engine().input().TouchEnd(0);
  engine().input().TouchEnd(1);
  StepFrames(2);
  EXPECT_TRUE(std::isfinite(At().x) && std::isfinite(At().y));
}

TEST_F(LevelCameraTest, OneFingerPansWhileZoomedInButNotWithoutADensity) {
  StartLevel(Rect(0, 0, kScreenWidth, kScreenHeight), 0.0f);
  Pinch(kMiddle, 200, 800);
  ASSERT_TRUE(view->IsZoomedIn());
  const Vector3 before = At();
  Drag(kMiddle, kMiddle + Vector2(-400, 0), 4);
  EXPECT_FALSE(view->IsDragging());
  EXPECT_EQ(At(), before);

  SetScreen(3840, 2160, 264.0f);
  const float perPixel = view->GetUnitsPerPixel();
  engine().input().TouchBegin(0, kMiddle);
  StepFrames(1);
  for (int i = 1; i <= 4; ++i) {
    engine().input().TouchMove(0, kMiddle + Vector2(-100.0f * static_cast<float>(i), 0));
    StepFrames(1);
  }
  EXPECT_TRUE(view->IsDragging());
  // The first move passes the threshold and already moves the view.
  EXPECT_NEAR(At().x, before.x + 400.0f * perPixel, 1e-3f);
  engine().input().TouchEnd(0);
  StepFrames(2);
  EXPECT_FALSE(view->IsDragging());
}

TEST_F(LevelCameraTest, EdgeScrollingRunsOnlyWhileArmedAt45UnitsASecond) {
  StartLevel();
  Pinch(kMiddle, 200, 1000);
  ASSERT_TRUE(view->IsZoomedIn());
  const float zoom = view->GetZoomFactor();
  const Vector3 before = At();
  // A finger that came down before a tool owned the pointer does not arm it.
  engine().input().TouchBegin(0, Vector2(0, 1080));
  StepFrames(1);
  PlacementButton::SetIsPlacing(true);
  StepSeconds(0.5);
  EXPECT_FALSE(view->EdgeScrollArmed);
  EXPECT_EQ(At(), before);
  engine().input().TouchEnd(0);
  StepFrames(1);

  // Down at the left edge while placing: armed, then 45 units a second at full zoom-out, scaled
  // by the zoom.
  engine().input().TouchBegin(0, Vector2(0, 1080));
  StepFrames(1);
  EXPECT_TRUE(view->EdgeScrollArmed);
  const float start = At().x;
  StepFrames(64);
  EXPECT_NEAR(At().x, start - 45.0f * zoom, 1e-3f);
  EXPECT_NEAR(At().y, before.y, 1e-3f);
  engine().input().TouchEnd(0);
  StepFrames(2);
  EXPECT_FALSE(view->EdgeScrollArmed);
  PlacementButton::SetIsPlacing(false);
}

}  // namespace
}  // namespace frontend
