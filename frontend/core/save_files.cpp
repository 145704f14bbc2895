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

base::LoggerPtr Log() { return base::GetLogger("SaveFiles"); }

std::vector<uint8_t> ReadWhole(const fs::path& file) {
  std::string error;
  std::optional<std::vector<uint8_t>> bytes =
      base::ReadFileLimited(file, SaveFiles::MaxFileBytes, &error);
  if (!bytes) throw std::runtime_error(error);
  return std::move(*bytes);
}

void ReadBytes(std::span<const uint8_t> bytes, const SaveFiles::ReadFn& read) {
  simulation::BinaryReader reader(bytes);
  read(reader);
}

bool Reads(std::span<const uint8_t> bytes, const SaveFiles::ReadFn& read) {
  try {
    ReadBytes(bytes, read);
    return true;
  } catch (const std::exception&) {
    return false;
  }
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

bool SaveFiles::LoadWithBackup(const fs::path& file, const ReadFn& read) {
  const fs::path backup = GetBackupPath(file);
  const fs::path damaged = GetDamagedPath(file);
  const fs::path damagedBackup = GetDamagedPath(backup);
  try {
    if (fs::exists(damaged)) fs::remove(damaged);
    if (fs::exists(file)) fs::rename(file, damaged);
    if (!fs::exists(backup)) return false;
    fs::rename(backup, file);
    ReadBytes(ReadWhole(file), read);
    return true;
  } catch (const std::exception& e) {
    if (fs::exists(damagedBackup)) fs::remove(damagedBackup);
    if (fs::exists(file)) fs::rename(file, damagedBackup);
    Log()->error("the backup of {} cannot be read either; it is kept as {}", file.string(),
                 damagedBackup.string());
    Log()->error("{}", e.what());
    return false;
  }
}

bool SaveFiles::Load(const fs::path& file, const ReadFn& read) {
  std::error_code error;
  if (!fs::exists(file, error)) return LoadWithBackup(file, read);
  try {
    ReadBytes(ReadWhole(file), read);
    return true;
  } catch (const std::exception& e) {
    Log()->error("cannot read {}; trying its backup", file.string());
    Log()->error("{}", e.what());
    return LoadWithBackup(file, read);
  }
}

void SaveFiles::Save(const fs::path& file, std::span<const uint8_t> bytes, const ReadFn& check,
                     const base::AtomicWriteOptions& options) {
  // The previous content, read before it is replaced, and kept only when it reads.
  std::optional<std::vector<uint8_t>> previous;
  std::error_code error;
  if (fs::exists(file, error)) {
    std::string why;
    previous = base::ReadFileLimited(file, MaxFileBytes, &why);
    if (!previous) {
      Log()->warn("{}; the backup is kept as it is", why);
    } else if (!Reads(*previous, check)) {
      Log()->warn("{} does not read; the backup is kept as it is", file.string());
      previous.reset();
    }
  }

  base::WriteFileAtomically(file, bytes, options);

  if (!previous) return;
  const fs::path backup = GetBackupPath(file);
  try {
    base::WriteFileAtomically(backup, *previous, options);
  } catch (const std::exception& e) {
    Log()->error("the new save of {} stands, but its backup could not be kept", file.string());
    Log()->error("{}", e.what());
  }
}

}  // namespace frontend
