// The external-account adapters over the vendor stand-ins: each platform's outcomes as one
// QVThirdAccount, one answer per attempt (a second waiting attempt answered busy), the
// open-URL hook, and the Facebook share's answers.

#include "accountsdk/login/third_account_login_sdk.h"

#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "accountsdk/login/qv_connect_account.h"
#include "accountsdk/ui/f_base_pop_up_view.h"
#include "accountsdk/ui/view_manage.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/settings.h"
#include "platform/phone/user_defaults.h"
#include "platform/vendors/registry.h"
#include "testing/login_fixture/login_world.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"
#include "testing/phone_ui/phone_ui.h"

namespace accountsdk {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
using CompletionQueue = platform::vendors::StandIn::CompletionQueue;

class ThirdAccountLoginSDKTest : public ::testing::Test {
 protected:
  ThirdAccountLoginSDKTest() : env_(platform::phone::testing_support::SdkTestSettings()) {
    external_.SetCompletionQueue(CompletionQueue::Inline);
  }
  using Login = void (*)(platform::phone::ViewController*, ThirdAccountResult);
  static std::vector<QVThirdAccount> Run(Login login) {
    std::vector<QVThirdAccount> out;
    login(nullptr, [&out](const QVThirdAccount& a) { out.push_back(a); });
    MainRunLoop::Shared().Quiesce(5);
    return out;
  }

  platform::phone::testing_support::PhoneTestEnvironment env_;
  accountsdk::testing_support::ExternalStandIns external_;
  platform::vendors::RecordingFacebookClient& facebook_ = external_.facebook;
  platform::vendors::RecordingTwitterClient& twitter_ = external_.twitter;
  platform::vendors::RecordingGameCenterClient& gameCenter_ = external_.gameCenter;
  platform::vendors::RecordingAppleIdSignIn& apple_ = external_.apple;
};

TEST_F(ThirdAccountLoginSDKTest, EachPlatformsOutcomeBecomesItsNetCode) {
  struct Case {
    const char* name;
    std::function<void()> script;
    Login login;
    uint64_t netCode;
    int64_t errorCode;
  };
  const std::vector<Case> cases = {
      {"Facebook cancelled",
       [this] {
         facebook_.Script("logIn", {{"cancelled", true}});
       },
       ThirdAccountLoginSDK::LoginByFacebook, 4, 0},
      {"Facebook error",
       [this] {
         facebook_.Script("logIn", {{"error", 5}});
       },
       ThirdAccountLoginSDK::LoginByFacebook, 3, 0},
      {"Twitter cancelled (1)",
       [this] {
         twitter_.Script("logIn", {{"error", 1}});
       },
       ThirdAccountLoginSDK::LoginByTwitter, 4, 1},
      {"Twitter error",
       [this] {
         twitter_.Script("logIn", {{"error", 7}});
       },
       ThirdAccountLoginSDK::LoginByTwitter, 2, 7},
      {"Game Center cancelled (2)",
       [this] {
         gameCenter_.SetLocalPlayer({false, "G:5", "Ada"});
         gameCenter_.Script("authenticate", {{"error", 2}});
       },
       ThirdAccountLoginSDK::LoginByGameCenter, 4, 2},
      {"Game Center error",
       [this] {
         gameCenter_.SetLocalPlayer({false, "G:5", "Ada"});
         gameCenter_.Script("authenticate", {{"error", 6}});
       },
       ThirdAccountLoginSDK::LoginByGameCenter, 3, 6},
      {"Game Center signature failed",
       [this] {
         gameCenter_.SetLocalPlayer({true, "G:5", "Ada"});
         gameCenter_.Script("signature", {{"error", 11}});
       },
       ThirdAccountLoginSDK::LoginByGameCenter, 2, 11},
      {"Apple cancelled (1001)",
       [this] {
         apple_.Script("perform", {{"error", 1001}});
       },
       ThirdAccountLoginSDK::LoginByApple, 4, 1001},
      {"Apple error",
       [this] {
         apple_.Script("perform", {{"error", 1000}});
       },
       ThirdAccountLoginSDK::LoginByApple, 2, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.script();
    const auto answers = Run(c.login);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].netCode, c.netCode);
    EXPECT_EQ(answers[0].errorCode, c.errorCode);
    EXPECT_FALSE(answers[0].userID);
  }
}

TEST_F(ThirdAccountLoginSDKTest, SuccessfulSignInsCarryTheirIdsAndProofs) {
  const auto fb = Run(ThirdAccountLoginSDK::LoginByFacebook);
  ASSERT_EQ(fb.size(), 1u);
  EXPECT_EQ(fb[0].netCode, 1u);
  EXPECT_EQ(fb[0].userID, "fb-1001");
  EXPECT_EQ(fb[0].userName, "FB Player");
  // With a token held, no login screen: the token's account at once.
  const auto again = Run(ThirdAccountLoginSDK::LoginByFacebook);
  ASSERT_EQ(again.size(), 1u);
  EXPECT_EQ(again[0].userID, "fb-1001");
  EXPECT_EQ(facebook_.Calls("logIn").size(), 1u);

  const auto tw = Run(ThirdAccountLoginSDK::LoginByTwitter);
  ASSERT_EQ(tw.size(), 1u);
  EXPECT_EQ(tw[0].otherDict["authTokenSecret"], "tw-secret");

  const auto gc = Run(ThirdAccountLoginSDK::LoginByGameCenter);
  ASSERT_EQ(gc.size(), 1u);
  EXPECT_EQ(gc[0].netCode, 1u);
  EXPECT_EQ(gc[0].userID, "G:1000001");
  EXPECT_EQ(gc[0].otherDict["salt"], "+/8A+w==");
  EXPECT_TRUE(gameCenter_.Calls("setAuthenticateHandler").empty());  // already signed in

  const auto apple = Run(ThirdAccountLoginSDK::LoginByApple);
  ASSERT_EQ(apple.size(), 1u);
  EXPECT_EQ(apple[0].userName, "apple");  // no stored name
  apple_.Script("perform", {{"user", "a.7"}, {"familyName", "Li"}, {"givenName", "Na"}});
  const auto named = Run(ThirdAccountLoginSDK::LoginByApple);
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0].userName, "LiNa");
}

TEST_F(ThirdAccountLoginSDKTest, ASecondAttemptWhileOneWaitsIsAnsweredBusy) {
  // Game Center: the first attempt waits for the player on the sign-in screen.
  gameCenter_.SetLocalPlayer({false, "G:9", "Bo"});
  std::vector<QVThirdAccount> first, second;
  ThirdAccountLoginSDK::LoginByGameCenter(nullptr,
                                          [&](const QVThirdAccount& a) { first.push_back(a); });
  ThirdAccountLoginSDK::LoginByGameCenter(nullptr,
                                          [&](const QVThirdAccount& a) { second.push_back(a); });
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].errorCode, kBusyCode);
  EXPECT_TRUE(first.empty());
  ASSERT_TRUE(gameCenter_.SignIn());
  MainRunLoop::Shared().Quiesce(5);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].netCode, 1u);
  EXPECT_EQ(first[0].userID, "G:9");
  EXPECT_EQ(second.size(), 1u);

  // Apple: the platform's answer is held while a second attempt comes.
  apple_.SetCompletionQueue(CompletionQueue::Held);
  first.clear();
  second.clear();
  ThirdAccountLoginSDK::LoginByApple(nullptr, [&](const QVThirdAccount& a) { first.push_back(a); });
  ThirdAccountLoginSDK::LoginByApple(nullptr,
                                     [&](const QVThirdAccount& a) { second.push_back(a); });
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].errorCode, kBusyCode);
  EXPECT_EQ(apple_.ReleaseHeld(), 1u);
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].netCode, 1u);
}

TEST_F(ThirdAccountLoginSDKTest, TheAppleCredentialCheckForgetsAGoneUserOnly) {
  struct Case {
    const char* name;
    std::optional<std::string> stored;
    std::optional<Value> state;
    bool answer;
    bool kept;
  };
  const std::vector<Case> cases = {
      {"nothing stored", std::nullopt, std::nullopt, false, false},
      {"an empty identifier", "", std::nullopt, false, true},
      {"authorized", "a.1", Value("authorized"), true, true},
      {"revoked", "a.1", Value("revoked"), false, false},
      {"not found", "a.1", Value("notFound"), false, false},
      {"transferred", "a.1", Value("transferred"), false, false},
      {"the check failed", "a.1", Value{{"error", 3}}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QVAppleLoginUtil::SetAppleIDUserIdentifier(c.stored);
    if (c.state) apple_.Script("credentialState", *c.state);
    apple_.ClearCalls();
    std::vector<bool> answers;
    QVAppleLoginUtil::MonitorSignInWithAppleState([&](bool ok) { answers.push_back(ok); });
    // Answered on the main queue, even when the platform answers at once.
    EXPECT_TRUE(answers.empty());
    MainRunLoop::Shared().Quiesce(5);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.answer);
    // The platform is asked only about a stored user.
    EXPECT_EQ(apple_.Calls("credentialState").size(), c.state ? 1u : 0u);
    EXPECT_EQ(QVAppleLoginUtil::GetAppleIDUserIdentifier(), c.kept ? c.stored : std::nullopt);
  }
  // Before system 13 there is no answer at all.
  QVAppleLoginUtil::SetAppleIDUserIdentifier("a.1");
  platform::phone::Settings::Get().MergeForTesting({{"device", {{"system_version", "12.4"}}}});
  apple_.ClearCalls();
  bool called = false;
  QVAppleLoginUtil::MonitorSignInWithAppleState([&](bool) { called = true; });
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_FALSE(called);
  EXPECT_TRUE(apple_.Calls("credentialState").empty());
}

TEST_F(ThirdAccountLoginSDKTest, TheExistingAccountFlowAsksForBothCredentials) {
  // An Apple ID credential answers the waiting sign-in as a normal authorization would.
  apple_.Script("perform", {{"user", "a.9"}, {"familyName", "Wu"}, {"givenName", "Yi"}});
  apple_.SetCompletionQueue(CompletionQueue::Held);
  QVAppleLoginUtil::GetIntance().PerfomExistingAccountSetupFlows();
  const auto asked = apple_.Calls("perform");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].arguments, (Value{{{"kind", "appleId"}, {"scopes", {"email", "fullName"}}},
                                       {{"kind", "password"}, {"scopes", Value::array()}}}));
  std::vector<QVThirdAccount> answers;
  ThirdAccountLoginSDK::LoginByApple(nullptr,
                                     [&](const QVThirdAccount& a) { answers.push_back(a); });
  EXPECT_EQ(apple_.Calls("perform").size(), 1u);  // the flow's authorization serves it
  EXPECT_EQ(apple_.ReleaseHeld(), 1u);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].netCode, 1u);
  EXPECT_EQ(answers[0].userName, "WuYi");
  EXPECT_EQ(QVAppleLoginUtil::GetAppleIDUserIdentifier(), "a.9");

  // A password credential carries no Apple account: the waiting sign-in is answered as failed
  // and the next one is not refused as busy.
  apple_.Script("perform", {{"password", "ada@game.test"}});
  QVAppleLoginUtil::GetIntance().PerfomExistingAccountSetupFlows();
  answers.clear();
  ThirdAccountLoginSDK::LoginByApple(nullptr,
                                     [&](const QVThirdAccount& a) { answers.push_back(a); });
  EXPECT_EQ(apple_.ReleaseHeld(), 1u);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].netCode, 2u);
  EXPECT_FALSE(answers[0].userID);
  EXPECT_EQ(QVAppleLoginUtil::GetAppleIDUserIdentifier(), "a.9");
  apple_.SetCompletionQueue(CompletionQueue::Inline);
  const auto next = Run(ThirdAccountLoginSDK::LoginByApple);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].netCode, 1u);
}

TEST_F(ThirdAccountLoginSDKTest, OpenUrlIsTrueWhenEitherTakesIt) {
  const bool answers[][3] = {
      {false, false, false}, {true, false, true}, {false, true, true}, {true, true, true}};
  for (const auto& a : answers) {
    facebook_.Script("openUrl", a[0]);
    twitter_.Script("openUrl", a[1]);
    EXPECT_EQ(ThirdAccountLoginSDK::OpenUrl("fb123://x", Value::object()), a[2]);
  }
  EXPECT_EQ(facebook_.Calls("openUrl").size(), 4u);
  EXPECT_EQ(twitter_.Calls("openUrl").size(), 4u);  // both always asked
}

TEST_F(ThirdAccountLoginSDKTest, EveryShareIsAnsweredOnce) {
  struct Case {
    Value params;
    std::optional<Value> script;
    std::string status;
  };
  const std::vector<Case> cases = {
      {{{"type", "1"}, {"linkUrl", "https://game.test/"}}, std::nullopt, "1"},
      {{{"type", "3"}, {"videoUrl", "https://game.test/v.mp4"}}, Value("cancel"), "-2"},
      {{{"type", "1"}, {"linkUrl", "https://game.test/"}}, Value{{"fail", 4}}, "-1"},
      {{{"type", "4"}}, std::nullopt, "-1"},
      {{{"type", ""}}, std::nullopt, "-1"},
      // Neither a readable file nor an HTTPS address: no photo, no fetch.
      {{{"type", "2"}, {"photoUri", "http://plain.test/p.png"}}, std::nullopt, "-1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.dump());
    if (c.script) facebook_.Script("share", *c.script);
    std::vector<std::string> answers;
    LoginByFacebook::ShareFaceBook(c.params.dump(), nullptr,
                                   [&](const std::string& text) { answers.push_back(text); });
    MainRunLoop::Shared().Quiesce(5);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(Value::parse(answers[0])["status"], c.status);
  }
}

// With a game window and the local server: the switch-of-player offer and the photo share.
class ThirdAccountLoginSDKWorldTest : public ::testing::Test {
 protected:
  ~ThirdAccountLoginSDKWorldTest() override {
    ViewManage::ShareInstance().PopAllViews();
    MainRunLoop::Shared().Quiesce(5);
  }
  testing_support::LoginWorld world_{{.chn = false}};
  testing_support::ExternalStandIns external_;
};

TEST_F(ThirdAccountLoginSDKWorldTest,
       AChangeOfGameCenterPlayerOffersTheSwitchOnlyForAnotherPlayer) {
  int switches = 0;
  ThirdAccountLoginSDK::AddGameCenterNotification([&switches] { ++switches; });
  auto popUp = [] {
    return dynamic_cast<FBasePopUpView*>(ViewManage::ShareInstance().GetTopView());
  };
  // No player stored yet: nothing.
  platform::phone::UserDefaults::Standard().Remove(LoginByGameCenter::kStoredPlayerKey);
  external_.gameCenter.ChangePlayer({true, "G:1", "Ada"});
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(popUp(), nullptr);
  // The verified player is stored; the same one again: nothing.
  external_.gameCenter.SetCompletionQueue(platform::vendors::StandIn::CompletionQueue::Inline);
  std::vector<QVThirdAccount> answers;
  ThirdAccountLoginSDK::LoginByGameCenter(nullptr,
                                          [&](const QVThirdAccount& a) { answers.push_back(a); });
  ASSERT_EQ(answers.size(), 1u);
  external_.gameCenter.ChangePlayer({true, "G:1", "Ada"});
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(popUp(), nullptr);
  // Another player: the offer, whose second button switches.
  external_.gameCenter.ChangePlayer({true, "G:2", "Bo"});
  MainRunLoop::Shared().Quiesce(5);
  ASSERT_NE(popUp(), nullptr);
  EXPECT_EQ(popUp()->TextMessage()->Text(),
            QVConnectAccount::Fill(QVConnectAccount::Localized("QVSDKNewAccount"), "Bo"));
  ASSERT_TRUE(platform::phone::testing_support::Tap(popUp()->ArrayBtn()[1].get()));
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(switches, 1);
  // The block holds this test's counter: the watch gets an empty one.
  ThirdAccountLoginSDK::AddGameCenterNotification(nullptr);
}

TEST_F(ThirdAccountLoginSDKWorldTest, ASharedPhotoIsFetchedOverHttps) {
  // The fetch answers on the network's thread.
  std::mutex mutex;
  std::vector<std::string> answers;
  const Value params = {{"type", "2"},
                        {"photoUri", world_.server.BaseUrl("member") + "captcha/get.do?id=p1"}};
  LoginByFacebook::ShareFaceBook(params.dump(), nullptr, [&](const std::string& text) {
    std::lock_guard lock(mutex);
    answers.push_back(text);
  });
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil(
      [&] {
        std::lock_guard lock(mutex);
        return !answers.empty();
      },
      10));
  MainRunLoop::Shared().Quiesce(5);
  std::lock_guard lock(mutex);
  EXPECT_EQ(Value::parse(answers[0])["status"], "1");
  const auto shares = external_.facebook.Calls("share");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_EQ(shares[0].arguments["kind"], "photo");
  EXPECT_TRUE(shares[0].arguments["photo"].get<bool>());
  EXPECT_TRUE(shares[0].arguments["userGenerated"].get<bool>());
}

}  // namespace
}  // namespace accountsdk
