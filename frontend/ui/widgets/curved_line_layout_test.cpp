/*
 * Builds rows of cards under a canvas, arranges them and compares the children's local positions
 * with offsets worked out by hand. Arrange is called directly in most checks, and once it is
 * reached through a forced layout rebuild. The settings are made after the component is added, so
 * each test has to arrange again before it reads positions.
 */
#include "frontend/ui/widgets/curved_line_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/text_anchor.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using platform::engine::CanvasTest;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::RectTransform;
using platform::engine::Ref;
using platform::engine::TextAnchor;
using platform::engine::Vector2;
using platform::engine::Vector3;

class CurvedLineLayoutTest : public CanvasTest {
 protected:
  // A 400 x 200 row with `count` children placed off the line at first.
  Ref<CurvedLineLayout> Row(int32_t count) {
    Ref<GameObject> root = prefab_parts::UiObject("Row");
    root->transform()->SetParent(canvas->transform(), false);
    prefab_parts::Place(*root->GetComponent<RectTransform>(), {0, 0}, {400, 200});
    for (int32_t i = 0; i < count; ++i) {
      Ref<GameObject> card = prefab_parts::UiObject("Card", root);
      RectTransform& rt = *card->GetComponent<RectTransform>();
      // Anchors, pivot and position all differ from what Arrange sets, so a property it failed to
      // write would show up in the checks.
      rt.SetAnchorMin({0, 0});
      rt.SetAnchorMax({1, 0});
      rt.SetPivot({0, 1});
      rt.SetSizeDelta({-300, 40});
      rt.SetAnchoredPosition({17, 23});
    }
    return root->AddComponent<CurvedLineLayout>();
  }
  // Reads local positions, the values Arrange writes, in child order.
  static std::vector<Vector3> Positions(const Ref<CurvedLineLayout>& row) {
    std::vector<Vector3> placed;
    for (int32_t i = 0; i < row->transform()->childCount(); ++i) {
      placed.push_back(row->transform()->GetChild(i)->localPosition());
    }
    return placed;
  }
};

TEST_F(CurvedLineLayoutTest, TheBendAddsUpAlongTheRowAndTurnsAtTheCurveCentre) {
  struct Case {
    const char* name;
    int32_t count;
    Vector3 direction;
    float spacing;
    Vector3 bend;
    std::vector<Vector3> offsets;  // from the start point
  };
  // In the first case the bend is weighted by -0.5, -0.25, 0 and 0.25, which adds 5, 2.5, 0 and
  // -2.5 to y and gives the sums 5, 7.5, 7.5 and 5. In the second the direction has length 2, yet
  // the steps are 50 because it is normalized. In the third a step of 10 along the diagonal is 10
  // / sqrt(2), about 7.071, on both axes.
  const Case cases[] = {
      {"four children bent down by 10 about the middle",
       4,
       {1, 0, 0},
       0,
       {0, -10, 0},
       {{0, 5, 0}, {0, 7.5f, 0}, {0, 7.5f, 0}, {0, 5, 0}}},
      {"no bend: a straight line, the first a step out",
       3,
       {2, 0, 0},
       50,
       {0, 0, 0},
       {{50, 0, 0}, {100, 0, 0}, {150, 0, 0}}},
      {"a step along a diagonal",
       2,
       {1, 1, 0},
       10,
       {0, 0, 0},
       {{7.0710678f, 7.0710678f, 0}, {14.142136f, 14.142136f, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Ref<CurvedLineLayout> row = Row(c.count);
    row->direction = c.direction;
    row->spacing = c.spacing;
    row->bend = c.bend;
    // Upper left without padding puts the start at (0, 0), so the offsets can be compared with
    // local positions as they are.
    row->childAlignment = TextAnchor::UpperLeft;
    row->Arrange();
    const std::vector<Vector3> placed = Positions(row);
    // Stops the test on a wrong count, before the loop indexes both lists together.
    ASSERT_EQ(placed.size(), c.offsets.size());
    for (std::size_t i = 0; i < placed.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(placed[i].x, c.offsets[i].x, 1e-4f);
      EXPECT_NEAR(placed[i].y, c.offsets[i].y, 1e-4f);
      const Ref<RectTransform> child =
          row->transform()->GetChild(static_cast<int32_t>(i)).As<RectTransform>();
      EXPECT_EQ(child->pivot(), Vector2(0, 0));
      EXPECT_EQ(child->anchorMin(), Vector2(0.5f, 0.5f));
      EXPECT_EQ(child->anchorMax(), Vector2(0.5f, 0.5f));
    }
    row->Arrange();  // a second pass changes nothing
    // Holds because Arrange computes from the start offset and never from where the children are
    // now.
    EXPECT_EQ(Positions(row), placed);
    // Removes this case's row before the next one is built on the same canvas.
    Object::Destroy(row->gameObject());
  }
}

// Uses the corner opposite to the earlier cases, so that padding and alignment both enter the
// start point.
TEST_F(CurvedLineLayoutTest, PaddingAndAlignmentMoveTheWholeRow) {
  const Ref<CurvedLineLayout> row = Row(2);
  row->direction = {1, 0, 0};
  row->spacing = 10;
  row->padding = {20, 0, 6, 0};
  row->childAlignment = TextAnchor::LowerRight;
  row->Arrange();
  // Start: left 20 + (400 - 20) x 1, top 6 + (200 - 6) x 1; the pivot of a lower-right row.
  const std::vector<Vector3> placed = Positions(row);
  // The first child is already one step of 10 past the start at 400, the second two steps; y stays
  // at 200 because the direction is horizontal.
  EXPECT_NEAR(placed[0].x, 410.0f, 1e-4f);
  EXPECT_NEAR(placed[0].y, 200.0f, 1e-4f);
  EXPECT_NEAR(placed[1].x, 420.0f, 1e-4f);
  EXPECT_EQ(row->transform()->GetChild(0).As<RectTransform>()->pivot(), Vector2(1, 1));
}

// Covers the early return for a row without children, then the path through the layout overrides
// instead of a direct call.
TEST_F(CurvedLineLayoutTest, ARowWithoutChildrenSetsNothingAndTheLayoutPassArrangesIt) {
  const Ref<CurvedLineLayout> empty = Row(0);
  empty->Arrange();
  EXPECT_EQ(empty->transform()->childCount(), 0);

  const Ref<CurvedLineLayout> row = Row(2);
  row->direction = {0, 1, 0};
  row->spacing = 30;
  platform::engine::LayoutRebuilder::ForceRebuildLayoutImmediate(
      row->transform().As<RectTransform>());
  // The second child lies two steps of 30 up from a start at 0. Both layout passes arrange the
  // row, and the result is still 60, not 120.
  EXPECT_NEAR(Positions(row)[1].y, 60.0f, 1e-4f);
}

}  // namespace
}  // namespace frontend
