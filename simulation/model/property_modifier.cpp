/*
 * Applies named changes to the members of a target and turns each failure into a log entry. Each
 * Apply runs its work inside Guarded: FindField resolves the name to a typed pointer, the scalar
 * kinds go through ReadScalar and WriteScalar, and the array kind edits a copy of the vector.
 * Helpers signal refusal by throwing ModifyError, which Guarded catches, so they must be called
 * only from within it. Modifiers hold no state that Apply changes, so one can be applied to
 * several targets.
 */
#include "simulation/model/property_modifier.h"

#include <spdlog/spdlog.h>

#include <exception>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

#include "base/logging.h"
#include "simulation/model/level_config.h"

namespace simulation {

namespace {

// A member that cannot be modified; turned into the log entry by Apply.
class ModifyError : public std::runtime_error {
 public:
  explicit ModifyError(const std::string& message) : std::runtime_error(message) {}
};

std::string Describe(ModifierTarget target, const std::string& name) {
  return std::string(target.TypeName()) + "." + name;
}

// Turns an unknown name into a ModifyError; the returned variant holds a pointer into the target
// itself, so writing through it changes the target.
FieldRef FindField(ModifierTarget target, const std::string& name) {
  std::optional<FieldRef> ref = target.FindField(name);
  if (!ref) throw ModifyError(std::string(target.TypeName()) + " has no member of that name");
  return *ref;
}

// The modifiers compute with FixedQ16 and int32 members only.
[[noreturn]] void ThrowNotScalar(const FieldRef& ref) {
  // Arrays get their own message; other kinds, such as a bool, fall through to the general one.
  if (std::holds_alternative<std::vector<FixedQ16>*>(ref) ||
      std::holds_alternative<std::vector<int32_t>*>(ref)) {
    throw ModifyError("an array, not a number");
  }
  throw ModifyError("neither a FixedQ16 nor a 32-bit integer");
}

// The value of a scalar member as a FixedQ16; an int32 member widened.
FixedQ16 ReadScalar(const FieldRef& ref) {
  if (const auto* fixed = std::get_if<FixedQ16*>(&ref)) return **fixed;
  if (const auto* integer = std::get_if<int32_t*>(&ref)) {
    const int32_t v = **integer;
    // FixedQ16 has 16 integer bits with sign, so 32767 still fits while 40000 would overflow when
    // shifted left by 16. Refusing here happens before any write.
    if (v < -32768 || v > 32767) {
      throw ModifyError("its value " + std::to_string(v) +
                        " lies outside the FixedQ16 range it is computed in");
    }
    return FixedQ16::FromInt(v);
  }
  ThrowNotScalar(ref);
}

// Writes a FixedQ16 result into a scalar member; an int32 member receives its floor.
void WriteScalar(const FieldRef& ref, FixedQ16 value) {
  if (auto* const* fixed = std::get_if<FixedQ16*>(&ref)) {
    **fixed = value;
    return;
  }
  // Flooring rounds towards negative infinity: 3.5 is stored as 3, but -4.5 as -5 and -0.5 as -1.
  if (auto* const* integer = std::get_if<int32_t*>(&ref)) {
    **integer = value.FloorToInt();
    return;
  }
  ThrowNotScalar(ref);
}

// Runs one modification; any failure becomes one error entry and leaves the target as it was
// (every modification tests everything before it writes).
template <typename Modify>
void Guarded(std::string_view loggerName, ModifierTarget target, const std::string& name,
             Modify modify) {
  try {
    modify();
  } catch (const std::exception& e) {
    // The modifier's type name selects the logger, and the text reads like "could not modify
    // TestModel.Flag: neither a FixedQ16 nor a 32-bit integer".
    base::GetLogger(std::string(loggerName))
        ->error("could not modify {}: {}", Describe(target, name), e.what());
  }
}

std::string Format(std::string_view typeName, const std::string& name, std::string_view op,
                   const std::string& value) {
  return std::string(typeName) + "(" + name + " " + std::string(op) + " " + value + ")";
}

}  // namespace

void PropertyAddModifier::Apply(ModifierTarget target) const {
  Guarded(TypeName, target, PropertyName, [&] {
    const FieldRef ref = FindField(target, PropertyName);
    // The read completes before the write, so a refused value leaves the member alone. Adding 1.5
    // to an int member holding 2 gives 3.5 and stores 3.
    WriteScalar(ref, ReadScalar(ref) + FixedQ16::FromRaw(Value));
  });
}

std::string PropertyAddModifier::ToString() const {
  return Format(TypeName, PropertyName, "+=", FixedQ16::FromRaw(Value).ToString());
}

void PropertyMultiplyModifier::Apply(ModifierTarget target) const {
  Guarded(TypeName, target, PropertyName, [&] {
    const FieldRef ref = FindField(target, PropertyName);
    // An int member holding -3 times 1.5 gives -4.5, stored as -5.
    WriteScalar(ref, FixedQ16::Mul(FixedQ16::FromRaw(Value), ReadScalar(ref)));
  });
}

std::string PropertyMultiplyModifier::ToString() const {
  return Format(TypeName, PropertyName, "*=", FixedQ16::FromRaw(Value).ToString());
}

void PropertySetModifier::Apply(ModifierTarget target) const {
  Guarded(TypeName, target, PropertyName, [&] {
    const FieldRef ref = FindField(target, PropertyName);
    // Without a read there is no range check on the old value, so an int member holding 40000 can
    // still be set.
    WriteScalar(ref, FixedQ16::FromRaw(Value));
  });
}

std::string PropertySetModifier::ToString() const {
  return Format(TypeName, PropertyName, "=", FixedQ16::FromRaw(Value).ToString());
}

void PropertyArrayElementModifier::Apply(ModifierTarget target) const {
  Guarded(TypeName, target, PropertyName, [&] {
    const FieldRef ref = FindField(target, PropertyName);
    // Only int32 arrays match; a FixedQ16 array or a plain number yields null here.
    auto* const* array = std::get_if<std::vector<int32_t>*>(&ref);
    if (array == nullptr) {
      throw ModifyError("not an array of 32-bit integers");
    }
    // Both bounds are tested before the casts to size_t below, where a negative index would turn
    // into a huge one.
    if (Index < 0) throw ModifyError("element " + std::to_string(Index) + " is negative");
    if (Index >= LevelConfigLimits::MaxArrayLength) {
      throw ModifyError("element " + std::to_string(Index) + " lies past the limit of " +
                        std::to_string(LevelConfigLimits::MaxArrayLength) + " entries");
    }
    // Works on a copy so that a failed allocation while growing cannot leave the target half
    // changed; the final move puts the result in place.
    std::vector<int32_t> elements = **array;
    if (elements.size() <= static_cast<std::size_t>(Index)) {
      // Index 5 on {1, 1} resizes to six entries, giving {1, 1, 0, 0, 0, Value}.
      elements.resize(static_cast<std::size_t>(Index) + 1, 0);
    }
    elements[static_cast<std::size_t>(Index)] = Value;
    **array = std::move(elements);
  });
}

std::string PropertyArrayElementModifier::ToString() const {
  return Format(TypeName, PropertyName + "[]", "=", std::to_string(Value));
}

}  // namespace simulation
