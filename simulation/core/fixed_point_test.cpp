/*
 * Pins the exact raw bits that FixedQ16 and FixedQ32 arithmetic, conversions and comparisons
 * produce, including what happens on overflow, zero divisors, NaN and the minimum value.
 * Hand-picked cases sit in tables whose rows pair a computed value with its expected raw integer.
 * Broader coverage comes from pseudo-random operands, made by RandomRaw and checked against the
 * same operation done in a wider integer type. ReferenceMul and ReferenceDiv serve both the random
 * FixedQ32 pairs and the grid of extreme values. The generators have constant seeds, so a failing
 * pair comes back on the next run.
 */
#include "simulation/core/fixed_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "simulation/core/fixed_point_extensions.h"
#include "testing/simulation/fixed_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::R16;
using testing_support::R32;

// The expression under test runs while the table is being built, so a row holds only its result.
// Comparing raw integers leaves no room for floating-point tolerance.
struct Q16ArithmeticCase {
  const char* name;
  FixedQ16 actual;
  int32_t expectedRaw;
};

TEST(FixedQ16Test, ConversionsAndArithmeticEdgeCases) {
  // One unit is 65536 raw, so 1.5 is 98304. FromInt(40000) would need 2621440000, which is past
  // INT32_MAX and wraps to -1673527296. Products floor while quotients truncate: -1 raw times 1
  // raw gives -1, but -1 / 3 gives -21845, not -21846. Round sends halves upward, so 2.5 becomes 3
  // and -1.5 becomes -1. A plain int in * or / acts on the raw value directly, so 3 * 1.5 is 3 *
  // 98304.
  const Q16ArithmeticCase cases[] = {
      {"FromInt(40000) wraps", FixedQ16::FromInt(40000), static_cast<int32_t>(2621440000u)},
      {"FromInt(-32768)", FixedQ16::FromInt(-32768), INT32_MIN},
      {"FromDouble(1.5)", Q16(1.5), 98304},
      {"FromDouble truncates toward zero", Q16(-1.00001), -65536},
      {"FromDouble above range", Q16(1e10), INT32_MAX},
      {"FromDouble below range", Q16(-1e10), INT32_MIN},
      {"FromDouble(NaN)", Q16(std::numeric_limits<double>::quiet_NaN()), 0},
      {"FromFloat(inf)", FixedQ16::FromFloat(std::numeric_limits<float>::infinity()), INT32_MAX},
      {"Mul(-1 raw, 1 raw) floors", R16(-1) * R16(1), -1},
      {"Mul(1.5, -2.0)", Q16(1.5) * Q16(-2.0), -196608},
      {"Mul wraps", Q16(200.0) * Q16(200.0), static_cast<int32_t>(40000u << 16)},
      {"Div(1, 3)", Q16(1.0) / Q16(3.0), 21845},
      {"Div(-1, 3) truncates", Q16(-1.0) / Q16(3.0), -21845},
      {"Div by 0", Q16(5.0) / FixedQ16::Zero, 0},
      {"Div by the minimum", Q16(5.0) / FixedQ16::MinValue, 0},
      {"Div(min, -1 raw) keeps low bits", FixedQ16::MinValue / R16(-1), 0},
      {"Mod(5.5, 2)", Q16(5.5) % Q16(2.0), 98304},
      {"Mod(-5.5, 2) has the sign of a", Q16(-5.5) % Q16(2.0), -98304},
      {"Mod by 0 gives a", Q16(-5.5) % FixedQ16::Zero, -360448},
      {"Mod(min, -1 raw)", FixedQ16::MinValue % R16(-1), 0},
      {"int * FixedQ16 multiplies raw", 3 * Q16(1.5), 294912},
      {"FixedQ16 * int wraps", FixedQ16::MaxValue * 2, -2},
      {"FixedQ16 + int", Q16(0.5) + 2, 163840},
      {"int - FixedQ16", 2 - Q16(0.5), 98304},
      {"int / FixedQ16", 1 / Q16(4.0), 16384},
      {"FixedQ16 / int truncates", R16(-7) / 2, -3},
      {"FixedQ16 / 0", Q16(3.0) / 0, 0},
      {"min / -1 wraps to min", FixedQ16::MinValue / -1, INT32_MIN},
      {"negation of the minimum", -FixedQ16::MinValue, INT32_MIN},
      {"Abs of the minimum", FixedQ16::Abs(FixedQ16::MinValue), INT32_MIN},
      {"Abs(-2.5)", FixedQ16::Abs(Q16(-2.5)), 163840},
      {"Floor(-0.5)", FixedQ16::Floor(Q16(-0.5)), -65536},
      {"Round(-0.5)", FixedQ16::Round(Q16(-0.5)), 0},
      {"Round(0.5)", FixedQ16::Round(Q16(0.5)), 65536},
      {"Round(2.5)", FixedQ16::Round(Q16(2.5)), 196608},
      {"Round(-1.5)", FixedQ16::Round(Q16(-1.5)), -65536},
      {"Clamp with crossed bounds gives max", FixedQ16::Clamp(Q16(5), Q16(10), Q16(2)), 131072},
      {"Clamp below", FixedQ16::Clamp(Q16(-1), Q16(0), Q16(2)), 0},
      {"Min", FixedQ16::Min(Q16(-1), Q16(2)), -65536},
      {"Max", FixedQ16::Max(Q16(-1), Q16(2)), 131072},
      {"ToQ16 floors", R32(-1).ToQ16(), -1},
      {"ToQ16 wraps", FixedQ32::FromInt(40000).ToQ16(), static_cast<int32_t>(2621440000u)},
      {"TwoPi is twice Pi", FixedQ16::TwoPi, 2 * FixedQ16::Pi.raw},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name tells
  // which one failed.
  for (const Q16ArithmeticCase& c : cases) EXPECT_EQ(c.actual.raw, c.expectedRaw) << c.name;
}

TEST(FixedQ16Test, IntConversionsAndHelpers) {
  struct IntCase {
    const char* name;
    int32_t actual;
    int32_t expected;
  };
  // The maximum is just under 32768, so its ceiling needs one integer more than the format holds
  // and comes out as -32768. The FixedQ32 hash row has 1 in the high half and 2 in the low half,
  // which combine to 3.
  const IntCase cases[] = {
      {"FloorToInt(-0.5)", Q16(-0.5).FloorToInt(), -1},
      {"FloorToInt(2.99)", static_cast<int32_t>(Q16(2.99)), 2},
      {"CeilToInt(0.25)", FixedQ16::CeilToInt(Q16(0.25)), 1},
      {"CeilToInt(-0.25)", Q16(-0.25).CeilToInt(), 0},
      {"CeilToInt wraps at the top", FixedQ16::MaxValue.CeilToInt(), -32768},
      {"Sign(-3)", FixedQ16::Sign(Q16(-3)), -1},
      {"Sign(0)", FixedQ16::Sign(FixedQ16::Zero), 0},
      {"Sign(1 raw)", FixedQ16::Sign(R16(1)), 1},
      {"CompareTo", Q16(1).CompareTo(Q16(2)), -1},
      {"hash is raw", R16(-5).GetHashCode(), -5},
      {"Q32 FloorToInt(-0.5)", FixedQ32::FromDouble(-0.5).FloorToInt(), -1},
      {"Q32 hash", R32(0x0000000100000002).GetHashCode(), 3},
      {"Q32 Sign", FixedQ32::Sign(R32(-9)), -1},
  };
  for (const IntCase& c : cases) EXPECT_EQ(c.actual, c.expected) << c.name;

  // These values are exact in binary, so plain equality works without a tolerance.
  EXPECT_EQ(Q16(0.75).ToFloat(), 0.75f);
  EXPECT_EQ(R16(1).ToDouble(), std::ldexp(1.0, -16));
  EXPECT_EQ(Q16(1.5).ToString(), "1.5");
  EXPECT_EQ(FixedQ32::FromDouble(-0.25).ToString(), "-0.25");
}

TEST(FixedQ16Test, ComparisonsConvertOperands) {
  // The raw values differ here, 65536 against 2^32, so equality holds only if one side is
  // converted to the other's scale first.
  EXPECT_TRUE(FixedQ16::One == FixedQ32::One);
  EXPECT_TRUE(FixedQ32::One == FixedQ16::One);
  EXPECT_TRUE(Q16(1.5) > FixedQ32::One);
  EXPECT_TRUE(FixedQ32::One < Q16(1.5));
  EXPECT_TRUE(Q16(2.0) == 2);
  EXPECT_TRUE(2 == Q16(2.0));
  EXPECT_TRUE(3 > Q16(2.5));
  EXPECT_TRUE(Q16(-0.5) < 0);
  // An int compared with a FixedQ16 wraps like FromInt.
  EXPECT_TRUE(FixedQ16::FromInt(40000) == 40000);
  // 40000 wraps to a negative raw value, hence it compares below zero.
  EXPECT_TRUE(FixedQ16::FromInt(40000) < 0);
  // With a FixedQ32 the int widens exactly.
  EXPECT_TRUE(FixedQ32::FromInt(40000) > 39999);
  EXPECT_TRUE(-1 < FixedQ32::Zero);
  // One raw unit is 2^-32, which narrowing to FixedQ16 would drop to 0. The comparison therefore
  // has to take place at FixedQ32 precision.
  EXPECT_TRUE(FixedQ32::FromRaw(1) != 0);
}

struct Q32ArithmeticCase {
  const char* name;
  FixedQ32 actual;
  int64_t expectedRaw;
};

TEST(FixedQ32Test, ArithmeticEdgeCases) {
  const FixedQ32 max = FixedQ32::MaxValue;
  // Unlike FixedQ16, dividing by a FixedQ32 zero gives INT64_MAX, whatever the sign of the
  // dividend; dividing by an int zero still gives 0. Saturation ignores sign as well: 1 / -2^-32
  // has magnitude 2^64 in raw units and yields the maximum, not the minimum. Multiplication wraps
  // instead, so the maximum times 2 is -2 raw.
  const Q32ArithmeticCase cases[] = {
      {"FromInt(-3)", FixedQ32::FromInt(-3), -3 * (int64_t{1} << 32)},
      {"from FixedQ16 exactly", FixedQ32(R16(-1)), -65536},
      {"FromFloat(NaN)", FixedQ32::FromFloat(std::numeric_limits<float>::quiet_NaN()), 0},
      {"FromFloat above range", FixedQ32::FromFloat(1e30f), INT64_MAX},
      {"FromFloat below range", FixedQ32::FromFloat(-1e30f), INT64_MIN},
      {"FromFloat(-0.5)", FixedQ32::FromFloat(-0.5f), -(int64_t{1} << 31)},
      {"Div by 0", FixedQ32::FromInt(7) / FixedQ32::Zero, INT64_MAX},
      {"Div of -1 by 0 is the maximum", FixedQ32::FromInt(-1) / FixedQ32::Zero, INT64_MAX},
      {"Div of 2^31-1 by 2^-32", FixedQ32::FromInt(INT32_MAX) / R32(1), INT64_MAX},
      {"Div(1, 3)", FixedQ32::One / FixedQ32::FromInt(3), 1431655765},
      {"Div(-1, 3) truncates", FixedQ32::FromInt(-1) / FixedQ32::FromInt(3), -1431655765},
      {"Div(1, -2^-32)", FixedQ32::One / R32(-1), INT64_MAX},
      {"Div(-6, -2)", FixedQ32::FromInt(-6) / FixedQ32::FromInt(-2), 3 * (int64_t{1} << 32)},
      {"Mul(-2^-32, 2^-32) floors", R32(-1) * R32(1), -1},
      {"Mul(2^-32, 2^-32)", R32(1) * R32(1), 0},
      {"Mul(-1.5, 2)", FixedQ32::FromDouble(-1.5) * FixedQ32::FromInt(2), -3 * (int64_t{1} << 32)},
      {"Mul wraps", max * FixedQ32::FromInt(2), -2},
      {"FixedQ32 * int multiplies raw", FixedQ32::FromDouble(1.5) * 3, 9 * (int64_t{1} << 31)},
      {"FixedQ32 / int", R32(-7) / 2, -3},
      {"FixedQ32 / 0", R32(7) / 0, 0},
      {"min / -1 wraps to min", R32(INT64_MIN) / -1, INT64_MIN},
      {"int - FixedQ32", 1 - FixedQ32::FromDouble(0.25), 3 * (int64_t{1} << 30)},
      {"FixedQ16 + FixedQ32 widens", FixedQ16::Half + FixedQ32::One, 3 * (int64_t{1} << 31)},
      {"Abs of the minimum", FixedQ32::Abs(R32(INT64_MIN)), INT64_MIN},
      {"Min", FixedQ32::Min(R32(-1), R32(1)), -1},
      {"Max", FixedQ32::Max(R32(-1), R32(1)), 1},
  };
  for (const Q32ArithmeticCase& c : cases) EXPECT_EQ(c.actual.raw, c.expectedRaw) << c.name;
}

// Reference arithmetic in 128 bits: the floor product and the truncated quotient with the
// saturation rules.
int64_t ReferenceMul(int64_t a, int64_t b) {
  // The full product fits in 128 bits, and the right shift rounds toward negative infinity, so -1
  // * 1 gives -1. The cast then keeps the low 64 bits, which reproduces wrapping.
  const __int128 p = static_cast<__int128>(a) * b;
  return static_cast<int64_t>(static_cast<uint64_t>(static_cast<unsigned __int128>(p >> 32)));
}

int64_t ReferenceDiv(int64_t a, int64_t b) {
  // Widening before negating lets INT64_MIN become 2^63 without overflow.
  const unsigned __int128 magA = a < 0 ? -static_cast<__int128>(a) : a;
  const unsigned __int128 magB = b < 0 ? -static_cast<__int128>(b) : b;
  // True exactly when the quotient would reach 2^64, and also for a zero divisor, so it must come
  // before the division. A quotient from 2^63 up to 2^64 gets past it and has its low 64 bits read
  // as signed: 2^32 - 1 raw over 1 raw gives -2^32, while 2^32 over 1 saturates.
  if ((magA >> 32) >= magB) return INT64_MAX;
  const unsigned __int128 q = (magA << 32) / magB;
  const uint64_t low = static_cast<uint64_t>(q);
  // Unsigned subtraction negates modulo 2^64, so a magnitude of 2^63 with differing signs becomes
  // INT64_MIN.
  return static_cast<int64_t>((a < 0) != (b < 0) ? 0u - low : low);
}

int64_t RandomRaw(std::mt19937_64& rng) {
  // Mixed magnitudes, so small divisors, near-saturating quotients and tiny products all occur.
  const int shift = static_cast<int>(rng() % 64);
  // The shift leaves between 1 and 64 significant bits. With a shift of 0 the value may already be
  // negative, even INT64_MIN, which is why the negation below is the wrapping one.
  const int64_t v = static_cast<int64_t>(rng() >> shift);
  return (rng() & 1) ? v : WrapNeg64(v);
}

// ASSERT stops at the first mismatch instead of printing up to a million of them.
TEST(FixedQ32Test, MulAndDivMatch128BitReferenceOverAMillionPairs) {
  std::mt19937_64 rng(20261218);
  for (int i = 0; i < 1'000'000; ++i) {
    const int64_t a = RandomRaw(rng);
    const int64_t b = RandomRaw(rng);
    const FixedQ32 product = R32(a) * R32(b);
    const FixedQ32 quotient = R32(a) / R32(b);
    ASSERT_EQ(product.raw, ReferenceMul(a, b)) << a << " * " << b;
    ASSERT_EQ(quotient.raw, ReferenceDiv(a, b)) << a << " / " << b;
    ASSERT_EQ(product.raw, (R32(b) * R32(a)).raw) << "Mul is symmetric";
  }
}

TEST(FixedQ32Test, DivExtremes) {
  // Every ordered pair is tried, so each value serves as dividend and divisor. The neighbours 2^32
  // - 1 and 2^32 fall on either side of the saturation limit when divided by 1.
  const int64_t values[] = {INT64_MIN, INT64_MIN + 1,          -(int64_t{1} << 32), -1,       0,
                            1,         (int64_t{1} << 32) - 1, int64_t{1} << 32,    INT64_MAX};
  for (const int64_t a : values) {
    for (const int64_t b : values) {
      EXPECT_EQ((R32(a) / R32(b)).raw, ReferenceDiv(a, b)) << a << " / " << b;
      EXPECT_EQ((R32(a) * R32(b)).raw, ReferenceMul(a, b)) << a << " * " << b;
    }
  }
}

TEST(FixedQ16Test, MulAndDivMatch64BitReference) {
  std::mt19937_64 rng(7);
  for (int i = 0; i < 200'000; ++i) {
    // Taking the high half of a small 64-bit value gives 0, or -1 if it was negated, so zero
    // divisors turn up often.
    const int32_t a = static_cast<int32_t>(RandomRaw(rng) >> 32);
    const int32_t b = static_cast<int32_t>(RandomRaw(rng) >> 32);
    const int64_t p = static_cast<int64_t>(a) * b;
    ASSERT_EQ((R16(a) * R16(b)).raw,
              static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(p >> 16))));
    // Zero and INT32_MIN as divisors both give 0 by rule. Otherwise the scaled dividend stays
    // within 2^47 in magnitude, so the 64-bit division cannot overflow, and only the low 32 bits
    // are kept.
    const int32_t q = (b == 0 || b == INT32_MIN)
                          ? 0
                          : static_cast<int32_t>(static_cast<uint32_t>(
                                static_cast<uint64_t>(static_cast<int64_t>(a) * 65536 / b)));
    ASSERT_EQ((R16(a) / R16(b)).raw, q) << a << " / " << b;
  }
}

TEST(FixedPointExtensionsTest, SumsAndArrays) {
  EXPECT_EQ(FixedQ16Extensions::Sum(std::vector<FixedQ16>{}), FixedQ16::Zero);
  EXPECT_EQ(FixedQ32Extensions::Sum(std::vector<FixedQ32>{}), FixedQ32::Zero);
  // Sums wrap rather than saturate: one raw unit past the maximum lands on the minimum.
  EXPECT_EQ(FixedQ16Extensions::Sum(std::vector<FixedQ16>{FixedQ16::MaxValue, R16(1)}).raw,
            INT32_MIN);
  EXPECT_EQ(FixedQ32Extensions::Sum(std::vector<FixedQ32>{R32(INT64_MAX), R32(2)}).raw,
            INT64_MIN + 1);

  const std::vector<FixedQ16> q16s{Q16(0.5), Q16(-2)};
  EXPECT_EQ(FixedQ16Extensions::ToFloatArray(q16s), (std::vector<float>{0.5f, -2.0f}));
  const std::vector<FixedQ32> q32s{FixedQ32::FromDouble(0.25)};
  EXPECT_EQ(FixedQ32Extensions::ToFloatArray(q32s), std::vector<float>{0.25f});
  // The integers are taken as raw values without scaling, so 1 becomes 2^-16, not 1.0.
  EXPECT_EQ(FixedQ16Extensions::ToConvertedArray(std::vector<int32_t>{1, -2}),
            (std::vector<FixedQ16>{R16(1), R16(-2)}));

  std::vector<FixedQ32> three{FixedQ32::FromInt(1), FixedQ32::FromInt(2), FixedQ32::FromInt(3)};
  std::vector<FixedQ32> five(5, FixedQ32::FromInt(10));
  // The sum is written into the longer array and that same pointer is returned, so the caller's
  // data is changed in place. Elements past the shorter length keep their value, here the last two
  // tens.
  std::vector<FixedQ32>* changed = FixedQ32Extensions::AddArrays(&three, &five);
  ASSERT_EQ(changed, &five);
  EXPECT_EQ(five, (std::vector<FixedQ32>{FixedQ32::FromInt(11), FixedQ32::FromInt(12),
                                         FixedQ32::FromInt(13), FixedQ32::FromInt(10),
                                         FixedQ32::FromInt(10)}));
  EXPECT_EQ(three[0], FixedQ32::FromInt(1)) << "the shorter array is left alone";

  std::vector<FixedQ32> equal{FixedQ32::FromInt(1)};
  std::vector<FixedQ32> other{FixedQ32::FromInt(2)};
  EXPECT_EQ(FixedQ32Extensions::AddArrays(&equal, &other), &equal) << "equal lengths: into a";
  EXPECT_EQ(equal[0], FixedQ32::FromInt(3));
  // With one null argument the other pointer comes back, whichever side it was on.
  EXPECT_EQ(FixedQ32Extensions::AddArrays(nullptr, &other), &other);
  EXPECT_EQ(FixedQ32Extensions::AddArrays(&other, nullptr), &other);
}

}  // namespace
}  // namespace simulation
