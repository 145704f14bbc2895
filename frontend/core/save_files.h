#pragma once

// SaveFiles: the file side of the save records: each record file with one backup copy beside
// it, written so that no crash, at any point, loses the last good save, and read with a
// fallback to the backup when the file is missing or damaged. The save-file store keeps the
// paths and calls these; the records' bytes are SaveRecordSerializer's.
//
// Damage is a file whose bytes were read and do not give a record (or one too large to be a
// record). A file that could not be read (out of descriptors, no permission, an I/O error, a
// folder in its place, or sealed with a key that is not here now: its reader throws
// SaveFiles::UnreadableNow) is not damage: the load fails with an error line and changes no file,
// so the next load, once the cause has passed, finds everything as it was. The load says which
// of the three it was (LoadOutcome): a caller that got CouldNotRead knows nothing of the file's
// content and must not replace it with a fresh record.
//
//   SaveFiles::Save(path, bytes, &SaveRecordSerializer::ReadProfile);
//   std::optional<SaveProfile> p = SaveFiles::Load(path, &SaveRecordSerializer::ReadProfile);
//
// Paths beside a record file "<folder>/<stem><ext>":
// - backup: "<folder>/<stem>_backup<ext>", the previous good save;
// - damaged: "<folder>/<stem>.damaged", where a damaged file is put aside; when that name is
//   taken, "<stem>.damaged.2", ".3", ...: every damaged copy is kept, the first at the plain name;
// - damaged backup: "<folder>/<stem>_backup.damaged" (and ".2", ...), the same for a backup.
// Only the file name's own extension counts: a dotted folder name changes nothing, and a file
// without an extension gets the texts appended.
//
// Save writes the new bytes with the ground library's atomic write (a temporary file, flushed,
// renamed into place) and only then rotates the backup: the previous file, when it still reads,
// becomes the backup, written atomically as well. So at every moment the file holds a whole
// save, and the backup the one before it; a previous file that does not read is never copied
// over a good backup.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "base/atomic_file.h"
#include "simulation/core/binary_reader.h"

namespace frontend {

class SaveFiles {
 public:
  // The largest record file read: room for a saved game with a replay of some three million
  // commands, and a bound on what a damaged file can make a reader allocate.
  static constexpr std::size_t MaxFileBytes = std::size_t{64} << 20;
  static constexpr std::string_view BackupInsert = "_backup";
  static constexpr std::string_view DamagedExtension = ".damaged";

  // Reads a record from a reader over a file's bytes, throwing when it cannot.
  using ReadFn = std::function<void(simulation::BinaryReader&)>;
  // The form in which the previous content is kept as the backup (nothing: as it is).
  using BackupFormFn = std::function<std::vector<uint8_t>(std::vector<uint8_t> previous)>;

  // Thrown by a reader whose bytes cannot be judged now (they are sealed with a key that is not
  // here): the file is treated as one that could not be read, never as damage.
  class UnreadableNow : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // What a load found.
  enum class LoadOutcome {
    // A record: the file's, or its backup's after the fallback.
    Read,
    // No record: there was no file and no backup, or those there were are damaged (now set
    // aside).
    NoRecord,
    // A file could not be read now; no file was changed.
    CouldNotRead,
  };

  static std::filesystem::path GetBackupPath(const std::filesystem::path& file);
  static std::filesystem::path GetDamagedPath(const std::filesystem::path& file);

  // The fallback when the file cannot give a record: reads the backup, then puts whatever is
  // left of the file aside (at its next free damaged path) and moves the backup into the
  // file's place. Read when the backup was read; NoRecord when there is no backup (the file is
  // put aside; nothing logged) or when it is damaged (it is put aside at the next free damaged
  // backup path; an error line and the reader's message are logged); CouldNotRead when it could
  // not be read (error lines; no file changes). It renames and reads files, and never writes or
  // deletes one. An error while renaming passes to the caller.
  static LoadOutcome LoadWithBackup(const std::filesystem::path& file, const ReadFn& read);

  // The file's record; when the file is missing or damaged (an error line and the reader's
  // message are logged), what LoadWithBackup gives; CouldNotRead, with error lines and no file
  // changed, when it could not be read. First removes temporaries that killed writers of the
  // file or its backup left behind.
  static LoadOutcome Load(const std::filesystem::path& file, const ReadFn& read);

  // Writes the bytes as the file's new content, then keeps the previous content as the backup
  // when `check` reads it, in the form `backupForm` gives (a record sealed at rest seals a
  // previous one written in the clear). Throws base::AtomicWriteError when the new content
  // cannot be written (the file and its backup are then as they were); a backup that cannot be
  // written is logged, the new save stands. `options` apply to both files (owner-only by
  // default; the fault hook of tests sees the file's steps, then the backup's).
  static void Save(const std::filesystem::path& file, std::span<const uint8_t> bytes,
                   const ReadFn& check, const base::AtomicWriteOptions& options = {},
                   const BackupFormFn& backupForm = nullptr);

  // The typed forms, with a record reader such as SaveRecordSerializer::ReadSaveGame; the
  // outcome goes to `outcome` when given.
  template <typename Reader>
  static auto LoadWithBackup(const std::filesystem::path& file, Reader reader,
                             LoadOutcome* outcome = nullptr) {
    return Typed(
        file, reader,
        [](const auto& path, const ReadFn& read) { return LoadWithBackup(path, read); }, outcome);
  }
  template <typename Reader>
  static auto Load(const std::filesystem::path& file, Reader reader,
                   LoadOutcome* outcome = nullptr) {
    return Typed(
        file, reader, [](const auto& path, const ReadFn& read) { return Load(path, read); },
        outcome);
  }
  template <typename Reader>
  static void Save(const std::filesystem::path& file, std::span<const uint8_t> bytes, Reader check,
                   const base::AtomicWriteOptions& options = {},
                   const BackupFormFn& backupForm = nullptr) {
    Save(file, bytes, ReadFn([check](simulation::BinaryReader& r) { (void)check(r); }), options,
         backupForm);
  }

 private:
  template <typename Reader, typename Operation>
  static auto Typed(const std::filesystem::path& file, Reader reader, Operation operation,
                    LoadOutcome* outcome) {
    using Record = decltype(reader(std::declval<simulation::BinaryReader&>()));
    std::optional<Record> result;
    const LoadOutcome found =
        operation(file, ReadFn([&](simulation::BinaryReader& r) { result.emplace(reader(r)); }));
    if (found != LoadOutcome::Read) result.reset();
    if (outcome) *outcome = found;
    return result;
  }
};

}  // namespace frontend
