/*
 * Stores the player's records as files under the application's persistent data path and reads them
 * back. A save serialises its record and hands the bytes to Write, a load goes through Read, and
 * both work on a path built anew from the current user and server. Read and Write share a set of
 * files whose last load failed to read them, which keeps a default record from replacing content
 * that may still be recoverable. Failures inside these operations are logged and turned into
 * false, an empty optional or a default record. The sources of definitions, statistics and level
 * ids are installed from outside.
 */
#include "frontend/app/save_manager.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <exception>
#include <set>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/atomic_file.h"
#include "base/logging.h"
#include "base/sealing/sealed_box.h"
#include "base/sealing/sealing_keys.h"
#include "frontend/app/build_config.h"
#include "frontend/app/online_service.h"
#include "frontend/core/profile_upload.h"
#include "frontend/core/save_files.h"
#include "frontend/core/save_record_serializer.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/engine_local.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;
using LoadOutcome = SaveFiles::LoadOutcome;
using simulation::BinaryReader;
using simulation::BinaryWriter;

base::LoggerPtr SaveManagerLog() { return base::GetLogger("SaveManager"); }

struct Seams {
  SaveManager::DefinitionFinder definitions;
  SaveManager::StatisticsSource statistics;
  SaveManager::LevelIdSource levelId;
};

// One instance for the whole process, made on first use. An entry that was not installed is an
// empty function, so callers test it before calling.
Seams& Installed() {
  static Seams seams;
  return seams;
}

// The files whose last load could not read them: saves to them are refused until a load reads.
struct StoreState {
  // Keyed by the path as it is spelled, not by the file on disk. Loading, saving and deleting a
  // record must therefore take the path from the same function, or the mark is not found.
  std::set<fs::path> unread;
};

StoreState& SaveManagerLocals() { return platform::engine::EngineLocal<StoreState>::Get(); }

// The online service may be gone while the application quits: signed out, no server.
int32_t UserId() {
  // Asked anew for each path, so signing in or out moves the user's folders at once. Without a
  // service the id is 0, and records go to the folder of user 0.
  const auto service = OnlineService::Instance();
  return service ? service->UserId() : 0;
}
std::string ServerAddress() {
  const auto service = OnlineService::Instance();
  // An empty address leads SanitizeFileName to kNoServerName, so slot saves still have a folder
  // when there is no service.
  return service ? service->GetBaseUrl() : std::string();
}
base::DateTime SaveUtcNow() {
  const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count();
  return base::DateTime::FromUnixMilliseconds(milliseconds);
}

bool IsLoggedIn() {
  const auto service = OnlineService::Instance();
  return service && service->IsLoggedIn();
}

fs::path Named(const fs::path& folder, std::string_view name, std::string_view extension) {
  // The extension is appended as text because replace_extension would cut a name at its last dot:
  // "run.2" would lose its ".2".
  std::string file(name);
  file += extension;
  return folder / file;
}

// The failure of one operation: its fixed text, then the exception.
void LogFailure(std::string_view what, const std::exception& e) {
  // The text is passed as an argument, not as the format, so braces in a file name or an exception
  // message are printed as they are.
  SaveManagerLog()->error("{}", what);
  SaveManagerLog()->error("{}", e.what());
}

void MakeFolder(const fs::path& folder) {
  std::string error;
  // The error is thrown so that it ends up in the caller's catch block, like a failure of the
  // write itself.
  if (!base::CreateOwnerOnlyDirectories(folder, &error)) throw std::runtime_error(error);
}

// Writes a record file with its backup, unless the store could not read it at its last load.
template <typename Reader>
void Write(const fs::path& file, std::span<const uint8_t> bytes, Reader check,
           const base::AtomicWriteOptions& options = {},
           const SaveFiles::BackupFormFn& backupForm = nullptr) {
  // A file that was never loaded is not in the set and may be written. For one that is, the
  // exception reaches the catch block of the save function, which reports the save as failed.
  if (SaveManagerLocals().unread.contains(file)) {
    throw std::runtime_error(file.string() +
                             " could not be read when it was loaded; it is kept as it is, and "
                             "this save is not written");
  }
  // Made only after the refusal above, so a refused save changes nothing on disk.
  MakeFolder(file.parent_path());
  SaveFiles::Save(file, bytes, check, options, backupForm);
}

// Reads a record file with the backup fallback, noting whether the store knows its content.
template <typename Reader>
auto Read(const fs::path& file, Reader reader) {
  LoadOutcome outcome = LoadOutcome::NoRecord;
  // When Load throws, neither branch below runs and the file keeps the mark it had.
  auto record = SaveFiles::Load(file, reader, &outcome);
  // NoRecord takes the other branch: a file that does not exist has nothing to protect, so a first
  // save to it is allowed.
  if (outcome == LoadOutcome::CouldNotRead) {
    SaveManagerLocals().unread.insert(file);
  } else {
    SaveManagerLocals().unread.erase(file);
  }
  return record;
}

// Deletes a record file and its backup (a kept backup would bring the record back).
void DeleteRecordFile(const fs::path& file) {
  // Removing a file that is not there is no error, so deleting a missing record, or one without a
  // backup, is quiet. Other errors throw, and the mark below then stays.
  fs::remove(file);
  fs::remove(SaveFiles::GetBackupPath(file));
  // With the record gone there is nothing left to protect; without this line the next save to the
  // path would still be refused.
  SaveManagerLocals().unread.erase(file);
}

void DeleteFolder(const fs::path& folder) {
  if (!fs::exists(folder)) return;
  fs::remove_all(folder);
  // Whatever was unreadable there is gone with it.
  std::erase_if(SaveManagerLocals().unread, [&](const fs::path& file) {
    // Compares whole path components, not characters: for the folder "a/1" the file "a/1/x"
    // matches to the folder's end, while "a/10/x" stops at "10" and keeps its mark.
    const auto [end, _] = std::mismatch(folder.begin(), folder.end(), file.begin(), file.end());
    return end == folder.end();
  });
}

// Kinds 0 to 2 index kSlotInfoNames and 3 stands for the current level's file, so this check must
// come before the array is used.
void CheckKind(int32_t kind) {
  if (kind < 0 || kind > 3) {
    throw std::out_of_range("slot information kind " + std::to_string(kind) +
                            " is not one of 0, 1, 2 and 3");
  }
}

// The login record is sealed at rest with this key (base::SealingKeys, through the engine) and
// this purpose bound into the seal.
constexpr std::string_view kLoginKeyName = "online-login";
// Sealing and opening must use the same purpose and key name. Changing either constant would leave
// login records that are already on disk unopenable.
constexpr std::string_view kLoginSealPurpose = "online login record";

// The login record's bytes sealed; throws when there is no key to seal them with (the record is
// then not saved at all, never in the clear).
std::vector<uint8_t> SealLoginRecord(std::span<const uint8_t> plain) {
  std::string why;
  const std::optional<base::SealingKey> key =
      platform::engine::Engine::current().sealingKeys().ForSealing(kLoginKeyName, &why);
  if (!key) {
    throw std::runtime_error("there is no key to seal the online user with, so it is not saved: " +
                             why);
  }
  return base::SealedBox::Seal(plain, *key, kLoginSealPurpose);
}

// The login record from its file's bytes: sealed, or in the clear as the versions before the
// seal wrote it (`plain` is then set). A seal whose key is not here now is not damage.
OnlineLoginRecord ReadLoginRecord(BinaryReader& reader, bool* plain) {
  // Takes the whole rest of the file, since a seal covers the record as one block and cannot be
  // read field by field.
  const std::span<const uint8_t> bytes = reader.ReadBytes(reader.Remaining());
  if (!base::SealedBox::IsSealed(bytes)) {
    BinaryReader clear(bytes);
    OnlineLoginRecord record = SaveRecordSerializer::ReadOnlineUser(clear);
    // Set only once the record has been read, so a damaged clear record throws without asking for
    // a new seal.
    if (plain != nullptr) *plain = true;
    return record;
  }
  // The seal names its own key, and that id is looked up below. A record sealed with an earlier
  // key thus opens as long as that key is still held.
  const std::optional<base::SealingKey::Id> id = base::SealedBox::KeyIdOf(bytes);
  if (!id) throw std::runtime_error("the sealed online user is cut short");
  std::string why;
  const std::optional<base::SealingKey> key =
      platform::engine::Engine::current().sealingKeys().ForOpening(kLoginKeyName, *id, &why);
  if (!key) {
    // A separate exception type keeps a missing key apart from the runtime errors around it, which
    // stand for a record that is cut short or does not open.
    throw SaveFiles::UnreadableNow("the online user is sealed with a key that is not here now: " +
                                   why);
  }
  std::optional<std::vector<uint8_t>> opened =
      base::SealedBox::Open(bytes, *key, kLoginSealPurpose, &why);
  if (!opened) throw std::runtime_error("the sealed online user does not open: " + why);
  // The opened bytes are the login record in the clear, so they are wiped on both ways out, after
  // a good read and when the reader throws.
  try {
    BinaryReader clear(*opened);
    OnlineLoginRecord record = SaveRecordSerializer::ReadOnlineUser(clear);
    base::SealedBox::Wipe(*opened);
    return record;
  } catch (...) {
    base::SealedBox::Wipe(*opened);
    throw;
  }
}

// This record is JSON text rather than the binary format of the others. The view carries its
// length, so the bytes need no terminating zero.
CounterRecord ReadCounterRecord(BinaryReader& reader) {
  const std::span<const uint8_t> bytes = reader.ReadBytes(reader.Remaining());
  return CounterRecord::FromJson(
      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The record files of a folder whose names end in the extension and start with the prefix,
// backups left out, sorted by name.
std::vector<fs::path> RecordFilesIn(const fs::path& folder, std::string_view prefix,
                                    std::string_view extension) {
  std::vector<fs::path> files;
  // The iterator throws when the folder does not exist, which is why the callers test for it
  // first.
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (!entry.is_regular_file() || entry.path().extension() != extension ||
        !name.starts_with(prefix) || name.find(SaveFiles::BackupInsert) != std::string::npos) {
      continue;
    }
    files.push_back(entry.path());
  }
  // Directory order is unspecified, so sorting makes the result repeatable. It goes by text, not
  // by number: with one prefix, "_10" comes before "_2".
  std::sort(files.begin(), files.end());
  return files;
}

// The whole text after the last underscore must be a number: "a_12" gives 12, while "a_", "a_1x"
// and "a12" give nothing. A number too large for int32_t gives nothing either.
std::optional<int32_t> SlotNumberOf(const fs::path& file) {
  const std::string stem = file.stem().string();
  const std::size_t underscore = stem.rfind('_');
  if (underscore == std::string::npos) return std::nullopt;
  const char* first = stem.data() + underscore + 1;
  const char* last = stem.data() + stem.size();
  int32_t number = 0;
  const auto [end, error] = std::from_chars(first, last, number);
  if (first == last || error != std::errc() || end != last) return std::nullopt;
  return number;
}

}  // namespace

// ---- Folders and paths ----

fs::path SaveManager::DataPath() {
  return fs::path(platform::engine::Application::persistentDataPath());
}

std::string SaveManager::UserFolderName() {
  return std::string(kUserFolderPrefix) + std::to_string(UserId());
}

fs::path SaveManager::ProfileFolder() { return DataPath() / UserFolderName(); }
fs::path SaveManager::ProfilePath() { return Named(ProfileFolder(), kProfileName, kSaveExtension); }
fs::path SaveManager::UnlockPath() { return Named(UnlockFolder(), kUnlockName, kSaveExtension); }
fs::path SaveManager::SaveFolder() { return ProfileFolder() / kSaveFolder; }
fs::path SaveManager::RecordFolder() { return ProfileFolder() / kRecordFolder; }

fs::path SaveManager::SlotFolder() {
  const fs::path data = DataPath();
  // Server and user both take part in the path, so two accounts do not share slot files. It is
  // normalised before the comparison because a path with ".." in it could begin with the data path
  // and still lead out of it.
  const fs::path folder =
      (data / kSlotRoot / SanitizeFileName(ServerAddress()) / std::to_string(UserId()))
          .lexically_normal();
  // The name is made safe above; this is the last word on where slot saves may go.
  const auto [end, _] = std::mismatch(data.begin(), data.end(), folder.begin(), folder.end());
  // Stopping before the end of the data path means that some component of it differs or is missing
  // in the folder.
  if (end != data.end()) {
    throw std::invalid_argument("the slot folder " + folder.string() +
                                " is not under the data path");
  }
  return folder;
}

fs::path SaveManager::ServerFolder() {
  // Eight hexadecimal digits and the terminating zero. The padding keeps the length fixed: a hash
  // of 0x2a is written as "0000002a".
  char hash[9];
  std::snprintf(hash, sizeof hash, "%08x", static_cast<unsigned>(ServerHash(ServerAddress())));
  return DataPath() / (std::string(kServerFolderPrefix) + hash) / UserFolderName();
}

fs::path SaveManager::CounterFilePath() {
  return Named(ServerFolder(), kCounterName, kCounterExtension);
}
fs::path SaveManager::OnlineUserPath() { return DataPath() / kOnlineFolder / kOnlineUserFile; }
fs::path SaveManager::PendingChallengePath() {
  return Named(RecordFolder(), kPendingChallengeName, kRecordExtension);
}
fs::path SaveManager::LegacyFolder() { return DataPath() / kLegacyFolder; }

std::vector<fs::path> SaveManager::LegacyFolders() {
  std::vector<fs::path> folders;
  for (std::string_view name : kLegacyFolderNames) folders.push_back(LegacyFolder() / name);
  return folders;
}

fs::path SaveManager::GetBackupPath(const fs::path& file) {
  // Looks at the file name alone, so a dot in a folder name does not count.
  if (file.filename().string().find('.') == std::string::npos) {
    throw std::out_of_range("the file name of " + file.string() + " has no '.'");
  }
  return SaveFiles::GetBackupPath(file);
}

std::string SaveManager::SanitizeFileName(std::string_view address) {
  std::string text(address);
  for (std::string_view scheme : {std::string_view("https://"), std::string_view("http://")}) {
    // Searches from the start again after each removal, so repeated schemes go too.
    for (std::size_t at; (at = text.find(scheme)) != std::string::npos;)
      text.erase(at, scheme.size());
  }
  // Reached for an empty address and for one that held nothing but a scheme. The fixed name is
  // returned without the checks below.
  if (text.empty()) return std::string(kNoServerName);
  for (char& c : text) {
    // Plain ASCII ranges keep the result independent of the locale. For example, "host:80/a"
    // becomes "host_80_a", and a non-ASCII character becomes one underscore for each of its bytes.
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
    if (!kept) c = '_';
  }
  // Dots are kept above, so names that mean a folder itself or its parent have to be refused here.
  // This also refuses a harmless-looking "a..b".
  if (text.find("..") != std::string::npos || text.find_first_not_of('.') == std::string::npos) {
    throw std::invalid_argument("the server address \"" + std::string(address) +
                                "\" gives no safe folder name");
  }
  return text;
}

// The 32-bit FNV-1a hash, with the multiplication wrapping modulo 2^32. The result names a folder
// on disk, so a change to the constants or to the order of the two steps would make existing
// counter records unreachable.
uint32_t SaveManager::ServerHash(std::string_view address) {
  uint32_t hash = 2166136261u;
  for (const char c : address) {
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise be
    // sign-extended and flip the upper 24 bits as well.
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

fs::path SaveManager::GetSavePath(std::string_view name) {
  return Named(SaveFolder(), name, kSaveExtension);
}

bool SaveManager::SaveExists(std::string_view name) { return fs::exists(GetSavePath(name)); }

fs::path SaveManager::GetSlotPath(int32_t slot) {
  return Named(SlotFolder(), std::string(kSlotPrefix) + std::to_string(slot), kSaveExtension);
}

bool SaveManager::SlotExists(int32_t slot) {
  try {
    // GetSlotPath throws when the server address gives no usable folder name. That case answers
    // false here, the same as a missing file.
    return fs::exists(GetSlotPath(slot));
  } catch (const std::exception& e) {
    LogFailure("cannot tell whether the slot save exists", e);
    return false;
  }
}

fs::path SaveManager::GetSlotInfoPath(int32_t kind) {
  CheckKind(kind);
  // Kinds 0 to 2 have one fixed file each. Kind 3 has one file per level, so its path follows the
  // level id at the time of the call, or 0 when no source is installed.
  if (kind < 3) return Named(RecordFolder(), kSlotInfoNames[kind], kRecordExtension);
  const LevelIdSource& levelId = Installed().levelId;
  return Named(RecordFolder(),
               std::string(kLevelSlotInfoPrefix) + std::to_string(levelId ? levelId() : 0),
               kRecordExtension);
}

bool SaveManager::SlotFileExists(int32_t kind) { return fs::exists(GetSlotInfoPath(kind)); }

// ---- Saves ----

bool SaveManager::SaveSaveGame(SaveGame& game, std::string_view name) {
  try {
    const StatisticsSource& statistics = Installed().statistics;
    // The statistics and the time are set on the caller's game and remain there even if the write
    // then fails. StoreSaveGame writes a game without touching them.
    game.levelStatistics = statistics ? statistics() : nullptr;
    game.savedAt = SaveUtcNow();
  } catch (const std::exception& e) {
    LogFailure("the save " + std::string(name) + " could not be written", e);
    return false;
  }
  return StoreSaveGame(game, name);
}

bool SaveManager::StoreSaveGame(const SaveGame& game, std::string_view name) {
  try {
    BinaryWriter writer;
    SaveRecordSerializer::WriteSaveGame(writer, game);
    Write(GetSavePath(name), writer.Bytes(), &SaveRecordSerializer::ReadSaveGame);
    return true;
  } catch (const std::exception& e) {
    LogFailure("the save " + std::string(name) + " could not be written", e);
    return false;
  }
}

Promise<CloudUploadResult> SaveManager::SaveSlot(const SaveGame& game, int32_t slot, bool upload) {
  try {
    // The file holds the game without its campaign; the caller's game keeps it.
    SaveGame withoutCampaign = game;
    // A slot file therefore needs no campaign definition when it is read, and LoadSlot has no
    // lookup like the one in LoadSaveGame.
    withoutCampaign.campaign = nullptr;
    BinaryWriter writer;
    SaveRecordSerializer::WriteSaveGame(writer, withoutCampaign);
    Write(GetSlotPath(slot), writer.Bytes(), &SaveRecordSerializer::ReadSaveGame);
  } catch (const std::exception& e) {
    const std::string what = "the slot save " + std::to_string(slot) + " could not be written";
    LogFailure(what, e);
    // The cloud would get the files as they were before this save: nothing is uploaded.
    return Promise<CloudUploadResult>::Rejected(
        std::make_exception_ptr(SaveWriteError(what + ": " + e.what())));
  }
  if (upload && IsLoggedIn()) return CloudUpload::Start();
  // NotSignedIn is also the answer when `upload` is false, so it does not prove that the player is
  // signed out. The file has been written in either case.
  return Promise<CloudUploadResult>::Resolved(CloudUploadResult::NotSignedIn);
}

bool SaveManager::SaveProfileRecord(const SaveProfile& profile) {
  try {
    BinaryWriter writer;
    SaveRecordSerializer::WriteProfile(writer, profile);
    Write(ProfilePath(), writer.Bytes(), &SaveRecordSerializer::ReadProfile);
    return true;
  } catch (const std::exception& e) {
    LogFailure("the profile could not be written", e);
    return false;
  }
}

bool SaveManager::SaveUnlockRecord(const UnlockRecord& record) {
  try {
    BinaryWriter writer;
    SaveRecordSerializer::WriteUnlockRecord(writer, record);
    Write(UnlockPath(), writer.Bytes(), &SaveRecordSerializer::ReadUnlockRecord);
    return true;
  } catch (const std::exception& e) {
    LogFailure("the unlock record could not be written", e);
    return false;
  }
}

bool SaveManager::SaveOnlineUser(const OnlineLoginRecord& user) {
  try {
    BinaryWriter writer;
    SaveRecordSerializer::WriteOnlineUser(writer, user);
    std::vector<uint8_t> plain = writer.TakeBytes();
    std::vector<uint8_t> sealed;
    // Sealing can throw for want of a key. The inner block wipes the clear bytes first and then
    // passes the failure on to the outer one, which logs it.
    try {
      sealed = SealLoginRecord(plain);
    } catch (...) {
      base::SealedBox::Wipe(plain);
      throw;
    }
    base::SealedBox::Wipe(plain);
    base::AtomicWriteOptions options;
    options.permissions = OnlineLoginRecord::FilePermissions;
    // The reader is wrapped because ReadLoginRecord takes a second argument. It is null here, as
    // nobody needs to know whether bytes that were just sealed were clear.
    Write(
        OnlineUserPath(), sealed,
        [](BinaryReader& reader) { return ReadLoginRecord(reader, nullptr); }, options,
        [](std::vector<uint8_t> previous) {
          // A record kept in the clear before is kept as the backup sealed.
          if (base::SealedBox::IsSealed(previous)) return previous;
          std::vector<uint8_t> resealed = SealLoginRecord(previous);
          base::SealedBox::Wipe(previous);
          return resealed;
        });
    return true;
  } catch (const std::exception& e) {
    LogFailure("the online user could not be saved", e);
    return false;
  }
}

bool SaveManager::SaveSuspendedLevel(const SuspendedLevelRecord& result) {
  try {
    BinaryWriter writer;
    SaveRecordSerializer::WriteSuspendedLevel(writer, result);
    Write(PendingChallengePath(), writer.Bytes(), &SaveRecordSerializer::ReadSuspendedLevel);
    return true;
  } catch (const std::exception& e) {
    LogFailure("the challenge result could not be written", e);
    return false;
  }
}

bool SaveManager::SaveSlotInfo(const SlotInfo& info) {
  // Outside the try block on purpose of the result: a kind outside 0 to 3 throws out_of_range to
  // the caller instead of returning false.
  const fs::path file = GetSlotInfoPath(info.SlotKind);
  try {
    BinaryWriter writer;
    SaveRecordSerializer::WriteSlotInfo(writer, info);
    Write(file, writer.Bytes(), &SaveRecordSerializer::ReadSlotInfo);
    return true;
  } catch (const std::exception& e) {
    LogFailure(
        "the slot information of kind " + std::to_string(info.SlotKind) + " could not be written",
        e);
    return false;
  }
}

bool SaveManager::SaveJsonFile(const CounterRecord& record) {
  try {
    const std::string text = record.ToJson();
    // The span only points into `text`, which lives until Write has returned.
    Write(CounterFilePath(), std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
          &ReadCounterRecord);
    return true;
  } catch (const std::exception& e) {
    LogFailure("the counter record could not be written", e);
    return false;
  }
}

std::vector<uint8_t> SaveManager::ProfileToBytes(const ProfileBundle& bundle) {
  return ProfileUpload::Pack(bundle);
}

// ---- Loads ----

std::optional<SaveGame> SaveManager::LoadSaveGame(std::string_view name) {
  try {
    std::optional<SaveGame> game = Read(GetSavePath(name), &SaveRecordSerializer::ReadSaveGame);
    // A missing save and a save without a campaign both end here; the lookup below concerns
    // campaign saves only.
    if (!game || !game->campaign) return game;
    const std::string& campaign = game->campaign->Name;
    const DefinitionFinder& definitions = Installed().definitions;
    auto definition = definitions ? definitions(campaign) : nullptr;
    if (!definition) {
      // Caught below, so the caller gets nothing. The file itself was read, so it is not marked as
      // unread and later saves to it are accepted.
      throw std::runtime_error("no campaign definition named \"" + campaign + "\" is loaded");
    }
    // The file identifies its campaign by name, and the definition is attached here after each
    // load.
    game->campaign->Definition = std::move(definition);
    SaveManagerLog()->info("the save {} plays the campaign {}", name, campaign);
    return game;
  } catch (const std::exception& e) {
    LogFailure("the save " + std::string(name) + " could not be loaded", e);
    return std::nullopt;
  }
}

SaveGame SaveManager::LoadSlot(int32_t slot) {
  std::optional<SaveGame> game;
  try {
    const fs::path file = GetSlotPath(slot);
    // Only logs. Read still runs, because a backup may hold the record although the main file is
    // gone.
    if (!fs::exists(file)) SaveManagerLog()->info("there is no slot save {}", slot);
    game = Read(file, &SaveRecordSerializer::ReadSaveGame);
  } catch (const std::exception& e) {
    LogFailure("the slot save " + std::to_string(slot) + " could not be loaded", e);
  }
  // The caller always gets a usable game with level progress present. A slot that failed to load
  // thus looks like an empty one; the log and the mark set by Read tell them apart.
  if (!game) game.emplace();
  if (!game->levelProgress) game->levelProgress.emplace();
  return std::move(*game);
}

SaveProfile SaveManager::LoadProfile() {
  try {
    if (auto profile = Read(ProfilePath(), &SaveRecordSerializer::ReadProfile)) {
      return std::move(*profile);
    }
  } catch (const std::exception& e) {
    LogFailure("the profile could not be loaded", e);
  }
  // Missing and unreadable profiles both give the default. For a file that could not be read,
  // Write refuses to put this default over it.
  return SaveProfile();
}

UnlockRecord SaveManager::LoadUnlockRecord() {
  try {
    if (auto record = Read(UnlockPath(), &SaveRecordSerializer::ReadUnlockRecord)) {
      return std::move(*record);
    }
  } catch (const std::exception& e) {
    LogFailure("the unlock record could not be loaded", e);
  }
  return UnlockRecord();
}

std::optional<OnlineLoginRecord> SaveManager::LoadOnlineUser() {
  try {
    bool plain = false;
    std::optional<OnlineLoginRecord> user = Read(OnlineUserPath(), [&plain](BinaryReader& reader) {
      return ReadLoginRecord(reader, &plain);
    });
    // Kept in the clear by a version before the seal: sealed now, not only at the next save.
    if (user && plain && SaveOnlineUser(*user)) {
      SaveManagerLog()->info("the online user was kept in the clear; it is sealed now");
    }
    // A failed attempt to seal the record has been logged by SaveOnlineUser and does not cost the
    // player the login: the record is returned regardless.
    return user;
  } catch (const std::exception& e) {
    LogFailure("the online user could not be read", e);
    return std::nullopt;
  }
}

std::optional<SuspendedLevelRecord> SaveManager::LoadSuspendedLevel() {
  try {
    return Read(PendingChallengePath(), &SaveRecordSerializer::ReadSuspendedLevel);
  } catch (const std::exception& e) {
    LogFailure("the challenge result could not be loaded", e);
    return std::nullopt;
  }
}

std::optional<SlotInfo> SaveManager::LoadSlotInfo(int32_t kind) {
  // As in SaveSlotInfo, an invalid kind throws to the caller.
  const fs::path file = GetSlotInfoPath(kind);
  try {
    if (!fs::exists(file)) SaveManagerLog()->info("there is no slot information of kind {}", kind);
    std::optional<SlotInfo> info = Read(file, &SaveRecordSerializer::ReadSlotInfo);
    // A replay recorded by another build is withheld, and the caller sees the same result as for a
    // missing record. The file stays on disk, and information without a replay is returned
    // whatever the build.
    if (info && info->Replay && info->Replay->BuildNumber != BuildConfig::BuildNumber()) {
      SaveManagerLog()->info("the slot information of kind {} is of build {}, this is build {}",
                             kind, info->Replay->BuildNumber, BuildConfig::BuildNumber());
      return std::nullopt;
    }
    return info;
  } catch (const std::exception& e) {
    LogFailure("the slot information of kind " + std::to_string(kind) + " could not be loaded", e);
    return std::nullopt;
  }
}

CounterRecord SaveManager::LoadCounterRecord() {
  try {
    if (auto record = Read(CounterFilePath(), &ReadCounterRecord)) return std::move(*record);
  } catch (const std::exception& e) {
    LogFailure("the counter record could not be loaded", e);
  }
  return CounterRecord();
}

ProfileBundle SaveManager::CollectProfileBundle(base::DateTime time) {
  ProfileBundle bundle;
  bundle.BundleTime = time;
  // Taken from memory, while the saves and slot records below come from their files. Progress not
  // yet saved to the profile file is therefore included.
  bundle.Profile = SaveProfile::Current();
  try {
    const fs::path folder = SaveFolder();
    if (fs::exists(folder)) {
      for (const fs::path& file : RecordFilesIn(folder, "", kSaveExtension)) {
        try {
          // Uses Read directly instead of LoadSaveGame, so a save whose campaign definition is not
          // loaded still goes into the bundle.
          if (auto game = Read(file, &SaveRecordSerializer::ReadSaveGame)) {
            // The game and its name are added together, after a successful read, so that index i
            // means the same save in both lists. The slot lists below keep the same rule.
            bundle.NamedSaves.push_back(std::move(*game));
            bundle.SaveNames.push_back(file.stem().string());
          }
        } catch (const std::exception& e) {
          LogFailure("the save " + file.string() + " is left out of the profile bundle", e);
        }
      }
    }
  } catch (const std::exception& e) {
    LogFailure("the named saves are left out of the profile bundle", e);
  }
  try {
    const fs::path folder = SlotFolder();
    if (fs::exists(folder)) {
      for (const fs::path& file : RecordFilesIn(folder, kSlotPrefix, kSaveExtension)) {
        // Checked before the file is read, since a slot save without a number could not be matched
        // with SlotNumbers.
        const std::optional<int32_t> number = SlotNumberOf(file);
        if (!number) {
          SaveManagerLog()->error("the slot save {} is left out of the profile bundle",
                                  file.string());
          SaveManagerLog()->error("its name does not end in a slot number");
          continue;
        }
        try {
          if (auto game = Read(file, &SaveRecordSerializer::ReadSaveGame)) {
            // Level progress is left out of the bundled slot saves. LoadSlot likewise copes with a
            // game that has none by adding an empty one.
            game->levelProgress.reset();
            bundle.SlotSaves.push_back(std::move(*game));
            bundle.SlotNumbers.push_back(*number);
          }
        } catch (const std::exception& e) {
          LogFailure("the slot save " + file.string() + " is left out of the profile bundle", e);
        }
      }
    }
  } catch (const std::exception& e) {
    LogFailure("the slot saves are left out of the profile bundle", e);
  }
  // Stops before kind 3, whose file depends on the current level. The try block is inside the
  // loop, so one bad record does not keep out the others.
  for (int32_t kind = 0; kind < 3; ++kind) {
    const fs::path file = GetSlotInfoPath(kind);
    try {
      if (!fs::exists(file)) continue;
      if (auto info = Read(file, &SaveRecordSerializer::ReadSlotInfo)) {
        bundle.SlotInfos.push_back(std::move(*info));
      }
    } catch (const std::exception& e) {
      LogFailure("the slot information " + file.string() + " is left out of the profile bundle", e);
    }
  }
  bundle.Unlocks = LoadUnlockRecord();
  return bundle;
}

// ---- Deletes ----

void SaveManager::DeleteSave(std::string_view name) {
  // Like the other deletes here, this returns nothing: a failure shows up only in the log.
  try {
    DeleteRecordFile(GetSavePath(name));
  } catch (const std::exception& e) {
    LogFailure("the save " + std::string(name) + " could not be deleted", e);
  }
}

void SaveManager::DeleteSuspendedLevel() {
  try {
    DeleteRecordFile(PendingChallengePath());
  } catch (const std::exception& e) {
    LogFailure("the challenge result could not be deleted", e);
  }
}

void SaveManager::DeleteSaveDirectory() {
  try {
    DeleteFolder(SaveFolder());
  } catch (const std::exception& e) {
    LogFailure("the save folder could not be deleted", e);
  }
}

void SaveManager::DeleteSlotDirectory() {
  try {
    // SlotFolder can throw for an unusable server address, so it is called inside the try block.
    DeleteFolder(SlotFolder());
  } catch (const std::exception& e) {
    LogFailure("the slot folder could not be deleted", e);
  }
}

void SaveManager::DeleteLegacyDirectory() {
  try {
    DeleteFolder(LegacyFolder());
  } catch (const std::exception& e) {
    LogFailure("the legacy folder could not be deleted", e);
  }
}

void SaveManager::DeleteProfile() {
  try {
    DeleteRecordFile(ProfilePath());
  } catch (const std::exception& e) {
    LogFailure("the profile could not be deleted", e);
  }
}

void SaveManager::DeleteUnlockRecord() {
  try {
    DeleteRecordFile(UnlockPath());
  } catch (const std::exception& e) {
    LogFailure("the unlock record could not be deleted", e);
  }
}

void SaveManager::DeleteSlotInfo(int32_t kind) {
  // An invalid kind throws to the caller before anything is deleted or uploaded.
  const fs::path file = GetSlotInfoPath(kind);
  try {
    DeleteRecordFile(file);
  } catch (const std::exception& e) {
    LogFailure("the slot information of kind " + std::to_string(kind) + " could not be deleted", e);
  }
  // After the delete, so that the cloud copy no longer holds the record either.
  if (IsLoggedIn()) CloudUpload::Start().Done();
}

// ---- Seams ----

void SaveManager::SetDefinitionFinder(DefinitionFinder finder) {
  // Replaces the previous function. With an empty finder, saves that have a campaign fail to load,
  // while saves without one are not affected.
  Installed().definitions = std::move(finder);
}
void SaveManager::SetStatisticsSource(StatisticsSource source) {
  // With an empty source, SaveSaveGame stores null statistics.
  Installed().statistics = std::move(source);
}
void SaveManager::SetLevelIdSource(LevelIdSource source) {
  Installed().levelId = std::move(source);
}

void SaveManager::InstallRecordHooks() {
  // The hook drops the result of SaveProfileRecord, so a failed save through it is visible only in
  // the log. The loader below likewise hands out a default record on failure.
  SaveProfile::SetSaver([](const SaveProfile& profile) { SaveProfileRecord(profile); });
  UnlockRecord::SetLoader([] { return LoadUnlockRecord(); });
}

}  // namespace frontend
