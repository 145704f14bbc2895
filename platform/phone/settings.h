#pragma once

// The layer's settings: device, network, vendor answers and every key and secret the SDK uses,
// as JSON objects in layers, each overriding the one before:
//
//   built-in defaults < <resource root>/settings/phone.json < the file $PHONE_SETTINGS names
//   < test overrides (LoadForTesting)
//
// The resource root is $PHONE_RESOURCE_ROOT, else "data/phone" (relative to the working
// directory). Keys are dotted paths into the merged object ("http.timeout_scale" reads
// {"http": {"timeout_scale": ...}}). Keys and secrets have no built-in defaults: a deployment
// provides them in its own settings file (owner-only), tests in their fixtures; code that needs
// one fails its operation when it is missing.
//
//   double scale = Settings::Get().Double("http.timeout_scale", 1.0);
//   std::optional<Secret> key = Settings::Get().FindSecret("sdk.aes_key");
//
// Thread-safe.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/phone/secret.h"
#include "platform/phone/types.h"

namespace platform::phone {

class Settings {
 public:
  static Settings& Get();

  std::string String(std::string_view key, std::string_view dflt = "") const;
  int64_t Int(std::string_view key, int64_t dflt = 0) const;
  double Double(std::string_view key, double dflt = 0) const;
  bool Bool(std::string_view key, bool dflt = false) const;
  Secret SecretValue(std::string_view key, std::string_view dflt = "") const;
  // The secret, or nothing when it is missing or empty.
  std::optional<Secret> FindSecret(std::string_view key) const;
  // The raw value, or nothing when the key is missing.
  std::optional<Value> Find(std::string_view key) const;

  // Replaces the test layer (an object; null clears it).
  void LoadForTesting(Value overrides);
  // Merges an object into the test layer (a local test server adds its hosts).
  void MergeForTesting(const Value& overrides);
  // Drops the test layer and reads the files again.
  void ResetForTesting();

  static std::filesystem::path ResourceRoot();

 private:
  Settings();
  void LoadFilesLocked();
  void MergeLocked();
  std::optional<Value> FindLocked(std::string_view key) const;

  mutable std::mutex mutex_;
  Value files_ = Value::object();
  Value overrides_ = Value::object();
  Value merged_ = Value::object();
};

// Reads one settings file's text: nothing when it is not a JSON object of bounded size.
std::optional<Value> ParseSettingsText(std::string_view text);

// Merges `top` into `base`, object members recursively; any other value replaces.
void MergeSettings(Value& base, const Value& top);

}  // namespace platform::phone
