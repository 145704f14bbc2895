/*
 * Keeps typed preferences in memory and mirrors them to one JSON file. The file is read on first
 * use, and changes stay in memory until Save writes the whole set atomically. When the file exists
 * but cannot be read, the store works from what it has, records each change in pending_, and
 * refuses to save until a later read succeeds and the changes are merged over the file's values. A
 * damaged file is instead moved aside and the store starts empty. The static PlayerPrefs calls at
 * the end forward to the current engine's store.
 */
#include "platform/engine/core/player_prefs.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine.h"

namespace platform::engine {
namespace {

constexpr int kFormatVersion = 1;

// Counts the key plus the text's bytes, or plus 4 for a number: the key "volume" with a float
// counts as 10. JSON punctuation is not included, so the file is larger than this sum.
std::size_t SizeOf(const std::string& key, const PlayerPrefsStore::Value& v) {
  return key.size() + (v.kind == PlayerPrefsStore::Value::Kind::String ? v.s.size() : 4);
}

}  // namespace

PlayerPrefsStore::PlayerPrefsStore(std::filesystem::path file) : file_(std::move(file)) {}

// The values are split into one section per type, which is how Parse knows the kind of each entry
// again.
std::string PlayerPrefsStore::Serialize(const Values& values) {
  nlohmann::json ints = nlohmann::json::object();
  nlohmann::json floats = nlohmann::json::object();
  nlohmann::json strings = nlohmann::json::object();
  for (const auto& [key, v] : values) {
    switch (v.kind) {
      case Value::Kind::Int:
        ints[key] = v.i;
        break;
      case Value::Kind::Float:
        // JSON has no NaN or infinity; the library would write null, which Parse refuses as a
        // float, and the whole file would then count as damaged.
        floats[key] =
            std::isfinite(v.f) ? nlohmann::json(static_cast<double>(v.f)) : nlohmann::json(0.0);
        break;
      case Value::Kind::String:
        strings[key] = v.s;
        break;
    }
  }
  const nlohmann::json root = {
      {"version", kFormatVersion}, {"ints", ints}, {"floats", floats}, {"strings", strings}};
  // With the replace handler, text that is not valid UTF-8 is written with substitute characters;
  // the default handler would throw and nothing would be saved.
  return root.dump(1, '\t', false, nlohmann::json::error_handler_t::replace);
}

// All or nothing: one bad entry fails the whole text, and the reason goes to `error` if the caller
// gave one.
std::optional<PlayerPrefsStore::Values> PlayerPrefsStore::Parse(std::string_view text,
                                                                std::string* error) {
  const auto fail = [&](const std::string& why) -> std::optional<Values> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  if (text.size() > kMaxFileBytes) return fail("the file is too large");
  // The false turns exceptions off, so malformed text comes back as a discarded value.
  const nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (root.is_discarded()) return fail("not valid JSON");
  if (!root.is_object()) return fail("the top is not an object");
  const auto version = root.find("version");
  // The type is tested before the value is fetched, since fetching a number from a string or an
  // object would throw.
  if (version == root.end() || !version->is_number_integer() ||
      version->get<int64_t>() != kFormatVersion) {
    return fail("missing or unknown version");
  }
  Values values;
  std::size_t bytes = 0;
  const auto section = [&](const char* name, Value::Kind kind) -> bool {
    const auto it = root.find(name);
    // An absent section counts as empty; one of the wrong type fails the file.
    if (it == root.end()) return true;
    if (!it->is_object()) return false;
    for (const auto& [key, item] : it->items()) {
      Value v;
      v.kind = kind;
      if (kind == Value::Kind::Int) {
        if (!item.is_number_integer()) return false;
        const auto n = item.get<int64_t>();
        // The number is read in 64 bits and then checked, so 2147483648 is refused here and does
        // not wrap to a negative preference.
        if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max()) {
          return false;
        }
        v.i = static_cast<int32_t>(n);
      } else if (kind == Value::Kind::Float) {
        if (!item.is_number()) return false;
        v.f = static_cast<float>(item.get<double>());
      } else {
        if (!item.is_string()) return false;
        v.s = item.get<std::string>();
      }
      // The map spans all three sections, so a key found under both "ints" and "floats" fails at
      // its second appearance.
      if (!values.emplace(key, v).second) return false;  // one type per key
      bytes += SizeOf(key, v);
    }
    return true;
  };
  if (!section("ints", Value::Kind::Int)) return fail("a bad or repeated integer entry");
  if (!section("floats", Value::Kind::Float)) return fail("a bad or repeated float entry");
  if (!section("strings", Value::Kind::String)) return fail("a bad or repeated string entry");
  if (bytes > kMaxStoreBytes) return fail("more than 1 MiB of values");
  return values;
}

// Gets, sets, deletes of one key and saves come through here first. The first call loads; later
// ones return at once unless the file is still unread, in which case each tries the file again.
void PlayerPrefsStore::EnsureLoaded() {
  if (!loaded_) {
    Load();
    return;
  }
  if (!unread_) return;
  bool unreadable = false;
  // Load has already logged the failure, so the repeated attempts stay quiet.
  std::optional<Values> values = ReadFile(&unreadable, false);
  if (unreadable) return;
  // It reads after all: the file's values, with this run's changes on top.
  Values merged = values ? std::move(*values) : Values();
  // An entry with a value overwrites the file's, and an empty one is a delete. With a=1 and b=2 in
  // the file, and a set to 5 and b deleted in this run, the result is just a=5.
  for (auto& [key, change] : pending_) {
    if (change) {
      merged[key] = std::move(*change);
    } else {
      merged.erase(key);
    }
  }
  // Only memory is brought up to date here; dirty_ keeps its state, because the merged changes
  // still have to be saved.
  values_ = std::move(merged);
  pending_.clear();
  unread_ = false;
  Recount();
  Debug::Log("PlayerPrefs: " + file_.filename().string() +
             " could be read now; the preferences are back, with this run's changes on top");
}

void PlayerPrefsStore::Recount() {
  bytes_ = 0;
  for (const auto& [key, v] : values_) bytes_ += SizeOf(key, v);
}

// Has three outcomes: the values; nothing, with `unreadable` untouched, when there is no file or a
// damaged one was moved away; or nothing with `unreadable` set, when a file is still in place and
// must not be overwritten.
std::optional<PlayerPrefsStore::Values> PlayerPrefsStore::ReadFile(bool* unreadable,
                                                                   bool logUnreadable) {
  base::RemoveStaleTemporaries(file_);
  std::error_code ec;
  // The error_code form reports a failed check through `ec` and does not throw; such a failure is
  // treated below as unreadable, not as a missing file.
  const bool exists = std::filesystem::exists(file_, ec);
  std::string error = ec ? ec.message() : std::string();
  base::ReadFailure failure = base::ReadFailure::Missing;
  std::optional<std::string> text;
  if (exists) text = base::ReadTextFileLimited(file_, kMaxFileBytes, &error, &failure);
  // Only bytes that were read and do not parse are damage; a file that cannot be opened or read
  // (or a folder in its place) may hold every setting the player made.
  if (ec || (exists && !text && failure != base::ReadFailure::Missing &&
             failure != base::ReadFailure::TooLarge)) {
    *unreadable = true;
    if (logUnreadable) {
      Debug::LogError("PlayerPrefs: " + file_.filename().string() + " could not be read (" + error +
                      "); it is left as it is, the preferences start from their defaults, and "
                      "no save replaces it until it reads");
    }
    return std::nullopt;
  }
  // The second test covers a file that disappears between the existence check and the read.
  if (!exists || (!text && failure == base::ReadFailure::Missing)) return std::nullopt;
  std::optional<Values> values;
  // A file over the size limit arrives here without text, so it skips parsing and is handled as
  // damaged.
  if (text) values = Parse(*text, &error);
  if (!values) {
    // Each damaged file is kept: an earlier one may hold what a later one lost.
    std::string why;
    // Moving the file away frees its path, so the next save can write a fresh one without
    // destroying the old content.
    const std::optional<std::filesystem::path> aside = base::SetAside(file_, ".damaged", &why);
    if (!aside) {
      // Kept where it is, then: a save must not replace the only copy.
      *unreadable = true;
      if (logUnreadable) {
        Debug::LogError("PlayerPrefs: " + file_.filename().string() + " is damaged (" + error +
                        ") and could not be set aside (" + why +
                        "); it is left as it is and no save replaces it");
      }
      return std::nullopt;
    }
    Debug::LogError("PlayerPrefs: " + file_.filename().string() + " is damaged (" + error +
                    "); it was set aside as " + aside->filename().string() +
                    " and the preferences start empty");
  }
  return values;
}

void PlayerPrefsStore::Load() {
  // Set before the read and whatever its result, so a failed read is retried through unread_ and
  // not by loading again, which would clear this run's changes.
  loaded_ = true;
  values_.clear();
  pending_.clear();
  unread_ = false;
  bytes_ = 0;
  dirty_ = false;
  // Without a path the store lives in memory only.
  if (file_.empty()) return;
  bool unreadable = false;
  std::optional<Values> values = ReadFile(&unreadable, true);
  if (unreadable) {
    unread_ = true;
    return;
  }
  if (!values) return;
  values_ = std::move(*values);
  Recount();
}

// Returns true once the values are on disk, or when there is no file to write. On failure dirty_
// is left alone, so the changes still count as unsaved.
bool PlayerPrefsStore::Save() {
  EnsureLoaded();
  if (file_.empty()) {
    dirty_ = false;
    return true;
  }
  // EnsureLoaded has just tried the file once more, so this is the refusal after a fresh attempt.
  if (unread_) {
    saveFailed_ = true;  // the next change tries again; pause and quit always try
    Debug::LogError("PlayerPrefs: " + file_.filename().string() +
                    " could not be read, so it is not replaced; the preferences are not saved");
    return false;
  }
  base::AtomicWriteOptions options;
  // Readable and writable by the owner only.
  options.permissions = 0600;
  options.beforeStep = writeHook_;
  std::string error;
  const std::string text = Serialize(values_);
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
  bool written = false;
  // An exception from the writer becomes the same logged failure as a false result, so callers
  // have one case to handle.
  try {
    written = base::TryWriteFileAtomically(file_, bytes, options, &error);
  } catch (const std::exception& e) {
    error = e.what();
  }
  if (!written) {
    saveFailed_ = true;  // the next change tries again; pause and quit always try
    Debug::LogError("PlayerPrefs: could not save: " + error);
    return false;
  }
  dirty_ = false;
  saveFailed_ = false;
  return true;
}

// Every setter ends here. Both throws come before any change, so a refused value leaves the old
// one and the byte count intact.
void PlayerPrefsStore::Put(const std::string& key, Value value) {
  EnsureLoaded();
  if (failSetters_) throw PlayerPrefsException("PlayerPrefs: setting '" + key + "' failed");
  std::size_t bytes = bytes_ + SizeOf(key, value);
  // A replaced entry's size is taken off after the new one is added. With 100 bytes stored,
  // changing a 4-byte key's text from 10 to 30 bytes gives 100 + 34 - 14 = 120.
  if (const auto it = values_.find(key); it != values_.end()) bytes -= SizeOf(key, it->second);
  if (bytes > kMaxStoreBytes) {
    throw PlayerPrefsException("PlayerPrefs: setting '" + key +
                               "' would take the preferences over 1 MiB");
  }
  // Copied before the next line moves the value away.
  if (unread_) pending_[key] = value;
  values_[key] = std::move(value);
  bytes_ = bytes;
  dirty_ = true;
  saveFailed_ = false;
}

// A key holds one kind at a time: setting an integer over a float replaces it, and GetFloat then
// returns its default.
void PlayerPrefsStore::SetInt(const std::string& key, int32_t value) {
  Value v;
  v.kind = Value::Kind::Int;
  v.i = value;
  Put(key, std::move(v));
}

void PlayerPrefsStore::SetFloat(const std::string& key, float value) {
  Value v;
  v.kind = Value::Kind::Float;
  v.f = value;
  Put(key, std::move(v));
}

void PlayerPrefsStore::SetString(const std::string& key, const std::string& value) {
  Value v;
  v.kind = Value::Kind::String;
  v.s = value;
  Put(key, std::move(v));
}

int32_t PlayerPrefsStore::GetInt(const std::string& key, int32_t defaultValue) const {
  // Loading is lazy, so even a const get may read the file and change the store's members.
  const_cast<PlayerPrefsStore*>(this)->EnsureLoaded();
  const auto it = values_.find(key);
  // A value of another kind is not converted; the caller gets the default, as for an absent key.
  return it != values_.end() && it->second.kind == Value::Kind::Int ? it->second.i : defaultValue;
}

float PlayerPrefsStore::GetFloat(const std::string& key, float defaultValue) const {
  const_cast<PlayerPrefsStore*>(this)->EnsureLoaded();
  const auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Value::Kind::Float ? it->second.f : defaultValue;
}

std::string PlayerPrefsStore::GetString(const std::string& key,
                                        const std::string& defaultValue) const {
  const_cast<PlayerPrefsStore*>(this)->EnsureLoaded();
  const auto it = values_.find(key);
  return it != values_.end() && it->second.kind == Value::Kind::String ? it->second.s
                                                                       : defaultValue;
}

void PlayerPrefsStore::DeleteKey(const std::string& key) {
  EnsureLoaded();
  // While the file is unread the key may be in it: the delete is kept for when it reads.
  if (unread_) {
    // Recorded even if the key is not in memory; the code then goes on to remove any value set
    // during this run.
    pending_[key] = std::nullopt;
    dirty_ = true;
    saveFailed_ = false;
  }
  const auto it = values_.find(key);
  // Once the file has been read, deleting an absent key changes nothing and does not mark the
  // store as unsaved.
  if (it == values_.end()) return;
  // The size is taken from the entry, so this has to come before the erase.
  bytes_ -= SizeOf(key, it->second);
  values_.erase(it);
  dirty_ = true;
  saveFailed_ = false;
}

// Skips reading altogether. Setting loaded_ keeps a later call from bringing the old values back,
// and clearing unread_ lets Save write again. The file itself keeps its content until that save.
void PlayerPrefsStore::DeleteAll() {
  // Whatever the file holds is to go: an unread one may be replaced now.
  loaded_ = true;
  unread_ = false;
  pending_.clear();
  values_.clear();
  bytes_ = 0;
  dirty_ = true;
  saveFailed_ = false;
}

// These forwards look up the current engine at each call, so the preferences belong to that
// engine's store.
void PlayerPrefs::SetInt(const std::string& key, int32_t value) {
  Engine::current().prefs().SetInt(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
  Engine::current().prefs().SetFloat(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Engine::current().prefs().SetString(key, value);
}
int32_t PlayerPrefs::GetInt(const std::string& key, int32_t defaultValue) {
  return Engine::current().prefs().GetInt(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  return Engine::current().prefs().GetFloat(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return Engine::current().prefs().GetString(key, defaultValue);
}
bool PlayerPrefs::HasKey(const std::string& key) { return Engine::current().prefs().HasKey(key); }
void PlayerPrefs::DeleteKey(const std::string& key) { Engine::current().prefs().DeleteKey(key); }
void PlayerPrefs::DeleteAll() { Engine::current().prefs().DeleteAll(); }
// The result is dropped here; a failed save shows only in the log.
void PlayerPrefs::Save() { Engine::current().prefs().Save(); }

}  // namespace platform::engine
