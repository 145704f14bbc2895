/*
 * Turns a stored modifier description into a new modifier object, owned by the caller, by matching
 * its type name against the name each modifier class carries.
 */
#include "simulation/model/modifier_definition.h"

#include <stdexcept>

namespace simulation {

std::unique_ptr<PropertyModifier> ModifierDefinition::CreateModifier() const {
  // Compared in this order: array element, multiply, set, add.
  if (TypeName == PropertyArrayElementModifier::TypeName) {
    // Index is passed on for this kind alone; the other three ignore whatever it holds.
    return std::make_unique<PropertyArrayElementModifier>(PropertyName, Value, Index);
  }
  if (TypeName == PropertyMultiplyModifier::TypeName) {
    return std::make_unique<PropertyMultiplyModifier>(PropertyName, Value);
  }
  if (TypeName == PropertySetModifier::TypeName) {
    return std::make_unique<PropertySetModifier>(PropertyName, Value);
  }
  if (TypeName == PropertyAddModifier::TypeName) {
    return std::make_unique<PropertyAddModifier>(PropertyName, Value);
  }
  // A description left at its defaults, with an empty type name, ends here too.
  throw std::invalid_argument("Unknown modifier type '" + TypeName + "' for property '" +
                              PropertyName + "'");
}

}  // namespace simulation
