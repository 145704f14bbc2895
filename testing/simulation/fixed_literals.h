#pragma once

// Fixed-point values for tests, written as they read:
//
//   Q16(1.5)      a FixedQ16 from a number (FromDouble: truncated toward zero; whole numbers
//                 in -32768..32767 exactly)
//   R16(1)        a FixedQ16 from its raw value: one raw unit, 1/65536
//   Q32(-0.5)     a FixedQ32 from a number (FromDouble: every int32 exactly)
//   R32(1 << 20)  a FixedQ32 from its raw value
//
// Points are in vector_literals.h. All are constexpr, for static_asserts and constant tables.

#include <cstdint>

#include "simulation/core/fixed_point.h"

namespace simulation::testing_support {

constexpr FixedQ16 Q16(double value) { return FixedQ16::FromDouble(value); }
constexpr FixedQ16 R16(int32_t raw) { return FixedQ16::FromRaw(raw); }
constexpr FixedQ32 Q32(double value) { return FixedQ32::FromDouble(value); }
constexpr FixedQ32 R32(int64_t raw) { return FixedQ32::FromRaw(raw); }

}  // namespace simulation::testing_support
