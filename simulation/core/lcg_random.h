#pragma once

// LcgRandom: the seeded linear congruential generator, the only source of randomness of the
// simulation. Recorded levels and campaigns are rebuilt from their seeds, so three things are
// fixed for good: the recurrence, the way each draw turns the state into a number, and the
// number of state steps each draw takes. Every draw reads the current state, computes its value
// from it, and then steps the state exactly once.
//
// Two forms of the unit fraction t = State / Modulus exist and they do not agree bit for bit:
// the float form (NextFloat, Range, NextInt) divides in single precision; the fixed form
// (NextFixed, NextFixedQ32, NextIntBelow, RangeInt, RandomSpread*) uses the FixedQ32 quotient.
// Callers use the draw their rule names.

#include <cstdint>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation {

// The largest int not above x, saturating at the int range, with NaN giving 0: the float to
// int conversion of the machine the recorded games ran on. (A plain C++ cast of an out-of-range
// value is undefined.)
int32_t FloorToIntSaturating(float x);

class LcgRandom {
 public:
  // The constants of Create. With them the state runs through all 2^24 values.
  static constexpr int64_t kDefaultMultiplier = 16598013;
  static constexpr int64_t kDefaultIncrement = 12820163;
  static constexpr int64_t kDefaultModulus = int64_t{1} << 24;
  // Moduli from here up (taken as unsigned, so also every negative one) are refused: the fixed
  // form needs Modulus x 2^32 to be a positive FixedQ32 raw value.
  static constexpr uint64_t kModulusLimit = uint64_t{1} << 31;

  // State = seed mod modulus, both taken as unsigned; a modulus of 0 means no reduction.
  // Throws std::invalid_argument for a modulus of kModulusLimit or more.
  LcgRandom(int64_t multiplier, int64_t increment, int64_t modulus, int64_t seed);

  // A generator with the default constants.
  static LcgRandom Create(uint64_t seed);
  // Create of the seed sign-extended to 64 bits.
  static LcgRandom CreateFromInt(int32_t seed);

  // Moves are allowed (a generator can be handed to its owner), copies only through Clone, so
  // that a generator passed by value by mistake cannot silently fork the sequence.
  LcgRandom(LcgRandom&&) = default;
  LcgRandom& operator=(LcgRandom&&) = default;
  LcgRandom& operator=(const LcgRandom&) = delete;

  // State = (Multiplier x State + Increment) mod Modulus on unsigned 64-bit values: the product
  // and the sum wrap, and a modulus of 0 leaves the sum unreduced.
  LcgRandom& Step();

  int64_t Multiplier() const { return multiplier_; }
  int64_t Increment() const { return increment_; }
  int64_t Modulus() const { return modulus_; }
  // The current state; used to derive the seeds of further generators.
  int64_t State() const { return state_; }

  // --- float form, single precision ---
  // x * t: in [0, x).
  float NextFloat(float x);
  // (b - a) * t + a: in [a, b).
  float Range(float a, float b);
  // The largest int not above Range(a, floor(b) + 1): for whole a <= b, from a to b inclusive.
  int32_t NextInt(float a, float b);

  // --- fixed form ---
  // a + Mul(t16, b - a), wrapping: in [a, b) (in (b, a] when b < a).
  FixedQ16 NextFixed(FixedQ16 a, FixedQ16 b);
  // a + Mul(t32, b - a), wrapping: in [a, b).
  FixedQ32 NextFixedQ32(FixedQ32 a, FixedQ32 b);
  // The low 32 bits of (t16 x n) >> 16 in 64 bits: in [0, n).
  int32_t NextIntBelow(int32_t n);
  // FloorToInt(NextFixed(a, Floor(b) + 1)): from floor(a) to floor(b) inclusive.
  int32_t RangeInt(FixedQ16 a, FixedQ16 b);

  // count draws NextFixed(0, 1) spread so that the smallest becomes a and a draw equal to their
  // mean becomes b (larger draws land beyond b); every element is a when all draws are equal.
  // Empty, and no draw, for count <= 0.
  std::vector<FixedQ16> RandomSpread(FixedQ16 a, FixedQ16 b, int32_t count);
  // The same with NextFixedQ32 and the FixedQ32 operations; every element is a when all draws
  // are equal (always for count 1).
  std::vector<FixedQ32> RandomSpread64(FixedQ32 a, FixedQ32 b, int32_t count);

  // An independent generator with the same constants and state.
  LcgRandom Clone() const { return LcgRandom(*this); }

 private:
  LcgRandom(const LcgRandom&) = default;

  // The unit fractions of the current state (no step).
  float UnitFloat() const;
  FixedQ32 UnitQ32() const;
  FixedQ16 UnitQ16() const { return UnitQ32().ToQ16(); }

  int64_t multiplier_;
  int64_t increment_;
  int64_t modulus_;
  int64_t state_;
};

}  // namespace simulation
