#pragma once

// SealingKeys: where a store gets the key that seals its secrets at rest (SealedBox), by the
// key's name ("online-login", "keychain"). The key is kept outside every data folder:
// - in the desktop's secret service (SecretService), where the options name an application and
//   a session bus is there to ask;
// - else in a key file, "<key folder>/<name>.key" (KeyFile), where the options name a folder.
// ForSealing gives the key new seals use: the secret service's when it holds one, else the key
// file's when there is one, else a new key, made in the secret service when it answers and in
// the key file otherwise. ForOpening finds the key a sealed file names by its id on either road,
// so a file sealed on one road still opens where the other is taken now. Neither road gives a
// key: the store's save fails with the reason, and never writes its secrets plain.
//
//   base::SealingKeys keys({.keyFolder = base::SealingKeys::DefaultKeyFolder("deposits"),
//                           .secretServiceApplication = "deposits"});
//   std::optional<base::SealingKey> key = keys.ForSealing("keychain", &error);
//
// The key folder is a setting of each program: $DEPOSITS_KEY_FOLDER, else
// $XDG_CONFIG_HOME/<application>/keys, else ~/.config/<application>/keys (DefaultKeyFolder).
// Where $DEPOSITS_KEY_FOLDER is set, its key files are the keys and no secret service is asked
// (DefaultOptions): tests and automated runs keep their keys in a folder of their own.
// Keys found are kept in memory for the object's life (one question to the secret service per
// key and process); a secret service that did not answer is not asked again. Thread-safe.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sealing/sealing_key.h"

namespace base {

struct SealingKeysOptions {
  // Where key files are kept; empty: no key file road.
  std::filesystem::path keyFolder;
  // The application the secret service keeps the keys under; empty: the secret service is
  // never asked (tests, headless runs).
  std::string secretServiceApplication;
};

class SealingKeys {
 public:
  // No road at all: every key asked for is missing.
  SealingKeys() = default;
  explicit SealingKeys(SealingKeysOptions options);
  SealingKeys(const SealingKeys&) = delete;
  SealingKeys& operator=(const SealingKeys&) = delete;

  // The documented default key folder (see the top); empty when none can be told.
  static std::filesystem::path DefaultKeyFolder(std::string_view application);
  // A program's default options: the default key folder, and the secret service under
  // `application` unless $DEPOSITS_KEY_FOLDER is set.
  static SealingKeysOptions DefaultOptions(std::string_view application);
  // Key names are 1 to 64 of [a-z0-9-]: they become file names.
  static bool IsValidName(std::string_view name);

  const SealingKeysOptions& options() const { return options_; }

  // The key to seal with, made when there is none; nothing (with `error`) when no road gives
  // one or the name is not valid.
  std::optional<SealingKey> ForSealing(std::string_view name, std::string* error);
  // The key of that name whose id is `id`; nothing (with `error`) when neither road has it now.
  std::optional<SealingKey> ForOpening(std::string_view name, const SealingKey::Id& id,
                                       std::string* error);

 private:
  bool ServiceMayBeAsked() const;
  std::filesystem::path KeyFilePath(std::string_view name) const;
  void Remember(const std::string& name, const SealingKey& key);

  SealingKeysOptions options_;
  std::mutex mutex_;
  std::map<std::string, SealingKey> sealing_;
  std::map<std::string, std::vector<SealingKey>> known_;
  bool serviceUnavailable_ = false;
};

}  // namespace base
