/*
 * Takes an exclusive, non-blocking flock on a file in the services folder and keeps its descriptor
 * open for the object's life. The lock belongs to that open descriptor, so the file's presence
 * alone means nothing. The holder's pid in it only feeds the error message of a start that is
 * turned away.
 */
#include "services/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace services {

FolderLock::FolderLock(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kFileName;
  fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) {
    throw FolderLockError("the lock " + path.string() +
                          " cannot be opened: " + std::strerror(errno));
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    // Saved at once, because the read and the close below may overwrite errno. The descriptor is
    // closed by hand since the destructor does not run when a constructor throws.
    const int error = errno;
    std::array<char, 32> holder{};
    const ssize_t got = ::pread(fd_, holder.data(), holder.size() - 1, 0);
    std::string pid = got > 0 ? std::string(holder.data(), static_cast<std::size_t>(got)) : "";
    while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
    ::close(fd_);
    fd_ = -1;
    if (error == EWOULDBLOCK) {
      throw FolderLockError("the folder " + folder.string() +
                            " is in use by another local services process" +
                            (pid.empty() ? std::string() : " (pid " + pid + ")") +
                            ": stop it first, or give another folder");
    }
    throw FolderLockError("the lock " + path.string() +
                          " cannot be taken: " + std::strerror(error));
  }
  const std::string pid = std::to_string(::getpid()) + "\n";
  // Emptied first, or a shorter pid would leave the old one's tail: "99" written over "12345"
  // would read "99", then "45".
  if (::ftruncate(fd_, 0) != 0 ||
      ::pwrite(fd_, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
    // The pid only helps a second start's message; the lock holds without it.
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace services
