#pragma once

// Property modifiers: the changes that the campaign, its offers and the launch overrides make
// to a level configuration (or an income model) before a level starts. Each names a member of
// its target by text and carries a value; modifiers are applied one after another, so an add
// followed by a multiply differs from the reverse.
//
// Apply never throws: a member that does not exist or has an unsuitable kind, or a value that
// cannot be written, becomes one error entry in the modifier's own logger (named after its
// class) and leaves the target unchanged.
//
// The scalar kinds compute on FixedQ16 values. An int32 member is read widened to FixedQ16
// (value x 65536; a value outside -32768..32767 cannot be, and is refused) and receives the
// floor of the FixedQ16 result (FloorToInt), so that modifiers of InitialPeriodCount and the
// other integer members take effect.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "simulation/model/field_table.h"

namespace simulation {

class PropertyModifier {
 public:
  virtual ~PropertyModifier() = default;

  virtual void Apply(ModifierTarget target) const = 0;
  virtual std::string ToString() const = 0;
};

// The member becomes its value plus Value (32-bit addition of raw values).
class PropertyAddModifier final : public PropertyModifier {
 public:
  static constexpr std::string_view TypeName = "PropertyAddModifier";

  PropertyAddModifier(std::string propertyName, int32_t value)
      : PropertyName(std::move(propertyName)), Value(value) {}

  void Apply(ModifierTarget target) const override;
  std::string ToString() const override;

  std::string PropertyName;
  int32_t Value = 0;  // raw FixedQ16
};

// The member becomes the FixedQ16 product of Value and its value.
class PropertyMultiplyModifier final : public PropertyModifier {
 public:
  static constexpr std::string_view TypeName = "PropertyMultiplyModifier";

  PropertyMultiplyModifier(std::string propertyName, int32_t value)
      : PropertyName(std::move(propertyName)), Value(value) {}

  void Apply(ModifierTarget target) const override;
  std::string ToString() const override;

  std::string PropertyName;
  int32_t Value = 0;  // raw FixedQ16 factor
};

// The member becomes Value; its old value is not read.
class PropertySetModifier final : public PropertyModifier {
 public:
  static constexpr std::string_view TypeName = "PropertySetModifier";

  PropertySetModifier(std::string propertyName, int32_t value)
      : PropertyName(std::move(propertyName)), Value(value) {}

  void Apply(ModifierTarget target) const override;
  std::string ToString() const override;

  std::string PropertyName;
  int32_t Value = 0;  // raw FixedQ16
};

// Element Index of an int32 array member becomes Value; a shorter array first grows with
// zeros. A negative Index, or one at or past LevelConfigLimits::MaxArrayLength, is refused.
class PropertyArrayElementModifier final : public PropertyModifier {
 public:
  static constexpr std::string_view TypeName = "PropertyArrayElementModifier";

  PropertyArrayElementModifier(std::string propertyName, int32_t value, int32_t index)
      : PropertyName(std::move(propertyName)), Value(value), Index(index) {}

  void Apply(ModifierTarget target) const override;
  // Name and value; the index is not part of the text.
  std::string ToString() const override;

  std::string PropertyName;
  int32_t Value = 0;  // a plain integer
  int32_t Index = 0;
};

}  // namespace simulation
