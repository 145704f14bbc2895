#pragma once

// SaveManager: the save-file store, the front end's only writer and reader of files under the
// persistent data path. It decides where each record lives (per online user, per server, or
// for everyone), writes every file through SaveFiles (a whole new file renamed into place, the
// previous good one kept as the backup) and reads it back with the backup fallback. No file
// error reaches the caller: it is logged, and the caller gets nothing, a fresh record or a
// refused save.
//
//   SaveManager::SaveProfileRecord(SaveProfile::Current());
//   SaveProfile profile = SaveManager::LoadProfile();           // a new one on a first run
//   SaveManager::SaveSlotInfo(info);                            // by info.SlotKind, 0 to 3
//   std::optional<SlotInfo> level = SaveManager::LoadSlotInfo(3);
//
// Where the files are (P = Application::persistentDataPath(), U = "user_" + the online user id,
// S = the server address made a file name by SanitizeFileName); every path is computed anew on
// each call from the user and server current then:
//   P/online/user.sav                     the signed-in online user, sealed (below)
//   P/U/profile.sav, P/U/unlocks.sav      the profile and the unlock record
//   P/U/saves/<name>.sav                  named saves
//   P/U/records/slot_free.rec, slot_challenge.rec, slot_secondary.rec
//                                         slot information of kinds 0, 1 and 2
//   P/U/records/level_<id>.rec            slot information of kind 3: one per online level
//   P/U/records/challenge_result.rec      the challenge result waiting to be posted
//   P/slots/S/<id>/slot_<n>.sav           slot saves (their campaign left out)
//   P/server_<hash>/U/counters.json       the counter record, as JSON
//   P/legacy/...                          files of earlier versions, moved out at start-up
// Beside each record file its backup ("<stem>_backup<ext>") and any damaged copies set aside
// ("<stem>.damaged", "<stem>.damaged.2", ...). Files are owner-only (0600), folders too (0700).
//
// The signed-in user's record holds credentials (the session token, the password digest): it is
// sealed at rest, file and backup alike (base::SealedBox, AES-256-GCM), with the key
// "online-login" that the engine's sealing keys keep outside the data path (the desktop's
// secret service, else a key file: EngineConfig::keyFolder). A record kept in the clear by an
// earlier version still reads, and is sealed at once. Without a key the record is not saved at
// all (logged), never in the clear; a record sealed with a key that is not here now is a file
// that could not be read (below), not damage.
//
// A file that exists but could not be read (an I/O error, out of descriptors) leaves the store
// knowing nothing of it: its load gives nothing or a fresh record, and every save to it is then
// refused (logged) until a later load of it reads, so that a fresh record never replaces a good
// file that was merely unreadable for a moment. Deleting a record deletes its backup too, so
// that a deleted record does not come back through the backup fallback.
//
// Seams, installed at start-up by AppBootstrap::InstallSaveStore (each may be empty):
// the campaign definitions of the game session (to bind a loaded named save's campaign), the
// running level's statistics (stored by SaveSaveGame) and the online level session's level id
// (the kind-3 slot information). The cloud upload is CloudUpload's. InstallRecordHooks makes the
// store the profile's saver and the unlock record's loader.
//
// Main thread only; the state belongs to the running engine.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "base/date_time.h"
#include "frontend/app/cloud_upload.h"
#include "frontend/core/counter_record.h"
#include "frontend/core/online_login_record.h"
#include "frontend/core/platform_service.h"
#include "frontend/core/profile_bundle.h"
#include "frontend/core/save_game.h"
#include "frontend/core/save_profile.h"
#include "frontend/core/slot_info.h"
#include "frontend/core/suspended_level_record.h"
#include "frontend/core/unlock_record.h"
#include "frontend/util/promise.h"
#include "simulation/campaign/campaign_definition.h"
#include "simulation/model/level_statistics.h"

namespace frontend {

// A save whose file was not written (a full disk, a file that could not be read at its load):
// what SaveSlot's promise rejects with, so that nothing is uploaded after it and the player is
// told that the progress is not kept on this device.
class SaveWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SaveManager {
 public:
  using Path = std::filesystem::path;

  // ---- Fixed texts: folders, names and extensions (part of where saves are found) ----
  static constexpr std::string_view kUserFolderPrefix = "user_";
  static constexpr std::string_view kSaveFolder = "saves";
  static constexpr std::string_view kRecordFolder = "records";
  static constexpr std::string_view kSlotRoot = "slots";
  static constexpr std::string_view kServerFolderPrefix = "server_";
  static constexpr const char* kOnlineFolder = "online";
  static constexpr const char* kOnlineUserFile = "user.sav";
  static constexpr std::string_view kLegacyFolder = "legacy";
  static constexpr std::string_view kSaveExtension = ".sav";
  static constexpr std::string_view kRecordExtension = ".rec";
  static constexpr std::string_view kProfileName = "profile";
  static constexpr std::string_view kUnlockName = "unlocks";
  static constexpr std::string_view kSlotPrefix = "slot_";
  static constexpr std::string_view kSlotInfoNames[3] = {"slot_free", "slot_challenge",
                                                         "slot_secondary"};
  static constexpr std::string_view kLevelSlotInfoPrefix = "level_";
  static constexpr std::string_view kPendingChallengeName = "challenge_result";
  static constexpr std::string_view kCounterName = "counters";
  static constexpr std::string_view kCounterExtension = ".json";
  // The folder name of the slot saves when no server address is set.
  static constexpr std::string_view kNoServerName = "no-server";
  // The three fixed save names: the two campaigns' and the campaign challenge's.
  static constexpr std::string_view kSaveNameA = PlatformService::kCampaignNames[0];
  static constexpr std::string_view kSaveNameB = PlatformService::kCampaignNames[1];
  static constexpr std::string_view kSaveNameC = "challenge";
  // The folders under kLegacyFolder where earlier versions kept their files; the start-up
  // migration moves what they hold to the same relative paths under the data path.
  static constexpr std::string_view kLegacyFolderNames[6] = {"saves", "profile", "records",
                                                             "slots", "online",  "documents"};

  // ---- Folders and paths (computed per call) ----
  static Path DataPath();
  // kUserFolderPrefix + the online user id (0 when signed out or without an online service).
  static std::string UserFolderName();
  static Path ProfileFolder();
  static Path ProfilePath();
  static Path UnlockFolder() { return ProfileFolder(); }
  static Path UnlockPath();
  static Path SaveFolder();
  static Path RecordFolder();
  // Throws std::invalid_argument when the server address gives no safe folder name.
  static Path SlotFolder();
  static Path ServerFolder();
  static Path CounterFilePath();
  static Path OnlineUserPath();
  static Path PendingChallengePath();
  static Path LegacyFolder();
  static std::vector<Path> LegacyFolders();

  // The path with "_backup" before the file name's last '.'; std::out_of_range when the file
  // name has no '.'.
  static Path GetBackupPath(const Path& file);
  // The server address as one folder name: "http://" and "https://" removed, every character
  // outside [A-Za-z0-9._-] replaced by '_', and the empty address kNoServerName. Throws
  // std::invalid_argument for a name that holds ".." or is only dots.
  static std::string SanitizeFileName(std::string_view address);
  // A 32-bit hash of the server address (FNV-1a), stable across runs and builds.
  static uint32_t ServerHash(std::string_view address);

  static Path GetSavePath(std::string_view name);
  static bool SaveExists(std::string_view name);
  static bool SaveExistsA() { return SaveExists(kSaveNameA); }
  static bool SaveExistsB() { return SaveExists(kSaveNameB); }
  static bool SaveExistsC() { return SaveExists(kSaveNameC); }
  static Path GetSlotPath(int32_t slot);
  static bool SlotExists(int32_t slot);
  // Kinds 0, 1, 2: their fixed files; 3: the current online level's. Any other kind throws
  // std::out_of_range naming it, from every operation on slot information.
  static Path GetSlotInfoPath(int32_t kind);
  static bool SlotFileExists(int32_t kind);

  // ---- Saves: each logs its errors and says whether the file was written ----
  // Stores the running level's statistics (the seam; none without one) and now (UTC) in the
  // game, then writes it.
  static bool SaveSaveGame(SaveGame& game, std::string_view name);
  // Writes the game as it is, its saved time and statistics kept: a copy brought back from the
  // cloud.
  static bool StoreSaveGame(const SaveGame& game, std::string_view name);
  // Writes the game without its campaign (the game itself keeps it). Signed in and with
  // `upload`: the cloud upload's promise; otherwise one resolved with NotSignedIn. When the file
  // was not written, nothing is uploaded: the promise is rejected with SaveWriteError.
  static Promise<CloudUploadResult> SaveSlot(const SaveGame& game, int32_t slot, bool upload);
  static bool SaveProfileRecord(const SaveProfile& profile);
  static bool SaveUnlockRecord(const UnlockRecord& record);
  static bool SaveOnlineUser(const OnlineLoginRecord& user);
  static bool SaveSuspendedLevel(const SuspendedLevelRecord& result);
  // To the file of the record's own kind.
  static bool SaveSlotInfo(const SlotInfo& info);
  static bool SaveJsonFile(const CounterRecord& record);
  // The bundle's bytes as they are uploaded (the bundle record, uncompressed).
  static std::vector<uint8_t> ProfileToBytes(const ProfileBundle& bundle);

  // ---- Loads ----
  // Null when there is none, when it cannot be read, or when its campaign names a definition
  // that the game session has not loaded (the file is left as it is).
  static std::optional<SaveGame> LoadSaveGame(std::string_view name);
  // Never empty: a new game when none can be read; the level progress always present.
  static SaveGame LoadSlot(int32_t slot);
  static SaveProfile LoadProfile();
  static UnlockRecord LoadUnlockRecord();
  static std::optional<OnlineLoginRecord> LoadOnlineUser();
  static std::optional<SuspendedLevelRecord> LoadSuspendedLevel();
  // Null also when the record was written by another build (logged; the file is left).
  static std::optional<SlotInfo> LoadSlotInfo(int32_t kind);
  static CounterRecord LoadCounterRecord();
  // The profile bundle of the local files: the time; the current profile; every readable named
  // save with its name; every readable slot save (without its level progress) with its slot
  // number; the slot information of kinds 0, 1 and 2 that exists and reads; the unlock record.
  static ProfileBundle CollectProfileBundle(base::DateTime time);

  // ---- Deletes: the file and its backup ----
  static void DeleteSave(std::string_view name);
  static void DeleteSuspendedLevel();
  static void DeleteSaveDirectory();
  static void DeleteSlotDirectory();
  static void DeleteLegacyDirectory();
  static void DeleteProfile();
  static void DeleteUnlockRecord();
  // Deletes the kind's file; signed in, then starts a cloud upload.
  static void DeleteSlotInfo(int32_t kind);

  // ---- Seams ----
  using DefinitionFinder =
      std::function<std::shared_ptr<const simulation::CampaignDefinition>(std::string_view name)>;
  using StatisticsSource = std::function<std::shared_ptr<simulation::LevelStatistics>()>;
  using LevelIdSource = std::function<int32_t()>;
  static void SetDefinitionFinder(DefinitionFinder finder);
  static void SetStatisticsSource(StatisticsSource source);
  static void SetLevelIdSource(LevelIdSource source);
  // SaveProfile::SetSaver(SaveProfileRecord) and UnlockRecord::SetLoader(LoadUnlockRecord).
  static void InstallRecordHooks();
};

}  // namespace frontend
