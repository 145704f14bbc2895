/*
 * Drives the rankings screen against a local HTTP server and compares what the panel shows with
 * what the server was asked. The main fixture points OnlineService at that server and installs the
 * scripted challenges; Open then builds the screen, and Settle steps frames until the panel is no
 * longer busy. Tests act through the panel's methods or by clicking its buttons, so Settle has to
 * follow an action before its final rows are read. Tests of watching also go through SceneLoader's
 * state, which carries the way back from one scene to the next. A second fixture, without the
 * server, runs the engine on the shipped data and checks the pictures.
 */
#include "frontend/menus/ranking_panel.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "frontend/app/http_client.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/menus/account_screen.h"
#include "frontend/menus/challenge_screen.h"
#include "frontend/menus/leaderboard_panel.h"
#include "frontend/menus/level_info_panel.h"
#include "frontend/ui/popups/finger_pointer.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/test_language.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "simulation/core/base64.h"
#include "simulation/model/binary_record_io.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/challenge_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/source_tree/source_tree.h"

namespace frontend {
namespace {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using ::testing_support::ChallengeFixture;
using ::testing_support::ScriptedReply;
using P = OnlineServiceProtocol;

// Used both for the signed-in user and for the service's own player, so the two sides agree on who
// is asking.
constexpr int32_t kRankingUser = 42;

// The log holds a single command, which is why the watching test expects RecordedCommands to have
// size 1.
std::string RankingCommandLog() {
  const std::vector<simulation::RecordedCommand> commands = {{10, 1, 0, {}}};
  return simulation::BinaryRecordIO::EncodeCommandLog(commands);
}

class RankingPanelTest : public LaunchFixture {
 protected:
  void SetUp() override {
    LaunchFixture::SetUp();
    // The expected strings of the date and empty-page tests are built from these texts: the prefix
    // gives "Date: 2026-03-01", the range fills {start} and {end}.
    UseTestLanguage({{std::string(RankingPanel::kDatePrefixKey), "Date:"},
                     {std::string(RankingPanel::kDateRangeKey), "{start} to {end}"},
                     {std::string(RankingPanel::kEmptyKey), "Nobody yet"}});
    // A static switch that outlives the test object, so TearDown turns it off again and later
    // tests do not inherit it.
    HttpClient::SetPlainHttpAllowed(true);
    const Ref<OnlineService> service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->User().UserId = kRankingUser;
    challenges.Install();
  }
  void TearDown() override {
    HttpClient::SetPlainHttpAllowed(false);
    LaunchFixture::TearDown();
  }

  // The rankings screen as the menu builds it, opened and settled.
  Ref<RankingPanel> Open() {
    const Ref<GameObject> root = popup_parts::OverlayCanvas("Menu", 0);
    const Ref<GameObject> screen = BuildRankingScreen(root);
    screen->SetActive(true);
    const Ref<RankingPanel> panel = screen->GetComponent<RankingPanel>();
    Settle(panel);
    return panel;
  }
  // Waiting on IsBusy alone could end before work put off to a later frame has begun, so two
  // frames run first. The frame after the wait lets the changes made by the answer take hold.
  void Settle(const Ref<RankingPanel>& panel) {
    StepFrames(2);
    StepUntil([&] { return !panel->IsBusy(); });
    StepFrames(1);
  }
  // The bodies keep the order in which the server lists the requests, so index 0 is the page
  // fetched on opening and index 1 the first one fetched by scrolling on.
  std::vector<nlohmann::json> PageBodies() {
    std::vector<nlohmann::json> bodies;
    for (const auto& r : server.RequestsTo(std::string(P::kChallengePagePath))) {
      bodies.push_back(nlohmann::json::parse(r.body));
    }
    return bodies;
  }
  static std::string Path(std::string_view format, int32_t id) { return P::FormatPath(format, id); }
  // A scripted first page of `count` challenges.
  void QueueFirstPage(int32_t count) {
    // Has to be called before Open, whose opening request takes the reply. The page holds
    // ChallengeJson(0) to ChallengeJson(count - 1); a count of 0 would give an empty array.
    nlohmann::json page = nlohmann::json::array();
    for (int32_t i = 0; i < count; ++i) page.push_back(challenges.ChallengeJson(i));
    server.QueueReply("POST", std::string(P::kChallengePagePath),
                      ScriptedReply::Status(200, page.dump()));
  }

  ::testing_support::OnlineServiceServer server;
  // Declared after the server because its initializer refers to it: members are constructed in
  // this order and destroyed in reverse, so the server is there for the fixture's whole life.
  ChallengeFixture challenges{
      server, {kRankingUser, 1, SourceData("levels/standard.json"), RankingCommandLog()}};
};

// Ten is the size of a full page. A page of 10 leaves open whether more follow, so the flag stays
// true; 9 is short of a page and proves that the list has ended.
TEST_F(RankingPanelTest, AShortFirstPageMeansNoMoreChallenges) {
  struct Case {
    int32_t count;
    bool more;
  };
  for (const Case c : {Case{10, true}, Case{9, false}}) {
    SCOPED_TRACE(c.count);
    QueueFirstPage(c.count);
    const Ref<RankingPanel> panel = Open();
    EXPECT_EQ(panel->challenges.size(), static_cast<std::size_t>(c.count));
    EXPECT_EQ(panel->hasMoreChallenges, c.more);
    EXPECT_EQ(panel->selectedIndex, 0);
    EXPECT_EQ(panel->mode, 1);
    // The panel goes before the next case opens its own, and the frame after it lets the
    // destruction take place.
    Object::Destroy(panel->gameObject());
    StepFrames(1);
  }
}

// The 25 challenges arrive as 10, 10 and 5. A fetch needs both a selection among the last five
// loaded and a list that has not ended yet; the steps below try each condition on its own.
TEST_F(RankingPanelTest, SelectingOneOfTheLastFiveFetchesTheNextTen) {
  const Ref<RankingPanel> panel = Open();
  ASSERT_EQ(panel->challenges.size(), 10u);
  // Index 4 of 10 still has five challenges after it, so it lies just outside the last five and
  // the opening request stays the only one.
  panel->SelectChallenge(4);
  Settle(panel);
  EXPECT_EQ(PageBodies().size(), 1u);
  panel->SelectChallenge(5);  // 5 of 10: the fifth-last
  Settle(panel);
  const auto bodies = PageBodies();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(bodies[1][P::kOffsetField], 10);
  EXPECT_EQ(bodies[1][P::kCountField], 10);
  EXPECT_EQ(panel->challenges.size(), 20u);
  EXPECT_TRUE(panel->hasMoreChallenges);
  // The last batch holds 5: nothing more is asked for after it.
  panel->SelectChallenge(16);
  // Index 16 of 20 is among the last five (15 to 19), so a third request goes out. It brings 5,
  // less than a full page, which makes 25 and clears hasMoreChallenges.
  Settle(panel);
  EXPECT_EQ(panel->challenges.size(), 25u);
  EXPECT_FALSE(panel->hasMoreChallenges);
  // The last index is as near the end as a selection can be, yet the number of requests stays 3:
  // the cleared flag holds the fetch back, not the position.
  panel->SelectChallenge(24);
  Settle(panel);
  EXPECT_EQ(PageBodies().size(), 3u);
  EXPECT_FALSE(panel->moreChallengesObject->activeSelf());
}

TEST_F(RankingPanelTest, TheThirdPageOfTwentyFiveShowsFivePlaceholdersAndNoNextPage) {
  const Ref<RankingPanel> panel = Open();
  EXPECT_EQ(panel->entryCount, 25);
  EXPECT_TRUE(panel->nextPageButton->activeSelf());
  // Pages count from 0, so page 2 begins at rank 2 * 10 + 1 = 21. The entry count is known since
  // opening, so the panel can tell that 25 - 20 = 5 rows remain without waiting for the answer.
  panel->SetMode(1, false, 2);
  // At once, before the answer: the placeholders of ranks 21 to 25.
  const auto rows = panel->Rows();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows.front()->RankText->text(), "21");
  EXPECT_EQ(rows.back()->RankText->text(), "25");
  EXPECT_FALSE(panel->nextPageButton->activeSelf());
  // The answer fills the five rows with names and must leave their number and the page buttons as
  // the placeholders had them.
  Settle(panel);
  EXPECT_EQ(panel->Rows().size(), 5u);
  EXPECT_EQ(panel->Rows().front()->NameText->text(), "Player 21");
  EXPECT_FALSE(panel->nextPageButton->activeSelf());
  EXPECT_TRUE(panel->previousPageButton->activeSelf());
}

TEST_F(RankingPanelTest, TwoModeChangesWithinTheDelaySendOneRequest) {
  const Ref<RankingPanel> panel = Open();
  // Taken after opening, so the comparison below leaves out the requests that opening the screen
  // made.
  const std::size_t before = server.Requests().size();
  panel->SetMode(0, false, -1);
  // One frame passes between the two changes: the first has been taken in by the panel, but its
  // delay has not run out when the second replaces it.
  StepFrames(1);
  panel->SetMode(2, false, -1);
  Settle(panel);
  // The 25 in these paths is the challenge's id; that there are also 25 entries is a coincidence.
  EXPECT_TRUE(server.RequestsTo(Path(P::kWithParamsPath, 25)).empty());
  EXPECT_TRUE(server.RequestsTo(Path(P::kHPath, 25)).empty());
  EXPECT_EQ(server.RequestsTo(Path(P::kListWithParamsBPath, 25)).size(), 1u);
  EXPECT_EQ(server.Requests().size(), before + 2);  // the count and the page of mode 2
  EXPECT_EQ(panel->Rows().size(), 10u);
}

// An answer belongs to the mode and challenge it was asked for. Each pass starts a slow request in
// mode 1, moves on to another mode or challenge, and then checks that the slow answer does not
// overwrite the newer rows.
TEST_F(RankingPanelTest, ALateAnswerAfterSwitchingModeOrChallengeChangesNothing) {
  const Ref<RankingPanel> panel = Open();
  for (const bool switchChallenge : {false, true}) {
    SCOPED_TRACE(switchChallenge);
    const int32_t id = panel->selectedChallenge->id;
    // The answer is held back for 0.4 seconds and has a single row with a name of its own, so it
    // would give itself away by the name and by a row count of 1 instead of 10.
    server.QueueReply(
        "GET", Path(P::kListWithParamsAPath, id),
        ScriptedReply::Status(200, R"([{"name":"Late","profit":1,"userId":7}])").Delay(0.4));
    panel->SetMode(1, true, -1);
    StepFrames(1);
    StepUntil([&] { return !server.RequestsTo(Path(P::kListWithParamsAPath, id)).empty(); });
    if (switchChallenge) {
      panel->NextChallenge();
    } else {
      panel->SetMode(2, false, -1);
    }
    Settle(panel);
    // Past the late answer's arrival.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    StepFrames(3);
    for (const auto& row : panel->Rows()) EXPECT_NE(row->NameText->text(), "Late");
    EXPECT_EQ(panel->Rows().size(), 10u);
    // Puts the panel back in mode 1, where the next pass expects to start.
    panel->SetMode(1, true, -1);
    Settle(panel);
  }
}

TEST_F(RankingPanelTest, OnlyRowsOfABuildInRangeOfferTheirReplay) {
  const Ref<RankingPanel> panel = Open();
  const auto rows = panel->Rows();
  ASSERT_EQ(rows.size(), 10u);
  // OtherPart carries the button that starts a replay (the watching tests click it), so hiding it
  // is how a row withholds its replay.
  EXPECT_TRUE(rows[0]->OtherPart->activeSelf());
  // kNewerBuildRow counts rows from 1 and the vector from 0, hence the subtraction.
  EXPECT_FALSE(rows[ChallengeFixture::kNewerBuildRow - 1]->OtherPart->activeSelf());
}

// The limit is exactly 24 hours. From midnight on 1 March, 24 hours end at midnight on 2 March and
// still count as one day, shown by the start alone; 25 hours end at 01:00 on 2 March and show both
// dates.
TEST_F(RankingPanelTest, AOneDayChallengeShowsItsStartAndALongerOneBothDates) {
  OnlineChallenge challenge;
  challenge.start = base::DateTime::FromCivil(2026, 3, 1, 0);
  struct Case {
    int32_t hours;
    const char* text;
  };
  for (const Case c : {Case{24, "Date: 2026-03-01"}, Case{25, "2026-03-01 to 2026-03-02"}}) {
    challenge.end = challenge.start.AddTicks(c.hours * 3600 * base::DateTime::TicksPerSecond);
    EXPECT_EQ(RankingPanel::DateText(challenge), c.text) << c.hours;
  }
}

TEST_F(RankingPanelTest, AnEmptyFirstPageShowsTheMessageRow) {
  const Ref<RankingPanel> panel = Open();
  // Scripted after Open, which shows mode 1, so the panel starts with ordinary rows. Only this
  // list is made empty; other requests keep the fixture's answers.
  server.SetReply("GET", Path(P::kListWithParamsBPath, 25), ScriptedReply::Status(200, "[]"));
  panel->SetMode(2, false, -1);
  Settle(panel);
  const auto rows = panel->Rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0]->MessageText->gameObject()->activeInHierarchy());
  EXPECT_EQ(rows[0]->MessageText->text(), "Nobody yet");
}

// Over loopback: the second-ranked entry's replay is launched through the scene loader, and the
// rankings opened again afterwards come back at the challenge, mode and page it was watched from.
TEST_F(RankingPanelTest, WatchingAReplayAndComingBackRestoresChallengeModeAndPage) {
  const Ref<RankingPanel> panel = Open();
  // The challenge, mode and page are all moved away from their opening values 0, 1 and 0, so a
  // panel that merely opened afresh could not pass the checks at the end.
  panel->SelectChallenge(3);
  Settle(panel);
  panel->SetMode(2, false, -1);
  Settle(panel);
  panel->NextPage();
  Settle(panel);
  ASSERT_EQ(panel->page, 1);
  const auto rows = panel->Rows();
  ASSERT_GE(rows.size(), 2u);
  // The row's button only opens a popup that asks first; the download begins with the popup's
  // first button.
  rows[1]->OtherPart->GetComponent<platform::engine::Button>()->onClick.Invoke();
  StepFrames(1);
  const auto popups = Object::FindObjectsOfType<GlobalPopup>();
  ASSERT_EQ(popups.size(), 1u);
  popups[0]->FirstButton->onClick.Invoke();
  // Busy while the entry downloads.
  EXPECT_TRUE(panel->busyOverlay->activeSelf());
  // The launch state is filled at once; the game scene follows through the loading scene.
  StepUntil([] { return SceneLoader::State().RecordedCommands.has_value(); });
  const int32_t id = ChallengeFixture::IdAt(3);
  // Page 1 starts at rank 11, so rows[1] is rank 12. That is the 12 in EntryId, next to mode 2,
  // and the entry must have been fetched exactly once.
  EXPECT_EQ(server
                .RequestsTo("/pair/" + std::to_string(id) + "/" +
                            std::to_string(ChallengeFixture::EntryId(id, 2, 12)))
                .size(),
            1u);
  ASSERT_TRUE(SceneLoader::State().RecordedCommands.has_value());
  EXPECT_EQ(SceneLoader::State().RecordedCommands->size(), 1u);
  ASSERT_TRUE(SceneLoader::State().PendingRequest.has_value());
  // This is not the panel's mode, which is 2 here: a launch from the rankings carries 1, while one
  // from a level's results carries 2, as the test of watched results shows.
  EXPECT_EQ(SceneLoader::State().PendingRequest->mode, 1);

  // Back in a new scene, the rankings screen is built again and opened.
  StepUntil([&] { return ActiveScene() == SceneLoader::kGameScene; });
  // The first panel is not reused. What is restored can only come from the request kept in
  // SceneLoader's state, which lasts across the scene change.
  const Ref<RankingPanel> back = Open();
  EXPECT_EQ(back->selectedIndex, 3);
  EXPECT_EQ(back->mode, 2);
  EXPECT_EQ(back->page, 1);
  EXPECT_TRUE(back->modeToggles[2]->isOn());
  // Page 1 again starts at 1 * 10 + 1 = 11.
  EXPECT_EQ(back->Rows().front()->RankText->text(), "11");
  // Opening the rankings uses the request up, so the position is restored once and not at every
  // later opening.
  EXPECT_FALSE(SceneLoader::State().PendingRequest.has_value());
}

// A replay the service sends that does not read (its command log, or its configuration) shows the
// launch error: nothing is launched, the rankings stay as they were and can watch again.
TEST_F(RankingPanelTest, AReplayThatDoesNotReadShowsTheLaunchErrorAndLaunchesNothing) {
  using simulation::Base64;
  using simulation::BinaryRecordIO;
  // A list of no commands, then one byte more; and one that unpacks past the decoder's cap.
  const std::vector<uint8_t> trailing = {0, 0, 0, 0, 1};
  // One byte over the cap. Zeros compress to very little, so only a check on the unpacked size can
  // refuse this log.
  std::vector<uint8_t> bomb(BinaryRecordIO::MaxCommandLogBytes + 1, 0);
  struct Case {
    const char* name;
    std::string config;
    std::string log;
  };
  const std::string config = SourceData("levels/standard.json");
  // Each case spoils one part and keeps the other readable, so the error can be traced to that
  // part. The last case cuts the JSON off after a key and pairs it with a good log.
  const Case cases[] = {
      {"a log that is not Base64", config, "not a command log!"},
      {"bytes after the command list", config, Base64::Encode(BinaryRecordIO::Compress(trailing))},
      {"a log past the cap", config, Base64::Encode(BinaryRecordIO::Compress(bomb))},
      {"a configuration that does not read", "{\"StartMoney\":", RankingCommandLog()},
  };
  const Ref<RankingPanel> panel = Open();
  const std::string scene = ActiveScene();
  // Each case's service, kept until the shipped one answers again (the server holds handlers).
  std::vector<std::unique_ptr<ChallengeFixture>> services;
  // Done in a destructor because a failing ASSERT returns from the test early. It is declared
  // after services and so is destroyed before them: the shipped handlers are back in place before
  // the fixtures behind the replaced ones are freed.
  struct Restore {
    ChallengeFixture& shipped;
    ~Restore() { shipped.Install(); }
  } restore{challenges};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fixture already in the vector stays alive when the next one is installed over it; the
    // unique_ptr keeps its address fixed while the vector grows.
    services.push_back(std::make_unique<ChallengeFixture>(
        server, ChallengeFixture::Options{kRankingUser, 1, c.config, c.log}));
    services.back()->Install();
    // The same panel is clicked in every pass, so each case after the first also proves that a
    // failed launch leaves the rankings able to watch again.
    panel->Rows()[0]->OtherPart->GetComponent<platform::engine::Button>()->onClick.Invoke();
    StepFrames(1);
    auto popups = Object::FindObjectsOfType<GlobalPopup>();
    ASSERT_EQ(popups.size(), 1u);
    popups[0]->FirstButton->onClick.Invoke();
    // The overlay is up as soon as the popup's button is clicked, as the watching test checks, so
    // its going down marks the end of the attempt.
    StepUntil([&] { return !panel->busyOverlay->activeSelf(); });
    StepFrames(2);
    popups = Object::FindObjectsOfType<GlobalPopup>();
    // Still exactly one popup: the question has closed and the error has taken its place.
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_TRUE(popups[0]->gameObject()->activeInHierarchy());
    EXPECT_EQ(popups[0]->PlainBodyText->text(), Localization::Get(SceneLoader::kLaunchErrorKey));
    EXPECT_FALSE(SceneLoader::State().RecordedCommands.has_value());
    EXPECT_FALSE(SceneLoader::State().PendingRequest.has_value());
    EXPECT_EQ(ActiveScene(), scene);
    // Removed so that the next pass finds only its own question when it counts the popups.
    Object::Destroy(popups[0]->gameObject());
    StepFrames(1);
  }
}

// Rows come in the container's child order, which the test relies on as the order of positions:
// rows[0] has to show "1".
std::vector<Ref<LeaderboardRow>> ResultRows(const Ref<LeaderboardPanel>& results) {
  std::vector<Ref<LeaderboardRow>> rows;
  const auto container = results->rowContainer->transform();
  for (int32_t i = 0; i < container->childCount(); ++i) {
    rows.push_back(container->GetChild(i)->gameObject()->GetComponent<LeaderboardRow>());
  }
  return rows;
}

// The player's way to a challenge's level results: the rankings' Results opens the account
// panel at them; a result watched there is launched, and after the replay the rankings come back
// at the challenge, mode and page, with the same results open in front of them.
TEST_F(RankingPanelTest, ResultsOpenFromTheRankingsAndComeBackOpenAfterAWatchedResult) {
  // The account panel is built first and so starts as the earlier sibling, behind the rankings.
  // Opening the results has to move it in front, which the sibling check below depends on.
  const auto showMenu = [this] {
    const Ref<GameObject> root = popup_parts::OverlayCanvas("Menu", 0);
    const Ref<GameObject> account = BuildAccountScreen(root);
    const Ref<GameObject> screen = BuildRankingScreen(root);
    screen->SetActive(true);
    const Ref<RankingPanel> panel = screen->GetComponent<RankingPanel>();
    Settle(panel);
    return std::pair{panel, account};
  };
  // The search includes inactive objects, as the panel may not be shown yet. ASSERT cannot be used
  // in a lambda that returns a value, so a missing panel is reported here and returned empty for
  // the caller's ASSERT to stop the test.
  const auto shownResults = [this](const Ref<GameObject>& account) {
    const Ref<LeaderboardPanel> results = account->GetComponentInChildren<LeaderboardPanel>(true);
    EXPECT_TRUE(results);
    if (!results) return results;
    // Both conditions are needed: the rows must be there and the loading indicator must have gone
    // before the panel counts as filled.
    StepUntil([&] {
      return ResultRows(results).size() == 5 && !results->loadingIndicator->activeSelf();
    });
    StepFrames(1);
    return results;
  };
  // IdAt(3) is the id of the challenge that SelectChallenge(3) picks, so it names the level in
  // each path below.
  const int32_t id = ChallengeFixture::IdAt(3);
  const std::string summary = "/levels/" + std::to_string(id) + "/summary";

  // The account panel is the signed-in player's: Results asks for the sign-in first.
  OnlineService::Instance()->SetUser(
      "tester", kRankingUser, "",
      ::testing_support::OnlineServiceServer::MakeToken(4102444800, "tester"), false, 0);
  auto [panel, account] = showMenu();
  panel->SelectChallenge(3);
  Settle(panel);
  panel->SetMode(2, false, -1);
  Settle(panel);
  // The button is found by its object's name, so renaming that object in the screen breaks this
  // lookup.
  const Ref<platform::engine::Button> open =
      panel->transform()->Find("Results")->gameObject()->GetComponent<platform::engine::Button>();
  ASSERT_TRUE(open);
  open->onClick.Invoke();
  const Ref<LeaderboardPanel> results = shownResults(account);
  ASSERT_TRUE(results);
  EXPECT_TRUE(account->activeSelf());
  EXPECT_TRUE(results->gameObject()->activeInHierarchy());
  EXPECT_TRUE(results->firstPage->activeSelf());
  // In front of the rankings.
  EXPECT_GT(account->transform()->GetSiblingIndex(), panel->transform()->GetSiblingIndex());
  EXPECT_EQ(results->headingLabel->text(), RankingPanel::DateText(panel->challenges[3]));
  EXPECT_EQ(server.RequestsTo(summary).size(), 1u);
  const auto rows = ResultRows(results);
  EXPECT_EQ(rows[0]->positionLabel->text(), "1");
  EXPECT_EQ(rows[0]->levelId, id);

  // Copied before the click, since the row belongs to the scene that the launch leaves.
  const int32_t watched = rows[1]->resultId;
  rows[1]
      ->transform()
      ->Find("WatchResult")
      ->gameObject()
      ->GetComponent<platform::engine::Button>()
      ->onClick.Invoke();
  StepUntil([] { return SceneLoader::State().RecordedCommands.has_value(); });
  // The result's id comes first here and the level's second, the other way round from a replay of
  // the rankings, where the challenge's id leads.
  EXPECT_EQ(server.RequestsTo("/pair/" + std::to_string(watched) + "/" + std::to_string(id)).size(),
            1u);
  ASSERT_TRUE(SceneLoader::State().PendingRequest.has_value());
  // A copy, because opening the rankings again clears the pending request.
  const LaunchRequest request = *SceneLoader::State().PendingRequest;
  EXPECT_EQ(request.mode, 2);
  EXPECT_EQ(request.returnSelector, LeaderboardRow::kBackToRankings);
  EXPECT_EQ(request.levelId, id);
  EXPECT_EQ(std::tuple(request.a, request.b, request.c), std::tuple(2, 0, 3));

  StepUntil([&] { return ActiveScene() == SceneLoader::kGameScene; });
  auto [back, accountBack] = showMenu();
  EXPECT_EQ(back->selectedIndex, 3);
  EXPECT_EQ(back->mode, 2);
  EXPECT_EQ(back->page, 0);
  EXPECT_FALSE(SceneLoader::State().PendingRequest.has_value());
  // Nothing clicks Results this time: the panel must have been opened by the returning rankings.
  const Ref<LeaderboardPanel> again = shownResults(accountBack);
  ASSERT_TRUE(again);
  EXPECT_TRUE(accountBack->activeSelf());
  EXPECT_TRUE(again->gameObject()->activeInHierarchy());
  EXPECT_EQ(ResultRows(again).front()->levelId, id);
  EXPECT_EQ(again->headingLabel->text(), RankingPanel::DateText(back->challenges[3]));
}

// The pictures the rankings and a level's results show come with the game: one for each rank
// of 1 to 3 (medal, badge, button face), each challenge image key and each result key.
class ShippedPicturesTest : public platform::engine::EngineFixture {
 protected:
  // The data root changes after the base fixture has been constructed, so the engine is restarted
  // to run on the shipped data.
  ShippedPicturesTest() {
    config.dataRoot = ::testing_support::SourcePath("data");
    RestartEngine();
  }
};

TEST_F(ShippedPicturesTest, EveryRankImageResultKeyAndTheHintPointerHasItsShippedPicture) {
  const Ref<GameObject> root = popup_parts::OverlayCanvas("Menu", 0);
  const Ref<RankingPanel> rankings = BuildRankingScreen(root)->GetComponent<RankingPanel>();
  // at() throws for a key the table lacks, so a missing key fails the test just as a key with an
  // empty picture does.
  for (const std::string_view key : challenge_screen::kChallengeImageKeys) {
    EXPECT_TRUE(rankings->imageSprites.at(std::string(key))) << key;
  }
  const Ref<LevelInfoPanel> row = BuildRankingRow()->GetComponent<LevelInfoPanel>();
  // Index i belongs to rank i + 1, which is what the trace prints.
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_TRUE(row->MedalSprites[i]);
    EXPECT_TRUE(row->BadgeSprites[i]);
    EXPECT_TRUE(row->ButtonSprites[i]);
  }
  EXPECT_NE(row->MedalSprites[0], row->MedalSprites[1]);
  const Ref<LeaderboardPanel> results = BuildLeaderboardSection(root);
  ASSERT_TRUE(results->rowPrefab);
  const Ref<LeaderboardRow> result = Object::Instantiate(results->rowPrefab->As<LeaderboardRow>());
  for (const std::string_view key : challenge_screen::kResultIconKeys) {
    EXPECT_TRUE(result->iconTable.at(std::string(key))) << key;
  }
  EXPECT_TRUE(result->defaultIcon);
  // A key that is not in the table gets the default icon, not an empty one.
  EXPECT_EQ(result->IconFor("a key of no icon"), result->defaultIcon);
  // The hints' finger pointer shows its hand (without it, a blank square).
  RegisterPopupPrefabs();
  const Ref<FingerPointer> pointer = Object::Instantiate(
      platform::engine::Resources::Load<platform::engine::Prefab>(popup_prefabs::kFingerPointer)
          ->As<FingerPointer>());
  ASSERT_TRUE(pointer);
  const auto hand = pointer->transform()->Find("Finger");
  ASSERT_TRUE(hand);
  EXPECT_TRUE(hand->gameObject()->GetComponent<platform::engine::Image>()->sprite());
}

}  // namespace
}  // namespace frontend
