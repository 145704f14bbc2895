#include "accountsdk/foundation/stores/area_list.h"

#include <sys/stat.h>

#include <mutex>

#include "platform/phone/bundle.h"
#include "platform/phone/file_util.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/sandbox.h"

namespace accountsdk {
namespace {

struct Cache {
  std::mutex mutex;
  std::string path;
  int64_t size = -1;
  int64_t mtimeNs = -1;
  std::shared_ptr<const std::vector<AreaEntry>> entries;
};

Cache& TheCache() {
  static Cache cache;
  return cache;
}

// The file's size and modification time; {-1, -1} when it cannot be read.
std::pair<int64_t, int64_t> Stamp(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {-1, -1};
  return {static_cast<int64_t>(st.st_size),
          static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
}

bool Digits(const std::string& s) {
  if (s.empty() || s.size() > 6) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::filesystem::path AreaList::DownloadedPath() {
  return platform::phone::Sandbox::Documents() / kFolderName / kFileName;
}

std::string AreaList::DownloadedFilePathIfExists() {
  const auto path = DownloadedPath();
  return platform::phone::Exists(path) ? path.string() : std::string();
}

std::optional<std::filesystem::path> AreaList::BuiltInPath() {
  return platform::phone::Bundle::Main().PathForResource(kBuiltInResource, kBuiltInType);
}

}  // namespace accountsdk

namespace accountsdk {

std::vector<AreaEntry> AreaList::Parse(std::string_view text) {
  std::vector<AreaEntry> out;
  const auto list = platform::phone::ParseJsonBounded(text, kMaxBytes);
  if (!list || !list->is_array()) return out;
  out.reserve(list->size());
  for (const auto& entry : *list) {
    if (!entry.is_object()) continue;
    const auto area = entry.find("area");
    const auto name = entry.find("name");
    if (area == entry.end() || !area->is_string() || name == entry.end() || !name->is_string()) {
      continue;
    }
    out.push_back({area->get<std::string>(), name->get<std::string>()});
  }
  return out;
}

bool AreaList::Validate(std::string_view text) {
  const auto list = platform::phone::ParseJsonBounded(text, kMaxBytes);
  if (!list || !list->is_array() || list->empty()) return false;
  for (const auto& entry : *list) {
    if (!entry.is_object()) return false;
    const auto area = entry.find("area");
    const auto name = entry.find("name");
    if (area == entry.end() || !area->is_string() || !Digits(area->get<std::string>())) {
      return false;
    }
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty()) {
      return false;
    }
  }
  return true;
}

std::shared_ptr<const std::vector<AreaEntry>> AreaList::Entries() {
  std::string path = DownloadedFilePathIfExists();
  if (path.empty()) {
    const auto builtIn = BuiltInPath();
    if (builtIn) path = builtIn->string();
  }
  const auto [size, mtime] = path.empty() ? std::pair<int64_t, int64_t>{-1, -1} : Stamp(path);
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  if (cache.entries && cache.path == path && cache.size == size && cache.mtimeNs == mtime) {
    return cache.entries;
  }
  std::vector<AreaEntry> entries;
  if (!path.empty()) {
    if (const auto bytes = platform::phone::ReadFile(path, kMaxBytes)) {
      entries =
          Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    }
  }
  cache.path = path;
  cache.size = size;
  cache.mtimeNs = mtime;
  cache.entries = std::make_shared<const std::vector<AreaEntry>>(std::move(entries));
  return cache.entries;
}

void AreaList::Invalidate() {
  Cache& cache = TheCache();
  std::lock_guard lock(cache.mutex);
  cache.entries.reset();
}

}  // namespace accountsdk
