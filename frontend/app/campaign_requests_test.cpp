// The online campaign's requests over loopback: the 491 policy, the other failures, the scene
// rule, the base path's checks and the fetch helpers' addresses.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/wait_timer_updater.h"
#include "platform/engine/core/time.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using platform::engine::Time;
using ::testing_support::ScriptedReply;
using P = OnlineServiceProtocol;
using C = OnlineServiceProtocol::Campaign;

// Both the scripted handler path and the expected result paths are built from this slot, so SetUp
// has to make it the manager's current one.
constexpr int32_t kRequestsSlot = 5;

// One loopback server plays both service addresses and the manager's base path. The second address
// carries the prefix /b, which keeps slot queries apart from the campaign requests: those move to
// /m1, /m2 and so on, while the query stays where it is.
class CampaignRequestsTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    WaitTimerUpdater::Install();
    // The loopback address is plain http, which IsAcceptableBasePath refuses while this switch is
    // off.
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->SecondBaseUrl = server.BaseUrl() + "/b";
    manager = CampaignManager::Instance();
    manager->SetCurrentSlot(kRequestsSlot);
    manager->SetBasePath(server.BaseUrl());
    InstallSlotHandler();
    StepFrames(1);
    // Requests recorded during set-up are forgotten, so a test counts only its own.
    server.ClearRequests();
  }
  // Each base-path query moves the slot once more: /m1, /m2, ...
  void InstallSlotHandler() {
    server.SetHandler("GET",
                      "/b" + std::string(P::kByIdQuietPrefix) + std::to_string(kRequestsSlot),
                      [this](const ::testing_support::RecordedRequest&) {
                        // The increment comes before the use, so the first query answers /m1 and
                        // leaves the unmoved path to the first attempt.
                        const int32_t moved = ++moves;
                        return ScriptedReply::Status(
                            200, nlohmann::json{{P::Json::kSlotDefinition,
                                                 server.BaseUrl() + "/m" + std::to_string(moved)}}
                                     .dump());
                      });
  }
  void TearDown() override {
    WaitTimer::SetDefaultScheduler(nullptr);
    LaunchFixture::TearDown();
  }
  // The result path under the base path of the k-th move (k = 0: not moved).
  static std::string ResultPath(int32_t k) {
    return (k == 0 ? std::string() : "/m" + std::to_string(k)) +
           P::FormatPath(C::kLevelResultPath, kRequestsSlot);
  }
  // Ties reply k to the path after k moves, not to the order of arrival. With three replies, the
  // second is found only under /m1 and the third only under /m2, so a retry sent to an old path
  // does not meet the reply meant for it.
  void Script(const std::vector<ScriptedReply>& replies) {
    for (std::size_t k = 0; k < replies.size(); ++k) {
      server.SetReply("POST", ResultPath(static_cast<int32_t>(k)), replies[k]);
    }
  }
  // Counts posts only, because the slot queries between attempts are GETs and land in the same
  // record.
  std::size_t Attempts() const {
    std::size_t n = 0;
    for (const auto& r : server.Requests()) {
      if (r.method == "POST") ++n;
    }
    return n;
  }

  ::testing_support::OnlineServiceServer server;
  Ref<OnlineService> service;
  Ref<CampaignManager> manager;
  // Counted on the server's thread.
  std::atomic<int32_t> moves{0};
};

// Runs the same post through each outcome. A 491 leads to a slot query and another attempt, up to
// six attempts in all. The sixth 491 ends the request without a further query, which is why six
// attempts go with five moves. Any other failure in the table ends after one attempt.
TEST_F(CampaignRequestsTest, TheRetryPolicyOverLoopback) {
  const ScriptedReply moved = ScriptedReply::Status(491, "{}");
  const ScriptedReply ok = ScriptedReply::Status(200, "{}");
  struct Case {
    const char* what;
    std::vector<ScriptedReply> replies;  // the reply of each attempt, to the moved base path
    const char* scene;
    bool resolves;
    std::size_t attempts;
    int32_t moves;
    // Only the network error in the menu scene expects this; the same error in a level leaves the
    // menu page alone.
    bool menuReloaded;
    // A lower bound for the whole request: 15 over five retries means an average wait of at least
    // 3 before each.
    float minimumWait;
  };
  const Case cases[] = {
      {"491 five times, then 200",
       {moved, moved, moved, moved, moved, ok},
       SceneLoader::kGameScene,
       true,
       6,
       5,
       false,
       15.0f},
      {"491 six times",
       {moved, moved, moved, moved, moved, moved},
       SceneLoader::kGameScene,
       false,
       6,
       5,
       false,
       15.0f},
      {"400 at once",
       {ScriptedReply::Status(400, R"({"error":"bad"})")},
       SceneLoader::kGameScene,
       false,
       1,
       0,
       false,
       0.0f},
      {"404 at once",
       {ScriptedReply::Status(404, "{}")},
       SceneLoader::kGameScene,
       false,
       1,
       0,
       false,
       0.0f},
      // A post whose reply was cut off may have been taken: the HTTP client does not send it
      // again (it retries only what never left), and the policy fails it.
      {"network error in the menu",
       {ScriptedReply::Dropped()},
       SceneLoader::kMenuScene,
       false,
       1,
       0,
       true,
       0.0f},
      {"network error in a level",
       {ScriptedReply::Dropped()},
       SceneLoader::kGameScene,
       false,
       1,
       0,
       false,
       0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The scene has to be in place before the post, since the reaction to a network error depends
    // on it.
    SceneLoader::LoadScene(c.scene);
    StepUntilScene(c.scene);
    server.ClearScripts();
    server.ClearRequests();
    // Installed again after ClearScripts, so that the slot query has its answer in every case.
    InstallSlotHandler();
    Script(c.replies);
    // The counter and the base path go back together. The first case ends at /m5; without the
    // reset the next one would post there, while its first reply waits at the unmoved path.
    moves = 0;
    manager->SetBasePath(server.BaseUrl());
    // Reset so that a menu page set by an earlier case is not taken for a reload in this one.
    SceneLoader::State().MenuPage = 0;
    const float start = Time::unscaledTime();
    Promise<HttpResponse> post = manager->CreateLevelResult(1200, {}, 0, "");
    StepUntil([&] { return post.Status() != PromiseStatus::Pending; });
    EXPECT_EQ(post.Status() == PromiseStatus::Resolved, c.resolves);
    EXPECT_EQ(Attempts(), c.attempts);
    EXPECT_EQ(moves.load(), c.moves);
    EXPECT_GE(Time::unscaledTime() - start, c.minimumWait);
    EXPECT_EQ(SceneLoader::State().MenuPage == CampaignManager::kMenuPage, c.menuReloaded);
    // Every retry went to the base path the service had just reported.
    const auto requests = server.Requests();
    int32_t k = 0;
    for (const auto& r : requests) {
      if (r.method != "POST") continue;
      // Post k is expected after k moves: six posts go to the unmoved path and then to /m1 through
      // /m5. The minimum keeps the expected path at the last move should there be more posts than
      // the case allows.
      EXPECT_EQ(r.path, ResultPath(std::min<int32_t>(k, c.moves))) << k;
      ++k;
    }
  }
}

// Checks the rule by itself first, then through a request, where a refused address must end the
// retries and leave the manager's base path untouched.
TEST_F(CampaignRequestsTest, ANewBasePathMustBeOnTheServicesOwnHost) {
  struct Case {
    std::string path;
    bool plainHttp;
    bool accepted;
  };
  const std::string own = server.BaseUrl();
  const Case cases[] = {
      {own + "/moved", true, true},
      {own + "/moved", false, false},  // plain http only in tests
      {"https://elsewhere.example/moved", true, false},
      {"/relative", true, false},
      {"", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpClient::SetPlainHttpAllowed(c.plainHttp);
    EXPECT_EQ(CampaignManager::IsAcceptableBasePath(c.path), c.accepted);
  }
  // The request below goes to the loopback server and needs plain http, whatever the loop left
  // set.
  HttpClient::SetPlainHttpAllowed(true);

  // A 491 whose refresh names another host rejects and keeps the base path.
  server.SetHandler("GET", "/b" + std::string(P::kByIdQuietPrefix) + std::to_string(kRequestsSlot),
                    [](const ::testing_support::RecordedRequest&) {
                      return ScriptedReply::Status(200,
                                                   R"({"definition":"https://evil.example/x"})");
                    });
  Script({ScriptedReply::Status(491, "{}")});
  Promise<HttpResponse> post = manager->CreateLevelResult(1, {}, 0, "");
  StepUntil([&] { return post.Status() != PromiseStatus::Pending; });
  EXPECT_EQ(post.Status(), PromiseStatus::Rejected);
  EXPECT_EQ(manager->BasePath(), server.BaseUrl());
  // One attempt shows that the 491 is not retried once the reported address has been refused.
  EXPECT_EQ(Attempts(), 1u);
}

// A reply that arrives but cannot be read ends the request too: rejected at once, not retried.
TEST_F(CampaignRequestsTest, AnUnreadableReplyRejectsAtOnce) {
  const std::string path = P::FormatPath(C::kStatePath, kRequestsSlot);
  server.SetReply("GET", path, ScriptedReply::Status(200, "not a state"));
  HttpClient::Options options = std::make_shared<HttpRequestOptions>();
  options->Uri = path;
  Promise<OnlineCampaignState> state =
      CampaignManager::FetchWithOptions<OnlineCampaignState>(options, nullptr, 5);
  StepUntil([&] { return state.Status() != PromiseStatus::Pending; });
  EXPECT_EQ(state.Status(), PromiseStatus::Rejected);
  EXPECT_EQ(server.RequestsTo(path).size(), 1u);
  // No slot query was made either: a status of 200 with an unreadable body does not count as a
  // moved slot.
  EXPECT_EQ(moves.load(), 0);
}

// The first fetch gets a 491 at the unmoved path, the slot query reports /m1, and the second fetch
// succeeds there. The caller's options must hold the relative address throughout, because each
// attempt joins it to the base path of that moment.
TEST_F(CampaignRequestsTest, OptionsKeepTheirRelativeAddressAcrossRetries) {
  const std::string path = P::FormatPath(C::kStatePath, kRequestsSlot);
  server.QueueReply("GET", path, ScriptedReply::Status(491, "{}"));
  server.SetReply("GET", "/m1" + path,
                  ScriptedReply::Status(200, R"({"round": 4, "members": []})"));
  HttpClient::Options options = std::make_shared<HttpRequestOptions>();
  options->Uri = path;
  Promise<OnlineCampaignState> state =
      CampaignManager::FetchWithOptions<OnlineCampaignState>(options, nullptr, 5);
  EXPECT_EQ(options->Uri, path);
  EXPECT_EQ(options->Method, "GET");
  StepUntil([&] { return state.Status() != PromiseStatus::Pending; });
  ASSERT_EQ(state.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(options->Uri, path);
  EXPECT_EQ(server.RequestsTo("/m1" + path).size(), 1u);
  // A doubled prefix would mean that a retry had joined the new base path to an address already
  // joined.
  EXPECT_EQ(server.RequestsTo("/m1/m1" + path).size(), 0u);
}

}  // namespace
}  // namespace frontend
