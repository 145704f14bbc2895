#pragma once

// Points for tests, beside the fixed-point values of fixed_literals.h:
//
//   V(3.0, -4.5)  a FixedVector2 from two numbers (Q16 each)
//   VR(1, 2)      a FixedVector2 from two raw values (R16 each)

#include <cstdint>

#include "simulation/model/fixed_vector2.h"
#include "testing/simulation/fixed_literals.h"

namespace simulation::testing_support {

constexpr FixedVector2 V(double x, double y) { return FixedVector2(Q16(x), Q16(y)); }
constexpr FixedVector2 VR(int32_t x, int32_t y) { return FixedVector2(R16(x), R16(y)); }

}  // namespace simulation::testing_support
