/*
 * Checks how logins, logouts and account switches travel from the facade to the game's callbacks
 * and to the panel on top. A typical test stores a login record, calls one facade method, lets the
 * loop run, then compares the texts the game received, the server's request list and the top
 * panel's class name. Logins that ask the server finish off the main thread and have to be waited
 * for, while logout answers depend on the run loop's clock being moved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "accountsdk/foundation/stores/login_bean.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_service.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/services/chn_gdpr_manage.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/view.h"
#include "platform/phone/view_controller.h"
#include "testing/facade_fixture/facade_world.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::Value;
using testing_support::FacadeWorld;
using testing_support::LoginWorld;

// An empty string means that no view is open, "?" that the top view is not a QVBaseView. A test
// that expects "" therefore also rejects unknown views.
std::string TopPanel() {
  auto views = ViewManage::ShareInstance().LogicalViews();
  if (views.empty()) return "";
  auto* panel = dynamic_cast<QVBaseView*>(views.back().get());
  return panel ? panel->ClassName() : "?";
}

// A regular account logged in once, so that its record (with a token) is stored.
void StoreLogin(FacadeWorld& w, Value extra = Value::object()) {
  // The account must exist on the server before the login below, which goes to the service
  // directly and not through the facade.
  w.world.server.AddAccount(
      {.username = "player1", .password = "secret1", .sid = "501", .extra = std::move(extra)});
  LoginBean bean = LoginBean::Init();
  bean.username = "player1";
  bean.userpwd = Secret(LoginWorld::DesPassword("secret1"));
  bean.area = "+86";
  // In a helper a fatal assertion returns from the helper only; the calling test carries on.
  ASSERT_TRUE(LoginService().SdkLogin(bean).checkBool);
}

TEST(FacadeLoginTest, WithoutAUsableTokenLoginOpensTheLoginPanel) {
  // No record, an empty token and the literal text "(null)" must all count as having no token.
  // None of them may cause a check on the server.
  const std::optional<std::string> tokens[] = {std::nullopt, "", "(null)"};
  for (const auto& token : tokens) {
    SCOPED_TRACE(token.value_or("no record"));
    FacadeWorld w;
    if (token) {
      LoginBean bean;
      bean.userid = "501";
      bean.username = "player1";
      bean.token = Secret(*token);
      ASSERT_TRUE(SqlUtil::SaveChnLoginData(bean));
    }
    w.sdk->Login();
    w.Settle();
    EXPECT_EQ(TopPanel(), "MainLoginView");
    EXPECT_EQ(w.game.Count("login"), 0U);
    EXPECT_TRUE(w.world.server.Requests("login", "sdk/check_login.do").empty());
  }
}

TEST(FacadeLoginTest, AStoredLoginIsCheckedOffTheMainThreadAndReachesTheGameOnce) {
  FacadeWorld w;
  CHNGDPRManage::AddProtocol();
  // Verified, no re-check asked: nothing is due, the facade delivers itself.
  StoreLogin(w, {{"realNameAuth", "1"}, {"reAuthTip", ""}});
  w.sdk->Login();
  // The check runs on another thread, so the delivery is waited for. The Settle that follows gives
  // a wrongly repeated delivery the chance to show up before the count is compared with 1.
  ASSERT_TRUE(w.Until([&] { return w.game.Count("login") > 0; }));
  w.Settle();
  const auto logins = w.game.Texts("login");
  ASSERT_EQ(logins.size(), 1U);
  const Value json = Value::parse(logins[0]);
  EXPECT_EQ(json["status"], "1");
  EXPECT_EQ(json["userId"], "501");
  EXPECT_EQ(w.world.server.Requests("login", "sdk/check_login.do").size(), 1U);
}

TEST(FacadeLoginTest, ABlockedLoginDoesNothing) {
  FacadeWorld w;
  StoreLogin(w);
  // Set after a valid login has been stored, so the flag is the only reason why neither a check
  // nor a panel follows.
  w.sdk->SetIsNoCanCallLogin(true);
  w.sdk->Login();
  w.Settle();
  EXPECT_TRUE(w.world.server.Requests("login", "sdk/check_login.do").empty());
  EXPECT_EQ(TopPanel(), "");
}

TEST(FacadeLoginTest, ACancelledLoginReachesTheGameWithItsDisplayName) {
  FacadeWorld w;
  w.sdk->CancelLoginCallback();
  w.Settle();
  const auto logins = w.game.Texts("login");
  ASSERT_EQ(logins.size(), 1U);
  const Value json = Value::parse(logins[0]);
  EXPECT_EQ(json["status"], "2");
  EXPECT_EQ(json["memo"], "用户取消登录");
  EXPECT_EQ(json["game"], QuorvelSDK::GetGameName().value_or(""));
  EXPECT_EQ(json["userId"], "");
}

// The record is deleted at once, but the game hears of it a second later: the count is still 0
// before the clock moves and 1 after it. A switch is a logout followed by a panel, and "9" is the
// one that opens none.
TEST(FacadeLoginTest, LogoutAndEverySwitchReachTheGameOnceASecondLater) {
  struct Case {
    const char* name;
    std::function<void(QuorvelSDKImpl&)> call;
    std::string panel;
  };
  const Case cases[] = {
      {"logout", [](QuorvelSDKImpl& s) { s.Logout(); }, ""},
      {"switch to 9: only the logout", [](QuorvelSDKImpl& s) { s.SwitchAccountWith("9"); }, ""},
      {"switch to 2: the main panel", [](QuorvelSDKImpl& s) { s.SwitchAccountWith("2"); },
       "MainLoginView"},
      {"switch to 3: the password panel", [](QuorvelSDKImpl& s) { s.SwitchAccountWith("3"); },
       "LoginView"},
      {"switch account", [](QuorvelSDKImpl& s) { s.SwitchAccount(); }, "LoginView"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FacadeWorld w;
    StoreLogin(w);
    c.call(*w.sdk);
    w.Settle();
    EXPECT_FALSE(SqlUtil::GetChnDataFromDb().userid);
    EXPECT_EQ(w.game.Count("logout"), 0U);
    MainRunLoop::Shared().AdvanceClock(1);
    w.Settle();
    const auto logouts = w.game.Texts("logout");
    ASSERT_EQ(logouts.size(), 1U);
    EXPECT_EQ(Value::parse(logouts[0])["status"], "1");
    EXPECT_EQ(TopPanel(), c.panel);
  }
}

TEST(FacadeLoginTest, OneTapLoginRunsOnceAndTheOtherWayKeepsThePageBeneath) {
  FacadeWorld w({.config = {{"isOpenOneLogin", "1"}}});
  // Holds the facade's handler, so that the test decides when the carrier's answer arrives.
  OneTapService::TokenHandler pending;
  int requests = 0;
  w.sdk->SetOneTapService({.getPhoneTokenFromCarrier =
                               [&](OneTapService::TokenHandler handler) {
                                 ++requests;
                                 pending = std::move(handler);
                               },
                           .close = [](std::function<void()> done) { done(); }});
  w.sdk->HomeView();
  w.sdk->HomeView();  // while the first is in flight: only logged
  EXPECT_EQ(requests, 1);
  EXPECT_TRUE(w.sdk->IsRepeatedClick());

  // The carrier page is presented over the game; the player picks another way.
  auto carrier = std::make_shared<platform::phone::ViewController>();
  auto page = std::make_shared<platform::phone::View>();
  carrier->GetView()->AddSubview(page);
  // The carrier page has to be on screen before the answer is given, since that answer is what
  // tags the page.
  ASSERT_TRUE(w.world.stage.Game().Present(carrier, false, nullptr));
  // The attempt ends without a token because the player chose another way. It must release the
  // repeat guard, keep the carrier page under its tag and put the main login panel on top.
  pending(false, nullptr, true);
  w.Settle();
  EXPECT_FALSE(w.sdk->IsRepeatedClick());
  EXPECT_EQ(page->Tag(), ViewManage::kOneKeyLoginTag);
  EXPECT_EQ(TopPanel(), "MainLoginView");

  // With the guard released a new tap reaches the carrier again, so the count goes from 1 to 2.
  w.sdk->HomeView();
  EXPECT_EQ(requests, 2);
}

TEST(FacadeLoginTest, QuitAnswersStatusOne) {
  FacadeWorld w;
  w.sdk->Quit();
  // Read without settling: the answer has to be given inside Quit itself.
  const auto quits = w.game.Texts("quit");
  ASSERT_EQ(quits.size(), 1U);
  EXPECT_EQ(Value::parse(quits[0]), (Value{{"status", "1"}}));
}

}  // namespace
}  // namespace accountsdk
