#pragma once

// The JSON file of a set of configuration overrides, for the developer tools that save and
// load them: one object per configuration type, in the applier's order, each mapping field
// names to {"kind": <number>, "value": <value>}. FixedQ16 and FixedQ32 values are stored as
// their raw integers, so that a value reads back to the same bits:
//
//   {"LevelConfig": {"Depth": {"kind": 0, "value": 98304}},
//    "LevelDefinition": {}, "LevelSetup": {"StartMoney": {"kind": 3, "value": 5000}}}
//
// The file is a fixed name in the application's data folder; no file means no overrides. The text
// is outside input: malformed text, an unknown type or kind, and values out of range or of the
// wrong type are refused with ConfigOverrideStoreException naming the place.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frontend/core/config_override_applier.h"

namespace frontend {

class ConfigOverrideStoreException : public std::runtime_error {
 public:
  explicit ConfigOverrideStoreException(const std::string& message) : std::runtime_error(message) {}
};

struct ConfigOverrideStore {
  // The file's name, and its largest accepted size.
  static constexpr const char* kFileName = "config_overrides.json";
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

  // The application's data folder joined with the file name.
  static std::filesystem::path GetPath();
  // Writes the overrides to GetPath() (atomically) and logs the path; the write's
  // error (base::AtomicWriteError) reaches the caller.
  static void Save(const ConfigOverrideApplier& overrides);
  static void Save(const ConfigOverrideApplier& overrides, const std::filesystem::path& path);
  // The overrides of GetPath(), or nothing when there is no file or it holds no text.
  static std::optional<ConfigOverrideApplier> Load();
  static std::optional<ConfigOverrideApplier> Load(const std::filesystem::path& path);

  static std::string ToJson(const ConfigOverrideApplier& overrides);
  // The types of the text must be among the applier's three; each keeps its place.
  static ConfigOverrideApplier FromJson(std::string_view text);
};

}  // namespace frontend
