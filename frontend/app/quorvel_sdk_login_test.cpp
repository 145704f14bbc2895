// The SDK login chain over loopback: an SDK login result becomes a sign-in with the local
// online-service server, and LoginFailed reports its outcome (true then false on success, false
// alone on every failure).

#include "frontend/app/quorvel_sdk_login.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/login_result.h"
#include "frontend/core/main_thread_dispatcher.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/ui/widgets/widget_prefabs.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/ui/canvas.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/log_capture/log_capture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using P = OnlineServiceProtocol;
using platform::engine::Application;
using platform::engine::Canvas;
using platform::engine::EngineFixture;
using platform::engine::LogType;
using platform::engine::Object;
using platform::engine::Ref;
using ::testing_support::OnlineServiceServer;
using ::testing_support::ScriptedReply;

constexpr const char* kSdkToken = "sdk-secret-token-7f3a";

// An SDK login result of the given status; its token must never reach a log.
std::string LoginText(const std::string& status) {
  return R"({"status":")" + status + R"(","token":")" + kSdkToken +
         R"(","game":"deposits","type":"qv","userName":"Ada","adult":"1","userId":"u-42"})";
}

class QuorvelSdkLoginTest : public EngineFixture {
 protected:
  QuorvelSdkLoginTest() {
    RegisterWidgetPrefabs();  // the busy overlay
    HttpClient::SetPlainHttpAllowed(true);
    service->BaseUrl = server.BaseUrl();
    StepFrames(1);
    server.ClearRequests();
  }
  ~QuorvelSdkLoginTest() override { HttpClient::SetPlainHttpAllowed(false); }

  // Runs one login result to its end: until the attempt's last outcome (false) was raised.
  void RunLogin(const std::string& text) {
    QuorvelSdkLogin::OnLoginResult(text);
    StepUntil([&] { return !outcomes.empty() && !outcomes.back(); });
    StepFrames(2);  // the overlay goes at the end of a frame; nothing more may follow
  }
  // The busy overlays on screen (the overlay prefab's root carries a canvas).
  size_t Overlays() const {
    size_t n = 0;
    for (const Ref<Canvas>& c : Object::FindObjectsOfType<Canvas>()) {
      if (c->gameObject()->name().starts_with("TimedOverlay")) ++n;
    }
    return n;
  }
  std::vector<std::string> Paths() const {
    std::vector<std::string> out;
    for (const auto& r : server.Requests()) out.push_back(r.path);
    return out;
  }
  // No log of any layer the chain passes through carries the SDK token.
  void ExpectNoTokenLogged() {
    for (const auto& line : logs().lines()) {
      EXPECT_EQ(line.message.find(kSdkToken), std::string::npos) << line.message;
    }
    for (const auto* captured : {&loginLog, &serviceLog, &clientLog}) {
      EXPECT_EQ(captured->Text().find(kSdkToken), std::string::npos) << captured->Text();
    }
  }

  ::testing_support::LogCapture loginLog{"QuorvelSdkLogin"};
  ::testing_support::LogCapture serviceLog{"OnlineService"};
  ::testing_support::LogCapture clientLog{"HttpClient"};
  Ref<OnlineService> service = OnlineService::Instance();
  OnlineServiceServer server;
  std::vector<bool> outcomes;
  base::Subscription subscription =
      QuorvelSdkBase::LoginFailed().Subscribe([this](bool value) { outcomes.push_back(value); });
};

TEST_F(QuorvelSdkLoginTest, ACompleteSignInReportsTrueThenFalseAndSendsTheReportsOfItsReply) {
  struct Case {
    std::string name;
    bool firstSignIn;  // the callback reply's flag
  };
  for (const Case& c : {Case{"known account", false}, Case{"first sign-in", true}}) {
    SCOPED_TRACE(c.name);
    if (c.firstSignIn) {
      server.QueueReply(
          "POST", std::string(P::kSdkCallbackPath),
          ScriptedReply::Status(200, R"({"token":"t","name":"Ada","id":7,"flag":true})"));
    }
    QuorvelSdkLogin::OnLoginResult(LoginText("1"));
    EXPECT_EQ(Overlays(), 1u) << "busy while the service is asked";
    EXPECT_TRUE(outcomes.empty());
    StepUntil([&] { return !outcomes.empty() && !outcomes.back(); });
    StepFrames(2);

    EXPECT_EQ(outcomes, (std::vector<bool>{true, false}));
    // The sign-in completes once the profile's cloud copy is compared.
    EXPECT_EQ(Paths(), (std::vector<std::string>{std::string(P::kSdkCallbackPath),
                                                 std::string(P::kSdkTokenPath),
                                                 std::string(P::kProfilePath)}));
    ASSERT_TRUE(QuorvelSdkBase::Instance().LoginResult());
    EXPECT_EQ(QuorvelSdkBase::Instance().LoginResult()->userId, "u-42");
    EXPECT_TRUE(service->IsLoggedIn());
    EXPECT_EQ(service->UserName(), "Ada");
    EXPECT_EQ(Overlays(), 0u);
    // Not located yet: the reports go to the log channel, which names the event only.
    EXPECT_TRUE(logs().Contains(LogType::Error, "sdk_login"));
    EXPECT_EQ(logs().Contains(LogType::Error, "sdk_role"), c.firstSignIn);
    EXPECT_EQ(logs().Contains(LogType::Error, "sdk_device"), c.firstSignIn);
    ExpectNoTokenLogged();

    outcomes.clear();
    server.ClearRequests();
    logs().Clear();
    service->ClearLogin();
  }
}

TEST_F(QuorvelSdkLoginTest, EveryFailureReportsFalseOnceAndEndsTheAttempt) {
  struct Case {
    std::string name;
    std::string text;
    // Queued ahead of the built-in login replies, one per request.
    std::vector<ScriptedReply> callbackReplies;
    std::vector<ScriptedReply> tokenReplies;
    std::vector<std::string_view> paths;
    bool loginKept;  // the SDK manager still holds the login afterwards
  };
  const LoginResult earlier = LoginResult::FromJson(LoginText("1"));
  const std::vector<Case> cases = {
      {"status is not success", LoginText("0"), {}, {}, {}, true},
      {"not JSON", "{\"status\":", {}, {}, {}, true},
      {"callback refused",
       LoginText("1"),
       {ScriptedReply::Status(500, R"({"error":"error.internal"})")},
       {},
       {P::kSdkCallbackPath},
       true},
      // The service may have taken the post whose reply was cut off: it is not sent again.
      {"callback reply cut off",
       LoginText("1"),
       {ScriptedReply::Dropped()},
       {},
       {P::kSdkCallbackPath},
       true},
      {"token refused",
       LoginText("1"),
       {},
       {ScriptedReply::Status(401, R"({"error":"error.session_expired"})")},
       {P::kSdkCallbackPath, P::kSdkTokenPath},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuorvelSdkBase::Instance().SetLoginResult(earlier);
    for (const ScriptedReply& r : c.callbackReplies) {
      server.QueueReply("POST", std::string(P::kSdkCallbackPath), r);
    }
    for (const ScriptedReply& r : c.tokenReplies) {
      server.QueueReply("POST", std::string(P::kSdkTokenPath), r);
    }
    RunLogin(c.text);

    EXPECT_EQ(outcomes, std::vector<bool>{false});
    std::vector<std::string> paths(c.paths.begin(), c.paths.end());
    EXPECT_EQ(Paths(), paths);
    EXPECT_EQ(QuorvelSdkBase::Instance().LoginResult().has_value(), c.loginKept);
    EXPECT_FALSE(service->IsLoggedIn());
    EXPECT_EQ(Overlays(), 0u);
    EXPECT_EQ(service->RequestCount(), 0);
    ExpectNoTokenLogged();

    outcomes.clear();
    server.ClearRequests();
  }
}

TEST_F(QuorvelSdkLoginTest, LogoutAndQuitRunInALaterFrame) {
  MainThreadDispatcher::Queue().Clear();
  platform::engine::GameObject::Create("dispatcher")->AddComponent<MainThreadDispatcher>();
  RunLogin(LoginText("1"));
  ASSERT_TRUE(service->IsLoggedIn());
  int loggedOut = 0;
  base::Subscription s = QuorvelSdkBase::LoggedOut().Subscribe([&] { ++loggedOut; });
  QuorvelSdkLogin::OnLogoutMessage(R"({"status":"1"})");
  EXPECT_EQ(loggedOut, 0) << "queued, not run at once";
  EXPECT_TRUE(service->IsLoggedIn());
  StepFrames(2);
  EXPECT_EQ(loggedOut, 1);
  EXPECT_FALSE(QuorvelSdkBase::Instance().LoginResult());
  EXPECT_FALSE(service->IsLoggedIn());

  int quitting = 0;
  base::Subscription q = Application::quitting().Subscribe([&] { ++quitting; });
  QuorvelSdkLogin::OnQuitMessage("{}");
  EXPECT_EQ(quitting, 0);
  StepFrames(3);
  EXPECT_EQ(quitting, 1);
}

// The start screen is the title scene. Where a login or a logout leaves the player: only a player
// without a sign-in is sent back to the start screen, and only from another scene (its intro
// off); a complete sign-in stays where it was asked for.
class SdkLoginScenesTest : public QuorvelSdkLoginTest {
 protected:
  SdkLoginScenesTest() {
    using platform::engine::SceneManager;
    SceneManager::RegisterScene(SceneLoader::kTitleScene,
                                [this](platform::engine::Scene&) { ++titleBuilds; });
    SceneManager::RegisterScene(SceneLoader::kMenuScene, [](platform::engine::Scene&) {});
  }

  // The scene, freshly loaded, with a marker that a reload destroys.
  void Enter(const char* scene) {
    platform::engine::SceneManager::LoadScene(scene);
    StepFrames(1);
    marker = platform::engine::GameObject::Create("marker");
    SceneLoader::State().IsFirstBoot = true;
    titleBuilds = 0;
  }
  std::string ActiveScene() const {
    return platform::engine::SceneManager::GetActiveScene().name();
  }

  Ref<platform::engine::GameObject> marker;
  int32_t titleBuilds = 0;
};

TEST_F(SdkLoginScenesTest, OnlyALoginThatFailsAfterTheSdkAcceptedItReturnsToTheStartScreen) {
  struct Case {
    std::string name;
    const char* scene;
    std::string text;
    std::vector<std::pair<std::string_view, ScriptedReply>> replies;
    bool backToStart;
  };
  const std::vector<Case> cases = {
      {"signed in at the start screen", SceneLoader::kTitleScene, LoginText("1"), {}, false},
      {"signed in from the menu", SceneLoader::kMenuScene, LoginText("1"), {}, false},
      {"cancelled in the SDK, from the menu", SceneLoader::kMenuScene, LoginText("0"), {}, false},
      {"callback refused, from the menu",
       SceneLoader::kMenuScene,
       LoginText("1"),
       {{P::kSdkCallbackPath, ScriptedReply::Status(500, "{}")}},
       true},
      {"token refused, from the menu",
       SceneLoader::kMenuScene,
       LoginText("1"),
       {{P::kSdkTokenPath, ScriptedReply::Status(401, "{}")}},
       true},
      {"callback refused at the start screen",
       SceneLoader::kTitleScene,
       LoginText("1"),
       {{P::kSdkCallbackPath, ScriptedReply::Status(500, "{}")}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enter(c.scene);
    for (const auto& [path, reply] : c.replies) server.QueueReply("POST", std::string(path), reply);
    RunLogin(c.text);
    StepFrames(2);
    EXPECT_EQ(ActiveScene(), c.backToStart ? SceneLoader::kTitleScene : c.scene);
    EXPECT_EQ(static_cast<bool>(marker), !c.backToStart) << "reloaded";
    EXPECT_EQ(titleBuilds, c.backToStart ? 1 : 0) << "the start screen is loaded once";
    EXPECT_EQ(SceneLoader::State().IsFirstBoot, !c.backToStart);
    outcomes.clear();
    service->ClearLogin();
  }
}

TEST_F(SdkLoginScenesTest, ALogoutReturnsToTheStartScreenWithoutItsIntro) {
  MainThreadDispatcher::Queue().Clear();
  platform::engine::GameObject::Create("dispatcher")->AddComponent<MainThreadDispatcher>();
  for (const char* scene : {SceneLoader::kMenuScene, SceneLoader::kTitleScene}) {
    SCOPED_TRACE(scene);
    Enter(scene);
    outcomes.clear();
    RunLogin(LoginText("1"));
    ASSERT_TRUE(service->IsLoggedIn());
    QuorvelSdkLogin::OnLogoutMessage(R"({"status":"1"})");
    StepFrames(3);
    EXPECT_FALSE(service->IsLoggedIn());
    EXPECT_EQ(ActiveScene(), SceneLoader::kTitleScene);
    const bool fromMenu = std::string(scene) == SceneLoader::kMenuScene;
    EXPECT_EQ(static_cast<bool>(marker), !fromMenu) << "reloaded";
    EXPECT_EQ(SceneLoader::State().IsFirstBoot, !fromMenu);
    EXPECT_FALSE(logs().Contains(LogType::Error, "no scene named"));
  }
}

}  // namespace
}  // namespace frontend
