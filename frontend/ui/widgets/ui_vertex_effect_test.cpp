/*
 * Checks the callout tail on a real canvas, from the corners set in code to the vertices the
 * renderer receives. The fixture builds one tail from its registered prefab and places it away
 * from the canvas origin, so that a missed conversion from world to local space shows up in the
 * numbers. Tests either read the mesh through Drawn, which runs a frame first, or look at the
 * effect's own vertices straight after a call.
 */
#include "frontend/ui/widgets/ui_vertex_effect.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <typeinfo>

#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/ui/canvas_renderer.h"
#include "platform/engine/ui/image.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasTest;
using platform::engine::Color;
using platform::engine::Color32;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Ref;
using platform::engine::UIVertex;
using platform::engine::Vector3;

class UiVertexEffectTest : public CanvasTest {
 protected:
  UiVertexEffectTest() {
    // Make looks the prefabs up by name, so they must be registered first.
    RegisterWidgetPrefabs();
    tail = Make<UiVertexEffect>(widget_prefabs::kCalloutTail);
    prefab_parts::Place(*tail->spaceSource, {10, 20}, {100, 100});
  }
  // An anchor at the canvas point (x, y) with a half-width of 20.
  Ref<TailAnchor> Anchor(float x, float y) {
    Ref<TailAnchor> anchor = Make<TailAnchor>(widget_prefabs::kTailAnchor);
    prefab_parts::Place(*anchor->transform().As<platform::engine::RectTransform>(), {x, y}, {0, 0});
    anchor->halfWidth = 20.0f;
    return anchor;
  }
  const std::vector<UIVertex>& Drawn() {
    // The mesh is rebuilt during a frame; without this step the result would miss a change made
    // just before the call.
    StepFrames(1);
    return tail->graphic()->canvasRenderer()->vertices();
  }
  Ref<UiVertexEffect> tail;
};

TEST_F(UiVertexEffectTest, TheGraphicDrawsOnlyTheTriangleAndItsOwnMeshWhenTheEffectIsOff) {
  EXPECT_TRUE(Drawn().empty()) << "no corner set yet: an empty triangle stream";

  tail->SetVertex(0, 5, 6, 7);
  ASSERT_EQ(Drawn().size(), 3u);
  EXPECT_EQ(Drawn()[0].position, Vector3(5, 6, 7));
  EXPECT_EQ(Drawn()[1].position, Vector3(0, 0, 0));
  EXPECT_EQ(Drawn()[2].color, Color32(255, 255, 255, 255)) << "the default corners are white";
  EXPECT_EQ(tail->graphic()->canvasRenderer()->indices().size(), 3u);

  tail->SetEnabled(false);
  EXPECT_EQ(Drawn().size(), 4u) << "the image's own quad";
}

TEST_F(UiVertexEffectTest, ApplyColoursEveryCornerClampedAndKeepsThePositions) {
  // Set before Apply, to show that colouring doesn't reset a corner placed earlier.
  tail->SetVertex(2, 1, 2, 0);
  tail->Apply(Color(1.5f, -0.25f, 1.0f, 0.0f));
  for (const UIVertex& v : Drawn()) EXPECT_EQ(v.color, Color32(255, 0, 255, 0));
  EXPECT_EQ(Drawn()[2].position, Vector3(1, 2, 0));
}

TEST_F(UiVertexEffectTest, OnlyThreeCornersExist) {
  EXPECT_THROW(tail->SetVertex(3, 0, 0, 0), std::out_of_range);
  EXPECT_THROW(tail->SetVertex(-1, 0, 0, 0), std::out_of_range);
  // The rejected calls left no trace: the three default corners weren't created either.
  EXPECT_TRUE(tail->vertices.empty());
}

TEST_F(UiVertexEffectTest, PointAtPutsTheTipOnTheTargetAndTheBaseOnTheChosenAnchor) {
  // Three anchors on a bubble's lower edge, and an odd layout whose third anchor lies left.
  const TailAnchors row{Anchor(100, 500), Anchor(200, 500), Anchor(300, 500)};
  // For a target at x 60 the distances are 40 to the first, 140 to the middle and 10 to the third;
  // the first is taken because it beats the middle. At 160 they are 60, 40 and 110, so the middle
  // stays.
  const TailAnchors odd{Anchor(100, 500), Anchor(200, 500), Anchor(50, 500)};
  // Canvas points and world points coincide here, which lets the table below use one set of
  // numbers for both.
  ASSERT_EQ(row.first->GetWorldPosition(), Vector3(100, 500, 0));
  struct Case {
    const TailAnchors* anchors;
    bool allowThird;
    float targetX;
    float baseX;  // the chosen anchor's canvas x
  };
  const Case cases[] = {
      {&row, true, 120, 100},   // nearer the first than the middle
      {&row, true, 150, 200},   // halfway: the middle
      {&row, true, 290, 300},   // nearer the third
      {&row, false, 290, 200},  // the third is not allowed, however near
      {&odd, true, 60, 100},    // the first wins without a look at the nearer third
      {&odd, true, 160, 200},   // the middle is nearer than the third
  };
  for (const Case& c : cases) {
    // The target's z of 9 must not reach the mesh: the tip is expected at z 0. Its y is 100 - 20 =
    // 80 in the tail's space.
    tail->PointAt(*c.anchors, c.allowThird, {c.targetX, 100, 9});
    // The tail's local space starts at its corner (10, 20).
    EXPECT_EQ(tail->vertices[0].position, Vector3(c.targetX - 10, 80, 0)) << c.targetX;
    // The base is 20 to either side of the anchor, less the tail's x of 10. For the anchor at 200
    // that gives 170 and 210, at a height of 500 - 20 = 480.
    EXPECT_EQ(tail->vertices[1].position, Vector3(c.baseX - 20 - 10, 480, 0)) << c.targetX;
    EXPECT_EQ(tail->vertices[2].position, Vector3(c.baseX + 20 - 10, 480, 0)) << c.targetX;
  }
}

TEST_F(UiVertexEffectTest, AnchorPointsFollowTheWorldScaleAndTheAnchoredPosition) {
  Ref<TailAnchor> anchor = Anchor(100, 40);
  // The world points take the scale into account, 20 * 2 = 40, while the anchored points below
  // keep the plain 20.
  anchor->transform()->SetLocalScale({2, 2, 1});
  const Vector3 at = anchor->GetWorldPosition();
  EXPECT_EQ(anchor->GetLeftWorldPoint(), at - Vector3(40, 0, 0));
  EXPECT_EQ(anchor->RightWorldPoint(), at + Vector3(40, 0, 0));
  EXPECT_EQ(anchor->GetAnchoredPoint(), Vector3(100, 40, 0));
  EXPECT_EQ(anchor->GetLeftAnchoredPoint(), Vector3(80, 40, 0));
  EXPECT_EQ(anchor->GetRightAnchoredPoint(), Vector3(120, 40, 0));

  Ref<TailAnchor> plain = GameObject::Create("Plain")->AddComponent<TailAnchor>();
  EXPECT_THROW(plain->GetAnchoredPoint(), std::bad_cast);
  // This object stands at the origin with a scale of 1, and the world getter needs no
  // RectTransform.
  EXPECT_EQ(plain->GetLeftWorldPoint(), Vector3(-20, 0, 0));
}

}  // namespace
}  // namespace frontend
