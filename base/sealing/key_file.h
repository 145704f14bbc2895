#pragma once

// KeyFile: a sealing key kept in a file of its own, the road where no secret service runs. The
// file holds the key's 32 bytes and nothing else, owner-only (0600) in an owner-only (0700)
// folder, and is never opened through a symbolic link; a wider mode found on it is tightened
// and logged. Its folder lies outside every data folder of the game and of the phone layer, so
// that a copy of those (a backup, a bug report) carries no key.
//
//   std::optional<base::SealingKey> key = base::KeyFile::Read(path, &error, &missing);
//   if (!key && missing) key = base::KeyFile::Create(path, &error);
//
// Creating is safe against a racing creator in another process: the new key is written as
// base::WriteFileAtomically writes, under the file's name only if that name is free; when
// another process was first, its key is read and used.

#include <filesystem>
#include <optional>
#include <string>

#include "base/sealing/sealing_key.h"

namespace base {

class KeyFile {
 public:
  // The file's key. Nothing, with `error` set, when it cannot be read or is not a key file;
  // `missing` says whether there was none at all.
  static std::optional<SealingKey> Read(const std::filesystem::path& path, std::string* error,
                                        bool* missing = nullptr);
  // Makes the file (and its folders, 0700) with a new random key unless it exists; the key the
  // file holds afterwards. Nothing, with `error` set, when it cannot be made or read.
  static std::optional<SealingKey> Create(const std::filesystem::path& path, std::string* error);
};

}  // namespace base
