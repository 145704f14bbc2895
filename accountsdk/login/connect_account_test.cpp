// The overseas account controller's sign-in and binding flows against the local login service
// and the external-account stand-ins: the dispatch by login type, the bind types against the
// stored records, the refusals' wording and alerts, and the reply handlers' toasts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "accountsdk/foundation/stores/keychain_util.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/ui/f_base_pop_up_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/secret.h"
#include "platform/phone/user_defaults.h"
#include "platform/vendors/registry.h"
#include "testing/log_capture/log_capture.h"
#include "testing/login_fixture/login_world.h"
#include "testing/panel_fixture/recording_panel_factory.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::Value;
using platform::phone::testing_support::Reply;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Pair;
using testing_support::LoginWorld;

std::string L(const char* key) { return QVConnectAccount::Localized(key); }

class ConnectAccountTest : public ::testing::Test {
 protected:
  ConnectAccountTest() {
    auto& c = Controller();
    c.SetIsLocking(false);
    c.SetBindType(0);
    c.SetSuccess(nullptr);
    c.SetFail(nullptr);
    QVConnectAccount::SetBindViewType(0);
    world_.server.AddOverseasAccount({.username = "acct1", .password = "p", .sid = "301"});
  }
  ~ConnectAccountTest() override {
    MainRunLoop::Shared().Quiesce(5);
    QVConnectAccount::SetBindViewType(0);
  }
  static QVConnectAccount& Controller() { return QVConnectAccount::ShareInstance(); }
  static void StoreLogin(const std::string& name, const std::string& bind) {
    LoginBean b = LoginBean::Init();
    b.username = name;
    b.userid = "301";
    b.token = Secret("t");
    b.bind = bind;
    SqlUtil::SaveForeignLoginData(b);
  }
  static void Settle() { MainRunLoop::Shared().Quiesce(5); }
  std::vector<std::string> Paths() {
    std::vector<std::string> out;
    for (const auto& r : world_.server.Requests("login")) out.push_back(r.path);
    return out;
  }
  static FBasePopUpView* TopPopUp() {
    return dynamic_cast<FBasePopUpView*>(ViewManage::ShareInstance().GetTopView());
  }

  LoginWorld world_{{.chn = false}};
  testing_support::RecordingPanelFactory panels_;
  testing_support::ExternalStandIns external_;
  platform::vendors::RecordingFacebookClient& facebook_ = external_.facebook;
  platform::vendors::RecordingTwitterClient& twitter_ = external_.twitter;
  platform::vendors::RecordingGameCenterClient& gameCenter_ = external_.gameCenter;
  platform::vendors::RecordingAppleIdSignIn& apple_ = external_.apple;
};

TEST_F(ConnectAccountTest, EachLoginTypeStartsItsAdapterAndAnyOtherNothing) {
  StoreLogin("acct1", "0");  // a local account: a failed Game Center only toasts
  facebook_.Script("logIn", {{"cancelled", true}});
  twitter_.Script("logIn", {{"error", 1}});
  gameCenter_.Script("signature", {{"error", 9}});
  apple_.Script("perform", {{"error", 1001}});
  struct Case {
    uint32_t type;
    const char* operation;
    platform::vendors::StandIn* standIn;
    std::string toast;
  };
  const std::vector<Case> cases = {
      {4, "logIn", &facebook_, L("QVUserCancelRevoke")},
      {8, "generateIdentitySignature", &gameCenter_, L("ForeignLoginError") + " 9"},
      {16, "logIn", &twitter_, L("QVUserCancelRevoke")},
      {4096, "perform", &apple_, L("QVUserCancelRevoke")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    world_.notice->log.Clear();
    // The adapters answer on their own threads, and the fail block runs there.
    std::atomic<int> fails{0};
    Controller().Connect(
        c.type, 1, [] {}, [&fails] { ++fails; });
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return fails > 0; }, 10));
    Settle();
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(c.standIn->Calls(c.operation).size(), 1u);
    EXPECT_THAT(world_.notice->Toasts(), Contains(Pair(c.toast, 1.5)));
  }
  // 32 starts nothing and keeps the blocks for the next runner.
  std::atomic<int> fails{0};
  Controller().Connect(
      32, 1, [] {}, [&fails] { ++fails; });
  Settle();
  EXPECT_EQ(facebook_.Calls("logIn").size() + twitter_.Calls("logIn").size(), 2u);
  EXPECT_EQ(fails, 0);
  Controller().RunFail();
  EXPECT_EQ(fails, 1);
  EXPECT_TRUE(world_.LoginCallBacks().empty());
}

TEST_F(ConnectAccountTest, TheBindTypeDecidesWhatAnUnboundAccountDoesWithALoginRecord) {
  struct Case {
    uint32_t bindType;
    std::vector<std::string> after;
    std::size_t results;
  };
  const std::vector<Case> cases = {
      {1, {"login/bindAccount.do"}, 0},
      {2, {"login/guestLogin.do", "login/bindAccount.do"}, 1},
      {0, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bindType);
    StoreLogin("acct1", "0");
    world_.stage.Facade().log.Clear();
    facebook_.LogOut();
    facebook_.Script("logIn",
                     {{"userId", "fb-" + std::to_string(c.bindType)}, {"token", "fb-token"}});
    world_.server.SetExternalIdentity(2, "fb-token", "fb-" + std::to_string(c.bindType));
    const std::size_t before = Paths().size();
    int successes = 0;
    Controller().Connect(
        4, c.bindType, [&successes] { ++successes; }, [] {});
    ASSERT_TRUE(
        world_.server.WaitForRequests("login", "login/checkChannelBindStatus.do", before / 2 + 1));
    MainRunLoop::Shared().RunUntil(
        [&] {
          return Paths().size() >= before + 1 + c.after.size() && (c.after.empty() || successes);
        },
        10);
    Settle();
    std::vector<std::string> paths = Paths();
    paths.erase(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(before) + 1);
    EXPECT_EQ(paths, c.after);
    EXPECT_EQ(world_.LoginCallBacks().size(), c.results);
    EXPECT_EQ(successes, c.after.empty() ? 0 : 1);
  }
  // Bind type 1 linked the stored account.
  EXPECT_EQ(world_.server.BoundAccountOf(2, "fb-1"), "acct1");
  world_.server.ExpectNoProblems();
}

TEST_F(ConnectAccountTest, AQuickRecordWithGameCenterBoundRegistersElseItIsBoundTo) {
  for (const bool hasGameCenter : {true, false}) {
    SCOPED_TRACE(hasGameCenter);
    SqlUtil::ClearForeignLoginData();
    LoginBean q = LoginBean::Init();
    q.username = "acct1";
    q.userid = "301";
    q.bind = hasGameCenter ? "8" : "4";
    SqlUtil::SaveForeignFastUserData(q);
    const std::string id = hasGameCenter ? "tw-a" : "tw-b";
    twitter_.Script("logIn", {{"userId", id}, {"authToken", "tw-token"}});
    const std::size_t before = world_.server.AttemptCount("login", "login/bindAccount.do");
    Controller().Connect(
        16, 1, [] {}, [] {});
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil(
        [&] { return world_.server.AttemptCount("login", "login/bindAccount.do") > before; }, 10));
    Settle();
    const auto binds = world_.server.Requests("login", "login/bindAccount.do");
    const std::string boundTo = binds.back().fields["username"];
    if (hasGameCenter) {
      EXPECT_THAT(boundTo, ::testing::StartsWith("fguest"));  // a new account
    } else {
      EXPECT_EQ(boundTo, "acct1");
    }
  }
}

TEST_F(ConnectAccountTest, Reply10012OffersANewAccountAndTellsTheGameNothing) {
  int successes = 0;
  Controller().SetSuccess([&successes] { ++successes; });
  QVThirdAccount account;
  account.userID = "fb-1001";
  account.token = Secret("fb-token");
  Controller().LoginFacebookAccount(account);
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([] { return TopPopUp() != nullptr; }, 10));
  EXPECT_EQ(TopPopUp()->TextMessage()->Text(), L("QVSDKBindAccount"));
  Settle();
  EXPECT_TRUE(world_.LoginCallBacks().empty());
  EXPECT_EQ(successes, 0);  // the success block stays set
  ViewManage::ShareInstance().PopAllViews();
}

TEST_F(ConnectAccountTest, AnUnknownStatusIsWordedByTheErrorFormatAndTheGameHearsFailure) {
  QVThirdAccount account;
  account.userID = "fb-1001";
  account.token = Secret("forged");  // the service answers 99999
  int successes = 0;
  Controller().SetSuccess([&successes] { ++successes; });
  Controller().LoginFacebookAccount(account);
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !world_.LoginCallBacks().empty(); }, 10));
  Settle();
  EXPECT_EQ(world_.LoginCallBacks(), (std::vector<Value>{Value{{"status", "0"}}}));
  EXPECT_EQ(successes, 1);
  const std::string worded = QVConnectAccount::Fill(L("QVHttpErrorStatue"), "99999");
  EXPECT_EQ(QVConnectAccount::RefusedMessage("99999"), worded);
  EXPECT_THAT(world_.notice->Toasts(), Contains(Pair(worded + ": " + L("QVLoginLogin"), 1.5)));
}

TEST_F(ConnectAccountTest, TheReplyHandlersToastInTheirOwnPatterns) {
  QVUserInfoModel refused;
  refused.status = "20001";
  const std::string m = QVConnectAccount::RefusedMessage("20001");
  EXPECT_EQ(m, L("ForeignServiceBack_20001"));
  Controller().SetIsLocking(true);
  Controller().MobileInResultBean(refused);
  EXPECT_FALSE(Controller().GetIsLocking());
  Controller().LoginInResultBean(refused, LoginBean::Init());
  Controller().RegisterInResultBean(refused);
  Settle();
  EXPECT_THAT(world_.notice->Toasts(),
              ::testing::ElementsAre(Pair(m + ":" + L("QVLoginLogin"), 1.5),
                                     Pair(L("QVLoginLogin") + ": " + m, 1.5),
                                     Pair(L("QVLoginRegisterAccount") + " :" + m, 1.5)));
  // Each refusal still ends its login with one failure at the game.
  EXPECT_EQ(world_.LoginCallBacks(), (std::vector<Value>(3, Value{{"status", "0"}})));
  // A table code whose memo says the connection failed is worded as an unknown one.
  world_.notice->log.Clear();
  refused.memo = "Internet connection error, please check your internet.";
  Controller().MobileInResultBean(refused);
  EXPECT_THAT(
      world_.notice->Toasts(),
      ::testing::ElementsAre(Pair(
          QVConnectAccount::Fill(L("QVHttpErrorStatue"), "20001") + ":" + L("QVLoginLogin"), 1.5)));
}

TEST_F(ConnectAccountTest, NoBannerForAGameCenterAccount) {
  auto banner = [this] {
    return platform::phone::testing_support::Find(&world_.stage.GetWindow(),
                                                  "QVWelcomeView.oversea") != nullptr;
  };
  KeychainUtil::Save("qv_third_acountType_key_temp", 8);
  Controller().WelcomBackView("player");
  // Given the time the banner takes to come.
  MainRunLoop::Shared().AdvanceClock(0.2);
  EXPECT_FALSE(banner());
  KeychainUtil::Save("qv_third_acountType_key_temp", 4);
  Controller().WelcomBackView("player");
  MainRunLoop::Shared().AdvanceClock(0.2);
  EXPECT_TRUE(banner());
}

TEST_F(ConnectAccountTest, AnAppleAccountAlreadyBoundSwitchesInsteadOfBinding) {
  StoreLogin("acct1", "4096");
  Controller().Connect(
      4096, 1, [] {}, [] {});
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil(
      [&] { return world_.server.AttemptCount("login", "login/phoneLoginVerify/apple.do") > 0; },
      10));
  Settle();
  EXPECT_EQ(world_.server.AttemptCount("login", "login/bindAccount.do"), 0u);
  ViewManage::ShareInstance().PopAllViews();
}

TEST_F(ConnectAccountTest, AKindAlreadyBoundOffersTheChangeToItsOwnAccount) {
  world_.server.AddOverseasAccount({.username = "acct2", .password = "p2", .sid = "302"});
  world_.server.SetExternalIdentity(2, "fb-tok9", "fb-9");
  world_.server.BindExternal(2, "fb-9", "acct2");
  world_.server.SetExternalIdentity(2, "fb-tok1", "fb-1");
  world_.server.BindExternal(2, "fb-1", "acct1");
  auto account = [](const char* id, const char* token) {
    QVThirdAccount a;
    a.userID = id;
    a.token = Secret(token);
    a.userName = "Ext";
    return a;
  };
  const char* verify = "login/phoneLoginVerify/facebookVerifySession.do";
  auto verified = [&] { return world_.server.AttemptCount("login", verify); };

  // The Facebook account leads to the stored account itself: that login, no offer.
  StoreLogin("acct1", "4");
  Controller().BindByAccount(account("fb-1", "fb-tok1"), 2, SqlUtil::GetForeignDataFromDb());
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !world_.LoginCallBacks().empty(); }, 10));
  Settle();
  EXPECT_EQ(TopPopUp(), nullptr);
  EXPECT_EQ(world_.LoginCallBacks().size(), 1u);
  EXPECT_EQ(world_.LoginCallBacks()[0]["userName"], "acct1");

  // It leads to another account: the offer; Cancel only closes.
  for (const bool change : {false, true}) {
    SCOPED_TRACE(change);
    world_.stage.Facade().log.Clear();
    StoreLogin("acct1", "4");
    const std::size_t before = verified();
    Controller().BindByAccount(account("fb-9", "fb-tok9"), 2, SqlUtil::GetForeignDataFromDb());
    ASSERT_TRUE(MainRunLoop::Shared().RunUntil([] { return TopPopUp() != nullptr; }, 10));
    Settle();
    FBasePopUpView* alert = TopPopUp();
    EXPECT_EQ(alert->TextMessage()->Text(), L("QVSDKSwitchAccount"));
    EXPECT_TRUE(alert->IsQuit());
    ASSERT_EQ(alert->ArrayBtn().size(), 2u);
    EXPECT_EQ(alert->ArrayBtn()[0]->CurrentTitle(), L("QVSDKLoginChangeNewAccount"));
    EXPECT_EQ(alert->ArrayBtn()[1]->CurrentTitle(), L("QVSDKCancel"));
    EXPECT_EQ(verified(), before + 1);
    EXPECT_TRUE(world_.LoginCallBacks().empty());
    ASSERT_TRUE(platform::phone::testing_support::Tap(alert->ArrayBtn()[change ? 0 : 1].get()));
    if (change) {
      // Signed in with the same Facebook account, now to its own account.
      ASSERT_TRUE(
          MainRunLoop::Shared().RunUntil([&] { return !world_.LoginCallBacks().empty(); }, 10));
    }
    Settle();
    EXPECT_EQ(TopPopUp(), nullptr);
    EXPECT_EQ(verified(), before + (change ? 2 : 1));
    EXPECT_EQ(facebook_.Calls("logIn").size(), 0u);  // the account's id is used as it is
    ASSERT_EQ(world_.LoginCallBacks().size(), change ? 1u : 0u);
    if (change) {
      EXPECT_EQ(world_.LoginCallBacks()[0]["status"], "1");
      EXPECT_EQ(world_.LoginCallBacks()[0]["userName"], "acct2");
    }
    EXPECT_EQ(SqlUtil::GetForeignDataFromDb().username, change ? "acct2" : "acct1");
  }
  EXPECT_EQ(world_.server.AttemptCount("login", "login/bindAccount.do"), 0u);
  world_.server.ExpectNoProblems();
}

TEST_F(ConnectAccountTest, ASignInBoundToAnotherAccountOffersTheChangeWithCancelFirst) {
  world_.server.AddOverseasAccount({.username = "acct2", .password = "p2", .sid = "302"});
  world_.server.SetExternalIdentity(2, "fb-tok9", "fb-9");
  world_.server.BindExternal(2, "fb-9", "acct2");
  StoreLogin("acct1", "0");
  facebook_.Script("logIn", {{"userId", "fb-9"}, {"token", "fb-tok9"}});
  Controller().Connect(
      4, 1, [] {}, [] {});
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([] { return TopPopUp() != nullptr; }, 10));
  Settle();
  FBasePopUpView* alert = TopPopUp();
  EXPECT_EQ(alert->TextMessage()->Text(), L("QVSDKBindCurrentAccount"));
  ASSERT_EQ(alert->ArrayBtn().size(), 2u);
  EXPECT_EQ(alert->ArrayBtn()[0]->CurrentTitle(), L("QVSDKCancel"));
  EXPECT_EQ(alert->ArrayBtn()[1]->CurrentTitle(), L("QVSDKLoginChangeNewAccount"));
  EXPECT_TRUE(world_.LoginCallBacks().empty());
  ASSERT_TRUE(platform::phone::testing_support::Tap(alert->ArrayBtn()[1].get()));
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return !world_.LoginCallBacks().empty(); }, 10));
  Settle();
  ASSERT_EQ(world_.LoginCallBacks().size(), 1u);
  EXPECT_EQ(world_.LoginCallBacks()[0]["userName"], "acct2");
  EXPECT_EQ(SqlUtil::GetForeignDataFromDb().username, "acct2");
  EXPECT_EQ(facebook_.Calls("logIn").size(), 1u);  // signed in to Facebook once
  EXPECT_EQ(world_.server.AttemptCount("login", "login/bindAccount.do"), 0u);
  world_.server.ExpectNoProblems();
}

TEST_F(ConnectAccountTest, TheBindFallbackReportsItsLoginOnce) {
  world_.server.AddOverseasAccount({.username = "q7", .password = "qp", .sid = "707"});
  LoginBean quick = LoginBean::Init();
  quick.username = "q7";
  quick.userid = "707";
  quick.userpwd = Secret("qp");
  SqlUtil::SaveForeignFastUserData(quick);
  QVThirdAccount account;
  account.userID = "fb-77";
  account.userName = "Ext";
  Controller().BindByAccount(account, 2, LoginBean::Init());
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil(
      [&] { return world_.server.AttemptCount("login", "login/bindAccount.do") > 0; }, 10));
  Settle();
  EXPECT_EQ(world_.LoginCallBacks().size(), 1u);
  EXPECT_EQ(world_.server.Requests("login", "login/bindAccount.do")[0].fields["username"], "q7");
}

TEST_F(ConnectAccountTest, NoTokenSecretOrSignatureReachesTheLogs) {
  std::vector<std::unique_ptr<::testing_support::LogCapture>> logs;
  for (const char* name : {"QVConnectAccount", "QuicklyLoginService", "ThirdAccountLoginSDK",
                           "UrlSession", "QVHTTPRequest", "FBindView", "QuorvelSDK"}) {
    logs.push_back(std::make_unique<::testing_support::LogCapture>(name));
  }
  StoreLogin("acct1", "0");
  twitter_.Script("logIn", {{"userId", "tw-s"},
                            {"authToken", "SENTINEL-TOKEN-1"},
                            {"authTokenSecret", "SENTINEL-SECRET-2"}});
  world_.server.SetExternalIdentity(4, "SENTINEL-TOKEN-1", "tw-s");
  world_.server.BindExternal(4, "tw-s", "acct1");
  Controller().Connect(
      16, 2, [] {}, [] {});
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil(
      [&] {
        return world_.server.AttemptCount("login",
                                          "login/phoneLoginVerify/twitterVerifySession.do") > 0;
      },
      10));
  Settle();
  // The token the service issued for the sign-in.
  const auto results = world_.LoginCallBacks();
  ASSERT_EQ(results.size(), 1u);
  const std::string issued = results[0]["token"];
  ASSERT_FALSE(issued.empty());
  for (const auto& log : logs) {
    EXPECT_EQ(log->Text().find("SENTINEL"), std::string::npos);
    EXPECT_EQ(log->Text().find(issued), std::string::npos);
  }
}

}  // namespace
}  // namespace accountsdk
