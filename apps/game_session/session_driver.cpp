#include "apps/game_session/session_driver.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

#include "apps/game/game_run.h"
#include "frontend/app/app_bootstrap.h"
#include "frontend/app/build_config.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/unlock_record.h"
#include "frontend/level/level_end_scene.h"
#include "frontend/level/level_results_panel.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu_scene.h"
#include "frontend/menus/boot_scene.h"
#include "frontend/menus/boot_screen.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/native_message_queue.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/scene_manager.h"
#include "platform/engine/web/web_request.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/binary_record_io.h"
#include "simulation/model/level_json.h"
#include "testing/engine_fixture/engine_fixture.h"
#include "testing/online_service_server/online_service_server.h"
#include "testing/source_tree/source_tree.h"

namespace game_session {

namespace {

using frontend::LevelScript;
using frontend::SceneLoader;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using platform::engine::SceneManager;
using testing_support::OnlineServiceServer;

// How long a step may take: frames of the engine's clock, and real time for the replies of the
// server (which answers on its own threads).
constexpr int kStepFrames = 4000;
// A free level of the standard configuration runs some 16,000 ticks: about 8,000 frames of
// fast play.
constexpr int kLevelFrames = 40000;
// The real-time bound is generous: on a machine busy with other builds and tests a sanitized
// level played fast to its end has taken over 30 s; the test's own time-out (300 s) still ends a
// session that hangs.
constexpr auto kStepRealTime = std::chrono::seconds(120);
// The main menu's controls the player presses: Play opens the level list, whose first entry is
// a new free level.
constexpr std::string_view kPlayPath = "Menu/Content/Play";
constexpr std::string_view kFreeLevelPath = "Menu/Levels/Standard";
// The resume prompt's button, shown by Play while a level is suspended.
constexpr std::string_view kResumePath = "Menu/Resume/Resume";
constexpr std::string_view kDiscardPath = "Menu/Resume/Discard";
// The level list's button that watches the build's featured replay, and the recording the
// local service features.
constexpr std::string_view kFeaturedPath = "Menu/Levels/Featured";
constexpr std::string_view kFeaturedRecording = "data/replays/small.level.json";
// Ticks a level runs before the player leaves it.
constexpr int32_t kTicksBeforeLeaving = 300;

class SessionDriver final : public platform::engine::EngineFixture {
 public:
  SessionDriver(std::ostream& out, std::ostream& err)
      : out_(out), err_(err), server_(OnlineServiceServer::Scheme::Https) {}

  int Play();

 private:
  void TestBody() override {}

  std::string ActiveScene() const { return SceneManager::GetActiveScene().name(); }

  // One frame; a scene the session enters is printed.
  void Frame() {
    StepFrames(1);
    const std::string scene = ActiveScene();
    if (scene != lastScene_) {
      lastScene_ = scene;
      out_ << "scene: " << scene << '\n';
    }
  }

  // Frames until `done` holds; false (and the reason on err) when the frames or the time run out.
  bool RunUntil(std::string_view what, const std::function<bool()>& done,
                int maxFrames = kStepFrames) {
    const auto limit = std::chrono::steady_clock::now() + kStepRealTime;
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      if (std::chrono::steady_clock::now() > limit) break;
      Frame();
      // The local server answers on its own threads: give it a moment between frames.
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    if (done()) return true;
    err_ << "game_session: " << what << " did not happen (the active scene is " << ActiveScene()
         << ")\n";
    return false;
  }

  // Presses the active control at the path; false when there is none.
  bool Press(std::string_view path) {
    if (!PathCenter(path)) {
      err_ << "game_session: no active control at " << path << '\n';
      return false;
    }
    ClickPath(path);
    return true;
  }

  std::size_t VersionRequests() const {
    std::size_t count = 0;
    for (const auto& request : server_.Requests()) {
      if (request.method == "GET" &&
          request.path.rfind(frontend::OnlineServiceProtocol::kServerInfoPath, 0) == 0) {
        ++count;
      }
    }
    return count;
  }

  static bool Shown(std::string_view path) {
    const Ref<GameObject> go = GameObject::Find(path);
    return go && go->activeInHierarchy();
  }

  bool StartScreen();
  bool PlayLevel();
  bool Results();
  bool Booked();
  bool LeaveAndResume();
  bool WatchFeaturedReplay();
  bool SignOutAndBackIn();
  bool QuitLevel();
  bool StartFreeLevel();

  std::ostream& out_;
  std::ostream& err_;
  OnlineServiceServer server_;
  std::string lastScene_;
  uint64_t seed_ = 0;
  bool secondaryLaunch_ = false;
  int32_t profit_ = 0;
};

int SessionDriver::Play() {
  // The game's own data, read in place.
  config.dataRoot = testing_support::SourcePath("data");
  RestartEngine();
  frontend::AppBootstrap::InstallSaveStore();
  // Every version passes: the lowest major version is 0, the data version the build's own.
  server_.SetVersion(0, frontend::BuildConfig::DataVersion());
  platform::engine::WebRequest::SetTrustedCertificates(server_.CertificatePem());
  game::RegisterGameScenes();
  engine().Boot(SceneLoader::kTitleScene);
  frontend::OnlineService::Instance()->BaseUrl = server_.BaseUrl();
  out_ << "scene: " << (lastScene_ = ActiveScene()) << '\n';

  const bool passed = StartScreen() && WatchFeaturedReplay() && PlayLevel() && Results() &&
                      Booked() && LeaveAndResume() && SignOutAndBackIn();
  platform::engine::WebRequest::SetTrustedCertificates("");
  if (!passed) return kSessionFailed;
  out_ << "session: passed\n";
  return kSessionPassed;
}

bool SessionDriver::StartScreen() {
  if (!RunUntil("the start screen's checks", [] {
        const Ref<frontend::BootScreen> boot = Object::FindObjectOfType<frontend::BootScreen>();
        return boot && boot->sequenceEnded();
      })) {
    return false;
  }
  const Ref<frontend::BootScreen> boot = Object::FindObjectOfType<frontend::BootScreen>();
  const auto& check = boot->versionCheck();
  out_ << "version check: " << VersionRequests() << " request(s) to the server, "
       << (check && check->versionInfoReceived ? "answered" : "not answered")
       << (check && check->updateRequired ? ", update required" : "")
       << (check && check->dataOutdated ? ", data outdated" : "") << '\n';
  if (!RunUntil("the start button", [] { return Shown(frontend::kStartButtonPath); })) {
    return false;
  }
  out_ << "start button: pressed\n";
  return Press(frontend::kStartButtonPath) &&
         RunUntil("the main menu", [this] { return ActiveScene() == SceneLoader::kMenuScene; });
}

bool SessionDriver::StartFreeLevel() {
  out_ << "main menu: play\n";
  if (!Press(kPlayPath) || !RunUntil("the level list", [] { return Shown(kFreeLevelPath); })) {
    return false;
  }
  out_ << "main menu: a new free level\n";
  return Press(kFreeLevelPath) && RunUntil("the level's start", [] {
           LevelScript* level = LevelScript::Current();
           return level != nullptr && level->Query().HasLevel();
         });
}

bool SessionDriver::PlayLevel() {
  if (!StartFreeLevel()) return false;
  const frontend::LevelQuery& query = LevelScript::Current()->Query();
  seed_ = query.State().Setup ? query.State().Setup->Seed : 0;
  secondaryLaunch_ = SceneLoader::State().IsSecondaryLaunch;
  out_ << "level: seed " << seed_ << ", " << query.Config().InitialPeriodCount
       << " periods; fast play held to its end\n";
  return true;
}

bool SessionDriver::Results() {
  if (!RunUntil(
          "the level's end",
          [this] {
            LevelScript::SetFastForwardLatched(true);
            const Ref<frontend::LevelResultsPanel> panel = frontend::LevelResultsPanel::Instance();
            return ActiveScene() == SceneLoader::kLevelEndScene && panel && panel->Statistics();
          },
          kLevelFrames)) {
    return false;
  }
  const Ref<frontend::LevelResultsPanel> panel = frontend::LevelResultsPanel::Instance();
  profit_ = static_cast<int32_t>(panel->Result());
  out_ << "results: revenue " << panel->TotalRevenue() << ", spending " << panel->TotalSpending()
       << ", result " << panel->Result() << '\n';
  out_ << "continue: pressed\n";
  return Press(frontend::level_end_scene::kContinuePath) &&
         RunUntil("the way back to the menu",
                  [this] { return ActiveScene() == SceneLoader::kMenuScene; });
}

bool SessionDriver::Booked() {
  const frontend::UnlockRecord& record = frontend::UnlockRecord::Instance();
  const auto entry =
      std::find_if(record.SeedBests.begin(), record.SeedBests.end(),
                   [this](const frontend::SeedBestEntry& e) { return e.Seed == seed_; });
  if (entry != record.SeedBests.end()) {
    out_ << "save store: best profit " << entry->BestProfit << " for seed " << seed_ << '\n';
    if (entry->BestProfit != profit_) {
      err_ << "game_session: the booked best profit is not the level's " << profit_ << '\n';
      return false;
    }
  } else if (secondaryLaunch_) {
    err_ << "game_session: no best profit is booked for seed " << seed_ << '\n';
    return false;
  } else {
    // A plain free game keeps no best profit (only a secondary launch does), and its resume
    // record is gone once it has ended.
    out_ << "save store: a plain free game books no best profit; its resume record is "
         << (frontend::SaveManager::SlotFileExists(0) ? "still there" : "gone") << '\n';
    if (frontend::SaveManager::SlotFileExists(0)) return false;
  }
  const std::size_t requests = VersionRequests();
  out_ << "server: " << requests << " version request(s)\n";
  if (requests == 0) {
    err_ << "game_session: the server saw no version request\n";
    return false;
  }
  return true;
}

bool SessionDriver::QuitLevel() {
  out_ << "level: pause, quit to the menu\n";
  return Press(frontend::pause_menu_scene::kPauseButtonPath) &&
         RunUntil("the pause menu", [] { return Shown(frontend::pause_menu_scene::kQuitPath); }) &&
         Press(frontend::pause_menu_scene::kQuitPath) &&
         RunUntil("the way back to the menu",
                  [this] { return ActiveScene() == SceneLoader::kMenuScene; });
}

// A level left half-way is suspended in slot 0; Play offers to resume it, and the level goes on
// from the tick it was left at.
bool SessionDriver::LeaveAndResume() {
  if (!StartFreeLevel() || !RunUntil("the level's first ticks", [] {
        LevelScript::SetFastForwardLatched(true);
        return LevelScript::Current()->Query().Tick() >= kTicksBeforeLeaving;
      })) {
    return false;
  }
  LevelScript::SetFastForwardLatched(false);
  const int32_t leftAt = LevelScript::Current()->Query().Tick();
  const uint64_t seed = LevelScript::Current()->Query().State().Setup->Seed;
  if (!QuitLevel()) return false;
  if (!frontend::SaveManager::SlotFileExists(0)) {
    err_ << "game_session: the level left at tick " << leftAt << " was not suspended\n";
    return false;
  }
  out_ << "main menu: play, resume the level left at tick " << leftAt << '\n';
  if (!Press(kPlayPath) || !RunUntil("the resume prompt", [] { return Shown(kResumePath); }) ||
      !Press(kResumePath) || !RunUntil("the resumed level", [] {
        LevelScript* level = LevelScript::Current();
        return level != nullptr && level->Query().HasLevel();
      })) {
    return false;
  }
  const frontend::LevelQuery& query = LevelScript::Current()->Query();
  const uint64_t resumedSeed = query.State().Setup ? query.State().Setup->Seed : 0;
  out_ << "level: resumed at tick " << query.Tick() << ", seed " << resumedSeed << '\n';
  if (query.Tick() < leftAt || resumedSeed != seed) {
    err_ << "game_session: the resumed level is not the one left at tick " << leftAt << '\n';
    return false;
  }
  // Left again, it is suspended again: Play offers it once more, and the player discards it.
  if (!QuitLevel()) return false;
  out_ << "main menu: play, discard the suspended level\n";
  if (!Press(kPlayPath) || !RunUntil("the resume prompt", [] { return Shown(kDiscardPath); }) ||
      !Press(kDiscardPath) || !RunUntil("the level list", [] { return Shown(kFreeLevelPath); })) {
    return false;
  }
  if (frontend::SaveManager::SlotFileExists(0)) {
    err_ << "game_session: the discarded level is still suspended\n";
    return false;
  }
  return true;
}

// The service features a sample recording for this build; the player watches it from the level
// list. It plays as a watched replay in campaign mode and ends with the recording's own profit;
// the service has no replay to follow it, so the game goes back to the menu.
bool SessionDriver::WatchFeaturedReplay() {
  std::ifstream in(testing_support::SourcePath(std::string(kFeaturedRecording)), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  const simulation::RecordedLevel recording = simulation::RecordedLevel::Read(text.str());
  const simulation::LevelSetup& setup = recording.Setup;
  const nlohmann::json reply = {
      {"Caption", "Featured: the small level"},
      {"Level",
       {{"Seed", setup.Seed},
        {"FirstStoreAmount", setup.FirstStoreAmount},
        {"SecondStoreAmount", setup.SecondStoreAmount},
        {"RockClusterCount", setup.RockClusterCount},
        {"LavaWellCount", setup.LavaWellCount},
        {"HasBuriedItem", setup.HasBuriedItem},
        {"StartMoney", setup.StartMoney},
        {"BackgroundName", setup.BackgroundName}}},
      {"CommandLog", simulation::BinaryRecordIO::EncodeCommandLog(recording.Commands)},
      {"Config", simulation::LevelConfigToJson(recording.Config).dump()},
      {"Slot", recording.ContractPrice}};
  server_.SetReply(
      "GET",
      frontend::OnlineServiceProtocol::FormatPath(frontend::OnlineServiceProtocol::kJPath,
                                                  frontend::BuildConfig::BuildNumber()),
      testing_support::ScriptedReply::Status(200, reply.dump()));
  out_ << "main menu: play, watch the featured replay\n";
  if (!Press(kPlayPath) || !RunUntil("the level list", [] { return Shown(kFeaturedPath); }) ||
      !Press(kFeaturedPath) || !RunUntil("the featured replay's start", [] {
        LevelScript* level = LevelScript::Current();
        return level != nullptr && level->Query().HasLevel();
      })) {
    return false;
  }
  out_ << "level: watching \"" << SceneLoader::State().ReplayCaption << "\", seed "
       << LevelScript::Current()->Query().State().Setup->Seed << "; fast play to its end\n";
  int32_t profit = 0;
  if (!RunUntil(
          "the featured replay's end",
          [&profit] {
            LevelScript* level = LevelScript::Current();
            if (level == nullptr || !level->Query().HasLevel()) return false;
            LevelScript::SetFastForwardLatched(true);
            if (!level->Query().State().IsFinished || level->Query().Statistics() == nullptr) {
              return false;
            }
            profit = level->Query().Statistics()->ComputeProfit();
            return true;
          },
          kLevelFrames)) {
    return false;
  }
  LevelScript::SetFastForwardLatched(false);
  out_ << "level: the replay ended with profit " << profit << " (recorded "
       << recording.Results.Profit << ")\n";
  if (profit != recording.Results.Profit) {
    err_ << "game_session: the featured replay did not end as it was recorded\n";
    return false;
  }
  return RunUntil("the way back to the menu",
                  [this] { return ActiveScene() == SceneLoader::kMenuScene; });
}

// The SDK signs the player out (its logout message, as the SDK's delegate posts it): the game
// goes back to the start screen, which skips its intro and shows the start button at once; the
// player signs in again and is back in the menu.
bool SessionDriver::SignOutAndBackIn() {
  out_ << "sdk: logout\n";
  platform::engine::NativeMessageQueue::Post("QuorvelSdk", "LogoutCallBack", "{}");
  if (!RunUntil("the start screen after the logout",
                [this] { return ActiveScene() == SceneLoader::kTitleScene; }) ||
      !RunUntil("the start button", [] { return Shown(frontend::kStartButtonPath); })) {
    return false;
  }
  if (SceneLoader::State().IsFirstBoot) {
    err_ << "game_session: the start screen came back with its intro\n";
    return false;
  }
  out_ << "start screen: back without the intro; start button: pressed\n";
  return Press(frontend::kStartButtonPath) &&
         RunUntil("the main menu", [this] { return ActiveScene() == SceneLoader::kMenuScene; });
}

}  // namespace

int PlaySession(std::ostream& out, std::ostream& err) {
  try {
    SessionDriver driver(out, err);
    return driver.Play();
  } catch (const std::exception& e) {
    err << "game_session: " << e.what() << '\n';
    return kSessionFailed;
  }
}

}  // namespace game_session
