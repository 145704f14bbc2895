/*
 * Runs the posting of results against a loopback server: replies are scripted, frames are stepped
 * until a condition holds, and the requests that arrived are compared with what is still stored. A
 * common fixture points the online service at that server. On top of it, one group stores a
 * challenge result and hands it to an upload component, and the other stores a local attempt and
 * opens a menu entry. Replies have to be set before the upload or the opening that needs them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frontend/app/build_config.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_level_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/pending_challenge_result.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/slot_info.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"
#include "simulation/model/binary_record_io.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/online_service_replies.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

namespace replies = ::testing_support::online_replies;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::Time;
using ::testing_support::ScriptedReply;
using P = OnlineServiceProtocol;

// A played command: logs with developer commands (900 to 905) are not submitted.
std::vector<simulation::RecordedCommand> Commands() {
  simulation::RecordedCommand command;
  command.Tick = 3;
  command.Code = 50;
  command.TargetId = -1;
  command.Args = {10};
  return {command};
}

// The online service on a loopback server.
class OnlineResultsTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    ConnectService();
  }
  void ConnectService() {
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->SecondBaseUrl = server.BaseUrl() + "/b";
    // The service's Start finds BaseUrl already set and so does not choose a server by region.
    // Requests sent up to here are then cleared, so the tests count only their own.
    StepFrames(1);
    server.ClearRequests();
  }
  // Counts what arrived since the last ClearRequests, the client's own retries included.
  std::size_t Posts() const { return server.RequestsTo(replies::ReplaysPath()).size(); }

  ::testing_support::OnlineServiceServer server;
  Ref<OnlineService> service;
};

// ---- The pending challenge result ----

class PendingResultTest : public OnlineResultsTest {
 protected:
  static constexpr int32_t kChallenge = 8;

  static void StoreResult(int32_t challengeId) {
    PendingChallengeResult(challengeId, Commands(), 1234, BuildConfig::BuildNumber()).Store();
  }
  // The upload component of a panel that has loaded challenge `current`.
  static Ref<PendingChallengeUpload> StartUpload(int32_t current) {
    Ref<PendingChallengeUpload> upload =
        GameObject::Create("panel")->AddComponent<PendingChallengeUpload>();
    // Captured by value, since the component keeps the function after StartUpload has returned.
    upload->currentChallengeId = [current] { return current; };
    return upload;
  }
  void StepUntilPosts(std::size_t posts, const Ref<PendingChallengeUpload>& upload) {
    // A post is counted when it reaches the server, before the client has handled the reply.
    // Waiting for IsBusy to end as well makes sure the outcome has been applied before a test
    // looks at it.
    StepUntil([&] { return Posts() >= posts && !upload->IsBusy(); });
  }
};

// These failures are temporary ones: the result stays stored and goes out again after the pause. A
// refused status costs one request, so the accepted post is the 2nd; a dropped connection costs
// three, so it is the 4th.
TEST_F(PendingResultTest, AFailedPostKeepsTheResultAndSendsItAgainAfterAPause) {
  struct Case {
    const char* what;
    ScriptedReply failure;
    // The requests of one failed post: the client tries a network error three times.
    std::size_t attempts;
  };
  const Case cases[] = {
      {"network error", ScriptedReply::Dropped(), 3},
      {"500", replies::Refused(500), 1},
      {"503", replies::Refused(503), 1},
      {"401", replies::Refused(401), 1},
      {"408", replies::Refused(408), 1},
      {"429", replies::Refused(429), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The accepting reply and the posts of the previous case would otherwise carry over into this
    // one.
    server.ClearScripts();
    server.ClearRequests();
    StoreResult(kChallenge);
    for (std::size_t i = 0; i < c.attempts; ++i) {
      // Queued replies are used up first, one per request; the standing reply set after the loop
      // answers the request that follows them.
      server.QueueReply("POST", replies::ReplaysPath(), c.failure);
    }
    server.SetReply("POST", replies::ReplaysPath(), replies::ChallengeResultAccepted());
    const Ref<PendingChallengeUpload> upload = StartUpload(kChallenge);
    StepUntilPosts(c.attempts, upload);
    EXPECT_FALSE(upload->IsDone());
    EXPECT_TRUE(PendingChallengeResult::Load().has_value());
    // Not before the first pause of 2 s.
    StepSeconds(1.5);
    EXPECT_EQ(Posts(), c.attempts);
    StepUntil([&] { return upload->IsDone(); });
    EXPECT_FALSE(PendingChallengeResult::Load().has_value());
    const auto posts = server.RequestsTo(replies::ReplaysPath());
    ASSERT_EQ(posts.size(), c.attempts + 1);
    // The repeated post is built from the same stored result, so its text must not differ from the
    // first.
    EXPECT_EQ(posts.back().body, posts.front().body);
    const nlohmann::json body = nlohmann::json::parse(posts.back().body);
    EXPECT_EQ(body[std::string(P::Json::kChallengeId)], kChallenge);
    // The old upload has to be gone before the next case stores a result, or two components could
    // work on the same one.
    Object::Destroy(upload->gameObject());
    StepFrames(1);
  }
}

TEST_F(PendingResultTest, ThePauseDoublesAfterEachFailure) {
  StoreResult(kChallenge);
  server.SetReply("POST", replies::ReplaysPath(), replies::Refused(503));
  const Ref<PendingChallengeUpload> upload = StartUpload(kChallenge);
  const float expected[] = {2.0f, 4.0f, 8.0f};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // The refusal is a standing reply, so each round waits for one more post: the delay reads 2 s
    // after the first, 4 s after the second and 8 s after the third.
    StepUntilPosts(i + 1, upload);
    EXPECT_EQ(upload->RetryDelay(), expected[i]) << i;
  }
  EXPECT_TRUE(PendingChallengeResult::Load().has_value());
}

// A 400 is final, unlike the statuses above: sending the same result again would not help, so it
// is dropped.
TEST_F(PendingResultTest, ARefusalDeletesTheResultAndEndsTheUpload) {
  StoreResult(kChallenge);
  server.SetReply("POST", replies::ReplaysPath(), replies::Refused(400));
  const Ref<PendingChallengeUpload> upload = StartUpload(kChallenge);
  StepUntilPosts(1, upload);
  StepUntil([&] { return upload->IsDone(); });
  EXPECT_FALSE(PendingChallengeResult::Load().has_value());
  // Longer than the first pause of 2 s, so a retry would show up in the count.
  StepSeconds(5.0);
  EXPECT_EQ(Posts(), 1u);
}

TEST_F(PendingResultTest, AResultOfAnotherChallengeIsDeletedWithoutAPost) {
  // Challenge 7 is stored while the panel shows 8, so the result no longer belongs to what is
  // loaded.
  StoreResult(7);
  server.SetReply("POST", replies::ReplaysPath(), replies::ChallengeResultAccepted());
  StartUpload(kChallenge);
  StepSeconds(1.0);
  EXPECT_FALSE(PendingChallengeResult::Load().has_value());
  EXPECT_EQ(Posts(), 0u);
}

TEST_F(PendingResultTest, AResultSurvivesARestartAndIsSentByTheNextPanel) {
  StoreResult(kChallenge);
  server.SetReply("POST", replies::ReplaysPath(), ScriptedReply::Dropped());
  {
    // This reference ends with the block, before the engine that owns the component is restarted.
    const Ref<PendingChallengeUpload> upload = StartUpload(kChallenge);
    StepUntilPosts(1, upload);
  }
  RestartEngine();
  RegisterScenes();
  engine().Boot(SceneLoader::kTitleScene);
  // Takes the service again, sets its URLs and clears the recorded requests, which is why the
  // count below is 1 despite the dropped posts before the restart.
  ConnectService();
  ASSERT_TRUE(PendingChallengeResult::Load().has_value());
  server.SetReply("POST", replies::ReplaysPath(), replies::ChallengeResultAccepted());
  const Ref<PendingChallengeUpload> upload = StartUpload(kChallenge);
  StepUntil([&] { return upload->IsDone(); });
  EXPECT_EQ(Posts(), 1u);
  EXPECT_FALSE(PendingChallengeResult::Load().has_value());
}

// ---- The online level session ----

class OnlineLevelTest : public OnlineResultsTest {
 protected:
  static constexpr int32_t kLevel = 5;
  // Begins with '/', so the session accepts it as a path on the service.
  static constexpr const char* kBase = "/online";

  static OnlineLevelMenuEntry Entry() {
    OnlineLevelMenuEntry entry;
    entry.Id = kLevel;
    entry.BasePath = kBase;
    return entry;
  }
  static void StoreAttempt(bool finished) {
    // Attempts are kept per level id, so the session must hold the id before the attempt is saved
    // or looked up.
    OnlineLevelSession::Instance()->SetLevel(kBase, kLevel);
    SlotInfo info;
    info.SlotKind = OnlineLevelSession::kAttemptSlotKind;
    info.Replay = std::make_shared<ReplayRecord>();
    info.Replay->Commands = Commands();
    info.Replay->Finished = finished;
    info.Replay->BuildNumber = BuildConfig::BuildNumber();
    SaveManager::SaveSlotInfo(info);
    // Proves the attempt was stored, so that its absence later means it was deleted.
    ASSERT_TRUE(SaveManager::LoadSlotInfo(OnlineLevelSession::kAttemptSlotKind));
  }
  template <typename T>
  void Settle(const Promise<T>& p) {
    // Ends on a rejection as well as on success; a test that needs success checks the status
    // itself.
    StepUntil([&] { return p.Status() != PromiseStatus::Pending; });
  }
  std::string ResultPath() const { return replies::LevelResultPath(kBase, kLevel); }
  // The test service's base B is "/b" on the server.
  static std::string EntryPath() { return "/b" + replies::LevelEntryPath(kLevel); }
};

TEST_F(OnlineLevelTest, AFinishedAttemptIsPostedNotLaunchedAndDeletedOncePosted) {
  StoreAttempt(true);
  server.SetReply("POST", ResultPath(), replies::LevelResultAccepted());
  const Promise<> opened = OnlineLevelSession::Open(Entry());
  Settle(opened);
  EXPECT_EQ(opened.Status(), PromiseStatus::Resolved);
  const auto posts = server.RequestsTo(ResultPath());
  ASSERT_EQ(posts.size(), 1u);
  const nlohmann::json body = nlohmann::json::parse(posts[0].body);
  EXPECT_EQ(body[std::string(P::Json::kLevelId)], kLevel);
  EXPECT_EQ(simulation::BinaryRecordIO::DecodeCommandLog(
                body[std::string(P::Json::kCommands)].get<std::string>()),
            Commands());
  EXPECT_EQ(body[std::string(P::Json::kBuildNumber)], BuildConfig::BuildNumber());
  EXPECT_TRUE(server.RequestsTo(EntryPath()).empty());
  EXPECT_FALSE(SaveManager::LoadSlotInfo(OnlineLevelSession::kAttemptSlotKind));
  // Gives a wrongly started scene load time to show.
  StepFrames(5);
  EXPECT_EQ(ActiveScene(), SceneLoader::kTitleScene);

  // Opened again: nothing left to post, so the level is fetched.
  server.SetReply(
      "GET", EntryPath(),
      replies::LevelEntry(replies::LevelEntryJson(kLevel, kBase, SourceData("levels/small.json"))));
  Settle(OnlineLevelSession::Open(Entry()));
  // Requests were not cleared since the first opening, so a count still at 1 means no second post.
  EXPECT_EQ(server.RequestsTo(ResultPath()).size(), 1u);
  EXPECT_EQ(server.RequestsTo(EntryPath()).size(), 1u);
  StepUntilScene(SceneLoader::kGameScene);
  EXPECT_TRUE(SceneLoader::State().IsCampaignGame);
}

TEST_F(OnlineLevelTest, AFinishedAttemptThatCouldNotBePostedStays) {
  StoreAttempt(true);
  server.SetReply("POST", ResultPath(), replies::Refused(503));
  Settle(OnlineLevelSession::Open(Entry()));
  EXPECT_EQ(server.RequestsTo(ResultPath()).size(), 1u);
  EXPECT_TRUE(SaveManager::LoadSlotInfo(OnlineLevelSession::kAttemptSlotKind));
}

TEST_F(OnlineLevelTest, AnEntryThatReturnsToTheMenuOpensItsOnlinePage) {
  OnlineLevelMenuEntry entry = Entry();
  entry.ReturnToMenu = true;
  const Promise<> opened = OnlineLevelSession::Open(entry);
  // Checked without stepping a frame: the promise is already settled when Open returns, while the
  // scene change itself takes frames.
  EXPECT_EQ(opened.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(SceneLoader::State().MenuPage, SceneLoader::kMenuPageOnline);
  EXPECT_EQ(SceneLoader::State().MenuLevelId, kLevel);
  StepUntilScene(SceneLoader::kMenuScene);
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(OnlineLevelTest, TheHoursLeftOfABlockRoundHalvesToEven) {
  constexpr int64_t kMinute = 60 * base::DateTime::TicksPerSecond;
  const int64_t now = 1'000'000 * kMinute;
  struct Case {
    int64_t minutes;
    int64_t hours;
  };
  // 90 minutes are 1.5 hours and give 2, but 30 (0.5) give 0 and 150 (2.5) give 2, where rounding
  // halves away from zero would give 1 and 3. An end 90 minutes in the past gives -2, not 0.
  for (const Case c : {Case{90, 2}, Case{30, 0}, Case{150, 2}, Case{60, 1}, Case{-90, -2}}) {
    EXPECT_EQ(OnlineLevelSession::HoursLeft(now + c.minutes * kMinute, now), c.hours) << c.minutes;
  }
}

}  // namespace
}  // namespace frontend
