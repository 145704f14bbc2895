#include "frontend/core/save_files.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/logging.h"

namespace frontend {
namespace {

namespace fs = std::filesystem;

base::LoggerPtr SaveFilesLog() { return base::GetLogger("SaveFiles"); }

// What reading a file gave: its bytes; or the reason it says nothing about the file (it could
// not be read: no file is to be changed then); or damage (it is missing, or too large to be a
// record: the backup takes over).
struct FileRead {
  std::optional<std::vector<uint8_t>> bytes;
  bool readFailed = false;
  std::string error;
};

FileRead ReadWhole(const fs::path& file) {
  FileRead result;
  base::ReadFailure failure{};
  result.bytes = base::ReadFileLimited(file, SaveFiles::MaxFileBytes, &result.error, &failure);
  result.readFailed = !result.bytes && (failure == base::ReadFailure::Io ||
                                        failure == base::ReadFailure::NotRegularFile);
  return result;
}

void ReadBytes(std::span<const uint8_t> bytes, const SaveFiles::ReadFn& read) {
  simulation::BinaryReader reader(bytes);
  read(reader);
}

// What the reader made of the bytes: a record, damage, or nothing it can tell now (sealed with
// a key that is not here).
enum class Judged { Record, Damaged, NotNow };

// The reader's verdict; its message in `error` when the bytes give no record.
Judged Judge(std::span<const uint8_t> bytes, const SaveFiles::ReadFn& read,
             std::string* error = nullptr) {
  try {
    ReadBytes(bytes, read);
    return Judged::Record;
  } catch (const SaveFiles::UnreadableNow& e) {
    if (error) *error = e.what();
    return Judged::NotNow;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return Judged::Damaged;
  }
}

bool Reads(std::span<const uint8_t> bytes, const SaveFiles::ReadFn& read) {
  return Judge(bytes, read) == Judged::Record;
}

void LogReadFailure(const fs::path& file, const std::string& error) {
  SaveFilesLog()->error("cannot read {} now; no file was changed", file.string());
  SaveFilesLog()->error("{}", error);
}

}  // namespace

fs::path SaveFiles::GetBackupPath(const fs::path& file) {
  fs::path name = file.stem();
  name += BackupInsert;
  name += file.extension();
  return file.parent_path() / name;
}

fs::path SaveFiles::GetDamagedPath(const fs::path& file) {
  fs::path damaged = file;
  damaged.replace_extension(DamagedExtension);
  return damaged;
}

SaveFiles::LoadOutcome SaveFiles::LoadWithBackup(const fs::path& file, const ReadFn& read) {
  const fs::path backup = GetBackupPath(file);
  const fs::path damaged = GetDamagedPath(file);
  const fs::path damagedBackup = GetDamagedPath(backup);
  // Every damaged copy is kept: an earlier one may hold what a later one lost.
  const auto setAside = [](const fs::path& path, const fs::path& name) {
    std::string why;
    const std::optional<fs::path> used = base::SetAsideAs(path, name, &why);
    if (!used) throw std::runtime_error(why);
    return *used;
  };
  const auto putFileAside = [&] {
    if (fs::exists(file)) setAside(file, damaged);
  };
  if (!fs::exists(backup)) {
    putFileAside();
    return LoadOutcome::NoRecord;
  }
  // The backup is read before anything moves, so that a read that fails (not the backup's
  // fault) changes no file.
  const FileRead readBackup = ReadWhole(backup);
  if (readBackup.readFailed) {
    LogReadFailure(backup, readBackup.error);
    return LoadOutcome::CouldNotRead;
  }
  std::string error = readBackup.error;
  const Judged judged = readBackup.bytes ? Judge(*readBackup.bytes, read, &error) : Judged::Damaged;
  if (judged == Judged::NotNow) {
    LogReadFailure(backup, error);
    return LoadOutcome::CouldNotRead;
  }
  if (judged == Judged::Record) {
    putFileAside();
    fs::rename(backup, file);
    return LoadOutcome::Read;
  }
  putFileAside();
  const fs::path keptAs = setAside(backup, damagedBackup);
  SaveFilesLog()->error("the backup of {} cannot be read either; it is kept beside it as {}",
                        file.string(), keptAs.filename().string());
  SaveFilesLog()->error("{}", error);
  return LoadOutcome::NoRecord;
}

SaveFiles::LoadOutcome SaveFiles::Load(const fs::path& file, const ReadFn& read) {
  base::RemoveStaleTemporaries(file);
  base::RemoveStaleTemporaries(GetBackupPath(file));
  std::error_code cannotTell;
  if (!fs::exists(file, cannotTell)) {
    if (!cannotTell) return LoadWithBackup(file, read);
    LogReadFailure(file, cannotTell.message());
    return LoadOutcome::CouldNotRead;
  }
  const FileRead readFile = ReadWhole(file);
  if (readFile.readFailed) {
    LogReadFailure(file, readFile.error);
    return LoadOutcome::CouldNotRead;
  }
  std::string error = readFile.error;
  const Judged judged = readFile.bytes ? Judge(*readFile.bytes, read, &error) : Judged::Damaged;
  if (judged == Judged::Record) return LoadOutcome::Read;
  if (judged == Judged::NotNow) {
    LogReadFailure(file, error);
    return LoadOutcome::CouldNotRead;
  }
  SaveFilesLog()->error("cannot read {}; trying its backup", file.string());
  SaveFilesLog()->error("{}", error);
  return LoadWithBackup(file, read);
}

void SaveFiles::Save(const fs::path& file, std::span<const uint8_t> bytes, const ReadFn& check,
                     const base::AtomicWriteOptions& options, const BackupFormFn& backupForm) {
  // The previous content, read before it is replaced, and kept only when it reads.
  std::optional<std::vector<uint8_t>> previous;
  std::error_code error;
  if (fs::exists(file, error)) {
    std::string why;
    previous = base::ReadFileLimited(file, MaxFileBytes, &why);
    if (!previous) {
      SaveFilesLog()->warn("{}; the backup is kept as it is", why);
    } else if (!Reads(*previous, check)) {
      SaveFilesLog()->warn("{} does not read; the backup is kept as it is", file.string());
      previous.reset();
    }
  }

  base::WriteFileAtomically(file, bytes, options);

  if (!previous) return;
  const fs::path backup = GetBackupPath(file);
  try {
    if (backupForm) previous = backupForm(std::move(*previous));
    base::WriteFileAtomically(backup, *previous, options);
  } catch (const std::exception& e) {
    SaveFilesLog()->error("the new save of {} stands, but its backup could not be kept",
                          file.string());
    SaveFilesLog()->error("{}", e.what());
  }
}

}  // namespace frontend
