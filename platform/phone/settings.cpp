/*
 * Loads the settings layers, merges them into one JSON object and answers typed lookups from it.
 * `files_` holds the defaults with both files on top, `overrides_` the test layer, and `merged_`
 * the result that lookups read. Whatever changes either of the first two must call MergeLocked
 * afterwards, or readers keep seeing old values. Functions ending in Locked expect the caller to
 * hold `mutex_`.
 */
#include "platform/phone/settings.h"

#include <spdlog/spdlog.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "base/atomic_file.h"
#include "base/logging.h"
#include "platform/phone/json_reader.h"

namespace platform::phone {
namespace {

// 1 MiB, applied both when reading a file and when parsing its text.
constexpr std::size_t kMaxSettingsBytes = 1 << 20;

// Values that make the layer run with no settings file at all. No key or secret belongs here.
Value BuiltInDefaults() {
  return Value{
      {"app", {{"id", "deposits"}, {"bundle_id", "com.deposits.game"}, {"openable_schemes", {}}}},
      {"http", {{"timeout_scale", 1.0}}},
      {"phone", {{"strict_main_thread", false}}},
  };
}

// Merges only after the file was read and parsed, so a missing, unreadable or malformed file
// leaves `into` as it was.
void LoadFile(const std::filesystem::path& path, bool warnIfMissing, bool ownerOnly, Value& into) {
  auto logger = base::GetLogger("Settings");
  std::error_code ec;
  // With an error code `exists` does not throw; a path that cannot be examined counts as missing.
  if (!std::filesystem::exists(path, ec)) {
    if (warnIfMissing) logger->warn("settings file {} does not exist", path.string());
    return;
  }
  std::string error;
  const auto text = base::ReadTextFileLimited(path, kMaxSettingsBytes, &error);
  if (!text) {
    logger->error("settings file {} cannot be read: {}", path.string(), error);
    return;
  }
  const auto parsed = ParseSettingsText(*text);
  if (!parsed) {
    logger->error("settings file {} is not a JSON object; ignored", path.string());
    return;
  }
  if (ownerOnly) {
    struct stat st {};
    // Tests the group and other bits: 0644 & 077 is 044 and warns, 0600 & 077 is 0 and stays
    // quiet. The file is merged either way.
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
      logger->warn("settings file {} holds keys but others may read it (mode {:o})", path.string(),
                   st.st_mode & 0777);
    }
  }
  MergeSettings(into, *parsed);
}

}  // namespace

std::optional<Value> ParseSettingsText(std::string_view text) {
  auto value = ParseJsonBounded(text, kMaxSettingsBytes);
  if (!value || !value->is_object()) return std::nullopt;
  return value;
}

// {"http": {"a": 1}} with {"http": {"b": 2}} on top keeps both members, while {"http": 5} replaces
// the whole object. Arrays are replaced, not joined, and a null replaces too, which lookups then
// report as missing.
void MergeSettings(Value& base, const Value& top) {
  if (!base.is_object() || !top.is_object()) {
    base = top;
    return;
  }
  for (auto it = top.begin(); it != top.end(); ++it) {
    auto found = base.find(it.key());
    if (found != base.end() && found->is_object() && it.value().is_object()) {
      MergeSettings(*found, it.value());
    } else {
      base[it.key()] = it.value();
    }
  }
}

std::filesystem::path Settings::ResourceRoot() {
  // A variable set to an empty string counts as unset.
  if (const char* root = std::getenv("PHONE_RESOURCE_ROOT"); root && *root) return root;
  return "data/phone";
}

Settings& Settings::Get() {
  // Built on first use and never deleted, so code running during program exit can still read
  // settings.
  static Settings* settings = new Settings();
  return *settings;
}

Settings::Settings() {
  std::lock_guard lock(mutex_);
  LoadFilesLocked();
  MergeLocked();
}

void Settings::LoadFilesLocked() {
  // Starting again from the defaults makes a reload forget keys that have left the files.
  files_ = BuiltInDefaults();
  LoadFile(ResourceRoot() / "settings" / "phone.json", false, false, files_);
  // This file was asked for by name, so its absence is logged; the one under the resource root is
  // optional.
  if (const char* deployment = std::getenv("PHONE_SETTINGS"); deployment && *deployment) {
    LoadFile(deployment, true, true, files_);
  }
}

void Settings::MergeLocked() {
  // Rebuilt from `files_` each time; merging into the old result would keep overrides that were
  // since dropped.
  merged_ = files_;
  MergeSettings(merged_, overrides_);
}

void Settings::LoadForTesting(Value overrides) {
  std::lock_guard lock(mutex_);
  // Anything but an object empties the test layer.
  overrides_ = overrides.is_object() ? std::move(overrides) : Value::object();
  MergeLocked();
}

void Settings::MergeForTesting(const Value& overrides) {
  std::lock_guard lock(mutex_);
  if (overrides.is_object()) MergeSettings(overrides_, overrides);
  MergeLocked();
}

void Settings::ResetForTesting() {
  std::lock_guard lock(mutex_);
  overrides_ = Value::object();
  LoadFilesLocked();
  MergeLocked();
}

// Walks one dotted part at a time: "http.timeout_scale" finds "http", moves `start` to 5, then
// finds "timeout_scale". A member whose own name contains a dot cannot be reached.
std::optional<Value> Settings::FindLocked(std::string_view key) const {
  const Value* node = &merged_;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = key.find('.', start);
    const std::string part(
        key.substr(start, dot == std::string_view::npos ? key.npos : dot - start));
    if (!node->is_object()) return std::nullopt;
    auto it = node->find(part);
    if (it == node->end()) return std::nullopt;
    node = &*it;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (node->is_null()) return std::nullopt;
  // Returns a copy, since `node` points into `merged_`, which may change once the lock is
  // released.
  return *node;
}

std::optional<Value> Settings::Find(std::string_view key) const {
  // The mutex is not recursive, so code already holding it must call FindLocked instead.
  std::lock_guard lock(mutex_);
  return FindLocked(key);
}

// A value of another type gives the default, as in the other typed getters; nothing is converted
// from text.
std::string Settings::String(std::string_view key, std::string_view dflt) const {
  const auto v = Find(key);
  if (v && v->is_string()) return v->get<std::string>();
  return std::string(dflt);
}

int64_t Settings::Int(std::string_view key, int64_t dflt) const {
  const auto v = Find(key);
  // A fraction is not rounded: 1.5 gives the default.
  if (v && (v->is_number_integer() || v->is_number_unsigned())) return v->get<int64_t>();
  return dflt;
}

double Settings::Double(std::string_view key, double dflt) const {
  const auto v = Find(key);
  // Integers are accepted too, so 1 reads as 1.0.
  if (v && v->is_number()) return v->get<double>();
  return dflt;
}

bool Settings::Bool(std::string_view key, bool dflt) const {
  const auto v = Find(key);
  if (v && v->is_boolean()) return v->get<bool>();
  return dflt;
}

Secret Settings::SecretValue(std::string_view key, std::string_view dflt) const {
  const auto v = Find(key);
  // An empty string in the settings comes back as an empty Secret, not as `dflt`; FindSecret
  // treats it as missing.
  if (v && v->is_string()) return Secret(v->get<std::string>());
  return Secret(std::string(dflt));
}

std::optional<Secret> Settings::FindSecret(std::string_view key) const {
  const auto v = Find(key);
  if (!v || !v->is_string() || v->get_ref<const std::string&>().empty()) return std::nullopt;
  return Secret(v->get<std::string>());
}

}  // namespace platform::phone
