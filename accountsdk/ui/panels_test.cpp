// The help, contact and log panels and the permission row.

#include <gtest/gtest.h>

#include <memory>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/ui/contact_gm_view.h"
#include "accountsdk/ui/help_view.h"
#include "accountsdk/ui/info_cell.h"
#include "accountsdk/ui/log_view.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/vendors/registry.h"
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

// A panel made with 1 drops the service button and spreads the other two; 2, 0 and 3 give one and
// the same three-button row.
TEST(HelpViewTest, TheButtonsByWhoOpenedThePanel) {
  struct Case {
    int32_t from;
    bool service;
    double license, privacy;
  };
  // The x values follow from the 350-wide panel and 65-wide buttons. With two buttons the row runs
  // from 73 to 211 + 65 = 276, which leaves 74 on the right. With three it starts at 46, and the
  // next ones stand at 150 and 253.
  const Case cases[] = {
      {1, false, 73, 211}, {2, true, 150, 253}, {0, true, 150, 253}, {3, true, 150, 253}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    PanelStage stage;
    auto help = HelpView::Make(c.from);
    ViewManage::ShareInstance().PushView(help);
    stage.Pump();
    EXPECT_EQ(help->Frame().size, (Size{350, 200}));
    EXPECT_EQ(IsOnScreen(Find(help.get(), "HelpView.help")), c.service);
    // Without the service button there is no place to check, so its frame is compared only in the
    // cases that show it.
    if (c.service) {
      EXPECT_EQ(help->HelpBtn()->Frame(), (Rect{46, 80, 65, 77}));
    }
    EXPECT_EQ(help->LicenseBtn()->Frame(), (Rect{c.license, 80, 65, 77}));
    EXPECT_EQ(help->PrivacyBtn()->Frame(), (Rect{c.privacy, 80, 65, 77}));
    EXPECT_TRUE(help->TitleLable()->Hidden());
  }
}

TEST(HelpViewTest, AgreementButtonsOpenTheAgreementPanel) {
  PanelStage stage;
  // Nothing hands the factory to the panel, so its construction is what puts it in place. It has
  // to stand before the tap that asks for an agreement panel.
  RecordingPanelFactory factory;
  auto help = HelpView::Make(2);
  ViewManage::ShareInstance().PushView(help);
  stage.Pump();
  ASSERT_TRUE(Tap(Find(help.get(), "HelpView.license")));
  stage.Pump();
  ASSERT_EQ(factory.made.size(), 1u);
  EXPECT_EQ(factory.arguments[0], (Value{1, 3, "license"}));
  EXPECT_STREQ(ViewManage::ShareInstance().GetTopView()->ClassName(), "MakeShowProtocolView");
  // The agreement panel is on top by now, so the handler is called directly instead of through a
  // tap. No pump follows, because the factory has to be asked within the click itself.
  help->PrivacyBtnClick();
  EXPECT_EQ(factory.arguments[1], (Value{1, 2, "privacy"}));
}

TEST(HelpViewTest, TheHelpButtonAndTheConflictTipReportToAnalytics) {
  PanelStage stage;
  platform::vendors::RecordingAnalyticsClient analytics;
  platform::vendors::Registry::Get().InstallForTesting(&analytics);
  // Both events depend on this setting, so it is made before either panel exists.
  QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
      [](QVSDKConfigModel& c) { c.isReportTALog = "1"; });
  auto help = HelpView::Make(2);
  ViewManage::ShareInstance().PushView(help);
  stage.Pump();
  ASSERT_TRUE(Tap(Find(help.get(), "HelpView.help")));
  stage.Pump();
  // Nothing is tapped on this panel: making and showing it has to be enough to report the second
  // event.
  auto conflict = TipsView::Make(9, "+86 13800138000");
  ViewManage::ShareInstance().PushView(conflict);
  stage.Pump();
  // The calls are copied and the client is taken out before the assertions below. A failing ASSERT
  // returns from the test at once, and the registry would then keep a pointer to a destroyed
  // local.
  const auto tracked = analytics.Calls("track");
  // The cast gives the null pointer a type, which tells the registry what kind of client to
  // remove.
  platform::vendors::Registry::Get().InstallForTesting(
      static_cast<platform::vendors::AnalyticsClient*>(nullptr));
  ASSERT_EQ(tracked.size(), 2u);
  EXPECT_EQ(tracked[0].arguments["event"], "help_service");
  EXPECT_EQ(tracked[0].arguments["properties"]["help_service_action"], 8);
  EXPECT_EQ(tracked[1].arguments["event"], "risk_remind");
  EXPECT_EQ(tracked[1].arguments["properties"]["risk_remind_action"], 1);
}

TEST(ContactGMViewTest, TheTenthTapShowsTheHintAcrossPanels) {
  PanelStage stage;
  // The tap count outlives a panel, so taps left over from another test would bring the hint up
  // early.
  ContactGMView::ResetTapsForTesting();
  auto first = QVBaseView::Create<ContactGMView>();
  ViewManage::ShareInstance().PushView(first);
  stage.Pump();
  View* icon = Find(first.get(), "ContactGMView.icon");
  for (int i = 0; i < 9; ++i) ASSERT_TRUE(Tap(icon));
  EXPECT_TRUE(first->HiddenLabel()->Hidden());
  ASSERT_TRUE(Tap(icon));
  EXPECT_FALSE(first->HiddenLabel()->Hidden());
  EXPECT_EQ(first->HiddenLabel()->Text(), "请拨打电话联系客服");
  // The counter is shared: five taps here and five in a new panel reveal it there.
  for (int i = 0; i < 5; ++i) first->TapGesture();
  auto second = QVBaseView::Create<ContactGMView>();
  // The tenth tap above closed one round of ten. Five taps on the first panel and four here make
  // nine of the next round, so the hint stays hidden until one more tap.
  for (int i = 0; i < 4; ++i) second->TapGesture();
  EXPECT_TRUE(second->HiddenLabel()->Hidden());
  second->TapGesture();
  EXPECT_FALSE(second->HiddenLabel()->Hidden());
  EXPECT_EQ(first->Frame().size, (Size{320, 230}));
  EXPECT_EQ(first->PhoneLabel()->Frame(), (Rect{70, 180, 210, 30}));
}

TEST(ContactGMViewTest, TheServiceTextFallsBackToTheBuiltInNumber) {
  struct Case {
    std::optional<std::string> configured;
    std::string shown;
  };
  // An empty configured number counts as absent: both lead to the number from the stage's
  // settings.
  const Case cases[] = {
      {"400-000-0000", "400-000-0000"}, {"", "400-123-4567"}, {std::nullopt, "400-123-4567"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.configured.value_or("absent"));
    PanelStage stage({.settings = {{"sdk", {{"service_phone", "400-123-4567"}}}}});
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [&](QVSDKConfigModel& m) { m.servicePhone = c.configured; });
    // The label is read without pushing the panel, so its text is settled during Create and the
    // configuration has to be in place before that.
    auto contact = QVBaseView::Create<ContactGMView>();
    EXPECT_EQ(contact->PhoneLabel()->Text(), c.shown);
  }
}

TEST(LogViewTest, LinesAppendAndClosingTellsTheDelegate) {
  PanelStage stage;
  auto log = QVBaseView::Create<LogView>();
  log->SetDelegateCallback(&stage.Facade());
  ViewManage::ShareInstance().PushView(log);
  stage.Pump();
  log->ShowText("first");
  log->ShowText("second");
  // A newline and a space stand before each line, the first included, so the text begins with an
  // empty row.
  EXPECT_EQ(log->TextView()->Text(), "\n first\n second");
  log->CloseButtonClick();
  stage.Pump();
  EXPECT_FALSE(ViewManage::ShareInstance().HasView());
  EXPECT_EQ(stage.Facade().log.Operations().back(), "disMisLogViewCallBack");
}

TEST(InfoCellTest, TheTagSaysRecommendedOnlyForTrackingWhenTheSwitchIsOn) {
  struct Case {
    std::string name;
    std::optional<std::string> showTracking;
    std::string tag;
    double tagX;
  };
  // The tag moves 15 to the right for each character of the name beyond two: 2 characters give
  // 100, 3 give 115, 4 give 130. Five would give 145 by that step, but the expected place is 135.
  // The switch matters only for the tracking name, and only with the value "1".
  const Case cases[] = {
      {"追踪", std::nullopt, "非必须", 100},
      {"追踪", "0", "非必须", 100},
      {"追踪", "1", "推荐", 100},
      {"相机", "1", "非必须", 100},
      {"麦克风", "1", "非必须", 115},
      {"相册权限", "1", "非必须", 130},
      {"五个字名字", "1", "非必须", 135},  // keeps the new cell's place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PanelStage stage;
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [&](QVSDKConfigModel& m) { m.showTracking = c.showTracking; });
    // Each case has its own table, so no cell placed for an earlier name can come back here.
    auto table = std::make_shared<TableView>(Rect{0, 0, 320, 300});
    auto cell = InfoCell::CellWithTableView(*table);
    cell->SetData({{"imageName", "ic_track"}, {"name", c.name}, {"tips", "用于…"}});
    EXPECT_EQ(cell->NoNeedLabel()->Text(), c.tag);
    EXPECT_EQ(cell->NoNeedLabel()->Frame().MinX(), c.tagX);
    EXPECT_EQ(cell->NameLabel()->Text(), c.name);
    EXPECT_EQ(cell->ReuseIdentifier(), "InfoCell");
  }
}

}  // namespace
}  // namespace accountsdk
