/*
 * Resolves a key name to a sealing key by trying memory, then the secret service, then a key file,
 * and in ForSealing alone by making a new one. ForSealing settles on one key per name and records
 * it in sealing_, while known_ gathers the different keys met under that name so that ForOpening
 * can pick by id. Both hold mutex_ from the first map access to the return, calls to the service
 * and the disk included, so two threads sharing an object cannot each make a key. The private
 * helpers take no lock themselves and count on the caller holding it.
 */
#include "base/sealing/sealing_keys.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "base/logging.h"
#include "base/sealing/key_file.h"
#include "base/sealing/secret_service.h"

namespace base {
namespace {

LoggerPtr Log() { return GetLogger("SealingKeys"); }

// Lets a failing path set the reason and return nothing in one statement; a null `error` drops the
// reason.
std::optional<SealingKey> Missing(std::string* error, const std::string& why) {
  if (error != nullptr) *error = why;
  return std::nullopt;
}

}  // namespace

SealingKeys::SealingKeys(SealingKeysOptions options) : options_(std::move(options)) {}

std::filesystem::path SealingKeys::DefaultKeyFolder(std::string_view application) {
  if (const char* folder = std::getenv("DEPOSITS_KEY_FOLDER"); folder != nullptr && *folder) {
    return folder;
  }
  // A relative value is passed over, not resolved against the working directory:
  // XDG_CONFIG_HOME=cfg with HOME=/home/p gives /home/p/.config/deposits/keys for "deposits". The
  // setting above is taken as it stands, relative or not.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
    return std::filesystem::path(config) / application / "keys";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
    return std::filesystem::path(home) / ".config" / application / "keys";
  }
  return {};
}

SealingKeysOptions SealingKeys::DefaultOptions(std::string_view application) {
  SealingKeysOptions options;
  options.keyFolder = DefaultKeyFolder(application);
  // The same test as in DefaultKeyFolder, so an empty variable counts as unset in both places and
  // leaves the secret service in use.
  const char* folder = std::getenv("DEPOSITS_KEY_FOLDER");
  if (folder == nullptr || *folder == '\0') options.secretServiceApplication = application;
  return options;
}

// Without '.' and '/' a name cannot step out of the key folder once KeyFilePath appends ".key". 64
// characters pass, 65 do not.
bool SealingKeys::IsValidName(std::string_view name) {
  return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
  });
}

// The bus is looked for on each call, after the two cheaper tests, so a bus that appears later is
// still used unless serviceUnavailable_ has been set.
bool SealingKeys::ServiceMayBeAsked() const {
  return !options_.secretServiceApplication.empty() && !serviceUnavailable_ &&
         SecretService::SessionBusPresent();
}

std::filesystem::path SealingKeys::KeyFilePath(std::string_view name) const {
  return options_.keyFolder / (std::string(name) + ".key");
}

// A list, because the service and the key file can hold different keys under one name; a key
// already listed is not added again.
void SealingKeys::Remember(const std::string& name, const SealingKey& key) {
  std::vector<SealingKey>& keys = known_[name];
  if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
}

std::optional<SealingKey> SealingKeys::ForSealing(std::string_view name, std::string* error) {
  if (!IsValidName(name)) return Missing(error, "\"" + std::string(name) + "\" is no key name");
  const std::string keyName(name);
  std::lock_guard lock(mutex_);
  if (const auto it = sealing_.find(keyName); it != sealing_.end()) return it->second;
  // Recording the key in both maps lets ForOpening answer from memory for what was just sealed.
  // SealingKey has no default constructor, hence insert_or_assign and not operator[].
  const auto chosen = [&](const SealingKey& key, const char* road) {
    Log()->info("the key \"{}\" is {}", keyName, road);
    sealing_.insert_or_assign(keyName, key);
    Remember(keyName, key);
    return key;
  };
  try {
    // Set by NotFound alone. An unavailable service leaves it false, so no key is offered to a
    // service that may already hold one it could not give.
    bool serviceHasNone = false;
    if (ServiceMayBeAsked()) {
      std::optional<SealingKey> key;
      std::string why;
      switch (SecretService::Lookup(options_.secretServiceApplication, keyName, &key, &why)) {
        case SecretService::Answer::Found:
          return chosen(*key, "kept by the secret service");
        case SecretService::Answer::NotFound:
          serviceHasNone = true;
          break;
        case SecretService::Answer::Unavailable:
          serviceUnavailable_ = true;
          Log()->warn("the secret service does not answer ({}); keys are kept in files", why);
          break;
      }
    }
    std::string fileError;
    if (!options_.keyFolder.empty()) {
      bool missing = false;
      if (auto key = KeyFile::Read(KeyFilePath(keyName), &fileError, &missing)) {
        return chosen(*key, "kept in its key file");
      }
      // A key file that is there but does not read now is not replaced by a new key: what it
      // sealed would be lost.
      if (!missing) return Missing(error, fileError);
    }
    // Reached when there is no key file either. A key file that exists wins over making a key in
    // the service, and its key is not copied there.
    if (serviceHasNone) {
      const SealingKey key = SealingKey::Random();
      std::string why;
      if (SecretService::Store(options_.secretServiceApplication, keyName, key, &why)) {
        return chosen(key, "new, kept by the secret service");
      }
      // The refused key is dropped here; KeyFile::Create below is given just the path, not this
      // key.
      Log()->warn("the secret service did not take the key \"{}\" ({})", keyName, why);
    }
    if (options_.keyFolder.empty()) {
      return Missing(error, "no key \"" + keyName +
                                "\" can be had: no secret service answers and no key folder is "
                                "set");
    }
    if (auto key = KeyFile::Create(KeyFilePath(keyName), &fileError)) {
      return chosen(*key, "new, kept in its key file");
    }
    return Missing(error, fileError);
  } catch (const std::exception& e) {
    return Missing(error, e.what());
  }
}

std::optional<SealingKey> SealingKeys::ForOpening(std::string_view name, const SealingKey::Id& id,
                                                  std::string* error) {
  if (!IsValidName(name)) return Missing(error, "\"" + std::string(name) + "\" is no key name");
  const std::string keyName(name);
  std::lock_guard lock(mutex_);
  // Run again after each new key is remembered. Keys found while opening go into known_ but not
  // sealing_, so they do not decide what ForSealing picks.
  const auto match = [&]() -> std::optional<SealingKey> {
    for (const SealingKey& key : known_[keyName]) {
      if (key.id() == id) return key;
    }
    return std::nullopt;
  };
  if (auto key = match()) return key;
  std::string why = "no secret service answers";
  if (ServiceMayBeAsked()) {
    std::optional<SealingKey> key;
    const SecretService::Answer answer =
        SecretService::Lookup(options_.secretServiceApplication, keyName, &key, &why);
    if (answer == SecretService::Answer::Found) {
      // Remembered even if its id is not the wanted one, so a later file sealed with it opens from
      // memory.
      Remember(keyName, *key);
      if (auto found = match()) return found;
      why = "the secret service holds another key";
    } else if (answer == SecretService::Answer::NotFound) {
      why = "the secret service holds none";
    } else {
      serviceUnavailable_ = true;
      Log()->warn("the secret service does not answer ({}); keys are kept in files", why);
    }
  }
  std::string fileWhy = "no key folder is set";
  if (!options_.keyFolder.empty()) {
    // No `missing` flag is asked for: nothing is created here, so an absent file and an unreadable
    // one end alike.
    if (auto key = KeyFile::Read(KeyFilePath(keyName), &fileWhy)) {
      Remember(keyName, *key);
      if (auto found = match()) return found;
      fileWhy = "its key file holds another key";
    }
  }
  // Both roads' reasons are joined; with default options the brackets hold "no secret service
  // answers; no key folder is set".
  return Missing(error, "the key \"" + keyName + "\" that sealed it is not here (" + why + "; " +
                            fileWhy + ")");
}

}  // namespace base
