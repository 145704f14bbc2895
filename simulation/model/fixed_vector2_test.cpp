/*
 * Checks FixedVector2, a pair of 32-bit Q16.16 coordinates, one group of operations per test.
 * Expected values are exact raw words where wrapping, flooring or truncation is the point, plain
 * decimals where nothing is rounded, and floating-point references with a tolerance where a root
 * or an angle is approximated. VR and R16 build operands from raw units (65536 to the unit), V and
 * Q16 from decimal values. Tests with a table run each row under SCOPED_TRACE, so a failure names
 * its row.
 */
#include "simulation/model/fixed_vector2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <random>

#include "simulation/model/math_util.h"
#include "testing/simulation/vector_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::R16;
using testing_support::V;
using testing_support::VR;

// The true length of (dx, dy) raw units, in Q16.16 units.
long double TrueLength(int64_t dx, int64_t dy) {
  // The parameters are 64-bit so that the difference of two 32-bit raw coordinates can arrive
  // unwrapped. For example 196608 and 262144 raw become 3 and 4, and the length is 5.
  const long double x = static_cast<long double>(dx) / 65536.0L;
  const long double y = static_cast<long double>(dy) / 65536.0L;
  return std::sqrt(x * x + y * y);
}

// The FixedQ32 root is within about 1.3e-7 of the true root, relatively, and is then truncated
// to Q16.16 (up to 1 raw low): allow 3 raw units or 2e-7 of the value, whichever is larger.
long double LengthTolerance(long double truth) { return std::fmax(3.0L / 65536.0L, truth * 2e-7L); }

// Both directions are checked against a literal word, because a packing error mirrored by the
// unpacking would survive a plain round trip. The row with x = -1 and y = 1 matters most: a
// sign-extended x would fill the high word with ones and destroy y.
TEST(FixedVector2Test, PackedFormHasXInTheLowWordAndYInTheHighWord) {
  struct Case {
    const char* name;
    int32_t x;
    int32_t y;
    uint64_t packed;
  };
  const Case cases[] = {
      {"zero", 0, 0, 0},
      {"x one raw", 1, 0, 0x0000000000000001u},
      {"y one raw", 0, 1, 0x0000000100000000u},
      {"negative x does not spill into y", -1, 1, 0x00000001FFFFFFFFu},
      {"negative y sets the sign", 1, -1, 0xFFFFFFFF00000001u},
      {"limits", INT32_MIN, INT32_MAX, 0x7FFFFFFF80000000u},
      {"y minimum is the word minimum", 0, INT32_MIN, 0x8000000000000000u},
      {"both -1", -1, -1, 0xFFFFFFFFFFFFFFFFu},
      {"coordinates (1.5, -2.0)", 98304, -131072, 0xFFFE000000018000u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The table holds unsigned words because patterns such as 0xFFFE000000018000 exceed INT64_MAX;
    // the cast keeps their bits.
    const int64_t packed = static_cast<int64_t>(c.packed);
    EXPECT_EQ(VR(c.x, c.y).ToPacked(), packed);
    EXPECT_EQ(FixedVector2::FromPacked(packed), VR(c.x, c.y));
  }
  // Evaluated during compilation, so packing, unpacking and equality have to stay constexpr.
  static_assert(FixedVector2::FromPacked(V(3.0, -4.0).ToPacked()) == V(3.0, -4.0));
}

TEST(FixedVector2Test, ComponentArithmeticWrapsPerComponent) {
  struct Case {
    const char* name;
    FixedVector2 actual;
    FixedVector2 expected;
  };
  // Multiplication and division round differently, and the rows pin both. Half of -1 raw is -0.5,
  // which floors to -1, while half of 1 raw floors to 0. One third is 21845.33 raw, so the
  // quotients are 21845 and -21845; flooring would give -21846 for the second.
  const Case cases[] = {
      {"sum", V(1.5, -2.0) + V(0.25, 4.0), V(1.75, 2.0)},
      {"difference", V(1.5, -2.0) - V(0.25, 4.0), V(1.25, -6.0)},
      // A 64-bit addition of the packed words would carry into y here.
      {"x wraps without carry into y", VR(-1, 5) + VR(1, 0), VR(0, 5)},
      {"x overflow wraps to the minimum", VR(INT32_MAX, 7) + VR(1, 0), VR(INT32_MIN, 7)},
      {"difference wraps", VR(INT32_MIN, 0) - VR(1, 1), VR(INT32_MAX, -1)},
      {"scale", V(1.5, -3.0) * Q16(0.5), V(0.75, -1.5)},
      {"scale floors each product", VR(1, -1) * Q16(0.5), VR(0, -1)},
      {"divide truncates toward zero", V(1.0, -1.0) / Q16(3.0), VR(21845, -21845)},
      {"divide by zero gives zero", V(3.0, 4.0) / FixedQ16::Zero, FixedVector2::Zero},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
  // Swapped components must compare unequal, which a comparison of sums or hashes would miss.
  EXPECT_NE(V(1.0, 2.0), V(2.0, 1.0));
}

TEST(FixedVector2Test, DotIsRoundedAndDot64Exact) {
  // Each product of a one-raw-unit component floors: -1 raw for a negative product, 0 for a
  // positive one, where the exact sum is 0.
  EXPECT_EQ(FixedVector2::Dot(VR(1, 1), VR(-1, 1)), R16(-1));
  EXPECT_EQ(FixedVector2::Dot64(VR(1, 1), VR(-1, 1)), FixedQ32::Zero);
  // A product of two Q16.16 raw values has 32 fraction bits, so it is already a Q32.32 raw value:
  // 3 * 5 + 2 * 7 = 29.
  EXPECT_EQ(FixedVector2::Dot64(VR(3, 2), VR(5, 7)), FixedQ32::FromRaw(29));
  // 200 x 200 does not fit a FixedQ16, but does fit the exact form.
  EXPECT_EQ(FixedVector2::Dot(V(200.0, 0.0), V(200.0, 0.0)),
            R16(static_cast<int32_t>(40000u << 16)));
  // In Q16.16 the same 40000 is 2621440000 raw, above INT32_MAX, which is why the expected value
  // of the rounded form is shifted as unsigned and then cast to the wrapped negative word.
  EXPECT_EQ(FixedVector2::Dot64(V(200.0, 0.0), V(200.0, 0.0)), FixedQ32::FromInt(40000));
  EXPECT_EQ(FixedVector2::Dot(V(1.5, 2.0), V(2.0, -0.25)), Q16(2.5));
}

TEST(FixedVector2Test, SqrDistanceIsExactOverWrappingDifferences) {
  EXPECT_EQ(FixedVector2::SqrDistance(V(1.0, 1.0), V(4.0, 5.0)), FixedQ32::FromInt(25));
  EXPECT_EQ(V(4.0, 5.0).SqrDistanceTo(V(1.0, 1.0)), FixedQ32::FromInt(25));
  EXPECT_EQ(FixedVector2::SqrDistance(VR(0, 0), VR(1, 1)), FixedQ32::FromRaw(2));
  // The coordinate difference wraps in 32 bits: the two limits are one raw unit apart.
  EXPECT_EQ(FixedVector2::SqrDistance(VR(INT32_MAX, 0), VR(INT32_MIN, 0)), FixedQ32::FromRaw(1));
  // The difference of 30000 units is 1966080000 raw and still fits in 32 bits, so nothing wraps
  // here and the square is the true one.
  EXPECT_EQ(FixedVector2::SqrDistance(V(-20000.0, 0.0), V(10000.0, 0.0)),
            FixedQ32::FromInt(900000000));
}

TEST(FixedVector2Test, DistanceAndMagnitudeFollowTheTrueRoot) {
  struct Case {
    const char* name;
    FixedVector2 a;
    FixedVector2 b;
  };
  const Case cases[] = {
      {"3-4-5", V(1.0, 1.0), V(4.0, 5.0)},
      {"one raw unit", VR(0, 0), VR(1, 0)},
      {"diagonal raw unit", VR(0, 0), VR(1, 1)},
      {"sub-unit", V(0.0, 0.0), V(0.01, -0.02)},
      {"unit", V(0.0, 0.0), V(0.0, 1.0)},
      {"level scale", V(-150.5, 3.25), V(210.75, 480.0)},
      {"large", V(-10000.0, -10000.0), V(10000.0, 10000.0)},
      {"near the range", V(0.0, 0.0), V(23000.0, 23000.0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Widening the first operand makes the subtraction 64-bit, so the reference does not share any
    // wrapping with the code under test.
    const long double truth =
        TrueLength(int64_t{c.a.X.raw} - c.b.X.raw, int64_t{c.a.Y.raw} - c.b.Y.raw);
    // The relative part takes over at about 229 units, where 2e-7 of the length passes 3 raw
    // units.
    const long double tolerance = LengthTolerance(truth);
    EXPECT_NEAR(FixedVector2::Distance(c.a, c.b).ToDouble(), truth, tolerance);
    EXPECT_EQ(c.a.DistanceTo(c.b), FixedVector2::Distance(c.a, c.b));
    EXPECT_NEAR((c.b - c.a).Magnitude().ToDouble(), truth, tolerance);
  }

  // A fixed sample over the whole usable range (lengths below 32768).
  std::mt19937 gen(20240611);
  // The bound of 1500000000 raw is about 22888 units, so even the diagonal, about 32369, stays
  // below the Q16.16 limit of 32768.
  std::uniform_int_distribution<int32_t> coordinate(-1500000000, 1500000000);
  for (int i = 0; i < 2000; ++i) {
    // The shift by 0 to 23 bits spreads the sample over all magnitudes, down to components of at
    // most 179 raw; unshifted draws would almost all be long vectors and hardly test short ones.
    const FixedVector2 v = VR(coordinate(gen) >> (i % 24), coordinate(gen) >> (i % 24));
    const long double truth = TrueLength(v.X.raw, v.Y.raw);
    // ASSERT ends the test at the first bad sample instead of reporting up to 2000 of them.
    ASSERT_NEAR(v.Magnitude().ToDouble(), truth, LengthTolerance(truth)) << v;
  }
}

// The zero vector has no direction and must give zero. Other results may be one raw unit off per
// component, since both the length and the quotient are rounded.
TEST(FixedVector2Test, Normalized) {
  EXPECT_EQ(FixedVector2::Zero.Normalized(), FixedVector2::Zero);
  // Div truncates: 0.6 and 0.8 are 39321.6 and 52428.8 raw.
  const FixedVector2 n = V(3.0, 4.0).Normalized();
  EXPECT_NEAR(n.X.raw, 39321, 1);
  EXPECT_NEAR(n.Y.raw, 52428, 1);
  const FixedVector2 m = V(-3.0, -4.0).Normalized();
  EXPECT_NEAR(m.X.raw, -39321, 1);
  EXPECT_NEAR(m.Y.raw, -52428, 1);
  const FixedVector2 down = V(0.0, -7.5).Normalized();
  // A zero component divided by the length stays exactly zero, so no tolerance is given here.
  EXPECT_EQ(down.X, FixedQ16::Zero);
  EXPECT_NEAR(down.Y.raw, -65536, 1);
}

TEST(FixedVector2Test, LerpIsComponentWise) {
  const FixedVector2 a = V(0.0, 10.0);
  const FixedVector2 b = V(10.0, -10.0);
  EXPECT_EQ(FixedVector2::Lerp(a, b, FixedQ16::Zero), a);
  EXPECT_EQ(FixedVector2::Lerp(a, b, FixedQ16::One), b);
  EXPECT_EQ(FixedVector2::Lerp(a, b, Q16(0.25)), V(2.5, 5.0));
  // The factor is not clamped to 1: x is 0 + 10 * 2 = 20 and y is 10 - 20 * 2 = -30.
  EXPECT_EQ(FixedVector2::Lerp(a, b, Q16(2.0)), V(20.0, -30.0));
  // 0.3 is 19660.8 raw and has no exact Q16.16 form, so the result is compared with
  // MathUtil::LerpVector, which must round the same way.
  EXPECT_EQ(FixedVector2::Lerp(a, b, Q16(0.3)), MathUtil::LerpVector(a, b, Q16(0.3)));
}

TEST(FixedVector2Test, AngleFromIsTheDirectionFromTheArgument) {
  // Half of pi is 102943.7 raw, truncated here. Straight up and straight down must hit this value
  // exactly, while the other directions get a tolerance.
  const FixedQ16 halfPi = R16(102943);
  EXPECT_EQ(V(0.0, 1.0).AngleFrom(FixedVector2::Zero), halfPi);
  EXPECT_EQ(FixedVector2::Zero.AngleFrom(V(0.0, 1.0)), -halfPi);
  EXPECT_NEAR(V(5.0, 3.0).AngleFrom(V(2.0, 3.0)).raw, 0, 1);
  EXPECT_NEAR(V(3.0, 4.0).AngleFrom(V(2.0, 3.0)).ToDouble(), std::numbers::pi / 4, 1e-4);
  // The offset is (-1, 0), and the expected angle is +pi, not -pi. Below the x axis angles are
  // negative: the offset (-1, -1) of the next check gives -3/4 pi.
  EXPECT_NEAR(V(1.0, 3.0).AngleFrom(V(2.0, 3.0)).ToDouble(), std::numbers::pi, 1e-4);
  EXPECT_NEAR(V(1.0, 2.0).AngleFrom(V(2.0, 3.0)).ToDouble(), -3 * std::numbers::pi / 4, 1e-4);
}

TEST(FixedVector2Test, HashAndText) {
  // The expected values are the exclusive or of the two raw words, 5 ^ 3 = 6, so a vector with
  // equal components hashes to 0.
  EXPECT_EQ(VR(5, 3).GetHashCode(), 6);
  EXPECT_EQ(VR(-1, 0).GetHashCode(), -1);
  EXPECT_EQ(V(2.0, 2.0).GetHashCode(), 0);
  EXPECT_EQ(std::hash<FixedVector2>{}(VR(5, 3)), std::size_t{6});
  EXPECT_EQ(V(1.5, -2.0).ToString(), "(1.5, -2)");
  EXPECT_EQ(FixedVector2::Zero.ToString(), "(0, 0)");
}

}  // namespace
}  // namespace simulation
