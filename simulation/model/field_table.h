#pragma once

// The settable members of a record by their names: per record type, a table from member names
// to member pointers of seven kinds, read by the property modifiers and by the front end's
// configuration overrides. ModifierTarget pairs one object with its type's table so that a
// modifier needs to know no type.
//
// A type gets a table by declaring, in its own namespace next to the type,
//   const FieldTable<T>& GetFieldTable(std::type_identity<T>);
// (found by argument-dependent lookup); ModifierTarget is then constructible from a T&. Members
// of other types (texts, unsigned seeds) cannot be listed: nothing sets them by name.
//
//   const FieldTable<LevelConfig>& fields = GetFieldTable(std::type_identity<LevelConfig>{});
//   std::optional<FieldRef> depth = fields.Resolve(config, "Depth");  // holds &config.Depth
//   fields.Find("NoSuchMember");                                      // nullptr

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation {

// One member of one object, by kind: read and written through the pointer. The alternatives
// are in the order of FieldTable::Member.
using FieldRef = std::variant<FixedQ16*, FixedQ32*, bool*, int32_t*, std::vector<FixedQ16>*,
                              std::vector<int32_t>*, int64_t*>;

template <typename T>
class FieldTable {
 public:
  // A member's kind is its alternative's index, which a stored configuration override records
  // as its kind number (0 FixedQ16 to 6 int64_t): the order is fixed.
  using Member = std::variant<FixedQ16 T::*, FixedQ32 T::*, bool T::*, int32_t T::*,
                              std::vector<FixedQ16> T::*, std::vector<int32_t> T::*, int64_t T::*>;
  struct Entry {
    std::string_view Name;
    Member Pointer;
  };

  // The names must be distinct; the texts they view must outlive the table (string literals).
  FieldTable(std::string_view typeName, std::vector<Entry> entries)
      : typeName_(typeName), entries_(std::move(entries)) {
    byName_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) byName_.push_back(i);
    std::sort(byName_.begin(), byName_.end(),
              [this](std::size_t a, std::size_t b) { return entries_[a].Name < entries_[b].Name; });
    for (std::size_t i = 1; i < byName_.size(); ++i) {
      if (entries_[byName_[i - 1]].Name == entries_[byName_[i]].Name) {
        throw std::logic_error(std::string(typeName_) + " lists the member " +
                               std::string(entries_[byName_[i]].Name) + " twice");
      }
    }
  }

  std::string_view TypeName() const { return typeName_; }
  // In the order they were given (declaration order).
  const std::vector<Entry>& Entries() const { return entries_; }

  // The entry of that exact (case-sensitive) name, or nullptr.
  const Entry* Find(std::string_view name) const {
    const auto it = std::lower_bound(
        byName_.begin(), byName_.end(), name,
        [this](std::size_t index, std::string_view n) { return entries_[index].Name < n; });
    if (it == byName_.end() || entries_[*it].Name != name) return nullptr;
    return &entries_[*it];
  }

  std::optional<FieldRef> Resolve(T& object, std::string_view name) const {
    const Entry* entry = Find(name);
    if (entry == nullptr) return std::nullopt;
    return std::visit([&object](auto member) -> FieldRef { return &(object.*member); },
                      entry->Pointer);
  }

 private:
  std::string_view typeName_;
  std::vector<Entry> entries_;
  std::vector<std::size_t> byName_;  // indexes into entries_, sorted by name
};

template <typename T>
concept HasFieldTable = requires {
  { GetFieldTable(std::type_identity<T>{}) } -> std::same_as<const FieldTable<T>&>;
};

// A borrowed object with its field table. Small and copied by value; the object and the table
// must outlive it.
class ModifierTarget {
 public:
  template <typename T>
  ModifierTarget(T& object, const FieldTable<T>& table)
      : object_(&object), table_(&table), typeName_(table.TypeName()), resolve_(&ResolveIn<T>) {}

  // From any registered target type (LevelConfig, ...).
  template <HasFieldTable T>
  ModifierTarget(T& object)  // NOLINT(google-explicit-constructor): a target is its object
      : ModifierTarget(object, GetFieldTable(std::type_identity<T>{})) {}

  std::string_view TypeName() const { return typeName_; }

  std::optional<FieldRef> FindField(std::string_view name) const {
    return resolve_(object_, table_, name);
  }

 private:
  template <typename T>
  static std::optional<FieldRef> ResolveIn(void* object, const void* table, std::string_view name) {
    return static_cast<const FieldTable<T>*>(table)->Resolve(*static_cast<T*>(object), name);
  }
  void* object_;
  const void* table_;
  std::string_view typeName_;
  std::optional<FieldRef> (*resolve_)(void*, const void*, std::string_view);
};

}  // namespace simulation
