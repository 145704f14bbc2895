#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/fixed_point_tables.h"
#include "testing/simulation/fixed_literals.h"

namespace simulation {
namespace {

using testing_support::Q16;
using testing_support::Q32;
using testing_support::R16;
using testing_support::R32;

using Real = long double;

constexpr Real kQ16 = 65536.0L;
constexpr Real kQ30 = 1073741824.0L;
constexpr Real kQ32 = 4294967296.0L;
constexpr Real kPi = 3.141592653589793238462643383279502884L;

// Largest errors against long double, in raw units of the result (Q16.16 for FixedQ16, Q32.32
// for FixedQ32, Q2.30 for the Q30 helpers), as measured over the sweeps below with a little
// headroom. Floors (right shifts) make most errors one-sided.
//
// FixedQ16 Sqrt: the square-root table lies above the root (but for the capped end of its
// last segment), so the final shift floors an overestimate: -1.01 .. +1.08.
constexpr Real kSqrtMaxError = 1.1L;
// FixedQ16 Ln: the truncated ln 2 (45426, 0.094 below) costs e * 0.094 for exponents e from
// -16 to 14, plus the floor of p >> 14: -2.31 .. +1.5.
constexpr Real kLnMaxError = 2.35L;
// FixedQ16 Atan2: the floor of the arc tangent, the truncated pi/2 and the extra unit of the
// one's-complement branch: -1.0 .. +1.71.
constexpr Real kAtan2MaxError = 1.75L;
// Sin and Cos within two turns of 0, and over the whole range where the rounded turn constant
// adds up to about 1.3 units; Cos also carries the truncated pi/2 (0.71 low).
constexpr Real kSinMaxErrorNearZero = 1.01L;
constexpr Real kCosMaxErrorNearZero = 1.72L;
constexpr Real kSinMaxError = 2.35L;
constexpr Real kCosMaxError = 3.05L;
// The single polynomials, in Q30 units.
constexpr Real kExp2PolyMaxError = 190.0L;
constexpr Real kSinPolyMaxError = 11.5L;
constexpr Real kSinTurnsMaxError = 11.0L;
// The reciprocal table's error and the final floor, in Q30 units of the quotient.
constexpr Real kDivQ30MaxError = 50.0L;
// The exponential family: |error| <= 1 raw unit (the final floor) + relative * true value.
// FixedQ16 Exp2 is limited by Exp2Poly (up to 190 Q30 units); Exp by the truncated log2(e) (94548
// is 0.46 low), which grows with x; Pow, for |b| <= 4, also by Ln's error times b.
constexpr Real kExp2RelativeError = 1.0e-7L;
constexpr Real kExpRelativeError = 6.5e-5L;
constexpr Real kPowRelativeError = 1.6e-4L;
// FixedQ32: Sqrt overestimates by up to 139 / 2^30 (relative), Ln is within 40 raw units
// (the truncated ln 2 in Q32 and 4 * the table's error), Exp2, Exp and Pow (|b| <= 4) are
// limited by Exp2Poly.
constexpr Real kQ32SqrtRelativeError = 1.35e-7L;
constexpr Real kQ32LnMaxError = 40.0L;
constexpr Real kQ32Exp2RelativeError = 1.0e-7L;
constexpr Real kQ32ExpRelativeError = 1.1e-7L;
constexpr Real kQ32PowRelativeError = 1.2e-7L;

// The largest |error| seen and where.
struct WorstError {
  Real error = 0;
  std::string at;
  void Add(Real e, const std::string& where) {
    if (std::fabs(e) > std::fabs(error)) {
      error = e;
      at = where;
    }
  }
};

// Raw arguments from first to last by stride, always including last.
template <typename T, typename Fn>
void Sweep(T first, T last, T stride, Fn fn) {
  for (T v = first; v<last; v = v> last - stride ? last : v + stride) fn(v);
  fn(last);
}

// --- edge cases ---

struct Q16Case {
  const char* name;
  FixedQ16 actual;
  int32_t expectedRaw;
};

TEST(FixedQ16FunctionsTest, EdgeCaseRawValues) {
  const Q16Case cases[] = {
      {"Sqrt(0)", FixedQ16::Sqrt(FixedQ16::Zero), 0},
      {"Sqrt(1.0)", FixedQ16::Sqrt(Q16(1.0)), 65536},
      {"Sqrt(4.0)", FixedQ16::Sqrt(Q16(4.0)), 131072},
      {"Sqrt(9.0)", FixedQ16::Sqrt(Q16(9.0)), 196608},
      {"Sqrt(2.0), odd exponent", FixedQ16::Sqrt(Q16(2.0)), 92681},
      {"Sqrt(0.5), odd exponent", FixedQ16::Sqrt(Q16(0.5)), 46340},
      {"Sqrt(1 raw)", FixedQ16::Sqrt(R16(1)), 256},
      {"Exp2(0)", FixedQ16::Exp2(FixedQ16::Zero), 65536},
      {"Exp2(1.0)", FixedQ16::Exp2(Q16(1.0)), 131072},
      {"Exp2(-1.0)", FixedQ16::Exp2(Q16(-1.0)), 32768},
      {"Exp2(0.5)", FixedQ16::Exp2(Q16(0.5)), 92681},
      {"Exp2(14.0)", FixedQ16::Exp2(Q16(14.0)), 1 << 30},
      {"Exp2(15.0) saturates", FixedQ16::Exp2(Q16(15.0)), INT32_MAX},
      {"Exp2(MaxValue)", FixedQ16::Exp2(FixedQ16::MaxValue), INT32_MAX},
      {"Exp2(-16.0)", FixedQ16::Exp2(Q16(-16.0)), 0},
      {"Exp2(-16.0 + 2^-16)", FixedQ16::Exp2(R16(-1048575)), 1},
      {"Exp2(MinValue)", FixedQ16::Exp2(FixedQ16::MinValue), 0},
      {"Exp(0)", FixedQ16::Exp(FixedQ16::Zero), 65536},
      {"Exp(1.0)", FixedQ16::Exp(Q16(1.0)), 178144},
      {"Ln(1.0)", FixedQ16::Ln(Q16(1.0)), 0},
      {"Ln(2.0)", FixedQ16::Ln(Q16(2.0)), 45426},
      {"Ln(0.5)", FixedQ16::Ln(Q16(0.5)), -45426},
      {"Ln(1 raw)", FixedQ16::Ln(R16(1)), -16 * 45426},
      {"Pow(0, 2.0) without a report", FixedQ16::Pow(FixedQ16::Zero, Q16(2.0)), 0},
      {"Pow(-1.0, 2.0)", FixedQ16::Pow(Q16(-1.0), Q16(2.0)), 0},
      {"Pow(1.0, 5.0)", FixedQ16::Pow(Q16(1.0), Q16(5.0)), 65536},
      {"Pow(2.0, 0)", FixedQ16::Pow(Q16(2.0), FixedQ16::Zero), 65536},
      {"Sin(0)", FixedQ16::Sin(FixedQ16::Zero), 0},
      {"Sin(pi/2)", FixedQ16::Sin(R16(102943)), 65535},
      {"Sin(-pi/2)", FixedQ16::Sin(R16(-102943)), -65536},
      {"Sin(pi)", FixedQ16::Sin(FixedQ16::Pi), 0},
      {"Sin(2 pi)", FixedQ16::Sin(FixedQ16::TwoPi), -1},
      {"Sin(1.0)", FixedQ16::Sin(Q16(1.0)), 55146},
      {"Cos(0)", FixedQ16::Cos(FixedQ16::Zero), 65535},
      {"Cos(pi)", FixedQ16::Cos(FixedQ16::Pi), -65536},
      {"Cos(-pi/2)", FixedQ16::Cos(R16(-102943)), 0},
      {"Atan2(1.0, 0)", FixedQ16::Atan2(Q16(1.0), FixedQ16::Zero), 102943},
      {"Atan2(-1.0, 0)", FixedQ16::Atan2(Q16(-1.0), FixedQ16::Zero), -102943},
      {"Atan2(0, 0)", FixedQ16::Atan2(FixedQ16::Zero, FixedQ16::Zero), 0},
      {"Atan2(0, 1.0)", FixedQ16::Atan2(FixedQ16::Zero, Q16(1.0)), 0},
      {"Atan2(0, -1.0) is pi", FixedQ16::Atan2(FixedQ16::Zero, Q16(-1.0)), 205887},
      {"Atan2(1.0, 1.0)", FixedQ16::Atan2(Q16(1.0), Q16(1.0)), 51471},
      {"Atan2(1.0, 2.0)", FixedQ16::Atan2(Q16(1.0), Q16(2.0)), 30385},
  };
  for (const Q16Case& c : cases) EXPECT_EQ(c.actual.raw, c.expectedRaw) << c.name;

  // Just below the saturation bound the result is computed, and lies just below 32768.0.
  const int32_t top = FixedQ16::Exp2(R16(983039)).raw;
  EXPECT_LT(top, INT32_MAX);
  EXPECT_GT(top, INT32_MAX - 65536);
  EXPECT_LT(FixedQ16::Exp2(Q16(14.999)).raw, INT32_MAX);
}

struct Q32Case {
  const char* name;
  FixedQ32 actual;
  int64_t expectedRaw;
};

TEST(FixedQ32FunctionsTest, EdgeCaseRawValues) {
  const int64_t one = int64_t{1} << 32;
  const int64_t lnAtZero = FixedPointTables::Logarithm[FixedPointTables::LogarithmCoefficients - 1];
  const Q32Case cases[] = {
      {"Sqrt(0)", FixedQ32::Sqrt(FixedQ32::Zero), 0},
      {"Sqrt(-1.0)", FixedQ32::Sqrt(Q32(-1)), 0},
      {"Exp2(0)", FixedQ32::Exp2(FixedQ32::Zero), one},
      {"Exp2(1.0)", FixedQ32::Exp2(Q32(1)), 2 * one},
      {"Exp2(-1.0)", FixedQ32::Exp2(Q32(-1)), one / 2},
      {"Exp2(30.0)", FixedQ32::Exp2(Q32(30)), int64_t{1} << 62},
      {"Exp2(32.0) saturates", FixedQ32::Exp2(Q32(32)), INT64_MAX},
      {"Exp2(31.0) saturates", FixedQ32::Exp2(Q32(31)), INT64_MAX},
      {"Exp2(31.5) saturates", FixedQ32::Exp2(R32((int64_t{63} << 31))), INT64_MAX},
      {"Exp2(32.0 - 2^-32) saturates", FixedQ32::Exp2(R32((int64_t{32} << 32) - 1)), INT64_MAX},
      {"Exp2(-32.0)", FixedQ32::Exp2(Q32(-32)), 0},
      {"Exp2(-32.0 + 2^-32)", FixedQ32::Exp2(R32(-(int64_t{32} << 32) + 1)), 1},
      {"Exp2(-31.0)", FixedQ32::Exp2(Q32(-31)), 2},
      {"Exp(0)", FixedQ32::Exp(FixedQ32::Zero), one},
      // The logarithm table's value at argument 0 (a raw unit or so), times 4.
      {"Ln(1.0)", FixedQ32::Ln(Q32(1)), 4 * lnAtZero},
      {"Ln(2.0)", FixedQ32::Ln(Q32(2)), 2977044471 + 4 * lnAtZero},
      {"Ln(0)", FixedQ32::Ln(FixedQ32::Zero), 0},
      {"Pow(0, 2.0) without a report", FixedQ32::Pow(FixedQ32::Zero, Q32(2)), 0},
      {"Pow(-1.0, 2.0)", FixedQ32::Pow(Q32(-1), Q32(2)), 0},
  };
  for (const Q32Case& c : cases) EXPECT_EQ(c.actual.raw, c.expectedRaw) << c.name;

  // Just below 31.0 the result is computed: 2^31 less a little, the largest finite value.
  const int64_t top = FixedQ32::Exp2(R32((int64_t{31} << 32) - 1)).raw;
  EXPECT_LT(top, INT64_MAX);
  EXPECT_GT(top, INT64_MAX - (INT64_MAX >> 20));
}

// Exp2Poly and SinPoly written out afresh: 64-bit products, arithmetic shifts.
int64_t Exp2PolySteps(int64_t a) {
  int64_t t = 9654007 + ((a * 8071612) >> 32);
  t = 59934847 + ((4 * a * t) >> 32);
  t = 257869054 + ((4 * a * t) >> 32);
  t = 744266012 + ((4 * a * t) >> 32);
  return 1073741824 + ((t * a) >> 30);
}

int64_t SinPolySteps(int64_t z) {
  int64_t t = -5018587 + ((z * 650716) >> 32);
  t = 85566362 + ((4 * z * t) >> 32);
  t = -693598342 + ((4 * z * t) >> 32);
  return 1686629713 + ((t * z) >> 30);
}

TEST(FixedQ16FunctionsTest, Exp2PolyAndSinPolyFollowTheirSteps) {
  const int32_t arguments[] = {0,         1,          12345,      1 << 27, 1 << 29,
                               805306368, 1000000007, 1073741823, 1 << 30};
  for (const int32_t a : arguments) {
    if (a < (1 << 30)) {
      EXPECT_EQ(FixedQ16::Exp2Poly(a), Exp2PolySteps(a)) << "Exp2Poly(" << a << ")";
      const Real exact = std::exp2(static_cast<Real>(a) / kQ30) * kQ30;
      EXPECT_LE(std::fabs(FixedQ16::Exp2Poly(a) - exact), kExp2PolyMaxError) << a;
    }
    EXPECT_EQ(FixedQ16::SinPoly(a), SinPolySteps(a)) << "SinPoly(" << a << ")";
  }
  EXPECT_EQ(FixedQ16::Exp2Poly(0), 1 << 30);
  EXPECT_EQ(FixedQ16::SinPoly(0), 1686629713);  // pi/2: sin(pi/2 u) / u at u = 0
}

TEST(FixedQ16FunctionsTest, Atan2QuadrantsAndAxes) {
  const int32_t v = FixedQ16::Atan2(Q16(1.0), Q16(2.0)).raw;  // atan(1/2), first octant
  struct Case {
    const char* name;
    double y, x;
    int32_t expected;
  };
  const Case cases[] = {
      // |x| >= |y|: w = +-v, negated exactly when the signs differ.
      {"(1, 2)", 1.0, 2.0, v},
      {"(-1, 2)", -1.0, 2.0, -v},
      {"(1, -2)", 1.0, -2.0, 205887 - v},
      {"(-1, -2)", -1.0, -2.0, v - 205887},
      // |x| < |y|: +-pi/2 - (v XOR m); opposite signs carry one extra raw unit.
      {"(2, 1)", 2.0, 1.0, 102943 - v},
      {"(2, -1), extra unit", 2.0, -1.0, 102943 + v + 1},
      {"(-2, 1), extra unit", -2.0, 1.0, -102943 + v + 1},
      {"(-2, -1)", -2.0, -1.0, -102943 - v},
      // Axes.
      {"(0, 3)", 0.0, 3.0, 0},
      {"(0, -3)", 0.0, -3.0, 205887},
      {"(3, 0)", 3.0, 0.0, 102943},
      {"(-3, 0)", -3.0, 0.0, -102943},
      // Diagonals: the quotient of equal magnitudes.
      {"(1, 1)", 1.0, 1.0, 51471},
      {"(-1, -1)", -1.0, -1.0, 51471 - 205887},
      {"(-1, 1)", -1.0, 1.0, -51471},
      {"(1, -1)", 1.0, -1.0, 205887 - 51471},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FixedQ16::Atan2(Q16(c.y), Q16(c.x)).raw, c.expected) << c.name;
  }
  // With |x| >= |y| the angle mirrors exactly in y; with |x| < |y| it is one unit off.
  EXPECT_EQ(FixedQ16::Atan2(Q16(1.0), Q16(-2.0)).raw, -FixedQ16::Atan2(Q16(-1.0), Q16(-2.0)).raw);
  EXPECT_EQ(FixedQ16::Atan2(Q16(2.0), Q16(-1.0)).raw,
            -FixedQ16::Atan2(Q16(-2.0), Q16(-1.0)).raw + 1);
  // Just off the negative axis.
  EXPECT_EQ(FixedQ16::Atan2(R16(-1), Q16(-100.0)).raw, -205887);
  EXPECT_EQ(FixedQ16::Atan2(R16(1), Q16(-100.0)).raw, 205887);
}

TEST(FixedQ16FunctionsTest, DomainEdges) {
  struct Case {
    const char* name;
    FixedQ16 actual;
    Real exact;  // in raw units
    Real bound;
  };
  const Real max = static_cast<Real>(INT32_MAX);
  const Case cases[] = {
      {"Sqrt(MaxValue)", FixedQ16::Sqrt(FixedQ16::MaxValue), std::sqrt(max / kQ16) * kQ16,
       kSqrtMaxError},
      // Odd exponent with the mantissa just below 2: the table's largest value times sqrt(2).
      {"Sqrt(2^30 - 1 raw)", FixedQ16::Sqrt(R16((1 << 30) - 1)),
       std::sqrt(static_cast<Real>((1 << 30) - 1) / kQ16) * kQ16, kSqrtMaxError},
      {"Sqrt(2 raw)", FixedQ16::Sqrt(R16(2)), std::sqrt(2.0L / kQ16) * kQ16, kSqrtMaxError},
      {"Ln(MaxValue)", FixedQ16::Ln(FixedQ16::MaxValue), std::log(max / kQ16) * kQ16, kLnMaxError},
      {"Ln(2^30 - 1 raw)", FixedQ16::Ln(R16((1 << 30) - 1)),
       std::log(static_cast<Real>((1 << 30) - 1) / kQ16) * kQ16, kLnMaxError},
      {"Sin(MaxValue)", FixedQ16::Sin(FixedQ16::MaxValue), std::sin(max / kQ16) * kQ16,
       kSinMaxError},
      {"Sin(MinValue)", FixedQ16::Sin(FixedQ16::MinValue), std::sin(-32768.0L) * kQ16,
       kSinMaxError},
      {"Cos(MinValue)", FixedQ16::Cos(FixedQ16::MinValue), std::cos(-32768.0L) * kQ16,
       kCosMaxError},
      {"Atan2(MaxValue, 1 raw)", FixedQ16::Atan2(FixedQ16::MaxValue, R16(1)),
       std::atan2(max, 1.0L) * kQ16, kAtan2MaxError},
      {"Atan2(1 raw, MaxValue)", FixedQ16::Atan2(R16(1), FixedQ16::MaxValue),
       std::atan2(1.0L, max) * kQ16, kAtan2MaxError},
      {"Atan2(-1 raw, -MaxValue)", FixedQ16::Atan2(R16(-1), -FixedQ16::MaxValue),
       std::atan2(-1.0L, -max) * kQ16, kAtan2MaxError},
  };
  for (const Case& c : cases) {
    EXPECT_LE(std::fabs(c.actual.raw - c.exact), c.bound) << c.name << ": " << c.actual.raw;
  }
  // Negative and zero arguments (the reports are tested below).
  EXPECT_EQ(FixedQ16::Sqrt(R16(-1)).raw, 0);
  EXPECT_EQ(FixedQ16::Sqrt(FixedQ16::MinValue).raw, 0);
  EXPECT_EQ(FixedQ16::Ln(FixedQ16::Zero).raw, 0);
  EXPECT_EQ(FixedQ16::Ln(FixedQ16::MinValue).raw, 0);
  EXPECT_EQ(FixedQ16::Pow(FixedQ16::MinValue, Q16(0.5)).raw, 0);
}

// The normalised mantissa's position in [1, 2) of a positive raw value: the fraction bits
// below the leading one, as a fraction of 1.
Real MantissaFraction(uint64_t raw) {
  const int top = 63 - std::countl_zero(raw);
  return static_cast<Real>(raw - (uint64_t{1} << top)) / static_cast<Real>(uint64_t{1} << top);
}

// Where the mantissa lies within 1/128 below 2.0, the largest allowed table value
// (FixedPointTables::SquareRootLimit) and the truncated sqrt(2) factor leave no room above the
// root, so roots there may fall short by one unit of the final shift.
constexpr Real kCappedMantissaFraction = 1.0L - 1.0L / 128.0L;

TEST(FixedQ16FunctionsTest, PerfectSquaresHaveExactRoots) {
  // (s / 256)^2 has the raw value s^2 and the exact root s * 256. The table's overestimate
  // (up to 139 Q30 units) is below one unit of every final shift but the smallest, 2^7, of
  // values from 16384.0 on, whose roots may come out one raw unit above.
  int inexact = 0;
  for (int64_t s = 1; s <= 46340; ++s) {
    const int64_t square = s * s;
    const int64_t root = FixedQ16::Sqrt(R16(static_cast<int32_t>(square))).raw;
    const bool capped = MantissaFraction(static_cast<uint64_t>(square)) >= kCappedMantissaFraction;
    const bool coarse = square >= (int64_t{1} << 30);
    ASSERT_GE(root, s * 256 - (capped ? 1 : 0)) << s;
    ASSERT_LE(root, s * 256 + (coarse ? 1 : 0)) << s;
    inexact += root != s * 256;
  }
  EXPECT_LT(inexact, 46340 / 50);
}

TEST(FixedQ32FunctionsTest, SqrtNeverFallsBelowPerfectSquareRoots) {
  // A raw value s^2 has the exact root s * 65536 raw; ToQ16 then floors it to exactly s raw.
  for (int64_t s = 1; s <= 3037000499; s += s < 100000 ? 1 : 997 + s / 4096) {
    const int64_t exact = s * 65536;
    const int64_t root = FixedQ32::Sqrt(R32(s * s)).raw;
    if (MantissaFraction(static_cast<uint64_t>(s * s)) >= kCappedMantissaFraction) {
      ASSERT_GE(root, exact - (exact >> 29) - 4) << s;
    } else {
      ASSERT_GE(root, exact) << s;
    }
    ASSERT_LE(static_cast<Real>(root - exact), kQ32SqrtRelativeError * exact + 4) << s;
  }
  // Whole numbers: the distance of (3, 4) is 5.
  EXPECT_EQ(FixedQ32::Sqrt(Q32(25)).ToQ16().raw, 5 << 16);
  EXPECT_EQ(FixedQ32::Sqrt(Q32(4)).ToQ16().raw, 2 << 16);
}

// --- report callbacks ---

class FixedMathReportsTest : public ::testing::Test {
 protected:
  struct Call {
    std::string operation;
    std::string argument;
    std::vector<int64_t> values;
    bool operator==(const Call&) const = default;
  };

  void TearDown() override {
    FixedMathReports::ReportInvalidArgument = {};
    FixedMathReports::ReportInvalidArguments = {};
    FixedMathReports::ReportInvalidArgument64 = {};
    FixedMathReports::ReportInvalidArguments64 = {};
  }

  void Record() {
    FixedMathReports::ReportInvalidArgument = [this](std::string_view op, std::string_view arg,
                                                     int32_t v) {
      calls.push_back({std::string(op), std::string(arg), {v}});
    };
    FixedMathReports::ReportInvalidArguments = [this](std::string_view op, std::string_view arg,
                                                      int32_t v1, int32_t v2) {
      calls.push_back({std::string(op), std::string(arg), {v1, v2}});
    };
    FixedMathReports::ReportInvalidArgument64 = [this](std::string_view op, std::string_view arg,
                                                       int64_t v) {
      calls.push_back({"64:" + std::string(op), std::string(arg), {v}});
    };
    FixedMathReports::ReportInvalidArguments64 = [this](std::string_view op, std::string_view arg,
                                                        int64_t v1, int64_t v2) {
      calls.push_back({"64:" + std::string(op), std::string(arg), {v1, v2}});
    };
  }

  std::vector<Call> calls;
};

TEST_F(FixedMathReportsTest, DefaultDoesNothing) {
  EXPECT_FALSE(FixedMathReports::ReportInvalidArgument);
  EXPECT_EQ(FixedQ16::Sqrt(Q16(-1.0)).raw, 0);
  EXPECT_EQ(FixedQ16::Ln(FixedQ16::Zero).raw, 0);
  EXPECT_EQ(FixedQ16::Pow(Q16(-2.0), Q16(2.0)).raw, 0);
  EXPECT_EQ(FixedQ16::Atan2(FixedQ16::Zero, FixedQ16::Zero).raw, 0);
  EXPECT_EQ(FixedQ32::Sqrt(Q32(-1)).raw, 0);
  EXPECT_EQ(FixedQ32::Ln(Q32(-1)).raw, 0);
  EXPECT_EQ(FixedQ32::Pow(Q32(-1), Q32(2)).raw, 0);
}

TEST_F(FixedMathReportsTest, EachOutOfDomainCallReportsOnce) {
  Record();
  const int64_t minusOne32 = -(int64_t{1} << 32);
  struct Case {
    const char* name;
    std::function<int64_t()> call;
    Call expected;
  };
  const Case cases[] = {
      {"Sqrt(-1.0)", [] { return FixedQ16::Sqrt(Q16(-1.0)).raw; }, {"Sqrt", "x", {-65536}}},
      {"Ln(0)", [] { return FixedQ16::Ln(FixedQ16::Zero).raw; }, {"Ln", "x", {0}}},
      {"Ln(-2 raw)", [] { return FixedQ16::Ln(R16(-2)).raw; }, {"Ln", "x", {-2}}},
      {"Pow(-1.0, 2.0)",
       [] { return FixedQ16::Pow(Q16(-1.0), Q16(2.0)).raw; },
       {"Pow", "a", {-65536}}},
      {"Atan2(0, 0)",
       [] { return FixedQ16::Atan2(FixedQ16::Zero, FixedQ16::Zero).raw; },
       {"Atan2", "y, x", {0, 0}}},
      {"FixedQ32 Sqrt(-1.0)",
       [] { return FixedQ32::Sqrt(Q32(-1)).raw; },
       {"64:Sqrt", "x", {minusOne32}}},
      {"FixedQ32 SqrtToQ16(-1.0)",
       [] { return int64_t{FixedQ32::SqrtToQ16(Q32(-1)).raw}; },
       {"64:Sqrt", "x", {minusOne32}}},
      {"FixedQ32 Ln(0)", [] { return FixedQ32::Ln(FixedQ32::Zero).raw; }, {"64:Ln", "x", {0}}},
      {"FixedQ32 Pow(-1.0, 2.0)",
       [] { return FixedQ32::Pow(Q32(-1), Q32(2)).raw; },
       {"64:Pow", "a", {minusOne32}}},
  };
  for (const Case& c : cases) {
    calls.clear();
    EXPECT_EQ(c.call(), 0) << c.name;
    ASSERT_EQ(calls.size(), 1u) << c.name;
    EXPECT_EQ(calls[0], c.expected) << c.name;
  }
  // In-domain arguments, including the bases and roots of 0, report nothing.
  calls.clear();
  FixedQ16::Sqrt(FixedQ16::Zero);
  FixedQ16::Pow(FixedQ16::Zero, Q16(-1.0));
  FixedQ16::Atan2(FixedQ16::Zero, Q16(-1.0));
  FixedQ32::Sqrt(FixedQ32::Zero);
  FixedQ32::SqrtToQ16(FixedQ32::Zero);
  FixedQ32::Pow(FixedQ32::Zero, Q32(3));
  FixedQ16::Ln(R16(1));
  FixedQ32::Ln(R32(1));
  EXPECT_TRUE(calls.empty());
}

TEST_F(FixedMathReportsTest, AThrowingCallbackLeavesTheFunction) {
  FixedMathReports::ReportInvalidArgument = [](std::string_view, std::string_view, int32_t) {
    throw std::runtime_error("reported");
  };
  EXPECT_THROW(FixedQ16::Sqrt(Q16(-1.0)), std::runtime_error);
}

// --- accuracy against long double ---

TEST(FixedQ16AccuracyTest, Sqrt) {
  WorstError worst;
  const auto check = [&](int32_t raw) {
    const Real exact = std::sqrt(static_cast<Real>(raw) / kQ16) * kQ16;
    worst.Add(FixedQ16::Sqrt(R16(raw)).raw - exact, std::to_string(raw));
  };
  Sweep<int32_t>(1, 65536, 1, check);
  Sweep<int32_t>(65536, INT32_MAX, 2039, check);
  EXPECT_LE(std::fabs(worst.error), kSqrtMaxError) << worst.error << " at raw " << worst.at;
}

TEST(FixedQ16AccuracyTest, Ln) {
  WorstError worst;
  const auto check = [&](int32_t raw) {
    const Real exact = std::log(static_cast<Real>(raw) / kQ16) * kQ16;
    worst.Add(FixedQ16::Ln(R16(raw)).raw - exact, std::to_string(raw));
  };
  Sweep<int32_t>(1, 65536, 1, check);
  Sweep<int32_t>(65536, INT32_MAX, 2039, check);
  EXPECT_LE(std::fabs(worst.error), kLnMaxError) << worst.error << " at raw " << worst.at;
}

TEST(FixedQ16AccuracyTest, Exp2AndExp) {
  WorstError exp2;
  Sweep<int32_t>(-1048576, 983039, 1, [&](int32_t raw) {
    const Real exact = std::exp2(static_cast<Real>(raw) / kQ16) * kQ16;
    const Real error = FixedQ16::Exp2(R16(raw)).raw - exact;
    exp2.Add(error / (1 + kExp2RelativeError * exact), std::to_string(raw));
  });
  EXPECT_LE(std::fabs(exp2.error), 1.0L) << exp2.error << " at raw " << exp2.at;

  // Exp up to ln(32768): beyond it the result saturates.
  WorstError exp;
  Sweep<int32_t>(Q16(-11.1).raw, Q16(10.39).raw, 3, [&](int32_t raw) {
    const Real exact = std::exp(static_cast<Real>(raw) / kQ16) * kQ16;
    const Real error = FixedQ16::Exp(R16(raw)).raw - exact;
    exp.Add(error / (1 + kExpRelativeError * exact), std::to_string(raw));
  });
  EXPECT_LE(std::fabs(exp.error), 1.0L) << exp.error << " at raw " << exp.at;
  EXPECT_EQ(FixedQ16::Exp(Q16(10.5)), FixedQ16::MaxValue);
  EXPECT_EQ(FixedQ16::Exp(Q16(-11.2)), FixedQ16::Zero);
}

TEST(FixedQ16AccuracyTest, Pow) {
  // Bases from 2^-8 to 256, exponents from -4 to 4, wherever the result is representable.
  WorstError worst;
  uint64_t state = 12345;
  for (int i = 0; i < 400000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const int32_t a = 256 + static_cast<int32_t>((state >> 33) % (256u * 65536u));
    const int32_t b = static_cast<int32_t>((state >> 8) % (8u * 65536u)) - 4 * 65536;
    const Real exact = std::pow(a / kQ16, b / kQ16) * kQ16;
    if (exact >= 32767.0L * kQ16) continue;
    const Real error = FixedQ16::Pow(R16(a), R16(b)).raw - exact;
    worst.Add(error / (1 + kPowRelativeError * exact),
              std::to_string(a) + ", " + std::to_string(b));
  }
  EXPECT_LE(std::fabs(worst.error), 1.0L) << worst.error << " at raw " << worst.at;
}

TEST(FixedQ16AccuracyTest, SinAndCos) {
  WorstError sinNear, cosNear, sinAll, cosAll;
  const auto check = [&](int32_t raw) {
    const Real x = raw / kQ16;
    const Real sinError = FixedQ16::Sin(R16(raw)).raw - std::sin(x) * kQ16;
    const Real cosError = FixedQ16::Cos(R16(raw)).raw - std::cos(x) * kQ16;
    const bool near = std::fabs(x) <= 4 * kPi;
    (near ? sinNear : sinAll).Add(sinError, std::to_string(raw));
    (near ? cosNear : cosAll).Add(cosError, std::to_string(raw));
  };
  Sweep<int32_t>(Q16(-4 * 3.1416).raw, Q16(4 * 3.1416).raw, 7, check);
  Sweep<int32_t>(INT32_MIN, INT32_MAX, 4093, check);
  EXPECT_LE(std::fabs(sinNear.error), kSinMaxErrorNearZero)
      << sinNear.error << " at " << sinNear.at;
  EXPECT_LE(std::fabs(cosNear.error), kCosMaxErrorNearZero)
      << cosNear.error << " at " << cosNear.at;
  EXPECT_LE(std::fabs(sinAll.error), kSinMaxError) << sinAll.error << " at " << sinAll.at;
  EXPECT_LE(std::fabs(cosAll.error), kCosMaxError) << cosAll.error << " at " << cosAll.at;
}

TEST(FixedQ16AccuracyTest, SinTurnsAndSinPoly) {
  WorstError turns, poly;
  Sweep<int64_t>(INT32_MIN, INT32_MAX, 4099, [&](int64_t t) {
    const Real exact = std::sin(2 * kPi * t / kQ32) * kQ30;
    turns.Add(FixedQ16::SinTurns(static_cast<int32_t>(t)) - exact, std::to_string(t));
  });
  Sweep<int32_t>(0, 1 << 30, 1021, [&](int32_t z) {
    const Real u = std::sqrt(z / kQ30);
    const Real exact = u == 0 ? kPi / 2 : std::sin(kPi / 2 * u) / u;
    poly.Add(FixedQ16::SinPoly(z) - exact * kQ30, std::to_string(z));
  });
  EXPECT_LE(std::fabs(turns.error), kSinTurnsMaxError) << turns.error << " at " << turns.at;
  EXPECT_LE(std::fabs(poly.error), kSinPolyMaxError) << poly.error << " at " << poly.at;
}

TEST(FixedQ16AccuracyTest, Atan2) {
  // Random points of every magnitude in all four quadrants.
  WorstError worst;
  uint64_t state = 777;
  for (int i = 0; i < 600000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const int32_t y = static_cast<int32_t>(state >> 32) >> ((state >> 8) & 15);
    const int32_t x = static_cast<int32_t>(state) >> ((state >> 12) & 15);
    if (x == 0 && y == 0) continue;
    const Real exact = std::atan2(static_cast<Real>(y), static_cast<Real>(x)) * kQ16;
    worst.Add(FixedQ16::Atan2(R16(y), R16(x)).raw - exact,
              std::to_string(y) + ", " + std::to_string(x));
  }
  EXPECT_LE(std::fabs(worst.error), kAtan2MaxError) << worst.error << " at " << worst.at;
}

TEST(FixedQ16AccuracyTest, DivQ30) {
  WorstError worst;
  uint64_t state = 99;
  for (int i = 0; i < 300000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const int32_t b = 1 + static_cast<int32_t>((state >> 33) >> ((state >> 4) & 31));
    const int32_t a = static_cast<int32_t>((state >> 10) % (static_cast<uint64_t>(b) + 1));
    const Real exact = static_cast<Real>(a) / b * kQ30;
    worst.Add(FixedQ16::DivQ30(a, b) - exact, std::to_string(a) + " / " + std::to_string(b));
  }
  EXPECT_LE(std::fabs(worst.error), kDivQ30MaxError) << worst.error << " at " << worst.at;
  EXPECT_EQ(FixedQ16::DivQ30(0, 12345), 0);
}

// Positive FixedQ32 raw values of every magnitude.
template <typename Fn>
void SweepPositiveQ32(uint64_t seed, int count, Fn fn) {
  uint64_t state = seed;
  for (int i = 0; i < count; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    const int64_t x = static_cast<int64_t>(state >> 1) >> ((state >> 7) & 63);
    if (x > 0) fn(x);
  }
  fn(1);
  fn(INT64_MAX);
}

TEST(FixedQ32AccuracyTest, SqrtAndLn) {
  WorstError sqrt, ln;
  SweepPositiveQ32(5, 400000, [&](int64_t x) {
    const Real exactSqrt = std::sqrt(x / kQ32) * kQ32;
    const Real sqrtError = FixedQ32::Sqrt(R32(x)).raw - exactSqrt;
    sqrt.Add(sqrtError / (4 + kQ32SqrtRelativeError * exactSqrt), std::to_string(x));
    ln.Add(FixedQ32::Ln(R32(x)).raw - std::log(x / kQ32) * kQ32, std::to_string(x));
  });
  EXPECT_LE(std::fabs(sqrt.error), 1.0L) << sqrt.error << " at raw " << sqrt.at;
  EXPECT_LE(std::fabs(ln.error), kQ32LnMaxError) << ln.error << " at raw " << ln.at;
}

TEST(FixedQ32AccuracyTest, Exp2ExpAndPow) {
  WorstError exp2, exp, pow;
  uint64_t state = 31;
  for (int i = 0; i < 300000; ++i) {
    state = state * 6364136223846793005u + 1442695040888963407u;
    // x in [-32, 31), the unsaturated range.
    const int64_t x = static_cast<int64_t>(state % (uint64_t{63} << 32)) - (int64_t{32} << 32);
    const Real exact2 = std::exp2(x / kQ32) * kQ32;
    exp2.Add((FixedQ32::Exp2(R32(x)).raw - exact2) / (1 + kQ32Exp2RelativeError * exact2),
             std::to_string(x));
    // Exp over [-22, 21.4].
    const int64_t e = x / 32 * 22;
    const Real exactE = std::exp(e / kQ32) * kQ32;
    if (exactE < 2147483647.0L * kQ32) {
      exp.Add((FixedQ32::Exp(R32(e)).raw - exactE) / (1 + kQ32ExpRelativeError * exactE),
              std::to_string(e));
    }
    // Pow with bases from 2^-8 to 2^16 and exponents from -4 to 4.
    const int64_t a =
        (int64_t{1} << 24) + static_cast<int64_t>((state >> 13) % (uint64_t{1} << 48));
    const int64_t b = x / 8;
    const Real exactP = std::pow(a / kQ32, b / kQ32) * kQ32;
    if (exactP < 2147483647.0L * kQ32) {
      pow.Add((FixedQ32::Pow(R32(a), R32(b)).raw - exactP) / (1 + kQ32PowRelativeError * exactP),
              std::to_string(a) + ", " + std::to_string(b));
    }
  }
  EXPECT_LE(std::fabs(exp2.error), 1.0L) << exp2.error << " at " << exp2.at;
  EXPECT_LE(std::fabs(exp.error), 1.0L) << exp.error << " at " << exp.at;
  EXPECT_LE(std::fabs(pow.error), 1.0L) << pow.error << " at " << pow.at;
}

// --- mended faults ---

TEST(FixedPointFunctionsMendsTest, OverflowingIntermediatesSaturateInsteadOfWrapping) {
  // FixedQ32 Exp2 from 31.0 on: the true value exceeds the range and v << 31 would overflow.
  EXPECT_EQ(FixedQ32::Exp2(R32((int64_t{31} << 32) + 12345)), FixedQ32::MaxValue);
  // x * log2(e) beyond 32 bits used to wrap the exponent of Exp into a small or negative one.
  EXPECT_EQ(FixedQ16::Exp(Q16(30000.0)), FixedQ16::MaxValue);
  EXPECT_EQ(FixedQ16::Exp(FixedQ16::MaxValue), FixedQ16::MaxValue);
  EXPECT_EQ(FixedQ16::Exp(Q16(-30000.0)), FixedQ16::Zero);
  EXPECT_EQ(FixedQ16::Exp(FixedQ16::MinValue), FixedQ16::Zero);
  EXPECT_EQ(FixedQ32::Exp(Q32(2000000000)), FixedQ32::MaxValue);
  EXPECT_EQ(FixedQ32::Exp(FixedQ32::MaxValue), FixedQ32::MaxValue);
  EXPECT_EQ(FixedQ32::Exp(Q32(-2000000000)), FixedQ32::Zero);
  EXPECT_EQ(FixedQ32::Exp(R32(INT64_MIN)), FixedQ32::Zero);
  // The same for b * Ln(a) in Pow.
  EXPECT_EQ(FixedQ16::Pow(Q16(30000.0), Q16(20000.0)), FixedQ16::MaxValue);
  EXPECT_EQ(FixedQ16::Pow(Q16(30000.0), Q16(-20000.0)), FixedQ16::Zero);
  EXPECT_EQ(FixedQ16::Pow(Q16(0.001), Q16(30000.0)), FixedQ16::Zero);
  EXPECT_EQ(FixedQ32::Pow(Q32(1000), Q32(2000000000)), FixedQ32::MaxValue);
  EXPECT_EQ(FixedQ32::Pow(Q32(1000), Q32(-2000000000)), FixedQ32::Zero);
  EXPECT_EQ(FixedQ32::Pow(R32(1), FixedQ32::MaxValue), FixedQ32::Zero);
  EXPECT_EQ(FixedQ32::Pow(R32(1), R32(INT64_MIN)), FixedQ32::MaxValue);
  // No saturation where the product fits: Ln(1.0) is a few raw units, times -2^31.
  EXPECT_EQ(FixedQ32::Pow(Q32(1), R32(INT64_MIN)),
            FixedQ32::Exp(FixedQ32::Mul(R32(INT64_MIN), FixedQ32::Ln(Q32(1)))));
}

TEST(FixedPointFunctionsMendsTest, CosNearTheTopOfTheRange) {
  // x + pi/2 in 32 bits would wrap by 65536 radians, which is no whole number of turns.
  for (const int32_t raw : {INT32_MAX, INT32_MAX - 1000, INT32_MAX - 102942}) {
    const Real exact = std::cos(raw / kQ16) * kQ16;
    EXPECT_LE(std::fabs(FixedQ16::Cos(R16(raw)).raw - exact), kCosMaxError) << raw;
  }
}

TEST(FixedPointFunctionsMendsTest, Atan2OfTheMinimumValue) {
  // |MinValue| does not fit 32 bits; both magnitudes are halved instead of reading outside
  // the tables.
  struct Case {
    FixedQ16 y, x;
  };
  const Case cases[] = {{FixedQ16::MinValue, FixedQ16::MinValue},
                        {FixedQ16::MinValue, R16(1)},
                        {R16(1), FixedQ16::MinValue},
                        {R16(-1), FixedQ16::MinValue},
                        {FixedQ16::MinValue, Q16(-5.0)},
                        {Q16(7.0), FixedQ16::MinValue},
                        {FixedQ16::MaxValue, FixedQ16::MinValue}};
  for (const Case& c : cases) {
    const Real exact = std::atan2(static_cast<Real>(c.y.raw), static_cast<Real>(c.x.raw)) * kQ16;
    EXPECT_LE(std::fabs(FixedQ16::Atan2(c.y, c.x).raw - exact), kAtan2MaxError)
        << c.y.raw << ", " << c.x.raw;
  }
}

TEST(FixedPointFunctionsMendsTest, DivQ30OutsideItsDomain) {
  // A divisor of 0 or below has no table segment: the quotient is 0.
  EXPECT_EQ(FixedQ16::DivQ30(5, 0), 0);
  EXPECT_EQ(FixedQ16::DivQ30(5, -7), 0);
  EXPECT_EQ(FixedQ16::DivQ30(0, INT32_MIN), 0);
  // A dividend above the divisor wraps like the rest of the raw arithmetic, without UB.
  FixedQ16::DivQ30(INT32_MAX, 1);
  FixedQ16::DivQ30(INT32_MIN, 3);
}

}  // namespace
}  // namespace simulation
