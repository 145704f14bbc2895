#include "base/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace base {

namespace {

std::atomic<uint64_t> temporaryCounter{0};

std::string ErrnoText(int error) { return std::strerror(error); }

[[noreturn]] void Fail(AtomicWriteStep step, const std::filesystem::path& path, int error) {
  throw AtomicWriteError(step, std::string("cannot write ") + path.string() + " (" +
                                   AtomicWriteStepName(step) + "): " + ErrnoText(error));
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

  TemporaryFile temp;
  step(AtomicWriteStep::CreateTemporary);
  temp.path = path;
  temp.path += ".tmp-" + std::to_string(::getpid()) + "-" +
               std::to_string(temporaryCounter.fetch_add(1, std::memory_order_relaxed));
  temp.fd = ::open(temp.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                   options.permissions);
  if (temp.fd < 0) {
    const int error = errno;
    temp.path.clear();  // not ours to remove
    Fail(AtomicWriteStep::CreateTemporary, path, error);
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
  if (::rename(temp.path.c_str(), path.c_str()) != 0) Fail(AtomicWriteStep::Rename, path, errno);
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

std::optional<std::vector<uint8_t>> ReadFileLimited(const std::filesystem::path& path,
                                                    std::size_t maxBytes, std::string* error) {
  const auto fail = [&](const std::string& why) -> std::optional<std::vector<uint8_t>> {
    if (error) *error = "cannot read " + path.string() + ": " + why;
    return std::nullopt;
  };
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fail(ErrnoText(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(ErrnoText(errno));
  if (!S_ISREG(info.st_mode)) return fail("not a regular file");
  if (static_cast<uint64_t>(info.st_size) > maxBytes) {
    return fail("larger than " + std::to_string(maxBytes) + " bytes");
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(info.st_size));
  uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(ErrnoText(errno));
    }
    if (n == 0) break;
    // The file may have grown since fstat.
    if (bytes.size() + static_cast<std::size_t>(n) > maxBytes) {
      return fail("larger than " + std::to_string(maxBytes) + " bytes");
    }
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  return bytes;
}

std::optional<std::string> ReadTextFileLimited(const std::filesystem::path& path,
                                               std::size_t maxBytes, std::string* error) {
  auto bytes = ReadFileLimited(path, maxBytes, error);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace base
