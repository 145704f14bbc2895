/*
 * Runs the lens through frames of a loaded level and checks when it shows, where it stands and
 * where its preview camera goes. The fixture builds a level camera, a pointer, an inactive preview
 * and target, and the lens. The tests then arm a tool, activate the target or move the level
 * camera, and move the mouse so that Update runs before results are read; the last one checks
 * Start instead. ShouldShow and SideShift are also called directly, as they need no frame.
 */
#include "frontend/level/pointer_preview_lens.h"

#include <gtest/gtest.h>

#include <typeindex>

#include "frontend/app/scene_loader.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/placement_tools.h"
#include "frontend/level/world_pointer.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/render/camera.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using namespace platform::engine;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;

// A 1920 x 1080 screen over the standard level: the level camera looks at (0, -20), below the
// surface everywhere on screen; the lens is 200 x 100 reference pixels.
class PointerPreviewLensTest : public LevelFixture {
 protected:
  // With orthographic size 10 the level camera sees y from -30 to -10: 20 units over 1080 pixels,
  // or 54 pixels a unit. The lens object gets no Canvas, so Update neither scales it nor switches
  // a canvas.
  void SetUp() override {
    LevelFixture::SetUp();
    SetScreen(1920, 1080, 264.0f);
    SceneLoader::LaunchWithSetup(LoadSetup("standard", 7), LoadConfig("standard"));
    level = &WaitForLevel();
    // Update finds out through GridMath whether the pointer is below the surface, so the scale is
    // set before the lens gets its first frame.
    GridMath::SetScaleFactors(32.0f, 3840.0f, level->Query().Config().HalfWidth.ToFloat());
    Ref<GameObject> cameraObject = GameObject::Create("LevelCamera");
    cameraObject->transform()->SetPosition(Vector3(0.0f, -20.0f, -10.0f));
    camera = cameraObject->AddComponent<Camera>();
    camera->SetOrthographicSize(10.0f);
    pointer = GameObject::Create("Pointer")->AddComponent<WorldPointer>();
    preview = GameObject::Create("Preview");
    previewCamera = preview->AddComponent<Camera>();
    previewCamera->SetOrthographicSize(4.0f);
    preview->SetActive(false);
    target = GameObject::Create("Target");
    target->SetActive(false);
    Ref<GameObject> lensObject = GameObject::Create("Lens");
    lensObject->AddComponent<RectTransform>()->SetSizeDelta(Vector2(200.0f, 100.0f));
    lens = lensObject->AddComponent<PointerPreviewLens>();
    lens->levelScript = Ref<LevelScript>(level);
    lens->levelCamera = camera;
    lens->pointer = pointer;
    lens->previewObject = preview;
    lens->target = target;
    lens->maxShiftAngle = 30.0f;
    lens->maxShift = 2.0f;
    // The first frame comes after every field is set: Start takes the preview camera from
    // previewObject once, and without it Update would never move the preview.
    StepFrames(1);
  }
  void Arm(const std::type_info& tool) { pointer->ActiveToolType = std::type_index(tool); }
  Vector3 Parked() const { return Vector3(2000, 2000, 2000); }

  LevelScript* level = nullptr;
  Ref<Camera> camera, previewCamera;
  Ref<WorldPointer> pointer;
  Ref<GameObject> preview, target;
  Ref<PointerPreviewLens> lens;
};

TEST_F(PointerPreviewLensTest, ItShowsForItsToolsAndTheDraggedTarget) {
  PrefsHelper::TrySetInt(PointerPreviewLens::kAreaMarkerLensPreference, 0);
  lens->secondTool = std::type_index(typeid(PlaceDepotButton));
  struct Case {
    const char* name;
    std::optional<std::type_index> tool;
    bool targetActive;
    bool shows;
  };
  const std::type_index first(typeid(PlaceMovingObjectButton));
  const std::type_index second(typeid(PlaceDepotButton));
  const std::type_index other(typeid(PlaceWalkerButton));
  for (const Case& c :
       {Case{"no tool", std::nullopt, false, false}, Case{"first tool", first, false, true},
        Case{"second tool, preference off", second, false, false},
        Case{"another tool", other, false, false},
        Case{"a dragged target", std::nullopt, true, true}}) {
    SCOPED_TRACE(c.name);
    pointer->ActiveToolType = c.tool;
    target->SetActive(c.targetActive);
    // The only step between the changes and the checks, so it has to run the frame in which Update
    // switches the preview and moves or parks the lens.
    MoveMouse(Vector2(960, 540));
    EXPECT_EQ(lens->ShouldShow(), c.shows);
    EXPECT_EQ(preview->activeSelf(), c.shows);
    EXPECT_EQ(lens->transform()->position() == Parked(), !c.shows);
  }
  PrefsHelper::TrySetInt(PointerPreviewLens::kAreaMarkerLensPreference, 1);
  pointer->ActiveToolType = second;
  target->SetActive(false);
  EXPECT_TRUE(lens->ShouldShow());
}

TEST_F(PointerPreviewLensTest, OverTheUiOrAboveTheSurfaceItParks) {
  Arm(typeid(PlaceMovingObjectButton));
  CanvasFixture::MakeEventSystem();
  auto canvas = CanvasFixture::MakeCanvas("Hud");
  CanvasFixture::AddBox(canvas, "Panel", {0, 0, 400, 400});
  // Inside the panel's box: the lens parks although its tool is armed and the point is below the
  // surface.
  MoveMouse(Vector2(200, 200));
  EXPECT_EQ(lens->transform()->position(), Parked());
  MoveMouse(Vector2(960, 540));
  EXPECT_NE(lens->transform()->position(), Parked());
  // The view now spans y from 40 to 60, where the grid's Y is not positive.
  camera->transform()->SetPosition(Vector3(0.0f, 50.0f, -10.0f));  // the sky
  MoveMouse(Vector2(961, 540));
  EXPECT_EQ(lens->transform()->position(), Parked());
}

TEST_F(PointerPreviewLensTest, AtTheEdgesThePivotKeepsTheLensOnScreen) {
  Arm(typeid(PlaceMovingObjectButton));
  const Ref<RectTransform> rect = lens->GetComponent<RectTransform>();
  struct Case {
    float x;
    float pivotX;
  };
  // w = 200 x 0.5 = 100 pixels on a 1920-wide screen.
  for (const Case& c : {Case{10.0f, 0.05f}, Case{1910.0f, 0.95f}, Case{960.0f, 0.5f}}) {
    // At 10 the limit is 100, so the pivot is 0.5 - 90 / 100 x 0.5 = 0.05; at 1910 the limit is
    // 1820 and the sign turns, giving 0.5 + 0.45 = 0.95. The middle case comes last, so it also
    // shows the pivot returning to 0.5 after an edge.
    SCOPED_TRACE(c.x);
    MoveMouse(Vector2(c.x, 540));
    EXPECT_NEAR(rect->pivot().x, c.pivotX, 1e-5f);
    const Vector3 world = camera->ScreenToWorldPoint(Vector3(c.x, 540, 0));
    EXPECT_NEAR(lens->transform()->position().x, world.x, 1e-4f);
    EXPECT_FLOAT_EQ(lens->transform()->position().z, -10.0f);
  }
}

TEST_F(PointerPreviewLensTest, ATargetStraightAboveItsAnchorShiftsTheLens) {
  Ref<GameObject> anchor = GameObject::Create("Anchor");
  anchor->transform()->SetPosition(Vector3(1, -60, 0));
  lens->SetAnchor(anchor->transform());
  target->SetActive(true);
  struct Case {
    Vector3 at;
    float shift;
  };
  for (const Case& c : {Case{{1, -50, 0}, 2.0f},      // straight above: the whole shift
                        Case{{0.5f, -50, 0}, -0.0f},  // left of it, nearly above
                        Case{{11, -50, 0}, 0.0f},     // 45 degrees off: none
                        Case{{1, -70, 0}, 0.0f}}) {   // below it
    SCOPED_TRACE(c.at.x);
    target->transform()->SetPosition(c.at);
    if (c.at.x == 0.5f) {
      const float angle = std::atan2(0.5f, 10.0f) * 57.29578f;
      // 0.5 to the left and 10 up is 2.86 degrees, so the shift is -2 x (1 - 2.86 / 30) = -1.81.
      // The table's shift is not read for this case.
      EXPECT_NEAR(lens->SideShift(), -2.0f * (1.0f - angle / 30.0f), 1e-4f);
    } else {
      EXPECT_NEAR(lens->SideShift(), c.shift, 1e-5f);
    }
  }
  target->transform()->SetPosition(Vector3(1, -50, 0));
  MoveMouse(Vector2(960, 540));
  const Vector3 world = camera->ScreenToWorldPoint(Vector3(960, 540, 0));
  // No tool is armed: the active target alone shows the lens, and the shift is added in world
  // units because the pointer is away from the edges.
  EXPECT_NEAR(lens->transform()->position().x, world.x + 2.0f, 1e-4f);
}

TEST_F(PointerPreviewLensTest, ThePreviewCameraKeepsItsXPastTheSidesAndFollowsElsewhere) {
  Arm(typeid(PlaceMovingObjectButton));
  MoveMouse(Vector2(960, 540));
  const Vector3 centre = camera->ScreenToWorldPoint(Vector3(960, 540, 0));
  EXPECT_NEAR(preview->transform()->position().x, centre.x, 1e-4f);
  EXPECT_NEAR(preview->transform()->position().y, centre.y, 1e-4f);
  // Far right: the view (8 x 16/9 wide) would pass x = 60, so x stays while y follows.
  camera->transform()->SetPosition(Vector3(59.0f, -25.0f, -10.0f));
  // Update adds a quarter of the view's 14.22 width: 59 + 3.56 = 62.56 is past 60, so x stays. The
  // pointer is 60 pixels above the middle, so y becomes -25 + 60 / 54 = -23.89.
  MoveMouse(Vector2(960, 600));
  const Vector3 right = camera->ScreenToWorldPoint(Vector3(960, 600, 0));
  EXPECT_NEAR(preview->transform()->position().x, centre.x, 1e-4f);
  EXPECT_NEAR(preview->transform()->position().y, right.y, 1e-4f);
  // Deep down: the view (8 high) would pass y = -46, so y stays while x follows.
  camera->transform()->SetPosition(Vector3(5.0f, -44.0f, -10.0f));
  // -44 - 4 = -48 is under -46, so y stays at the -23.89 of the step before.
  MoveMouse(Vector2(960, 540));
  EXPECT_NEAR(preview->transform()->position().x, 5.0f, 1e-4f);
  EXPECT_NEAR(preview->transform()->position().y, right.y, 1e-4f);
}

TEST_F(PointerPreviewLensTest, AViewerModeLevelHasNoLens) {
  level->ViewerMode = true;
  Ref<GameObject> other = GameObject::Create("Lens2");
  Ref<PointerPreviewLens> second = other->AddComponent<PointerPreviewLens>();
  second->levelScript = Ref<LevelScript>(level);
  // Both the mode and levelScript are set before these frames because Start alone reads them for
  // this check.
  StepFrames(2);
  EXPECT_FALSE(other);
  level->ViewerMode = false;
}

}  // namespace
}  // namespace frontend
