#include "platform/phone/user_defaults.h"

#include <pthread.h>
#include <spdlog/spdlog.h>

#include <cstdlib>
#include <thread>

#include "base/atomic_file.h"
#include "base/logging.h"
#include "platform/phone/file_util.h"
#include "platform/phone/json_reader.h"
#include "platform/phone/sandbox.h"
#include "platform/phone/settings.h"

namespace platform::phone {
namespace {

constexpr std::size_t kMaxDefaultsBytes = 8 << 20;
// Changes within this much real time share one write, which so lands within a second.
constexpr std::chrono::milliseconds kFlushDelay{500};

}  // namespace

UserDefaults& UserDefaults::Standard() {
  static UserDefaults* defaults = new UserDefaults();
  return *defaults;
}

std::filesystem::path UserDefaults::FilePath() const {
  return Sandbox::Preferences() /
         (Settings::Get().String("app.bundle_id", "com.deposits.game") + ".json");
}

void UserDefaults::LoadLocked() const {
  if (loaded_ && !unread_) return;
  const bool retry = loaded_;
  loaded_ = true;
  const auto path = FilePath();
  auto logger = base::GetLogger("UserDefaults");
  std::optional<Value> parsed;
  std::string error;
  base::ReadFailure failure = base::ReadFailure::Missing;
  std::error_code cannotTell;
  const bool exists = std::filesystem::exists(path, cannotTell);
  std::optional<std::vector<uint8_t>> bytes;
  if (exists) bytes = base::ReadFileLimited(path, kMaxDefaultsBytes, &error, &failure);
  if (cannotTell) error = cannotTell.message();
  // Only bytes that were read and do not parse (or too many to be defaults) are damage: a file
  // that cannot be opened or read holds the install's bookkeeping all the same.
  bool unreadable = cannotTell || (exists && !bytes && failure != base::ReadFailure::Missing &&
                                   failure != base::ReadFailure::TooLarge);
  if (bytes) {
    parsed = ParseJsonBounded(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
        kMaxDefaultsBytes);
    if (parsed && !parsed->is_object()) parsed.reset();
  }
  const bool damaged =
      !unreadable && exists && !parsed && (bytes || failure == base::ReadFailure::TooLarge);
  if (damaged) {
    std::string why;
    if (const auto aside = base::SetAside(path, ".corrupt", &why)) {
      logger->error("user defaults file {} is damaged; kept aside as {}, starting empty",
                    path.string(), aside->string());
    } else {
      // Kept in place, then: no write may replace the only copy.
      unreadable = true;
      error = "it is damaged and could not be set aside: " + why;
    }
  }
  if (unreadable) {
    if (!retry) {
      unread_ = true;
      values_ = Value::object();
      logger->error(
          "user defaults file {} could not be read ({}); it is left as it is, and no write "
          "replaces it until it reads",
          path.string(), error);
    }
    return;
  }
  // The file's values (none when it is missing or was damaged), with the changes made while it
  // could not be read on top.
  Value values = parsed ? std::move(*parsed) : Value::object();
  for (auto& [key, change] : pending_) {
    if (change) {
      values[key] = std::move(*change);
    } else {
      values.erase(key);
    }
  }
  values_ = std::move(values);
  pending_.clear();
  if (unread_) logger->info("user defaults file {} could be read now", path.string());
  unread_ = false;
}

bool UserDefaults::NotLoaded() const {
  std::lock_guard lock(mutex_);
  LoadLocked();
  return unread_;
}

std::optional<Value> UserDefaults::Get(std::string_view key) const {
  std::lock_guard lock(mutex_);
  LoadLocked();
  auto it = values_.find(std::string(key));
  if (it == values_.end() || it->is_null()) return std::nullopt;
  return *it;
}

void UserDefaults::Set(std::string_view key, Value value) {
  if (value.is_null()) {
    Remove(key);
    return;
  }
  // The file holds JSON, which takes only UTF-8 texts: a key or value that cannot be written
  // is refused here, or it would fail every later write of all the other values.
  try {
    (void)Value{{std::string(key), value}}.dump();
  } catch (const Value::exception&) {
    base::GetLogger("UserDefaults")->error("a value holds text that is not UTF-8; not stored");
    return;
  }
  std::lock_guard lock(mutex_);
  LoadLocked();
  if (unread_) pending_[std::string(key)] = value;
  values_[std::string(key)] = std::move(value);
  dirty_ = true;
  ScheduleFlushLocked();
}

void UserDefaults::Remove(std::string_view key) {
  std::lock_guard lock(mutex_);
  LoadLocked();
  // While the file is unread the key may be in it: the removal is kept for when it reads.
  if (unread_) {
    pending_[std::string(key)] = std::nullopt;
  } else if (values_.find(std::string(key)) == values_.end()) {
    return;
  }
  values_.erase(std::string(key));
  dirty_ = true;
  ScheduleFlushLocked();
}

void UserDefaults::ScheduleFlushLocked() {
  if (flushScheduled_) return;
  flushScheduled_ = true;
  flushDue_ = std::chrono::steady_clock::now() + kFlushDelay;
  if (!flusherStarted_) {
    flusherStarted_ = true;
    // The store lives for the process (Standard() is never destroyed), and so does its thread.
    std::thread([this] {
      pthread_setname_np(pthread_self(), "user-defaults");
      RunFlusher();
    }).detach();
  }
  flushWake_.notify_all();
}

void UserDefaults::RunFlusher() {
  std::unique_lock lock(mutex_);
  while (true) {
    flushWake_.wait(lock, [this] { return flushScheduled_; });
    const uint64_t generation = generation_;
    const auto due = flushDue_;
    // A discard (reinstall, a test's restart) cancels the flush.
    flushWake_.wait_until(lock, due, [&] { return generation != generation_; });
    if (generation != generation_ || !flushScheduled_) continue;
    flushScheduled_ = false;
    if (dirty_) WriteLocked();
  }
}

bool UserDefaults::WriteLocked() {
  const auto path = FilePath();
  LoadLocked();
  if (unread_) {
    base::GetLogger("UserDefaults")
        ->error("user defaults file {} could not be read, so it is not replaced; not written",
                path.string());
    return false;
  }
  if (!CreateDirectories(path.parent_path())) {
    base::GetLogger("UserDefaults")->error("cannot create {}", path.parent_path().string());
    return false;
  }
  const auto written = WriteAtomically(path, values_.dump(), 0600);
  if (!written) {
    base::GetLogger("UserDefaults")->error("cannot write the user defaults: {}", written.error());
    return false;
  }
  dirty_ = false;
  return true;
}

bool UserDefaults::Synchronize() {
  std::lock_guard lock(mutex_);
  if (!dirty_) return true;
  return WriteLocked();
}

void UserDefaults::DiscardForReinstall() {
  std::lock_guard lock(mutex_);
  ++generation_;
  loaded_ = false;
  values_ = Value::object();
  unread_ = false;
  pending_.clear();
  dirty_ = false;
  flushScheduled_ = false;
  flushWake_.notify_all();
}

void UserDefaults::ReloadForTesting() { DiscardForReinstall(); }

bool UserDefaults::AsBool(const std::optional<Value>& value) {
  if (!value) return false;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_number()) return value->get<double>() != 0;
  if (value->is_string()) {
    const auto& s = value->get_ref<const std::string&>();
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i == s.size()) return false;
    const char c = s[i];
    if (c == 'Y' || c == 'y' || c == 'T' || c == 't') return true;
    return AsInteger(value) != 0;
  }
  return false;
}

static int64_t AsIntegerFromText(const std::string& s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  uint64_t n = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    if (n > 922'337'203'685'477'580ull) return negative ? INT64_MIN : INT64_MAX;
    n = n * 10 + static_cast<uint64_t>(s[i] - '0');
  }
  if (!negative && n > static_cast<uint64_t>(INT64_MAX)) return INT64_MAX;
  if (negative && n > static_cast<uint64_t>(INT64_MAX)) return INT64_MIN;
  return negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n);
}

int64_t UserDefaults::AsInteger(const std::optional<Value>& value) {
  if (!value) return 0;
  if (value->is_boolean()) return value->get<bool>() ? 1 : 0;
  if (value->is_number_integer()) return value->get<int64_t>();
  if (value->is_number_unsigned()) {
    const uint64_t u = value->get<uint64_t>();
    return u > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(u);
  }
  if (value->is_number_float()) {
    const double d = value->get<double>();
    if (!(d == d)) return 0;
    if (d >= 9.2e18) return INT64_MAX;
    if (d <= -9.2e18) return INT64_MIN;
    return static_cast<int64_t>(d);
  }
  if (value->is_string()) return AsIntegerFromText(value->get<std::string>());
  return 0;
}

}  // namespace platform::phone
