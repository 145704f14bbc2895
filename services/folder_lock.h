#pragma once

// One process at a time on a services folder: an exclusive lock (flock) on "<folder>/lock",
// held for the process's life, with the holder's pid written into the file so that a second
// start can say who has it. The lock goes with the process, however it ends (a kill -9
// included), so that a restart never finds a stale one.
//
//   FolderLock lock(folder);   // throws FolderLockError("... is in use by process 4242")

#include <filesystem>
#include <stdexcept>
#include <string>

namespace services {

class FolderLockError : public std::runtime_error {
 public:
  explicit FolderLockError(const std::string& message) : std::runtime_error(message) {}
};

class FolderLock {
 public:
  static constexpr const char* kFileName = "lock";

  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace services
