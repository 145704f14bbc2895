#include "base/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <system_error>

namespace base {

namespace {

std::atomic<uint64_t> temporaryCounter{0};

// Names tried when a temporary's name is taken (a dead writer of an earlier process that had
// this pid left it).
constexpr int kTemporaryNameAttempts = 16;
// The numbered names SetAside tries before it gives up.
constexpr int kSetAsideNames = 10000;

std::string ErrnoText(int error) { return std::strerror(error); }

std::string TemporaryPrefix(const std::filesystem::path& path) {
  return path.filename().string() + ".tmp-";
}

// The writer's pid of a temporary name's rest "<pid>-<counter>", or nothing when the rest is
// not of that form.
std::optional<pid_t> WriterOf(std::string_view rest) {
  const auto dash = rest.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size()) return std::nullopt;
  uint64_t pid = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (i == dash) continue;
    if (c < '0' || c > '9') return std::nullopt;
    if (i < dash) {
      pid = pid * 10 + static_cast<uint64_t>(c - '0');
      if (pid > static_cast<uint64_t>(std::numeric_limits<pid_t>::max())) return std::nullopt;
    }
  }
  if (pid == 0) return std::nullopt;
  return static_cast<pid_t>(pid);
}

bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

[[noreturn]] void Fail(AtomicWriteStep step, const std::filesystem::path& path, int error) {
  throw AtomicWriteError(step,
                         std::string("cannot write ") + path.string() + " (" +
                             AtomicWriteStepName(step) + "): " + ErrnoText(error),
                         error);
}

// Renames `from` to `to` unless `to` exists: 0, or the errno (EEXIST when `to` is taken).
int RenameNoReplace(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the no-replace rename: a hard link refuses an existing name too.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  ::unlink(from.c_str());
  return 0;
}

// Closes the descriptor and removes the temporary file unless the write got past the rename.
struct TemporaryFile {
  std::filesystem::path path;
  int fd = -1;
  bool renamed = false;
  ~TemporaryFile() {
    if (fd >= 0) ::close(fd);
    if (!renamed && !path.empty()) ::unlink(path.c_str());
  }
};

}  // namespace

const char* AtomicWriteStepName(AtomicWriteStep step) {
  switch (step) {
    case AtomicWriteStep::CreateTemporary:
      return "creating the temporary file";
    case AtomicWriteStep::Write:
      return "writing";
    case AtomicWriteStep::Sync:
      return "flushing the file";
    case AtomicWriteStep::Rename:
      return "renaming into place";
    case AtomicWriteStep::SyncDirectory:
      return "flushing the folder";
  }
  return "?";
}

void WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                         const AtomicWriteOptions& options) {
  const auto step = [&](AtomicWriteStep s) {
    if (options.beforeStep) options.beforeStep(s);
  };
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");

  RemoveStaleTemporaries(path);

  TemporaryFile temp;
  step(AtomicWriteStep::CreateTemporary);
  for (int attempt = 1;; ++attempt) {
    temp.path = path;
    temp.path += ".tmp-" + std::to_string(::getpid()) + "-" +
                 std::to_string(temporaryCounter.fetch_add(1, std::memory_order_relaxed));
    temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                     options.permissions);
    if (temp.fd < 0) {
      const int error = errno;
      temp.path.clear();  // not ours to remove
      if (error == EEXIST && attempt < kTemporaryNameAttempts) continue;
      Fail(AtomicWriteStep::CreateTemporary, path, error);
    }
    // Held until the file is complete: a cleaner that cannot take it leaves the file alone. A
    // file system without locks leaves the pid as the only sign of a live writer.
    if (::flock(temp.fd, LOCK_EX | LOCK_NB) == 0 || errno != EWOULDBLOCK) break;
    // A cleaner that took our writer for a dead one holds it and will remove it.
    ::close(temp.fd);
    temp.fd = -1;
    temp.path.clear();
    if (attempt >= kTemporaryNameAttempts) Fail(AtomicWriteStep::CreateTemporary, path, EBUSY);
  }
  if (::fchmod(temp.fd, options.permissions) != 0)
    Fail(AtomicWriteStep::CreateTemporary, path, errno);

  step(AtomicWriteStep::Write);
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = ::write(temp.fd, bytes.data() + written, bytes.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(AtomicWriteStep::Write, path, errno);
    }
    written += static_cast<std::size_t>(n);
  }

  step(AtomicWriteStep::Sync);
  if (::fsync(temp.fd) != 0) Fail(AtomicWriteStep::Sync, path, errno);
  if (::close(temp.fd) != 0) {
    temp.fd = -1;
    Fail(AtomicWriteStep::Sync, path, errno);
  }
  temp.fd = -1;

  step(AtomicWriteStep::Rename);
  if (options.replace) {
    if (::rename(temp.path.c_str(), path.c_str()) != 0) Fail(AtomicWriteStep::Rename, path, errno);
  } else if (const int error = RenameNoReplace(temp.path, path); error != 0) {
    Fail(AtomicWriteStep::Rename, path, error);
  }
  temp.renamed = true;

  // The rename is durable only once the folder's entry is on the disk. The new file is already
  // in place, so a failure here is reported but cannot undo the write.
  step(AtomicWriteStep::SyncDirectory);
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) Fail(AtomicWriteStep::SyncDirectory, path, errno);
  const int synced = ::fsync(dir);
  const int error = errno;
  ::close(dir);
  if (synced != 0 && error != EINVAL) Fail(AtomicWriteStep::SyncDirectory, path, error);
}

void WriteFileAtomically(const std::filesystem::path& path, std::string_view text,
                         const AtomicWriteOptions& options) {
  WriteFileAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      options);
}

bool TryWriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                            const AtomicWriteOptions& options, std::string* error) {
  try {
    WriteFileAtomically(path, bytes, options);
    return true;
  } catch (const AtomicWriteError& e) {
    if (error) *error = e.what();
    return false;
  }
}

int RemoveStaleTemporaries(const std::filesystem::path& path) {
  const std::filesystem::path folder =
      path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
  const std::string prefix = TemporaryPrefix(path);
  const pid_t self = ::getpid();
  // The folder is opened with open(2), not opendir(3): close-on-exec, and a descriptor that
  // ThreadSanitizer sees made (it does not see opendir's).
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return 0;
  DIR* dir = ::fdopendir(dirFd);
  if (dir == nullptr) {
    ::close(dirFd);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix)) continue;
    const std::optional<pid_t> writer = WriterOf(name.substr(prefix.size()));
    // This process's own writers are alive (another thread may be writing the file now).
    if (!writer || *writer == self || ProcessRuns(*writer)) continue;
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat opened {
    }, named{};
    // A writer in another pid namespace still holds its lock.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
        ::unlinkat(dirFd, entry->d_name, 0) == 0) {
      ++removed;
    }
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

std::optional<std::vector<uint8_t>> ReadFileLimited(const std::filesystem::path& path,
                                                    std::size_t maxBytes, std::string* error,
                                                    ReadFailure* failure) {
  const auto fail = [&](ReadFailure kind,
                        const std::string& why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = "cannot read " + path.string() + ": " + why;
    if (failure) *failure = kind;
    return std::nullopt;
  };
  const auto failErrno = [&](int code) {
    return fail(code == ENOENT || code == ENOTDIR ? ReadFailure::Missing : ReadFailure::Io,
                ErrnoText(code));
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return failErrno(errno);
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return failErrno(errno);
  if (!S_ISREG(info.st_mode)) return fail(ReadFailure::NotRegularFile, "not a regular file");
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    return fail(ReadFailure::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ReadFailure::Io, ErrnoText(errno));
    }
    if (n == 0) break;
    // The file may have grown since fstat.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
      return fail(ReadFailure::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

std::optional<std::string> ReadTextFileLimited(const std::filesystem::path& path,
                                               std::size_t maxBytes, std::string* error,
                                               ReadFailure* failure) {
  auto bytes = ReadFileLimited(path, maxBytes, error, failure);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::filesystem::path> SetAsideAs(const std::filesystem::path& path,
                                                const std::filesystem::path& name,
                                                std::string* error) {
  const auto fail = [&](int code) -> std::optional<std::filesystem::path> {
    if (error) *error = "cannot set " + path.string() + " aside: " + ErrnoText(code);
    return std::nullopt;
  };
  for (int n = 1; n <= kSetAsideNames; ++n) {
    std::filesystem::path target = name;
    if (n > 1) {
      target += '.';
      target += std::to_string(n);
    }
    const int code = RenameNoReplace(path, target);
    if (code == 0) return target;
    if (code != EEXIST) return fail(code);
  }
  return fail(EEXIST);
}

std::optional<std::filesystem::path> SetAside(const std::filesystem::path& path,
                                              std::string_view suffix, std::string* error) {
  std::filesystem::path name = path;
  name += std::string(suffix);
  return SetAsideAs(path, name, error);
}

bool CreateOwnerOnlyDirectories(const std::filesystem::path& path, std::string* error) {
  std::error_code ec;
  if (path.empty() || std::filesystem::is_directory(path, ec)) return true;
  if (path.has_parent_path() && path.parent_path() != path &&
      !CreateOwnerOnlyDirectories(path.parent_path(), error)) {
    return false;
  }
  if (::mkdir(path.c_str(), 0700) == 0) {
    // mkdir's mode passes through the umask, which may take the owner's own bits.
    ::chmod(path.c_str(), 0700);
  } else if (errno != EEXIST) {
    if (error) *error = "cannot create " + path.string() + ": " + ErrnoText(errno);
    return false;
  }
  if (std::filesystem::is_directory(path, ec)) return true;
  if (error) *error = "cannot create " + path.string() + ": not a folder";
  return false;
}

}  // namespace base
