// The campaign manager against the scripted online campaign: opening a slot, names, polling,
// copying the state into the campaign, and the round's outcome as a recording screen sees it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/campaign_screen.h"
#include "frontend/app/game_session.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/save_manager.h"
#include "frontend/core/localization.h"
#include "frontend/core/localization_language.h"
#include "frontend/core/wait_timer_updater.h"
#include "platform/engine/core/resources.h"
#include "simulation/campaign/campaign.h"
#include "simulation/model/binary_record_io.h"
#include "testing/engine_fixture/log_capture.h"
#include "testing/launch_fixture/launch_fixture.h"
#include "testing/online_service_server/online_campaign_script.h"
#include "testing/online_service_server/online_service_server.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using ::testing_support::ScriptedReply;
using J = OnlineServiceProtocol::CampaignJson;
using C = OnlineServiceProtocol::Campaign;
using P = OnlineServiceProtocol;

// The fixture gives the scripted campaign and the manager this slot and signs the service in as
// kPlayer. The other members in these tests have user id 3 (Ann) or -1 (a seat without a user).
constexpr int32_t kSlot = 12;
constexpr int32_t kPlayer = 7;

// What the manager asks of the screen, in order.
class RecordingScreen final : public CampaignScreen {
 public:
  struct Hint {
    int32_t panel;
    std::string text;
    // The action itself is dropped after this flag is taken, so a test can tell that a hint had
    // one but cannot run it.
    bool hasAction;
  };
  std::vector<Hint> hints;
  std::vector<std::string> calls;
  // Starts below every round the tests use, so a round set by the manager can be told from one
  // that was never set.
  int32_t round = -1;

  void FillRow(const simulation::Participant& p, const OnlineCampaignMember& m) override {
    calls.push_back("fill " + p.Name + "=" + std::to_string(m.SlotPosition));
  }
  void RefreshRowList(const simulation::Participant& p) override {
    calls.push_back("list " + p.Name);
  }
  // Returning true reports the hint as shown. The hint is kept in a list of its own, apart from
  // calls, so the order between hints and the other calls is not recorded.
  bool ShowHint(int32_t panel, const std::string& text, std::function<void()> action) override {
    hints.push_back({panel, text, static_cast<bool>(action)});
    return true;
  }
  int32_t CurrentRound() const override { return round; }
  void SetCurrentRound(int32_t r) override { round = r; }
  // The flag is left out of the record. EnterReachedRound is not overridden here, so when the
  // manager calls it the base class's version runs against these recording methods.
  void RefreshPanels(int32_t r, bool) override { calls.push_back("panels " + std::to_string(r)); }
  void ApplyPendingChanges() override { calls.push_back("pending"); }
  void ShowRound(int32_t r, bool, bool, bool) override {
    calls.push_back("round " + std::to_string(r));
  }
  void FlagOn() override { calls.push_back("flag on"); }
  void FlagOff() override { calls.push_back("flag off"); }
  void ShowResult() override { calls.push_back("result"); }
};

// One entry of the campaign state's member list. A member that has not left has no exit round key
// at all, rather than a null or a zero, as the key is written just when exitRound holds a value.
nlohmann::json MemberJson(int32_t user, int32_t slot, int32_t share, const std::string& name,
                          bool seated = true, std::optional<int32_t> exitRound = std::nullopt) {
  nlohmann::json m = {{J::kUserId, user},
                      {J::kSlotPosition, slot},
                      {J::kShare, share},
                      {J::kName, name},
                      {J::kSeated, seated}};
  if (exitRound) m[J::kExitRound] = *exitRound;
  return m;
}

// One entry of the level state's member list. The single marks argument fills all three mark
// fields, so the tests cannot tell those apart by value.
nlohmann::json LevelJson(int32_t user, int32_t slot, int32_t round, int32_t finished,
                         int32_t marks = 1) {
  return {{J::kUserId, user}, {J::kSlotPosition, slot}, {J::kRound, round},      {J::kMarkA, marks},
          {J::kMarkB, marks}, {J::kMarkC, marks},       {J::kFinished, finished}};
}

class CampaignManagerOnlineTest : public LaunchFixture {
 protected:
  // The order matters. The service needs its addresses and user before anything is requested, and
  // the manager needs the slot and base path of the installed script. The game must run before a
  // test reads its campaign, and the screen is registered last, so it records nothing of the start
  // itself.
  void SetUp() override {
    LaunchFixture::SetUp();
    CopyData("localization/en.asset.json");
    Localization::SetLanguage(
        platform::engine::Resources::Load<LocalizationLanguage>("localization/en"));
    WaitTimerUpdater::Install();
    HttpClient::SetPlainHttpAllowed(true);
    service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    // The second address is the same server under a path prefix, so one request log covers both
    // and the path tells them apart.
    service->SecondBaseUrl = server.BaseUrl() + "/b";
    service->User().UserId = kPlayer;
    campaign.Install();
    manager = CampaignManager::Instance();
    manager->SetCurrentSlot(kSlot);
    manager->SetBasePath(campaign.BasePath());
    definition = GameSession::FindDefinition("Short campaign");
    // Stops the setup here when the definition is not found, since RoundCount below would
    // dereference a null pointer.
    ASSERT_TRUE(definition);
    GameSession::StartNewGame(definition, 7, "");
    rounds = definition->RoundCount();
    CampaignScreen::Register(&screen);
    StepFrames(1);
  }
  void TearDown() override {
    // The screen is a member of the fixture and was registered by address, so it has to be
    // withdrawn before the fixture is destroyed.
    CampaignScreen::Clear(&screen);
    WaitTimer::SetDefaultScheduler(nullptr);
    LaunchFixture::TearDown();
  }
  // The short campaign's slot as the service lists it, with its two files.
  void ListShortSlot() {
    // The source file holds the level configuration inside the definition, while the service
    // delivers two files. The configuration is cut out and each part is served under its own name.
    // Versions 2 and 5 in the slot entry must equal those given to the two files.
    nlohmann::json record = nlohmann::json::parse(SourceData("campaigns/short.json"));
    const nlohmann::json config = record["LevelConfig"];
    record.erase("LevelConfig");
    campaign.SetCampaignFile("short_config", 2, config.dump());
    campaign.SetServiceFile("short_definition", 5, record.dump());
    campaign.SetSlotEntry({{J::kMapKey, "Short campaign"},
                           {J::kConfigFile, "short_config"},
                           {J::kConfigVersion, 2},
                           {J::kDefinitionFile, "short_definition"},
                           {J::kDefinitionVersion, 5},
                           {J::kMemberIds, {kPlayer, 3}}});
    // The slot entry reaches the client only through this list request, so it is awaited before a
    // caller goes on to load the slot.
    bool listed = false;
    service->GetListC().Then([&](const std::vector<nlohmann::json>&) { listed = true; });
    StepUntil([&] { return listed; });
    // An empty catalog is written first, so LoadCatalog has a well-formed file to read and the
    // test needs no items.
    WriteData("Online/ProfileItems.asset.json", R"({"entries":[]})");
    OnlineDataCache::LoadCatalog();
  }
  // LoadSlotData to its end; a refusal fails the test with the requests the server saw.
  void LoadSlot() {
    Promise<> load = manager->LoadSlotData();
    // Waits for either end of the promise. Waiting for Resolved alone would keep stepping after a
    // refusal and hide its reason.
    StepUntil([&] { return load.Status() != PromiseStatus::Pending; });
    if (load.Status() == PromiseStatus::Rejected) {
      try {
        // The promise holds its error as an exception_ptr, whose text can be read only by throwing
        // it again.
        std::rethrow_exception(load.RejectionError());
      } catch (const std::exception& e) {
        std::string paths;
        for (const auto& r : server.Requests()) paths += r.method + " " + r.path + "\n";
        ADD_FAILURE() << e.what() << "\n" << paths;
      }
    }
    ASSERT_EQ(load.Status(), PromiseStatus::Resolved);
  }
  // A saved slot whose replay record holds a finished level; the slot listed by the service.
  std::shared_ptr<ReplayRecord> SaveFinishedLevel() {
    // The running campaign is saved together with the replay record, so StartGame later finds a
    // finished level whose result has not been posted. The record is returned so that a test can
    // compare the post with it.
    SaveGame game;
    auto replay = std::make_shared<ReplayRecord>();
    replay->Commands = {{4, 50, -1, {3}}};
    replay->Finished = true;
    replay->Profit = 1500;
    game.replayRecord = replay;
    game.campaign = GameSession::Campaign();
    bool saved = false;
    SaveManager::SaveSlot(game, kSlot, false).Then([&](const CloudUploadResult&) { saved = true; });
    StepUntil([&] { return saved; });
    campaign.SetSlotEntry({{J::kMapKey, "Short campaign"}});
    bool listed = false;
    service->GetListC().Then([&](const std::vector<nlohmann::json>&) { listed = true; });
    StepUntil([&] { return listed; });

    // Installs the session only after the save is written and the slot is listed, as the StartGame
    // that follows relies on both.
    CampaignManager::InstallSession();
    return replay;
  }
  // Holds the campaign and level states as the manager would have fetched them.
  void Hold(const nlohmann::json& state, const nlohmann::json& level) {
    // Works on a copy so that the slot's id can be added. The script and the manager get the same
    // state, so the request that EvaluateRound sends is answered with what the manager already
    // holds.
    nlohmann::json s = state;
    s[J::kId] = kSlot;
    campaign.SetState(s);
    campaign.SetLevelState(level);
    manager->StoreCampaignState(OnlineCampaignState::FromJson(s));
    manager->StoreLevelState(OnlineLevelState::FromJson(level));
  }
  // Until the outcome's display has shown `hints` hints (its state request answered).
  void Settle(std::size_t hints) {
    // The two extra frames give a surplus hint time to arrive, so a test that then counts the
    // hints would notice one too many.
    StepUntil([&] { return screen.hints.size() >= hints; });
    StepFrames(2);
  }

  ::testing_support::OnlineServiceServer server;
  ::testing_support::OnlineCampaignScript campaign{server, kSlot};
  Ref<OnlineService> service;
  Ref<CampaignManager> manager;
  std::shared_ptr<const simulation::CampaignDefinition> definition;
  int32_t rounds = 0;
  RecordingScreen screen;
};

TEST_F(CampaignManagerOnlineTest, AnOutcomeActsOnceAndAnEarlyMajorityIsThePlayers) {
  // The player's share of 51 is the majority. Round 1 lies before the end of the campaign, so b is
  // below 1 and the outcome is an early decision, not a win.
  Hold({{J::kRound, 1},
        {J::kMembers, {MemberJson(kPlayer, 0, 51, "me"), MemberJson(3, 1, 20, "Ann")}}},
       {{J::kMembers, {LevelJson(kPlayer, 0, 1, 0), LevelJson(3, 1, 1, 0)}}});
  const OnlineCampaignState state = *manager->CampaignState();
  EXPECT_TRUE(manager->EvaluateRound(&screen, manager->LevelMembers(), state));
  // No frame has run since the first call, so its state request is still open and the mark of the
  // outcome in progress refuses this one.
  EXPECT_FALSE(manager->EvaluateRound(&screen, manager->LevelMembers(), state));
  Settle(1);
  EXPECT_EQ(campaign.Requests(C::kStatePath).size(), 1u);
  ASSERT_EQ(screen.hints.size(), 1u);
  EXPECT_EQ(screen.hints[0].panel, CampaignScreen::kHubPanel);
  EXPECT_EQ(screen.hints[0].text, Localization::Get("campaign.online.early_own"));
  EXPECT_NE(std::find(screen.calls.begin(), screen.calls.end(), "flag on"), screen.calls.end());
}

// The mark moves once the outcome is shown: while its state is fetched the outcome acts once,
// and when the fetch fails the next poll acts on it again.
TEST_F(CampaignManagerOnlineTest, AnOutcomeWhoseStateWasNotFetchedActsAgainAtTheNextPoll) {
  Hold({{J::kRound, 1},
        {J::kMembers, {MemberJson(kPlayer, 0, 51, "me"), MemberJson(3, 1, 20, "Ann")}}},
       {{J::kMembers, {LevelJson(kPlayer, 0, 1, 0), LevelJson(3, 1, 1, 0)}}});
  const OnlineCampaignState state = *manager->CampaignState();
  // The queued reply answers one request only. The script's base path is cut down to its part
  // after the server's address, because the server matches paths without the host. The next
  // request for the state gets the script's own reply again.
  server.QueueReply(
      "GET",
      campaign.BasePath().substr(server.BaseUrl().size()) + P::FormatPath(C::kStatePath, kSlot),
      ScriptedReply::Status(500, "{}"));
  // True means that the outcome was taken up, not that it was shown. The request it started is the
  // one that will fail.
  EXPECT_TRUE(manager->EvaluateRound(&screen, manager->LevelMembers(), state));
  EXPECT_FALSE(manager->EvaluateRound(&screen, manager->LevelMembers(), state));
  // The polls after the failed fetch: the first of them acts again.
  StepUntil([&] { return manager->EvaluateRound(&screen, manager->LevelMembers(), state); });
  // Still empty, because the failed attempt showed nothing and the second attempt's state has not
  // been answered yet.
  EXPECT_TRUE(screen.hints.empty());
  Settle(1);
  EXPECT_EQ(campaign.Requests(C::kStatePath).size(), 2u);
  EXPECT_EQ(screen.hints.size(), 1u);
  // The outcome has been shown by now, so the mark of the last shown outcome has reached b and no
  // later poll with the same b can repeat it.
  EXPECT_FALSE(manager->EvaluateRound(&screen, manager->LevelMembers(), state));
}

TEST_F(CampaignManagerOnlineTest, APlayerOutThreeRoundsPastTheEndShowsTheMessageForTwo) {
  // n = rounds + 3: the player stands at rounds + 2, has finished, and nobody plays any more.
  const int32_t n = rounds + 3;
  // Both stand at rounds + 2 with one finished, which gives n = rounds + 3 and b = 3. At b = 3
  // EvaluateRound compares the exit round with n - 1, which is the value given to the player here.
  // Shares of 10 and 30 leave nobody with a majority, and Ann's finished count of 1 is not n.
  Hold(
      {{J::kRound, rounds + 2},
       {J::kMembers, {MemberJson(kPlayer, 0, 10, "me", true, n - 1), MemberJson(3, 1, 30, "Ann")}}},
      {{J::kMembers, {LevelJson(kPlayer, 0, rounds + 2, 1), LevelJson(3, 1, rounds + 2, 1)}}});
  ASSERT_EQ(manager->GetCurrentLevelNumber(), n);
  EXPECT_TRUE(manager->EvaluateRound(&screen, manager->LevelMembers(), *manager->CampaignState()));
  Settle(2);
  ASSERT_EQ(screen.hints.size(), 2u);
  // The key ends in 2 although b is 3, because ShowOutcome uses the text of b = 2 for both.
  EXPECT_EQ(screen.hints[0].text,
            Localization::GetWithParams("campaign.online.player_out_2", {"name", "me"}));
  EXPECT_EQ(screen.hints[1].text, Localization::Get("campaign.online.player_out_after"));
}

TEST_F(CampaignManagerOnlineTest, ANameIsEmptyUntilItHasBeenFetched) {
  server.SetReply("GET", P::FormatPath(P::kByIdPath, 3),
                  ScriptedReply::Status(200, R"({"name":"Ann"})"));
  // The first call finds nothing cached, returns an empty string and starts the fetch. The later
  // call is served from the cache, which is why the server sees one request in all.
  EXPECT_EQ(manager->GetName(3), "");
  StepUntil([&] { return manager->HasName(3); });
  EXPECT_EQ(manager->GetName(3), "Ann");
  EXPECT_EQ(server.RequestsTo(P::FormatPath(P::kByIdPath, 3)).size(), 1u);
}

TEST_F(CampaignManagerOnlineTest, PollingEveryEightScaledSecondsASecondStartOnlyWarns) {
  int32_t due = 0;
  base::Subscription s = manager->CampaignRefreshDue().Subscribe([&] { ++due; });
  manager->StartCampaignPolling();
  // The first step stops at 7.9 seconds, just short of the period, and the next reaches 8.1, just
  // past it. This pins the period without depending on the length of a frame.
  StepSeconds(7.9);
  EXPECT_EQ(due, 0);
  StepSeconds(0.2);
  EXPECT_EQ(due, 1);
  platform::engine::LogCapture log;
  manager->StartCampaignPolling();
  EXPECT_TRUE(log.Contains(platform::engine::LogType::Warning, "polling runs already"));
  // The clock now stands at 16.1 seconds, so the first timer has fired a second time. Had the
  // second start added a timer of its own, due would be 3.
  StepSeconds(8.0);
  EXPECT_EQ(due, 2);
  manager->StopCampaignPolling();
  // Two full periods pass without a further notice, so the stop holds for more than the next tick.
  StepSeconds(16.0);
  EXPECT_EQ(due, 2);
}

TEST_F(CampaignManagerOnlineTest, AnEmptySeatKeepsItsShareAndMembersMatchBySlotPosition) {
  simulation::Campaign& c = *GameSession::Campaign();
  // 12 differs from all the shares in the state below (5, 30 and 20), so a share that was left
  // alone can be told from one that was copied.
  for (const auto& p : c.Participants) p->Share = 12;
  Hold({{J::kRound, 1},
        {J::kMembers,
         {MemberJson(kPlayer, 2, 5, "me"), MemberJson(-1, 0, 30, "bot", false),
          MemberJson(3, 1, 20, "Ann")}},
        {J::kEntryStates,
         {{{J::kOwner, 1}, {J::kEntryIndex, 0}, {J::kSequence, 1}},
          {{J::kOwner, 1}, {J::kEntryIndex, 100000}, {J::kSequence, 2}}}}},
       {{J::kMembers, {LevelJson(kPlayer, 2, 1, 0)}}});
  // The state's order: the player, then slot 0 (the empty seat), slot 1 (Ann).
  manager->OnLevelFinished(c);
  // Guards the indexing below, as a campaign with fewer participants would otherwise be read past
  // its end.
  ASSERT_GE(c.Participants.size(), 3u);
  EXPECT_EQ(c.Participants[0]->Name, "me");
  EXPECT_EQ(c.Participants[1]->Name, "");
  // The state gives this seat a share of 30, but its member is not seated, so the participant
  // keeps the 12 set above and gets no name.
  EXPECT_EQ(c.Participants[1]->Share, 12);
  EXPECT_EQ(c.Participants[2]->Name, "Ann");
  EXPECT_EQ(c.Participants[2]->Share, 20);
  // The entry owned by slot 1 went to Ann; the out-of-range index was skipped.
  EXPECT_EQ(c.Levels[0].OwnerName, "Ann");
  EXPECT_EQ(c.Participants[2]->LevelIndex, 0);
}

// The player left a campaign in which a level was played and opens another, in its first round:
// the other members there have no result yet and hold the start money, not the first
// campaign's results (nor nothing).
TEST_F(CampaignManagerOnlineTest, AnotherSlotOpenedInItsFirstRoundGivesTheOthersTheStartMoney) {
  // The manager first stands on slot 13 with a level record of 777 money. Opening slot 12 has to
  // drop that record, or the 777 could be taken for a result of the newly opened campaign.
  manager->SetCurrentSlot(kSlot + 1);
  OnlineLevelRecord left;
  left.LevelNumber = 1;
  left.Result = {1, 3, 1, 777, "drill"};
  manager->MutableLevelRecords().push_back(left);

  SaveGame game;
  game.campaign = GameSession::Campaign();
  bool saved = false;
  SaveManager::SaveSlot(game, kSlot, false).Then([&](const CloudUploadResult&) { saved = true; });
  StepUntil([&] { return saved; });
  campaign.SetSlotEntry({{J::kMapKey, "Short campaign"}});
  bool listed = false;
  service->GetListC().Then([&](const std::vector<nlohmann::json>&) { listed = true; });
  StepUntil([&] { return listed; });
  CampaignManager::InstallSession();
  Promise<> start = manager->StartGame(kSlot, campaign.BasePath(), 0, {});
  // Resolved without stepping a frame, since this save holds no replay record whose post would
  // have to be answered first.
  ASSERT_EQ(start.Status(), PromiseStatus::Resolved);
  EXPECT_TRUE(manager->LevelRecords().empty());

  Hold({{J::kRound, 1},
        {J::kPlayerMoney, 4321},
        {J::kMembers, {MemberJson(kPlayer, 0, 10, "me"), MemberJson(3, 1, 20, "Ann")}}},
       {{J::kMembers, {LevelJson(kPlayer, 0, 1, 0), LevelJson(3, 1, 1, 0)}}});
  // The load starts the slot's campaign from its definition.
  GameSession::StartNewGame(definition, 7, "");
  simulation::Campaign& c = *GameSession::Campaign();
  // As the load builds them: no money until the state is copied in.
  for (const auto& p : c.Participants) p->SetMoney(0);
  manager->OnLevelFinished(c);
  ASSERT_GE(c.Participants.size(), 2u);
  // The player's money comes from the campaign state. Ann has no level record in this slot, so
  // hers falls back to the definition's start money.
  EXPECT_EQ(c.Participants[0]->Money(), 4321);
  EXPECT_EQ(c.Participants[1]->Money(), definition->StartMoney);
  // Everyone was set to 0 above, so a start money of 0 would let the previous check pass even if
  // nothing had been copied.
  EXPECT_GT(definition->StartMoney, 0);
}

TEST_F(CampaignManagerOnlineTest, AFinishedReplayIsPostedBeforeTheCampaignContinues) {
  const std::shared_ptr<ReplayRecord> replay = SaveFinishedLevel();
  // The delayed answer opens a gap between post and reply in which the test can see that the
  // campaign is still waiting.
  campaign.SetPostReply(ScriptedReply::Status(200, "{}").Delay(0.3));
  Promise<> start = manager->StartGame(kSlot, campaign.BasePath(), 0, {});
  StepUntil([&] { return !campaign.Posts(C::kLevelResultPath).empty(); });
  // Posted, not yet answered: the campaign has not continued.
  EXPECT_NE(ActiveScene(), SceneLoader::kLoadingScene);
  EXPECT_TRUE(GameSession::RunningSaveGame()->replayRecord);
  StepUntil([&] { return start.Status() != PromiseStatus::Pending; });
  EXPECT_EQ(start.Status(), PromiseStatus::Resolved);
  // The replay record is dropped only once the service has answered. Until then it stays in the
  // running save, as checked above.
  EXPECT_FALSE(GameSession::RunningSaveGame()->replayRecord);
  const auto posts = campaign.Posts(C::kLevelResultPath);
  ASSERT_EQ(posts.size(), 1u);
  const nlohmann::json body = nlohmann::json::parse(posts[0].body);
  EXPECT_EQ(body[J::kCommands], simulation::BinaryRecordIO::EncodeCommandLog(replay->Commands));
  // 1500 is the Profit that SaveFinishedLevel put into the record. The post carries it under this
  // key.
  EXPECT_EQ(body[J::kLevelNumber], 1500);
}

// A start that fails (here: the service lists no such slot) is logged and rejected, and the
// saves stay where they are.
TEST_F(CampaignManagerOnlineTest, AFailedStartRejectsAndKeepsTheSaveFolders) {
  // One file in each of the two folders that hold saves, so a start that moved or cleared either
  // folder would be noticed.
  const std::filesystem::path kept[] = {SaveManager::SlotFolder() / "kept.sav",
                                        SaveManager::LegacyFolder() / "kept.sav"};
  for (const auto& file : kept) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "save";
  }
  CampaignManager::InstallSession();
  Promise<> start = manager->StartGame(kSlot, campaign.BasePath(), 0, {});
  // No frame is stepped, so the refusal has to come from the list the client already holds and not
  // from a further request.
  EXPECT_EQ(start.Status(), PromiseStatus::Rejected);
  EXPECT_TRUE(logs().Contains(platform::engine::LogType::Error, "could not be opened"));
  for (const auto& file : kept) EXPECT_TRUE(std::filesystem::exists(file)) << file;
}

TEST_F(CampaignManagerOnlineTest,
       AnOnlineCampaignLoadsFromItsFilesAndStateAndARefreshMovesTheRound) {
  ListShortSlot();
  // The members are listed with Ann before the player on purpose. The participants checked below
  // start with the player all the same, followed by the others by slot position.
  campaign.SetState(
      {{J::kId, kSlot},
       {J::kRound, 1},
       {J::kPlayerMoney, 4321},
       {J::kMembers,
        {MemberJson(3, 1, 20, "Ann"), MemberJson(kPlayer, 0, 10, "me"),
         MemberJson(-1, 2, 0, "bot")}},
       {J::kEntryStates, {{{J::kOwner, 1}, {J::kEntryIndex, 1}, {J::kSequence, 1}}}}});
  campaign.SetLevelState(
      {{J::kMembers, {LevelJson(kPlayer, 0, 1, 0, 2), LevelJson(3, 1, 1, 0, 2)}}});
  // Ann's money and items are not in the campaign state. They come from her level record, matched
  // to her by user id 3 and owner 1, which gives the 777 and the drill expected below.
  campaign.AddLevelRecord({{J::kLevelNumber, 1},
                           {J::kResult,
                            {{J::kRound, 1},
                             {J::kUserId, 3},
                             {J::kOwner, 1},
                             {J::kPlayerMoney, 777},
                             {J::kItemId, "drill"}}}});
  LoadSlot();
  const simulation::Campaign& c = *GameSession::Campaign();
  ASSERT_EQ(c.Participants.size(), 3u);
  EXPECT_EQ(c.Participants[0]->Name, "me");
  EXPECT_EQ(c.Participants[0]->Money(), 4321);
  EXPECT_EQ(c.Participants[1]->Name, "Ann");
  EXPECT_EQ(c.Participants[1]->Money(), 777);
  EXPECT_EQ(c.Participants[1]->OwnedItems, (std::vector<std::string>{"drill"}));
  // The entry state names owner 1 for entry 1, and slot position 1 is Ann's.
  EXPECT_EQ(c.Levels.at(1).OwnerName, "Ann");
  EXPECT_EQ(c.Round, 1);
  EXPECT_EQ(manager->LevelRecords().size(), 1u);
  EXPECT_EQ(campaign.Requests(C::kByTextAndIdPath).size(), 1u);

  // A poll after both moved on: the screen is taken to the new round.
  GameSession::GetLevelProgress()->ShownRound = 0;
  campaign.AddLevelRecord({{J::kLevelNumber, 2},
                           {J::kResult,
                            {{J::kRound, 2},
                             {J::kUserId, 3},
                             {J::kOwner, 1},
                             {J::kPlayerMoney, 900},
                             {J::kItemId, "pump"}}}});
  // Only the level state moves on to round 2, and the script's campaign state still says 1. The
  // round shown is therefore taken from the level members.
  campaign.SetLevelState(
      {{J::kMembers, {LevelJson(kPlayer, 0, 2, 0, 3), LevelJson(3, 1, 2, 0, 3)}}});
  Promise<> refresh = manager->RefreshCampaign(*GameSession::Campaign());
  StepUntil([&] { return refresh.Status() != PromiseStatus::Pending; });
  EXPECT_EQ(refresh.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(screen.round, 2);
  // Ann's money is that of her record of the round just played.
  EXPECT_EQ(GameSession::Campaign()->Participants[1]->Money(), 900);
  EXPECT_NE(std::find(screen.calls.begin(), screen.calls.end(), "panels 2"), screen.calls.end());
}

// The state still says round 1 while the player's level record has moved on to round 2 (the
// player's result is in): the loaded campaign is in round 2 whichever reply comes back last.
TEST_F(CampaignManagerOnlineTest, ALoadTakesThePlayersLevelRoundWhicheverReplyArrivesLast) {
  ListShortSlot();
  campaign.SetState(
      {{J::kId, kSlot},
       {J::kRound, 1},
       {J::kMembers, {MemberJson(kPlayer, 0, 10, "me"), MemberJson(3, 1, 20, "Ann")}}});
  campaign.SetLevelState(
      {{J::kMembers, {LevelJson(kPlayer, 0, 2, 0, 3), LevelJson(3, 1, 2, 0, 3)}}});
  // One result for each of the two members: Ann's for level 1 and the player's for level 2.
  for (const auto& [level, user, owner] : {std::tuple{1, 3, 1}, std::tuple{2, kPlayer, 0}}) {
    campaign.AddLevelRecord({{J::kLevelNumber, level},
                             {J::kResult,
                              {{J::kRound, 1},
                               {J::kUserId, user},
                               {J::kOwner, owner},
                               {J::kPlayerMoney, 900},
                               {J::kItemId, ""}}}});
  }
  struct Case {
    const char* last;
    double stateDelay;
    double levelStateDelay;
  };
  // A delay of 0.3 seconds on one of the two replies forces it to arrive last. Both orders must
  // end in the same round, so neither reply may overwrite what the other has set.
  for (const Case c : {Case{"the state", 0.3, 0.0}, Case{"the level state", 0.0, 0.3}}) {
    SCOPED_TRACE(c.last);
    campaign.SetStateDelays(c.stateDelay, c.levelStateDelay);
    LoadSlot();
    EXPECT_EQ(GameSession::Campaign()->Round, 2);
  }
}

TEST_F(CampaignManagerOnlineTest, AResultTheServiceHasTakenContinuesOtherRefusalsReturnToTheMenu) {
  struct Case {
    const char* what;
    std::string errorKey;
    bool resolves;
    bool continued;
  };
  // Both replies are the same status 400 and differ only in the error key. The key alone decides
  // whether the refusal counts as delivered, so that the campaign goes on.
  const Case cases[] = {
      {"taken already", std::string(CampaignManager::kResultTakenKey), true, true},
      {"refused", "error.refused", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts in the level scene with the menu page reset, so leaving the scene is
    // visible and the page set by one case cannot pass for the result of the next.
    SceneLoader::LoadScene(SceneLoader::kGameScene);
    StepUntilScene(SceneLoader::kGameScene);
    SceneLoader::State().MenuPage = 0;
    // Saved anew for each case, since the first one uses up its replay record by continuing.
    SaveFinishedLevel();
    campaign.SetPostReply(
        ScriptedReply::Status(400, nlohmann::json{{P::Json::kErrorKey, c.errorKey}}.dump()));
    Promise<> start = manager->StartGame(kSlot, campaign.BasePath(), 0, {});
    StepUntil([&] { return start.Status() != PromiseStatus::Pending; });
    EXPECT_EQ(start.Status() == PromiseStatus::Resolved, c.resolves);
    // The replay record is gone only when the campaign continued. After a refusal it is kept, so
    // the result is not lost.
    EXPECT_EQ(!GameSession::RunningSaveGame()->replayRecord, c.continued);
    // Out of the level scene either way: on to the campaign, or back to the menu's page 2.
    EXPECT_EQ(SceneLoader::State().MenuPage == CampaignManager::kMenuPage, !c.continued);
    StepUntil([&] { return ActiveScene() != SceneLoader::kGameScene; });
  }
}

TEST_F(CampaignManagerOnlineTest, AnUnfinishedLevelResumesAsAReplayOfItsEntry) {
  Hold({{J::kRound, 1}, {J::kMembers, {MemberJson(kPlayer, 0, 10, "me")}}},
       {{J::kMembers, {LevelJson(kPlayer, 0, 1, 0)}}});
  // Finished is not set on this record, unlike in SaveFinishedLevel, so the level is to be resumed
  // rather than posted.
  auto replay = std::make_shared<ReplayRecord>();
  replay->Commands = {{4, 50, -1, {3}}};
  replay->EndTick = 9;
  replay->LaunchSlot = 2;
  GameSession::RunningSaveGame()->replayRecord = replay;
  campaign.SetLevelEntry({{OnlineServiceProtocol::Json::Record::kEntry,
                           {{OnlineServiceProtocol::Json::Level::kSeed, 77}}}});
  // Cleared first, so that a true value below can only have been set by ApplyLoadedState.
  SceneLoader::State().IsReplay = false;
  Promise<> applied = manager->ApplyLoadedState();
  StepUntil([&] { return applied.Status() != PromiseStatus::Pending; });
  ASSERT_EQ(applied.Status(), PromiseStatus::Resolved);
  EXPECT_TRUE(SceneLoader::State().IsReplay);
  // The pointers are asserted before use. The seed of 77 appears only in the scripted entry, so
  // finding it in the setup shows that the level was built from the service's entry and not from
  // the save.
  ASSERT_TRUE(SceneLoader::State().Replayer);
  ASSERT_TRUE(SceneLoader::State().LevelSetup);
  EXPECT_EQ(SceneLoader::State().LevelSetup->Seed, 77u);
}

}  // namespace
}  // namespace frontend
