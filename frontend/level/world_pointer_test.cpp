/*
 * Checks the pointer's band rule on its own, then its whole frame in a running level. The fixture
 * builds a scene with a camera and a pointer whose callbacks only count. The tests aim at world
 * points, send touch or mouse input, step frames so that Update sees it, and read back the
 * position, the active state, the counters and the logged sounds.
 */
#include "frontend/level/world_pointer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "frontend/app/scene_loader.h"
#include "frontend/level/level_camera_controller.h"
#include "frontend/level/level_script.h"
#include "frontend/level/placement_button.h"
#include "platform/engine/audio/audio_backend.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/camera.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

TEST(WorldPointerBandTest, EachModeHasItsBand) {
  struct Case {
    PointerMode mode;
    float threshold;
    float y;
    bool inBand;
  };
  // Each limit is tried exactly on the edge and 0.01 beyond it, which pins the comparisons as
  // inclusive.
  const Case cases[] = {
      {PointerMode::NearSurface, 10.0f, 10.0f, true},
      {PointerMode::NearSurface, 10.0f, -10.0f, true},
      {PointerMode::NearSurface, 10.0f, 10.01f, false},
      {PointerMode::NearSurface, 10.0f, -10.01f, false},
      // The surface-object tool writes -1: the band ignores it.
      {PointerMode::BelowSurface, -1.0f, 0.0f, true},
      {PointerMode::BelowSurface, -1.0f, -30.0f, true},
      {PointerMode::BelowSurface, -1.0f, 0.01f, false},
      {PointerMode::BelowThreshold, 10.0f, 10.0f, true},
      {PointerMode::BelowThreshold, 10.0f, -500.0f, true},
      {PointerMode::BelowThreshold, 10.0f, 10.01f, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WorldPointer::InBand(c.mode, c.threshold, c.y), c.inBand)
        << static_cast<int>(c.mode) << " " << c.threshold << " " << c.y;
  }
}

// Holds the level, the pointer and the callback counters for the tests. The pointer's band is y
// from -10 to 10, so the tests use y = 3 as a point inside it and y = -20 as one outside.
class WorldPointerTest : public LevelFixture {
 protected:
  void SetUp() override {
    LevelFixture::SetUp();
    SetScreen(3840, 2160, 264.0f);
    // The scene's builder is handed over before the launch, and the level is fetched only once it
    // has loaded. The extra frame at the end lets the pointer update with that level before a test
    // starts.
    UseLevelScene([this](GameObject&, LevelScript& script) {
      script.ClickClip = AudioClip::Create("click", 100, 1, 44100);
      Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
      Ref<Camera> camera = cameraObject->AddComponent<Camera>();
      Ref<LevelCameraController> view = cameraObject->AddComponent<LevelCameraController>();
      view->levelScript = Ref<LevelScript>(&script);
      pointer = GameObject::Create("Pointer")->AddComponent<WorldPointer>();
      pointer->levelScript = Ref<LevelScript>(&script);
      pointer->LevelCamera = camera;
      // Differs from the default of 0, so a z of -1 in a test can only come from this setting.
      pointer->FollowDepth = -1.0f;
      pointer->PlaceCallback = [this] { ++places; };
      pointer->CancelCallback = [this] { ++cancels; };
      pointer->Mode = PointerMode::NearSurface;
      pointer->Threshold = 10.0f;
    });
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    level = &WaitForLevel();
    StepFrames(1);
  }

  // The screen point of a world point.
  Vector2 Screen(float x, float y) const {
    // The inverse of the conversion the pointer makes, through the same camera. It is worked out
    // at each call, so it follows the camera's current view.
    const Vector3 p = pointer->LevelCamera->WorldToScreenPoint(Vector3(x, y, 0));
    return Vector2(p.x, p.y);
  }
  // Counts the whole log by clip name, so a test takes a starting value and compares against it.
  int Clicks() const {
    int n = 0;
    for (const AudioLogEntry& e : AudioLog::entries()) n += e.clip == "click" ? 1 : 0;
    return n;
  }

  LevelScript* level = nullptr;
  Ref<WorldPointer> pointer;
  int places = 0;
  int cancels = 0;
};

TEST_F(WorldPointerTest, WithNoFingerDownItIsParkedButTheMouseStillDecidesTheBand) {
  // The pointer runs while a tool holds it (the view does not pan under the finger then).
  PlacementButton::SetIsPlacing(true);
  MoveMouse(Screen(5.0f, 3.0f));
  EXPECT_TRUE(pointer->IsActive());
  EXPECT_NEAR(pointer->LastWorldY(), 3.0f, 1e-3f);
  // No finger is down, so the object stays parked although the band test has just passed at y = 3.
  EXPECT_EQ(pointer->transform()->position(), Vector3(-2000.0f, -2000.0f, 0.0f));
  MoveMouse(Screen(5.0f, -20.0f));
  EXPECT_FALSE(pointer->IsActive());

  // A finger down in the band: the cursor snaps to the surface line at the follow depth.
  engine().input().TouchBegin(0, Screen(5.0f, 3.0f));
  StepFrames(1);
  EXPECT_TRUE(pointer->IsActive());
  const Vector3 at = pointer->transform()->position();
  EXPECT_NEAR(at.x, 5.0f, 1e-3f);
  // Compared exactly, because snapping assigns 0 and does not compute it; x goes through the
  // camera and back and needs a tolerance.
  EXPECT_EQ(at.y, 0.0f);
  EXPECT_EQ(at.z, -1.0f);
  // Out of the band it follows freely.
  engine().input().TouchMove(0, Screen(5.0f, -20.0f));
  StepFrames(1);
  EXPECT_NEAR(pointer->transform()->position().y, -20.0f, 1e-3f);
  engine().input().TouchEnd(0);
  StepFrames(1);
  // The finger was lifted at y = -20, outside the band, so nothing may be placed.
  EXPECT_EQ(places, 0);
  // The object is parked only once the ended touch has left the touch count, hence one more frame.
  StepFrames(1);
  EXPECT_EQ(pointer->transform()->position(), Vector3(-2000.0f, -2000.0f, 0.0f));
  // The flag is static and would otherwise carry over into the next test.
  PlacementButton::SetIsPlacing(false);
}

// With a mouse (a desktop window) the armed tool's cursor follows it, no finger needed: it was
// parked off the screen, and an armed Scanner or Storage showed nothing where it would go.
TEST_F(WorldPointerTest, WithAMouseTheCursorFollowsItWithoutAFinger) {
  // A present mouse is enough to skip the parking branch, with the touch count still at zero.
  engine().input().mousePresent = true;
  PlacementButton::SetIsPlacing(true);
  MoveMouse(Screen(5.0f, 3.0f));
  EXPECT_TRUE(pointer->IsActive());
  EXPECT_NEAR(pointer->transform()->position().x, 5.0f, 1e-3f);
  EXPECT_EQ(pointer->transform()->position().y, 0.0f);  // snapped to the surface line
  MoveMouse(Screen(-8.0f, -20.0f));
  EXPECT_FALSE(pointer->IsActive());
  EXPECT_NEAR(pointer->transform()->position().x, -8.0f, 1e-3f);
  EXPECT_NEAR(pointer->transform()->position().y, -20.0f, 1e-3f);
  PlacementButton::SetIsPlacing(false);
}

TEST_F(WorldPointerTest, AReleaseInTheBandPlacesAndASuppressedOnePlaysTheClick) {
  // Taken before the first tap, so the later checks see only the sounds this test causes: none for
  // a placement, one for the refusal.
  const int clicks = Clicks();
  Tap(Screen(5.0f, 3.0f));
  StepFrames(1);
  EXPECT_EQ(places, 1);
  EXPECT_EQ(Clicks(), clicks);

  // The next tap lands on the same point, so the flag alone makes the difference between placing
  // and the click sound.
  pointer->IsSuppressed = true;
  Tap(Screen(5.0f, 3.0f));
  StepFrames(1);
  EXPECT_FALSE(pointer->IsActive());
  EXPECT_EQ(places, 1);
  EXPECT_EQ(Clicks(), clicks + 1);

  // The cancel input (the right mouse button) calls the cancel callback.
  Click(Screen(5.0f, 3.0f));
  // The pointer is still suppressed here, which shows that cancelling depends on neither the band
  // nor the suppression.
  engine().input().MouseDown(1);
  StepFrames(1);
  engine().input().MouseUp(1);
  StepFrames(2);
  EXPECT_EQ(cancels, 1);
}

TEST_F(WorldPointerTest, PriceColoursAndTheSavingsMeter) {
  const float money = level->Query().Money().ToFloat();
  // With no money, four times the money would also be 0 and count as affordable, and the cases
  // below would lose their meaning.
  ASSERT_GT(money, 0.0f);
  Ref<GameObject> meterParent = GameObject::Create("Meter");
  Ref<GameObject> meterObject = GameObject::Create("Fill");
  // The pointer switches the fill's parent on and off, so the checks read the parent's active
  // state.
  meterObject->transform()->SetParent(meterParent->transform());
  pointer->SavingsMeter = meterObject->AddComponent<Image>();
  pointer->PriceLabel = GameObject::Create("Price")->AddComponent<TextMeshProUGUI>();
  struct Case {
    float price;
    bool affordable;
  };
  // A price equal to the money is still affordable. NaN fails every comparison, so it counts as
  // unaffordable and the meter shows.
  const Case cases[] = {{0.0f, true},
                        {money, true},
                        {money * 4.0f, false},
                        {std::numeric_limits<float>::quiet_NaN(), false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    pointer->Price = c.price;
    StepFrames(1);
    EXPECT_EQ(pointer->CanAffordPrice(), c.affordable);
    EXPECT_EQ(meterParent->activeSelf(), !c.affordable);
    EXPECT_EQ(pointer->PriceLabel->color(),
              c.affordable ? level->GetPaletteColor() : level->Palette->UnaffordableText);
  }
  // The last case left a NaN price. Four times the money gives a fill of 1 / 4 = 0.25.
  pointer->Price = money * 4.0f;
  StepFrames(1);
  EXPECT_NEAR(pointer->SavingsMeter->fillAmount(), 0.25f, 1e-3f);
}

}  // namespace
}  // namespace frontend
