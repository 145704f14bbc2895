// Toggles and groups, input fields, sliders, drop-downs, scroll rects and the canvas scaler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/core/application.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/dropdown.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/slider.h"
#include "platform/engine/ui/toggle.h"
#include "testing/engine_fixture/canvas_fixture.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace platform::engine {
namespace {

// Each test gets a fresh event system and canvas. Boxes are placed by a rect of x, y, width and
// height, and the tests pick their tap and touch points from those same numbers.
class ControlsTest : public EngineFixture {
 protected:
  void SetUp() override {
    CanvasFixture::MakeEventSystem();
    canvas_ = CanvasFixture::MakeCanvas();
  }
  template <class T>
  Ref<T> Make(const char* name, Rect r) {
    return CanvasFixture::AddBox(canvas_, name, r)->gameObject()->template AddComponent<T>();
  }
  Ref<Canvas> canvas_;
};

// Both handlers set their rate on off as well as on, so the last one to report decides. The result
// is right only if the toggle being switched off reports before the one switched on; the other
// order would leave the old rate.
TEST_F(ControlsTest, AFrameRatePairEndsAtTheToggleSwitchedOn) {
  auto group = GameObject::Create("Rates")->AddComponent<ToggleGroup>();
  auto t30 = Make<Toggle>("30", {0, 0, 100, 50});
  auto t60 = Make<Toggle>("60", {200, 0, 100, 50});
  std::vector<std::string> log;
  // Each handler applies its own rate on any change, as the settings panels do.
  t30->onValueChanged.AddListener([&](bool on) {
    log.push_back(std::string("30:") + (on ? "on" : "off"));
    Application::SetTargetFrameRate(30);
  });
  t60->onValueChanged.AddListener([&](bool on) {
    log.push_back(std::string("60:") + (on ? "on" : "off"));
    Application::SetTargetFrameRate(60);
  });
  t30->SetGroup(group);
  t60->SetGroup(group);
  t30->SetIsOn(true);
  EXPECT_EQ(Application::targetFrameRate(), 30);
  // Drops what the setup reported, so the next check sees only the switch from 30 to 60.
  log.clear();

  t60->SetIsOn(true);  // from code: the one switched off reports first
  EXPECT_EQ(log, (std::vector<std::string>{"30:off", "60:on"}));
  EXPECT_EQ(Application::targetFrameRate(), 60);
  EXPECT_FALSE(t30->isOn());

  log.clear();
  t60->SetIsOn(true);   // unchanged: nothing
  t60->SetIsOn(false);  // the group keeps one on
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(t60->isOn());

  // The centre of the first toggle's rect. A tap must give the same order of reports as SetIsOn
  // from code.
  Tap({50, 25});  // a tap on the 30 toggle
  EXPECT_EQ(log, (std::vector<std::string>{"60:off", "30:on"}));
  EXPECT_EQ(Application::targetFrameRate(), 30);

  log.clear();
  // Silent for the listeners only: the group still switches the other toggle off.
  t60->SetIsOnWithoutNotify(true);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(t30->isOn());
  // With this set, the group lets its last toggle go off, which it refused above.
  group->allowSwitchOff = true;
  t60->SetIsOn(false);
  EXPECT_TRUE(group->ActiveToggles().empty());
}

// The limit is in UTF-16 units while the strings here are UTF-8, so the face is four bytes but
// counts as two units.
TEST_F(ControlsTest, TheCharacterLimitCountsUtf16UnitsAndNeverSplitsAPair) {
  const std::string face = "\xF0\x9F\x98\x80";  // U+1F600: two UTF-16 units
  auto field = Make<InputField>("Name", {0, 0, 300, 60});
  std::vector<std::string> ended;
  field->onEndEdit.AddListener([&](const std::string& t) { ended.push_back(t); });
  field->SetCharacterLimit(3);
  field->Select();
  ASSERT_TRUE(field->isFocused());

  // A refused character is skipped and does not end the input: "ab" takes two units, the face does
  // not fit, and "c" still takes the third.
  engine().input().TypeText("ab" + face + "c");
  StepFrames(1);
  EXPECT_EQ(field->text(), "abc");  // the face would take units 3 and 4: refused

  field->SetText("a" + face + "b");  // cut to three units: "a" and the whole face
  EXPECT_EQ(field->text(), "a" + face);
  // Lowering the limit cuts the text already there. The second unit would be half of the face, so
  // the whole face goes and one unit remains.
  field->SetCharacterLimit(2);
  EXPECT_EQ(field->text(), "a");

  // Zero means no limit: the three units set next would not fit under the limit of 2.
  field->SetCharacterLimit(0);
  field->SetText("x" + face);
  PressKey(KeyCode::Backspace);  // the whole face goes
  EXPECT_EQ(field->text(), "x");
  // Return ends the edit, reports the final text and drops the focus. The single entry in ended
  // also shows that SetText and the limit changes reported no end of edit.
  PressKey(KeyCode::Return);
  EXPECT_EQ(ended, std::vector<std::string>{"x"});
  EXPECT_FALSE(field->isFocused());

  auto digits = Make<InputField>("Count", {0, 100, 300, 60});
  digits->contentType = InputField::ContentType::IntegerNumber;
  digits->Select();
  // A minus counts only at the front: the letter and the trailing minus are dropped, the digits
  // around them stay.
  engine().input().TypeText("-12a3-");
  StepFrames(1);
  EXPECT_EQ(digits->text(), "-123");
}

// Whole numbers round halves to the even neighbour, so 2.5 gives 2 where rounding up would give 3,
// while 3.5 gives 4. Values outside the range end at 10 or 0.
TEST_F(ControlsTest, SlidersClampRoundHalvesToEvenAndReportChangesOnly) {
  auto slider = Make<Slider>("Volume", {0, 0, 1000, 40});
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  slider->SetWholeNumbers(true);
  slider->SetMaxValue(10);
  struct Step {
    float set;
    float value;
  };
  for (const Step& s : {Step{2.5f, 2}, Step{3.5f, 4}, Step{4.4f, 4}, Step{12, 10}, Step{-3, 0}}) {
    slider->SetValue(s.set);
    EXPECT_EQ(slider->value(), s.value) << s.set;
  }
  // Five calls, four reports: listeners get the value after rounding and clamping, and only when
  // that differs from the one before.
  EXPECT_EQ(seen, (std::vector<float>{2, 4, 10, 0}));  // 4.4 gave 4 again: no report
  slider->SetValueWithoutNotify(7);
  EXPECT_EQ(seen.size(), 4u);
  // 305 of 1000 pixels on a range of 0 to 10 is 3.05, rounded to 3.
  Tap({305, 20});  // 30.5% along the rect
  EXPECT_EQ(slider->value(), 3);
}

// Three options in two calls make index 2 the last, so 7 is clamped to 2 and the caption shows the
// third text.
TEST_F(ControlsTest, DropdownsClampTheirValueAndShowTheChoice) {
  auto dd = Make<Dropdown>("Sizes", {0, 0, 300, 50});
  auto label = GameObject::Create("Label")->AddComponent<Text>();
  dd->captionText = label;
  std::vector<int32_t> seen;
  dd->onValueChanged.AddListener([&](int32_t v) { seen.push_back(v); });
  dd->AddOptions(std::vector<std::string>{"640x360", "800x600"});
  dd->AddOptions(std::vector<std::string>{"1024x768"});  // appended
  dd->SetValue(7);
  EXPECT_EQ(dd->value(), 2);
  EXPECT_EQ(label->text(), "1024x768");
  // The silent set already moves the value to 0, so the SetValue after it changes nothing and
  // reports nothing. The caption follows all the same.
  dd->SetValueWithoutNotify(0);
  dd->SetValue(0);
  EXPECT_EQ(seen, std::vector<int32_t>{2});
  EXPECT_EQ(label->text(), "640x360");
}

// The content is 400 high in a view of 100, so it can travel 300: y is -300 at position 1, -150 at
// 0.5 and 0 at position 0.
TEST_F(ControlsTest, ScrollRectNormalizedPositionAndDragging) {
  auto viewport = CanvasFixture::AddBox(canvas_, "View", {0, 0, 200, 100});
  auto scroll = viewport->gameObject()->AddComponent<ScrollRect>();
  auto content = CanvasFixture::AddBox(viewport, "Content", {0, -300, 200, 400});
  scroll->content = content->rectTransform();
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  // Without inertia the content stays where the drag leaves it, so the exact positions below hold
  // after the release.
  scroll->inertia = false;
  // The content's top meets the view's top: the view shows the top (1).
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_FLOAT_EQ(content->rectTransform()->anchoredPosition().y, 0.0f);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content->rectTransform()->anchoredPosition().y, -150.0f);

  // Dragging up by 40 moves the content up by 40 (counted from where the drag began, past the
  // threshold); clamped at the end.
  engine().input().TouchBegin(0, {100, 50});
  StepFrames(1);
  // This move only gets past the drag threshold. The content follows from 65 on, so 105 moves it
  // by 40, from -150 to -110. Each touch event has its own frame, which keeps the two moves apart.
  engine().input().TouchMove(0, {100, 65});
  StepFrames(1);
  engine().input().TouchMove(0, {100, 105});
  StepFrames(1);
  engine().input().TouchEnd(0);
  StepFrames(1);
  EXPECT_FLOAT_EQ(content->rectTransform()->anchoredPosition().y, -110.0f);
  engine().input().TouchBegin(0, {100, 10});
  StepFrames(1);
  engine().input().TouchMove(0, {100, 25});
  StepFrames(1);
  // 475 past the drag's start would put the content at 365; it stops at 0, the bottom of the list.
  engine().input().TouchMove(0, {100, 500});
  StepFrames(1);
  EXPECT_FLOAT_EQ(content->rectTransform()->anchoredPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

// The width ratio is 2048/1920, about 1.067, and the height ratio 1536/1080, about 1.422. Match 0
// takes the first and 1 the second; Expand and Shrink pick the smaller and the larger whatever the
// match is.
TEST_F(ControlsTest, TheCanvasScalerFactor) {
  struct Case {
    float w, h, rw, rh, match;
    CanvasScaler::ScreenMatchMode mode;
    float factor;
  };
  const Case cases[] = {
      {2048, 1536, 1024, 768, 0, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 2.0f},
      {2048, 1536, 1920, 1080, 0, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
       2048.0f / 1920},
      {2048, 1536, 1920, 1080, 1, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight,
       1536.0f / 1080},
      // 2^((log2(1.0667) + log2(1.4222)) / 2): the geometric mean of the two ratios.
      {2048, 1536, 1920, 1080, 0.5f, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1.2316757f},
      {2048, 1536, 1920, 1080, 0, CanvasScaler::ScreenMatchMode::Expand, 2048.0f / 1920},
      {2048, 1536, 1920, 1080, 0, CanvasScaler::ScreenMatchMode::Shrink, 1536.0f / 1080},
  };
  // The scaler has to sit on the canvas's own object, where Canvas::scaleFactor looks for it.
  auto scaler = canvas_->gameObject()->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  for (const Case& c : cases) {
    scaler->referenceResolution = {c.rw, c.rh};
    scaler->matchWidthOrHeight = c.match;
    scaler->screenMatchMode = c.mode;
    // The 264 dots per inch play no part in ScaleWithScreenSize.
    EXPECT_NEAR(scaler->ComputeScaleFactor(c.w, c.h, 264), c.factor, 1e-5f);
  }
  // The root canvas follows the screen at that factor.
  scaler->referenceResolution = {1024, 768};
  scaler->matchWidthOrHeight = 0;
  scaler->screenMatchMode = CanvasScaler::ScreenMatchMode::MatchWidthOrHeight;
  // The canvas is placed again during the frame, so the new settings show only after it.
  StepFrames(1);
  auto rt = canvas_->gameObject()->GetComponent<RectTransform>();
  EXPECT_EQ(rt->rect().size(), Vector2(1024, 768));
  EXPECT_EQ(rt->localScale(), Vector3(2, 2, 2));
  // The screen now equals the reference size, so both ratios are 1 and the scale drops from 2 to
  // 1.
  engine().screen().Resize(1024, 768);
  StepFrames(1);
  EXPECT_EQ(rt->localScale(), Vector3(1, 1, 1));
}

}  // namespace
}  // namespace platform::engine
