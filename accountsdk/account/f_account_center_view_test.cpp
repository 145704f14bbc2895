// The overseas account centre: its row on a 375-point phone, who it shows (guest, the last
// external account, the fast account's keys), its refresh when uncovered, and its buttons.

#include "accountsdk/account/f_account_center_view.h"

#include <gtest/gtest.h>

#include <string>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/f_bind_view.h"
#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/property_list.h"
#include "platform/phone/user_defaults.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::testing_support::Tap;

std::string L(const char* key) { return QVConnectAccount::Localized(key); }

class FAccountCenterViewTest : public ::testing::Test {
 protected:
  FAccountCenterViewTest() : stage_({.chn = false}) {}
  ~FAccountCenterViewTest() override {
    ViewManage::ShareInstance().PopAllViews();
    Settle();
  }
  static void Store(const std::string& bind) {
    LoginBean b = LoginBean::Init();
    b.username = "acct1";
    b.userid = "301";
    b.bind = bind;
    SqlUtil::SaveForeignLoginData(b);
  }
  static std::shared_ptr<FAccountCenterView> Open() {
    auto panel = QVBaseView::Create<FAccountCenterView>();
    ViewManage::ShareInstance().PushView(panel);
    Settle();
    return panel;
  }
  static void Settle() { MainRunLoop::Shared().Quiesce(5); }

  testing_support::PanelStage stage_;
  testing_support::RecordingPanelFactory panels_;
};

TEST_F(FAccountCenterViewTest, FourButtonsOnA375PointPhone) {
  Store("0");
  auto panel = Open();
  EXPECT_EQ(panel->Frame().size.width, 335);
  EXPECT_EQ(panel->ButtonSize(), 33);
  ASSERT_EQ(panel->Buttons().size(), 4u);
  EXPECT_DOUBLE_EQ(panel->Gap(), (335.0 - 4 * 33) / 5);
  EXPECT_DOUBLE_EQ(panel->Buttons()[1]->Frame().origin.x, 2 * panel->Gap() + 33);
  EXPECT_EQ(panel->UserIdLabel()->Text(), "ID: 301");
}

TEST_F(FAccountCenterViewTest, GameFifteenHasNoCustomerServiceButton) {
  const auto plist = stage_.Env().Root() / "quorvel_Config.plist";
  ASSERT_TRUE(platform::phone::WritePropertyList(
      plist, platform::phone::Value{{"CHANNEL_NO", "1"}, {"QUORVEL_FGAME", "15"}}));
  QVSDKConfigManager::ResetForTesting(plist);
  Store("0");
  auto panel = Open();
  // Change, bind and privacy, spread over the row as three.
  ASSERT_EQ(panel->Buttons().size(), 3u);
  EXPECT_DOUBLE_EQ(panel->Gap(), (335.0 - 3 * 33) / 4);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(panel->Buttons()[i]->Frame().origin.x, (i + 1) * panel->Gap() + i * 33.0);
  }
  using platform::phone::testing_support::Find;
  EXPECT_NE(Find(panel.get(), "FAccountCenterView.privacy_policyCaption"), nullptr);
  EXPECT_EQ(Find(panel.get(), "FAccountCenterView.custom_service"), nullptr);
  EXPECT_EQ(Find(panel.get(), "FAccountCenterView.custom_serviceCaption"), nullptr);
  // The last button is still the privacy policy.
  ASSERT_TRUE(Tap(panel->Buttons()[2].get()));
  Settle();
  ASSERT_FALSE(panels_.made.empty());
  EXPECT_EQ(panels_.made.back(), "MakeOverseasConsentView");
  QVSDKConfigManager::ResetForTesting();
}

TEST(FAccountCenterViewLandscapeTest, TheRowRightOfTheStripOnAn812PointScreen) {
  testing_support::PanelStage stage(
      {.chn = false, .orientation = "0", .width = 812, .height = 375});
  auto panel = QVBaseView::Create<FAccountCenterView>();
  EXPECT_EQ(panel->Frame().size.width, 609);
  EXPECT_EQ(panel->ButtonSize(), 38);  // 609 / 16
  ASSERT_EQ(panel->Buttons().size(), 4u);
  const double gap = (609.0 - 182 - 4 * 38) / 5;
  EXPECT_DOUBLE_EQ(panel->Gap(), gap);
  EXPECT_DOUBLE_EQ(panel->Buttons()[0]->Frame().origin.x, 182 + gap);
  // The buttons' centre 40 below the panel's.
  EXPECT_DOUBLE_EQ(panel->Buttons()[0]->Frame().origin.y + 19, 130 + 40);
}

TEST_F(FAccountCenterViewTest, WhoItShows) {
  struct Case {
    const char* name;
    std::string bind;
    bool fast;
    std::string shownName;
    std::string icon;
  };
  const std::vector<Case> cases = {
      {"a guest, whatever the keychain holds", "0", false, L("QVAccountCenterGuest"), "face"},
      {"the fallback keys after the empty name", "12", false, "Hi, Ada", "gamecenter"},
      {"the fast account's keys, even empty", "12", true, "Hi, ", ""},
  };
  KeychainUtil::Save("qv_third_acountName_key", "");
  KeychainUtil::Save("qv_third_acountType_key", 4);
  KeychainUtil::Save("qv_third_acountName_key_temp", "Ada");
  KeychainUtil::Save("qv_third_acountType_key_temp", 8);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Store(c.bind);
    platform::phone::UserDefaults::Standard().Set("isFastLogin", c.fast);
    auto panel = QVBaseView::Create<FAccountCenterView>();
    EXPECT_EQ(panel->AccountNameLabel()->Text(), c.shownName);
    EXPECT_EQ(panel->IconName(), c.icon);
  }
}

TEST_F(FAccountCenterViewTest, TheButtonsOpenTheBindingPanelAndTheCentreRefreshesOnTheWayBack) {
  Store("0");
  auto panel = Open();
  EXPECT_EQ(panel->AccountNameLabel()->Text(), L("QVAccountCenterGuest"));
  for (const uint32_t type : {2u, 1u}) {
    ASSERT_TRUE(Tap(panel->Buttons()[type == 2 ? 0 : 1].get()));
    Settle();
    auto* bind = dynamic_cast<FBindView*>(ViewManage::ShareInstance().GetTopView());
    ASSERT_NE(bind, nullptr);
    EXPECT_EQ(bind->BindType(), type);
    EXPECT_EQ(FBindView::SharedType(), type);
    // A link made meanwhile shows once the centre is uncovered.
    Store("16");
    KeychainUtil::Save("qv_third_acountName_key", "Tw");
    KeychainUtil::Save("qv_third_acountType_key", 16);
    platform::phone::UserDefaults::Standard().Set("isFastLogin", false);
    ASSERT_TRUE(Tap(bind->QvBackButton()));
    Settle();
    EXPECT_EQ(FBindView::SharedType(), 0u);
    EXPECT_EQ(ViewManage::ShareInstance().GetTopView(), panel.get());
    EXPECT_EQ(panel->AccountNameLabel()->Text(), "Hi, Tw");
    EXPECT_EQ(panel->IconName(), "twitter");
    Store("0");
  }
}

TEST_F(FAccountCenterViewTest, CustomerServiceOpensOnlyInModeThreeAndPrivacyReviews) {
  Store("0");
  auto panel = Open();
  for (const char* mode : {"2", "1"}) {
    QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
        [mode](QVSDKConfigModel& m) { m.overseaService = mode; });
    ASSERT_TRUE(Tap(panel->Buttons()[2].get()));
    Settle();
    EXPECT_EQ(ViewManage::ShareInstance().GetTopView(), panel.get());
  }
  QVSDKConfigManager::ShareInstance().UpdateSdkOnlineConfig(
      [](QVSDKConfigModel& m) { m.overseaService = "3"; });
  ASSERT_TRUE(Tap(panel->Buttons()[2].get()));
  Settle();
  EXPECT_STREQ(ViewManage::ShareInstance().GetTopView()->ClassName(), "ContactGMView");
  ViewManage::ShareInstance().PopView();
  Settle();
  ASSERT_TRUE(Tap(panel->Buttons()[3].get()));
  Settle();
  ASSERT_FALSE(panels_.made.empty());
  EXPECT_EQ(panels_.made.back(), "MakeOverseasConsentView");
  EXPECT_EQ(panels_.arguments.back(), (platform::phone::Value{"", 1}));
}

}  // namespace
}  // namespace accountsdk
