/*
 * Fixed-point arithmetic on raw 64-bit values with 32 fractional bits, where a result that does
 * not fit raises AmountOverflowException, its message led by the caller's label, instead of
 * wrapping.
 */
#include "simulation/model/checked_amount.h"

#include <limits>
#include <string>

#include "simulation/model/model_exceptions.h"

namespace simulation {

namespace {

[[noreturn]] void Throw(std::string_view what, FixedQ32 a, const char* op, FixedQ32 b) {
  throw AmountOverflowException(std::string(what) + " would leave its range of -2147483648 to " +
                                "2147483647.99: " + a.ToString() + " " + op + " " + b.ToString());
}

}  // namespace

FixedQ32 CheckedAmount::Add(FixedQ32 a, FixedQ32 b, std::string_view what) {
  int64_t sum = 0;
  // Both operands share one scale, so raw values add directly; the builtin reports overflow
  // without the undefined behaviour of a plain signed addition.
  if (__builtin_add_overflow(a.raw, b.raw, &sum)) Throw(what, a, "+", b);
  return FixedQ32::FromRaw(sum);
}

FixedQ32 CheckedAmount::Sub(FixedQ32 a, FixedQ32 b, std::string_view what) {
  int64_t difference = 0;
  if (__builtin_sub_overflow(a.raw, b.raw, &difference)) Throw(what, a, "-", b);
  return FixedQ32::FromRaw(difference);
}

FixedQ32 CheckedAmount::Mul(FixedQ32 a, FixedQ32 b, std::string_view what) {
  // The exact floor of a x b / 2^32; FixedQ32::Mul gives these bits whenever they fit.
  __extension__ using I128 = __int128;
  // Widening must come before multiplying, since the raw product can need 127 bits.
  const I128 product = static_cast<I128>(a.raw) * b.raw;
  const I128 floored = product >> 32;  // an arithmetic shift: the floor
  // 65536 x 32768 floors to 2^63, one past the maximum, and throws; -65536 x 32768 gives -2^63 and
  // just fits.
  if (floored > std::numeric_limits<int64_t>::max() ||
      floored < std::numeric_limits<int64_t>::min()) {
    Throw(what, a, "x", b);
  }
  return FixedQ32::Mul(a, b);
}

FixedQ32 CheckedAmount::Sum(const std::vector<FixedQ32>& values, std::string_view what) {
  FixedQ32 total = FixedQ32::Zero;
  // Every partial total is checked, so order matters: 2147483647, 1, -1 throws, while 2147483647,
  // -1, 1 passes. An empty list gives zero.
  for (const FixedQ32 value : values) total = Add(total, value, what);
  return total;
}

}  // namespace simulation
