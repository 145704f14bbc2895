#include "simulation/core/lcg_random.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <string>

namespace simulation {

// The float draws are computed operation by operation in single precision; that needs IEEE
// floats evaluated at their own width (and no contraction into fused operations, which the
// build turns off).
static_assert(std::numeric_limits<float>::is_iec559, "float draws need IEEE single precision");
static_assert(FLT_EVAL_METHOD == 0, "float draws must be evaluated in single precision");

namespace {

// An unsigned 64-bit value converted through double to float, as the float form requires
// (double rounding included).
float ToFloatThroughDouble(int64_t value) {
  return static_cast<float>(static_cast<double>(static_cast<uint64_t>(value)));
}

// The spread of both widths: count draws in index order, mapped so that the smallest draw lands
// on a and the mean of the draws on b. Equal draws (always so for one) have no spread to map:
// every element is a. (The 32-bit quotient by 0 gives 0 and so a; the 64-bit one gives MaxValue,
// whose product with b - a wraps, so the quotient is not taken.)
template <typename Fixed, typename Draw>
std::vector<Fixed> Spread(Fixed a, Fixed b, int32_t count, Draw draw) {
  if (count <= 0) return {};
  std::vector<Fixed> result(static_cast<std::size_t>(count));
  Fixed minimum = Fixed::One;
  Fixed sum = Fixed::Zero;
  for (Fixed& v : result) {
    v = draw();
    minimum = Fixed::Min(minimum, v);
    sum += v;
  }
  const Fixed mean = sum / count;
  const Fixed divisor = mean - minimum;
  const Fixed span = b - a;
  if (divisor.raw == 0) {
    std::fill(result.begin(), result.end(), a);
    return result;
  }
  for (Fixed& v : result) {
    v = a + Fixed::Mul(Fixed::Div(v - minimum, divisor), span);
  }
  return result;
}

// Written out: std::has_single_bit becomes a library call where the build has no popcnt.
constexpr bool IsPowerOfTwo(uint64_t x) { return x != 0 && (x & (x - 1)) == 0; }

}  // namespace

int32_t FloorToIntSaturating(float x) {
  if (std::isnan(x)) return 0;
  const float floored = std::floor(x);
  if (floored >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
  if (floored < -2147483648.0f) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(floored);
}

LcgRandom::LcgRandom(int64_t multiplier, int64_t increment, int64_t modulus, int64_t seed)
    : multiplier_(multiplier), increment_(increment), modulus_(modulus), state_(seed) {
  const uint64_t unsignedModulus = static_cast<uint64_t>(modulus);
  if (unsignedModulus >= kModulusLimit) {
    throw std::invalid_argument("LcgRandom: modulus " + std::to_string(unsignedModulus) +
                                " (as unsigned) is not below 2^31");
  }
  if (unsignedModulus != 0) {
    state_ = static_cast<int64_t>(static_cast<uint64_t>(seed) % unsignedModulus);
  }
}

LcgRandom LcgRandom::Create(uint64_t seed) {
  return LcgRandom(kDefaultMultiplier, kDefaultIncrement, kDefaultModulus,
                   static_cast<int64_t>(seed));
}

LcgRandom LcgRandom::CreateFromInt(int32_t seed) {
  return Create(static_cast<uint64_t>(static_cast<int64_t>(seed)));
}

LcgRandom& LcgRandom::Step() {
  uint64_t next = static_cast<uint64_t>(multiplier_) * static_cast<uint64_t>(state_) +
                  static_cast<uint64_t>(increment_);
  const auto modulus = static_cast<uint64_t>(modulus_);
  // A power of two (the default 2^24) reduces by a mask: the same remainder without a division.
  if (IsPowerOfTwo(modulus)) {
    next &= modulus - 1;
  } else if (modulus != 0) {
    next %= modulus;
  }
  state_ = static_cast<int64_t>(next);
  return *this;
}

float LcgRandom::UnitFloat() const {
  const float state = ToFloatThroughDouble(state_);
  const float modulus = ToFloatThroughDouble(modulus_);
  // Only a modulus of 0 converts to 0: the IEEE quotient, spelt out rather than left to a
  // division by zero.
  if (modulus == 0.0f) {
    return state == 0.0f ? std::numeric_limits<float>::quiet_NaN()
                         : std::numeric_limits<float>::infinity();
  }
  return state / modulus;
}

FixedQ32 LcgRandom::UnitQ32() const {
  // State < Modulus < 2^31, so both raw values fit; a modulus of 0 gives MaxValue. For a modulus
  // of 2^k the quotient State x 2^32 / 2^k is exact: a shift (k <= 30, State < 2^k).
  const auto modulus = static_cast<uint64_t>(modulus_);
  if (IsPowerOfTwo(modulus)) {
    return FixedQ32::FromRaw(
        static_cast<int64_t>(static_cast<uint64_t>(state_) << (32 - std::countr_zero(modulus))));
  }
  return FixedQ32::Div(FixedQ32::FromRaw(WrapShl64(state_, 32)),
                       FixedQ32::FromRaw(WrapShl64(modulus_, 32)));
}

float LcgRandom::NextFloat(float x) {
  const float value = x * UnitFloat();
  Step();
  return value;
}

float LcgRandom::Range(float a, float b) {
  const float span = b - a;
  const float scaled = span * UnitFloat();
  const float value = scaled + a;
  Step();
  return value;
}

int32_t LcgRandom::NextInt(float a, float b) {
  const float upper = std::floor(b) + 1.0f;
  return FloorToIntSaturating(Range(a, upper));
}

FixedQ16 LcgRandom::NextFixed(FixedQ16 a, FixedQ16 b) {
  const FixedQ16 value = a + FixedQ16::Mul(UnitQ16(), b - a);
  Step();
  return value;
}

FixedQ32 LcgRandom::NextFixedQ32(FixedQ32 a, FixedQ32 b) {
  const FixedQ32 value = a + FixedQ32::Mul(UnitQ32(), b - a);
  Step();
  return value;
}

int32_t LcgRandom::NextIntBelow(int32_t n) {
  const int32_t value = Wrap32(Sar64(static_cast<int64_t>(UnitQ16().raw) * n, 16));
  Step();
  return value;
}

int32_t LcgRandom::RangeInt(FixedQ16 a, FixedQ16 b) {
  return NextFixed(a, FixedQ16::Floor(b) + FixedQ16::One).FloorToInt();
}

std::vector<FixedQ16> LcgRandom::RandomSpread(FixedQ16 a, FixedQ16 b, int32_t count) {
  return Spread(a, b, count, [this] { return NextFixed(FixedQ16::Zero, FixedQ16::One); });
}

std::vector<FixedQ32> LcgRandom::RandomSpread64(FixedQ32 a, FixedQ32 b, int32_t count) {
  return Spread(a, b, count, [this] { return NextFixedQ32(FixedQ32::Zero, FixedQ32::One); });
}

}  // namespace simulation
