#pragma once

// The fields that configuration overrides can set, by name, for each configuration record
// type: a table from field names to member pointers, one alternative per override kind (the
// variant's index is the kind's number). The tables are generated from the records' member
// lists, so no field is found by reflection and a field's type is checked against an
// override's kind.
//
// A type gets a table by declaring, next to the type or here,
//   const ConfigOverrideFieldTable<T>& GetOverrideFieldTable(std::type_identity<T>);
// Members of other types (texts, unsigned seeds) are not listed: no override can set them.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/level_config.h"
#include "simulation/model/level_definition.h"
#include "simulation/model/level_setup.h"

namespace frontend {

template <typename T>
class ConfigOverrideFieldTable {
 public:
  // In the order of ConfigOverrideKind.
  using Member =
      std::variant<simulation::FixedQ16 T::*, simulation::FixedQ32 T::*, bool T::*, int32_t T::*,
                   std::vector<simulation::FixedQ16> T::*, std::vector<int32_t> T::*, int64_t T::*>;
  struct Field {
    std::string_view Name;
    Member Pointer;
  };

  // The names must be distinct and outlive the table (string literals).
  ConfigOverrideFieldTable(std::string_view typeName, std::vector<Field> fields)
      : typeName_(typeName), fields_(std::move(fields)) {
    byName_.reserve(fields_.size());
    for (std::size_t i = 0; i < fields_.size(); ++i) byName_.push_back(i);
    std::sort(byName_.begin(), byName_.end(),
              [this](std::size_t a, std::size_t b) { return fields_[a].Name < fields_[b].Name; });
    for (std::size_t i = 1; i < byName_.size(); ++i) {
      if (fields_[byName_[i - 1]].Name == fields_[byName_[i]].Name) {
        throw std::logic_error(std::string(typeName_) + " lists the field " +
                               std::string(fields_[byName_[i]].Name) + " twice");
      }
    }
  }

  std::string_view TypeName() const { return typeName_; }
  // In declaration order.
  const std::vector<Field>& Fields() const { return fields_; }
  // The field of that exact name, or nullptr.
  const Field* Find(std::string_view name) const {
    const auto it = std::lower_bound(
        byName_.begin(), byName_.end(), name,
        [this](std::size_t index, std::string_view n) { return fields_[index].Name < n; });
    if (it == byName_.end() || fields_[*it].Name != name) return nullptr;
    return &fields_[*it];
  }

 private:
  std::string_view typeName_;
  std::vector<Field> fields_;
  std::vector<std::size_t> byName_;
};

// The three records that describe a level.
const ConfigOverrideFieldTable<simulation::LevelConfig>& GetOverrideFieldTable(
    std::type_identity<simulation::LevelConfig>);
const ConfigOverrideFieldTable<simulation::LevelDefinition>& GetOverrideFieldTable(
    std::type_identity<simulation::LevelDefinition>);
const ConfigOverrideFieldTable<simulation::LevelSetup>& GetOverrideFieldTable(
    std::type_identity<simulation::LevelSetup>);

template <typename T>
concept HasOverrideFieldTable = requires {
  {
    GetOverrideFieldTable(std::type_identity<T>{})
    } -> std::same_as<const ConfigOverrideFieldTable<T>&>;
};

}  // namespace frontend
