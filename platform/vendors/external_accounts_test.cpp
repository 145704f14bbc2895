// The four external-account stand-ins (Facebook, Twitter, Game Center, Sign in with Apple):
// their scripted answers and defaults, what they record (never a key or token), and the
// completion queue the test chooses.

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/bundle.h"
#include "platform/phone/codecs.h"
#include "platform/phone/digests.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/notification_center.h"
#include "platform/phone/settings.h"
#include "platform/vendors/registry.h"
#include "testing/phone_fixture/phone_test_environment.h"
#include "testing/phone_fixture/sdk_test_settings.h"

namespace platform::vendors {
namespace {

using platform::phone::MainRunLoop;
using platform::phone::Value;
namespace phone_support = platform::phone::testing_support;
using CompletionQueue = StandIn::CompletionQueue;

class ExternalAccountsTest : public ::testing::Test {
 protected:
  ExternalAccountsTest() : env_(phone_support::SdkTestSettings()) {}
  phone_support::PhoneTestEnvironment env_;
};

TEST_F(ExternalAccountsTest, FacebookLoginOutcomesAndTheCurrentToken) {
  RecordingFacebookClient facebook;
  facebook.SetCompletionQueue(CompletionQueue::Inline);
  EXPECT_FALSE(facebook.CurrentToken());

  facebook.Script("logIn", {{"cancelled", true}});
  facebook.Script("logIn", {{"error", 308}});
  std::vector<FacebookLoginResult> results;
  auto keep = [&](const FacebookLoginResult& r) { results.push_back(r); };
  facebook.LogIn({"public_profile", "email"}, nullptr, keep);
  facebook.LogIn({"public_profile", "email"}, nullptr, keep);
  EXPECT_FALSE(facebook.CurrentToken());
  facebook.LogIn({"public_profile", "email"}, nullptr, keep);
  ASSERT_EQ(results.size(), 3u);
  EXPECT_TRUE(results[0].cancelled);
  EXPECT_EQ(results[1].error, 308);
  EXPECT_FALSE(results[2].cancelled || results[2].error);

  const auto token = facebook.CurrentToken();
  ASSERT_TRUE(token);
  EXPECT_EQ(token->userId, "fb-1001");
  EXPECT_EQ(facebook.CurrentProfileName(), "FB Player");
  EXPECT_EQ(facebook.Calls("logIn")[0].arguments["permissions"],
            (Value{"public_profile", "email"}));
  facebook.LogOut();
  EXPECT_FALSE(facebook.CurrentToken());
  // No record carries the token.
  for (const auto& call : facebook.Calls())
    EXPECT_EQ(call.arguments.dump().find("fb-token"), std::string::npos);
}

TEST_F(ExternalAccountsTest, FacebookShareReportsOneOutcomeAndOpenUrlIsScripted) {
  RecordingFacebookClient facebook;
  facebook.SetCompletionQueue(CompletionQueue::Inline);
  facebook.Script("share", "cancel");
  facebook.Script("share", {{"fail", 2}});
  std::vector<std::string> outcomes;
  FacebookShareDelegate delegate{
      [&] { outcomes.push_back("complete"); },
      [&](int64_t code) { outcomes.push_back("fail " + std::to_string(code)); },
      [&] { outcomes.push_back("cancel"); }};
  FacebookShareContent link;
  link.url = "https://game.test/";
  for (int i = 0; i < 3; ++i) facebook.Share(link, nullptr, delegate);
  EXPECT_EQ(outcomes, (std::vector<std::string>{"cancel", "fail 2", "complete"}));

  EXPECT_FALSE(facebook.OpenUrl("fb123://authorize", Value::object()));
  facebook.Script("openUrl", true);
  EXPECT_TRUE(facebook.OpenUrl("fb123://authorize", Value::object()));
}

TEST_F(ExternalAccountsTest, TwitterRecordsItsKeyAsStarsAndAnswersErrors) {
  RecordingTwitterClient twitter;
  twitter.SetCompletionQueue(CompletionQueue::Inline);
  twitter.Start(platform::phone::Secret("Xk2Wd7Nq5Tv9Bm3Rp8Lc4Hs6J"),
                platform::phone::Secret("Md3Rv8Xq2Nk7"));
  EXPECT_EQ(twitter.Calls("start")[0].arguments, (Value{{"key", "***"}, {"secret", "***"}}));

  twitter.Script("logIn", {{"error", 1}});
  std::optional<TwitterSession> session;
  std::optional<TwitterError> error;
  auto keep = [&](const std::optional<TwitterSession>& s, const std::optional<TwitterError>& e) {
    session = s;
    error = e;
  };
  twitter.LogIn(keep);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, 1);
  EXPECT_FALSE(session);
  twitter.LogIn(keep);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->userId, "tw-2002");
  EXPECT_EQ(session->authTokenSecret.Reveal(), "tw-secret");
}

TEST_F(ExternalAccountsTest, GameCenterHandlerSignInAndChangeOfPlayer) {
  RecordingGameCenterClient gc;
  gc.SetCompletionQueue(CompletionQueue::Inline);
  gc.SetLocalPlayer({false, "G:42", "Ada"});
  std::vector<std::string> calls;
  gc.SetAuthenticateHandler([&](platform::phone::ViewController* signIn, std::optional<int64_t> e) {
    calls.push_back(signIn ? "screen" : e ? "error " + std::to_string(*e) : "authenticated");
  });
  ASSERT_EQ(calls, (std::vector<std::string>{"screen"}));  // not signed in: the screen
  EXPECT_NE(gc.SignInScreen(), nullptr);
  ASSERT_TRUE(gc.SignIn());
  EXPECT_TRUE(gc.LocalPlayer().authenticated);
  gc.CallHandler(false, GameCenterClient::kCancelledCode);
  EXPECT_EQ(calls, (std::vector<std::string>{"screen", "authenticated", "error 2"}));

  int changes = 0;
  auto token = platform::phone::NotificationCenter::Default().AddObserver(
      GameCenterClient::kPlayerAuthenticationDidChange, nullptr,
      [&](const platform::phone::Notification&) { ++changes; });
  gc.ChangePlayer({true, "G:43", "Bo"});
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(gc.LocalPlayer().playerId, "G:43");
}

TEST_F(ExternalAccountsTest, GameCenterSignatureVerifiesUnderTheSigningKeyElseFails) {
  RecordingGameCenterClient gc;
  gc.SetCompletionQueue(CompletionQueue::Inline);
  std::optional<GameCenterSignature> signature;
  std::optional<int64_t> error;
  auto keep = [&](const std::optional<GameCenterSignature>& s, std::optional<int64_t> e) {
    signature = s;
    error = e;
  };
  gc.Script("signature", {{"timestamp", uint64_t{1700000000123}}});
  gc.GenerateIdentitySignature(keep);
  ASSERT_TRUE(signature);
  EXPECT_FALSE(error);
  // The salt's Base64 carries the characters the form must escape.
  EXPECT_EQ(platform::phone::Base64Encode(signature->salt), "+/8A+w==");
  const auto key = platform::phone::Settings::Get().SecretValue("vendors.game_center.signing_key");
  const auto mac = platform::phone::HmacSha1(
      key.RevealBytes(),
      RecordingGameCenterClient::SignedPayload(
          "G:1000001",
          platform::phone::Bundle::Main().InfoString("CFBundleIdentifier").value_or(""),
          1700000000123, signature->salt));
  EXPECT_EQ(signature->signature, platform::phone::Bytes(mac.begin(), mac.end()));

  gc.Script("signature", {{"error", 17}});
  gc.GenerateIdentitySignature(keep);
  EXPECT_FALSE(signature);
  EXPECT_EQ(error, 17);
  env_.SetSettings(Value::object());  // no signing key
  gc.GenerateIdentitySignature(keep);
  EXPECT_EQ(error, RecordingGameCenterClient::kNoSigningKey);
}

TEST_F(ExternalAccountsTest, AppleFromSystem13OnWithCancelAsItsCode) {
  RecordingAppleIdSignIn apple;
  apple.SetCompletionQueue(CompletionQueue::Inline);
  std::vector<std::string> outcomes;
  AppleIdCallbacks callbacks{
      [&](const AppleIdCredential& c) {
        outcomes.push_back(c.user + " " + c.familyName.value_or("-") + c.givenName.value_or("-"));
      },
      [&](const ApplePasswordCredential& c) { outcomes.push_back("password " + c.user); },
      [&](int64_t code) { outcomes.push_back("error " + std::to_string(code)); }};

  env_.SetSettings({{"device", {{"system_version", "12.4"}}}});
  EXPECT_FALSE(apple.Available());
  apple.Perform({AppleIdRequest{AppleIdRequest::Kind::AppleId, {"email", "fullName"}}}, callbacks);
  EXPECT_TRUE(outcomes.empty());  // below 13: no answer at all

  env_.SetSettings({{"device", {{"system_version", "13.0"}}}});
  EXPECT_TRUE(apple.Available());
  apple.Script("perform", {{"error", AppleIdSignIn::kCancelledCode}});
  apple.Script("perform", {{"user", "a.7"}, {"familyName", "Li"}, {"givenName", "Na"}});
  apple.Script("perform", {{"password", "a.8"}});
  for (int i = 0; i < 4; ++i) apple.Perform({AppleIdRequest{}}, callbacks);
  EXPECT_EQ(outcomes,
            (std::vector<std::string>{"error 1001", "a.7 LiNa", "password a.8", "apple.0001 --"}));
  EXPECT_EQ(apple.Calls("perform")[0].arguments[0]["scopes"], (Value{"email", "fullName"}));

  std::optional<AppleIdCredentialState> state;
  apple.Script("credentialState", "revoked");
  apple.CredentialState("a.7",
                        [&](AppleIdCredentialState s, std::optional<int64_t>) { state = s; });
  EXPECT_EQ(state, AppleIdCredentialState::Revoked);
}

TEST_F(ExternalAccountsTest, CompletionsRunOnTheQueueTheTestChooses) {
  RecordingTwitterClient twitter;
  std::atomic<int> onMain{0}, offMain{0};
  auto count = [&](const std::optional<TwitterSession>&, const std::optional<TwitterError>&) {
    (platform::phone::DispatchQueue::IsMainThread() ? onMain : offMain)++;
  };
  twitter.LogIn(count);  // background by default
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(offMain.load(), 1);

  twitter.SetCompletionQueue(CompletionQueue::Main);
  twitter.LogIn(count);
  EXPECT_EQ(onMain.load(), 0);  // deferred to the main queue
  MainRunLoop::Shared().Pump();
  EXPECT_EQ(onMain.load(), 1);

  twitter.SetCompletionQueue(CompletionQueue::Held);
  twitter.LogIn(count);
  twitter.LogIn(count);
  MainRunLoop::Shared().Quiesce(5);
  EXPECT_EQ(twitter.HeldCount(), 2u);
  EXPECT_EQ(onMain.load(), 1);
  EXPECT_EQ(twitter.ReleaseHeld(), 2u);
  EXPECT_EQ(onMain.load(), 3);
}

TEST_F(ExternalAccountsTest, TheRegistryHandsOutTheInstalledStandIns) {
  RecordingGameCenterClient mine;
  GameCenterClient& builtIn = Registry::Get().GameCenter();
  Registry::Get().InstallForTesting(&mine);
  EXPECT_EQ(&Registry::Get().GameCenter(), static_cast<GameCenterClient*>(&mine));
  Registry::Get().InstallForTesting(static_cast<GameCenterClient*>(nullptr));
  EXPECT_EQ(&Registry::Get().GameCenter(), &builtIn);
  EXPECT_NE(&Registry::Get().Facebook(), nullptr);
  EXPECT_NE(&Registry::Get().Twitter(), nullptr);
  EXPECT_NE(&Registry::Get().AppleId(), nullptr);
}

}  // namespace
}  // namespace platform::vendors
