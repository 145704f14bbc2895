// The main menu's single levels, replays, settings, tab, quit and tool actions.
#include <filesystem>
#include <set>
#include <stdexcept>

#include "frontend/app/build_config.h"
#include "frontend/app/game_session.h"
#include "frontend/app/level_launch_info.h"
#include "frontend/app/loading_screen.h"
#include "frontend/app/online_service.h"
#include "frontend/app/platform_hooks.h"
#include "frontend/app/quorvel_sdk_login.h"
#include "frontend/app/reply_reader.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/debug_tools.h"
#include "frontend/core/localization.h"
#include "frontend/core/prefs_helper.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_setup_args.h"
#include "frontend/menus/main_menu.h"
#include "frontend/menus/menu_replies.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/resources.h"
#include "simulation/level/recorded_level.h"
#include "simulation/model/level_definition.h"

namespace frontend {

using platform::engine::Application;
using platform::engine::Debug;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;

namespace {

// The tools that change or delete local data answer only in a developer build.
bool ToolsAllowed(std::string_view tool) {
  // The answer is only returned, so a tool has to leave on false before it touches any data; the
  // warning names the tool that was refused.
  if (BuildConfig::IsDeveloperBuild()) return true;
  Debug::LogWarning("MainMenu: " + std::string(tool) + " works only in a developer build");
  return false;
}

}  // namespace

void MainMenu::ShowLevelList() {
  if (LevelListScreen) LevelListScreen->SetActive(true);
}

void MainMenu::Play() {
  const std::optional<SlotInfo> info = SaveManager::LoadSlotInfo(0);
  // A slot record without a replay counts as nothing to resume. What else the replay needs, such
  // as its level set-up, is not looked at here but when the level is resumed.
  if (info && info->Replay) {
    if (ResumePrompt) ResumePrompt->SetActive(true);
  } else {
    ShowLevelList();
  }
}

void MainMenu::StartResume() {
  Analytics::Instance().LogEvent(std::string(kResumeEventName));
  // The menu is gone by the time the task runs: it takes the catalogue's entries with it.
  std::vector<frontend::LevelCatalogue::Entry> entries;
  // Without a catalogue the list stays empty, and the task fails later at the level lookup instead
  // of here.
  if (LevelCatalogue) entries = LevelCatalogue->Entries;
  // The task is registered before the launch begins, so the load has it to run; an exception from
  // it keeps the player out of the game scene.
  LoadingScreen::Register([entries] { return ResumeSuspendedLevelFrom(entries); });
  SceneLoader::LaunchSeededGame();
}

Promise<> MainMenu::ResumeSuspendedLevel() {
  // Runs the same steps at once on the menu's present entries. A failure is thrown straight to the
  // caller, not returned as a rejected promise.
  return ResumeSuspendedLevelFrom(LevelCatalogue ? LevelCatalogue->Entries
                                                 : std::vector<frontend::LevelCatalogue::Entry>{});
}

Promise<> MainMenu::ResumeSuspendedLevelFrom(
    const std::vector<frontend::LevelCatalogue::Entry>& entries) {
  const std::optional<SlotInfo> info = SaveManager::LoadSlotInfo(0);
  // The checks run from the outside in, because the lines below dereference the slot, its replay
  // and the replay's set-up without asking again.
  if (!info || !info->Replay || !info->Replay->LevelSetup) {
    throw std::runtime_error("MainMenu: there is no suspended level to resume");
  }
  const ReplayRecord& record = *info->Replay;
  // The seed's last decimal digit names the level: 42424242 gives 2 and 1007 gives 7. An entry
  // numbered above 9 can therefore not be found this way.
  const int32_t number = static_cast<int32_t>(record.LevelSetup->Seed % 10);
  const frontend::LevelCatalogue::Entry* entry = nullptr;
  for (const auto& candidate : entries) {
    // The first match wins, so of two entries with one number the later is not used.
    if (candidate.Number == number) {
      entry = &candidate;
      break;
    }
  }
  if (entry == nullptr) {
    throw std::runtime_error("MainMenu: no level numbered " + std::to_string(number) +
                             " for the suspended level");
  }
  simulation::LevelConfig config;
  if (entry->Preset) {
    // The definition is loaded first because both the configuration and the overrides are picked
    // from it. The overrides go on last and so replace what the configuration file says.
    const auto definition = entry->Preset->LoadDefinition();
    config = entry->Preset->LoadLevelConfig(*definition);
    SceneLoader::ApplyConfigOverrides(config, entry->Preset->SelectOverrides(*definition));
  } else {
    // The level list's own level: what the level script plays when a launch names none.
    config = GameSession::LoadConfigText(LevelScript::kDefaultLevelConfig);
  }
  const auto recorder =
      CreateRecorder(record, config, simulation::LevelDefinition::CreateDefault());
  // Built before the launch state changes: a log that does not replay leaves it as it was.
  auto replayer = std::make_shared<simulation::CommandReplayer>(
      simulation::CommandReplayer::FromReplayData(recorder, record.LaunchSlot));
  // The steps that can refuse the record lie above this point. What follows fills the launch state
  // the game scene reads, and the slot is the same one the replayer was built with.
  LaunchState& launch = SceneLoader::State();
  launch.IsReplay = true;
  launch.Replayer = std::move(replayer);
  launch.LaunchSlot = record.LaunchSlot;
  launch.LevelSetup = recorder->Setup;
  return Promise<>::Resolved();
}

void MainMenu::DiscardSuspendedLevel() {
  // The record goes first, so the next Play finds no replay and opens the list directly.
  SaveManager::DeleteSlotInfo(0);
  // The prompt lies over the list: left open, it hid the list it gave way to.
  if (ResumePrompt) ResumePrompt->SetActive(false);
  ShowLevelList();
}

void MainMenu::WatchTutorialReplay() {
  // The second handler answers only a failed request. A reply that arrives but cannot be read
  // throws inside the first handler, passes the second by and ends in ThenOrReport, so the shipped
  // replay does not start for it.
  OnlineService::Instance()
      ->GetFixed()
      .Then([](const nlohmann::json& reply) { SceneLoader::LaunchReplay(ReadStoredReplay(reply)); },
            [](const std::exception_ptr&) { WatchShippedReplay(kShippedTutorialReplay); })
      .ThenOrReport();
}

// Returns true once the game scene is asked for. On any standard exception it logs, tells the
// player in a popup and returns false, so callers need no handling of their own.
bool MainMenu::WatchShippedReplay(std::string_view path) {
  try {
    const Ref<platform::engine::TextAsset> asset =
        platform::engine::Resources::Load<platform::engine::TextAsset>(std::string(path));
    // A missing recording is turned into an exception so that it takes the same way out as one
    // that does not read.
    if (!asset) throw std::runtime_error("no recording at " + std::string(path));
    simulation::RecordedLevel recording = simulation::RecordedLevel::Read(asset->text());
    // The launch data below carries set-up, configuration, commands and price but no definition,
    // so a recording made with another definition could not be played as it was recorded.
    if (!(recording.Definition == simulation::LevelDefinition::CreateDefault())) {
      throw std::runtime_error(std::string(path) + " is not a level of the default definition");
    }
    // The old launch is cleared only after the recording has passed its checks. The id and the
    // watching flag are set after both calls, so that neither call can overwrite them.
    SceneLoader::ResetLaunchState();
    SceneLoader::SetLaunchData(recording.Setup, recording.Config, std::move(recording.Commands),
                               recording.ContractPrice);
    LaunchState& launch = SceneLoader::State();
    launch.LevelId = recording.RulesVersion;
    launch.IsWatchingReplay = true;
    SceneLoader::LoadScene(SceneLoader::kGameScene);
    return true;
  } catch (const std::exception& e) {
    Debug::LogException(e);
    GlobalPopup::ShowMessage(Localization::Get(kReplayUnavailableKey));
    return false;
  }
}

void MainMenu::WatchFeaturedReplay() {
  OnlineService::Instance()
      ->GetJ(BuildConfig::BuildNumber())
      .Then(
          [](const nlohmann::json& reply) {
            // This handler needs its own try: the failure handler beside it hears of a failed
            // request, not of an exception thrown here. Both ways log the error once and then play
            // the shipped replay.
            try {
              const FeaturedReplay replay = ReadFeaturedReplay(reply);
              const simulation::LevelSetup setup = replay.Level.ToLevelSetup();
              const simulation::LevelConfig config = LaunchInputs::ReadConfig(replay.ConfigJson);
              std::vector<simulation::RecordedCommand> commands =
                  LaunchInputs::ReadCommandLog(replay.CommandLog);
              // Without commands the launch would start a campaign level of no campaign.
              if (commands.empty()) {
                throw LaunchInputException("the featured replay has no commands");
              }
              // Set only after level, configuration and commands have all been read, so an
              // unusable reply leaves no watching flag or caption behind for the fallback.
              LaunchState& launch = SceneLoader::State();
              launch.IsWatchingReplay = true;
              launch.ReplayCaption = replay.Caption;
              SceneLoader::LaunchFromSeedRecord(setup, config, std::move(commands), replay.Slot,
                                                LevelLaunchInfo::CreateCampaign(replay.Caption, 0));
            } catch (const std::exception& e) {
              Debug::LogException(e);
              WatchShippedReplay(kShippedFeaturedReplay);
            }
          },
          [](const std::exception_ptr& error) {
            Debug::LogException(error);
            // Offline, or no replay of this build: the one that ships with the game.
            WatchShippedReplay(kShippedFeaturedReplay);
          })
      .Done();
}

void MainMenu::ShowOnlineRecord(int32_t id) {
  // The reply comes after this call has returned, when the menu may already be destroyed, so the
  // reference is tested again before use.
  const Ref<MainMenu> self(this);
  OnlineService::Instance()
      ->GetPathD(id)
      .Then([self](const nlohmann::json& reply) {
        if (self) self->FillRecordPanel(reply);
      })
      .ThenOrReport();
}

void MainMenu::FillRecordPanel(const nlohmann::json& reply) {
  if (reply.is_null() || !RecordPanel) return;
  const OnlineRecord record = ReadOnlineRecord(reply);
  // Title and visibility change before the rows are examined. A record with two rows of one name
  // therefore shows its new title over the rows of the record before.
  RecordPanel->SetTitle(record.Title);
  RecordPanel->gameObject()->SetActive(true);
  if (record.Rows.empty()) {
    RecordPanel->ClearRows();
    return;
  }
  std::vector<std::pair<std::string, std::string>> rows;
  std::set<std::string> keys;
  for (const OnlineRecord::Row& row : record.Rows) {
    // The prefixed name is the localization key of the row's label and also what duplicates are
    // judged by. Rows are collected first and handed over together, so a throw leaves the panel's
    // rows whole.
    std::string key = std::string(kRecordRowPrefix) + row.Name;
    if (!keys.insert(key).second) {
      throw std::invalid_argument("MainMenu: the online record has two rows named '" + row.Name +
                                  "'");
    }
    rows.emplace_back(std::move(key), std::to_string(row.Number));
  }
  RecordPanel->FillRows(rows);
}

void MainMenu::ReplayLastLevel() {
  const LaunchState& state = SceneLoader::State();
  // Set-up and configuration are both dereferenced below. A missing command log is no obstacle: it
  // becomes an empty one.
  if (!state.LevelSetup || !state.LevelConfig) {
    Debug::LogWarning("MainMenu: no level was launched to replay");
    return;
  }
  SceneLoader::LaunchFromSeedRecord(
      *state.LevelSetup, *state.LevelConfig,
      state.RecordedCommands.value_or(std::vector<simulation::RecordedCommand>{}), state.LaunchSlot,
      LevelLaunchInfo::CreateCampaign("", 0));
}

void MainMenu::SetOptionA(bool value) {
  PrefsHelper::TrySetInt(GameSession::kOptionAPreference, value ? 1 : 0);
}
void MainMenu::SetOptionB(bool value) { PrefsHelper::TrySetInt(kOptionBPreference, value ? 1 : 0); }
void MainMenu::SetOptionC(bool value) {
  PrefsHelper::TrySetInt(GameSession::kOptionCPreference, value ? 1 : 0);
}

void MainMenu::SetFrameRate(int32_t framesPerSecond) {
  DisplayOptions::SetFrameRate(framesPerSecond);
}

void MainMenu::RestoreTab() {
  // With nothing stored the index is 0. For three toggles the values 0 to 2 pass, while -1 and 3
  // return before the cast could be used as an index.
  const int32_t index = PlayerPrefs::GetInt(kTabPreference, 0);
  // A stored tab that no toggle has (an older layout) keeps the scene's own choice.
  if (index < 0 || static_cast<std::size_t>(index) >= TabToggles.size()) return;
  if (const auto& toggle = TabToggles[static_cast<std::size_t>(index)]) toggle->SetIsOn(true);
}

// The stored number is a position in TabToggles, so reordering the toggles changes which tab a
// stored value brings back.
void MainMenu::SelectTab0() { PlayerPrefs::SetInt(kTabPreference, 0); }
void MainMenu::SelectTab1() { PlayerPrefs::SetInt(kTabPreference, 1); }
void MainMenu::SelectTab2() { PlayerPrefs::SetInt(kTabPreference, 2); }

void MainMenu::Quit() {
  const Ref<MainMenu> self(this);
  AskNotice(kQuitTitleKey, kQuitBodyKey, [self] {
    if (self) self->QuitNow();
  });
}

void MainMenu::QuitNow() { Application::Quit(); }

void MainMenu::DeleteAllData() {
  if (!ToolsAllowed("deleting all data")) return;
  const std::filesystem::path root = Application::persistentDataPath();
  std::error_code ec;
  // An empty path stops here, before anything is listed. The error_code form makes a folder that
  // does not exist answer false instead of throwing.
  if (root.empty() || !std::filesystem::is_directory(root, ec)) {
    Debug::Log(std::string(kNoDataText));
    return;
  }
  // The entries are gathered before any is removed, since what a directory iterator yields while
  // its folder changes is unspecified.
  std::vector<std::filesystem::path> folders;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(root, ec)) {
    (entry.is_directory(ec) ? folders : files).push_back(entry.path());
  }
  const auto remove = [](const std::filesystem::path& path, bool recursive) {
    // Each removal catches its own exception, so one file that cannot be deleted does not keep the
    // rest. Only the contents go; the root folder stays.
    try {
      if (recursive) {
        std::filesystem::remove_all(path);
      } else {
        std::filesystem::remove(path);
      }
    } catch (const std::exception& e) {
      Debug::LogException(e);
    }
  };
  for (const auto& folder : folders) remove(folder, true);
  for (const auto& file : files) remove(file, false);
  Debug::Log(std::string(kDeletedText));
}

void MainMenu::UnlockAll() {
  if (!ToolsAllowed("unlocking everything")) return;
  SaveProfile& profile = SaveProfile::Current();
  // ResetUnlocks clears these same five fields, so a field added here belongs there too. Each tool
  // saves the profile itself.
  profile.FlagA = profile.FlagC = true;
  profile.ProgressA = profile.ProgressB = profile.ProgressC = kUnlockedProgress;
  SaveManager::SaveProfileRecord(profile);
}

void MainMenu::ResetUnlocks() {
  if (!ToolsAllowed("resetting the unlocks")) return;
  SaveProfile& profile = SaveProfile::Current();
  profile.FlagA = profile.FlagC = false;
  profile.ProgressA = profile.ProgressB = profile.ProgressC = 0;
  SaveManager::SaveProfileRecord(profile);
}

void MainMenu::OpenSdkScreenA() { QuorvelSdkBase::Instance().AccountCenter(); }
void MainMenu::OpenSdkScreenB() { QuorvelSdkBase::Instance().ShowHelpPage(); }
void MainMenu::StartSdkLogin() { QuorvelSdkLogin::StartLogin(); }
void MainMenu::RunPlatformHooks() {
  PlatformHooks hooks;
  hooks.LogEventA();
  hooks.QueryPublisherFlag(1);
}
void MainMenu::OpenWebPage() { Application::OpenURL(std::string(kWebPageAddress)); }

bool MainMenu::IsIdle() const {
  if (PanelContainer) {
    for (int32_t i = 0; i < PanelContainer->childCount(); ++i) {
      const auto child = PanelContainer->GetChild(i);
      // Asks for the state in the hierarchy, so a panel switched on under a hidden parent does not
      // count. The first active child decides and is named in the log.
      if (child && child->gameObject()->activeInHierarchy()) {
        Debug::Log(std::string(kBusyPanelPrefix) + child->gameObject()->name());
        return false;
      }
    }
  }
  // An open developer tool counts as busy too.
  return !DebugTools::Any();
}

}  // namespace frontend
