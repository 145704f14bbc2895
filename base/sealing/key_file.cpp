/*
 * Reads a sealing key from its file and makes that file when there is none. Create starts with
 * Read and goes on only if the file is missing, so a damaged or unreadable file yields an error
 * and not a new key. It then makes the folder and writes a random key under a name that must still
 * be free; if another process took the name meanwhile, it reads that key instead. Neither method
 * clears `error` on success, so the returned optional tells the outcome.
 */
#include "base/sealing/key_file.h"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <spdlog/spdlog.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "base/atomic_file.h"
#include "base/logging.h"

namespace base {
namespace {

std::string ErrnoText(int code) { return std::strerror(code); }

bool Fail(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return false;
}

}  // namespace

std::optional<SealingKey> KeyFile::Read(const std::filesystem::path& path, std::string* error,
                                        bool* missing) {
  if (missing != nullptr) *missing = false;
  // O_NOFOLLOW makes a link in the last part of the path fail with ELOOP, not ENOENT. It therefore
  // does not count as missing, and Create leaves it alone.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    const int code = errno;
    if (code == ENOENT && missing != nullptr) *missing = true;
    Fail(error, "cannot open the key file " + path.string() + ": " + ErrnoText(code));
    return std::nullopt;
  }
  // Closes the descriptor on every return below.
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat info {};
  // Asks the open descriptor, not the path, so the checks hold for the very file that is read even
  // if the name is replaced meanwhile.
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
    // Failing to tighten the mode is only logged; the key is still read and returned.
    if (::fchmod(fd, 0600) != 0) {
      GetLogger("KeyFile")->error("cannot tighten {}: {}", path.string(), ErrnoText(errno));
    }
  }
  // One byte more than a key, so a file that grew after fstat reads as 33 bytes and is refused,
  // not silently cut to 32.
  std::array<uint8_t, SealingKey::kSize + 1> bytes{};
  std::size_t got = 0;
  // A read may return fewer bytes than asked, so this goes on until the end of the file or a full
  // buffer. A signal's EINTR only repeats the call.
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
  // The buffer held the raw key, so it is wiped whether or not a key came of it.
  OPENSSL_cleanse(bytes.data(), bytes.size());
  if (!key) Fail(error, "the key file " + path.string() + " is not a key file");
  return key;
}

std::optional<SealingKey> KeyFile::Create(const std::filesystem::path& path, std::string* error) {
  bool missing = false;
  if (auto key = Read(path, error, &missing)) return key;
  if (!missing) return std::nullopt;  // there is a file, and it is not a key: never replaced
  std::string why;
  if (!CreateOwnerOnlyDirectories(path.parent_path(), &why)) {
    Fail(error, "cannot make the key folder: " + why);
    return std::nullopt;
  }
  const SealingKey key = SealingKey::Random();
  AtomicWriteOptions options;  // owner-only
  // The name is taken only when it is free: a racing creator's key is never replaced.
  options.replace = false;
  try {
    WriteFileAtomically(path, key.bytes(), options);
  } catch (const AtomicWriteError& e) {
    if (e.code() == EEXIST) return Read(path, error);  // another process was first: its key
    // Past the rename the key file is in place; only its durability is in doubt.
    if (e.step() != AtomicWriteStep::SyncDirectory) {
      Fail(error, std::string("cannot make the key file: ") + e.what());
      return std::nullopt;
    }
  }
  GetLogger("KeyFile")->info("made the key file {}", path.string());
  return key;
}

}  // namespace base
