#pragma once

// Crash-safe file writes and bounded reads, for every file the system writes.
//
// WriteFileAtomically writes the bytes to a new temporary file beside the destination, flushes
// it to the disk (fsync), renames it over the destination and flushes the directory, so that a
// reader, or the next start after a crash or power loss at any point, finds either the old file
// whole or the new file whole, never a mix. On any failure the temporary file is removed and the
// destination is left as it was.
//
//   base::AtomicWriteOptions options;
//   options.permissions = 0600;
//   base::WriteFileAtomically(dir / "prefs.json", text, options);
//
// ReadFileLimited reads a whole file but refuses one larger than the caller's cap, so that a
// reader of outside bytes never allocates what a damaged or hostile file claims.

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
  // The new file's mode, set exactly (the umask does not apply): 0600 for owner-only files.
  mode_t permissions = 0644;
  // Tests only: called before each step. A hook that throws makes the write fail at that step
  // (the temporary file is removed, the destination untouched); a test that wants a real crash
  // kills a forked writer from here instead.
  std::function<void(AtomicWriteStep)> beforeStep;
};

// A failed write: what() names the step and the path.
class AtomicWriteError : public std::runtime_error {
 public:
  AtomicWriteError(AtomicWriteStep step, const std::string& message)
      : std::runtime_error(message), step_(step) {}
  AtomicWriteStep step() const { return step_; }

 private:
  AtomicWriteStep step_;
};

// Throws AtomicWriteError. The destination's folder must exist.
void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                         const AtomicWriteOptions& options = {});
void WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         const AtomicWriteOptions& options = {});

// The same without exceptions from the write itself: false, with `error` set, on failure.
bool TryWriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                            const AtomicWriteOptions& options, std::string* error);

// The whole file, or nothing (with `error` set) when it cannot be read or is larger than
// `maxBytes`.
std::optional<std::vector<uint8_t>> ReadFileLimited(const std::filesystem::path& path,
                                                    std::size_t maxBytes,
                                                    std::string* error = nullptr);
std::optional<std::string> ReadTextFileLimited(const std::filesystem::path& path,
                                               std::size_t maxBytes, std::string* error = nullptr);

}  // namespace base
