#include "frontend/core/ui_math.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::Rect;
using platform::engine::RectTransform;
using platform::engine::Vector2;

using UiMathTest = EngineFixture;

// The child's rectangle in its parent's units.
Rect InParent(const RectTransform& rt) {
  const Rect r = rt.rect();
  return Rect(rt.localPosition().x + r.x, rt.localPosition().y + r.y, r.width, r.height);
}

TEST_F(UiMathTest, EachInsetMovesOneEdgeAndKeepsTheOthers) {
  struct Case {
    const char* name;
    std::function<void(RectTransform&)> apply;
    Rect expected;  // in the 200 x 100 parent, whose lower-left corner is (0, 0)
  };
  const Case cases[] = {
      {"left 10", [](RectTransform& r) { UiMath::SetLeft(r, 10); }, Rect(10, 0, 190, 100)},
      {"right 10", [](RectTransform& r) { UiMath::SetRight(r, 10); }, Rect(0, 0, 190, 100)},
      {"top 5", [](RectTransform& r) { UiMath::SetTop(r, 5); }, Rect(0, 0, 200, 95)},
      {"bottom 5", [](RectTransform& r) { UiMath::SetBottom(r, 5); }, Rect(0, 5, 200, 95)},
      {"left -20 (outside)", [](RectTransform& r) { UiMath::SetLeft(r, -20); },
       Rect(-20, 0, 220, 100)},
      {"all four",
       [](RectTransform& r) {
         UiMath::SetLeft(r, 10);
         UiMath::SetRight(r, 20);
         UiMath::SetTop(r, 5);
         UiMath::SetBottom(r, 15);
       },
       Rect(10, 15, 170, 80)},
  };
  // The pivot must not matter: the insets are the offsets, not the anchored position.
  for (const Vector2 pivot : {Vector2(0.5f, 0.5f), Vector2(0.25f, 0.75f)}) {
    for (const Case& c : cases) {
      auto parent = GameObject::Create("Panel")->AddComponent<RectTransform>();
      parent->SetPivot({0, 0});
      parent->SetSizeDelta({200, 100});
      auto child = GameObject::Create("Fill")->AddComponent<RectTransform>();
      child->SetParent(parent, false);
      child->SetAnchorMin({0, 0});
      child->SetAnchorMax({1, 1});
      child->SetPivot(pivot);
      child->SetSizeDelta({0, 0});
      child->SetAnchoredPosition({0, 0});
      c.apply(*child);
      const Rect got = InParent(*child);
      EXPECT_FLOAT_EQ(got.xMin(), c.expected.xMin()) << c.name << " pivot " << pivot.x;
      EXPECT_FLOAT_EQ(got.yMin(), c.expected.yMin()) << c.name << " pivot " << pivot.x;
      EXPECT_FLOAT_EQ(got.xMax(), c.expected.xMax()) << c.name << " pivot " << pivot.x;
      EXPECT_FLOAT_EQ(got.yMax(), c.expected.yMax()) << c.name << " pivot " << pivot.x;
    }
  }
}

TEST_F(UiMathTest, AnchoredXIsNegatedAndKeepsYAndSize) {
  auto rt = GameObject::Create("Row")->AddComponent<RectTransform>();
  rt->SetAnchoredPosition({3, 7});
  rt->SetSizeDelta({40, 20});
  UiMath::SetAnchoredX(*rt, 115);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().x, -115);
  EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 7);
  EXPECT_FLOAT_EQ(rt->sizeDelta().x, 40);
  EXPECT_FLOAT_EQ(rt->sizeDelta().y, 20);
}

}  // namespace
}  // namespace frontend
