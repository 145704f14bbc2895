#pragma once

// The application's user defaults: typed values by key (texts, numbers, booleans, lists,
// dictionaries), held in memory and kept in Preferences/<bundle id>.json. Types survive a
// restart as they were set (true stays a boolean, 1.71 a double).
//
//   UserDefaults::Standard().Set("QV_ISCHN", true);
//   bool chn = UserDefaults::AsBool(UserDefaults::Standard().Get("QV_ISCHN"));
//
// The file is written by `Synchronize()`, by a flush within a second of a change (several
// changes, one write) and by the application's exit. The flush runs on a thread of its own, in
// real time: the main thread may be blocked for seconds by a synchronous exchange, and a change
// made meanwhile must reach the file all the same. A file whose bytes were read and do not
// parse is kept aside as "<name>.corrupt" ("<name>.corrupt.2", ... when that is taken: each is
// kept) and the defaults start empty. A file that is there but cannot be read (out of
// descriptors, no permission, an I/O error) is not damage: it is left as it is, an error is
// logged once, and the defaults are "not loaded": reads give only what was set since, and no
// write replaces the file. Every later use (Get, Set, Remove, a flush, Synchronize) tries to
// read it again; once it reads, its values come back with the changes made meanwhile on top,
// and writing works again. Thread-safe. Never store a password or key here: the file is plain
// text.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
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
  // Writes the file now; whether it was written (or nothing had changed). False, the file left
  // as it is, while it is there but could not be read.
  bool Synchronize();
  // The file is there but could not be read at the last try (see the top).
  bool NotLoaded() const;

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
  void RunFlusher();
  bool WriteLocked();

  mutable std::mutex mutex_;
  mutable bool loaded_ = false;
  mutable Value values_ = Value::object();
  // The file could not be read: the changes made since (nothing for a removed key), to lay
  // over its values once it reads.
  mutable bool unread_ = false;
  mutable std::map<std::string, std::optional<Value>> pending_;
  bool dirty_ = false;
  bool flushScheduled_ = false;
  uint64_t generation_ = 0;
  // The flusher thread (started by the first change) waits for flushDue_.
  bool flusherStarted_ = false;
  std::chrono::steady_clock::time_point flushDue_;
  std::condition_variable flushWake_;
};

}  // namespace platform::phone
