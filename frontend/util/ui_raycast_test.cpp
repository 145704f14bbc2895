/*
 * Probes stacked canvas boxes with a touch and then the mouse, to show which object under the
 * pointer may answer the query.
 */
#include "frontend/util/ui_raycast.h"

#include <gtest/gtest.h>

#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

class HudMarker : public MonoBehaviour {
 public:
  ENGINE_COMPONENT(HudMarker);
};

using UiRaycastTest = EngineFixture;

TEST_F(UiRaycastTest, TheTopMostHitThatCarriesTheType) {
  EXPECT_FALSE(UiRaycast::IsPointerOver<HudMarker>(Vector2(50, 50)));  // no event system yet
  CanvasFixture::MakeEventSystem();
  auto canvas = CanvasFixture::MakeCanvas();
  auto low = CanvasFixture::AddBox(canvas, "Low", {0, 0, 100, 100});
  auto lowMarker = low->gameObject()->AddComponent<HudMarker>();
  // The cover is hit first at (50, 50) but has no HudMarker, so the search must go on to the box
  // below it.
  CanvasFixture::AddBox(canvas, "Cover", {0, 0, 100, 100});  // above it, no marker
  auto holder = CanvasFixture::AddBox(canvas, "Holder", {200, 0, 100, 100});
  holder->gameObject()->AddComponent<HudMarker>();
  // With its own raycasts off the holder cannot be hit at (250, 50). Only a lookup through the
  // child's parents could find its marker there, and the query must not do that.
  holder->raycastTarget = false;
  CanvasFixture::AddBox(holder, "Child", {0, 0, 100, 100});  // its parent's marker does not count

  Touch touch;
  touch.position = {50, 50};
  EXPECT_EQ(UiRaycast::IsPointerOver<HudMarker>(touch).get(), lowMarker.get());
  touch.position = {250, 50};
  EXPECT_FALSE(UiRaycast::IsPointerOver<HudMarker>(touch));
  engine().input().MouseMove({20, 20});
  StepFrames(1);
  EXPECT_TRUE(UiRaycast::IsPointerOver<HudMarker>());
  engine().input().MouseMove({500, 500});
  StepFrames(1);
  EXPECT_FALSE(UiRaycast::IsPointerOver<HudMarker>());
}

}  // namespace
}  // namespace frontend
