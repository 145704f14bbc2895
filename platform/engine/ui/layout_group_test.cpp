/*
 * Builds small canvases, steps frames and compares the rects that the layout code leaves behind.
 * Positions are written as short strings measured from the parent's left or top edge and cut to
 * whole numbers, so one comparison covers a whole arrangement. The table tests restart the engine
 * for each case, which means the canvas must be made anew as well. Where it matters whether a
 * layout ran at all, the tests compare UiSystem's rebuild count with one taken earlier.
 */
#include "platform/engine/ui/layout_group.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/content_size_fitter.h"
#include "platform/engine/ui/layout_rebuilder.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/ui_system.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

class LayoutTest : public EngineFixture {
 protected:
  void SetUp() override { canvas_ = CanvasFixture::MakeCanvas(); }
  // A container of `size` and children with the given preferred (and flexible) sizes.
  Ref<RectTransform> Container(Vector2 size) {
    auto box = CanvasFixture::AddBox(canvas_, "Box", {0, 0, size.x, size.y});
    box->raycastTarget = false;
    return box->rectTransform();
  }
  Ref<RectTransform> Child(const Ref<RectTransform>& parent, float preferred, float flexible = -1,
                           float min = -1) {
    // Named by the count before it is attached, so the first child is Item0.
    auto go = GameObject::Create("Item" + std::to_string(parent->childCount()));
    go->transform()->SetParent(parent, false);
    auto e = go->AddComponent<LayoutElement>();
    // The same number goes to both axes, so one helper serves rows and columns. A -1 for flexible
    // or min leaves that value unset.
    e->SetPreferredWidth(preferred);
    e->SetPreferredHeight(preferred);
    e->SetFlexibleWidth(flexible);
    e->SetFlexibleHeight(flexible);
    e->SetMinWidth(min);
    e->SetMinHeight(min);
    return go->GetComponent<RectTransform>();
  }
  // "x:w" for each child along x (from the parent's left edge).
  static std::string Row(const Ref<RectTransform>& parent) {
    std::string s;
    for (int32_t i = 0; i < parent->childCount(); ++i) {
      auto* c = dynamic_cast<RectTransform*>(parent->GetChild(i).get());
      // localPosition is where the child's pivot lies, so its rect's xMin is added to reach the
      // left edge. With middle pivots, a 50 wide child at -15 in a 200 wide parent gives -15 - 25
      // + 100 = 60.
      const float left = c->localPosition().x + c->rect().xMin() - parent->rect().xMin();
      s += (s.empty() ? "" : " ") + std::to_string(static_cast<int>(left)) + ":" +
           std::to_string(static_cast<int>(c->rect().width));
    }
    return s;
  }
  // "y:h" for each child, y from the parent's top edge downwards.
  static std::string Column(const Ref<RectTransform>& parent) {
    std::string s;
    for (int32_t i = 0; i < parent->childCount(); ++i) {
      auto* c = dynamic_cast<RectTransform*>(parent->GetChild(i).get());
      // Local y grows upwards, so the child's top edge is subtracted from the parent's to count
      // downwards.
      const float top = parent->rect().yMax() - (c->localPosition().y + c->rect().yMax());
      s += (s.empty() ? "" : " ") + std::to_string(static_cast<int>(top)) + ":" +
           std::to_string(static_cast<int>(c->rect().height));
    }
    return s;
  }
  Ref<Canvas> canvas_;
};

TEST_F(LayoutTest, HorizontalGroups) {
  struct Case {
    const char* name;
    bool control, expand;
    float spacing;
    RectOffset padding;
    TextAnchor align;
    std::vector<float> preferred, flexible;
    const char* row;
  };
  // The box is 200 wide. With spacing 10 and left padding 5, the second child starts at 5 + 50 +
  // 10 = 65. Aligned right, the 80 of content starts at 200 - 80 = 120. Force expand gives both
  // children a flexible size of 1, so they share the surplus of 120 and grow by 60, to 110 and 90.
  // Without size control the 50 and 30 are not used, and the items stay at their own 100.
  const Case cases[] = {
      {"preferred sizes, left",
       true,
       false,
       0,
       {},
       TextAnchor::UpperLeft,
       {50, 30},
       {-1, -1},
       "0:50 50:30"},
      {"spacing and padding",
       true,
       false,
       10,
       {5, 0, 0, 0},
       TextAnchor::UpperLeft,
       {50, 30},
       {-1, -1},
       "5:50 65:30"},
      {"centred surplus",
       true,
       false,
       0,
       {},
       TextAnchor::UpperCenter,
       {50, 30},
       {-1, -1},
       "60:50 110:30"},
      {"right aligned",
       true,
       false,
       0,
       {},
       TextAnchor::MiddleRight,
       {50, 30},
       {-1, -1},
       "120:50 170:30"},
      {"flexible shares the surplus",
       true,
       false,
       0,
       {},
       TextAnchor::UpperLeft,
       {50, 30},
       {1, 3},
       "0:80 80:120"},
      {"force expand",
       true,
       true,
       0,
       {},
       TextAnchor::UpperLeft,
       {50, 30},
       {-1, -1},
       "0:110 110:90"},
      {"squeezed towards the minimum",
       true,
       false,
       0,
       {},
       TextAnchor::UpperLeft,
       {150, 150},
       {-1, -1},
       "0:100 100:100"},
      {"no size control keeps the children's own",
       false,
       false,
       0,
       {},
       TextAnchor::UpperLeft,
       {50, 30},
       {-1, -1},
       "0:100 100:100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    canvas_ = CanvasFixture::MakeCanvas();
    auto box = Container({200, 40});
    auto group = box->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = c.control;
    group->childForceExpandWidth = c.expand;
    group->spacing = c.spacing;
    group->padding = c.padding;
    group->childAlignment = c.align;
    for (std::size_t i = 0; i < c.preferred.size(); ++i) {
      // The minimum of 50 goes to the case whose name starts with "sq", so renaming that case
      // changes what it tests. Its totals are 100 minimum and 300 preferred; 200 of room lies
      // halfway, which gives each child 50 + 100 * 0.5 = 100.
      Child(box, c.preferred[i], c.flexible[i], c.name[0] == 's' && c.name[1] == 'q' ? 50 : -1);
    }
    StepFrames(1);
    EXPECT_EQ(Row(box), c.row);
  }
}

TEST_F(LayoutTest, AVerticalListWithAFitterGrowsWithItsRows) {
  auto content = Container({300, 10});
  auto list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
  list->spacing = 4;
  list->padding = {0, 0, 8, 8};
  list->childForceExpandHeight = false;
  auto fit = content->gameObject()->AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) Child(content, 20);
  StepFrames(1);
  // The first row starts below the top padding of 8, and each next one 20 + 4 = 24 further down.
  EXPECT_EQ(Column(content), "8:20 32:20 56:20");
  EXPECT_FLOAT_EQ(content->rect().height, 8 + 3 * 20 + 2 * 4 + 8);
  EXPECT_FLOAT_EQ(content->rect().width, 300);  // across: the width of the content (forced)
  // childForceExpandWidth is left on, so a row counts as flexible across the list and is stretched
  // from its preferred 20 to 300.
  EXPECT_EQ(dynamic_cast<RectTransform*>(content->GetChild(0).get())->rect().width, 300);

  UiSystem& ui = UiSystem::Get();
  const int64_t rebuilds = ui.layoutRebuilds();
  StepFrames(3);
  EXPECT_EQ(ui.layoutRebuilds(), rebuilds);  // nothing changed: no rebuild
  Child(content, 40);
  // The first row is hidden in the same frame as a new one is added: both changes must end in a
  // single rebuild, and the hidden row must give up its room and its spacing.
  content->GetChild(0)->gameObject()->SetActive(false);
  StepFrames(1);
  EXPECT_EQ(ui.layoutRebuilds(), rebuilds + 1);
  // Three rows are left, 20, 20 and 40, with two spacings: 104 in all.
  EXPECT_FLOAT_EQ(content->rect().height, 8 + 20 + 20 + 40 + 2 * 4 + 8);
  // At once, without a frame.
  Child(content, 10);
  // No frame is stepped before the check, so the new height of 104 + 10 + 4 = 118 has to come from
  // this call.
  LayoutRebuilder::ForceRebuildLayoutImmediate(content);
  EXPECT_FLOAT_EQ(content->rect().height, 8 + 20 + 20 + 40 + 10 + 3 * 4 + 8);

  // A list of rows that are groups themselves goes down whole, its parent first: the rows'
  // groups must not reach up into the destroyed list.
  auto row = Child(content, 30);
  row->gameObject()->AddComponent<HorizontalLayoutGroup>();
  Child(row, 10);
  StepFrames(1);
  Object::Destroy(content->gameObject());
  StepFrames(1);
  // The check on the destroyed list is the log: no exception may have been recorded by the end of
  // the frame.
  EXPECT_EQ(logs().Count(LogType::Exception), 0u);
}

TEST_F(LayoutTest, GridsFillRowsOrColumnsFromTheirCorner) {
  struct Case {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    const char* cells;  // "x,y" of each child from the top-left, in cells
  };
  // Five children go into room for three across and two down. By columns, the fifth opens a third
  // column at 2,0. From the top right, the second row also starts at the right, so its two
  // children stand at 2,1 and 1,1. Two fixed columns need three rows, 320 tall in a box of 230;
  // with upper left alignment they still start at the top and run past the bottom.
  const Case cases[] = {
      {"rows from the top left", GridLayoutGroup::Corner::UpperLeft,
       GridLayoutGroup::Axis::Horizontal, GridLayoutGroup::Constraint::Flexible,
       "0,0 1,0 2,0 0,1 1,1"},
      {"columns", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Vertical,
       GridLayoutGroup::Constraint::Flexible, "0,0 0,1 1,0 1,1 2,0"},
      {"from the top right", GridLayoutGroup::Corner::UpperRight, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::Flexible, "2,0 1,0 0,0 2,1 1,1"},
      {"two fixed columns", GridLayoutGroup::Corner::UpperLeft, GridLayoutGroup::Axis::Horizontal,
       GridLayoutGroup::Constraint::FixedColumnCount, "0,0 1,0 0,1 1,1 0,2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    canvas_ = CanvasFixture::MakeCanvas();
    auto box = Container({320, 230});  // three 100 x 100 cells and spacing 10 fit across, two down
    auto grid = box->gameObject()->AddComponent<GridLayoutGroup>();
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->constraint = c.constraint;
    grid->spacing = {10, 10};
    // The preferred size of 5 must have no effect, as a grid gives its children the cell size; the
    // size check below confirms it.
    for (int i = 0; i < 5; ++i) Child(box, 5);
    StepFrames(1);
    std::string cells;
    for (int32_t i = 0; i < box->childCount(); ++i) {
      auto* r = dynamic_cast<RectTransform*>(box->GetChild(i).get());
      const float left = r->localPosition().x + r->rect().xMin() - box->rect().xMin();
      const float top = box->rect().yMax() - (r->localPosition().y + r->rect().yMax());
      // Cells repeat every 100 + 10 = 110, so the whole-number division turns an offset into a
      // cell index: 220 becomes 2. Offsets within a cell are lost by it.
      cells += (cells.empty() ? "" : " ") + std::to_string(static_cast<int>(left) / 110) + "," +
               std::to_string(static_cast<int>(top) / 110);
      EXPECT_EQ(r->rect().size(), Vector2(100, 100));
    }
    EXPECT_EQ(cells, c.cells);
  }
}

TEST_F(LayoutTest, LayoutElementsByPriorityAndTextAsAnElement) {
  auto box = Container({500, 40});
  auto go = GameObject::Create("Label");
  go->transform()->SetParent(box, false);
  auto text = go->AddComponent<Text>();
  text->SetFontSize(20);
  text->SetText("abcd");  // 40 wide
  auto& rt = *text->rectTransform();
  // The text is the one element that sets a width so far, so its value is taken as it is.
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 40);
  auto e = go->AddComponent<LayoutElement>();  // priority 1 beats the text's 0
  e->SetPreferredWidth(25);
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 25);
  // Now 25 and the text's 40 compete at the same priority.
  e->SetLayoutPriority(0);  // equal priorities: the larger
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 40);
  // The preferred width among the elements is still 40; GetPreferredSize raises it to the minimum
  // of 60.
  e->SetMinWidth(60);  // preferred is at least the minimum
  EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(rt), 60);
  // A disabled element is skipped, so its minimum of 60 no longer counts and the result is back at
  // 0.
  e->SetEnabled(false);
  EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(rt), 0);
}

// A graphic's change marks a layout only where there is one: a text under no group that
// controls nothing costs no rebuild, and one with a fitter still follows its text.
TEST_F(LayoutTest, AGraphicMarksALayoutOnlyWhereThereIsOne) {
  auto box = Container({500, 40});
  auto go = GameObject::Create("Label");
  go->transform()->SetParent(box, false);
  auto text = go->AddComponent<Text>();
  text->SetFontSize(20);
  StepFrames(1);
  UiSystem& ui = UiSystem::Get();
  // Taken after a frame, so that rebuilds caused by the setup are not counted against the text
  // change.
  const int64_t rebuilds = ui.layoutRebuilds();
  text->SetText("abcd");
  StepFrames(1);
  EXPECT_EQ(ui.layoutRebuilds(), rebuilds);

  auto fit = go->AddComponent<ContentSizeFitter>();
  fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  StepFrames(1);
  EXPECT_FLOAT_EQ(text->rectTransform()->rect().width, 40);
  text->SetText("abcdef");
  StepFrames(1);
  // Four letters came to 40, so six at the same font size come to 60; the fitter must follow
  // without being touched.
  EXPECT_FLOAT_EQ(text->rectTransform()->rect().width, 60);
}

}  // namespace
}  // namespace platform::engine
