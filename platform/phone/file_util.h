#pragma once

// File operations of the layer: atomic writes (temporary file, fsync, rename, directory fsync,
// through base's writer), reads capped at a size, and the few tree operations the SDK needs.
//
//   if (auto r = WriteAtomically(path, bytes, 0600); !r) log->error("{}", r.error());
//   Expected<Bytes> data = ReadFile(path, 1 << 20);

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/phone/clock.h"
#include "platform/phone/expected.h"
#include "platform/phone/types.h"

namespace platform::phone {

Expected<void> WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                               mode_t permissions = 0600);
Expected<void> WriteAtomically(const std::filesystem::path& path, std::string_view text,
                               mode_t permissions = 0600);
// The whole file; a failure when it cannot be read or holds more than `maxBytes`.
Expected<Bytes> ReadFile(const std::filesystem::path& path, std::size_t maxBytes);

// Creates the folder and its parents; new folders get `permissions`. True when it exists after.
bool CreateDirectories(const std::filesystem::path& path, mode_t permissions = 0700);
bool Exists(const std::filesystem::path& path);
bool IsDirectory(const std::filesystem::path& path);
// Removes one file (not a folder). True when it is gone after.
bool RemoveFile(const std::filesystem::path& path);
// Removes a file or folder tree that lies inside the sandbox. Refuses a path with "..", a
// symbolic link anywhere on it, the data root itself and anything outside it, since callers
// pass paths that come from outside (the word filter's file list).
Expected<void> RemoveTree(const std::filesystem::path& path);
// The entries of a folder in byte order of their paths (recursively when asked); empty when the
// folder cannot be read. Symbolic links are listed, not followed.
std::vector<std::filesystem::path> ListSorted(const std::filesystem::path& dir, bool recursive);
// The file's birth time where the file system records one.
std::optional<WallTime> CreationTime(const std::filesystem::path& path);

}  // namespace platform::phone
