#pragma once

// Named configuration overrides and their application: for each configuration record type a
// table from field name to ConfigOverrideEntry, kept in the order the overrides were set, and
// ApplyTo, which writes every override registered for a type into an object of that type
// through the type's table of settable members (simulation::FieldTable, whose member kinds are
// numbered as ConfigOverrideKind is).
//
//   ConfigOverrideApplier overrides;                 // LevelConfig, LevelDefinition, LevelSetup
//   overrides.OverridesFor<LevelConfig>().Set("Depth", ConfigOverrideEntry::FromFix32(depth));
//   overrides.ApplyTo(config);
//
// A name that the type has no field for is logged as an error and skipped; an entry whose kind
// does not fit its field's type throws std::invalid_argument naming both, and the entries
// before it stay applied; an entry of an unknown kind is logged and leaves the field as it was.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "frontend/core/config_override_entry.h"
#include "simulation/core/fixed_point.h"
#include "simulation/model/field_table.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"

namespace frontend {

// Field name to entry, in the order the names were first set.
class ConfigOverrideTable {
 public:
  using Item = std::pair<std::string, ConfigOverrideEntry>;

  // Replaces the entry of the name, or adds it at the end.
  void Set(std::string name, ConfigOverrideEntry entry);
  // False when the name has no entry.
  bool Remove(std::string_view name);
  const ConfigOverrideEntry* Find(std::string_view name) const;
  const std::vector<Item>& Items() const { return items_; }
  std::size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }

  friend bool operator==(const ConfigOverrideTable&, const ConfigOverrideTable&) = default;

 private:
  std::vector<Item> items_;
};

namespace detail {
void LogUnknownOverrideField(std::string_view fieldName, std::string_view typeName);
void LogUnknownOverrideKind(uint8_t kind);
[[noreturn]] void ThrowOverrideKindMismatch(std::string_view typeName, std::string_view fieldName,
                                            std::size_t fieldKind, uint8_t entryKind);

// A field table's member kind is the override kind of the same number, which stored files
// record: the two orders must stay the same.
struct KindProbe {};
template <ConfigOverrideKind Kind, typename Value>
inline constexpr bool kFieldKindIs =
    std::is_same_v<std::variant_alternative_t<static_cast<std::size_t>(Kind),
                                              simulation::FieldTable<KindProbe>::Member>,
                   Value KindProbe::*>;
static_assert(std::variant_size_v<simulation::FieldTable<KindProbe>::Member> == 7 &&
                  kFieldKindIs<ConfigOverrideKind::Fix32, simulation::FixedQ16> &&
                  kFieldKindIs<ConfigOverrideKind::Fix64, simulation::FixedQ32> &&
                  kFieldKindIs<ConfigOverrideKind::Bool, bool> &&
                  kFieldKindIs<ConfigOverrideKind::Int, int32_t> &&
                  kFieldKindIs<ConfigOverrideKind::Fix32Array, std::vector<simulation::FixedQ16>> &&
                  kFieldKindIs<ConfigOverrideKind::IntList, std::vector<int32_t>> &&
                  kFieldKindIs<ConfigOverrideKind::Long, int64_t>,
              "simulation::FieldTable's member kinds must be numbered as ConfigOverrideKind");
}  // namespace detail

class ConfigOverrideApplier {
 public:
  using TypeTable = std::pair<std::string, ConfigOverrideTable>;

  // Empty tables for LevelConfig, LevelDefinition and LevelSetup, in that order.
  ConfigOverrideApplier();
  // Empty tables for the named types, in the given order.
  explicit ConfigOverrideApplier(std::vector<std::string> typeNames);

  const std::vector<TypeTable>& Tables() const { return tables_; }
  // The table of the type of that name; std::out_of_range when the applier holds none.
  ConfigOverrideTable& Overrides(std::string_view typeName);
  const ConfigOverrideTable& Overrides(std::string_view typeName) const;
  template <simulation::HasFieldTable T>
  ConfigOverrideTable& OverridesFor() {
    return Overrides(GetFieldTable(std::type_identity<T>{}).TypeName());
  }

  // Writes every override registered for T into the target, in table order.
  template <simulation::HasFieldTable T>
  void ApplyTo(T& target) const {
    const simulation::FieldTable<T>& fields = GetFieldTable(std::type_identity<T>{});
    for (const ConfigOverrideTable::Item& item : Overrides(fields.TypeName()).Items()) {
      const auto* field = fields.Find(item.first);
      if (field == nullptr) {
        detail::LogUnknownOverrideField(item.first, fields.TypeName());
        continue;
      }
      ApplyEntry(fields, *field, target, item.second);
    }
  }

  // Sets one field of the target to the entry's value.
  template <typename T>
  static void ApplyEntry(const simulation::FieldTable<T>& fields,
                         const typename simulation::FieldTable<T>::Entry& field, T& target,
                         const ConfigOverrideEntry& entry) {
    if (entry.kind > static_cast<uint8_t>(ConfigOverrideKind::Long)) {
      detail::LogUnknownOverrideKind(entry.kind);
      return;
    }
    if (field.Pointer.index() != entry.kind) {
      detail::ThrowOverrideKindMismatch(fields.TypeName(), field.Name, field.Pointer.index(),
                                        entry.kind);
    }
    std::visit([&target, &entry](auto member) { Assign(target.*member, entry); }, field.Pointer);
  }

 private:
  static void Assign(simulation::FixedQ16& field, const ConfigOverrideEntry& e) {
    field = e.fix32Value;
  }
  static void Assign(simulation::FixedQ32& field, const ConfigOverrideEntry& e) {
    field = e.fix64Value;
  }
  static void Assign(bool& field, const ConfigOverrideEntry& e) { field = e.boolValue; }
  static void Assign(int32_t& field, const ConfigOverrideEntry& e) { field = e.intValue; }
  static void Assign(std::vector<simulation::FixedQ16>& field, const ConfigOverrideEntry& e) {
    field = e.fix32Array;
  }
  static void Assign(std::vector<int32_t>& field, const ConfigOverrideEntry& e) {
    field = e.intList;
  }
  static void Assign(int64_t& field, const ConfigOverrideEntry& e) { field = e.longValue; }

  std::vector<TypeTable> tables_;
};

}  // namespace frontend
