/*
 * Drives the challenge panel against a scripted HTTP test server and a clock held in the fixture,
 * and reads back the rows, texts and popups that result. A test scripts its replies first, then
 * builds the panel with MakePanel, whose activation starts the first request, and calls Settle so
 * that the request is over before it looks at the rows. The server, the service singleton and the
 * challenge fixture have to agree on the user id, because the player's own result is asked for
 * under it. The two tests of static text functions use tables and need no panel.
 */
#include "frontend/menus/online_challenge_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/save_profile.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "simulation/model/binary_record_io.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/challenge_fixture.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using ::testing_support::ChallengeFixture;
using ::testing_support::ScriptedReply;

// Part of the request path for the player's own result, as in /e/42/9, so scripted paths have to
// use the same number.
constexpr int32_t kUser = 42;

// The replay test expects exactly two commands in the launch state, so a change to this list has
// to be matched there.
std::string CommandLog() {
  const std::vector<simulation::RecordedCommand> commands = {{10, 1, 0, {}}, {20, 2, 0, {}}};
  return simulation::BinaryRecordIO::EncodeCommandLog(commands);
}

class OnlineChallengePanelTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // Every text the tests compare is set here, which keeps them independent of the real language
    // data.
    UseTestLanguage({{std::string(OnlineChallengePanel::kCountdownKey), "Ends in"},
                     {std::string(OnlineChallengePanel::kDayKey), "day"},
                     {std::string(OnlineChallengePanel::kDaysKey), "days"},
                     {std::string(OnlineChallengePanel::kHourKey), "hour"},
                     {std::string(OnlineChallengePanel::kHoursKey), "hours"},
                     {std::string(OnlineChallengePanel::kMinuteKey), "minute"},
                     {std::string(OnlineChallengePanel::kMinutesKey), "minutes"},
                     {std::string(OnlineChallengePanel::kSecondKey), "second"},
                     {std::string(OnlineChallengePanel::kSecondsKey), "seconds"},
                     {std::string(OnlineChallengePanel::kErrorKey), "Could not load"},
                     {std::string(OnlineChallengePanel::kOfflineKey), "Needs the service"},
                     {std::string(OnlineChallengePanel::kNoEntriesKey), "No results yet"},
                     {std::string(OnlineChallengePanel::kLoadingKey), "Loading"},
                     {std::string(OnlineChallengePanel::kOwnResultKey), "You:"},
                     {std::string(OnlineChallengePanel::kAlreadyPlayedKey), "Played already"}});
    // The server's address is plain HTTP. The switch is static and would carry over into later
    // tests, so TearDown turns it off again.
    HttpClient::SetPlainHttpAllowed(true);
    const Ref<OnlineService> service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->User().UserId = kUser;
    // Without this, Play could stop to ask for a player name before it reaches the steps under
    // test.
    service->SetNameRequired(false);
  }
  void TearDown() override {
    HttpClient::SetPlainHttpAllowed(false);
    LaunchFixture::TearDown();
  }

  // Builds the panel on an inactive object, so that its references and clock are in place before
  // activation lets it run. The caller must have scripted the server's replies by then.
  Ref<OnlineChallengePanel> MakePanel() {
    const Ref<GameObject> host = GameObject::Create("Challenge");
    host->SetActive(false);
    const auto panel = host->AddComponent<OnlineChallengePanel>();
    panel->listRoot = GameObject::Create("Rows");
    // The row has the shape the panel expects, a Button and a Text among its children. The Text
    // sits on a child object, so TextOf has to search below the root.
    platform::engine::PrefabRegistry::Register("Test/ChallengeRow", [] {
      const Ref<GameObject> row = GameObject::Create("Row");
      row->AddComponent<platform::engine::Button>();
      const Ref<GameObject> label = GameObject::Create("Label");
      label->transform()->SetParent(row->transform(), false);
      label->AddComponent<platform::engine::Text>();
      return row;
    });
    panel->rowPrefab =
        platform::engine::Resources::Load<platform::engine::Prefab>("Test/ChallengeRow");
    panel->playArea = GameObject::Create("Play");
    panel->listFooter = GameObject::Create("Footer");
    panel->countdownText = GameObject::Create("Countdown")->AddComponent<platform::engine::Text>();
    panel->ownResultText = GameObject::Create("Own")->AddComponent<platform::engine::Text>();
    // The panel reads the fixture's time at each call, so a test moves time on by assigning now_
    // and never has to wait for real seconds.
    panel->clock = [this] { return now_; };
    host->SetActive(true);
    return panel;
  }

  // The first frame gives the panel the chance to begin a request; without it IsRefreshing could
  // still be false and the wait would end before anything was asked. The last frame lets the panel
  // update once with the finished result.
  void Settle(const Ref<OnlineChallengePanel>& panel) {
    StepFrames(1);
    StepUntil([&] { return !panel->IsRefreshing(); });
    StepFrames(1);
  }

  // A message such as the error text is a row too, so a list without results has a size of one,
  // not zero.
  static std::vector<Ref<GameObject>> Rows(const Ref<OnlineChallengePanel>& panel) {
    std::vector<Ref<GameObject>> rows;
    const auto root = panel->listRoot->transform();
    for (int32_t i = 0; i < root->childCount(); ++i)
      rows.push_back(root->GetChild(i)->gameObject());
    return rows;
  }
  static std::string TextOf(const Ref<GameObject>& row) {
    return row->GetComponentInChildren<platform::engine::Text>(true)->text();
  }
  // An empty Ref means that the row cannot be clicked, which is how the tests recognise an entry
  // without a replay.
  static Ref<platform::engine::Button> ButtonOf(const Ref<GameObject>& row) {
    return row->GetComponentInChildren<platform::engine::Button>(true);
  }
  static std::vector<Ref<GlobalPopup>> Popups() { return Object::FindObjectsOfType<GlobalPopup>(); }
  // A popup has two body texts, and whether the plain one is active tells which of them the player
  // sees.
  static std::string MessageOf(const Ref<GlobalPopup>& popup) {
    return popup->PlainBodyText->gameObject()->activeSelf() ? popup->PlainBodyText->text()
                                                            : popup->BodyText->text();
  }

  ::testing_support::OnlineServiceServer server;
  // Must stay below server, which it receives at construction: members are built in the order of
  // their declaration and destroyed in reverse.
  ChallengeFixture challenges{server, {kUser, 1, SourceData("levels/standard.json"), CommandLog()}};
  // A fixed start makes countdown texts exact to the second.
  base::DateTime now_ = base::DateTime::FromUnixSeconds(1'800'000'000);
};

TEST_F(OnlineChallengePanelTest, TheCountdownShowsAtMostTwoUnitsAndStopsAtZero) {
  struct Case {
    int64_t seconds;
    const char* text;
  };
  // The second unit is the one directly below the first, or none. 2 * 3600 + 5 * 60 + 9 is 7509
  // seconds: 2 hours and 5 minutes are shown and the 9 seconds dropped. A unit of one takes the
  // singular text, and at zero only the caption is left, with no separator behind it.
  const Case cases[] = {
      {86400 + 1800, "Ends in 1 day"},  // minutes are skipped while days are shown
      {86400 + 3 * 3600, "Ends in 1 day, 3 hours"},
      {2 * 86400 + 3600 + 59, "Ends in 2 days, 1 hour"},
      {2 * 3600 + 5 * 60 + 9, "Ends in 2 hours, 5 minutes"},
      {4 * 60 + 7, "Ends in 4 minutes, 7 seconds"},
      {1, "Ends in 1 second"},
      {0, "Ends in"},
      {-90, "Ends in"},  // ended: no negative time
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OnlineChallengePanel::CountdownText(c.seconds), c.text) << c.seconds;
  }
}

TEST_F(OnlineChallengePanelTest, LongNamesAreShortenedOnWholeCharacters) {
  const std::string smile = "\xF0\x9F\x98\x80";  // one code point, two UTF-16 units
  struct Case {
    std::string name;
    std::string shown;
  };
  // The name with smiles has 4 + 12 = 16 code points, but 28 bytes and 20 UTF-16 units. Keeping 15
  // - 3 = 12 code points leaves the four smiles and eight letters; a count in bytes or UTF-16
  // units would cut elsewhere.
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL..."},  // 16: 12 and the ellipsis
      {"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},   // 15: whole
      {smile + smile + smile + smile + "ABCDEFGHIJKL",
       smile + smile + smile + smile + "ABCDEFGH..."},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OnlineChallengePanel::ShortenName(c.name, 15), c.shown) << c.name;
  }
}

TEST_F(OnlineChallengePanelTest, TheBestFiveAreListedAndOnlyAPlayerWithAResultWatchesReplays) {
  challenges.Install();
  for (const bool ownResult : {true, false}) {
    SCOPED_TRACE(ownResult);
    // nullopt stands for a player without a result, which must hide the own result, show the play
    // area and take the buttons off the rows.
    challenges.SetOwnResult(
        ChallengeFixture::IdAt(0),
        ownResult ? std::optional(nlohmann::json{{"profit", 900}, {"rank", 3}}) : std::nullopt);
    const auto panel = MakePanel();
    Settle(panel);
    const auto rows = Rows(panel);
    ASSERT_EQ(rows.size(), 5u);
    // rfind with position 0 tests for a prefix, so what follows the name in the row is left
    // unchecked.
    EXPECT_EQ(TextOf(rows[0]).rfind("1. Sixteen-Lett...  ", 0), 0u) << TextOf(rows[0]);
    EXPECT_EQ(TextOf(rows[4]).rfind("5. Best 5  ", 0), 0u) << TextOf(rows[4]);
    EXPECT_EQ(static_cast<bool>(ButtonOf(rows[0])), ownResult);
    // The third entry was played on another build: no replay of it.
    EXPECT_FALSE(ButtonOf(rows[2]));
    EXPECT_EQ(OnlineService::Instance()->hasChallengeResult, ownResult);
    EXPECT_EQ(panel->ownResultText->gameObject()->activeSelf(), ownResult);
    EXPECT_EQ(panel->playArea->activeSelf(), !ownResult);
    EXPECT_TRUE(panel->listFooter->activeSelf());
    EXPECT_EQ(panel->challengeId, ChallengeFixture::IdAt(0));
    // The old panel has to be gone before the second pass, or it could go on sending requests
    // beside the new one.
    Object::Destroy(panel->gameObject());
    StepFrames(1);
  }
}

TEST_F(OnlineChallengePanelTest, WithoutAChallengeItAsksAgainEveryFifteenSeconds) {
  server.SetReply("GET", "/d", ScriptedReply::Status(404));
  const auto panel = MakePanel();
  Settle(panel);
  ASSERT_EQ(Rows(panel).size(), 1u);
  EXPECT_EQ(TextOf(Rows(panel)[0]), "Could not load");
  EXPECT_FALSE(panel->listFooter->activeSelf());
  EXPECT_EQ(panel->challengeId, -1);
  EXPECT_EQ(server.RequestsTo("/d").size(), 1u);
  // 14 seconds are just short of the 15 second retry, so the count of requests must not change.
  // The 2 seconds added further down make it 16 and allow the second request.
  now_ = base::DateTime::FromTicks(now_.Ticks() + 14 * base::DateTime::TicksPerSecond);
  Settle(panel);
  EXPECT_EQ(server.RequestsTo("/d").size(), 1u);
  EXPECT_FALSE(panel->countdownText->gameObject()->activeSelf());
  // The challenge has started meanwhile: the next try loads it and the countdown runs.
  const int64_t end = now_.Ticks() + 2 * 3600 * base::DateTime::TicksPerSecond;
  // The end lies two hours after the clock's value at this point. The clock then moves on 2
  // seconds, which leaves 7198 seconds, or 1 hour, 59 minutes and 58 seconds, and the seconds are
  // not shown.
  server.SetReply("GET", "/d",
                  ScriptedReply::Status(200, R"({"id":9,"start":0,"end":)" + std::to_string(end) +
                                                 R"(,"entries":[]})"));
  // A 404 for the own result means that the player has none; it must not make the whole refresh
  // fail.
  server.SetReply("GET", "/e/42/9", ScriptedReply::Status(404));
  now_ = base::DateTime::FromTicks(now_.Ticks() + 2 * base::DateTime::TicksPerSecond);
  Settle(panel);
  EXPECT_EQ(server.RequestsTo("/d").size(), 2u);
  EXPECT_EQ(panel->challengeId, 9);
  ASSERT_EQ(Rows(panel).size(), 1u);
  EXPECT_EQ(TextOf(Rows(panel)[0]), "No results yet");
  StepFrames(1);
  EXPECT_TRUE(panel->countdownText->gameObject()->activeSelf());
  EXPECT_EQ(panel->countdownText->text(), "Ends in 1 hour, 59 minutes");
}

// Offline the row says why there is no challenge, and the panel keeps asking.
TEST_F(OnlineChallengePanelTest, OfflineTheRowSaysTheServiceIsNeeded) {
  // A lost connection, unlike the 404 of the test before, carries no status, and this is what
  // selects the offline text over the general error.
  server.SetReply("GET", "/d", ScriptedReply::Dropped());
  const auto panel = MakePanel();
  Settle(panel);
  ASSERT_EQ(Rows(panel).size(), 1u);
  EXPECT_EQ(TextOf(Rows(panel)[0]), "Needs the service");
  EXPECT_EQ(panel->challengeId, -1);
}

TEST_F(OnlineChallengePanelTest, ABadReplyShowsTheErrorRowNotACrash) {
  // Valid JSON with wrong types: the id is a string and the entries are a number. The refresh has
  // to end as a failure and leave challengeId at -1.
  server.SetReply("GET", "/d", ScriptedReply::Status(200, R"({"id":"nine","entries":7})"));
  const auto panel = MakePanel();
  Settle(panel);
  ASSERT_EQ(Rows(panel).size(), 1u);
  EXPECT_EQ(TextOf(Rows(panel)[0]), "Could not load");
  EXPECT_EQ(panel->challengeId, -1);
}

TEST_F(OnlineChallengePanelTest, ASignInThatRevealsAResultShowsTheAlreadyPlayedMessage) {
  challenges.Install();
  challenges.SetOwnResult(ChallengeFixture::IdAt(0), std::nullopt);
  // With the notice marked as shown, Play does not ask for it first, so the one popup found later
  // is the message about the earlier result.
  SaveProfile::Current().IdsC.push_back(std::string(OnlineChallengePanel::kNoticeShownMark));
  const auto panel = MakePanel();
  Settle(panel);
  EXPECT_TRUE(panel->playArea->activeSelf());
  // Signed in elsewhere, with a result: the sign-in refreshes, and Play waits for it.
  challenges.SetOwnResult(ChallengeFixture::IdAt(0), nlohmann::json{{"profit", 900}, {"rank", 3}});
  OnlineService::Instance()->SetToken(
      ::testing_support::OnlineServiceServer::MakeToken(4'000'000'000));
  // The refresh must already be running when Play is clicked; otherwise the click would be judged
  // by the old state, in which the player had no result.
  ASSERT_TRUE(panel->IsRefreshing());
  panel->OnPlayClicked();
  Settle(panel);
  StepFrames(2);
  const auto popups = Popups();
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(MessageOf(popups[0]), "Played already");
  // Play ends at the message, so nothing may have been asked for under this path.
  EXPECT_TRUE(server.RequestsTo("/f/25").empty());
  EXPECT_FALSE(panel->playArea->activeSelf());
}

TEST_F(OnlineChallengePanelTest, WatchingARowLaunchesItsReplayThroughTheSceneLoader) {
  challenges.Install();
  challenges.SetOwnResult(ChallengeFixture::IdAt(0), nlohmann::json{{"profit", 900}, {"rank", 3}});
  const auto panel = MakePanel();
  Settle(panel);
  const auto rows = Rows(panel);
  ASSERT_GE(rows.size(), 2u);
  ASSERT_TRUE(ButtonOf(rows[1]));
  // The click on a row only opens a question; the replay is fetched after the popup's first button
  // is pressed.
  ButtonOf(rows[1])->onClick.Invoke();
  StepFrames(1);
  ASSERT_EQ(Popups().size(), 1u);
  Popups()[0]->FirstButton->onClick.Invoke();
  // The launch state is filled at once; the game scene follows through the loading scene.
  StepUntil([] { return SceneLoader::State().RecordedCommands.has_value(); });
  const std::string path = "/pair/25/" + std::to_string(ChallengeFixture::EntryId(25, 1, 2));
  // The server records a request on its own thread.
  StepUntil([&] { return !server.RequestsTo(path).empty(); });
  EXPECT_EQ(server.RequestsTo(path).size(), 1u);
  const LaunchState& state = SceneLoader::State();
  ASSERT_TRUE(state.RecordedCommands.has_value());
  // The two commands of CommandLog, now decoded, show that the log came through the service whole.
  EXPECT_EQ(state.RecordedCommands->size(), 2u);
  ASSERT_TRUE(state.LaunchInfo.has_value());
  EXPECT_EQ(state.LaunchInfo->title, "Best 2");
  ASSERT_TRUE(state.PendingRequest.has_value());
  EXPECT_EQ(state.PendingRequest->mode, 0);
}

}  // namespace
}  // namespace frontend
