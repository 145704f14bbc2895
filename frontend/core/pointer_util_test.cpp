/*
 * Checks the pointer queries against two canvases that lie apart on the screen: an overlay whose
 * button is on the UI layer, and a camera-drawn board whose tile is on layer 0. Touch positions
 * cover the layer rule and the exact-object rule, and the mouse forms then repeat the main cases.
 * The last test also follows the consumed flag across an engine restart.
 */
#include "frontend/core/pointer_util.h"

#include <gtest/gtest.h>

#include "platform/engine/render/camera.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// An overlay panel with a button on the UI layer, and a world-space board with its own
// raycaster on the default layer.
class PointerUtilTest : public EngineFixture {
 protected:
  void SetUp() override {
    CanvasFixture::MakeEventSystem();
    auto canvas = CanvasFixture::MakeCanvas("Hud");
    panel_ = CanvasFixture::AddBox(canvas, "Panel", {0, 0, 400, 400})->gameObject();
    // The panel covers the button's area. As a raycast target it would make (50, 50) count as UI
    // and add a second object at (150, 150).
    panel_->GetComponent<Image>()->raycastTarget = false;
    button_ = CanvasFixture::AddBox(panel_, "Button", {100, 100, 100, 100})->gameObject();

    auto cam = GameObject::Create("Cam");
    cam->transform()->SetPosition({0, 0, -10});
    auto board = CanvasFixture::MakeCanvas("Board", 0, RenderMode::ScreenSpaceCamera,
                                           cam->AddComponent<Camera>());
    board->gameObject()->SetLayer(0);
    auto tile = CanvasFixture::AddBox(board, "Tile", {1000, 1000, 100, 100});
    // The query reads the layer of the hit object itself, which is the tile, so setting the
    // board's layer is not enough.
    tile->gameObject()->SetLayer(0);
    tile_ = tile->gameObject();
  }
  static Touch At(Vector2 p) {
    Touch t;
    t.position = p;
    return t;
  }
  Ref<GameObject> panel_, button_, tile_;
};

TEST_F(PointerUtilTest, OnlyHitsOnTheUiLayerCountAsUi) {
  struct Case {
    Vector2 at;
    bool overUi;
    const char* objects;
  };
  const Case cases[] = {
      {{150, 150}, true, "Button"},
      {{50, 50}, false, ""},          // the panel takes no raycasts
      {{1050, 1050}, false, "Tile"},  // a world-space element on the default layer
      {{3000, 3000}, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.objects);
    EXPECT_EQ(PointerUtil::IsPositionOverUi(At(c.at)), c.overUi);
    std::string names;
    // Joining the names checks the number and the order of the hits as well: any further object
    // under the button would lengthen "Button".
    for (const auto& go : PointerUtil::ObjectsUnderTouch(At(c.at))) names += go->name();
    EXPECT_EQ(names, c.objects);
  }
}

TEST_F(PointerUtilTest, TheObjectItselfMustBeHitNotAChild) {
  EXPECT_TRUE(PointerUtil::IsTouchOverObject(At({150, 150}), button_));
  // The button is a child of the panel and lies inside it, yet the panel is not in the hit list.
  EXPECT_FALSE(PointerUtil::IsTouchOverObject(At({150, 150}), panel_));
  EXPECT_FALSE(PointerUtil::IsTouchOverObject(At({150, 150}), nullptr));
  EXPECT_TRUE(PointerUtil::IsTouchOverObject(At({1050, 1050}), tile_));
}

TEST_F(PointerUtilTest, TheMouseFormsFollowTheMouse) {
  // (120, 180) falls in the button's square from 100 to 200, and (1010, 1010) below in the tile's
  // from 1000 to 1100.
  engine().input().MouseMove({120, 180});
  StepFrames(1);
  EXPECT_TRUE(PointerUtil::IsPointerOverUi());
  EXPECT_TRUE(PointerUtil::IsOverUi());
  EXPECT_TRUE(PointerUtil::IsPointerOverObject(button_));
  ASSERT_EQ(PointerUtil::ObjectsUnderPointer().size(), 1u);
  engine().input().MouseMove({1010, 1010});
  StepFrames(1);
  EXPECT_FALSE(PointerUtil::IsPointerOverUi());
  EXPECT_TRUE(PointerUtil::IsPointerOverObject(tile_));
  // The queries above leave the flag untouched.
  EXPECT_FALSE(PointerUtil::PointerConsumed());
  PointerUtil::SetPointerConsumed(true);
  EXPECT_TRUE(PointerUtil::PointerConsumed());
  // The flag is true at this point, so the false that follows shows it belongs to the engine and
  // not to the process.
  RestartEngine();
  EXPECT_FALSE(PointerUtil::PointerConsumed());  // a new engine starts clear
}

}  // namespace
}  // namespace frontend
