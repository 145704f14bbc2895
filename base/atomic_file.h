#pragma once

// Crash-safe file writes and bounded reads, for every file the system writes.
//
// WriteFileAtomically writes the bytes to a new temporary file beside the destination, flushes
// it to the disk (fsync), renames it over the destination and flushes the directory, so that a
// reader, or the next start after a crash or power loss at any point, finds either the old file
// whole or the new file whole, never a mix. On any failure the temporary file is removed and the
// destination is left as it was.
//
//   base::WriteFileAtomically(dir / "prefs.json", text);      // owner-only (0600)
//   base::AtomicWriteOptions shared;
//   shared.permissions = 0644;                                  // a file meant to be handed on
//   base::WriteFileAtomically(out / "mine.level.json", text, shared);
//
// The temporary file is "<file name>.tmp-<writer's pid>-<counter>", and its writer holds an
// exclusive lock (flock) on it until it is complete. A writer killed mid-write leaves it behind;
// RemoveStaleTemporaries, which every write runs and loaders run, removes those of one file whose
// writer is gone: another process's (not this one's), whose pid no longer runs and whose lock is
// free. A live writer's temporary, in this process or another, is never touched.
//
// ReadFileLimited reads a whole file but refuses one larger than the caller's cap, so that a
// reader of outside bytes never allocates what a damaged or hostile file claims. Its failure
// kind tells a missing or oversized file from one that could not be read (out of descriptors,
// an I/O error): only the first two say anything about the file's content.
//
// SetAside renames a damaged file to "<path><suffix>", or "<path><suffix>.2", ".3", ... when
// that is taken, so that each damaged copy is kept; SetAsideAs does the same under a name of the
// caller's ("<name>", "<name>.2", ...). CreateOwnerOnlyDirectories makes the missing
// folders of a path with mode 0700 whatever the umask.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace base {

// The steps of an atomic write, in order.
enum class AtomicWriteStep { CreateTemporary, Write, Sync, Rename, SyncDirectory };

const char* AtomicWriteStepName(AtomicWriteStep step);

struct AtomicWriteOptions {
  // The new file's mode, set exactly (the umask does not apply). Owner-only by default: what the
  // system writes is the player's (settings, saves, records, credentials); a file made to be
  // handed on (a recording, a screenshot) asks for 0644.
  mode_t permissions = 0600;
  // False: the file is made only while its name is free, so that a racing writer's file is
  // never replaced; a write that finds the name taken fails at the Rename step with EEXIST
  // (AtomicWriteError::code()) and leaves that file as it is.
  bool replace = true;
  // Tests only: called before each step. A hook that throws makes the write fail at that step
  // (the temporary file is removed, the destination untouched); a test that wants a real crash
  // kills a forked writer from here instead.
  std::function<void(AtomicWriteStep)> beforeStep;
};

// A failed write: what() names the step and the path.
class AtomicWriteError : public std::runtime_error {
 public:
  AtomicWriteError(AtomicWriteStep step, const std::string& message, int code = 0)
      : std::runtime_error(message), step_(step), code_(code) {}
  AtomicWriteStep step() const { return step_; }
  // The errno of the failure; 0 when a test's hook threw.
  int code() const { return code_; }

 private:
  AtomicWriteStep step_;
  int code_;
};

// Throws AtomicWriteError. The destination's folder must exist.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                         const AtomicWriteOptions& options = {});
void WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         const AtomicWriteOptions& options = {});

// The same without exceptions from the write itself: false, with `error` set, on failure.
bool TryWriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                            const AtomicWriteOptions& options, std::string* error);

// Removes the temporaries of `path` left by writers that are gone (see the top); returns how
// many. Best effort: what cannot be listed, locked or removed stays, and nothing throws.
int RemoveStaleTemporaries(const std::filesystem::path& path);

// Why a read gave nothing.
enum class ReadFailure {
  Missing,         // no such file
  TooLarge,        // larger than the cap: the content is not what the reader takes
  NotRegularFile,  // a folder, device or the like
  Io,              // opening or reading failed (descriptors, permissions, the disk)
};

// The whole file, or nothing (with `error` and `failure` set) when it cannot be read or is
// larger than `maxBytes`.
std::optional<std::vector<uint8_t>> ReadFileLimited(const std::filesystem::path& path,
                                                    std::size_t maxBytes,
                                                    std::string* error = nullptr,
                                                    ReadFailure* failure = nullptr);
std::optional<std::string> ReadTextFileLimited(const std::filesystem::path& path,
                                               std::size_t maxBytes, std::string* error = nullptr,
                                               ReadFailure* failure = nullptr);

// Renames `path` to the first free name of "<path><suffix>", "<path><suffix>.2", ... (never
// over an existing file); the name used, or nothing (with `error` set) when it fails.
std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                              std::string_view suffix,
                                              std::string* error = nullptr);
// Renames `path` to the first free name of "<name>", "<name>.2", ... (never over an existing
// file); the name used, or nothing (with `error` set).
std::optional<std::filesystem::path> SetAsideAs(const std::filesystem::path& path,
                                                const std::filesystem::path& name,
                                                std::string* error = nullptr);

// Creates `path` and its missing parents with mode 0700 (owner only), whatever the umask;
// folders that exist keep their mode. False (with `error` set) when one cannot be made.
bool CreateOwnerOnlyDirectories(const std::filesystem::path& path, std::string* error = nullptr);

}  // namespace base
