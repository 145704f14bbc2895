#include "platform/phone/file_util.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "base/atomic_file.h"
#include "platform/phone/sandbox.h"

namespace platform::phone {

Expected<void> WriteAtomically(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                               mode_t permissions) {
  base::AtomicWriteOptions options;
  options.permissions = permissions;
  std::string error;
  if (!base::TryWriteFileAtomically(path, bytes, options, &error)) {
    return Expected<void>::Failure(error);
  }
  return {};
}

Expected<void> WriteAtomically(const std::filesystem::path& path, std::string_view text,
                               mode_t permissions) {
  return WriteAtomically(
      path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()),
      permissions);
}

Expected<Bytes> ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  std::string error;
  auto bytes = base::ReadFileLimited(path, maxBytes, &error);
  if (!bytes) return Expected<Bytes>::Failure(error);
  return std::move(*bytes);
}

bool CreateDirectories(const std::filesystem::path& path, mode_t permissions) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return true;
  // Parents first, so each new folder gets the mode (create_directories would use the umask).
  if (path.has_parent_path() && path.parent_path() != path) {
    if (!CreateDirectories(path.parent_path(), permissions)) return false;
  }
  if (::mkdir(path.c_str(), permissions) != 0 && errno != EEXIST) return false;
  return std::filesystem::is_directory(path, ec);
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

bool IsDirectory(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_directory(path, ec);
}

bool RemoveFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::symlink_status(path, ec);
  if (!std::filesystem::exists(status)) return true;
  if (std::filesystem::is_directory(status)) return false;
  return std::filesystem::remove(path, ec) && !ec;
}

Expected<void> RemoveTree(const std::filesystem::path& path) {
  for (const auto& part : path) {
    if (part == "..")
      return Expected<void>::Failure("refused: path holds \"..\": " + path.string());
  }
  std::error_code ec;
  const auto absolute = std::filesystem::absolute(path, ec).lexically_normal();
  const auto root = std::filesystem::absolute(Sandbox::DataRoot(), ec).lexically_normal();
  const auto relative = absolute.lexically_relative(root);
  if (relative.empty() || relative == "." || *relative.begin() == "..") {
    return Expected<void>::Failure("refused: not inside the sandbox: " + path.string());
  }
  // No component below the root may be a symbolic link.
  std::filesystem::path walked = root;
  for (const auto& part : relative) {
    walked /= part;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(walked, ec))) {
      return Expected<void>::Failure("refused: symbolic link on the path " + path.string());
    }
  }
  if (!Sandbox::Contains(absolute)) {
    return Expected<void>::Failure("refused: not inside the sandbox: " + path.string());
  }
  std::filesystem::remove_all(absolute, ec);
  if (ec) return Expected<void>::Failure("cannot remove " + path.string() + ": " + ec.message());
  return {};
}

std::vector<std::filesystem::path> ListSorted(const std::filesystem::path& dir, bool recursive) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  if (recursive) {
    for (std::filesystem::recursive_directory_iterator it(dir, ec), end; !ec && it != end;
         it.increment(ec)) {
      out.push_back(it->path());
    }
  } else {
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      out.push_back(it->path());
    }
  }
  std::sort(out.begin(), out.end(),
            [](const auto& a, const auto& b) { return a.native() < b.native(); });
  return out;
}

std::optional<WallTime> CreationTime(const std::filesystem::path& path) {
  struct statx st {};
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME, &st) != 0) {
    return std::nullopt;
  }
  if ((st.stx_mask & STATX_BTIME) == 0) return std::nullopt;
  const auto ns =
      std::chrono::seconds(st.stx_btime.tv_sec) + std::chrono::nanoseconds(st.stx_btime.tv_nsec);
  return WallTime(std::chrono::duration_cast<WallTime::duration>(ns));
}

}  // namespace platform::phone
