// The one-tap road end to end: the facade's login opens the carrier's page (the aggregator's
// stand-in) over the game, and each of the player's answers ends as the player would expect:
// a confirmed number logs in through the account server once, with the stored record and the
// banner; a cancel or a failure closes the page and opens the main login panel with its toast;
// "其他登录方式" keeps the page beneath the main login panel.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/ui/jy_manage.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/alert_controller.h"
#include "platform/phone/main_run_loop.h"
#include "platform/vendors/registry.h"
#include "testing/facade_fixture/facade_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::Tap;
using platform::phone::testing_support::TopAlert;
using platform::vendors::RecordingOneTapLogin;
using platform::vendors::Registry;
using testing_support::FacadeWorld;

std::string TopPanelName() {
  auto views = ViewManage::ShareInstance().LogicalViews();
  if (views.empty()) return "";
  auto* panel = dynamic_cast<QVBaseView*>(views.back().get());
  return panel ? panel->ClassName() : "?";
}

// The carrier's aggregator for one world: installed with a fresh manager, put back after.
struct Carrier {
  Carrier() {
    Registry::Get().InstallForTesting(&stand_in);
    JYManage::ResetForTesting();
  }
  ~Carrier() {
    MainRunLoop::Shared().Quiesce(5);
    JYManage::ResetForTesting();
    Registry::Get().InstallForTesting(static_cast<platform::vendors::OneTapLogin*>(nullptr));
  }
  RecordingOneTapLogin stand_in;
};

TEST(OneTapRoadTest, EveryAnswerOnThePageEndsAsThePlayerExpects) {
  struct Case {
    const char* name;
    std::function<bool(RecordingOneTapLogin&)> play;
    // The game's one login result ("" none).
    std::string status;
    bool pageStays;
    std::string topPanel;
    std::optional<std::string> toast;
  };
  const std::vector<Case> cases = {
      {"confirmed", [](RecordingOneTapLogin& p) { return p.TickBox() && p.Confirm(); }, "1", false,
       "", std::nullopt},
      {"cancelled on the page", [](RecordingOneTapLogin& p) { return p.Cancel(); }, "", false,
       "MainLoginView", std::nullopt},
      {"no cellular data", [](RecordingOneTapLogin& p) { return p.Fail(10003); }, "", false,
       "MainLoginView", "一键登录失败，请打开蜂窝数据网络再试"},
      {"another failure", [](RecordingOneTapLogin& p) { return p.Fail(20202); }, "", false,
       "MainLoginView", "一键登录失败，已帮您切换为其他方式登录(20202)"},
      {"another way",
       [](RecordingOneTapLogin& p) { return Tap(Find(p.Page(), "JYManage.otherLogin")); }, "", true,
       "MainLoginView", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Carrier carrier;
    FacadeWorld w({.config = {{"isOpenOneLogin", "1"},
                              {"mobileAppID", "m-id"},
                              {"mobileAppKey", "m-key"},
                              {"mobileAppSecret", "m-sec"}}});
    ASSERT_TRUE(w.Start());
    w.Settle();
    CHNGDPRManage::AddProtocol();
    ASSERT_TRUE(JYManage::ShareInstance().HoldsPreLogin());
    w.world.server.SetOneTapPhone("13912345678");
    // Verified, no re-check asked: the facade has nothing to show before it delivers.
    w.world.server.AddAccount({.username = "13912345678",
                               .password = "",
                               .sid = "601",
                               .guest = false,
                               .extra = {{"reAuthTip", ""}}});

    w.sdk->Login();
    ASSERT_TRUE(w.Until([&] { return carrier.stand_in.Page() != nullptr; }));
    EXPECT_TRUE(carrier.stand_in.Page()->IsDescendantOf(w.world.stage.Game().GetView()));
    ASSERT_TRUE(c.play(carrier.stand_in));
    if (!c.status.empty()) {
      ASSERT_TRUE(w.Until([&] { return w.game.Count("login") > 0; }));
    } else {
      ASSERT_TRUE(w.Until([&] { return TopPanelName() == c.topPanel; }));
    }
    w.Settle();

    const auto logins = w.game.Texts("login");
    const auto sent = w.world.server.Requests("login", "sdk/onclick_login.do");
    if (c.status.empty()) {
      EXPECT_TRUE(logins.empty());
      EXPECT_TRUE(sent.empty());
      EXPECT_FALSE(SqlUtil::GetChnDataFromDb().username);
    } else {
      ASSERT_EQ(logins.size(), 1u);
      const Value json = Value::parse(logins[0]);
      EXPECT_EQ(json["status"], c.status);
      EXPECT_EQ(json["token"], w.world.server.TokenOf("13912345678"));
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].fields["phoneToken"], "onetap-1");
      EXPECT_EQ(sent[0].fields["carrier"], "CM");
      EXPECT_EQ(sent[0].fields["authCode"], "auth-1");
      EXPECT_EQ(SqlUtil::GetChnDataFromDb().username, "13912345678");
      EXPECT_NE(Find(w.world.stage.Game().GetView(), "QVWelcomeView.banner"), nullptr);
    }
    EXPECT_EQ(carrier.stand_in.Page() != nullptr, c.pageStays);
    EXPECT_EQ(JYManage::ShareInstance().AuthIsPullup(), c.pageStays);
    EXPECT_EQ(TopPanelName(), c.topPanel);
    if (c.toast) {
      ASSERT_NE(TopAlert(), nullptr);
      EXPECT_EQ(TopAlert()->Title(), *c.toast);
    }
    if (c.pageStays) {
      EXPECT_EQ(carrier.stand_in.Page()->Tag(), ViewManage::kOneKeyLoginTag);
    } else {
      // Every close fetches the next pre-login.
      EXPECT_EQ(carrier.stand_in.Calls("preLogin").size(), 2u);
    }
    w.world.server.ExpectNoProblems();
  }
}

}  // namespace
}  // namespace accountsdk
