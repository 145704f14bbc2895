/*
 * Turns a ConfigOverrideApplier into indented JSON and back, and keeps that text in a file. Save
 * runs ToJson and hands the text to an atomic write; Load reads the file under a size limit and
 * passes it to FromJson. Per field, EntryToJson and EntryFromJson mirror each other, so a kind
 * added to one needs its match in the other. Reading is strict: helpers pass down the place being
 * read, and Fail puts it in the exception's message.
 */
#include "frontend/core/config_override_store.h"

#include <spdlog/spdlog.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/atomic_file.h"
#include "base/logging.h"
#include "platform/engine/core/application.h"

namespace frontend {

namespace {

using Json = nlohmann::ordered_json;
using simulation::FixedQ16;
using simulation::FixedQ32;

// Being noreturn lets the readers below end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw ConfigOverrideStoreException("Config overrides: " + where + ": " + what);
}

template <typename Int>
Int ReadInteger(const Json& value, const std::string& where) {
  // The unsigned case comes first because is_number_integer is also true for unsigned numbers, and
  // a value above the int64_t maximum must not be converted to a signed one. For uint8_t, 255
  // passes and 300 is refused. A fraction such as 1.5 enters neither branch and reaches Fail.
  if (value.is_number_unsigned()) {
    const auto v = value.get<uint64_t>();
    if (v <= static_cast<uint64_t>(std::numeric_limits<Int>::max())) return static_cast<Int>(v);
  } else if (value.is_number_integer()) {
    const auto v = value.get<int64_t>();
    if (v >= std::numeric_limits<Int>::min() && v <= std::numeric_limits<Int>::max()) {
      return static_cast<Int>(v);
    }
  }
  Fail(where, "expected a whole number in the range of its field");
}

template <typename Int>
std::vector<Int> ReadIntegers(const Json& value, const std::string& where) {
  if (!value.is_array()) Fail(where, "expected an array of whole numbers");
  std::vector<Int> values;
  values.reserve(value.size());
  // An element that is refused is reported under the place of the whole list, without its index.
  for (const Json& element : value) values.push_back(ReadInteger<Int>(element, where));
  return values;
}

Json EntryToJson(const ConfigOverrideEntry& entry) {
  Json value;
  switch (static_cast<ConfigOverrideKind>(entry.kind)) {
    case ConfigOverrideKind::Fix32:
      value = entry.fix32Value.raw;
      break;
    case ConfigOverrideKind::Fix64:
      value = entry.fix64Value.raw;
      break;
    case ConfigOverrideKind::Bool:
      value = entry.boolValue;
      break;
    case ConfigOverrideKind::Int:
      value = entry.intValue;
      break;
    case ConfigOverrideKind::Fix32Array: {
      // Starting from an explicit array makes an empty list come out as [] and not null, which
      // ReadIntegers would refuse.
      value = Json::array();
      for (const FixedQ16 element : entry.fix32Array) value.push_back(element.raw);
      break;
    }
    case ConfigOverrideKind::IntList:
      value = entry.intList;
      break;
    case ConfigOverrideKind::Long:
      value = entry.longValue;
      break;
    default:
      // A kind the applier only logs: kept as it is, without a value.
      break;
  }
  // The pairs with text keys make this a JSON object. The kind is written as its number, so
  // renumbering the enum would change the meaning of saved files.
  return Json{{"kind", entry.kind}, {"value", value}};
}

ConfigOverrideEntry EntryFromJson(const Json& json, const std::string& where) {
  if (!json.is_object()) Fail(where, "expected an object with a kind and a value");
  const auto kindIt = json.find("kind");
  const auto valueIt = json.find("value");
  if (kindIt == json.end() || valueIt == json.end()) Fail(where, "needs a kind and a value");
  // Read as uint8_t, so 300 fails here as out of range, while 9 fits and is refused as unknown
  // after the switch.
  const auto kind = ReadInteger<uint8_t>(*kindIt, where + ".kind");
  const Json& value = *valueIt;
  const std::string valueWhere = where + ".value";
  switch (static_cast<ConfigOverrideKind>(kind)) {
    case ConfigOverrideKind::Fix32:
      return ConfigOverrideEntry::FromFix32(
          FixedQ16::FromRaw(ReadInteger<int32_t>(value, valueWhere)));
    case ConfigOverrideKind::Fix64:
      return ConfigOverrideEntry::FromFix64(
          FixedQ32::FromRaw(ReadInteger<int64_t>(value, valueWhere)));
    case ConfigOverrideKind::Bool:
      if (!value.is_boolean()) Fail(valueWhere, "expected true or false");
      return ConfigOverrideEntry::FromBool(value.get<bool>());
    case ConfigOverrideKind::Int:
      return ConfigOverrideEntry::FromInt(ReadInteger<int32_t>(value, valueWhere));
    case ConfigOverrideKind::Fix32Array: {
      std::vector<FixedQ16> elements;
      for (const int32_t raw : ReadIntegers<int32_t>(value, valueWhere)) {
        elements.push_back(FixedQ16::FromRaw(raw));
      }
      return ConfigOverrideEntry::FromFix32List(elements);
    }
    case ConfigOverrideKind::IntList:
      return ConfigOverrideEntry::FromIntList(ReadIntegers<int32_t>(value, valueWhere));
    case ConfigOverrideKind::Long:
      return ConfigOverrideEntry::FromLong(ReadInteger<int64_t>(value, valueWhere));
  }
  // Reached by numbers that match no case, since the cases above return or throw.
  Fail(where + ".kind", "unknown kind " + std::to_string(kind));
}

}  // namespace

std::filesystem::path ConfigOverrideStore::GetPath() {
  // The application's own data folder, not the process's current folder, which a launcher
  // chooses.
  return std::filesystem::path(platform::engine::Application::persistentDataPath()) / kFileName;
}

void ConfigOverrideStore::Save(const ConfigOverrideApplier& overrides) {
  Save(overrides, GetPath());
}

void ConfigOverrideStore::Save(const ConfigOverrideApplier& overrides,
                               const std::filesystem::path& path) {
  base::GetLogger("ConfigOverrideStore")->info("Saving config overrides to {}", path.string());
  std::error_code error;
  // The folder has to exist before the write. A bare file name has no parent, so the step is
  // skipped for it.
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
  base::WriteFileAtomically(path, ToJson(overrides));
}

std::optional<ConfigOverrideApplier> ConfigOverrideStore::Load() { return Load(GetPath()); }

std::optional<ConfigOverrideApplier> ConfigOverrideStore::Load(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return std::nullopt;
  std::string message;
  const std::optional<std::string> text = base::ReadTextFileLimited(path, kMaxFileBytes, &message);
  if (!text) Fail(path.string(), message);
  // An empty text has to be caught before FromJson, which would refuse it as not JSON. The text {}
  // does go through and gives an applier without entries.
  if (text->empty()) return std::nullopt;
  return FromJson(*text);
}

std::string ConfigOverrideStore::ToJson(const ConfigOverrideApplier& overrides) {
  Json json = Json::object();
  for (const ConfigOverrideApplier::TypeTable& table : overrides.Tables()) {
    // Created as an object so that a type without overrides is written as {}; FromJson refuses
    // null there.
    Json fields = Json::object();
    for (const ConfigOverrideTable::Item& item : table.second.Items()) {
      fields[item.first] = EntryToJson(item.second);
    }
    json[table.first] = std::move(fields);
  }
  return json.dump(2);
}

ConfigOverrideApplier ConfigOverrideStore::FromJson(std::string_view text) {
  Json json;
  try {
    json = Json::parse(text);
  } catch (const Json::exception& e) {
    Fail("the text", std::string("is not JSON (") + e.what() + ")");
  }
  if (!json.is_object()) Fail("the text", "expected an object of configuration types");
  ConfigOverrideApplier overrides;
  for (const auto& [typeName, fields] : json.items()) {
    // Only the lookup sits in the try block, so just its out_of_range is turned into the store's
    // exception. The pointer carries the table out of that block.
    ConfigOverrideTable* table = nullptr;
    try {
      table = &overrides.Overrides(typeName);
    } catch (const std::out_of_range&) {
      Fail(typeName, "not a configuration type that overrides apply to");
    }
    if (!fields.is_object()) Fail(typeName, "expected an object of field names");
    for (const auto& [fieldName, entry] : fields.items()) {
      // The place grows on the way down: a bad kind of Depth is reported at
      // LevelConfig.Depth.kind. Field names are not checked against the type here.
      table->Set(fieldName, EntryFromJson(entry, typeName + "." + fieldName));
    }
  }
  return overrides;
}

}  // namespace frontend
