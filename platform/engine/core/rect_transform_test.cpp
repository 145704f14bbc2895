/*
 * Checks the placement rules of RectTransform with small rectangles whose numbers can be worked
 * out by hand. Most cases hang a child under the same 200 x 100 parent, set its inputs and compare
 * local values or world corners. The later cases cover what happens to those values when the
 * parent changes, when the object moves to another parent, and when a RectTransform takes the
 * place of a plain transform.
 */
#include "platform/engine/core/rect_transform.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class RectTransformTest : public EngineFixture {
 protected:
  // A 200 x 100 parent around its centre: its rect is (-100, -50) to (100, 50).
  Ref<RectTransform> MakeParent() {
    auto rt = GameObject::Create("Parent")->AddComponent<RectTransform>();
    // With no parent rect the anchors add nothing, so sizeDelta is the whole size.
    rt->SetSizeDelta({200, 100});
    return rt;
  }
  Ref<RectTransform> MakeChild(const Ref<RectTransform>& parent, const char* name = "Child") {
    auto go = GameObject::Create(name);
    // The child is parented while it still has its plain transform; AddComponent then swaps in the
    // RectTransform, which must keep that parent.
    go->transform()->SetParent(parent, false);
    return go->AddComponent<RectTransform>();
  }
};

struct AnchorCase {
  const char* name;
  // The inputs, in the order of the braces below.
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  // The expected results for a child of the 200 x 100 parent.
  Vector2 size, local, offsetMin, offsetMax;
};

// In the last case the width is 200 * 1 - 20 = 180 and the height is 30, since the vertical
// anchors coincide. The pivot at the left picks the left anchor, so x is -100 + 10 = -90.
TEST_F(RectTransformTest, AnchorFormulas) {
  const AnchorCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {50, 30},  //
       {50, 30},
       {10, 20},
       {-15, 5},
       {35, 35}},
      {"stretched",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-20, -10},  //
       {180, 90},
       {0, 0},
       {10, 5},
       {-10, -5}},
      {"bottom left",
       {0, 0},
       {0, 0},
       {0, 0},
       {5, 5},
       {40, 20},  //
       {40, 20},
       {-95, -45},
       {5, 5},
       {45, 25}},
      {"top right",
       {1, 1},
       {1, 1},
       {1, 1},
       {-5, -5},
       {40, 20},  //
       {40, 20},
       {95, 45},
       {-45, -25},
       {-5, -5}},
      {"stretched across, pivot left",
       {0, 0.5f},
       {1, 0.5f},
       {0, 0.5f},
       {10, 0},
       {-20, 30},  //
       {180, 30},
       {-90, 0},
       {10, -15},
       {-10, 15}},
  };
  auto parent = MakeParent();
  for (const AnchorCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto rt = MakeChild(parent);
    // The order of these setters does not affect the end result: each one changes a single input,
    // and the last Reapply computes from all of them.
    rt->SetAnchorMin(c.anchorMin);
    rt->SetAnchorMax(c.anchorMax);
    rt->SetPivot(c.pivot);
    rt->SetAnchoredPosition(c.anchoredPosition);
    rt->SetSizeDelta(c.sizeDelta);
    EXPECT_EQ(rt->rect().size(), c.size);
    EXPECT_EQ(Vector2(rt->localPosition()), c.local);
    EXPECT_EQ(rt->offsetMin(), c.offsetMin);
    EXPECT_EQ(rt->offsetMax(), c.offsetMax);
    // The rect's lower-left corner lies pivot ⊙ size below and left of the local position.
    EXPECT_EQ(rt->rect().min(), Vector2(-c.pivot.x * c.size.x, -c.pivot.y * c.size.y));
  }
}

TEST_F(RectTransformTest, OffsetsInsetAStretchedChildAndFollowTheParent) {
  auto parent = MakeParent();
  auto rt = MakeChild(parent);
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetOffsetMin({10, 10});
  rt->SetOffsetMax({-10, -20});
  // The offsets leave a sizeDelta of (-20, -30), hence 180 x 70. The unequal top and bottom insets
  // push the centre down by 5.
  EXPECT_EQ(rt->rect().size(), Vector2(180, 70));
  EXPECT_EQ(Vector2(rt->localPosition()), Vector2(0, -5));
  std::array<Vector3, 4> corners;
  rt->GetWorldCorners(corners);
  EXPECT_EQ(corners[0], Vector3(-90, -40, 0));  // bottom left
  EXPECT_EQ(corners[2], Vector3(90, 30, 0));    // top right

  parent->SetSizeDelta({400, 200});  // the child keeps its insets
  // The offsets come from the anchored position, sizeDelta and pivot, none of which the parent's
  // resize touches. Only the derived size grows, to 400 - 20 by 200 - 30.
  EXPECT_EQ(rt->rect().size(), Vector2(380, 170));
  EXPECT_EQ(rt->offsetMin(), Vector2(10, 10));
  EXPECT_EQ(rt->offsetMax(), Vector2(-10, -20));
}

// Covers the second pass over the children in SetPivot. The parent's rect becomes (-100, 0) to
// (100, 100) while its size stays the same, so the label's centre has to move from y = 0 to y =
// 50. Without that pass the label would hang 50 units too low.
TEST_F(RectTransformTest, AStretchedChildStaysOverItsParentWhenTheParentsPivotMoves) {
  auto parent = MakeParent();
  auto label = MakeChild(parent, "Label");
  label->SetAnchorMin({0, 0});
  label->SetAnchorMax({1, 1});
  label->SetSizeDelta({0, 0});
  // A button held by its bottom edge: same size, its rect moved up by half its height.
  parent->SetPivot({0.5f, 0.0f});
  std::array<Vector3, 4> parentCorners;
  std::array<Vector3, 4> labelCorners;
  parent->GetWorldCorners(parentCorners);
  label->GetWorldCorners(labelCorners);
  EXPECT_EQ(labelCorners[0], parentCorners[0]);
  EXPECT_EQ(labelCorners[2], parentCorners[2]);
}

TEST_F(RectTransformTest, ParentEdgeInsetsAndSizesAlongOneAxis) {
  auto parent = MakeParent();
  auto rt = MakeChild(parent);
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 30);
  // Works on x alone, so the vertical placement made by the call before must survive it.
  rt->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 5, 50);
  std::array<Vector3, 4> corners;
  rt->GetWorldCorners(corners);
  // The left edge is -100 + 5 = -95 and the top is 50 - 10 = 40; the opposite corner follows from
  // the size 50 x 30.
  EXPECT_EQ(corners[1], Vector3(-95, 40, 0));  // top left: 5 from the left, 10 below the top
  EXPECT_EQ(corners[3], Vector3(-45, 10, 0));
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 0});
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 150);
  EXPECT_FLOAT_EQ(rt->rect().width, 150);
  // The anchors now span the parent's full width of 200, so a width of 150 needs a sizeDelta of
  // 150 - 200.
  EXPECT_FLOAT_EQ(rt->sizeDelta().x, -50);
}

TEST_F(RectTransformTest, ReparentingKeepsAnchorsOrTheWorldPosition) {
  auto a = MakeParent();
  auto b = GameObject::Create("B")->AddComponent<RectTransform>();
  b->SetSizeDelta({100, 100});
  b->SetAnchoredPosition({300, 0});
  auto rt = MakeChild(a);
  rt->SetAnchorMin({1, 1});
  rt->SetAnchorMax({1, 1});
  rt->SetAnchoredPosition({-10, -10});

  rt->SetParent(b, false);  // same anchors and offset, in the new parent
  EXPECT_EQ(rt->anchoredPosition(), Vector2(-10, -10));
  // The top right corner of B is at (300 + 50, 0 + 50) in the world, and the anchored position
  // takes 10 off both axes.
  EXPECT_EQ(Vector2(rt->position()), Vector2(340, 40));

  const Vector3 world = rt->position();
  rt->SetParent(a, true);
  EXPECT_EQ(rt->position(), world);
  // The anchor reference in the first parent is its corner (100, 50), so holding the world
  // position (340, 40) leaves (240, -10).
  EXPECT_EQ(rt->anchoredPosition(), Vector2(240, -10));
}

TEST_F(RectTransformTest, AddingARectTransformReplacesThePlainOneInPlace) {
  auto parent = GameObject::Create("Parent");
  auto go = GameObject::Create("Node");
  auto child = GameObject::Create("Leaf");
  go->transform()->SetParent(parent->transform());
  child->transform()->SetParent(go->transform());
  go->transform()->SetLocalPosition({7, 8, 9});
  // Taken before the swap, so that the handle can show that the old transform has died.
  const Ref<Transform> plain = go->transform();

  auto rt = go->AddComponent<RectTransform>();
  EXPECT_FALSE(plain);  // the plain transform is gone
  EXPECT_EQ(go->transform().get(), rt.get());
  EXPECT_EQ(go->GetComponent<RectTransform>().get(), rt.get());
  EXPECT_EQ(rt->parent().get(), parent->transform().get());
  // The replacement must take over the old transform's links in both directions: its slot under
  // the parent, and the parent link of its own child.
  EXPECT_EQ(parent->transform()->GetChild(0).get(), rt.get());
  EXPECT_EQ(child->transform()->parent().get(), rt.get());
  EXPECT_EQ(rt->localPosition(), Vector3(7, 8, 9));
  EXPECT_EQ(rt->anchoredPosition(), Vector2(7, 8));              // the parent has no rect
  EXPECT_EQ(go->AddComponent<RectTransform>().get(), rt.get());  // only one
}

// A UI object made with its RectTransform is the object that replacing a fresh plain transform
// gives, placed the same under a parent, and keeps that one transform.
TEST_F(RectTransformTest, AnObjectMadeWithARectTransformIsTheReplacedOne) {
  const Ref<RectTransform> parent = MakeParent();
  auto replaced = GameObject::Create("Replaced");
  replaced->EnsureRectTransform();
  auto made = GameObject::CreateWithRectTransform("Made");
  const Ref<RectTransform> rt = made->GetComponent<RectTransform>();
  ASSERT_TRUE(rt);
  EXPECT_EQ(made->transform().get(), rt.get());
  EXPECT_EQ(made->components().size(), 1u);
  // Asking again must return the existing transform, not build another.
  EXPECT_EQ(made->EnsureRectTransform(), rt.get());
  EXPECT_TRUE(rt);  // not replaced
  for (const Ref<GameObject>& go : {replaced, made}) {
    SCOPED_TRACE(go->name());
    auto* r = go->EnsureRectTransform();
    EXPECT_EQ(r->anchorMin(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(r->anchorMax(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(r->pivot(), Vector2(0.5f, 0.5f));
    EXPECT_EQ(r->sizeDelta(), Vector2(100, 100));
    EXPECT_EQ(r->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(r->localPosition(), Vector3(0, 0, 0));
    r->SetParent(parent, false);
    // The parent's centre is the anchor reference, so the anchored position is also the world
    // position. Both ways of making the object must give the same numbers.
    r->SetAnchoredPosition({10, -5});
    EXPECT_EQ(r->position(), Vector3(10, -5, 0));
    EXPECT_EQ(r->rect(), Rect(-50, -50, 100, 100));
  }
}

}  // namespace
}  // namespace platform::engine
