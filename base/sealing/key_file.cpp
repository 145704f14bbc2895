#include "base/sealing/key_file.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>

#include "base/atomic_file.h"
#include "base/logging.h"

namespace base {
namespace {

std::atomic<uint64_t> temporaryCounter{0};

std::string ErrnoText(int code) { return std::strerror(code); }

bool Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

// Flushes the folder's entries, so that a new name survives a power loss.
void SyncFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

std::optional<SealingKey> KeyFile::Read(const std::filesystem::path& path, std::string* error,
                                        bool* missing) {
  if (missing != nullptr) *missing = false;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    if (code == ENOENT && missing != nullptr) *missing = true;
    Fail(error, "cannot open the key file " + path.string() + ": " + ErrnoText(code));
    return std::nullopt;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    Fail(error, "cannot read the key file " + path.string() + ": " + ErrnoText(errno));
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode) || info.st_size != static_cast<off_t>(SealingKey::kSize)) {
    Fail(error, "the key file " + path.string() + " is not a key file");
    return std::nullopt;
  }
  if ((info.st_mode & 0077) != 0) {
    GetLogger("KeyFile")->warn("the key file {} had mode {:o}; tightened to 600", path.string(),
                               info.st_mode & 0777);
    if (::fchmod(fd, 0600) != 0) {
      GetLogger("KeyFile")->error("cannot tighten {}: {}", path.string(), ErrnoText(errno));
    }
  }
  std::array<uint8_t, SealingKey::kSize + 1> bytes{};
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      Fail(error, "cannot read the key file " + path.string() + ": " + ErrnoText(errno));
      OPENSSL_cleanse(bytes.data(), bytes.size());
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  std::optional<SealingKey> key;
  if (got == SealingKey::kSize) {
    key = SealingKey::FromBytes(std::span<const uint8_t>(bytes.data(), SealingKey::kSize));
  }
  OPENSSL_cleanse(bytes.data(), bytes.size());
  if (!key) Fail(error, "the key file " + path.string() + " is not a key file");
  return key;
}

std::optional<SealingKey> KeyFile::Create(const std::filesystem::path& path, std::string* error) {
  bool missing = false;
  if (auto key = Read(path, error, &missing)) return key;
  if (!missing) return std::nullopt;  // there is a file, and it is not a key: never replaced
  const std::filesystem::path folder = path.parent_path();
  std::string why;
  if (!CreateOwnerOnlyDirectories(folder, &why)) {
    Fail(error, "cannot make the key folder: " + why);
    return std::nullopt;
  }
  const SealingKey key = SealingKey::Random();
  std::filesystem::path temporary = path;
  temporary += ".tmp-" + std::to_string(::getpid()) + "-" +
               std::to_string(temporaryCounter.fetch_add(1, std::memory_order_relaxed));
  const int fd =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    Fail(error, "cannot make the key file " + path.string() + ": " + ErrnoText(errno));
    return std::nullopt;
  }
  bool written = ::fchmod(fd, 0600) == 0;
  std::size_t done = 0;
  while (written && done < SealingKey::kSize) {
    const ssize_t n = ::write(fd, key.bytes().data() + done, SealingKey::kSize - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      written = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  written = written && ::fsync(fd) == 0;
  const int writeError = errno;
  written = ::close(fd) == 0 && written;
  // The name is taken only when it is free: a racing creator's key is never replaced.
  const bool linked = written && ::link(temporary.c_str(), path.c_str()) == 0;
  const int linkError = errno;
  ::unlink(temporary.c_str());
  if (!written) {
    Fail(error, "cannot write the key file " + path.string() + ": " + ErrnoText(writeError));
    return std::nullopt;
  }
  if (!linked && linkError != EEXIST) {
    Fail(error, "cannot make the key file " + path.string() + ": " + ErrnoText(linkError));
    return std::nullopt;
  }
  SyncFolder(folder);
  if (linked) {
    GetLogger("KeyFile")->info("made the key file {}", path.string());
    return key;
  }
  return Read(path, error);
}

}  // namespace base
