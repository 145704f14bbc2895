// Toasts, alerts and the loading layer in both regions, the overseas pop-up's buttons and
// sizes, and the notice outlet.

#include "accountsdk/ui/qv_alert_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/ui/f_base_pop_up_view.h"
#include "accountsdk/ui/qv_loading_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/activity_indicator.h"
#include "platform/phone/application.h"
#include "platform/phone/main_run_loop.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using namespace platform::phone;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::FindAll;
using platform::phone::testing_support::Tap;
using platform::phone::testing_support::TapAlert;
using platform::phone::testing_support::TopAlert;
using testing_support::PanelStage;

TEST(QVAlertViewTest, AToastClosesUnanimatedAfterItsTimeInBothRegions) {
  // The region must make no difference here: a toast carries a time, and only untimed alerts
  // become the overseas pop-up.
  for (bool chn : {true, false}) {
    SCOPED_TRACE(chn);
    PanelStage stage({.chn = chn});
    QVAlertView::ShowAlter("用户取消登录", 1.5f);
    EXPECT_EQ(TopAlert(), nullptr);  // on the main queue
    stage.Pump();
    AlertController* toast = TopAlert();
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->Title(), "用户取消登录");
    EXPECT_FALSE(toast->Message().has_value());
    EXPECT_TRUE(toast->Actions().empty());
    // The toast's time starts when the pump builds it, not at the call. After 1.4 of the 1.5
    // seconds it still has to be there; another 0.1 reaches the end.
    MainRunLoop::Shared().AdvanceClock(1.4);
    EXPECT_NE(TopAlert(), nullptr);
    MainRunLoop::Shared().AdvanceClock(0.1);
    EXPECT_EQ(TopAlert(), nullptr);
    // Checked with no further pump, so an animated dismissal that was still running would show up
    // here.
    EXPECT_EQ(stage.Game().Presented(), nullptr);
  }
}

TEST(QVAlertViewTest, MainlandAlertHasTheButtonsInListOrder) {
  PanelStage stage;
  std::vector<std::string> pressed;
  auto record = [&](const std::string& title) { pressed.push_back(title); };
  // isQuit is false, yet the system alert below closes on the press: the flag has no effect on
  // this path.
  QVAlertView::ShareInstance().ShowAlertTitle("提示", "确定退出？",
                                              {{"取消", record}, {"确定", record}}, false);
  stage.Pump();
  AlertController* alert = TopAlert();
  ASSERT_NE(alert, nullptr);
  ASSERT_EQ(alert->Actions().size(), 2u);
  EXPECT_EQ(alert->Actions()[0].title, "取消");
  EXPECT_EQ(alert->Actions()[1].title, "确定");
  EXPECT_TRUE(TapAlert("确定"));
  // The action gets the title of its own button, so one recorder can serve both and still tell
  // which was pressed.
  EXPECT_EQ(pressed, (std::vector<std::string>{"确定"}));
  EXPECT_EQ(TopAlert(), nullptr);
}

TEST(QVAlertViewTest, OverseasAlertIsThePopUpPanelAndIsQuitDecidesWhetherItCloses) {
  for (bool isQuit : {true, false}) {
    SCOPED_TRACE(isQuit);
    PanelStage stage({.chn = false});
    std::vector<std::string> pressed;
    auto record = [&](const std::string& title) { pressed.push_back(title); };
    QVAlertView::ShareInstance().ShowAlertTitle("Tips", "Retry?", {{"A", record}, {"B", record}},
                                                isQuit);
    stage.Pump();  // builds the pop-up and pushes it
    stage.Pump();  // the stack puts it on screen
    EXPECT_EQ(TopAlert(), nullptr);
    // The cast doubles as a check of the kind of panel on top: another class gives null and stops
    // the test.
    auto* popUp = dynamic_cast<FBasePopUpView*>(ViewManage::ShareInstance().GetTopView());
    ASSERT_NE(popUp, nullptr);
    ASSERT_EQ(popUp->ArrayBtn().size(), 2u);
    ASSERT_TRUE(Tap(popUp->ArrayBtn()[1].get()));
    stage.Pump();
    EXPECT_EQ(pressed, (std::vector<std::string>{"B"}));
    // The press is reported in both rounds, but only isQuit true takes the panel off the stack.
    // With false the pop-up stays.
    EXPECT_EQ(ViewManage::ShareInstance().HasView(), !isQuit);
  }
}

TEST(QVAlertViewTest, TheBackButtonFlagAppliesToTheNextPopUpAndItsBackResetsIt) {
  PanelStage stage({.chn = false});
  QVAlertView::ShareInstance().ShowAlertTitle("Tips", "Retry?", {{"OK", nullptr}}, true);
  QVAlertView::ShareInstance().SetIsShowBackBtn(true);  // right after the call: still applies
  // The first pump runs the queued block, which reads the flag set above; the second brings the
  // pushed panel on screen.
  stage.Pump();
  stage.Pump();
  auto* popUp = dynamic_cast<FBasePopUpView*>(ViewManage::ShareInstance().GetTopView());
  ASSERT_NE(popUp, nullptr);
  EXPECT_FALSE(popUp->QvBackButton()->Hidden());
  ASSERT_TRUE(Tap(popUp->QvBackButton()));
  stage.Pump();
  // The flag belongs to the shared instance, so without this reset every later pop-up would show a
  // back button too.
  EXPECT_FALSE(QVAlertView::ShareInstance().IsShowBackBtn());
  EXPECT_FALSE(ViewManage::ShareInstance().HasView());
}

TEST(QVAlertViewTest, PopUpCardSizesByScreenAndOrientation) {
  struct Case {
    const char* name;
    double width, height;
    int32_t statusBar;
    int actions;
    // Only the size of the card is compared; its origin is not checked.
    Rect card;
    Rect first;   // the first action's button, in the container
    Rect second;  // empty when there is none
  };
  // Titles and messages measure 0 wide; the message is 88 high under a 30-high title at 150.
  const Case cases[] = {
      {"portrait one", 375, 667, 1, 1, {0, 0, 335, 350}, {25, 293, 285, 40}, {}},
      {"portrait two",
       375,
       667,
       1,
       2,
       {0, 0, 335, 350},
       {335 - 25 - 127.3, 293, 127.3, 40},
       {25, 293, 127.3, 40}},
      // 812 wide: w 609, side band s 182, content c 427; title 20 + 25, message 20 below, 50.
      {"landscape one", 812, 375, 3, 1, {0, 0, 609, 260}, {295, 150, 201, 45}, {}},
      {"landscape two",
       812,
       375,
       4,
       2,
       {0, 0, 609, 260},
       {609 - 30 - 168, 150, 168, 45},
       {212, 150, 168, 45}},
  };
  // The portrait card leaves 20 on each side of the 375-wide screen, and its message ends at 150 +
  // 30 + 88 = 268, 25 above the buttons at 293. With two actions the first one stands on the
  // right, at 335 - 25 - 127.3 = 182.7, and the second on the left at 25. In landscape a single
  // button is centred in the content: 182 + (427 - 201) / 2 = 295. Two buttons keep 30 from its
  // edges: 182 + 30 = 212 on the left and 609 - 30 - 168 = 411 on the right.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelStage stage({.chn = false, .width = c.width, .height = c.height});
    // This has to come before Make, because the pop-up is measured without a pump and so takes its
    // layout while it is being made. Both 3 and 4 give the landscape card.
    Application::Shared().SetStatusBarOrientation(c.statusBar);
    std::vector<QVAlerActionContent> actions;
    for (int i = 0; i < c.actions; ++i) actions.push_back({"B" + std::to_string(i), nullptr});
    auto popUp = FBasePopUpView::Make("Tips", "Message", actions);
    EXPECT_EQ(popUp->Frame().size, c.card.size);
    const auto& buttons = popUp->ArrayBtn();
    ASSERT_EQ(buttons.size(), static_cast<std::size_t>(c.actions));
    // Positions and widths built on 127.3 have no exact binary form, hence the tolerance; the
    // whole-number heights and tops are compared exactly.
    EXPECT_NEAR(buttons[0]->Frame().MinX(), c.first.MinX(), 1e-9);
    EXPECT_EQ(buttons[0]->Frame().MinY(), c.first.MinY());
    EXPECT_NEAR(buttons[0]->Frame().Width(), c.first.Width(), 1e-9);
    EXPECT_EQ(buttons[0]->Frame().Height(), c.first.Height());
    if (c.actions == 2) {
      EXPECT_NEAR(buttons[1]->Frame().MinX(), c.second.MinX(), 1e-9);
      EXPECT_NEAR(buttons[1]->Frame().Width(), c.second.Width(), 1e-9);
      // Two buttons share one row, so the second top is held against the first.
      EXPECT_EQ(buttons[1]->Frame().MinY(), c.first.MinY());
    }
    EXPECT_TRUE(popUp->Closebutton()->Hidden());
  }
}

TEST(QVAlertViewTest, ThreeActionsMakeButtonsThatAreNotPlaced) {
  PanelStage stage({.chn = false});
  auto popUp =
      FBasePopUpView::Make("Tips", "Message", {{"A", nullptr}, {"B", nullptr}, {"C", nullptr}});
  // Buttons are made for any of the three actions, but the layout places one or two. With three
  // they exist in the list and have no parent view.
  ASSERT_EQ(popUp->ArrayBtn().size(), 3u);
  for (const auto& b : popUp->ArrayBtn()) EXPECT_EQ(b->Superview(), nullptr);
}

TEST(QVLoadingViewTest, EachShowAddsALayerAndEachHideRemovesOne) {
  PanelStage stage;
  QVLoadingView::ShowLoadingView("loading...");
  QVLoadingView::ShowLoadingView("loading...");
  // Two shows and one hide are issued before the pump, so the count below is what the calls leave
  // behind together: 2 - 1 = 1.
  QVLoadingView::HiddenLoadingView();
  stage.Pump();
  int layers = 0;
  // Layers are counted by tag, since stacked ones share the same identifier and a search by name
  // would not tell one from two.
  for (auto& v : stage.Game().GetView()->Subviews()) {
    if (v->Tag() == QVLoadingView::kTag) ++layers;
  }
  EXPECT_EQ(layers, 1);
  // The layer takes the taps meant for the game.
  EXPECT_TRUE(platform::phone::testing_support::TapAt(stage.GetWindow(), {10, 10}));
  QVLoadingView::HiddenLoadingView();
  QVLoadingView::HiddenLoadingView();  // nothing left: nothing happens
  stage.Pump();
  EXPECT_EQ(Find(nullptr, "QVLoadingView.layer"), nullptr);
}

TEST(QVLoadingViewTest, ALandscapeGameGetsLongSideByShortSideInPortrait) {
  // Orientation "0" marks a landscape game, while the stage's screen stays upright.
  PanelStage stage({.orientation = "0"});
  QVLoadingView::ShowLoadingView("loading...");
  stage.Pump();
  View* layer = Find(nullptr, "QVLoadingView.layer");
  ASSERT_NE(layer, nullptr);
  // The long side becomes the width although the screen is still portrait, so the layer is 667 by
  // 375. The indicator sits 20 above its middle: 667 / 2 = 333.5 and 375 / 2 - 20 = 167.5.
  EXPECT_EQ(layer->Frame(), (Rect{0, 0, 667, 375}));
  EXPECT_EQ(Find(layer, "QVLoadingView.indicator")->Center(), (Point{333.5, 187.5 - 20}));
  EXPECT_EQ(FindAll<ActivityIndicator>(layer).front()->IsAnimating(), true);
}

TEST(QVAlertViewTest, TheNoticeOutletShowsToastsAndTheLoadingLayer) {
  PanelStage stage;
  QVAlertView::InstallAsNotice();
  // These calls know nothing of QVAlertView; they reach it only because it was installed just
  // above.
  SdkNotice::Toast("网络问题，请重新尝试！404", 2);
  SdkNotice::ShowLoading("loading...");
  stage.Pump();
  ASSERT_NE(TopAlert(), nullptr);
  EXPECT_EQ(TopAlert()->Title(), "网络问题，请重新尝试！404");
  EXPECT_NE(Find(nullptr, "QVLoadingView.layer"), nullptr);
  SdkNotice::HideLoading();
  stage.Pump();
  EXPECT_EQ(Find(nullptr, "QVLoadingView.layer"), nullptr);
  // The outlet is set for the whole process, so it is cleared here to keep later tests from
  // reaching this one's choice.
  SdkNotice::Install(nullptr);
}

}  // namespace
}  // namespace accountsdk
