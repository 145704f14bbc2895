#pragma once

// The application's user defaults: typed values by key (texts, numbers, booleans, lists,
// dictionaries), held in memory and kept in Preferences/<bundle id>.json. Types survive a
// restart as they were set (true stays a boolean, 1.71 a double).
//
//   UserDefaults::Standard().Set("QV_ISCHN", true);
//   bool chn = UserDefaults::AsBool(UserDefaults::Standard().Get("QV_ISCHN"));
//
// The file is written by `Synchronize()`, by a main-queue flush within a second of a change
// (several changes, one write) and by the application's exit. A file that cannot be parsed is
// kept aside as "<name>.corrupt" and the defaults start empty. Thread-safe. Never store a
// password or key here: the file is plain text.

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/types.h"

namespace platform::phone {

class UserDefaults {
 public:
  static UserDefaults& Standard();

  std::optional<Value> Get(std::string_view key) const;
  // A null value removes the key. A key or value holding text that is not UTF-8 is refused
  // (logged; the old value stays).
  void Set(std::string_view key, Value value);
  void Remove(std::string_view key);
  // Writes the file now; whether it was written (or nothing had changed).
  bool Synchronize();

  // The platform's readings of a stored value as a boolean or an integer: numbers by value,
  // texts by their leading "Y"/"T" or integer, anything else false / 0.
  static bool AsBool(const std::optional<Value>& value);
  static int64_t AsInteger(const std::optional<Value>& value);

  std::filesystem::path FilePath() const;

  // Forgets the values in memory (and any pending write) without writing them.
  void DiscardForReinstall();
  // Reads the file again on next use, as a restarted process would.
  void ReloadForTesting();

 private:
  UserDefaults() = default;
  void LoadLocked() const;
  void ScheduleFlushLocked();
  bool WriteLocked();

  mutable std::mutex mutex_;
  mutable bool loaded_ = false;
  mutable Value values_ = Value::object();
  bool dirty_ = false;
  bool flushScheduled_ = false;
  uint64_t generation_ = 0;
};

}  // namespace platform::phone
