#pragma once

// AppBootstrap: the start-up sequence's static steps, run once at start. Run first loads the
// profile items' catalogue (OnlineDataCache::LoadCatalog; a missing one is logged and the start
// goes on), then initialises the account SDK and, once the SDK has located the player (its region
// is then known), starts the front end's services in a fixed order: the engine's analytics switched
// off (overseas only), the online service, the scheduler that ticks the services' waits
// (WaitTimerUpdater), the log of unhandled promise errors, the named loggers routed into the
// engine log, the ad service, the move of earlier versions' files, the profile and the counter
// record, the stored online session, and the stored anti-aliasing choice. A failure on
// the way is logged and shown in a popup. SetCursor, run at start beside Run, shows the stored
// cursor. The start scene's BootScreen runs meanwhile and waits for the same located message.
//
//   AppBootstrap::InstallSaveStore();
//   AppBootstrap::Run();                   // services start once the SDK has located the player
//
// MigrateLegacyFiles moves the files that earlier versions kept in their own folders
// (SaveManager::LegacyFolders) to the same relative paths under the persistent data path.
//
// InstallSaveStore fills the store's seams for the whole process: a loaded named save's campaign
// is bound to the session's definition of its name, a saved game keeps the statistics of the
// level that just ended, the kind-3 slot information is the online level's, the profile saves
// through the store and the unlock record loads from it; the cloud upload goes through
// CloudProfileService. Calling it again changes nothing.
//
// No file is lost: when a relative path is held by several legacy folders, or by a legacy
// folder and the data path already, the file written last (by last-write time; on a tie the one
// already in place, then the first legacy folder's) ends up at the path, and each of the others
// is kept beside it under the path's backup name (SaveManager::GetBackupPath): the newest of
// them at the plain name when that is free, the rest numbered ("<stem>_backup<ext>.2", ...).
// A file in place is backed up before another takes its place. Every step is a rename; the
// legacy folders are deleted only once every file has moved. An error is logged and ends the
// migration where it is: what has not moved stays in the legacy folders for the next start.
//
// Main thread only.

#include <exception>
#include <string_view>

#include "frontend/util/promise.h"

namespace frontend {

class AppBootstrap {
 public:
  static constexpr std::string_view kStartupErrorText = "The game could not start: ";

  static void InstallSaveStore();
  static void MigrateLegacyFiles();

  // Once per process (per running engine): makes SdkReadyPromise, chains the services' start on
  // it, initialises the SDK and resolves the promise itself when the SDK located the player
  // before the chain existed; otherwise the SDK's located message resolves it.
  static void Run();
  // Resolved when the SDK has located the player (none before Run).
  static Promise<> SdkReadyPromise();
  static void InitPublisherSdk();
  static void OnSdkReady();
  static void StartServices();
  static void ReportStartupError(const std::exception_ptr& error);
  static void ApplyAnalyticsSettings();
  // Every named logger but the engine's own writes its information, warning and error lines
  // into the engine log (EngineLogTarget), in place of standard error.
  static void ConfigureLogging();
  // The cursor the settings chose (DisplayOptions): the game's image unless the system's.
  static void SetCursor();
  // Unhandled promise errors: a network failure is dropped, another request failure is logged
  // with its response text, anything else as an exception.
  static void LogUnhandledError(const std::exception_ptr& error);
};

}  // namespace frontend
