#pragma once

// The serialisable description of a property modifier, as the campaign definition's shop
// items, participant templates and offers hold it.

#include <cstdint>
#include <memory>
#include <string>

#include "simulation/model/property_modifier.h"

namespace simulation {

struct ModifierDefinition {
  // The modifier's class name: "PropertyArrayElementModifier", "PropertyMultiplyModifier",
  // "PropertySetModifier" or "PropertyAddModifier" (exact, case-sensitive).
  std::string TypeName;
  std::string PropertyName;
  int32_t Value = 0;  // raw FixedQ16 for the scalar kinds, a plain integer for the array kind
  int32_t Index = 0;  // the array kind only

  // The modifier TypeName names; any other name throws std::invalid_argument.
  std::unique_ptr<PropertyModifier> CreateModifier() const;

  friend bool operator==(const ModifierDefinition&, const ModifierDefinition&) = default;
};

}  // namespace simulation
