#pragma once

// Player preferences: small typed values by key, kept in <userRoot>/prefs.json.
//
//   PlayerPrefs::SetInt("FrameRate", 60);
//   int fps = PlayerPrefs::GetInt("FrameRate", 30);
//   PlayerPrefs::Save();
//
// Each key has one type: setting another type replaces the value, and a getter of another type
// gives its default. The file is written atomically (temporary file, fsync, rename) on Save, when
// the application pauses and at quit when a value changed, and after any frame that changed one; a
// damaged file (bytes read that do not parse, or too many of them) is set aside as
// prefs.json.damaged (prefs.json.damaged.2, .3, ... when that is taken: each is kept) with an
// error and the preferences start empty.
// A file that is there but cannot be read (out of descriptors, no permission, an I/O error, a
// folder in its place) says nothing about the player's settings: it is left as it is, an error
// is logged once, and the store is "not loaded": getters give the defaults and the changes made
// since, and no save writes the file. Every later use of the store (a getter, a setter, a save)
// tries to read it again; once it reads, its values come back with this run's changes on top,
// and saving works again. A failed try fails at the open, so retrying costs little.
// Setters throw PlayerPrefsException when the store would pass 1 MiB (or when the test hook says
// so); nothing changes then.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/atomic_file.h"

namespace platform::engine {

class PlayerPrefsException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The store behind PlayerPrefs: one per engine.
class PlayerPrefsStore {
 public:
  static constexpr std::size_t kMaxStoreBytes = 1u << 20;
  static constexpr std::size_t kMaxFileBytes = 8u << 20;

  struct Value {
    enum class Kind { Int, Float, String };
    Kind kind = Kind::Int;
    int32_t i = 0;
    float f = 0.0f;
    std::string s;
  };
  using Values = std::map<std::string, Value>;

  // An empty path keeps the values in memory only.
  explicit PlayerPrefsStore(std::filesystem::path file);

  // Reads the file anew, dropping unsaved changes; the first use of the store does this by
  // itself.
  void Load();
  // Writes the file now; false (with an error in the log) when that fails, or when the file is
  // there but could not be read yet. The old file stays.
  bool Save();
  // The file is there but could not be read at the last try (see the top).
  bool notLoaded() const { return unread_; }
  // A value changed since the last save (and the last attempt did not fail).
  bool dirty() const { return dirty_ && !saveFailed_; }
  bool unsaved() const { return dirty_; }

  void SetInt(const std::string& key, int32_t value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  int32_t GetInt(const std::string& key, int32_t defaultValue) const;
  float GetFloat(const std::string& key, float defaultValue) const;
  std::string GetString(const std::string& key, const std::string& defaultValue) const;
  bool HasKey(const std::string& key) const {
    const_cast<PlayerPrefsStore*>(this)->EnsureLoaded();
    return values_.count(key) != 0;
  }
  void DeleteKey(const std::string& key);
  void DeleteAll();

  // Tests only: setters throw while set; a hook that runs before each step of the file write.
  void SetFailSettersForTesting(bool fail) { failSetters_ = fail; }
  void SetWriteHookForTesting(std::function<void(base::AtomicWriteStep)> hook) {
    writeHook_ = std::move(hook);
  }

  // The file's text, and back: nothing (with `error`) for a damaged text.
  static std::string Serialize(const Values& values);
  static std::optional<Values> Parse(std::string_view text, std::string* error);

 private:
  void Put(const std::string& key, Value value);
  void EnsureLoaded();
  // The file's values; nothing when there is none, when it is damaged (set aside) and when it
  // could not be read (`unreadable` set; logged when `logUnreadable`).
  std::optional<Values> ReadFile(bool* unreadable, bool logUnreadable);
  void Recount();

  std::filesystem::path file_;
  Values values_;
  std::size_t bytes_ = 0;
  bool loaded_ = false;
  // The file could not be read: `pending_` holds the changes made since (nothing for a deleted
  // key), to lay over the file's values once it reads.
  bool unread_ = false;
  std::map<std::string, std::optional<Value>> pending_;
  bool dirty_ = false;
  bool saveFailed_ = false;
  bool failSetters_ = false;
  std::function<void(base::AtomicWriteStep)> writeHook_;
};

class PlayerPrefs {
 public:
  static void SetInt(const std::string& key, int32_t value);
  static void SetFloat(const std::string& key, float value);
  static void SetString(const std::string& key, const std::string& value);
  static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
  static float GetFloat(const std::string& key, float defaultValue = 0.0f);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  static void Save();
};

}  // namespace platform::engine
