/*
 * Checks the maths helpers against hand-computed values, mostly down to the raw unit, so that a
 * changed rounding direction or wrap makes a test fail. Tables of named cases run under
 * SCOPED_TRACE, which adds the case's name to a failure message. Fixed-point distances that
 * involve a root are compared within a tolerance, because the root itself is approximate.
 */
#include "simulation/model/math_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <vector>

#include "testing/simulation/fixed_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::Q32;
using testing_support::R16;
using testing_support::R32;

TEST(MathUtilTest, Lerp) {
  struct Case {
    const char* name;
    FixedQ16 actual;
    FixedQ16 expected;
  };
  // The two floor cases take half of one raw unit: -0.5 raw becomes -1 and 0.5 raw becomes 0, so
  // the product rounds toward minus infinity, not toward zero. In the last case MinValue plus a
  // product of -1 raw wraps a second time and lands exactly on MaxValue.
  const Case cases[] = {
      {"midpoint", MathUtil::Lerp(Q16(2), Q16(4), Q16(0.5)), Q16(3)},
      {"start", MathUtil::Lerp(Q16(2), Q16(4), FixedQ16::Zero), Q16(2)},
      {"beyond the end", MathUtil::Lerp(Q16(2), Q16(4), Q16(1.5)), Q16(5)},
      {"backward", MathUtil::Lerp(Q16(4), Q16(2), Q16(0.25)), Q16(3.5)},
      {"product floors", MathUtil::Lerp(FixedQ16::Zero, R16(-1), Q16(0.5)), R16(-1)},
      {"positive product floors", MathUtil::Lerp(FixedQ16::Zero, R16(1), Q16(0.5)), R16(0)},
      // b - a wraps to -1 raw across the whole range.
      {"wrapping difference", MathUtil::Lerp(FixedQ16::MinValue, FixedQ16::MaxValue, FixedQ16::One),
       FixedQ16::MaxValue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.actual, c.expected);
  }
  EXPECT_EQ(MathUtil::Lerp64(Q32(0), Q32(10), Q32(0.25)), Q32(2.5));
  // The ends lie far outside the Q16.16 range of about 32768 either way, so only the 64-bit form
  // can hold them.
  EXPECT_EQ(MathUtil::Lerp64(Q32(-1000000), Q32(1000000), Q32(0.5)), Q32(0));
  EXPECT_EQ(
      MathUtil::LerpVector(FixedVector2(Q16(0), Q16(10)), FixedVector2(Q16(10), Q16(0)), Q16(0.25)),
      FixedVector2(Q16(2.5), Q16(7.5)));
  EXPECT_FLOAT_EQ(MathUtil::LerpFloat(1.0f, 3.0f, 0.5f), 2.0f);
  // A factor outside 0 to 1 extrapolates: 1 + (-1 x 2) = -1.
  EXPECT_FLOAT_EQ(MathUtil::LerpFloat(1.0f, 3.0f, -1.0f), -1.0f);
}

TEST(MathUtilTest, InverseLerp) {
  EXPECT_EQ(MathUtil::InverseLerp(Q16(3), Q16(2), Q16(4)), Q16(0.5));
  EXPECT_EQ(MathUtil::InverseLerp(Q16(1), Q16(2), Q16(4)), Q16(-0.5));
  // One third of 65536 raw units is 21845.33, and the fraction is dropped.
  EXPECT_EQ(MathUtil::InverseLerp(Q16(1), Q16(0), Q16(3)).raw, 21845) << "truncated";
  EXPECT_EQ(MathUtil::InverseLerp(Q16(3), Q16(2), Q16(2)), FixedQ16::Zero) << "empty range";
  EXPECT_EQ(MathUtil::InverseLerp64(Q32(3), Q32(2), Q32(4)), Q32(0.5));
  EXPECT_EQ(MathUtil::InverseLerp64(Q32(3), Q32(2), Q32(2)), FixedQ32::MaxValue);
  // The dividend is -5 here and 1 in the line above: the result over an empty range is MaxValue
  // for both signs, while the 32-bit form gives 0.
  EXPECT_EQ(MathUtil::InverseLerp64(Q32(-3), Q32(2), Q32(2)), FixedQ32::MaxValue);
  EXPECT_FLOAT_EQ(MathUtil::InverseLerpFloat(3.0f, 2.0f, 4.0f), 0.5f);
}

TEST(MathUtilTest, ClampKeepsMinWhenTheBoundsCross) {
  // Min(5, 2) is 2 and Max(10, 2) is 10, so min wins. The next line holds FixedQ16::Clamp to the
  // opposite answer; the two cannot replace each other where bounds may cross.
  EXPECT_EQ(MathUtil::ClampFixed(Q16(5), Q16(10), Q16(2)), Q16(10));
  EXPECT_EQ(FixedQ16::Clamp(Q16(5), Q16(10), Q16(2)), Q16(2));
  EXPECT_EQ(MathUtil::Clamp64(Q32(5), Q32(10), Q32(2)), Q32(10));
  EXPECT_EQ(MathUtil::ClampInt(5, 10, 2), 10);
  EXPECT_EQ(MathUtil::ClampFloat(5.0f, 10.0f, 2.0f), 10.0f);

  struct Case {
    const char* name;
    double v;
    double expected;
  };
  const Case cases[] = {
      {"below", -1, 0}, {"inside", 0.5, 0.5}, {"above", 2, 1}, {"at min", 0, 0}, {"at max", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MathUtil::ClampFixed(Q16(c.v), Q16(0), Q16(1)), Q16(c.expected));
    EXPECT_EQ(MathUtil::Clamp64(Q32(c.v), Q32(0), Q32(1)), Q32(c.expected));
    EXPECT_EQ(MathUtil::ClampFloat(static_cast<float>(c.v), 0.0f, 1.0f),
              static_cast<float>(c.expected));
  }
  EXPECT_EQ(MathUtil::ClampInt(-5, 0, 3), 0);
  EXPECT_EQ(MathUtil::ClampInt(7, 0, 3), 3);
  EXPECT_EQ(MathUtil::ClampFloat(std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f), 1.0f);
}

TEST(MathUtilTest, MinAndMax) {
  EXPECT_EQ(MathUtil::Min(Q16(-1), Q16(2)), Q16(-1));
  EXPECT_EQ(MathUtil::Max(Q16(-1), Q16(2)), Q16(2));
  EXPECT_EQ(MathUtil::Min64(Q32(3), R32(-1)), R32(-1));
  EXPECT_EQ(MathUtil::MinInt(3, -4), -4);
  EXPECT_EQ(MathUtil::MaxInt(3, -4), 3);

  const std::vector<FixedQ16> none;
  // The scans start from these extremes, so an empty list hands them back. A caller that cannot
  // take them for an answer has to test for emptiness itself.
  EXPECT_EQ(MathUtil::MinOfList(none), FixedQ16::MaxValue);
  EXPECT_EQ(MathUtil::MaxOfList(none), FixedQ16::MinValue);
  EXPECT_EQ(MathUtil::MinOfList64(std::vector<FixedQ32>{}), FixedQ32::MaxValue);
  const std::vector<FixedQ16> values = {Q16(3), Q16(-2.5), Q16(7), Q16(-2.5), Q16(0)};
  EXPECT_EQ(MathUtil::MinOfList(values), Q16(-2.5));
  EXPECT_EQ(MathUtil::MaxOfList(values), Q16(7));
  EXPECT_EQ(MathUtil::MinOfList64(std::vector{Q32(1e6), Q32(-1e6), Q32(5)}), Q32(-1e6));
}

TEST(MathUtilTest, AveragesTruncateAndRejectEmptySequences) {
  EXPECT_EQ(MathUtil::AverageInt(std::vector{Q16(100), Q16(60)}), Q16(80));
  EXPECT_EQ(MathUtil::AverageInt(std::vector{R16(1), R16(2)}), R16(1));
  // The sum of -3 over 2 is -1.5 raw. Truncation gives -1, where a right shift or a floor like
  // that of Lerp's product would give -2.
  EXPECT_EQ(MathUtil::AverageInt(std::vector{R16(-1), R16(-2)}), R16(-1)) << "toward zero";
  // With one element the quotient is the sum itself, so even the lowest value has to come back
  // unchanged.
  EXPECT_EQ(MathUtil::AverageInt(std::vector{FixedQ16::MinValue}), FixedQ16::MinValue);
  // The sum wraps in 32 bits before the division.
  EXPECT_EQ(MathUtil::AverageInt(std::vector{FixedQ16::MaxValue, R16(1)}), R16(INT32_MIN / 2));
  EXPECT_THROW(MathUtil::AverageInt(std::vector<FixedQ16>{}), std::logic_error);

  EXPECT_EQ(MathUtil::Average64(std::vector{Q32(1), Q32(2), Q32(4)}), R32((7LL << 32) / 3));
  EXPECT_EQ(MathUtil::Average64(std::vector{R32(-1), R32(-2)}), R32(-1));
  // MaxValue plus one raw unit wraps to INT64_MIN, and half of that is the expected result; the
  // 64-bit form wraps just as the 32-bit one does.
  EXPECT_EQ(MathUtil::Average64(std::vector{FixedQ32::MaxValue, R32(1)}), R32(INT64_MIN / 2));
  EXPECT_THROW(MathUtil::Average64(std::vector<FixedQ32>{}), std::logic_error);
}

TEST(MathUtilTest, SquaredDistancesRoundedAndExact) {
  // One raw unit apart on both axes: the rounded squares are 0, the exact sum 2 / 2^32.
  EXPECT_EQ(MathUtil::SqrDistance(R16(0), R16(0), R16(1), R16(1)), FixedQ16::Zero);
  EXPECT_EQ(MathUtil::SqrDistance64(R16(0), R16(0), R16(1), R16(1)), R32(2));
  EXPECT_EQ(MathUtil::SqrDistance(Q16(1), Q16(1), Q16(4), Q16(5)), Q16(25));
  EXPECT_EQ(MathUtil::SqrDistance64(Q16(1), Q16(1), Q16(4), Q16(5)), Q32(25));
  // Beyond about 181 the rounded square wraps; the exact one does not.
  EXPECT_EQ(MathUtil::SqrDistance(Q16(0), Q16(0), Q16(200), Q16(0)),
            R16(static_cast<int32_t>(40000u << 16)));
  // 40000 exceeds the Q16.16 limit of 32768, so the rounded form above ends up at 40000 - 65536 =
  // -25536, a negative square. FixedQ32 has 32 integer bits and holds 40000 as it is.
  EXPECT_EQ(MathUtil::SqrDistance64(Q16(0), Q16(0), Q16(200), Q16(0)), Q32(40000));
}

TEST(MathUtilTest, DistancesFollowTheTrueRoot) {
  struct Case {
    const char* name;
    double ax, ay, bx, by;
  };
  const Case cases[] = {
      {"3-4-5", 1, 1, 4, 5},
      {"small", 0, 0, 0.125, -0.25},
      {"level scale", -150.5, 3.25, 210.75, 480},
      {"large", -10000, -10000, 10000, 10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FixedQ16 ax = Q16(c.ax), ay = Q16(c.ay), bx = Q16(c.bx), by = Q16(c.by);
    // Widened before the subtraction, so the reference does not depend on the fixed-point
    // difference it is there to check. 65536 raw units make 1.0.
    const long double dx = (static_cast<long double>(ax.raw) - bx.raw) / 65536.0L;
    const long double dy = (static_cast<long double>(ay.raw) - by.raw) / 65536.0L;
    // Against this root the check allows 3 raw units, about 0.000046, up to a distance of about
    // 229, and the relative part beyond it. The large case is about 28284 long and so gets about
    // 0.0057.
    const long double truth = std::sqrt(dx * dx + dy * dy);
    // The root's relative error (about 1.3e-7) plus the truncation to Q16.16 (up to 1 raw).
    EXPECT_NEAR(MathUtil::Distance(ax, ay, bx, by).ToDouble(), truth,
                std::fmax(3.0L / 65536.0L, truth * 2e-7L));
    // Exact equality on purpose: both classes must give the same raw value for the same points, or
    // a result would depend on which of them a caller picked.
    EXPECT_EQ(MathUtil::Distance(ax, ay, bx, by),
              FixedVector2::Distance(FixedVector2(ax, ay), FixedVector2(bx, by)));
  }
  // The cheap form squares in Q16.16 first, so it is close only well below 181.
  EXPECT_NEAR(MathUtil::DistanceQ16(Q16(1), Q16(1), Q16(4), Q16(5)).ToDouble(), 5.0, 1e-4);
  // 10000 + 2500 = 12500 is still below 32768, so the square has not wrapped; the root is about
  // 111.8.
  EXPECT_NEAR(MathUtil::DistanceQ16(Q16(0), Q16(0), Q16(100), Q16(-50)).ToDouble(),
              std::sqrt(12500.0), 1e-3);
}

TEST(MathUtilTest, FloatDistances) {
  EXPECT_FLOAT_EQ(MathUtil::SqrDistanceFloat(1, 1, 4, 5), 25.0f);
  EXPECT_FLOAT_EQ(MathUtil::DistanceFloat(1, 1, 4, 5), 5.0f);
  struct Case {
    const char* name;
    float px, py, ax, ay, bx, by;
    float expected;
  };
  // The point before a projects to t = -6 / 4 = -1.5 and is clamped to 0, which leaves the 3-4-5
  // distance to a. The zero-length segment would divide 0 by 0 without its early return.
  const Case cases[] = {
      {"beside the middle", 1, 2, 0, 0, 2, 0, 2},   {"beyond b", 5, 4, 0, 0, 2, 0, 5},
      {"before a", -3, 4, 0, 0, 2, 0, 5},           {"on the segment", 1.5f, 0, 0, 0, 2, 0, 0},
      {"zero-length segment", 3, 4, 0, 0, 0, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(MathUtil::PointToSegmentDistanceFloat(c.px, c.py, c.ax, c.ay, c.bx, c.by),
                    c.expected);
  }
}

TEST(MathUtilTest, FloatToIntRounding) {
  struct Case {
    const char* name;
    float v;
    int32_t floor;
    int32_t ceil;
  };
  // -0.5 and -2.25 tell a floor from a plain cast, which would give 0 and -2. 2147483520 is 2^31 -
  // 128, the largest float that may still reach the cast; the next float up is 2^31 and saturates.
  // Exactly -2^31 passes the range checks and converts unchanged.
  const Case cases[] = {
      {"-0.5", -0.5f, -1, 0},
      {"whole", 2.0f, 2, 2},
      {"2.25", 2.25f, 2, 3},
      {"-2.25", -2.25f, -3, -2},
      {"largest float below 2^31", 2147483520.0f, 2147483520, 2147483520},
      {"-2^31", -2147483648.0f, INT32_MIN, INT32_MIN},
      {"above the range", 1e20f, INT32_MAX, INT32_MAX},
      {"below the range", -1e20f, INT32_MIN, INT32_MIN},
      {"infinity", std::numeric_limits<float>::infinity(), INT32_MAX, INT32_MAX},
      {"NaN", std::numeric_limits<float>::quiet_NaN(), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MathUtil::FloorToInt(c.v), c.floor);
    EXPECT_EQ(MathUtil::CeilToInt(c.v), c.ceil);
  }
}

}  // namespace
}  // namespace simulation
