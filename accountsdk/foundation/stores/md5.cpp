#include "accountsdk/foundation/stores/md5.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/phone/digests.h"

namespace accountsdk {
namespace {

constexpr const char* kFileError = "ERROR GETTING FILE MD5";

}  // namespace

std::string MD5::EncryptUseMDfive(std::string_view text) {
  const auto zero = text.find('\0');
  if (zero != std::string_view::npos) text = text.substr(0, zero);
  return platform::phone::HexLower(platform::phone::Md5(text));
}

std::string MD5::FileMD5(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    if (fd >= 0) ::close(fd);
    return kFileError;
  }
  platform::phone::Md5Stream stream;
  std::array<uint8_t, 256> chunk{};
  while (true) {
    const ssize_t n = ::read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // The digest of part of a file would pass for the file's.
      ::close(fd);
      return kFileError;
    }
    if (n == 0) break;
    stream.Update(std::span<const uint8_t>(chunk.data(), static_cast<std::size_t>(n)));
  }
  ::close(fd);
  return platform::phone::HexLower(stream.Finish());
}

}  // namespace accountsdk
