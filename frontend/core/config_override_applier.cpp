/*
 * Holds the override tables and their lookups, along with the logging and throwing helpers that
 * the header's ApplyTo template calls. Tables and entries sit in vectors searched from the front,
 * which keeps the order of application predictable at the cost of a linear lookup.
 */
#include "frontend/core/config_override_applier.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/logging.h"

namespace frontend {

void ConfigOverrideTable::Set(std::string name, ConfigOverrideEntry entry) {
  for (Item& item : items_) {
    if (item.first == name) {
      // Assigning in place keeps the item's position: setting A, B and then A again still applies
      // A before B. Removing A first would move it to the end.
      item.second = std::move(entry);
      return;
    }
  }
  items_.emplace_back(std::move(name), std::move(entry));
}

bool ConfigOverrideTable::Remove(std::string_view name) {
  const auto it = std::find_if(items_.begin(), items_.end(),
                               [name](const Item& item) { return item.first == name; });
  if (it == items_.end()) return false;
  items_.erase(it);
  return true;
}

// The pointer leads into the item vector, so adding or removing an entry can invalidate it.
const ConfigOverrideEntry* ConfigOverrideTable::Find(std::string_view name) const {
  for (const Item& item : items_) {
    if (item.first == name) return &item.second;
  }
  return nullptr;
}

namespace detail {

void LogUnknownOverrideField(std::string_view fieldName, std::string_view typeName) {
  base::GetLogger("ConfigOverrideApplier")
      ->error("No field named {} to override in {}", fieldName, typeName);
}

void LogUnknownOverrideKind(uint8_t kind) {
  base::GetLogger("ConfigOverrideApplier")
      ->error("Override of unknown kind {} left the field unchanged", kind);
}

// fieldKind is the index of the member variant, which has seven alternatives, so narrowing it to
// uint8_t loses nothing.
void ThrowOverrideKindMismatch(std::string_view typeName, std::string_view fieldName,
                               std::size_t fieldKind, uint8_t entryKind) {
  throw std::invalid_argument(
      "ConfigOverrideApplier: " + std::string(typeName) + "." + std::string(fieldName) +
      " takes a " + std::string(ConfigOverrideKindName(static_cast<uint8_t>(fieldKind))) +
      " override, not a " + std::string(ConfigOverrideKindName(entryKind)) + " one");
}

}  // namespace detail

ConfigOverrideApplier::ConfigOverrideApplier()
    : ConfigOverrideApplier({"LevelConfig", "LevelDefinition", "LevelSetup"}) {}

ConfigOverrideApplier::ConfigOverrideApplier(std::vector<std::string> typeNames) {
  tables_.reserve(typeNames.size());
  for (std::string& name : typeNames) tables_.emplace_back(std::move(name), ConfigOverrideTable{});
}

// Names are compared exactly, and the first table wins if a name was given twice. Only the
// constructor adds tables, so the returned reference is not invalidated by growth.
ConfigOverrideTable& ConfigOverrideApplier::Overrides(std::string_view typeName) {
  for (TypeTable& table : tables_) {
    if (table.first == typeName) return table.second;
  }
  throw std::out_of_range("ConfigOverrideApplier holds no overrides for " + std::string(typeName));
}

const ConfigOverrideTable& ConfigOverrideApplier::Overrides(std::string_view typeName) const {
  // Casting const away is sound because the other overload only searches and changes nothing.
  return const_cast<ConfigOverrideApplier*>(this)->Overrides(typeName);
}

}  // namespace frontend
