/*
 * Looks up files, nested folders and JSON string tables below one root folder. InfoString and
 * LocalizedString both go through LoadJson, which reads a table at its first use and answers from
 * a shared, mutex-guarded cache afterwards. File and folder lookups aren't cached and ask the file
 * system on each call.
 */
#include "platform/phone/bundle.h"

#include <spdlog/spdlog.h>

#include "base/logging.h"
#include "platform/phone/file_util.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/settings.h"

namespace platform::phone {
namespace {

constexpr std::size_t kMaxTableBytes = 4 << 20;

}  // namespace

const Bundle& Bundle::Main() {
  // Built once, at the first call, so the resource root is fixed from then on. It is never
  // deleted, which keeps the reference valid even during static destruction at exit.
  static const Bundle* bundle = new Bundle(Settings::ResourceRoot() / "bundle");
  return *bundle;
}

// The cache sits behind a shared pointer because a mutex can't be copied; copies of a Bundle
// therefore share one cache, while Nested starts a new one.
Bundle::Bundle(std::filesystem::path root)
    : root_(std::move(root)), cache_(std::make_shared<Cache>()) {}

std::optional<std::filesystem::path> Bundle::PathForResource(std::string_view name,
                                                             std::string_view type) const {
  std::string file(name);
  if (!type.empty()) {
    file += '.';
    file += type;
  }
  auto path = root_ / file;
  std::error_code ec;
  // The error_code overload reports a failure as "not a file" instead of throwing.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  return path;
}

std::optional<Bundle> Bundle::Nested(std::string_view name) const {
  auto path = root_ / std::string(name);
  if (!IsDirectory(path)) return std::nullopt;
  return Bundle(path);
}

const std::optional<Value>& Bundle::LoadJson(const std::filesystem::path& path) const {
  // Held through reading and parsing, so concurrent callers never load the same table twice. The
  // returned reference outlives the lock: map entries don't move, and none is changed or erased
  // here.
  std::lock_guard lock(cache_->mutex);
  auto it = cache_->files.find(path);
  if (it != cache_->files.end()) return it->second;
  std::optional<Value> value;
  if (Exists(path)) {
    auto bytes = ReadFile(path, kMaxTableBytes);
    if (bytes) {
      value = ParseJsonBounded(
          std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
          kMaxTableBytes);
    }
    if (!value || !value->is_object()) {
      base::GetLogger("Bundle")->error("{} is not a JSON object", path.string());
      value.reset();
    }
  }
  // Missing and malformed files are cached as empty too, so an error is logged once and a file
  // added later isn't noticed.
  return cache_->files.emplace(path, std::move(value)).first->second;
}

std::optional<std::string> Bundle::InfoString(std::string_view key) const {
  const auto& info = LoadJson(root_ / "Info.json");
  if (!info) return std::nullopt;
  auto it = info->find(std::string(key));
  if (it == info->end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<std::string> Bundle::LocalizedString(std::string_view key, std::string_view table,
                                                   std::string_view lproj,
                                                   std::string_view dflt) const {
  const auto dir = root_ / (std::string(lproj) + ".lproj");
  if (!IsDirectory(dir)) return std::nullopt;
  const auto& strings = LoadJson(dir / (std::string(table) + ".json"));
  if (strings) {
    auto it = strings->find(std::string(key));
    if (it != strings->end() && it->is_string()) return it->get<std::string>();
  }
  return std::string(dflt.empty() ? key : dflt);
}

}  // namespace platform::phone
