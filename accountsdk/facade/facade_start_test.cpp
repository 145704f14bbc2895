/*
 * Starts the facade in a FacadeWorld and checks what start-up installs for the lower layers, what
 * it reports to the game, which permissions it requests, and how it treats a newer SDK version and
 * a shared login record. Region, configuration and system version are fixed when the world is
 * built; consent and stored records go in between that and Start. Delays run on MainRunLoop's
 * clock, which the tests advance by hand, so they can check both sides of a deadline.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accountsdk/facade/facade_panels.h"
#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/data_util.h"
#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sdk_notice.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/ui/qv_base_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/alert_controller.h"
#include "platform/phone/application.h"
#include "platform/phone/image.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/tracking_authorization.h"
#include "platform/phone/user_notification_center.h"
#include "testing/facade_fixture/facade_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::TrackingAuthorization;
using platform::phone::UserNotificationCenter;
using platform::phone::Value;
using ::testing::ElementsAre;
using testing_support::FacadeWorld;
using testing_support::FacadeWorldOptions;

// Builds the nested device settings that a world takes, so a test can choose the system version
// the facade sees.
Value SystemVersion(const char* version) { return {{"device", {{"system_version", version}}}}; }

TEST(FacadeStartTest, InitInstallsWhatTheLowerLayersReportThrough) {
  // Page display mode "1" is what turns bundle images grey, but only once Start has run.
  FacadeWorld w({.config = {{"pageDisplayMode", "1"}}});
  // The panel factory comes with the facade: the kit opens the real main login panel.
  auto login = PanelFactory::Current().MakeMainLoginView(true);
  ASSERT_NE(login, nullptr);
  EXPECT_STREQ(login->ClassName(), "MainLoginView");
  // Before Init nothing else is wired: no grey images, no login domains of ours.
  DataUtil::SetLoginDomainSource(nullptr);
  auto before = QVBaseView::BundleImage("ic_qvlogo");
  ASSERT_NE(before, nullptr);
  EXPECT_NE(before->PixelFormat(), platform::phone::Image::Format::GreyAlpha8);

  ASSERT_TRUE(w.Start());
  EXPECT_EQ(DataUtil::GetLoginDomainByType(0), w.world.server.BaseUrl("login"));
  // The logo was already loaded in colour above. Without emptying the cache, the second load could
  // return that same image and hide the grey mode.
  platform::phone::ClearNamedImageCache();
  auto after = QVBaseView::BundleImage("ic_qvlogo");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->PixelFormat(), platform::phone::Image::Format::GreyAlpha8);
  // Toasts from below the kit become the kit's alerts.
  SdkNotice::Toast("网络问题，请重新尝试！", 2);
  // The alert does not have to be up when Toast returns, so the test waits for it.
  ASSERT_TRUE(w.Until([] { return platform::phone::testing_support::TopAlert() != nullptr; }));
  EXPECT_EQ(platform::phone::testing_support::TopAlert()->Title(), "网络问题，请重新尝试！");
  // The installs go with the facade.
  w.sdk.reset();
  EXPECT_EQ(PanelFactory::Current().MakeMainLoginView(true), nullptr);
}

// Region and consent decide the outcome. Mainland without consent gets the pop-up and no
// permission request, while overseas reports agreePrivacy with no stored consent at all. The list
// of game calls is compared in order, so agreePrivacy has to come before located.
TEST(FacadeStartTest, TheGameHearsOfTheStartInTheRegionsOrder) {
  struct Case {
    const char* name;
    bool chn;
    bool consented;
    Value config;
    const char* system;
    std::vector<std::string> game;
    std::vector<std::string> panels;
    std::size_t pushRequests;
    uint64_t trackingRequests;
  };
  // Both configurations leave the lowest tracking version empty, which then counts as "14.0":
  // system 15.0 is asked for tracking and 13.7 is not.
  const Value noTracking = {{"showTracking", "0"}, {"trackingVersion", ""}};
  const Value tracking = {{"showTracking", "1"}, {"trackingVersion", ""}};
  const Case cases[] = {
      {"mainland without consent: the pop-up, the game told at once",
       true,
       false,
       noTracking,
       "15.0",
       {"located"},
       {"ProtocolPrivacyPopView"},
       0,
       0},
      {"mainland with consent",
       true,
       true,
       noTracking,
       "15.0",
       {"agreePrivacy", "located"},
       {},
       1,
       0},
      {"mainland asking for tracking",
       true,
       true,
       tracking,
       "15.0",
       {"agreePrivacy", "located"},
       {},
       1,
       1},
      {"mainland below the tracking version",
       true,
       true,
       tracking,
       "13.7",
       {"agreePrivacy", "located"},
       {},
       1,
       0},
      {"overseas", false, false, noTracking, "15.0", {"agreePrivacy", "located"}, {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeWorld w({.chn = c.chn, .config = c.config, .settings = SystemVersion(c.system)});
    // Consent has to be stored before Start, which reads it to choose between the pop-up and going
    // on.
    if (c.consented) CHNGDPRManage::AddPrivacy();
    TrackingAuthorization::SetStatusForTesting(TrackingAuthorization::kAuthorized);
    ASSERT_TRUE(w.Start());
    w.Settle();
    EXPECT_EQ(w.game.Names(), c.game);
    EXPECT_EQ(w.panels.Names(), c.panels);
    // The pop-up is held in the facade's own list, so that list must be as long as the list of
    // ordered panels.
    EXPECT_EQ(w.sdk->AllViews().size(), c.panels.size());
    EXPECT_EQ(UserNotificationCenter::Current().Requests().size(), c.pushRequests);
    EXPECT_EQ(TrackingAuthorization::RequestCount(), c.trackingRequests);
    // An empty lowest tracking version becomes "14.0" before it is compared.
    if (c.chn && c.consented) {
      // Holds for the row with tracking switched off too: the default is filled in whether or not
      // a request follows.
      EXPECT_EQ(QVSDKConfigManager::ShareInstance().SdkOnlineConfig()->trackingVersion, "14.0");
    }
  }
}

// Overseas the border is 14.5, not the configured version used on the mainland, and nothing may be
// requested until the second has passed.
TEST(FacadeStartTest, OverseasTrackingIsAskedASecondLaterFromSystem14Point5) {
  const std::pair<const char*, uint64_t> cases[] = {{"14.4", 0}, {"14.5", 1}};
  for (const auto& [system, asked] : cases) {
    SCOPED_TRACE(system);
    FacadeWorld w({.chn = false, .settings = SystemVersion(system)});
    ASSERT_TRUE(w.Start());
    EXPECT_EQ(TrackingAuthorization::RequestCount(), 0U);
    MainRunLoop::Shared().AdvanceClock(1);
    w.Settle();
    EXPECT_EQ(TrackingAuthorization::RequestCount(), asked);
  }
}

TEST(FacadeStartTest, ANewerSdkVersionToastsThenExitsThroughTheApplication) {
  // An empty version and "1.0" let the start go on, and "1.1" ends it: an equal version is not a
  // newer one.
  const std::pair<const char*, bool> cases[] = {{"", false}, {"1.0", false}, {"1.1", true}};
  for (const auto& [version, exits] : cases) {
    SCOPED_TRACE(version);
    FacadeWorld w({.config = {{"version", version}}});
    CHNGDPRManage::AddPrivacy();
    std::vector<int> statuses;
    // Collects the exit statuses instead of letting the application end the test process.
    platform::phone::Application::Shared().SetExitHandler(
        [&statuses](int status) { statuses.push_back(status); });
    ASSERT_TRUE(w.Start());
    w.Settle();
    EXPECT_EQ(platform::phone::testing_support::TopAlert() != nullptr, exits);
    if (exits) {
      EXPECT_EQ(platform::phone::testing_support::TopAlert()->Title(),
                QuorvelSDKImpl::kVersionToast);
    }
    // The exit is due three seconds after the toast: at 2.9 s nothing may have happened, and the
    // further 0.1 s reaches the deadline.
    MainRunLoop::Shared().AdvanceClock(2.9);
    EXPECT_THAT(statuses, ::testing::IsEmpty());
    MainRunLoop::Shared().AdvanceClock(0.1);
    // Once from Init, once with the configuration loaded after the region is known.
    const std::vector<int> expected = exits ? std::vector<int>{0, 0} : std::vector<int>{};
    EXPECT_EQ(statuses, expected);
  }
}

// A record saved without a region is sorted at Start by whether it has a token. Without a user id
// it is not moved, even though it has a token.
TEST(FacadeStartTest, TheSharedLoginRecordMovesToItsRegionByToken) {
  struct Case {
    const char* name;
    std::optional<std::string> userid;
    std::string token;
    bool toMainland;
    bool toOverseas;
  };
  const Case cases[] = {
      {"no token: mainland", "501", "", true, false},
      {"a token: overseas", "502", "t0ken", false, true},
      {"no user id: stays", std::nullopt, "t0ken", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeWorld w;
    LoginBean shared;
    shared.userid = c.userid;
    shared.username = "player";
    // An empty token is left unset, so the first row stores a record with no token at all.
    if (!c.token.empty()) shared.token = platform::phone::Secret(c.token);
    ASSERT_TRUE(SqlUtil::SaveLoginData(shared));
    ASSERT_TRUE(w.Start());
    // The extra test of c.userid matters in the last row: two missing ids compare equal, and
    // without it an empty store would count as a successful move.
    EXPECT_EQ(SqlUtil::GetChnDataFromDb().userid == c.userid && c.userid, c.toMainland);
    EXPECT_EQ(SqlUtil::GetForeignDataFromDb().userid == c.userid && c.userid, c.toOverseas);
    // A moved record must be gone from the shared entry; it remains there only when it went to
    // neither region.
    EXPECT_EQ(KeychainUtil::Load(SqlUtil::kUserInfo).has_value(), !c.toMainland && !c.toOverseas);
  }
}

}  // namespace
}  // namespace accountsdk
