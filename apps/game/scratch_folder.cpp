/*
 * Ties a temporary directory's life on disk to one object's lifetime.
 */
#include "apps/game/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace game {

ScratchFolder::ScratchFolder() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "deposits-headless-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so pattern must be mutable.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a scratch folder under " +
                             std::filesystem::temp_directory_path().string() + ": " +
                             std::strerror(errno));
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // Removal errors are dropped, since an exception leaving a destructor would end the program.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace game
