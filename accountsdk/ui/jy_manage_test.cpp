// The carrier one-tap login manager over the aggregator's stand-in: the five outcomes its
// caller gets, the pre-login (single use, dropped when failed, expiring after 1800 s, none
// before system 9), the app data by carrier, the page's look by orientation, the overlay's two
// buttons, the agreement links and the unticked box, and the close for a caller that finishes
// the login itself.

#include "accountsdk/ui/jy_manage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/ui/tips_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/application.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"
#include "platform/vendors/registry.h"
#include "testing/panel_fixture/panel_stage.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::Tap;
using platform::vendors::RecordingOneTapLogin;
using platform::vendors::Registry;
using ::testing::ElementsAre;
using ::testing::Pair;
using testing_support::PanelStage;
using testing_support::RecordingPanelFactory;
using testing_support::RecordingSdkNotice;

struct Outcome {
  bool success;
  std::optional<Value> answer;
  bool pageShown;
};

class JYManageTest : public ::testing::Test {
 protected:
  explicit JYManageTest(testing_support::StageOptions options = {}) : stage_(std::move(options)) {
    Registry::Get().InstallForTesting(&oneTap_);
    JYManage::ResetForTesting();
    QVSDKConfigModel config;
    config.mobileAppID = "m-id", config.mobileAppKey = "m-key", config.mobileAppSecret = "m-sec";
    config.unicomAppID = "u-id", config.unicomAppKey = "u-key", config.unicomAppSecret = "u-sec";
    config.telecomAppID = "t-id", config.telecomAppKey = "t-key", config.telecomAppSecret = "t-sec";
    QVSDKConfigManager::ShareInstance().SetSdkOnlineConfig(config);
  }
  ~JYManageTest() override {
    MainRunLoop::Shared().Quiesce();
    JYManage::ResetForTesting();
    Registry::Get().InstallForTesting(static_cast<platform::vendors::OneTapLogin*>(nullptr));
  }

  JYManage& Manager() { return JYManage::ShareInstance(); }
  // Initialised, with a pre-login held.
  void Ready() {
    Manager().InitializeXWSDKWithAppInfo();
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return Manager().HoldsPreLogin(); }));
    MainRunLoop::Shared().Quiesce();
  }
  void Request() {
    Manager().GetPhoneTokenFromCarrier(
        [this](bool success, std::optional<Value> answer, bool shown) {
          std::lock_guard lock(mutex_);
          outcomes_.push_back({success, std::move(answer), shown});
        });
  }
  std::size_t Count() {
    std::lock_guard lock(mutex_);
    return outcomes_.size();
  }
  // The n-th outcome (waits for it).
  std::optional<Outcome> Nth(std::size_t n) {
    MainRunLoop::Shared().RunUntil([&] { return Count() > n; });
    std::lock_guard lock(mutex_);
    if (outcomes_.size() <= n) return std::nullopt;
    return outcomes_[n];
  }
  // Waits for the page to be up.
  bool PageUp() {
    return MainRunLoop::Shared().RunUntil([&] { return oneTap_.Page() != nullptr; });
  }
  std::vector<std::string> FacadeOps() { return stage_.Facade().log.Operations(); }

  PanelStage stage_;
  RecordingSdkNotice notice_;
  RecordingPanelFactory factory_;
  RecordingOneTapLogin oneTap_;
  std::mutex mutex_;
  std::vector<Outcome> outcomes_;
};

TEST_F(JYManageTest, NothingIsPossibleBeforeTheInitialisationAnswersOrAfterItFailed) {
  Request();
  auto first = Nth(0);
  ASSERT_TRUE(first);
  EXPECT_FALSE(first->success);
  EXPECT_FALSE(first->answer);
  EXPECT_FALSE(first->pageShown);
  MainRunLoop::Shared().Quiesce();
  EXPECT_EQ(oneTap_.Page(), nullptr);
  EXPECT_FALSE(Manager().AuthIsPullup());

  oneTap_.Script("initialize", Value{{"resultCode", 1}, {"resultMsg", "bad app"}});
  Manager().InitializeXWSDKWithAppInfo();
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return Manager().InitResult().has_value(); }));
  EXPECT_EQ(Manager().InitResult(), 1);
  EXPECT_TRUE(oneTap_.Calls("preLogin").empty());
  Request();
  EXPECT_FALSE(Nth(1)->pageShown);
  EXPECT_EQ(oneTap_.Page(), nullptr);
}

TEST_F(JYManageTest, TheAppDataFollowsTheNetworksCarrier) {
  struct Case {
    Value network;
    Value expected;
  };
  const Case cases[] = {
      {{{"carrier", 1}}, {{"appId", "m-id"}, {"appKey", "***"}, {"appSecret", "***"}}},
      {{{"carrier", 2}}, {{"appId", "u-id"}, {"appKey", "***"}, {"appSecret", "***"}}},
      {{{"carrier", 3}}, {{"appId", "t-id"}, {"appKey", "***"}, {"appSecret", "***"}}},
      // No SIM: no carrier, empty app data, and the aggregator's refusal.
      {Value::object(), {{"appId", ""}, {"appKey", ""}, {"appSecret", ""}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.network.dump());
    JYManage::ResetForTesting();
    oneTap_.ClearCalls();
    oneTap_.Script("networkCarrier", c.network);
    Manager().InitializeXWSDKWithAppInfo();
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return Manager().InitResult().has_value(); }));
    ASSERT_EQ(oneTap_.Calls("initialize").size(), 1u);
    EXPECT_EQ(oneTap_.Calls("initialize")[0].arguments, c.expected);
    EXPECT_EQ(Manager().InitResult() == 0, c.expected["appId"] != "");
    MainRunLoop::Shared().Quiesce();
  }
  EXPECT_EQ(JYManage::GetCarrierType(1), "mobile");
  EXPECT_EQ(JYManage::GetCarrierType(3), "telecom");
  EXPECT_EQ(JYManage::GetCarrierType(0), std::nullopt);
}

TEST_F(JYManageTest, ThePagesOutcomesReachTheCaller) {
  struct Case {
    const char* name;
    Value token;  // merged into the confirmed answer
    std::function<bool(RecordingOneTapLogin&)> play;
    bool success;
    Value answer;
  };
  const std::vector<Case> cases = {
      {"confirmed",
       Value::object(),
       [](RecordingOneTapLogin& p) { return p.TickBox() && p.Confirm(); },
       true,
       {{"carrier", "CM"}, {"token", "onetap-1"}, {"authCode", "auth-1"}}},
      {"confirmed without an authorisation code",
       {{"authCode", nullptr}},
       [](RecordingOneTapLogin& p) { return p.TickBox() && p.Confirm(); },
       true,
       {{"carrier", "CM"}, {"token", "onetap-2"}, {"authCode", ""}}},
      {"cancelled", Value::object(), [](RecordingOneTapLogin& p) { return p.Cancel(); }, true,
       nullptr},
      {"no cellular data",
       Value::object(),
       [](RecordingOneTapLogin& p) { return p.Fail(10003); },
       false,
       {{"code", 10003}}},
      {"other failure",
       Value::object(),
       [](RecordingOneTapLogin& p) { return p.Fail(20202); },
       false,
       {{"code", 20202}}},
  };
  Ready();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(c.name);
    if (!c.token.empty()) oneTap_.Script("token", c.token);
    Request();
    ASSERT_TRUE(PageUp());
    EXPECT_TRUE(Manager().AuthIsPullup());
    EXPECT_EQ(oneTap_.PageConfig().pageType, 2);  // a portrait game
    ASSERT_TRUE(c.play(oneTap_));
    auto got = Nth(i);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->success, c.success);
    EXPECT_EQ(got->answer.value_or(nullptr), c.answer);
    EXPECT_TRUE(got->pageShown);
    EXPECT_FALSE(Manager().AuthIsPullup());
    // A pre-login serves one page; closing starts the next.
    EXPECT_FALSE(Manager().HoldsPreLogin());
    const std::size_t preLogins = oneTap_.Calls("preLogin").size();
    std::atomic<bool> closed{false};
    std::atomic<bool> onMain{false};
    Manager().Close([&] {
      onMain = platform::phone::DispatchQueue::IsMainThread();
      closed = true;
    });
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return closed.load(); }));
    // The caller goes on with panels.
    EXPECT_TRUE(onMain);
    EXPECT_EQ(oneTap_.Page(), nullptr);
    EXPECT_EQ(oneTap_.Calls("preLogin").size(), preLogins + 1);
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return Manager().HoldsPreLogin(); }));
    MainRunLoop::Shared().Quiesce();
  }
  // Close clears the facade's guards and the stack's bookkeeping every time.
  const auto calls = stage_.Facade().log.Calls();
  int repeated = 0, blocked = 0;
  for (const auto& call : calls) {
    repeated += call.operation == "setIsRepeatedClick" && call.arguments == false;
    blocked += call.operation == "setIsNoCanCallLogin" && call.arguments == false;
  }
  EXPECT_EQ(repeated, static_cast<int>(cases.size()));
  EXPECT_EQ(blocked, static_cast<int>(cases.size()));
}

TEST_F(JYManageTest, AFailedPreLoginIsDroppedByTheNextRequestAndTheNextPreLoginStartsAfresh) {
  oneTap_.Script("preLogin", Value{{"resultCode", 103111}, {"resultMsg", "网络异常"}});
  Ready();
  // A held failure blocks new pre-logins.
  Manager().PreLogin();
  EXPECT_EQ(oneTap_.Calls("preLogin").size(), 1u);
  Request();
  auto got = Nth(0);
  EXPECT_FALSE(got->success);
  EXPECT_FALSE(got->pageShown);
  EXPECT_FALSE(Manager().HoldsPreLogin());
  EXPECT_EQ(oneTap_.Page(), nullptr);
  Manager().PreLogin();
  EXPECT_EQ(oneTap_.Calls("preLogin").size(), 2u);
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return Manager().HoldsPreLogin(); }));
  Request();
  EXPECT_TRUE(PageUp());
}

TEST_F(JYManageTest, APreLoginExpiresAfterHalfAnHour) {
  Ready();
  MainRunLoop::Shared().AdvanceClock(JYManage::kPreLoginLifetime - 1);
  EXPECT_TRUE(Manager().HoldsPreLogin());
  MainRunLoop::Shared().AdvanceClock(1);
  EXPECT_FALSE(Manager().HoldsPreLogin());
  Request();
  EXPECT_FALSE(Nth(0)->pageShown);
}

TEST_F(JYManageTest, APreLoginThatTimesOutIsAFailure) {
  oneTap_.Script("preLogin", Value{{"timedOut", true}});
  Manager().InitializeXWSDKWithAppInfo();
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !oneTap_.Calls("preLogin").empty(); }));
  EXPECT_EQ(oneTap_.Calls("preLogin")[0].arguments["timeout"], JYManage::kPreLoginTimeout);
  MainRunLoop::Shared().AdvanceClock(JYManage::kPreLoginTimeout);
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return Manager().HoldsPreLogin(); }));
  Request();
  EXPECT_FALSE(Nth(0)->pageShown);
  EXPECT_FALSE(Manager().HoldsPreLogin());
}

TEST_F(JYManageTest, TheOverlaysOtherLoginKeepsThePageUp) {
  Ready();
  Request();
  ASSERT_TRUE(PageUp());
  ASSERT_TRUE(Tap(Find(oneTap_.Page(), "JYManage.otherLogin")));
  auto got = Nth(0);
  ASSERT_TRUE(got);
  EXPECT_FALSE(got->success);
  EXPECT_FALSE(got->answer);
  EXPECT_TRUE(got->pageShown);
  EXPECT_NE(oneTap_.Page(), nullptr);
  EXPECT_TRUE(Manager().AuthIsPullup());
}

TEST_F(JYManageTest, TheOverlaysCloseButtonReportsACancelledLoginAndPreLoginsAgain) {
  Ready();
  Request();
  ASSERT_TRUE(PageUp());
  ASSERT_TRUE(Tap(Find(oneTap_.Page(), "JYManage.close")));
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] {
    const auto ops = FacadeOps();
    return std::find(ops.begin(), ops.end(), "loginCallBack") != ops.end();
  }));
  EXPECT_EQ(oneTap_.Page(), nullptr);
  EXPECT_FALSE(Manager().AuthIsPullup());
  Value result;
  for (const auto& call : stage_.Facade().log.Calls()) {
    if (call.operation == "loginCallBack") result = Value::parse(call.arguments.get<std::string>());
  }
  EXPECT_EQ(result["status"], "2");
  EXPECT_EQ(result["memo"], "用户取消登录");
  EXPECT_EQ(result["token"], "");
  EXPECT_THAT(notice_.Toasts(), ElementsAre(Pair("用户取消登录", 1.0)));
  EXPECT_EQ(oneTap_.Calls("preLogin").size(), 2u);
  EXPECT_EQ(Count(), 0u);  // the caller's completion hears nothing of it
}

TEST_F(JYManageTest, TheAgreementLinksOpenThePanelsAboveThePageAndTheUntickedBoxWarns) {
  Ready();
  Request();
  ASSERT_TRUE(PageUp());
  EXPECT_EQ(oneTap_.TapClause(1), false);
  EXPECT_EQ(oneTap_.TapClause(2), false);
  EXPECT_TRUE(oneTap_.OpenedLinks().empty());  // no browser
  EXPECT_EQ(factory_.made,
            (std::vector<std::string>{"MakeShowProtocolView", "MakeShowProtocolView"}));
  EXPECT_EQ(factory_.arguments[0], (Value{1, 3, "license"}));
  EXPECT_EQ(factory_.arguments[1], (Value{1, 2, "privacy"}));
  stage_.Pump();
  EXPECT_EQ(ViewManage::ShareInstance().GetViews().size(), 2u);

  EXPECT_FALSE(oneTap_.Confirm());
  EXPECT_THAT(notice_.Toasts(), ElementsAre(Pair("请勾选同意用户协议及隐私政策", 1.5)));
  EXPECT_EQ(Count(), 0u);
}

TEST_F(JYManageTest, NoPreLoginBelowSystemNine) {
  platform::phone::Settings::Get().MergeForTesting({{"device", {{"system_version", "8.4"}}}});
  Manager().InitializeXWSDKWithAppInfo();
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return Manager().InitResult().has_value(); }));
  MainRunLoop::Shared().Quiesce();
  EXPECT_TRUE(oneTap_.Calls("preLogin").empty());
  Request();
  EXPECT_FALSE(Nth(0)->pageShown);
}

TEST_F(JYManageTest, TheTipsPanelsLookAtThePageAndPreLogIn) {
  // Type 8: the password panel over the page only returns to it, whatever the tip's own flag.
  struct Case {
    bool pageUp;
    bool noCallCancel;
    bool join;
  };
  const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
  Ready();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.pageUp) + std::to_string(c.noCallCancel));
    if (c.pageUp) {
      Request();
      ASSERT_TRUE(PageUp());
    }
    factory_.arguments.clear();
    auto tips = TipsView::Make(8, "请使用密码登录");
    tips->SetPhone("13800138000");
    tips->SetArea("+86");
    tips->SetIsNoCallCancelTips(c.noCallCancel);
    ViewManage::ShareInstance().PushView(tips);
    stage_.Pump();
    ASSERT_TRUE(Tap(Find(tips.get(), "TipsView.sure")));
    stage_.Pump();
    ASSERT_EQ(factory_.arguments.size(), 1u);
    EXPECT_EQ(factory_.arguments[0], (Value{"13800138000", "+86", c.join}));
    ViewManage::ShareInstance().PopAllViews();
    stage_.Pump();
  }
  // Type 9 logs out and sends the player back to the login with a fresh pre-login.
  std::atomic<bool> closed{false};
  Manager().Close([&] { closed = true; });
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return closed.load(); }));
  MainRunLoop::Shared().Quiesce();
  Manager().DeletePreLoginResult();
  const std::size_t before = oneTap_.Calls("preLogin").size();
  auto conflict = TipsView::Make(9, "+86 13800138000");
  ViewManage::ShareInstance().PushView(conflict);
  stage_.Pump();
  ASSERT_TRUE(Tap(Find(conflict.get(), "TipsView.sure")));
  stage_.Pump();
  EXPECT_EQ(oneTap_.Calls("preLogin").size(), before + 1);
  EXPECT_EQ(factory_.made.back(), "MakeMainLoginView");
}

class JYManageLandscapeTest : public JYManageTest {
 protected:
  JYManageLandscapeTest() : JYManageTest({.orientation = "0", .width = 667, .height = 375}) {}
};

TEST_F(JYManageLandscapeTest, TheLandscapePopUpFollowsTheStatusBar) {
  struct Case {
    int32_t statusBar;
    uint32_t mask;
  };
  for (const Case c : {Case{4, 16}, Case{3, 8}}) {
    SCOPED_TRACE(c.statusBar);
    platform::phone::Application::Shared().SetStatusBarOrientation(c.statusBar);
    Manager().CustomUIWithType(3);
    const auto config = oneTap_.PageConfig();
    EXPECT_EQ(config.orientationMask, c.mask);
    EXPECT_EQ(config.popupSize.width, 480);
    EXPECT_EQ(config.popupSize.height, 262);
    EXPECT_EQ(config.clauseFontSize, 12);
    ASSERT_NE(config.overlay, nullptr);
    EXPECT_EQ(config.overlay->Frame().size.width, 480);
    EXPECT_EQ(Find(config.overlay.get(), "JYManage.otherLogin")->Frame(),
              (platform::phone::Rect{190, 210, 260, 45}));
  }
  Manager().CustomUIWithType(1);  // a full-screen page: no overlay
  EXPECT_EQ(oneTap_.PageConfig().overlay, nullptr);
}

}  // namespace
}  // namespace accountsdk
