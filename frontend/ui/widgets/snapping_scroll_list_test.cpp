// The snapping list: items in their places, a drag that reports the item passing the middle, and
// a release that settles on the nearest item.

#include "frontend/ui/widgets/snapping_scroll_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/ui/pointer_event_data.h"
#include "testing/engine_fixture/canvas_fixture.h"

namespace frontend {
namespace {

using namespace platform::engine;

// A list of five items, each 50 wide, whose listeners write down what they are told. The tests
// call the drag handlers directly, so no event system decides whether a drag begins.
class SnappingScrollListTest : public CanvasTest {
 protected:
  void SetUp() override {
    const Ref<GameObject> root = prefab_parts::UiObject("Picker", canvas->gameObject());
    prefab_parts::Place(*root->transform().As<RectTransform>(), {400, 300}, {200, 50});
    list = root->AddComponent<SnappingScrollList>();
    // The width and the content are set before the items are added: Append does nothing without a
    // content, and it lays the items out with the width it finds.
    list->itemWidth = 50.0f;
    list->content = prefab_parts::UiObject("Content", root)->transform().As<RectTransform>();
    for (int i = 0; i < 5; ++i) list->Append(prefab_parts::UiObject("Item", root));
    list->onSelectionMoved.AddListener([this](int32_t i) { moved.push_back(i); });
    list->onItemSelected.AddListener([this](int32_t i) { selected.push_back(i); });
    list->onReleased.AddListener([this] { ++released; });
  }
  // Only x varies, as the list uses just the sideways part of the pointer's movement.
  PointerEventData At(float x) {
    PointerEventData e(events);
    e.position = {x, 325.0f};
    return e;
  }

  Ref<SnappingScrollList> list;
  std::vector<int32_t> moved;
  std::vector<int32_t> selected;
  int released = 0;
};

TEST_F(SnappingScrollListTest, ItemsStandInTurnAndSnapToClamps) {
  ASSERT_EQ(list->ItemCount(), 5);
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(list->content->GetChild(i).As<RectTransform>()->anchoredPosition().x,
                    25.0f + 50.0f * static_cast<float>(i));
  }
  struct Case {
    int32_t asked, snapped;
  };
  // One index in range, one below and one above: 9 ends at item 4, with the content at -225.
  for (const Case& c : {Case{3, 3}, Case{-2, 0}, Case{9, 4}}) {
    list->SnapTo(c.asked);
    EXPECT_EQ(list->SelectedIndex(), c.snapped);
    EXPECT_EQ(list->NearestIndex(), c.snapped);
    EXPECT_FLOAT_EQ(list->content->anchoredPosition().x, -25.0f - 50.0f * c.snapped);
  }
  EXPECT_TRUE(moved.empty() && selected.empty()) << "snapping in code reports nothing";
}

TEST_F(SnappingScrollListTest, ADragReportsEachItemPassingTheMiddleAndTheReleaseSettles) {
  list->SnapTo(0);
  PointerEventData e = At(500.0f);
  list->OnBeginDrag(e);
  // The content starts at -25 and goes to -45, -65, -95 and -115. The nearest items are 0, 1, 1
  // and 2, so the four steps give only two reports.
  for (float x : {480.0f, 460.0f, 430.0f, 410.0f}) {
    e = At(x);
    list->OnDrag(e);
  }
  // 90 units to the left: items 1 and 2 passed the middle, the list rests on 2.
  EXPECT_EQ(moved, (std::vector<int32_t>{1, 2}));
  list->OnEndDrag(e);
  EXPECT_EQ(selected, std::vector<int32_t>{2});
  EXPECT_EQ(released, 1);
  EXPECT_EQ(list->SelectedIndex(), 2);
  // The drag left the content at -115; the release moves it the last 10 units to the middle of
  // item 2.
  EXPECT_FLOAT_EQ(list->content->anchoredPosition().x, -125.0f);
  // A drag far past the last item stops at it.
  e = At(500.0f);
  // The second drag starts from the settled -125, and its 2500 units to the left are cut off at
  // -225, the middle of item 4.
  list->OnBeginDrag(e);
  e = At(-2000.0f);
  list->OnDrag(e);
  list->OnEndDrag(e);
  EXPECT_EQ(list->SelectedIndex(), 4);
}

}  // namespace
}  // namespace frontend
