#pragma once

// One configuration-override value: a kind and the value slot that the kind selects. Only the
// slot of the entry's kind is meaningful; the constructors leave the others at zero or empty.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace frontend {

// The kinds, by their stored numbers. The list kinds replace a whole array field.
enum class ConfigOverrideKind : uint8_t {
  Fix32 = 0,
  Fix64 = 1,
  Bool = 2,
  Int = 3,
  Fix32Array = 4,
  IntList = 5,
  Long = 6,
};

// "Fix32", ... for the seven kinds, "unknown" otherwise.
std::string_view ConfigOverrideKindName(uint8_t kind);

struct ConfigOverrideEntry {
  uint8_t kind = 0;
  simulation::FixedQ16 fix32Value;
  simulation::FixedQ32 fix64Value;
  bool boolValue = false;
  int32_t intValue = 0;
  std::vector<simulation::FixedQ16> fix32Array;
  std::vector<int32_t> intList;
  int64_t longValue = 0;

  static ConfigOverrideEntry FromFix32(simulation::FixedQ16 value);
  static ConfigOverrideEntry FromFix64(simulation::FixedQ32 value);
  static ConfigOverrideEntry FromBool(bool value);
  static ConfigOverrideEntry FromInt(int32_t value);
  // The lists copy the given values.
  static ConfigOverrideEntry FromFix32List(std::span<const simulation::FixedQ16> values);
  static ConfigOverrideEntry FromIntList(std::span<const int32_t> values);
  static ConfigOverrideEntry FromLong(int64_t value);

  // True exactly for the list kinds.
  static bool IsList(const ConfigOverrideEntry& entry);

  friend bool operator==(const ConfigOverrideEntry&, const ConfigOverrideEntry&) = default;
};

}  // namespace frontend
