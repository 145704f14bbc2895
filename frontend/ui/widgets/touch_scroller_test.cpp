/*
 * Runs the scroller from its prefab with simulated drags, touches and wheel turns and checks the
 * content's y, the gliding speed and the number of onScroll events. The fixture puts content 1000
 * high in a viewport 600 high, so y runs from 0 to 400 unless a test changes the height. Glide and
 * size corrections happen in LateUpdate, so tests must step frames to see them.
 */
#include "frontend/ui/widgets/touch_scroller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/render/camera.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::Camera;
using platform::engine::CanvasTest;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector2;

class TouchScrollerTest : public CanvasTest {
 protected:
  TouchScrollerTest() {
    RegisterWidgetPrefabs();
    // The camera must exist before the scroller is made, since Awake looks it up by this name.
    GameObject::Create(std::string(TouchScroller::kCameraName))->AddComponent<Camera>();
    scroller = Make<TouchScroller>(widget_prefabs::kTouchScroller);
    // The viewport covers the canvas's (0, 0)-(400, 600), its pivot at the top.
    auto& viewport = *scroller->viewport;
    viewport.SetAnchorMin({0, 0});
    viewport.SetAnchorMax({0, 0});
    viewport.SetSizeDelta({400, 600});
    viewport.SetAnchoredPosition({200, 600});
    SetContentHeight(1000);  // 400 to scroll
    scroller->onScroll.AddListener([this] { ++scrolls; });
    // The first LateUpdate sees the new rectangles and raises onScroll, so the counter is zeroed
    // after it.
    StepFrames(1);
    scrolls = 0;
  }
  void SetContentHeight(float h) { scroller->content->SetSizeDelta({0, h}); }
  float Y() const { return scroller->content->localPosition().y; }

  Ref<TouchScroller> scroller;
  int scrolls = 0;
};

TEST_F(TouchScrollerTest, ADragMovesTheContentAndItGlidesOnWithADecayingSpeed) {
  // Two moves of 40: the first starts the drag, the second moves the content by 40; the release
  // records no movement, so the glide starts at 40 / 4 = 10 per frame and decays to
  // 8 (already in the release frame), 6, 5, 4, 3, 2, 1 and 0.
  Drag({200, 300}, {200, 380}, 2);
  std::vector<float> ys{Y()};
  for (int i = 0; i < 8; ++i) {
    StepFrames(1);
    ys.push_back(Y());
  }
  EXPECT_EQ(ys, (std::vector<float>{48, 54, 59, 63, 66, 68, 69, 69, 69}));
  EXPECT_EQ(scroller->velocity(), 0.0f);
  EXPECT_GT(scrolls, 0);

  // A drag the other way past the top stops at 0.
  Drag({200, 300}, {200, 100}, 4);
  // Three recorded moves of -50 give a speed of -150 / 4 = -37.5, which decays to 0 in 16 frames,
  // within the 20 stepped.
  StepFrames(20);
  EXPECT_EQ(Y(), 0.0f);
  EXPECT_EQ(scroller->GetNormalizedPosition(), 1.0f);
}

TEST_F(TouchScrollerTest, ANewDragStopsTheGlide) {
  Drag({200, 100}, {200, 500}, 4);  // fast: a glide of 75 / 4
  ASSERT_GT(scroller->velocity(), 0.0f);
  engine().input().TouchBegin(0, {200, 300});
  StepFrames(1);
  engine().input().TouchMove(0, {200, 320});  // past the drag threshold: the drag begins
  StepFrames(1);
  EXPECT_EQ(scroller->velocity(), 0.0f);
  // Only the release sets a speed, so y has to hold while the finger rests.
  const float held = Y();
  StepFrames(3);
  EXPECT_EQ(Y(), held) << "a held finger does not glide";
  engine().input().TouchEnd(0);
  StepFrames(1);
}

TEST_F(TouchScrollerTest, TheWheelScrollsWithinTheRange) {
  Scroll({200, 300}, {0, 30});
  EXPECT_EQ(Y(), 30.0f);
  EXPECT_EQ(scrolls, 1);
  Scroll({200, 300}, {0, -100});
  EXPECT_EQ(Y(), 0.0f);
  EXPECT_EQ(scrolls, 2) << "raised even when the content cannot move";
  // x = 800 lies right of the viewport, which ends at 400, so the wheel turn does not reach the
  // scroller.
  Scroll({800, 300}, {0, 30});
  EXPECT_EQ(Y(), 0.0f) << "outside the viewport";
}

TEST_F(TouchScrollerTest, ContentShorterThanTheViewportNeverMoves) {
  SetContentHeight(500);
  StepFrames(1);
  EXPECT_EQ(scroller->GetMaxScroll(), 0.0f);
  // With no range the position reads 0, although the content sits at its top.
  EXPECT_EQ(scroller->GetNormalizedPosition(), 0.0f);
  Drag({200, 100}, {200, 500}, 4);
  Scroll({200, 300}, {0, 30});
  StepFrames(10);
  EXPECT_EQ(Y(), 0.0f);
}

TEST_F(TouchScrollerTest, ShrinkingTheContentMovesItBackInRangeInTheNextFrame) {
  scroller->ScrollBy(300);
  scrolls = 0;
  SetContentHeight(700);  // 100 to scroll now
  // Changing the height moves nothing by itself; the next LateUpdate clamps 300 to 700 - 600 = 100
  // and raises onScroll once.
  EXPECT_EQ(Y(), 300.0f);
  StepFrames(1);
  EXPECT_EQ(Y(), 100.0f);
  EXPECT_EQ(scrolls, 1);
  StepFrames(1);
  EXPECT_EQ(scrolls, 1) << "nothing changed since";
}

TEST_F(TouchScrollerTest, TheNormalizedPositionIsClampedAndReportedOnlyWhenItChanges) {
  scroller->ScrollBy(100);
  EXPECT_FLOAT_EQ(scroller->GetNormalizedPosition(), 0.75f);
  scrolls = 0;
  scroller->SetNormalizedPosition(1.5f);
  EXPECT_EQ(Y(), 0.0f);
  EXPECT_EQ(scrolls, 1);
  scroller->SetNormalizedPosition(1.0f);
  EXPECT_EQ(scrolls, 1) << "already at the top";
  // Clamped to 0, the bottom, so y becomes (1 - 0) * 400.
  scroller->SetNormalizedPosition(-2.0f);
  EXPECT_EQ(Y(), 400.0f);
  EXPECT_EQ(scroller->GetNormalizedPosition(), 0.0f);
  EXPECT_EQ(scrolls, 2);
}

}  // namespace
}  // namespace frontend
