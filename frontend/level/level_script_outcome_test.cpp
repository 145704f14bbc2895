#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frontend/app/campaign_session.h"
#include "frontend/app/game_session.h"
#include "frontend/app/http_client.h"
#include "frontend/app/online_level_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/pending_challenge_result.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/unlock_record.h"
#include "frontend/level/level_child_animation.h"
#include "frontend/level/level_results_panel.h"
#include "frontend/level/level_script.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/render_system.h"
#include "platform/engine/render/renderer_interface.h"
#include "platform/engine/render/texture.h"
#include "simulation/campaign/campaign.h"
#include "simulation/level/level_digest.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/command_recorder.h"
#include "testing/level_fixture/level_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/simulation/sample_levels.h"

namespace frontend {
namespace {

using platform::engine::Ref;
using simulation::testing_support::LoadConfig;
using simulation::testing_support::LoadSetup;
using ::testing_support::ScriptedReply;

// The campaign manager of a campaign game: records the definitions it is given, the posted
// results and the games it starts.
class CampaignGameSession final : public CampaignSession {
 public:
  int32_t slot = 4;
  std::string definition = "definition";
  std::vector<std::string> definitions;
  std::vector<int32_t> resultProfits;
  std::vector<int32_t> startedSlots;

  int32_t CurrentSlot() const override { return slot; }
  std::string Definition() const override { return definition; }
  void SetDefinition(std::string value) override {
    definitions.push_back(value);
    definition = std::move(value);
  }
  int32_t SelectedValue() const override { return 0; }
  nlohmann::json StoredState() const override { return nlohmann::json::object(); }
  std::vector<CampaignSlotEntry> SlotEntries() const override { return {}; }
  Promise<> StartGame(int32_t s, std::string, int32_t, nlohmann::json) override {
    startedSlots.push_back(s);
    return Promise<>::Resolved();
  }
  Promise<> CreateLevelResult(int32_t profit, const std::vector<simulation::RecordedCommand>&, bool,
                              std::string) override {
    resultProfits.push_back(profit);
    return Promise<>::Resolved();
  }
  std::string GetNameOf(int32_t) override { return {}; }
  void ResetCampaignView() override {}
};

// Records the analytics events by name and parameters.
class RecordingAnalytics final : public IAnalytics {
 public:
  explicit RecordingAnalytics(std::vector<std::string>& events) : events_(events) {}
  void LogEvent(const std::string& name, const EventParameters& parameters) override {
    std::string line = name;
    for (const auto& [key, value] : parameters) line += " " + key + "=" + value;
    events_.push_back(line);
  }
  void LogEvent(const std::string& name, const std::string& key,
                const std::string& value) override {
    LogEvent(name, EventParameters{{key, value}});
  }
  void LogEvent(const std::string& name) override { LogEvent(name, EventParameters{}); }
  void OnLoggedIn() override {}
  void OnMainMenuShown() override {}

 private:
  std::vector<std::string>& events_;
};

// Counts its restarts.
class RestartProbe final : public LevelChildAnimation {
 public:
  ENGINE_COMPONENT(RestartProbe);
  int restarts = 0;
  void Restart() override { ++restarts; }
};

// A renderer that wants frames while `when` holds, and draws nothing.
class DrawsWhen final : public platform::engine::IRenderer {
 public:
  explicit DrawsWhen(std::function<bool()> when) : when_(std::move(when)) {}
  bool WantsFrames() const override { return when_(); }
  void RenderFrame(const platform::engine::FrameView&) override {}
  void RenderCamera(const platform::engine::CameraView&,
                    platform::engine::RenderTexture*) override {}
  bool ReadPixels(platform::engine::RenderTexture*, platform::engine::Rect,
                  platform::engine::Texture2D&, int32_t, int32_t) override {
    return false;
  }

 private:
  std::function<bool()> when_;
};

class LevelOutcomeTest : public LevelFixture {
 public:
  // A free level of the standard configuration, with the launch flags the case sets.
  LevelScript& StartLevel(const std::function<void(LaunchState&)>& flags, uint64_t seed = 7) {
    SceneLoader::ResetLaunchState();
    SceneLoader::SetLaunchData(LoadSetup("standard", seed), LoadConfig("standard"), {}, 0);
    LaunchState& launch = SceneLoader::State();
    launch.RecordedCommands.reset();
    launch.HasLevelSetup = true;
    if (flags) flags(launch);
    SceneLoader::LoadScene(SceneLoader::kGameScene);
    return WaitForLevel();
  }

  // The online service on a local server.
  void UseServer(::testing_support::OnlineServiceServer& server) {
    HttpClient::SetPlainHttpAllowed(true);
    Ref<OnlineService> service = OnlineService::Instance();
    service->BaseUrl = server.BaseUrl();
    service->SecondBaseUrl = server.BaseUrl() + "/b";
  }

  // Ends the contract now and plays the ending out; the level's profit.
  int32_t Finish(LevelScript& level) {
    EXPECT_TRUE(level.Commands().Issue(simulation::CommandType::EndContract).Accepted());
    int32_t profit = 0;
    base::Subscription finished = level.Relay().LevelFinished.Subscribe(
        [&](simulation::EventSender, const simulation::PeriodClosedEventArgs&) {
          profit = level.Query().Statistics()->ComputeProfit();
        });
    PlayToEnd(level);
    return profit;
  }
};

// What a finished level books, by launch kind, in the save store. Three tests rather than one:
// each plays several levels to their end, and apart they run side by side.

// A secondary launch keeps the best profit per seed: a new seed gets an entry, a worse profit
// leaves it, a better one raises it.
TEST_F(LevelOutcomeTest, ASecondaryLaunchKeepsTheBestProfitOfEachSeed) {
  UnlockRecord::Instance().SeedBests = {{8, 1}, {7, 1'000'000}};
  const int32_t profit =
      Finish(StartLevel([](LaunchState& launch) { launch.IsSecondaryLaunch = true; }));
  EXPECT_EQ(UnlockRecord::Instance().SeedBests,
            (std::vector<SeedBestEntry>{{8, 1}, {7, 1'000'000}}));
  UnlockRecord::Instance().SeedBests = {{7, profit - 1}};
  Finish(StartLevel([](LaunchState& launch) { launch.IsSecondaryLaunch = true; }));
  EXPECT_EQ(UnlockRecord::Instance().SeedBests, (std::vector<SeedBestEntry>{{7, profit}}));
  UnlockRecord::Instance().SeedBests.clear();
  Finish(StartLevel([](LaunchState& launch) { launch.IsSecondaryLaunch = true; }, 9));
  EXPECT_EQ(UnlockRecord::Instance().SeedBests, (std::vector<SeedBestEntry>{{9, profit}}))
      << "(seed 9 plays another level: its own profit)";
  EXPECT_EQ(SaveManager::LoadUnlockRecord().SeedBests, UnlockRecord::Instance().SeedBests);
}

// A challenge launch keeps its result until the service has it (here it has no service).
TEST_F(LevelOutcomeTest, AChallengeLaunchKeepsItsResultUntilTheServiceHasIt) {
  const int32_t profit = Finish(StartLevel([](LaunchState& launch) {
    launch.IsChallengeLaunch = true;
    launch.ChallengeId = 31;
  }));
  StepFrames(5);
  const std::optional<PendingChallengeResult> pending = PendingChallengeResult::Load();
  ASSERT_TRUE(pending.has_value());
  EXPECT_EQ(pending->challengeId, 31);
  EXPECT_EQ(pending->profit, profit);
  EXPECT_FALSE(pending->commands.empty());
}

// Every kind deletes the resume information of its own slot kind.
TEST_F(LevelOutcomeTest, EveryLaunchKindDeletesTheResumeInformationOfItsSlotKind) {
  const std::vector<std::pair<int32_t, std::function<void(LaunchState&)>>> kinds = {
      {0, nullptr},
      {1, [](LaunchState& launch) { launch.IsChallengeLaunch = true; }},
      {2, [](LaunchState& launch) { launch.IsSecondaryLaunch = true; }},
  };
  for (const auto& [kind, flags] : kinds) {
    SCOPED_TRACE("slot kind " + std::to_string(kind));
    LevelScript& left = StartLevel(flags);
    StepFrames(10);
    left.QuitToMenu();
    StepUntilScene(SceneLoader::kMenuScene);
    ASSERT_TRUE(SaveManager::LoadSlotInfo(kind).has_value());
    Finish(StartLevel(flags));
    EXPECT_FALSE(SaveManager::LoadSlotInfo(kind).has_value());
  }
}

TEST_F(LevelOutcomeTest, ACampaignLevelAppliesItsResultToTheCampaign) {
  std::vector<std::string> events;
  Analytics::SetImplementationFactory(
      [&events] { return std::make_unique<RecordingAnalytics>(events); });
  GameSession::StartNewGame(GameSession::FindDefinition("Short campaign"), 11, "Lena");
  const int32_t round = GameSession::Campaign()->Round;
  SceneLoader::LaunchCampaignMenuGame();
  const int32_t profit = Finish(WaitForLevel());
  Analytics::SetImplementationFactory(nullptr);
  EXPECT_FLOAT_EQ(GameSession::Campaign()->Player().LastResult, static_cast<float>(profit));
  // The round of a level of the running seed ends with its result.
  EXPECT_EQ(GameSession::Campaign()->Round, round + 1);
  EXPECT_EQ(GameSession::GetReplayRecord(), nullptr);
  EXPECT_NE(std::find(events.begin(), events.end(),
                      std::string(LevelScript::kCampaignLevelEvent) +
                          " round=" + std::to_string(round) + " campaign=Short campaign"),
            events.end())
      << ::testing::PrintToString(events);
}

// A campaign game in campaign mode: the slot's record refreshes the manager's definition, the
// result is posted, and only then does the player go on (the level-end scene); the money (the
// profit in and the round's loans out, as the services book them) and the round are booked at
// once. A failure anywhere saves
// the replay and returns to the menu's online page.
TEST_F(LevelOutcomeTest, ACampaignGamePostsItsResultThenGoesOn) {
  struct Case {
    std::string name;
    ScriptedReply slotReply;
    bool posted;
  };
  const std::vector<Case> cases = {
      {"the slot's record arrives", ScriptedReply::Status(200, R"({"definition":"changed"})"),
       true},
      {"the slot's record fails", ScriptedReply::Status(500, "{}"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing_support::OnlineServiceServer server;
    UseServer(server);
    server.SetReply("GET", "/b/slots/4", c.slotReply);
    auto session = std::make_shared<CampaignGameSession>();
    CampaignSession::Install(session);
    GameSession::StartNewGame(GameSession::FindDefinition("Short campaign"), 11, "Lena");
    simulation::Campaign& campaign = *GameSession::Campaign();
    const int32_t money = campaign.Player().Money();
    const int32_t round = campaign.Round;
    // The player's seat holds the round's first entry, whose computed income is not nothing.
    ASSERT_FALSE(campaign.Levels.empty());
    campaign.Player().LevelIndex = 0;
    ASSERT_NE(campaign.GetIncomeForEntry(campaign.Player()), 0);
    // An offer paid for this round serves this level only.
    campaign.Player().AcceptedOffers = {999};
    // Two loan units taken this round come back with their interest, as the services charge
    // them (at the rate of no offer).
    campaign.Player().LoanUnits = 2;
    const int32_t repayment = campaign.Def().GetLoanRepayment({}, 2);
    ASSERT_GT(repayment, 2 * campaign.Def().LoanUnitAmount);
    GameSession::SetReplayRecord(nullptr);
    SceneLoader::LaunchCampaignLevel(LoadSetup("standard", 7), 1);
    LevelScript& level = WaitForLevel();
    ASSERT_FALSE(level.HasFailed) << level.FailureReason();
    const int32_t profit = Finish(level);
    // Booked as the services book the posted result, and the results show that profit: the
    // entry's income is taken off neither.
    EXPECT_EQ(campaign.Player().Money(), money + profit - repayment);
    EXPECT_EQ(campaign.Player().LoanUnits, 0);
    EXPECT_EQ(GameSession::CampaignEntryIncome(), 0);
    EXPECT_EQ(campaign.Round, round + 1);
    EXPECT_TRUE(campaign.Player().AcceptedOffers.empty());
    if (c.posted) {
      StepUntil([&] { return ActiveScene() == SceneLoader::kLevelEndScene; });
      EXPECT_EQ(session->definitions, std::vector<std::string>{"changed"});
      EXPECT_EQ(session->resultProfits, std::vector<int32_t>{profit});
    } else {
      StepUntil([&] { return ActiveScene() == SceneLoader::kMenuScene; });
      EXPECT_EQ(SceneLoader::State().MenuPage, SceneLoader::kMenuPageOnline);
      EXPECT_TRUE(session->resultProfits.empty());
      ASSERT_NE(GameSession::GetReplayRecord(), nullptr);
      EXPECT_TRUE(GameSession::GetReplayRecord()->Finished);
      EXPECT_EQ(GameSession::GetReplayRecord()->Profit, profit);
    }
    EXPECT_EQ(server.RequestsTo("/b/slots/4").size(), 1u);
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

// A campaign game outside campaign mode posts its result through the online level session and
// goes on at once; a failed post stores the finished attempt (posted at the level's next open)
// and returns to the menu's online page.
TEST_F(LevelOutcomeTest, AnOnlineLevelPostsItsResultAndKeepsItWhenThatFails) {
  for (const int status : {200, 503}) {
    SCOPED_TRACE(status);
    ::testing_support::OnlineServiceServer server;
    UseServer(server);
    server.SetReply("POST", "/online/levels/5/result", ScriptedReply::Status(status, "{}"));
    OnlineLevelSession::Instance()->SetLevel("/online", 5);
    const int32_t profit =
        Finish(StartLevel([](LaunchState& launch) { launch.IsCampaignGame = true; }));
    StepUntil([&] { return server.RequestsTo("/online/levels/5/result").size() == 1; });
    const std::optional<SlotInfo> attempt = SaveManager::LoadSlotInfo(3);
    if (status == 200) {
      StepFrames(5);
      EXPECT_FALSE(SaveManager::LoadSlotInfo(3).has_value());
    } else {
      StepUntil([&] { return SaveManager::LoadSlotInfo(3).has_value(); });
      const std::optional<SlotInfo> kept = SaveManager::LoadSlotInfo(3);
      EXPECT_TRUE(kept->Replay->Finished);
      EXPECT_EQ(kept->Replay->Profit, profit);
      StepUntil([&] { return ActiveScene() == SceneLoader::kMenuScene; });
      EXPECT_EQ(SceneLoader::State().MenuPage, SceneLoader::kMenuPageOnline);
      SaveManager::DeleteSlotInfo(3);
    }
    SceneLoader::ReturnToMenu(SceneLoader::kMenuPageNone);
    StepUntilScene(SceneLoader::kMenuScene);
  }
}

// The finished level's picture: what the main camera sees, kept with the statistics as PNG.
TEST_F(LevelOutcomeTest, AFinishedLevelKeepsItsPictureWithItsStatistics) {
  UseLevelScene([](platform::engine::GameObject&, LevelScript&) {
    auto camera = platform::engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<platform::engine::Camera>();
  });
  LevelScript& level = StartLevel(nullptr);
  // A renderer that draws once the level has finished: the frames played before cost nothing.
  platform::engine::Rendering::SetRenderer(std::make_shared<DrawsWhen>([] {
    const LevelScript* current = LevelScript::Current();
    return current != nullptr && current->Query().HasLevel() && current->Query().IsFinished();
  }));
  const platform::engine::Ref<platform::engine::Camera> camera = platform::engine::Camera::main();
  ASSERT_TRUE(camera);
  const int32_t width = camera->pixelWidth();
  const int32_t height = camera->pixelHeight();
  Finish(level);
  const auto png = LevelResultsPanel::ScreenshotOf(*SceneLoader::State().LevelStatistics);
  ASSERT_NE(png, nullptr);
  const auto picture = platform::engine::Texture2D::Create(1, 1);
  ASSERT_TRUE(picture->LoadImage(*png));
  EXPECT_EQ(picture->width(), width);
  EXPECT_EQ(picture->height(), height);
}

// Headless nothing draws the picture: none is kept, and the results say there is none.
TEST_F(LevelOutcomeTest, AFinishedLevelWithoutADrawingRendererKeepsNoPicture) {
  UseLevelScene([](platform::engine::GameObject&, LevelScript&) {
    auto camera = platform::engine::GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<platform::engine::Camera>();
  });
  LevelScript& level = StartLevel(nullptr);
  Finish(level);
  ASSERT_NE(SceneLoader::State().LevelStatistics, nullptr);
  EXPECT_EQ(LevelResultsPanel::ScreenshotOf(*SceneLoader::State().LevelStatistics), nullptr);
}

// A rebuilt level starts its child animations again a frame later; a replay does not.
TEST_F(LevelOutcomeTest, ARebuiltLevelRestartsItsChildAnimationsUnlessItReplays) {
  platform::engine::Ref<RestartProbe> probe;
  UseLevelScene([&probe](platform::engine::GameObject& level, LevelScript&) {
    auto child = platform::engine::GameObject::Create("animated");
    child->transform()->SetParent(level.transform(), false);
    probe = child->AddComponent<RestartProbe>();
  });
  LevelScript& level = StartLevel(nullptr);
  level.EndLevel();
  EXPECT_EQ(probe->restarts, 0);
  StepFrames(2);
  EXPECT_EQ(probe->restarts, 1);
  LeaveLevel();

  LaunchRecording(StandardRecording());
  LevelScript& replay = WaitForLevel();
  replay.EndLevel();
  StepFrames(2);
  EXPECT_EQ(probe->restarts, 0);
}

// The replay saved when the player leaves is the level as it stood: replayed from the saved
// record it reaches the same state and statistics, as levelsim verify would replay it. A market
// action is recorded only at the next tick: one given just before leaving must be saved too.
TEST_F(LevelOutcomeTest, TheReplaySavedOnLeavingReplaysToTheSameLevel) {
  using simulation::CommandType;
  struct Case {
    std::string name;
    std::function<void(LevelScript&)> lastCommand;
  };
  const std::vector<Case> cases = {
      {"a loan at the last tick",
       [](LevelScript& level) {
         ASSERT_TRUE(level.Commands().Issue(CommandType::TakeLoan).Accepted());
       }},
      {"a wagon sent to the market at the last tick",
       [](LevelScript& level) {
         ASSERT_TRUE(level.Commands().Issue(CommandType::SendToMarket0).Accepted());
         ASSERT_FALSE(level.Simulation()->QueuedMarketActions().empty())
             << "(the action waits for the next tick to be recorded)";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LevelScript& level = StartLevel(nullptr);
    ASSERT_TRUE(level.Commands().Issue(CommandType::TakeLoan).Accepted());
    ASSERT_TRUE(level.Commands()
                    .Issue(CommandType::PlaceTimedObject, LevelCommandEntry::kNoTarget,
                           {simulation::FixedQ16::FromInt(-40).raw})
                    .Accepted());
    StepToTick(level, 60);
    c.lastCommand(level);
    const uint64_t digest = level.Query().Digest();
    const simulation::RecordedLevelResults results =
        simulation::RecordedLevelResults::Of(*level.Simulation());
    level.QuitToMenu();
    StepUntilScene(SceneLoader::kMenuScene);

    const std::optional<SlotInfo> slot = SaveManager::LoadSlotInfo(0);
    ASSERT_TRUE(slot.has_value());
    ASSERT_TRUE(slot->Replay->LevelSetup.has_value());
    EXPECT_EQ(slot->Replay->Commands.size(), 3u);
    EXPECT_EQ(slot->Replay->RulesVersion, simulation::LevelSimulation::CurrentRulesVersion);
    simulation::RecordedLevel saved;
    saved.RulesVersion = slot->Replay->RulesVersion;
    saved.Config = LoadConfig("standard");
    saved.Definition = simulation::LevelDefinition::CreateDefault();
    saved.Setup = *slot->Replay->LevelSetup;
    saved.ContractPrice = slot->Replay->LaunchSlot;
    saved.EndTick = slot->Replay->EndTick;
    saved.Commands = slot->Replay->Commands;
    saved.Results = results;
    const simulation::RecordedLevel reread = simulation::RecordedLevel::Read(saved.Write());
    const auto replayed = reread.Replay();
    EXPECT_EQ(LevelQuery(replayed.get()).Tick(), 60);
    EXPECT_EQ(simulation::LevelDigest(*replayed), digest);
    // What levelsim verify compares: profit, statistics record, digest.
    EXPECT_EQ(simulation::RecordedLevelResults::Of(*replayed), results);
  }
}

// A replay step that fails stops the level with a message naming the tick: the level does not
// go on diverged, books nothing (no best profit) and goes back to the menu.
TEST_F(LevelOutcomeTest, AFailingReplayStepStopsTheLevelAndBooksNothing) {
  simulation::RecordedLevel recording = StandardRecording();
  // A second extension in one level is refused, and a replay stops at a refusal.
  recording.Commands.push_back({5, simulation::CommandType::ExtendTime, -1, {}});
  recording.Commands.push_back({5, simulation::CommandType::ExtendTime, -1, {}});
  std::stable_sort(recording.Commands.begin(), recording.Commands.end(),
                   [](const auto& a, const auto& b) { return a.Tick < b.Tick; });
  UnlockRecord::Instance().SeedBests.clear();
  SceneLoader::ResetLaunchState();
  SceneLoader::SetLaunchData(recording.Setup, recording.Config, recording.Commands,
                             recording.ContractPrice);
  SceneLoader::State().IsSecondaryLaunch = true;
  SceneLoader::LoadScene(SceneLoader::kGameScene);
  LevelScript& level = WaitForLevel();
  for (int i = 0; i < 40 && !level.HasFailed; ++i) StepFrames(1);
  ASSERT_TRUE(level.HasFailed);
  EXPECT_NE(level.FailureReason().find("the replay failed at tick 5: "), std::string::npos)
      << level.FailureReason();
  const int32_t stopped = level.Tick();
  StepFrames(30);
  EXPECT_EQ(level.Tick(), stopped);
  EXPECT_TRUE(UnlockRecord::Instance().SeedBests.empty());

  const Ref<GlobalPopup> popup = platform::engine::Object::FindObjectOfType<GlobalPopup>();
  ASSERT_TRUE(popup);
  popup->FirstButton->onClick.Invoke();
  StepUntilScene(SceneLoader::kMenuScene);
  EXPECT_TRUE(UnlockRecord::Instance().SeedBests.empty());
}

// A watched online replay asks for the next one when it ends; a failed request is asked again
// after 1 s, 2 s, 4 s and 8 s, and after the fifth failure the player is back at the menu's
// online page.
TEST_F(LevelOutcomeTest, TheNextOnlineReplayIsAskedForWithABackOffThenGivenUp) {
  ::testing_support::OnlineServiceServer server;
  HttpClient::SetPlainHttpAllowed(true);
  Ref<OnlineService> service = OnlineService::Instance();
  service->BaseUrl = server.BaseUrl();
  service->SecondBaseUrl = server.BaseUrl() + "/b";
  server.SetReply("GET", "/fixed", ScriptedReply::Status(500, "{}"));

  LevelScript& level = StartLevel([](LaunchState& launch) { launch.IsWatchingReplay = true; });
  Finish(level);
  const auto asked = [&] { return server.RequestsTo("/fixed").size(); };
  StepUntil([&] { return asked() == 1; });
  for (const double wait : {1.0, 2.0, 4.0, 8.0}) {
    SCOPED_TRACE(wait);
    const std::size_t before = asked();
    // Real time passes while frames run: not before the wait.
    StepSeconds(wait * 0.8);
    EXPECT_EQ(asked(), before);
    StepUntil([&] { return asked() == before + 1; });
  }
  StepUntil([&] { return ActiveScene() == SceneLoader::kMenuScene; });
  EXPECT_EQ(SceneLoader::State().MenuPage, SceneLoader::kMenuPageOnline);
  StepSeconds(20.0);
  EXPECT_EQ(asked(), 5u);
}

// Offline (the service cannot be reached) a watched replay goes back to the menu at once, to
// its main page, without asking again: there is nothing to wait for and nothing to tell.
TEST_F(LevelOutcomeTest, OfflineAWatchedReplayGoesBackToTheMenuQuietly) {
  ::testing_support::OnlineServiceServer server;
  HttpClient::SetPlainHttpAllowed(true);
  Ref<OnlineService> service = OnlineService::Instance();
  service->BaseUrl = server.BaseUrl();
  service->SecondBaseUrl = server.BaseUrl() + "/b";
  server.SetReply("GET", "/fixed", ScriptedReply::Dropped());

  LevelScript& level = StartLevel([](LaunchState& launch) { launch.IsWatchingReplay = true; });
  Finish(level);
  StepUntil([&] { return ActiveScene() == SceneLoader::kMenuScene; });
  EXPECT_EQ(SceneLoader::State().MenuPage, SceneLoader::kMenuPageNone);
  const std::size_t asked = server.RequestsTo("/fixed").size();
  EXPECT_GE(asked, 1u);
  StepSeconds(3.0);
  EXPECT_EQ(server.RequestsTo("/fixed").size(), asked) << "not asked again";
}

TEST_F(LevelOutcomeTest, TheBackOffDoublesFromOneSecond) {
  EXPECT_FLOAT_EQ(LevelScript::FinishOnlineDelay(1), 1.0f);
  EXPECT_FLOAT_EQ(LevelScript::FinishOnlineDelay(2), 2.0f);
  EXPECT_FLOAT_EQ(LevelScript::FinishOnlineDelay(4), 8.0f);
}

// A view that goes mid-level takes its handler with it: the relay never calls a dead view.
TEST_F(LevelOutcomeTest, AViewThatGoesTakesItsSubscriptionWithIt) {
  class WalkerView final : public platform::engine::MonoBehaviour {
   public:
    ENGINE_COMPONENT(WalkerView);
    int* placed = nullptr;
    base::Subscription subscription;
    void Bind(LevelScript& level) {
      subscription = level.Relay().WalkerBought.Subscribe(
          [this](simulation::EventSender, const simulation::WalkerEventArgs&) { ++*placed; });
    }
  };
  LevelScript& level = StartLevel(nullptr);
  int placed = 0;
  auto object = platform::engine::GameObject::Create("view");
  auto view = object->AddComponent<WalkerView>();
  view->placed = &placed;
  view->Bind(level);
  const auto placeWalker = [&] {
    return level.Commands().Issue(simulation::CommandType::PlaceWalker, -1,
                                  {simulation::FixedQ16::FromInt(20).raw});
  };
  ASSERT_TRUE(placeWalker().Accepted());
  EXPECT_EQ(placed, 1);
  platform::engine::Object::Destroy(object);
  StepFrames(1);
  ASSERT_FALSE(view);
  ASSERT_TRUE(
      level.Commands()
          .Issue(simulation::CommandType::PlaceWalker, -1, {simulation::FixedQ16::FromInt(-20).raw})
          .Accepted());
  EXPECT_EQ(placed, 1);
}

}  // namespace
}  // namespace frontend
