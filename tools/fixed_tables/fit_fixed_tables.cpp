// fit_fixed_tables: writes the coefficient tables of the fixed-point functions
// (simulation/core/fixed_point_tables.cpp) and proves them.
//
// Usage:  fit_fixed_tables OUTPUT.cpp
//         fit_fixed_tables --help
// Regenerate from the repository root (any configured build directory will do):
//   cmake --build build/release --target fit_fixed_tables
//   build/release/tools/fit_fixed_tables simulation/core/fixed_point_tables.cpp
//   clang-format -i simulation/core/fixed_point_tables.cpp
//
// What it fits. FixedQ16/FixedQ32 Sqrt and Ln, and the Q30 division behind Atan2, normalise
// their argument to a mantissa 1 + x with x in [0, 1) held as the Q2.30 integer a = x * 2^30,
// and evaluate a piecewise polynomial of a: segment k = a >> 27 covers x in [k/8, (k+1)/8).
// Atan2 evaluates the arc tangent of a Q30 ratio in [0, 1] the same way. The four tables
// (counts in fixed_point_tables.h) approximate
//   reciprocal   2^30 / (1 + x)        8 segments, degree 4
//   square root  2^30 * sqrt(1 + x)    8 segments, degree 3
//   logarithm    2^30 * ln(1 + x)      8 segments, degree 5
//   arc tangent  2^30 * atan(x)        9 segments, degree 5 (the ninth: x = 1 and just above)
// Each segment is fitted in long double by Chebyshev interpolation (the degree + 1 Chebyshev
// nodes of the fit interval), directly in the variable x, so the monomial coefficients are
// already those of the whole argument; they are scaled by 2^30 and rounded to nearest.
// A fifth table, ArcTangentEstimate (128 quadratics of the offset within a segment and one for
// x = 1), is the quick path of Atan2; what is fitted and proven for it is told further down,
// before its code.
//
// Placement. The constant coefficient is added last without a product, so adding an integer to
// it moves every value of its segment by exactly that much. The tool uses this to place each
// segment's error, measured on the integer evaluation:
//   - reciprocal, logarithm, arc tangent: centred (largest errors above and below equal).
//     Ln and Atan2 floor the polynomial with >> 14. For Atan2 a rounding bias would not help:
//     its step with the one's-complement negation already sits 0.3 raw units high and the
//     truncated pi/2 constant pulls the other side 0.7 low, so flooring gives the smaller
//     worst case (about 1.7 raw units). For FixedQ16 Ln a bias of about 0.41 raw units would
//     lower the worst error from about 2.26 to 1.85 raw units (the truncated ln 2 constant
//     45426 alone costs up to 1.44), but the same table serves FixedQ32 Ln, whose result takes
//     4 * p unshifted: the bias would become a constant error of about 27000 Q32.32 units
//     (6e-6) there and in FixedQ32 Pow, against about 60 without it. The table stays unbiased.
//     The logarithm and arc tangent are kept at or above 0 at argument 0 (and below 2^14), so
//     that Ln(1.0) = 0 and Atan2(0, x) = 0 exactly.
//   - square root: at least kAboveMargin = 3 units above the true root at every checked
//     argument, so that the flooring shifts of both Sqrt functions give perfect squares their
//     exact roots (Sqrt(9.0) = 3.0, not 3.0 - 2^-16; FixedQ32 odd exponents need about 1.7
//     units to make up for the truncated sqrt(2) and the two cleared bits). The window is then
//     3 .. 139 units; 139 exceeds 2^7, the final shift of FixedQ16 values from 16384.0 on,
//     whose roots may come out one raw unit above.
//     The last segment must also never exceed FixedPointTables::SquareRootLimit = 1518500250:
//     above it (1518500249 * p) >> 30 overflows int32 in FixedQ16 Sqrt and 6074000996 * p
//     overflows int64 in FixedQ32 Sqrt. The true value at the last argument 2^30 - 1 is
//     1518500249.63, so near x = 1 no margin is left. That segment is fitted over the
//     stretched interval [7/8, 7/8 + (1/8) * 2 / (1 + cos(pi/4))], which puts x = 1 at a
//     minimum of the interpolation error, tilted by kLastSegmentTilt (5 units at x = 7/8,
//     falling to 0 at x = 1) so that its interior minimum keeps the margin, and lowered as far
//     as the limit needs. Within about 1/128 below x = 1 it lies within about 1 unit of the
//     root, either side, and roots of mantissas there may come out one unit low.
//   - arc tangent, ninth segment: fitted over [1, 1 + 1/64]; only a = 2^30 and the few units
//     above it that a rounded DivQ30(a, a) gives ever reach it.
//
// Checks, on the final 32-bit tables, evaluating exactly as the library does (64-bit product
// t * a, arithmetic shift by 30, low 32 bits kept, 32-bit addition): every argument of every
// segment must evaluate without any intermediate value leaving int32 and, for the square root,
// without exceeding the limit; the error against long double is measured on every 16th argument
// and the first and last 256 of each segment. The tool refuses (exit 1, nothing written) a table
// whose coefficients or intermediate values do not fit, that breaks the limit, or whose error
// exceeds its bound below, and an estimate that misses its margin or decides a wrong floor. On
// success it writes OUTPUT.cpp (through a temporary file renamed into place) and prints one line
// per table with its error range in Q30 units.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <future>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "simulation/core/fixed_point_tables.h"
#include "simulation/core/wrapping.h"

namespace {

using simulation::FixedPointTables;
using Real = long double;

constexpr int64_t kQ30 = int64_t{1} << 30;
constexpr int64_t kSegmentWidth = int64_t{1} << 27;
constexpr Real kScale = 1073741824.0L;
constexpr Real kPi = 3.141592653589793238462643383279502884L;
// Errors are measured on every kErrorStride-th argument and on the first and last kEndArguments
// of each segment; integer properties on every argument.
constexpr int64_t kErrorStride = 16;
constexpr int64_t kEndArguments = 256;
// The square root's margin above the true value, in Q30 units.
constexpr Real kAboveMargin = 3.0L;
// The square root's last segment: Q30 units added at x = 7/8, falling linearly to 0 at x = 1.
constexpr Real kLastSegmentTilt = 5.0L;
// The capped end of that segment may fall this far below the root (truncation noise).
constexpr Real kCappedEndError = -1.5L;
// The arc tangent's ninth segment: x from 1 to 1 + 1/64.
constexpr int64_t kArcTangentTailWidth = kQ30 / 64;

enum class Placement { kCentred, kAbove };

struct TableShape {
  const char* member;   // FixedPointTables member
  const char* formula;  // for the generated comment
  int segments;
  int coefficients;
  Real (*target)(Real x);  // 2^30 * f(x)
  Placement placement;
  int64_t valueLimit;  // no evaluated value may exceed it
  Real errorBound;     // refused above this many Q30 units
  bool stretchLastSegment;
  bool tailSegment;  // the last segment is the short one above x = 1
  // The value at argument 0 must lie in [0, 2^14), so that the >> 14 of Ln and Atan2 gives
  // exactly 0 there: Ln(1.0) = 0 and Atan2(0, x) = 0 for x > 0.
  bool zeroAtZero;
};

Real Reciprocal(Real x) { return kScale / (1.0L + x); }
Real SquareRoot(Real x) { return kScale * std::sqrt(1.0L + x); }
Real Logarithm(Real x) { return kScale * std::log1p(x); }
Real ArcTangent(Real x) { return kScale * std::atan(x); }

const TableShape kTables[] = {
    {"Reciprocal", "2^30 / (1 + x)", FixedPointTables::ReciprocalSegments,
     FixedPointTables::ReciprocalCoefficients, Reciprocal, Placement::kCentred, INT32_MAX, 200.0L,
     false, false, false},
    {"SquareRoot", "2^30 * sqrt(1 + x), never below the root nor above 1518500250",
     FixedPointTables::SquareRootSegments, FixedPointTables::SquareRootCoefficients, SquareRoot,
     Placement::kAbove, FixedPointTables::SquareRootLimit, 300.0L, true, false, false},
    {"Logarithm", "2^30 * ln(1 + x)", FixedPointTables::LogarithmSegments,
     FixedPointTables::LogarithmCoefficients, Logarithm, Placement::kCentred, INT32_MAX, 20.0L,
     false, false, true},
    {"ArcTangent", "2^30 * atan(x); the ninth segment serves x = 1 and just above",
     FixedPointTables::ArcTangentSegments, FixedPointTables::ArcTangentCoefficients, ArcTangent,
     Placement::kCentred, INT32_MAX, 20.0L, false, true, true},
};

bool IsTail(const TableShape& shape, int k) { return shape.tailSegment && k == shape.segments - 1; }

// The Q30 arguments that reach segment k, inclusive.
int64_t FirstArgument(const TableShape& shape, int k) {
  return IsTail(shape, k) ? kQ30 : k * kSegmentWidth;
}
int64_t LastArgument(const TableShape& shape, int k) {
  return IsTail(shape, k) ? kQ30 + kArcTangentTailWidth : (k + 1) * kSegmentWidth - 1;
}

struct Interval {
  Real lo;
  Real hi;
};

Interval FitInterval(const TableShape& shape, int k) {
  if (IsTail(shape, k)) return {1.0L, 1.0L + static_cast<Real>(kArcTangentTailWidth) / kScale};
  const Real lo = k / 8.0L;
  Real width = 1.0L / 8.0L;
  if (shape.stretchLastSegment && k == shape.segments - 1) {
    width *= 2.0L / (1.0L + std::cos(kPi / 4.0L));
  }
  return {lo, lo + width};
}

// The polynomial through f at the Chebyshev nodes of the interval, as monomial coefficients of
// x, highest degree first (Newton's divided differences, then expanded).
std::vector<Real> ChebyshevInterpolation(Real (*f)(Real), Interval interval, int n) {
  const Real mid = (interval.lo + interval.hi) / 2.0L;
  const Real half = (interval.hi - interval.lo) / 2.0L;
  std::vector<Real> x(n);
  std::vector<Real> d(n);
  for (int j = 0; j < n; ++j) {
    x[j] = mid + half * std::cos((2.0L * j + 1.0L) * kPi / (2.0L * n));
    d[j] = f(x[j]);
  }
  for (int level = 1; level < n; ++level) {
    for (int j = n - 1; j >= level; --j) d[j] = (d[j] - d[j - 1]) / (x[j] - x[j - level]);
  }
  std::vector<Real> c(n, 0.0L);  // lowest degree first
  c[0] = d[n - 1];
  for (int j = n - 2, degree = 0; j >= 0; --j, ++degree) {
    for (int i = degree + 1; i >= 1; --i) c[i] = c[i - 1] - x[j] * c[i];
    c[0] = d[j] - x[j] * c[0];
  }
  std::reverse(c.begin(), c.end());
  return c;
}

// One evaluation exactly as the library does it, with a flag for any step whose exact value
// differs from the 32 bits the library keeps.
struct Evaluation {
  int32_t value;
  bool wrapped;
};

Evaluation Evaluate(const int32_t* c, int n, int64_t a) {
  bool wrapped = false;
  int32_t t = c[0];
  for (int j = 1; j < n; ++j) {
    const int64_t shifted = simulation::Sar64(int64_t{t} * a, 30);
    const int32_t low = simulation::Wrap32(shifted);
    wrapped |= low != shifted;
    const int64_t sum = int64_t{c[j]} + low;
    t = simulation::WrapAdd32(c[j], low);
    wrapped |= t != sum;
  }
  return {t, wrapped};
}

struct SegmentStats {
  Real minError = std::numeric_limits<Real>::infinity();
  Real maxError = -std::numeric_limits<Real>::infinity();
  int64_t maxValue = std::numeric_limits<int64_t>::min();
  int64_t wrappedAt = -1;  // first argument with a wrapped step, -1 for none
};

// Integer properties on every argument of the segment (only the ones a value limit concerns
// while fitting), the error on every kErrorStride-th argument and both ends.
SegmentStats Measure(const TableShape& shape, int k, const int32_t* c, bool everyArgument) {
  SegmentStats stats;
  const int64_t first = FirstArgument(shape, k);
  const int64_t last = LastArgument(shape, k);
  if (everyArgument) {
    for (int64_t a = first; a <= last; ++a) {
      const Evaluation e = Evaluate(c, shape.coefficients, a);
      if (e.wrapped && stats.wrappedAt < 0) stats.wrappedAt = a;
      stats.maxValue = std::max<int64_t>(stats.maxValue, e.value);
    }
  }
  const auto measure = [&](int64_t a) {
    const Evaluation e = Evaluate(c, shape.coefficients, a);
    if (e.wrapped && stats.wrappedAt < 0) stats.wrappedAt = a;
    stats.maxValue = std::max<int64_t>(stats.maxValue, e.value);
    const Real error = static_cast<Real>(e.value) - shape.target(static_cast<Real>(a) / kScale);
    stats.minError = std::min(stats.minError, error);
    stats.maxError = std::max(stats.maxError, error);
  };
  for (int64_t a = first; a <= last; a += kErrorStride) measure(a);
  for (int64_t i = 0; i < kEndArguments; ++i) {
    measure(std::min(first + i, last));
    measure(std::max(last - i, first));
  }
  return stats;
}

bool Fail(const std::string& message) {
  std::cerr << "fit_fixed_tables: " << message << "\n";
  return false;
}

std::string Where(const TableShape& shape, int k) {
  return std::string(shape.member) + " segment " + std::to_string(k);
}

struct Table {
  const TableShape* shape;
  std::vector<int32_t> coefficients;
  Real minError = 0;
  Real maxError = 0;
};

// Fits segment k into c and places its error; an empty text on success.
std::string FitSegment(const TableShape& shape, int k, int32_t* c) {
  std::vector<Real> real =
      ChebyshevInterpolation(shape.target, FitInterval(shape, k), shape.coefficients);
  if (shape.stretchLastSegment && k == shape.segments - 1) {
    // tilt(x) = kLastSegmentTilt * 8 * (1 - x): lifts the interior minimum, not the end.
    real[static_cast<std::size_t>(shape.coefficients - 2)] -= 8.0L * kLastSegmentTilt;
    real[static_cast<std::size_t>(shape.coefficients - 1)] += 8.0L * kLastSegmentTilt;
  }
  for (int j = 0; j < shape.coefficients; ++j) {
    const Real rounded = std::round(real[j]);
    if (!(rounded >= INT32_MIN && rounded <= INT32_MAX)) {
      return Where(shape, k) + ": coefficient " + std::to_string(j) + " does not fit int32";
    }
    c[j] = static_cast<int32_t>(rounded);
  }
  // Place the segment's error by moving its constant coefficient.
  const SegmentStats stats = Measure(shape, k, c, shape.valueLimit < INT32_MAX);
  int64_t offset = shape.placement == Placement::kCentred
                       ? -std::llround((stats.maxError + stats.minError) / 2.0L)
                       : static_cast<int64_t>(std::ceil(kAboveMargin - stats.minError));
  offset = std::min(offset, shape.valueLimit - stats.maxValue);
  if (shape.zeroAtZero && k == 0) {
    offset = std::max(offset, -int64_t{Evaluate(c, shape.coefficients, 0).value});
  }
  const int64_t constant = int64_t{c[shape.coefficients - 1]} + offset;
  if (constant < INT32_MIN || constant > INT32_MAX) {
    return Where(shape, k) + ": placed constant coefficient does not fit int32";
  }
  c[shape.coefficients - 1] = static_cast<int32_t>(constant);
  return {};
}

// The segments are independent: each is fitted, and later checked, on a thread of its own.
bool FitTable(const TableShape& shape, Table& table) {
  table.shape = &shape;
  table.coefficients.assign(static_cast<std::size_t>(shape.segments * shape.coefficients), 0);
  std::vector<std::future<std::string>> jobs;
  for (int k = 0; k < shape.segments; ++k) {
    jobs.push_back(std::async(std::launch::async, FitSegment, std::cref(shape), k,
                              table.coefficients.data() + k * shape.coefficients));
  }
  bool ok = true;
  for (auto& job : jobs) {
    const std::string message = job.get();
    if (!message.empty()) ok = Fail(message);
  }
  return ok;
}

// The independent check of a finished table.
bool CheckTable(Table& table) {
  const TableShape& shape = *table.shape;
  std::vector<std::future<SegmentStats>> jobs;
  for (int k = 0; k < shape.segments; ++k) {
    jobs.push_back(std::async(std::launch::async, Measure, std::cref(shape), k,
                              table.coefficients.data() + k * shape.coefficients, true));
  }
  table.minError = std::numeric_limits<Real>::infinity();
  table.maxError = -std::numeric_limits<Real>::infinity();
  bool ok = true;
  for (int k = 0; k < shape.segments; ++k) {
    const SegmentStats stats = jobs[static_cast<std::size_t>(k)].get();
    if (stats.wrappedAt >= 0) {
      ok = Fail(Where(shape, k) + ": an intermediate value leaves int32 at argument " +
                std::to_string(stats.wrappedAt));
    }
    if (stats.maxValue > shape.valueLimit) {
      ok = Fail(Where(shape, k) + ": value " + std::to_string(stats.maxValue) +
                " exceeds the limit " + std::to_string(shape.valueLimit));
    }
    if (shape.placement == Placement::kAbove) {
      const bool capped = shape.stretchLastSegment && k == shape.segments - 1;
      if (stats.minError < (capped ? kCappedEndError : kAboveMargin)) {
        ok = Fail(Where(shape, k) + ": comes too close to the true value or falls below it");
      }
    }
    if (shape.zeroAtZero && k == 0) {
      const int32_t atZero = Evaluate(table.coefficients.data(), shape.coefficients, 0).value;
      if (atZero < 0 || atZero >= (1 << 14)) {
        ok = Fail(Where(shape, k) + ": value at argument 0 is not in [0, 2^14)");
      }
    }
    table.minError = std::min(table.minError, stats.minError);
    table.maxError = std::max(table.maxError, stats.maxError);
  }
  if (ok && std::max(-table.minError, table.maxError) > shape.errorBound) {
    std::ostringstream message;
    message << shape.member << ": error " << static_cast<double>(table.minError) << " .. "
            << static_cast<double>(table.maxError) << " exceeds the bound "
            << static_cast<double>(shape.errorBound);
    ok = Fail(message.str());
  }
  return ok;
}

std::string ErrorRange(const Table& table) {
  char text[64];
  std::snprintf(text, sizeof text, "%+.2f .. %+.2f", static_cast<double>(table.minError),
                static_cast<double>(table.maxError));
  return text;
}

// --- The quick estimate of Atan2 (FixedPointTables::ArcTangentEstimate) ---
//
// Atan2 reduces its arguments to an octant's ratio a / b (0 <= a <= b, b > 0) and takes
// floor(p / 2^14) of the arc-tangent table's value p at DivQ30(a, b). Its quick path divides
// once in hardware, q = floor(2^30 a / b), and reads e from a quadratic of q instead; the
// exact path runs only where e does not decide floor(p / 2^14). What is proven here:
//   1. The division. DivQ30 shifts a and b left by the same n - 1 (to a', b' with b' in
//      [2^30, 2^31)) and gives floor(a' r / 2^30) for r, the reciprocal table at b' - 2^30.
//      Now a' r / 2^30 = 2^30 a / b + (a' / b') (r b' - 2^60) / 2^30 with a' <= b', and both
//      floors lose less than 1, so |DivQ30(a, b) - q| < W + 1 with W the largest
//      |r b' - 2^60| / 2^30 over all 2^30 of the b' (found in integers): every quotient
//      DivQ30 gives lies in the window [q - W', q + W'], W' = ceil(W).
//   2. The estimate. For every q in [0, 2^30], the smallest and largest arc-tangent table value
//      over the quotients [q - W', q + W'] (not below 0) lie within [e - 2 margin, e] and not
//      below 0, and wherever ArcTangentEstimateDecides(e), both floor to e >> 14 (checked
//      directly too). Every value rests on the integer evaluation the library uses.
// Each segment is a Chebyshev interpolation of degree 2 in x, rewritten in the offset d and
// centred on its error against long double (every 16th offset and both ends), like the tables.

constexpr int kEstimateSegments = FixedPointTables::ArcTangentEstimateSegments;
constexpr int kEstimateCoefficients = FixedPointTables::ArcTangentEstimateCoefficients;
constexpr int kEstimateShift = FixedPointTables::ArcTangentEstimateShift;
constexpr int64_t kEstimateWidth = int64_t{1} << kEstimateShift;
constexpr int64_t kMargin = FixedPointTables::ArcTangentEstimateMargin;
static_assert(kEstimateCoefficients == 3 && (kEstimateSegments - 1) * kEstimateWidth == kQ30);

struct Estimate {
  std::vector<int64_t> coefficients;  // c0 with the margin
  Real minError = 0;                  // against 2^30 atan, without the margin
  Real maxError = 0;
  int64_t window = 0;   // W'
  int64_t lowest = 0;   // the smallest table value - (e - margin) over all windows
  int64_t highest = 0;  // the largest
  int64_t decided = 0;  // quotients the quick path decides
};

// The library's evaluation of a whole-argument table, segment a >> 27 at most the last.
int32_t TableAt(const Table& table, int64_t a) {
  const int64_t segment = std::min<int64_t>(a >> 27, table.shape->segments - 1);
  const int n = table.shape->coefficients;
  return Evaluate(table.coefficients.data() + segment * n, n, a).value;
}

// Runs job(i) for i in [0, count) on a few threads.
template <typename Job>
void ForEachIndex(int count, Job job) {
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (int i = next++; i < count; i = next++) job(i);
    });
  }
  for (std::thread& worker : workers) worker.join();
}

void FitEstimateSegment(int k, int64_t* c, Real& minError, Real& maxError) {
  const Real width = static_cast<Real>(kEstimateWidth) / kScale;
  const Interval interval{k * width, (k + 1) * width};
  const std::vector<Real> b = ChebyshevInterpolation(ArcTangent, interval, kEstimateCoefficients);
  // b0 x^2 + b1 x + b2 at x = x0 + d / 2^30: the terms in d and d^2 as the evaluation scales
  // them, (c1 d) >> 32 and (c2 ((d d) >> shift)) >> 32.
  const Real x = interval.lo;
  c[0] = std::llround(b[0] * x * x + b[1] * x + b[2]);
  c[1] = std::llround(4.0L * (2.0L * b[0] * x + b[1]));
  c[2] = std::llround(std::ldexp(b[0], kEstimateShift - 28));
  const int64_t last = k == kEstimateSegments - 1 ? 0 : kEstimateWidth - 1;
  minError = std::numeric_limits<Real>::infinity();
  maxError = -std::numeric_limits<Real>::infinity();
  const auto measure = [&](int64_t d) {
    const Real exact = ArcTangent(static_cast<Real>(k * kEstimateWidth + d) / kScale);
    const Real error = static_cast<Real>(FixedPointTables::ArcTangentEstimateAt(c, d)) - exact;
    minError = std::min(minError, error);
    maxError = std::max(maxError, error);
  };
  for (int64_t d = 0; d <= last; d += kErrorStride) measure(d);
  for (int64_t i = 0; i < kEndArguments; ++i) {
    measure(std::min(i, last));
    measure(std::max(last - i, int64_t{0}));
  }
  const int64_t offset = -std::llround((maxError + minError) / 2.0L);
  c[0] += offset;
  minError += static_cast<Real>(offset);
  maxError += static_cast<Real>(offset);
  c[0] += kMargin;
}

// W' = ceil(max |r b' - 2^60| / 2^30) over every b' in [2^30, 2^31).
int64_t DivisionWindow(const Table& reciprocal) {
  constexpr int kChunks = 64;
  std::vector<int64_t> largest(kChunks, 0);
  ForEachIndex(kChunks, [&](int i) {
    const int64_t first = kQ30 + i * (kQ30 / kChunks);
    int64_t most = 0;
    for (int64_t b = first; b < first + kQ30 / kChunks; ++b) {
      const int64_t r = TableAt(reciprocal, b - kQ30);
      const int64_t error = r * b - (int64_t{1} << 60);  // |r b| < 2^62
      most = std::max(most, error < 0 ? -error : error);
    }
    largest[static_cast<std::size_t>(i)] = most;
  });
  return (*std::max_element(largest.begin(), largest.end()) + kQ30 - 1) / kQ30;
}

struct WindowStats {
  int64_t lowest = std::numeric_limits<int64_t>::max();
  int64_t highest = std::numeric_limits<int64_t>::min();
  int64_t decided = 0;
  int64_t wrongAt = -1;  // a decided quotient whose window floors elsewhere, -1 for none
  int64_t negativeAt = -1;
};

// The estimate of every quotient of segment k against the arc-tangent table over its window
// [q - w, q + w], the window's smallest and largest values kept by monotone queues.
WindowStats CheckEstimateSegment(const Table& arcTangent, const int64_t* c, int k, int64_t w) {
  const int64_t first = k * kEstimateWidth;
  const int64_t last = k == kEstimateSegments - 1 ? first : first + kEstimateWidth - 1;
  std::size_t capacity = 1;
  while (capacity < static_cast<std::size_t>(2 * w + 2)) capacity *= 2;
  const std::size_t mask = capacity - 1;
  std::vector<int64_t> minQueue(capacity), maxQueue(capacity), values(capacity);
  std::size_t minHead = 0, minTail = 0, maxHead = 0, maxTail = 0;  // positions, taken & mask
  const auto at = [&](int64_t a) { return values[static_cast<std::size_t>(a) & mask]; };
  WindowStats stats;
  int64_t next = std::max<int64_t>(first - w, 0);
  for (int64_t q = first; q <= last; ++q) {
    for (; next <= q + w; ++next) {
      const int32_t p = TableAt(arcTangent, next);
      values[static_cast<std::size_t>(next) & mask] = p;
      while (minTail != minHead && at(minQueue[(minTail - 1) & mask]) >= p) --minTail;
      minQueue[minTail++ & mask] = next;
      while (maxTail != maxHead && at(maxQueue[(maxTail - 1) & mask]) <= p) --maxTail;
      maxQueue[maxTail++ & mask] = next;
    }
    while (minQueue[minHead & mask] < q - w) ++minHead;
    while (maxQueue[maxHead & mask] < q - w) ++maxHead;
    const int64_t low = at(minQueue[minHead & mask]);
    const int64_t high = at(maxQueue[maxHead & mask]);
    const int64_t e =
        FixedPointTables::ArcTangentEstimateAt(c + k * kEstimateCoefficients, q - first);
    stats.lowest = std::min(stats.lowest, low - (e - kMargin));
    stats.highest = std::max(stats.highest, high - (e - kMargin));
    if (low < 0 && stats.negativeAt < 0) stats.negativeAt = q;
    if (FixedPointTables::ArcTangentEstimateDecides(e)) {
      ++stats.decided;
      if (((low >> 14) != (e >> 14) || (high >> 14) != (e >> 14)) && stats.wrongAt < 0) {
        stats.wrongAt = q;
      }
    }
  }
  return stats;
}

bool FitAndCheckEstimate(const Table& reciprocal, const Table& arcTangent, Estimate& estimate) {
  estimate.coefficients.assign(kEstimateSegments * kEstimateCoefficients, 0);
  std::vector<Real> minErrors(kEstimateSegments), maxErrors(kEstimateSegments);
  for (int k = 0; k < kEstimateSegments; ++k) {
    FitEstimateSegment(k, estimate.coefficients.data() + k * kEstimateCoefficients,
                       minErrors[static_cast<std::size_t>(k)],
                       maxErrors[static_cast<std::size_t>(k)]);
  }
  estimate.minError = *std::min_element(minErrors.begin(), minErrors.end());
  estimate.maxError = *std::max_element(maxErrors.begin(), maxErrors.end());
  estimate.window = DivisionWindow(reciprocal);
  std::vector<WindowStats> results(kEstimateSegments);
  ForEachIndex(kEstimateSegments, [&](int k) {
    results[static_cast<std::size_t>(k)] =
        CheckEstimateSegment(arcTangent, estimate.coefficients.data(), k, estimate.window);
  });
  estimate.lowest = std::numeric_limits<int64_t>::max();
  estimate.highest = std::numeric_limits<int64_t>::min();
  bool ok = true;
  for (int k = 0; k < kEstimateSegments; ++k) {
    const WindowStats& s = results[static_cast<std::size_t>(k)];
    const std::string where = "ArcTangentEstimate segment " + std::to_string(k);
    if (s.wrongAt >= 0) {
      ok = Fail(where + ": decides a wrong floor at quotient " + std::to_string(s.wrongAt));
    }
    if (s.negativeAt >= 0) {
      ok = Fail(where + ": the arc-tangent table falls below 0 near quotient " +
                std::to_string(s.negativeAt));
    }
    estimate.lowest = std::min(estimate.lowest, s.lowest);
    estimate.highest = std::max(estimate.highest, s.highest);
    estimate.decided += s.decided;
  }
  if (estimate.lowest < -kMargin || estimate.highest > kMargin) {
    ok = Fail("ArcTangentEstimate: the arc-tangent table lies " + std::to_string(estimate.lowest) +
              " .. " + std::to_string(estimate.highest) + " from the estimate, beyond the margin " +
              std::to_string(kMargin));
  }
  return ok;
}

std::string EstimateSummary(const Estimate& estimate) {
  char text[256];
  std::snprintf(text, sizeof text,
                "error %+.2f .. %+.2f; DivQ30 within %lld of the exact quotient; the table "
                "within %+lld .. %+lld of it (margin %lld); decides %.2f%% of quotients",
                static_cast<double>(estimate.minError), static_cast<double>(estimate.maxError),
                static_cast<long long>(estimate.window), static_cast<long long>(estimate.lowest),
                static_cast<long long>(estimate.highest), static_cast<long long>(kMargin),
                100.0 * static_cast<double>(estimate.decided) / static_cast<double>(kQ30 + 1));
  return text;
}

std::string Render(const std::vector<Table>& tables, const Estimate& estimate) {
  std::ostringstream out;
  out << "// Generated by tools/fixed_tables/fit_fixed_tables.cpp (target fit_fixed_tables): do "
         "not\n"
         "// edit. Regenerate from the repository root with\n"
         "//   cmake --build build/release --target fit_fixed_tables\n"
         "//   build/release/tools/fit_fixed_tables simulation/core/fixed_point_tables.cpp\n"
         "//   clang-format -i simulation/core/fixed_point_tables.cpp\n"
         "// Each segment holds a polynomial of the whole Q30 argument, highest degree first.\n"
         "// Error against long double in Q30 units (every 16th argument and both ends of each\n"
         "// segment):\n";
  for (const Table& t : tables) out << "//   " << t.shape->member << ": " << ErrorRange(t) << "\n";
  out << "// ArcTangentEstimate (Q30 units, every quotient checked): " << EstimateSummary(estimate)
      << ".\n";
  out << "\n#include \"simulation/core/fixed_point_tables.h\"\n\nnamespace simulation {\n";
  for (const Table& t : tables) {
    const TableShape& shape = *t.shape;
    out << "\n// " << shape.formula << "\n";
    out << "constexpr std::array<int32_t, " << t.coefficients.size()
        << "> FixedPointTables::" << shape.member << " = {\n";
    for (int k = 0; k < shape.segments; ++k) {
      const Interval interval = FitInterval(shape, k);
      char range[96];
      std::snprintf(range, sizeof range, "    // segment %d, fitted on [%.6Lf, %.6Lf]\n", k,
                    interval.lo, interval.hi);
      out << range << "   ";
      for (int j = 0; j < shape.coefficients; ++j) {
        const bool lastOfTable = k == shape.segments - 1 && j == shape.coefficients - 1;
        out << " " << t.coefficients[static_cast<std::size_t>(k * shape.coefficients + j)]
            << (lastOfTable ? "" : ",");
      }
      out << "\n";
    }
    out << "};\n";
  }
  out << "\n// 2^30 * atan(x) + margin: a quadratic of the offset on each segment, the last for x "
         "= 1\n";
  out << "constexpr std::array<int64_t, " << estimate.coefficients.size()
      << "> FixedPointTables::ArcTangentEstimate = {\n";
  for (int k = 0; k < kEstimateSegments; ++k) {
    out << "   ";
    for (int j = 0; j < kEstimateCoefficients; ++j) {
      out << " " << estimate.coefficients[static_cast<std::size_t>(k * kEstimateCoefficients + j)]
          << ",";
    }
    char from[48];
    std::snprintf(from, sizeof from, "  // from x = %.6Lf\n",
                  static_cast<Real>(k * kEstimateWidth) / kScale);
    out << from;
  }
  out << "};\n";
  out << "\n}  // namespace simulation\n";
  return out.str();
}

bool WriteFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) return Fail("cannot write " + temporary);
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    return Fail("cannot rename " + temporary + " to " + path);
  }
  return true;
}

void PrintHelp() {
  std::cout
      << "Usage: fit_fixed_tables OUTPUT.cpp\n"
         "\n"
         "Fits the reciprocal, square-root, logarithm and arc-tangent coefficient tables of the\n"
         "fixed-point functions (Chebyshev interpolation in long double on each segment of the\n"
         "Q30 argument, scaled by 2^30 and rounded) and the estimate behind Atan2's quick\n"
         "path, checks every argument of every segment with the library's integer evaluation,\n"
         "and writes the tables as C++ to OUTPUT.cpp (normally\n"
         "simulation/core/fixed_point_tables.cpp; run clang-format -i on it after). Prints each\n"
         "table's error range in Q30 units. Exits 1 and writes nothing if a coefficient or\n"
         "intermediate value does not fit int32, the square root exceeds 1518500250, an error\n"
         "exceeds its bound, or the estimate misses its margin or decides a wrong floor; exits\n"
         "2 on a usage error.\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
    PrintHelp();
    return 0;
  }
  if (argc != 2 || argv[1][0] == '-') {
    std::cerr << "usage: fit_fixed_tables OUTPUT.cpp (see --help)\n";
    return 2;
  }
  std::vector<Table> tables;
  for (const TableShape& shape : kTables) {
    Table table;
    if (!FitTable(shape, table) || !CheckTable(table)) return 1;
    tables.push_back(std::move(table));
  }
  const auto member = [&](std::string_view name) -> const Table& {
    return *std::find_if(tables.begin(), tables.end(),
                         [&](const Table& t) { return t.shape->member == name; });
  };
  Estimate estimate;
  if (!FitAndCheckEstimate(member("Reciprocal"), member("ArcTangent"), estimate)) return 1;
  if (!WriteFile(argv[1], Render(tables, estimate))) return 1;
  for (const Table& t : tables) {
    std::cout << t.shape->member << ": error " << ErrorRange(t) << " Q30 units\n";
  }
  std::cout << "ArcTangentEstimate: " << EstimateSummary(estimate) << " (Q30 units)\n";
  return 0;
}
