// The base panel: the mainland title row with an exact text width, the keyboard lift, back and
// close through the stack, the layout hook by orientation, the overseas frame rule.

#include "accountsdk/ui/qv_base_view.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/keyboard.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/text_measurer.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using namespace platform::phone;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::Tap;
using testing_support::PanelStage;

// Exact widths for the texts a test names; everything else 0.
class TableMeasurer : public TextMeasurer {
 public:
  std::map<std::string, double> widths;
  Size Measure(const std::string& text, const Font& font, double, LineBreak) const override {
    auto it = widths.find(text);
    return {it == widths.end() ? 0 : it->second, font.LineHeight()};
  }
};

class Panel : public QVBaseView {
 public:
  const char* ClassName() const override { return "Panel"; }
  std::string hook;
  std::shared_ptr<TextField> field;
  void CreateViews() override {
    TitleLable()->SetText("账号登录");
    field = std::make_shared<TextField>(Rect{20, 100, 260, 40});
    AddSubview(field);
    AddKeyboardObserver();
  }
  void InterfacePortraitUpsideDown() override {
    hook = "portrait";
    SetFrame({0, 0, 350, 200});
  }
  void InterfacePortraitLandscape() override {
    hook = "landscape";
    SetFrame({0, 0, 350, 200});
  }
};

TEST(QVBaseViewTest, MainlandTitleRowIsCentredByTheMeasuredWidth) {
  PanelStage stage;
  TableMeasurer m;
  m.widths["账号登录"] = 88;
  SetTextMeasurer(&m);
  auto panel = QVBaseView::Create<Panel>();
  EXPECT_EQ(panel->BackButton()->Frame(), (Rect{0, 0, 50, 50}));
  EXPECT_EQ(panel->TitleImg()->Frame(), (Rect{(350 - (88 + 22)) / 2.0, 45, 17, 26}));
  EXPECT_EQ(panel->TitleLable()->Frame(), (Rect{120 + 17 + 5, 40, 88 + 20, 40}));
  EXPECT_EQ(Find(panel.get(), "Panel.title"), panel->TitleLable());
  EXPECT_EQ(panel->GetLayer().cornerRadius, 14);
  // The frame rule keeps the resting centre.
  EXPECT_EQ(panel->Center(), (Point{375 / 2.0, 667 / 2.0}));
  panel->SetCenter({10, 10});
  panel->SetFrame({0, 0, 300, 100});
  EXPECT_EQ(panel->Center(), panel->OriginCenterPoint());
  SetTextMeasurer(nullptr);
}

TEST(QVBaseViewTest, KeyboardLiftsTheFieldToTheMarginAboveTheKeyboard) {
  struct Case {
    const char* name;
    double width, height;
    double fieldY;  // in the panel, which is 200 high and centred
    int64_t tag;
    double keyboardHeight;
    double liftedCentreY;
  };
  const Case cases[] = {
      // 320 high: keyboard top 158, field at 160: lifted so the field is at 158 − 60.
      {"short screen", 568, 320, 100, 0, 162, 160 - 62},
      // 667 high: keyboard top 331, field at 333.5: to 331 − 90.
      {"tall screen", 375, 667, 100, 0, 336, 333.5 - 92.5},
      // Already 97.5 above the keyboard: stays.
      {"far enough", 375, 667, 0, 0, 336, 333.5},
      {"area tag 1001", 375, 667, 100, 1001, 336, 333.5},
      {"area tag 2001", 375, 667, 100, 2001, 336, 333.5},
      {"area tag 2006", 375, 667, 100, 2006, 336, 333.5},
      {"tag 2007 lifts", 375, 667, 100, 2007, 336, 333.5 - 92.5},
      {"no height", 375, 667, 100, 0, 0, 333.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelStage stage({.width = c.width, .height = c.height});
    Keyboard::SetAutoShow(false);
    auto panel = QVBaseView::Create<Panel>();
    stage.GetWindow().AddSubview(panel);
    panel->field->SetFrame({20, c.fieldY, 260, 40});
    panel->field->SetTag(c.tag);
    panel->BeginEditingTextField(*panel->field);
    Keyboard::Show({0, c.height - c.keyboardHeight, c.width, c.keyboardHeight});
    EXPECT_DOUBLE_EQ(panel->Center().y, c.liftedCentreY);
    Keyboard::Hide();
    EXPECT_EQ(panel->Center(), (Point{c.width / 2, c.height / 2}));
    EXPECT_FALSE(panel->IsShowKeyboard());
  }
}

TEST(QVBaseViewTest, SwitchingFieldsKeepsTheRestingCentre) {
  PanelStage stage;
  Keyboard::SetAutoShow(false);
  auto panel = QVBaseView::Create<Panel>();
  stage.GetWindow().AddSubview(panel);
  panel->BeginEditingTextField(*panel->field);
  Keyboard::Show({0, 331, 375, 336});
  Point lifted = panel->Center();
  ASSERT_LT(lifted.y, 333.5);
  panel->BeginEditingTextField(*panel->field);  // the next field, keyboard still up
  EXPECT_EQ(panel->OriginCenterPoint(), (Point{187.5, 333.5}));
  EXPECT_EQ(panel->CurrentCenterPoint(), lifted);
  Keyboard::Hide();
  EXPECT_EQ(panel->Center(), (Point{187.5, 333.5}));
}

TEST(QVBaseViewTest, BackPopsAndCloseEmptiesTheStack) {
  PanelStage stage;
  auto& stack = ViewManage::ShareInstance();
  auto first = QVBaseView::Create<Panel>();
  auto second = QVBaseView::Create<Panel>();
  stack.PushView(first);
  stack.PushView(second);
  stage.Pump();
  EXPECT_TRUE(first->Hidden());
  EXPECT_EQ(second->ViewManageController(), &stack);
  ASSERT_TRUE(Tap(second->BackButton()));
  stage.Pump();
  EXPECT_FALSE(first->Hidden());
  EXPECT_EQ(second->ViewManageController(), nullptr);
  EXPECT_EQ(second->Superview(), nullptr);
  // A mainland panel places its close button itself; here it is only tapped.
  ASSERT_TRUE(Tap(first->Closebutton()));
  stage.Pump();
  EXPECT_FALSE(stack.HasView());
  EXPECT_EQ(Find(nullptr, "ViewManage.backdrop"), nullptr);
  // Off the stack, back does nothing.
  first->BackButtonClick();
  stage.Pump();
}

TEST(QVBaseViewTest, TheHookFollowsTheStatusBarAndTheConfiguredOrientation) {
  struct Case {
    std::string configured;
    int32_t statusBar;
    std::string hook;
    std::string afterRotation;  // the status bar turned to the other form
  };
  const Case cases[] = {
      {"1", 1, "portrait", "landscape"},
      {"1", 3, "landscape", "portrait"},
      {"0", 1, "landscape", "landscape"},  // a landscape game does not re-lay: hook kept
      {"0", 4, "landscape", "landscape"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configured + " " + std::to_string(c.statusBar));
    PanelStage stage({.orientation = c.configured});
    Application::Shared().SetStatusBarOrientation(c.statusBar);
    auto panel = QVBaseView::Create<Panel>();
    EXPECT_EQ(panel->hook, c.hook);
    stage.Facade().log.Clear();
    Application::Shared().SetStatusBarOrientation(c.statusBar == 1 ? 4 : 1);
    EXPECT_EQ(panel->hook, c.afterRotation);
    // A re-lay first aligns the device with the status bar.
    bool relaid = c.configured != "0";
    EXPECT_EQ(stage.Facade().log.Operations().size(), relaid ? 1u : 0u);
  }
}

TEST(QVBaseViewTest, OverseasFrameRulePlacesTheContainerElements) {
  PanelStage stage({.chn = false});
  auto panel = QVBaseView::Create<Panel>();
  panel->SetFrame({0, 0, 335, 350});
  EXPECT_EQ(panel->BaseLayout()->Frame(), (Rect{0, 0, 335, 350}));
  EXPECT_EQ(panel->Subviews().front().get(), panel->BaseLayout());
  EXPECT_EQ(panel->BackView()->Frame(), (Rect{0, 0, 335, 140}));
  EXPECT_EQ(panel->QvBaseBackBtn()->Superview(), nullptr);
  EXPECT_DOUBLE_EQ(panel->TitleLable()->Frame().MinX(), 335 - 33.5 - 268);
  EXPECT_EQ(panel->TitleLable()->Frame().MinY(), 150);
  EXPECT_EQ(panel->TitleLable()->Frame().Height(), 30);
  EXPECT_EQ(panel->Closebutton()->Frame(), (Rect{335 - 36, 18, 18, 18}));
  EXPECT_EQ(panel->QvBackButton()->Frame(), (Rect{18, 18, 18, 18}));
  EXPECT_TRUE(panel->QvBackButton()->Hidden());
  EXPECT_EQ(panel->GetLayer().cornerRadius, 10);
  // The overseas rule does not move the panel back to its resting centre.
  panel->SetFrame({10, 20, 335, 350});
  EXPECT_EQ(panel->Frame().origin, (Point{10, 20}));
  EXPECT_NE(panel->Center(), panel->OriginCenterPoint());
}

}  // namespace
}  // namespace accountsdk
