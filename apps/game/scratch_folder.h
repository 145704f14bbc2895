#pragma once

// ScratchFolder: the folder a headless run keeps its files in, removed with everything in it
// when the run ends, so that such a run keeps nothing. It is made by mkdtemp under the system's
// temporary folder: a fresh, unguessable name, owner-only (0700) whatever the umask, since the
// preferences, saves and login record a run writes there are the player's.
//
//   game::ScratchFolder scratch;
//   config.userRoot = scratch.path() / "user";

#include <filesystem>

namespace game {

class ScratchFolder {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace game
