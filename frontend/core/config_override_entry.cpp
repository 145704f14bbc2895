/*
 * Builds ConfigOverrideEntry values and answers questions about their kind. The factories start
 * from OfKind, which stamps the kind on a default entry, and then fill the slot that kind selects,
 * so the two are set together. The kind is held as a plain uint8_t, so the name lookup and IsList
 * also take numbers outside the enum.
 */
#include "frontend/core/config_override_entry.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace frontend {

namespace {

// The slots not selected must stay at their defaults: the defaulted operator== compares them too,
// so a stray value there would make two equal overrides differ.
ConfigOverrideEntry OfKind(ConfigOverrideKind kind) {
  ConfigOverrideEntry entry;
  entry.kind = static_cast<uint8_t>(kind);
  return entry;
}

}  // namespace

// A number that matches no case falls through to the last return: 3 gives "Int", 7 gives
// "unknown".
std::string_view ConfigOverrideKindName(uint8_t kind) {
  switch (static_cast<ConfigOverrideKind>(kind)) {
    case ConfigOverrideKind::Fix32:
      return "Fix32";
    case ConfigOverrideKind::Fix64:
      return "Fix64";
    case ConfigOverrideKind::Bool:
      return "Bool";
    case ConfigOverrideKind::Int:
      return "Int";
    case ConfigOverrideKind::Fix32Array:
      return "Fix32Array";
    case ConfigOverrideKind::IntList:
      return "IntList";
    case ConfigOverrideKind::Long:
      return "Long";
  }
  return "unknown";
}

ConfigOverrideEntry ConfigOverrideEntry::FromFix32(simulation::FixedQ16 value) {
  ConfigOverrideEntry entry = OfKind(ConfigOverrideKind::Fix32);
  entry.fix32Value = value;
  return entry;
}

ConfigOverrideEntry ConfigOverrideEntry::FromFix64(simulation::FixedQ32 value) {
  ConfigOverrideEntry entry = OfKind(ConfigOverrideKind::Fix64);
  entry.fix64Value = value;
  return entry;
}

ConfigOverrideEntry ConfigOverrideEntry::FromBool(bool value) {
  ConfigOverrideEntry entry = OfKind(ConfigOverrideKind::Bool);
  entry.boolValue = value;
  return entry;
}

ConfigOverrideEntry ConfigOverrideEntry::FromInt(int32_t value) {
  ConfigOverrideEntry entry = OfKind(ConfigOverrideKind::Int);
  entry.intValue = value;
  return entry;
}

ConfigOverrideEntry ConfigOverrideEntry::FromFix32List(
    std::span<const simulation::FixedQ16> values) {
  ConfigOverrideEntry entry = OfKind(ConfigOverrideKind::Fix32Array);
  // The elements are copied, so the span need only live for this call; an empty span gives a list
  // entry with no elements.
  entry.fix32Array.assign(values.begin(), values.end());
  return entry;
}

ConfigOverrideEntry ConfigOverrideEntry::FromIntList(std::span<const int32_t> values) {
  ConfigOverrideEntry entry = OfKind(ConfigOverrideKind::IntList);
  entry.intList.assign(values.begin(), values.end());
  return entry;
}

ConfigOverrideEntry ConfigOverrideEntry::FromLong(int64_t value) {
  ConfigOverrideEntry entry = OfKind(ConfigOverrideKind::Long);
  entry.longValue = value;
  return entry;
}

// Goes by the kind number alone, so an empty list still counts as a list.
bool ConfigOverrideEntry::IsList(const ConfigOverrideEntry& entry) {
  return entry.kind == static_cast<uint8_t>(ConfigOverrideKind::Fix32Array) ||
         entry.kind == static_cast<uint8_t>(ConfigOverrideKind::IntList);
}

}  // namespace frontend
