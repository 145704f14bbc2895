/*
 * Turns a (key, id) pair into a file name and back, and does the disk work behind the header's
 * LoadOrFetch template. EncodeKey and DecodeKey are exact inverses, which lets BuildIndex rebuild
 * the in-memory index from nothing but the names in the folder. LoadOrFetch asks FilePath for the
 * location first, then FindRecord whether the file is known, then calls ReadFile on a hit or Store
 * after a fetch. The index belongs to the caller and is passed in by reference; nothing is kept
 * here between calls.
 */
#include "frontend/app/file_backed_fetch.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "base/atomic_file.h"
#include "platform/engine/core/debug.h"

namespace frontend {
namespace {

// '_' is left out on purpose: it is escaped as "%5F", so the separator before the id can't be
// confused with part of a key.
bool IsSafeKeyChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}

// Lower-case digits give -1, because EncodeKey writes upper case and "%2f" would be a second
// spelling of "%2F".
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

constexpr std::string_view kWriteFailedLine = "FileBackedFetch: could not write the cache file";

}  // namespace

std::string FileBackedFetch::EncodeKey(std::string_view key) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(key.size());
  for (const char ch : key) {
    // The shift and the table lookup below need a value of 0 to 255; a plain char may be negative
    // for bytes above 0x7F.
    const auto c = static_cast<unsigned char>(ch);
    if (IsSafeKeyChar(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
  return out;
}

std::optional<std::string> FileBackedFetch::DecodeKey(std::string_view encoded) {
  std::string out;
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    const auto c = static_cast<unsigned char>(encoded[i]);
    if (IsSafeKeyChar(c)) {
      out.push_back(encoded[i]);
      continue;
    }
    // An escape needs three characters from i onwards, so "%2" at the end is refused before the
    // two reads below can run past the text.
    if (c != '%' || encoded.size() - i < 3) return std::nullopt;
    const int high = HexValue(encoded[i + 1]);
    const int low = HexValue(encoded[i + 2]);
    if (high < 0 || low < 0) return std::nullopt;
    // For "%2F", high is 2 and low is 15, which gives 0x2F, the '/' character.
    const auto byte = static_cast<unsigned char>((high << 4) | low);
    // Only bytes the encoder escapes: one encoding per key.
    if (IsSafeKeyChar(byte)) return std::nullopt;
    out.push_back(static_cast<char>(byte));
    i += 2;
  }
  return out;
}

std::optional<std::filesystem::path> FileBackedFetch::FilePath(const std::filesystem::path& folder,
                                                               std::string_view key, int32_t id) {
  if (folder.empty()) return std::nullopt;
  const std::string name =
      EncodeKey(key) + kSeparator + std::to_string(id) + std::string(kExtension);
  const std::filesystem::path fileName(name);
  // The encoded name holds no separator, but check the result rather than the recipe.
  if (fileName.has_parent_path() || fileName.filename() != fileName || name == "." ||
      name == "..") {
    return std::nullopt;
  }
  const std::filesystem::path base = folder.lexically_normal();
  const std::filesystem::path joined = (folder / fileName).lexically_normal();
  // The second comparison accepts a folder written with a trailing slash: for "cache/" the parent
  // of the joined path is "cache", and appending "" turns it into "cache/".
  if (joined.parent_path().lexically_normal() != base.lexically_normal() &&
      (joined.parent_path() / "") != base) {
    return std::nullopt;
  }
  return joined;
}

std::vector<PairRecord> FileBackedFetch::BuildIndex(
    const std::filesystem::path& folder,
    const std::function<void(const std::filesystem::path&)>& onSkipped) {
  std::vector<PairRecord> index;
  const auto skip = [&onSkipped](const std::filesystem::path& p) {
    if (onSkipped) onSkipped(p);
  };
  std::error_code ec;
  // A missing or unreadable folder sets ec, so the loop doesn't run and the index is empty rather
  // than an exception being thrown.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::filesystem::path& p = it->path();
    if (p.extension() != kExtension) continue;
    const std::string stem = p.stem().string();
    const std::size_t sep = stem.rfind(kSeparator);
    if (sep == std::string::npos) {
      skip(p);
      continue;
    }
    const std::string_view idText = std::string_view(stem).substr(sep + 1);
    int32_t id = 0;
    const auto [last, err] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    // Requiring last to reach the end refuses "7x", while err covers text without a number and ids
    // beyond int32_t. Negative ids such as "a_-5.json" are read back.
    if (err != std::errc() || last != idText.data() + idText.size() || idText.empty()) {
      skip(p);
      continue;
    }
    std::optional<std::string> key = DecodeKey(std::string_view(stem).substr(0, sep));
    if (!key) {
      skip(p);
      continue;
    }
    index.push_back(PairRecord{std::move(*key), id});
  }
  return index;
}

std::vector<PairRecord>::iterator FileBackedFetch::FindRecord(std::vector<PairRecord>& index,
                                                              std::string_view key, int32_t id) {
  return std::find_if(index.begin(), index.end(),
                      [&](const PairRecord& r) { return r.key == key && r.id == id; });
}

std::string FileBackedFetch::ReadFile(const std::filesystem::path& path) {
  std::string error;
  std::optional<std::string> text = base::ReadTextFileLimited(path, kMaxFileBytes, &error);
  if (!text) throw std::runtime_error("FileBackedFetch: " + error);
  return std::move(*text);
}

void FileBackedFetch::Store(std::vector<PairRecord>& index, const std::filesystem::path& folder,
                            const std::filesystem::path& path, const std::string& text,
                            PairRecord record) {
  try {
    std::filesystem::create_directories(folder);
    // The record is appended only after the write has succeeded, so a failed write leaves the
    // index without an entry for a file that isn't there.
    base::WriteFileAtomically(path, text);
    index.push_back(std::move(record));
  } catch (const std::exception& e) {
    platform::engine::Debug::LogException(e);
    platform::engine::Debug::LogError(kWriteFailedLine);
  }
}

}  // namespace frontend
