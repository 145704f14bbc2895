#include "apps/game/game_run.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <sstream>
#include <utility>
#include <vector>

#include "accountsdk/facade/quorvel_sdk_impl.h"
#include "apps/game/frame_rate_readout.h"
#include "apps/levelsim/level_report.h"
#include "bridge/frontend/phone_run_loop_pump.h"
#include "bridge/frontend/quorvel_sdk_ios.h"
#include "bridge/native/qv_sdk_bridge.h"
#include "frontend/app/app_bootstrap.h"
#include "frontend/app/game_session.h"
#include "frontend/app/language_manager.h"
#include "frontend/app/loading_screen.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/auction_tile.h"
#include "frontend/campaign/campaign_results_screen.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/level_exit_scene.h"
#include "frontend/campaign/round_report_drivers.h"
#include "frontend/campaign/round_report_panel.h"
#include "frontend/core/audio_volume_settings.h"
#include "frontend/core/main_thread_dispatcher.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/wait_timer_updater.h"
#include "frontend/level/developer_tools.h"
#include "frontend/level/level_end_scene.h"
#include "frontend/level/level_results_test_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/replay_preview_renderer.h"
#include "frontend/menus/boot_scene.h"
#include "frontend/menus/menu_scene.h"
#include "frontend/ui/popups/hint_queue.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "frontend/ui/widgets/line_chart_renderer.h"
#include "frontend/ui/widgets/line_demo_scenes.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/clock.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/web/web_request.h"
#include "simulation/campaign/campaign_definition_json.h"
#include "simulation/level/level_simulation.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_json.h"

namespace game {

namespace {

using frontend::LevelScript;
using frontend::SceneLoader;

// The longest file the game reads: a recorded level's cap (a configuration or set-up is far
// smaller).
constexpr std::uintmax_t kMaxFileBytes = simulation::RecordedLevel::MaxTextBytes;

// A file's text; a file that is missing, unreadable or beyond the cap throws GameUsageError.
std::string ReadFile(const std::string& option, const std::string& path) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (error) throw GameUsageError(option + " " + path + ": " + error.message());
  if (size > kMaxFileBytes) {
    throw GameUsageError(option + " " + path + ": larger than " + std::to_string(kMaxFileBytes) +
                         " bytes");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GameUsageError(option + " " + path + ": cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A per-day running total as it stands on the day: the level's total so far.
simulation::FixedQ32 SoFar(const std::vector<simulation::FixedQ32>& series, int32_t day) {
  if (series.empty() || day < 0) return simulation::FixedQ32();
  return series[std::min(static_cast<std::size_t>(day), series.size() - 1)];
}

// The run's persistent object, made once (the start scene is loaded again after an SDK logout).
constexpr const char* kRunObjectName = "GameRun";
constexpr const char* kDispatcherObjectName = "MainThread";
void EnsureRunObject() {
  if (platform::engine::Object::FindObjectOfType<GameRun>()) return;
  const auto run = platform::engine::GameObject::Create(kRunObjectName);
  run->AddComponent<GameRun>();
  // What the account SDK puts on its main queue runs within the next frame.
  run->AddComponent<bridge::PhoneRunLoopPump>();
  // The one UI event system: the scenes' buttons answer the player's touches and clicks.
  run->AddComponent<platform::engine::EventSystem>();
  // What other threads and the SDK's handlers hand to the main thread runs each frame (the
  // dispatcher keeps its own object across scenes, and a second one would remove its object).
  if (!platform::engine::Object::FindObjectOfType<frontend::MainThreadDispatcher>()) {
    platform::engine::GameObject::Create(kDispatcherObjectName)
        ->AddComponent<frontend::MainThreadDispatcher>();
  }
  // The player's language, applied once the SDK has located the player (before the start
  // screen shows a text).
  frontend::LanguageManager::EnsureCreated();
  // The player's volumes, in the mixer before the first sound plays.
  frontend::AudioVolumeSettings::EnsureCreated();
  // Promise waits (the campaign fetch's pause before it asks for a moved slot) are ticked in
  // real time by the updater that the first wait makes.
  frontend::WaitTimerUpdater::Install();
}

void BuildStartScene(platform::engine::Scene& scene) {
  EnsureRunObject();
  frontend::BuildBootScene(scene);
}

// A run that starts no SDK has nothing locate the player to choose the language by: the stored
// one, else the system's, applies at once.
void ApplyLanguageNow() {
  using frontend::LanguageManager;
  const auto languages = LanguageManager::EnsureCreated();
  const std::string code = LanguageManager::StoredCode(
      LanguageManager::CodeFor(platform::engine::Application::systemLanguage()));
  if (languages && languages->HasLanguage(code)) languages->SetLanguage(code);
}

void BuildDirectLaunchScene(platform::engine::Scene&) {
  EnsureRunObject();
  ApplyLanguageNow();
}

// The developer demo scenes that --scene starts in (in developer builds); the run's objects come
// first, so that a bound (--frames, --seconds) ends them too and their texts are in the player's
// language.
struct DemoScene {
  const char* name;
  void (*build)(platform::engine::Scene&);
};
constexpr DemoScene kDemoScenes[] = {
    {frontend::kLineDemoScene, frontend::BuildLineDemoScene},
    {frontend::kLinePolylineDemoScene, frontend::BuildLinePolylineDemoScene},
    {frontend::kLineChartDemoScene, frontend::BuildLineChartDemoScene},
    {frontend::kRoundReportTestScene, frontend::BuildRoundReportTestScene},
    {frontend::kLevelResultsTestScene, frontend::BuildLevelResultsTestScene},
    {frontend::campaign_results::kTestScene, frontend::BuildCampaignResultsTestScene},
};

// The scenes --scene may name in this build, for its message.
std::string DemoSceneNames() {
  std::string names;
  for (const DemoScene& demo : kDemoScenes) {
    if (platform::engine::Engine::current().BuildIndexOf(demo.name) < 0) continue;
    names += names.empty() ? "" : ", ";
    names += demo.name;
  }
  return names.empty() ? "none in this build" : names;
}

// The text of a file parsed by `parse`; a file that is missing, unreadable or not what it should
// be throws GameUsageError naming the option and the file.
template <class Parse>
auto ParseFile(const std::string& option, const std::string& path, Parse&& parse) {
  const std::string text = ReadFile(option, path);
  try {
    return parse(text);
  } catch (const GameUsageError&) {
    throw;
  } catch (const std::exception& e) {
    throw GameUsageError(option + " " + path + ": " + e.what());
  }
}

// Set by RunGame for the boot scene's GameRun.
struct RunContext {
  const GameOptions* options = nullptr;
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;
  int* exitStatus = nullptr;
};
RunContext& Context() {
  static RunContext context;
  return context;
}

}  // namespace

void RegisterGameScenes() {
  using platform::engine::SceneManager;
  frontend::RegisterPopupPrefabs();
  SceneManager::RegisterScene(SceneLoader::kTitleScene, BuildStartScene);
  SceneManager::RegisterScene(kDirectLaunchScene, BuildDirectLaunchScene);
  SceneManager::RegisterScene(SceneLoader::kLoadingScene, frontend::BuildLoadingScene);
  // The campaign build's level scene: a campaign level is left through its exit dialog.
  SceneManager::RegisterScene(SceneLoader::kGameScene, frontend::BuildCampaignLevelScene);
  SceneManager::RegisterScene(SceneLoader::kLevelEndScene, frontend::BuildLevelEndScene);
  SceneManager::RegisterScene(SceneLoader::kMenuScene, frontend::BuildMenuScene);
  SceneManager::RegisterScene(SceneLoader::kCampaignScene, frontend::BuildCampaignScene);
  // Replay previews: the hidden level, loaded on the first image that asks for one.
  SceneManager::RegisterScene(frontend::ReplayPreviewRenderer::kSceneName,
                              frontend::BuildReplayPreviewScene);
  frontend::ReplayPreviewRenderer::InstallSource();
  // The demo scenes (game --scene LineDemo), in developer builds.
  if (frontend::DeveloperToolsEnabled()) {
    for (const DemoScene& demo : kDemoScenes) {
      SceneManager::RegisterScene(demo.name, [build = demo.build](platform::engine::Scene& scene) {
        EnsureRunObject();
        ApplyLanguageNow();
        build(scene);
      });
    }
  }
}

int RunGame(const GameOptions& options, platform::engine::EngineConfig config, std::ostream& out,
            std::ostream& err, const EngineRunner& run) {
  int status = kExitOk;
  Context() = RunContext{&options, &out, &err, &status};
  // The native SDK: its facade is installed before the bridge's init reaches it, and outlives
  // the engine that calls it.
  std::unique_ptr<accountsdk::QuorvelSDKImpl> sdk;
  if (options.sdk == GameOptions::kNativeSdk) {
    sdk = std::make_unique<accountsdk::QuorvelSDKImpl>();
    bridge::QuorvelSdkIos::Register();
  }
  // Unpaced, the frames move a clock of their own by one frame time each and never sleep.
  if (options.unpaced && !run) config.clock = std::make_shared<platform::engine::ManualClock>();
  platform::engine::Engine engine(std::move(config));
  if (!options.trustedCertificates.empty()) {
    platform::engine::WebRequest::SetTrustedCertificates(options.trustedCertificates);
  }
  frontend::AppBootstrap::InstallSaveStore();
  RegisterGameScenes();
  const char* firstScene = options.launchesLevel ? kDirectLaunchScene : SceneLoader::kTitleScene;
  if (options.scene) {
    // Only the demo scenes start on their own; an unknown name would leave a run without a scene
    // that no bound ends.
    const bool demo = std::any_of(std::begin(kDemoScenes), std::end(kDemoScenes),
                                  [&](const DemoScene& d) { return *options.scene == d.name; });
    if (!demo || engine.BuildIndexOf(*options.scene) < 0) {
      err << "game: --scene " << *options.scene
          << ": no such scene (the scenes: " << DemoSceneNames() << ")\nTry 'game --help'.\n";
      Context() = RunContext{};
      return kExitUsage;
    }
    firstScene = options.scene->c_str();
  }
  if (run) {
    run(engine, firstScene);
  } else {
    engine.Boot(firstScene);
    engine.RunRealTime();
  }
  Context() = RunContext{};
  frontend::QuorvelSdkBase::SetVariantFactory(nullptr);
  QVSdkBridge_SetSender(nullptr);
  frontend::WaitTimer::SetDefaultScheduler(nullptr);
  return status;
}

void GameRun::Start() {
  const RunContext& context = Context();
  options = context.options;
  out = context.out;
  err = context.err;
  exitStatus = context.exitStatus;
  platform::engine::Object::DontDestroyOnLoad(
      platform::engine::Ref<platform::engine::Object>(gameObject()));
  if (options == nullptr || options->headless) {
    // Nobody taps through the loading screen of a run without a window.
    frontend::PrefsHelper::TrySetInt(frontend::LoadingScreen::kAutoContinuePreference, 1);
  }
  if (options != nullptr && options->showFps) FrameRateReadout::Create();
  if (options == nullptr || (!options->scene && !options->launchesLevel)) {
    StartAtStartScreen();
    return;
  }
  // A run straight into a level or a demo scene has no start screen to read the SDK's region:
  // read here, the region (and so the money sign) is the one the menus show.
  frontend::QuorvelSdkBase& sdk = frontend::QuorvelSdkBase::Instance();
  sdk.SetRegionCode(sdk.GetDeviceValue(frontend::SdkDeviceKey::channelType));
  // A demo scene only keeps the bounds.
  if (options->scene) return;
  try {
    Launch();
  } catch (const GameUsageError& e) {
    *err << "game: " << e.what() << '\n';
    Finish(kExitUsage);
  } catch (const std::exception& e) {
    *err << "game: " << e.what() << '\n';
    Finish(kExitUsage);
  }
}

void GameRun::StartAtStartScreen() {
  if (options != nullptr && options->headless && options->sdk == GameOptions::kNativeSdk) {
    sdkPlayer_ = std::make_unique<HeadlessSdkPlayer>(*out);
  }
  frontend::AppBootstrap::Run();
  frontend::AppBootstrap::SetCursor();
}

void GameRun::Launch() {
  if (options->campaign) {
    LaunchCampaign();
    return;
  }
  if (options->replay) {
    recording_ = ParseFile("--replay", *options->replay, [](const std::string& text) {
      return simulation::RecordedLevel::Read(text);
    });
    if (!(recording_->Definition == simulation::LevelDefinition::CreateDefault())) {
      throw GameUsageError("--replay " + *options->replay +
                           ": the game plays levels of the default level definition only");
    }
    SceneLoader::ResetLaunchState();
    SceneLoader::SetLaunchData(recording_->Setup, recording_->Config, recording_->Commands,
                               recording_->ContractPrice);
    SceneLoader::State().LevelId = recording_->RulesVersion;
    // The replay ends where the recording does, as levelsim's: a recording cut short too.
    SceneLoader::State().RecordedEndTick = recording_->EndTick;
    SceneLoader::LoadScene(SceneLoader::kGameScene);
    return;
  }
  const simulation::LevelConfig config =
      ParseFile("--level", options->level,
                [](const std::string& text) { return simulation::LevelConfig::FromJson(text); });
  simulation::LevelSetup base;
  base.Seed = options->seed;
  // The background of a free level whose set-up names none, as the menu's free game has it.
  base.BackgroundName = frontend::LevelScript::kDefaultSetupName;
  simulation::LevelSetup setup = base;
  if (options->setup) {
    setup = ParseFile("--setup", *options->setup, [&base](const std::string& text) {
      return simulation::LevelSetupFromJson(simulation::LevelJson::parse(text), base);
    });
    setup.Seed = options->seed;
  }
  SceneLoader::LaunchWithSetup(setup, config);
}

void GameRun::LaunchCampaign() {
  const auto definition = std::make_shared<const simulation::CampaignDefinition>(ParseFile(
      "--campaign", *options->campaign,
      [](const std::string& text) { return simulation::ReadCampaignDefinitionJson(text); }));
  SceneLoader::ResetLaunchState();
  frontend::GameSession::StartNewGame(definition, options->seed, std::string());
  SceneLoader::LaunchDefaultCampaign();
}

void GameRun::DriveCampaign() {
  const std::string scene = platform::engine::SceneManager::GetActiveScene().name();
  if (scene == SceneLoader::kLevelEndScene) {
    // The results were shown: on to the campaign screen, as the continue button does.
    SceneLoader::LeaveLevel();
    return;
  }
  frontend::CampaignUI* screen = frontend::CampaignUI::Instance();
  const auto campaign = frontend::GameSession::Campaign();
  if (screen == nullptr || !campaign || scene != SceneLoader::kCampaignScene) return;
  if (screen->hintQueue && screen->hintQueue->IsShown()) screen->hintQueue->Dismiss();
  // The round intro is over once the screen shows its round.
  if (screen->CurrentRound() < campaign->Round) return;
  if (campaign->Round != reportedRound_) {
    reportedRound_ = campaign->Round;
    const simulation::Participant& player = campaign->Player();
    *out << "round " << campaign->Round << " money " << player.Money() << " share " << player.Share
         << '\n';
    if (options->report) *out << frontend::DescribeRunningReport();
  }
  const int32_t last = options->rounds ? *options->rounds : campaign->Def().RoundCount() + 1;
  if (campaign->Round >= last || frontend::CampaignUI::IsCampaignOver()) {
    *out << "campaign: stopped at round " << campaign->Round << '\n';
    Finish(kExitOk);
    return;
  }
  if (options->auction && DriveStageAuction(*screen, *campaign)) return;
  if (launchedRound_ != campaign->Round) {
    launchedRound_ = campaign->Round;
    screen->LevelLaunchRequested.Raise(0);
  }
}

bool GameRun::DriveStageAuction(frontend::CampaignUI& screen,
                                const simulation::Campaign& campaign) {
  auto* tile =
      dynamic_cast<frontend::AuctionTile*>(screen.Panel(frontend::CampaignPanel::Kind::Auction));
  if (tile == nullptr) return false;
  if (auctionRound_ != campaign.Round) {
    if (!frontend::AuctionTile::IsStageAuctionDue()) return false;
    auctionRound_ = campaign.Round;
    auctionClaimed_ = false;
    tile->OpenStageAuction();
    return static_cast<bool>(tile->stage);
  }
  frontend::StageAuctionScreen* stage = tile->stage.get();
  if (stage == nullptr) return false;
  // The buttons a player would press, one per frame.
  if (stage->introPopup && stage->introPopup->activeSelf()) {
    stage->introPopup->SetActive(false);
    return true;
  }
  simulation::StageAuction* auction = stage->Auction();
  if (auction == nullptr || !stage->introDone || !auction->HasStarted() || auction->IsFinished) {
    if (!stage->introRunning) stage->OnContinue();
    if (auction != nullptr && auction->IsFinished && !auctionClaimed_) {
      auctionClaimed_ = true;
      const simulation::CampaignLevel* held = campaign.GetLevel(campaign.Player());
      *out << "auction: placed on site " << (held != nullptr ? held->Number + 1 : 0) << ", money "
           << campaign.Player().Money() << '\n';
    }
    return true;
  }
  if (auction->IsComputerTurn() || stage->focusRunning || stage->runningFocusCount != 0)
    return true;
  const simulation::Participant& player = campaign.Player();
  for (simulation::CampaignLevel* level : auction->OpenLevels) {
    const int32_t price = auction->NextBidFor(level);
    if (auction->HolderOf(level) != nullptr || price > player.Money()) continue;
    stage->OnEntryClicked(level);
    if (frontend::StageAuctionScreen::ConfirmClaimsEnabled()) stage->OnConfirmClaim();
    if (!auctionClaimed_) {
      auctionClaimed_ = true;
      *out << "auction: claimed site " << level->Number + 1 << " for " << price << ", money "
           << player.Money() << '\n';
    }
    return true;
  }
  // Nothing the player can pay: the auction cannot go on without it.
  *out << "auction: no site the player can pay\n";
  stage->Close();
  return false;
}

void GameRun::FixedUpdate() {
  // The run's object is older than any level's script, and a pass goes by age: this runs
  // between the level's ticks. With Update after a frame's last tick, every period's line names
  // the tick that began it and that tick's money, however the frames fell (a paced run's and an
  // unpaced one's lines are the same).
  if (done_ || options == nullptr) return;
  Report(LevelScript::Current());
}

void GameRun::Update() {
  if (done_ || options == nullptr) return;
  ++frames_;
  if (!options->launchesLevel) {
    if (sdkPlayer_) sdkPlayer_->Frame();
    // A level the player started from the menu reports as a launched one does (its periods and
    // its end), and the run goes on.
    Report(LevelScript::Current());
    StopAtBounds(LevelScript::Current());
    return;
  }
  if (options->fast) LevelScript::SetFastForwardLatched(true);
  if (options->campaign) DriveCampaign();
  if (done_) return;
  LevelScript* level = LevelScript::Current();
  if (level != nullptr && recording_ && level->ReachedRecordedEnd()) {
    const simulation::LevelSimulation& simulation = *level->Simulation();
    const simulation::RecordedLevelResults results =
        simulation::RecordedLevelResults::Of(simulation);
    *out << "ended: at the recording's end, tick " << simulation.State().Tick << " profit "
         << results.Profit << '\n';
    CompareWithRecording(simulation.State().Tick, results);
    return;
  }
  if (level != nullptr && level->HasFailed) {
    *out << "failed: " << level->FailureReason() << '\n';
    Finish(kExitDiffers);
    return;
  }
  Report(level);
  StopAtBounds(level);
}

void GameRun::Report(LevelScript* level) {
  // By instance id, which is never reused: the next level's script may take the last one's
  // address.
  if (level != nullptr && level->GetInstanceID() != watchedId_) Watch(*level);
  if (level != nullptr && level->Query().HasLevel()) {
    const frontend::LevelQuery& query = level->Query();
    const int32_t period = query.PeriodNumber();
    if (period != lastPeriod_) {
      lastPeriod_ = period;
      const simulation::LevelStatistics* statistics = query.Statistics();
      *out << "tick " << query.Tick() << " period " << period << " money "
           << levelsim::FormatMoney(query.Money()) << " income "
           << levelsim::FormatMoney(statistics
                                        ? SoFar(statistics->RevenueByPeriod, query.DayIndex())
                                        : simulation::FixedQ32())
           << " spending "
           << levelsim::FormatMoney(statistics
                                        ? SoFar(statistics->SpendingByPeriod, query.DayIndex())
                                        : simulation::FixedQ32())
           << std::endl;
    }
  }
}

void GameRun::StopAtBounds(const LevelScript* level) {
  const bool framesDone = options->frames && frames_ >= *options->frames;
  const bool secondsDone =
      options->seconds &&
      platform::engine::Time::realtimeSinceStartupAsDouble() >= *options->seconds;
  if (framesDone || secondsDone) {
    *out << "stopped: after " << frames_ << " frames at tick "
         << (level != nullptr ? level->Tick() : 0) << '\n';
    Finish(kExitOk);
  }
}

void GameRun::Watch(LevelScript& level) {
  watchedId_ = level.GetInstanceID();
  lastPeriod_ = 0;
  finished_ = level.Relay().LevelFinished.Subscribe(
      [this, &level](simulation::EventSender, const simulation::PeriodClosedEventArgs&) {
        OnFinished(level);
      });
}

void GameRun::OnFinished(LevelScript& level) {
  const simulation::LevelSimulation& simulation = *level.Simulation();
  const int32_t tick = simulation.State().Tick;
  const simulation::RecordedLevelResults results = simulation::RecordedLevelResults::Of(simulation);
  // Flushed: whoever watches the run (a test reading its log) sees each line as it happens.
  *out << "finished: tick " << tick << " profit " << results.Profit << std::endl;
  // A campaign goes on at its screen, and a player at the start screen's menus.
  if (options->campaign || !options->launchesLevel) return;
  if (!recording_) {
    Finish(kExitOk);
    return;
  }
  CompareWithRecording(tick, results);
}

void GameRun::CompareWithRecording(int32_t tick, const simulation::RecordedLevelResults& results) {
  std::vector<std::string> differences;
  if (tick != recording_->EndTick) {
    differences.push_back("end tick: recorded " + std::to_string(recording_->EndTick) +
                          ", replayed " + std::to_string(tick));
  }
  for (std::string& line : levelsim::DescribeResultDifferences(recording_->Results, results)) {
    differences.push_back(std::move(line));
  }
  if (differences.empty()) {
    *out << "replay: the statistics equal the recording's\n";
    Finish(kExitOk);
  } else {
    *out << "replay: differs from the recording: " << differences.front() << '\n';
    Finish(kExitDiffers);
  }
}

void GameRun::Finish(int status) {
  if (done_) return;
  done_ = true;
  finished_.Reset();
  if (exitStatus != nullptr) *exitStatus = status;
  platform::engine::Application::Quit();
}

}  // namespace game
