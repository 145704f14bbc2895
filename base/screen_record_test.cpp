// The screen record's JSON form (what a test process reads back from the game) and its queries.
#include "base/screen_record.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace base {
namespace {

// Builds the two-element record the tests below share: a panel with neither text nor control, and
// a label that carries both. Each call returns a fresh record, so a test may change its own
// freely.
ScreenRecord Sample() {
  ScreenRecord r;
  r.frame = 42;
  r.width = 1280;
  r.height = 720;
  r.scene = "Menu";
  ScreenElement panel;
  panel.layer = "engine";
  panel.id = 7;
  panel.path = "Canvas/Panel";
  panel.scene = "Menu";
  panel.kind = "Image";
  panel.rect = {10, 20, 300, 200};
  panel.visible = panel.rect;
  panel.color = {20, 30, 40, 255};
  // The label starts as a copy of the panel, so whatever is not set again below, such as its layer
  // and scene, is the panel's.
  ScreenElement label = panel;
  label.id = 8;
  label.path = "Canvas/Panel/Start";
  label.kind = "Text";
  // An index into `elements`: 0 is the panel, which must come before the label in the list.
  label.parent = 0;
  label.rect = {20, 30, 100, 40};
  // 60 wide where `rect` is 100, so a form that mixed up the two rectangles would not compare
  // equal.
  label.visible = {20, 30, 60, 40};
  label.color = {255, 255, 255, 128};
  label.text = ScreenText{"Start \xE6\xB8\xB8\xE6\x88\x8F", 18.5f, {25, 32, 90, 20}, true};
  label.control = ScreenControl{"button", 9, "Canvas/Panel/Start", true};
  label.reachable = true;
  r.elements = {panel, label};
  return r;
}

TEST(ScreenRecordTest, ItsJsonFormReadsBackTheSame) {
  const ScreenRecord r = Sample();
  const ScreenRecord back = ScreenRecord::FromJson(r.ToJson());
  EXPECT_EQ(back.frame, 42);
  EXPECT_EQ(back.scene, "Menu");
  ASSERT_EQ(back.elements.size(), 2u);
  const ScreenElement& label = back.elements[1];
  EXPECT_EQ(label.path, "Canvas/Panel/Start");
  EXPECT_EQ(label.parent, 0);
  EXPECT_EQ(label.rect, r.elements[1].rect);
  EXPECT_EQ(label.visible, r.elements[1].visible);
  EXPECT_EQ(label.color, r.elements[1].color);
  // ASSERT stops the test here, because the lines below dereference the optional.
  ASSERT_TRUE(label.text);
  EXPECT_EQ(label.text->value, r.elements[1].text->value);
  EXPECT_FLOAT_EQ(label.text->fontPixels, 18.5f);
  EXPECT_EQ(label.control, r.elements[1].control);
  EXPECT_TRUE(label.reachable);
  EXPECT_FALSE(back.elements[0].text);
  EXPECT_FALSE(back.elements[0].control);
  // A scrolling page says so; a plain text does not.
  EXPECT_FALSE(label.text->scrolls);
  ScreenRecord page = r;
  page.elements[1].text->scrolls = true;
  EXPECT_TRUE(ScreenRecord::FromJson(page.ToJson()).elements[1].text->scrolls);
  // The laid-out lines come back in their order, and a text laid out in none has none.
  EXPECT_TRUE(label.text->lines.empty());
  ScreenRecord wrapped = r;
  wrapped.elements[1].text->lines = {"Start", "\xE6\xB8\xB8\xE6\x88\x8F"};
  EXPECT_EQ(ScreenRecord::FromJson(wrapped.ToJson()).elements[1].text->lines,
            wrapped.elements[1].text->lines);
  // The views come back when the record has them, and a record without has none.
  EXPECT_TRUE(back.views.empty());
  ScreenRecord withViews = r;
  withViews.views = {"Button", "UI/Popups/GlobalPopup"};
  EXPECT_EQ(ScreenRecord::FromJson(withViews.ToJson()).views, withViews.views);
}

TEST(ScreenRecordTest, TextThatIsNotARecordIsRefused) {
  const std::string good = Sample().ToJson();
  // Damages the first match of `from` in a valid record, so that each case differs from good JSON
  // in one place. If the text is not found, find gives npos and replace throws std::out_of_range:
  // a change in the written form fails the test instead of leaving a case undamaged.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string s = good;
    s.replace(s.find(from), from.size(), to);
    return s;
  };
  const std::string cases[] = {
      "",
      "[]",
      "{\"frame\": 1}",
      replaced("\"parent\":0", "\"parent\":1"),  // not an earlier element
      replaced("\"parent\":0", "\"parent\":-2"),
      replaced("[20,30,40,255]", "[20,30,40,256]"),
      replaced("\"width\":1280", "\"width\":1e300"),
      replaced("\"rect\":[10.0,20.0,300.0,200.0]", "\"rect\":[10,20,300]"),
      good.substr(0, good.size() / 2),
      replaced("\"frame\":42", "\"views\":\"Button\",\"frame\":42"),
      replaced("\"frame\":42", "\"views\":[7],\"frame\":42"),
      replaced("\"fits\":true", "\"fits\":true,\"lines\":\"Start\""),
      replaced("\"fits\":true", "\"fits\":true,\"lines\":[\"Start\",1]"),
  };
  // Parse errors, wrong shapes and numbers out of range must all surface as the one exception
  // type, so that a caller has a single failure to catch.
  for (const std::string& c : cases) {
    SCOPED_TRACE(c.substr(0, 80));
    EXPECT_THROW(ScreenRecord::FromJson(c), std::invalid_argument);
  }
}

TEST(ScreenRecordTest, FindingTextSkipsWhatDoesNotShow) {
  ScreenRecord r = Sample();
  // Compares addresses: the query returns a pointer into `elements`, not a copy, so it is good
  // only while that vector is left as it is.
  EXPECT_EQ(r.FindTextContaining("Start"), &r.elements[1]);
  // An empty visible rectangle alone hides the label, though its text and `rect` are unchanged.
  r.elements[1].visible = {};
  EXPECT_EQ(r.FindTextContaining("Start"), nullptr);
  EXPECT_TRUE(r.FindAllText("Start").empty());
}

TEST(ScreenRecordTest, RectanglesMeetJoinAndEnclose) {
  const ScreenRect a{0, 0, 10, 10};
  const ScreenRect b{5, 5, 10, 10};
  // Rectangles are x, y, width, height: a spans 0 to 10 and b 5 to 15 on both axes, so they share
  // 5 to 10, which is 5 wide and 5 high.
  EXPECT_EQ(a.Intersection(b), (ScreenRect{5, 5, 5, 5}));
  EXPECT_TRUE(a.Intersection({20, 20, 5, 5}).Empty());
  EXPECT_EQ(a.Union(b), (ScreenRect{0, 0, 15, 15}));
  // An empty rectangle adds nothing to a union.
  EXPECT_EQ(a.Union({}), a);
  // Spans 1 to 10 and so touches a's far edges: a shared edge still counts as enclosed.
  EXPECT_TRUE(a.Encloses({1, 1, 9, 9}));
  EXPECT_FALSE(a.Encloses(b));
  // Sticks out by 0.5 on the left, exactly the slack given, so the limit itself is accepted.
  EXPECT_TRUE(a.Encloses({-0.5f, 0, 10, 10}, 0.5f));
}

}  // namespace
}  // namespace base
