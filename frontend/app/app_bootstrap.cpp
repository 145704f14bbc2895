#include "frontend/app/app_bootstrap.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/atomic_file.h"
#include "base/logging.h"
#include "frontend/app/ad_service.h"
#include "frontend/app/campaign_manager.h"
#include "frontend/app/cloud_profile_service.h"
#include "frontend/app/cloud_upload.h"
#include "frontend/app/game_session.h"
#include "frontend/app/http_response.h"
#include "frontend/app/online_data_cache.h"
#include "frontend/app/online_level_session.h"
#include "frontend/app/online_service.h"
#include "frontend/app/quorvel_sdk_login.h"
#include "frontend/app/remote_settings.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/app/scripted_ad_client.h"
#include "frontend/core/counter_record.h"
#include "frontend/core/display_options.h"
#include "frontend/core/engine_log_target.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_receiver.h"
#include "frontend/core/wait_timer_updater.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_analytics.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

base::LoggerPtr AppBootstrapLog() { return base::GetLogger("AppBootstrap"); }

struct Candidate {
  fs::path file;
  fs::file_time_type written;
};

// The regular files under a folder (not through links), sorted.
std::vector<fs::path> FilesUnder(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code missing;
  if (!fs::is_directory(folder, missing)) return files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && !entry.is_symlink()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

void Keep(const fs::path& file, const fs::path& target) {
  std::string why;
  const std::optional<fs::path> kept =
      base::SetAsideAs(file, SaveManager::GetBackupPath(target), &why);
  if (!kept) throw std::runtime_error(why);
  AppBootstrapLog()->info("kept {} as {}", file.string(), kept->string());
}

}  // namespace

void AppBootstrap::InstallSaveStore() {
  SaveManager::SetDefinitionFinder(
      [](std::string_view name) { return GameSession::FindDefinition(name); });
  SaveManager::SetStatisticsSource([] { return SceneLoader::State().LevelStatistics; });
  SaveManager::SetLevelIdSource([] {
    const platform::engine::Ref<OnlineLevelSession> session = OnlineLevelSession::Instance();
    return session ? session->LevelId() : 0;
  });
  SaveManager::InstallRecordHooks();
  CloudUpload::SetUploader([] {
    return CloudProfileService::Instance().Upload().ThenConvert(
        [](const HttpResponse&) { return CloudUploadResult::Uploaded; });
  });
}

void AppBootstrap::MigrateLegacyFiles() {
  try {
    const fs::path data = SaveManager::DataPath();
    // Per relative path, the legacy files in folder order.
    std::map<fs::path, std::vector<Candidate>> byPath;
    for (const fs::path& folder : SaveManager::LegacyFolders()) {
      for (const fs::path& file : FilesUnder(folder)) {
        byPath[file.lexically_relative(folder)].push_back({file, fs::last_write_time(file)});
      }
    }
    if (byPath.empty()) return;
    AppBootstrapLog()->info("moving the files of {} earlier paths into {}", byPath.size(),
                            data.string());
    for (auto& [relative, legacy] : byPath) {
      const fs::path target = data / relative;
      std::vector<Candidate> all;
      std::error_code missing;
      if (fs::is_regular_file(target, missing))
        all.push_back({target, fs::last_write_time(target)});
      all.insert(all.end(), legacy.begin(), legacy.end());
      // Newest first; on a tie the file in place, then the folders' order.
      std::stable_sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        return a.written > b.written;
      });
      std::string why;
      if (!base::CreateOwnerOnlyDirectories(target.parent_path(), &why)) {
        throw std::runtime_error(why);
      }
      // The others first (the file in place too, when it is older), newest first, so that the
      // path never holds a file that is not the newest and no file is ever overwritten.
      for (std::size_t i = 1; i < all.size(); ++i) Keep(all[i].file, target);
      if (all.front().file != target) fs::rename(all.front().file, target);
    }
    for (const fs::path& folder : SaveManager::LegacyFolders()) {
      if (fs::exists(folder)) fs::remove_all(folder);
    }
  } catch (const std::exception& e) {
    AppBootstrapLog()->error("the files of earlier versions could not all be moved");
    AppBootstrapLog()->error("{}", e.what());
  }
}

namespace {

// The named loggers write into this engine's log while it runs, and to standard error again
// once it has gone (the next engine, in tests, starts from the plain set-up).
struct LogRouting {
  std::shared_ptr<EngineLogTarget> target;
  ~LogRouting() {
    if (target) base::StopRoutingLoggers(target);
  }
};

struct BootState {
  Promise<> sdkReady = nullptr;
  base::Subscription unhandled;
  LogRouting logging;
};

BootState& Boot() { return platform::engine::EngineLocal<BootState>::Get(); }

}  // namespace

Promise<> AppBootstrap::SdkReadyPromise() { return Boot().sdkReady; }

void AppBootstrap::Run() {
  // The profile items' catalogue comes first: every picture shown beside a name is looked up in
  // it. A missing catalogue leaves the pictures as they are drawn; the start goes on.
  try {
    OnlineDataCache::LoadCatalog();
  } catch (const std::exception& e) {
    AppBootstrapLog()->error("the profile item catalogue did not load: {}", e.what());
  }
  try {
    Promise<> ready;
    Boot().sdkReady = ready;
    ready.Then([] { OnSdkReady(); }).Catch([](const std::exception_ptr& e) {
      ReportStartupError(e);
    });
    QuorvelSdkReceiver::EnsureCreated();
    QuorvelSdkReceiver::SetStartupPromise(ready);
    InitPublisherSdk();
    // Located before the chain existed: the receiver found no promise to resolve.
    if (QuorvelSdkReceiver::IsLocated() && ready.Status() == PromiseStatus::Pending) {
      ready.Resolve();
    }
  } catch (...) {
    ReportStartupError(std::current_exception());
  }
}

void AppBootstrap::InitPublisherSdk() {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  sdk.SetLoginCallback(&QuorvelSdkLogin::OnLoginResult);
  sdk.Init();
  sdk.SetLogoutCallback(&QuorvelSdkLogin::OnLogoutMessage);
  sdk.SetQuitCallback(&QuorvelSdkLogin::OnQuitMessage);
}

void AppBootstrap::OnSdkReady() {
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  sdk.SetRegionCode(sdk.GetDeviceValue(SdkDeviceKey::channelType));
  StartServices();
}

void AppBootstrap::StartServices() {
  if (PlatformHelpers::IsOverseas()) ApplyAnalyticsSettings();
  const platform::engine::Ref<OnlineService> online = OnlineService::Instance();
  online->EnsureStarted();
  // The remote configuration for the player's region, now that the SDK has told the region: it
  // lives for the process and fetches once.
  RemoteSettings::Instance();
  CampaignManager::InstallSession();
  // The waits of the services (the campaign's retry after a moved slot) tick on the engine's
  // frames in real time; without a scheduler a wait could not even be made.
  WaitTimerUpdater::Install();
  Boot().unhandled = Promise<>::UnhandledError().Subscribe(
      [](const PromiseSender&, const UnhandledErrorArgs& args) {
        LogUnhandledError(args.Exception);
      });
  ConfigureLogging();
  // The ad SDK's stand-in: no real ads in this game; it needs no application id or key.
  AdService::Initialize(std::make_shared<ScriptedAdClient>(), "", "");
  MigrateLegacyFiles();
  SaveProfile::SetCurrent(SaveManager::LoadProfile());
  CounterRecord::SetCurrent(SaveManager::LoadCounterRecord());
  online->RestoreSession();
  DisplayOptions::ApplyAntiAliasing(DisplayOptions::AntiAliasingOn());
  AppBootstrapLog()->info("services started");
}

void AppBootstrap::ApplyAnalyticsSettings() {
  using platform::engine::EngineAnalytics;
  EngineAnalytics::SetEnabled(false);
  EngineAnalytics::SetDeviceStatsEnabled(false);
  EngineAnalytics::SetInitializeOnStartup(false);
  EngineAnalytics::SetLimitUserTracking(true);
}

void AppBootstrap::ConfigureLogging() {
  LogRouting& routing = Boot().logging;
  if (routing.target) return;  // once per running game
  routing.target = std::make_shared<EngineLogTarget>(std::string(EngineLogTarget::kDefaultName));
  // Information and above; trace and debug lines are dropped.
  routing.target->set_level(spdlog::level::info);
  base::RouteLoggersTo(routing.target, EngineLogTarget::kEngineLoggerName);
}

void AppBootstrap::SetCursor() { DisplayOptions::ApplyStoredCursor(); }

void AppBootstrap::ReportStartupError(const std::exception_ptr& error) {
  std::string message = "unknown error";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  AppBootstrapLog()->error("start-up failed: {}", message);
  platform::engine::Debug::LogException(error);
  GlobalPopupArgs args;
  args.Message = std::string(kStartupErrorText) + message;
  args.FirstButtonText = "OK";
  args.ShowFirstButton = true;
  try {
    GlobalPopup::Show(args);
  } catch (const std::exception& e) {
    AppBootstrapLog()->error("the start-up error cannot be shown: {}", e.what());
  }
}

void AppBootstrap::LogUnhandledError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    if (e.IsNetworkError) return;
    // The response text may hold what a log must not: the status and the message only.
    AppBootstrapLog()->error("an unhandled request failure: status {}, {}", e.StatusCode, e.what());
  } catch (...) {
    platform::engine::Debug::LogException(error);
  }
}

}  // namespace frontend
