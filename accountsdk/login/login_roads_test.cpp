// Every mainland road from the main login panel to the facade, end to end over the HTTPS
// loopback account server, as one table: the account-service requests in their order (each
// checked by the server), exactly one loginCallBack with its JSON, the stored login record and
// whether the welcome-back banner shows. The security-password panel, which a flow puts up in
// place of the login panels, is one more road; the registering roads are the guest's first
// start and the SMS code of a new number.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "accountsdk/foundation/config/qv_sdk_config_manager.h"
#include "accountsdk/foundation/stores/sql_util.h"
#include "accountsdk/login/login_view.h"
#include "accountsdk/login/main_login_view.h"
#include "accountsdk/login/phone_code_view.h"
#include "accountsdk/login/security_pwd_login_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "testing/login_fixture/login_world.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Secret;
using platform::phone::Value;
using platform::phone::testing_support::Find;
using platform::phone::testing_support::Tap;
using platform::phone::testing_support::Type;
using testing_support::LoginWorld;

// An ASSERT inside a helper returns from that helper alone: a loop that does not come to rest is
// recorded as a failure while the calling road runs on.
void Settle() { ASSERT_TRUE(MainRunLoop::Shared().Quiesce(20)); }

// Gives null both for an empty stack and for a top view of another class, so one null check in the
// caller covers the two. The shared pointer keeps the panel alive even if the login takes it off
// the stack while the road still uses it.
template <typename T>
std::shared_ptr<T> Top() {
  const auto& stack = ViewManage::ShareInstance().LogicalViews();
  return stack.empty() ? nullptr : std::dynamic_pointer_cast<T>(stack.back());
}

// The SMS road for a number: request, the SMS-code panel, the code the server sent.
void SmsRoad(LoginWorld& world, MainLoginView& main, const std::string& number) {
  ASSERT_TRUE(Type(main.GetAreaPhoneView()->PhoneText(), number));
  ASSERT_TRUE(Tap(main.CheckBtn()));
  ASSERT_TRUE(Tap(Find(&main, "MainLoginView.login")));
  Settle();
  auto panel = Top<PhoneCodeView>();
  ASSERT_NE(panel, nullptr);
  // The code is read back from the server under the kind LOGIN_MT, which the service sends for
  // area +86 or for none.
  const auto code = world.server.IssuedCode(number, "LOGIN_MT");
  ASSERT_TRUE(code);
  ASSERT_TRUE(Type(panel->TextField(), *code));
  // No button is tapped after the code is typed: the login follows by itself after the panel's
  // delay, so the clock has to move that far before Settle can wait for the exchange.
  MainRunLoop::Shared().AdvanceClock(PhoneCodeView::kLoginDelaySeconds);
  Settle();
}

// Each road runs in a world of its own. The token must agree in three places, the callback, the
// stored record and the server's account, so a login that updates just one of them fails.
TEST(LoginRoadsTest, EachRoadEndsInOneLoginCallBack) {
  struct Road {
    const char* name;
    std::function<void(LoginWorld&)> prepare;
    std::function<void(LoginWorld&, MainLoginView&)> play;
    std::vector<std::string> requests;
    // Members of the one result.
    std::vector<std::pair<const char*, const char*>> json;
    // The stored record's user name; empty: the guest the server made.
    std::string stored;
    bool banner;
  };
  const std::vector<Road> roads = {
      {"guest, first start",
       [](LoginWorld&) {},
       [](LoginWorld&, MainLoginView& main) {
         // Nothing is stored on the device, so the tap first registers a guest and then checks it:
         // two requests, where the next road needs one.
         ASSERT_TRUE(Tap(main.GuestLoginBtn()));
         Settle();
       },
       {"login/sdk/guest_reg.do", "login/sdk/guest_check_login.do"},
       {{"status", "1"}, {"isGuest", "1"}, {"isCodeLogin", ""}},
       "",
       false},
      {"guest, next start",
       [](LoginWorld& world) {
         // The server takes the password in plain form while the device record below holds its DES
         // form; both must come from the same text.
         world.server.AddAccount(
             {.username = "guest7", .password = "gp7000007", .sid = "807", .guest = true});
         LoginBean guest = LoginBean::Init();
         guest.username = "guest7";
         guest.userpwd = Secret(LoginWorld::DesPassword("gp7000007"));
         SqlUtil::SaveChnFastUserData(guest);
         SqlUtil::SaveTempUserName("guest7");
       },
       [](LoginWorld&, MainLoginView& main) {
         ASSERT_TRUE(Tap(main.GuestLoginBtn()));
         Settle();
       },
       {"login/sdk/guest_login.do"},
       {{"status", "1"}, {"isGuest", "1"}, {"userId", "807"}},
       "guest7",
       true},
      {"account and password",
       [](LoginWorld& world) {
         world.server.AddAccount({.username = "player1", .password = "secret1", .sid = "501"});
       },
       [](LoginWorld&, MainLoginView& main) {
         ASSERT_TRUE(Tap(main.AccountLoginBtn()));
         MainRunLoop::Shared().Pump();
         auto panel = Top<LoginView>();
         ASSERT_NE(panel, nullptr);
         // The capital P is part of the check. The server's account and the expected stored name
         // are both "player1", so the name has to be lower-cased on its way from the field to the
         // record.
         ASSERT_TRUE(Type(panel->UsernameText(), "Player1"));
         ASSERT_TRUE(Type(panel->UserpwdText(), "secret1"));
         ASSERT_TRUE(Tap(Find(panel.get(), "LoginView.login")));
         Settle();
       },
       {"login/sdk/login.do"},
       {{"status", "1"}, {"isGuest", "0"}, {"isCodeLogin", "0"}, {"userId", "501"}},
       "player1",
       true},
      {"security password",
       [](LoginWorld& world) {
         world.server.AddAccount({.username = "player2", .password = "secret2", .sid = "502"});
         LoginBean stored = LoginBean::Init();
         stored.username = "player2";
         stored.userid = "502";
         // This token is not the server's, so the road passes only if the login replaces it in the
         // stored record.
         stored.token = Secret("stale-token");
         SqlUtil::SaveChnLoginData(stored);
       },
       [](LoginWorld& world, MainLoginView&) {
         auto panel = QVBaseView::Create<SecurityPwdLoginView>();
         // The road builds this panel by hand, so it must also name the facade as its delegate;
         // SetViews then replaces the main panel instead of covering it.
         panel->SetDelegateCallback(&world.stage.Facade());
         ViewManage::ShareInstance().SetViews({panel});
         world.stage.Pump();
         // Only a password is typed: the name "player2" has to come from the stored record.
         ASSERT_TRUE(Type(panel->PwdText(), "secret2"));
         ASSERT_TRUE(Tap(Find(panel.get(), "SecurityPwdLoginView.login")));
         Settle();
       },
       {"login/sdk/login.do"},
       {{"status", "1"}, {"isGuest", "0"}, {"isCodeLogin", "0"}, {"userId", "502"}},
       "player2",
       true},
      {"SMS code, a new number registers",
       [](LoginWorld&) {},
       [](LoginWorld& world, MainLoginView& main) { SmsRoad(world, main, "13800001234"); },
       {"member/aes/message/send_phone_code", "login/sdk/code_login.do"},
       {{"status", "1"}, {"isGuest", "0"}, {"isCodeLogin", "1"}},
       "13800001234",
       true},
      {"SMS code, a known number",
       [](LoginWorld& world) {
         // Getting 601 back as userId shows that the code login found this account and did not
         // register a new one.
         world.server.AddAccount({.username = "13900005678", .password = "", .sid = "601"});
       },
       [](LoginWorld& world, MainLoginView& main) { SmsRoad(world, main, "13900005678"); },
       {"member/aes/message/send_phone_code", "login/sdk/code_login.do"},
       {{"status", "1"}, {"isCodeLogin", "1"}, {"userId", "601"}},
       "13900005678",
       true},
  };
  for (const auto& road : roads) {
    SCOPED_TRACE(road.name);
    LoginWorld world;
    road.prepare(world);
    auto main = QVBaseView::Create<MainLoginView>();
    ViewManage::ShareInstance().PushView(main);
    world.stage.Pump();
    road.play(world, *main);

    std::vector<platform::phone::testing_support::RecordedRequest> sent;
    for (const char* service : {"login", "member"}) {
      for (auto& r : world.server.Requests(service)) sent.push_back(std::move(r));
    }
    // Requests are fetched service by service, "login" before "member". Without this sort an SMS
    // road would list code_login.do ahead of send_phone_code, although the code was requested
    // first.
    std::sort(sent.begin(), sent.end(),
              [](const auto& a, const auto& b) { return a.sequence < b.sequence; });
    std::vector<std::string> paths;
    for (const auto& r : sent) paths.push_back(r.service + "/" + r.path);
    EXPECT_EQ(paths, road.requests);
    world.server.ExpectNoProblems();

    const std::vector<Value> results = world.LoginCallBacks();
    // Fatal, because the checks below read the first result.
    ASSERT_EQ(results.size(), 1u);
    for (const auto& [member, value] : road.json) EXPECT_EQ(results[0][member], value) << member;
    const LoginBean stored = SqlUtil::GetChnDataFromDb();
    ASSERT_TRUE(stored.username);
    // A guest's name is made up by the server and cannot be written in the table, so an empty
    // entry asks only that some name was stored.
    if (!road.stored.empty()) {
      EXPECT_EQ(*stored.username, road.stored);
    }
    EXPECT_EQ(results[0]["token"], world.server.TokenOf(*stored.username));
    EXPECT_EQ(stored.token, Secret(world.server.TokenOf(*stored.username)));
    EXPECT_TRUE(ViewManage::ShareInstance().LogicalViews().empty());
    EXPECT_EQ(Find(world.stage.Game().GetView(), "QVWelcomeView.banner") != nullptr, road.banner);
    MainRunLoop::Shared().AdvanceClock(5);
  }
}

}  // namespace
}  // namespace accountsdk
