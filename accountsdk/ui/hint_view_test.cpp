// The guest hint: the two types' layouts and buttons, the held result handed on only by going
// on as a guest, the upgrade replacing the stack.

#include "accountsdk/ui/hint_view.h"

#include <gtest/gtest.h>

#include "accountsdk/ui/view_manage.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using namespace platform::phone;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::IsOnScreen;
using platform::phone::testing_support::Tap;
using testing_support::PanelStage;
using testing_support::RecordingPanelFactory;

TEST(HintViewTest, TypesZeroAndOneLayOutTheirButtons) {
  struct Case {
    uint32_t type;
    Size card;
    double titleY;
    bool guestShown;
    Rect upgrade;
  };
  const Case cases[] = {
      {0, {350, 326}, 30, true, {195, 240, 125, 40}},
      {1, {350, 250}, 40, false, {100, 190, 150, 40}},
      {7, {350, 326}, 30, true, {195, 240, 125, 40}},  // another type reads as 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    PanelStage stage;
    auto hint = QVBaseView::Create<HintView>();
    hint->SetHintViewType(c.type);
    ViewManage::ShareInstance().PushView(hint);
    stage.Pump();
    EXPECT_EQ(hint->Frame().size, c.card);
    EXPECT_EQ(hint->TitleLable()->Frame().MinY(), c.titleY);
    EXPECT_EQ(hint->TitleImg()->Frame().MinY(), c.titleY + 5);
    EXPECT_EQ(hint->TitleLable()->Text(), "游客登录");
    EXPECT_EQ(hint->HintLable()->Frame(), (Rect{20, 80, 310, 130}));
    EXPECT_EQ(hint->HintLable()->Text(), HintView::HintText(c.type));
    EXPECT_EQ(IsOnScreen(Find(hint.get(), "HintView.guest")), c.guestShown);
    if (c.guestShown) {
      EXPECT_EQ(hint->UnGoBtn()->Frame(), (Rect{30, 240, 125, 40}));
    }
    EXPECT_EQ(hint->GoBtn()->Frame(), c.upgrade);
    EXPECT_TRUE(hint->BackButton()->Hidden());
  }
  EXPECT_NE(HintView::HintText(1).find("不允许使用游客模式"), std::string::npos);
  EXPECT_EQ(HintView::HintText(0).rfind("网游新规：\n       游客模式", 0), 0u);
}

TEST(HintViewTest, GoingOnAsAGuestClosesEverythingThenHandsTheResultOn) {
  PanelStage stage;
  auto& stack = ViewManage::ShareInstance();
  stack.PushView(QVBaseView::Create<HintView>());  // something beneath
  auto hint = QVBaseView::Create<HintView>();
  hint->SetDelegateCallback(&stage.Facade());
  hint->SetCallBackBean(R"({"status":"1","userName":"test_1"})");
  stack.PushView(hint);
  stage.Pump();
  ASSERT_TRUE(Tap(Find(hint.get(), "HintView.guest")));
  stage.Pump();
  EXPECT_FALSE(stack.HasView());
  auto calls = stage.Facade().log.Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().operation, "loginCallBack");
  EXPECT_EQ(calls.back().arguments, R"({"status":"1","userName":"test_1"})");
}

TEST(HintViewTest, UpgradingLeavesOnlyTheTemporaryAccountCentre) {
  PanelStage stage;
  RecordingPanelFactory factory;
  auto& stack = ViewManage::ShareInstance();
  stack.PushView(QVBaseView::Create<HintView>());
  auto hint = QVBaseView::Create<HintView>();
  hint->SetDelegateCallback(&stage.Facade());
  stack.PushView(hint);
  stage.Pump();
  ASSERT_TRUE(Tap(Find(hint.get(), "HintView.upgrade")));
  stage.Pump();
  EXPECT_EQ(factory.made, (std::vector<std::string>{"MakeTemporaryAccountCenterView"}));
  ASSERT_EQ(stack.GetViews().size(), 1u);
  EXPECT_STREQ(stack.GetViews()[0]->ClassName(), "MakeTemporaryAccountCenterView");
  EXPECT_EQ(stack.LogicalViews().size(), 1u);
  for (const auto& call : stage.Facade().log.Calls()) EXPECT_NE(call.operation, "loginCallBack");
}

TEST(HintViewTest, WithoutAFactoryTheUpgradeOpensNothing) {
  PanelStage stage;
  auto hint = QVBaseView::Create<HintView>();
  ViewManage::ShareInstance().PushView(hint);
  stage.Pump();
  hint->GoBtnClick();
  stage.Pump();
  EXPECT_EQ(ViewManage::ShareInstance().GetTopView(), hint.get());
}

}  // namespace
}  // namespace accountsdk
