#pragma once

// AppBootstrap: the start-up sequence's static steps, run once at start before the profile is
// loaded: the save-file store's seams, then the move of the files that earlier versions kept in
// their own folders (SaveManager::LegacyFolders) to the same relative paths under the persistent
// data path.
//
//   AppBootstrap::InstallSaveStore();
//   AppBootstrap::MigrateLegacyFiles();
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

namespace frontend {

class AppBootstrap {
 public:
  static void InstallSaveStore();
  static void MigrateLegacyFiles();
};

}  // namespace frontend
