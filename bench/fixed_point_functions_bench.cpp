// The fixed-point functions beside the float and double std:: functions, in ns per call. Each
// loop feeds the lowest bit of its last result into its next argument, so calls form one
// dependent chain that the compiler can neither hoist nor drop; the same cheap link is used
// for every type.
#include <benchmark/benchmark.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation::fixed_point_functions_bench {
namespace {

// The masked index depends on this. With 1000 the mask would be 999, which lacks the bit for 8, so
// the index would fall back to 0 after 7 and only eight values would be used.
constexpr std::size_t kCount = 1024;  // a power of two: the index wraps with a mask

// kCount doubles spread over [lo, hi] in a fixed pseudo-random order.
std::vector<double> Uniform(double lo, double hi, uint32_t seed) {
  std::vector<double> values;
  uint32_t x = seed;
  for (std::size_t i = 0; i < kCount; ++i) {
    // The tables are given different seeds, so that two of them used as a pair do not rise and
    // fall together.
    x = x * 1664525u + 1013904223u;
    // x / 2^32 lies in [0, 1), so hi itself is not reached. For -16 to 14.9, an x of 2^31 gives
    // the middle, -0.55.
    values.push_back(lo + (hi - lo) * (static_cast<double>(x) / 4294967296.0));
  }
  return values;
}

// Converts a table before the timed loop, so the conversion is not measured. All types start from
// the same doubles and differ only by their own rounding.
template <typename T>
std::vector<T> As(const std::vector<double>& values) {
  std::vector<T> out;
  for (const double v : values) {
    // The branches must be chosen at compile time: with a plain if, all three push_back calls
    // would have to compile for one T.
    if constexpr (std::is_same_v<T, FixedQ16>) {
      out.push_back(FixedQ16::FromDouble(v));
    } else if constexpr (std::is_same_v<T, FixedQ32>) {
      out.push_back(FixedQ32::FromDouble(v));
    } else {
      // For int32_t this cuts off the fraction, and the value must lie within the type's range.
      out.push_back(static_cast<T>(v));
    }
  }
  return out;
}

// The argument with its lowest bit flipped by the lowest bit of the previous result.
FixedQ16 Chain(FixedQ16 v, FixedQ16 last) { return FixedQ16::FromRaw(v.raw ^ (last.raw & 1)); }
FixedQ32 Chain(FixedQ32 v, FixedQ32 last) { return FixedQ32::FromRaw(v.raw ^ (last.raw & 1)); }
// For plain integers, as DivQ30 takes them: v = 6 after a result of 3 becomes 7, and after a
// result of 2 stays 6.
int32_t Chain(int32_t v, int32_t last) { return v ^ (last & 1); }
// Floats have no ^, so the bits are flipped in an integer of the same size. The argument moves to
// a neighbouring float: 1.0f becomes about 1.00000012f.
float Chain(float v, float last) {
  return std::bit_cast<float>(std::bit_cast<uint32_t>(v) ^ (std::bit_cast<uint32_t>(last) & 1u));
}
double Chain(double v, double last) {
  return std::bit_cast<double>(std::bit_cast<uint64_t>(v) ^ (std::bit_cast<uint64_t>(last) & 1u));
}

// T must be named by the caller, since the domain is always in doubles. One iteration is one call,
// so the reported time is the time per call, with the small cost of the link and the index
// included.
template <typename T, typename Op>
void Unary(benchmark::State& state, const std::vector<double>& domain, Op op) {
  const std::vector<T> values = As<T>(domain);
  T last{};
  std::size_t i = 0;
  for (auto _ : state) {
    // The argument cannot be formed before the last result is known, so the loop measures latency
    // and not how many calls can overlap.
    last = op(Chain(values[i], last));
    i = (i + 1) & (kCount - 1);
    benchmark::DoNotOptimize(last);
  }
}

// Only the first argument carries the link; that is enough to make a call wait for the one before.
// Both tables are read at the same index, so they must be equally long.
template <typename T, typename Op>
void Binary(benchmark::State& state, const std::vector<double>& first,
            const std::vector<double>& second, Op op) {
  const std::vector<T> a = As<T>(first);
  const std::vector<T> b = As<T>(second);
  T last{};
  std::size_t i = 0;
  for (auto _ : state) {
    last = op(Chain(a[i], last), b[i]);
    i = (i + 1) & (kCount - 1);
    benchmark::DoNotOptimize(last);
  }
}

// The argument ranges: positive values of many magnitudes for roots and logarithms, the
// unsaturated ranges of the exponentials, a few dozen turns for the circular functions.
const std::vector<double>& Positive16() {
  // The table is built on the first call and kept, because the library may call a benchmark
  // several times while it settles the iteration count. The low end is about 65 raw steps of
  // 2^-16, so no argument rounds to zero; the high end stays below 32768.
  static const auto v = Uniform(0.001, 32000.0, 1);
  return v;
}
const std::vector<double>& Positive32() {
  // Below 2^31, the limit of a signed value with 31 integer bits. The double benchmarks use this
  // range too, while the float ones share the Q16 range.
  static const auto v = Uniform(0.001, 2.0e9, 2);
  return v;
}
const std::vector<double>& Exponent16() {
  // 2^-16 is the smallest Q16 step, and 2^14.9 is about 30574, still below 32768.
  static const auto v = Uniform(-16.0, 14.9, 3);
  return v;
}
const std::vector<double>& Exponent32() {
  // The same limits for Q32: 2^-32 is its smallest step, and 2^30.9 is about 2.0e9, below 2^31.
  static const auto v = Uniform(-32.0, 30.9, 4);
  return v;
}
const std::vector<double>& NaturalExponent() {
  // Chosen to fit Q16, though all four types use it: e^10.3 is about 29733, and e^-11 is just
  // above 2^-16.
  static const auto v = Uniform(-11.0, 10.3, 5);
  return v;
}
const std::vector<double>& Bases() {
  // Positive, since a negative base with a fractional exponent has no real power. With the
  // exponents below, results stay between 1/512 and 512.
  static const auto v = Uniform(0.5, 8.0, 6);
  return v;
}
const std::vector<double>& Powers() {
  static const auto v = Uniform(-3.0, 3.0, 7);
  return v;
}
const std::vector<double>& Angles() {
  // About 16 turns each way, so bringing the angle into one turn is part of the measured work.
  static const auto v = Uniform(-100.0, 100.0, 8);
  return v;
}
const std::vector<double>& Coordinates() {
  static const auto v = Uniform(-1000.0, 1000.0, 9);
  return v;
}
const std::vector<double>& Coordinates2() {
  // A seed of its own: with the seed of Coordinates every pair would have y equal to x, and only
  // two directions would be measured. Both signs occur in each table, so the pairs are not
  // confined to one quadrant.
  static const auto v = Uniform(-1000.0, 1000.0, 10);
  return v;
}

// --- FixedQ16 ---
void BM_Fn_Q16_Sqrt(benchmark::State& s) {
  Unary<FixedQ16>(s, Positive16(), [](FixedQ16 x) { return FixedQ16::Sqrt(x); });
}
void BM_Fn_Q16_Exp2(benchmark::State& s) {
  Unary<FixedQ16>(s, Exponent16(), [](FixedQ16 x) { return FixedQ16::Exp2(x); });
}
void BM_Fn_Q16_Exp(benchmark::State& s) {
  Unary<FixedQ16>(s, NaturalExponent(), [](FixedQ16 x) { return FixedQ16::Exp(x); });
}
void BM_Fn_Q16_Ln(benchmark::State& s) {
  Unary<FixedQ16>(s, Positive16(), [](FixedQ16 x) { return FixedQ16::Ln(x); });
}
void BM_Fn_Q16_Pow(benchmark::State& s) {
  Binary<FixedQ16>(s, Bases(), Powers(),
                   [](FixedQ16 a, FixedQ16 b) { return FixedQ16::Pow(a, b); });
}
void BM_Fn_Q16_Sin(benchmark::State& s) {
  Unary<FixedQ16>(s, Angles(), [](FixedQ16 x) { return FixedQ16::Sin(x); });
}
void BM_Fn_Q16_Cos(benchmark::State& s) {
  Unary<FixedQ16>(s, Angles(), [](FixedQ16 x) { return FixedQ16::Cos(x); });
}
void BM_Fn_Q16_Atan2(benchmark::State& s) {
  Binary<FixedQ16>(s, Coordinates(), Coordinates2(),
                   [](FixedQ16 y, FixedQ16 x) { return FixedQ16::Atan2(y, x); });
}
void BM_Fn_Q16_DivQ30(benchmark::State& s) {
  // The dividends stay below 1e9 and the divisors start there, so the quotient is always less than
  // one and the divisor never zero. Both fit int32_t, whose limit is 2147483647.
  static const auto dividends = Uniform(0.0, 1.0e9, 11);
  static const auto divisors = Uniform(1.0e9, 2.0e9, 12);
  Binary<int32_t>(s, dividends, divisors,
                  [](int32_t a, int32_t b) { return FixedQ16::DivQ30(a, b); });
}
// --- FixedQ32 ---
void BM_Fn_Q32_Sqrt(benchmark::State& s) {
  Unary<FixedQ32>(s, Positive32(), [](FixedQ32 x) { return FixedQ32::Sqrt(x); });
}
void BM_Fn_Q32_Exp2(benchmark::State& s) {
  Unary<FixedQ32>(s, Exponent32(), [](FixedQ32 x) { return FixedQ32::Exp2(x); });
}
void BM_Fn_Q32_Exp(benchmark::State& s) {
  Unary<FixedQ32>(s, NaturalExponent(), [](FixedQ32 x) { return FixedQ32::Exp(x); });
}
void BM_Fn_Q32_Ln(benchmark::State& s) {
  Unary<FixedQ32>(s, Positive32(), [](FixedQ32 x) { return FixedQ32::Ln(x); });
}
void BM_Fn_Q32_Pow(benchmark::State& s) {
  Binary<FixedQ32>(s, Bases(), Powers(),
                   [](FixedQ32 a, FixedQ32 b) { return FixedQ32::Pow(a, b); });
}
// --- independent calls: the square roots as grid loops take them, one per sample point, none
// waiting for the one before; ns per call is the counter s_per_call ---
// kCount squared distances (raw FixedQ32) of offsets up to 64 units each way.
const std::vector<FixedQ32>& Squares() {
  static const auto v = [] {
    const std::vector<FixedQ16> dx = As<FixedQ16>(Uniform(-64.0, 64.0, 13));
    const std::vector<FixedQ16> dy = As<FixedQ16>(Uniform(-64.0, 64.0, 14));
    std::vector<FixedQ32> squares;
    for (std::size_t i = 0; i < kCount; ++i) {
      // The product of two numbers with 16 fraction bits has 32, so a square fits Q32 without
      // rounding: 1.5 is raw 98304, and its square 9663676416 is 2.25 * 2^32. The sum is at most
      // 8192, whose root of about 90.5 fits Q16.
      squares.push_back(FixedQ16::MulToQ32(dx[i], dx[i]) + FixedQ16::MulToQ32(dy[i], dy[i]));
    }
    return squares;
  }();
  return v;
}

// One iteration runs through the whole table, so the reported time is for 1024 calls. The
// operation must return a type with a raw member, which rules out float and double here.
template <typename T, typename Op>
void Independent(benchmark::State& state, const std::vector<T>& values, Op op) {
  for (auto _ : state) {
    int64_t sum = 0;
    // The sum only keeps the results in use. The largest Q32 roots are near 44721, or 1.9e14 raw,
    // so 1024 of them stay far below the int64_t limit.
    for (const T v : values) sum += op(v).raw;
    benchmark::DoNotOptimize(sum);
  }
  // The rate is calls per second over all iterations, and kInvert turns it into seconds per call:
  // a pass of 4.096 microseconds gives 4 ns.
  state.counters["s_per_call"] = benchmark::Counter(
      static_cast<double>(values.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Fn_Q16_SqrtIndependent(benchmark::State& s) {
  Independent(s, As<FixedQ16>(Positive16()), [](FixedQ16 x) { return FixedQ16::Sqrt(x); });
}
void BM_Fn_Q32_SqrtIndependent(benchmark::State& s) {
  Independent(s, As<FixedQ32>(Positive32()), [](FixedQ32 x) { return FixedQ32::Sqrt(x); });
}
// The distances of the squares, narrowed as the grid narrows them.
void BM_Fn_Q32_SqrtOfSquaresToQ16(benchmark::State& s) {
  // Takes the full Q32 root and then narrows it; the next benchmark gets a Q16 root from one call
  // on the same squares, so the two times compare directly.
  Independent(s, Squares(), [](FixedQ32 x) { return FixedQ32::Sqrt(x).ToQ16(); });
}
void BM_Fn_Q32_SqrtToQ16OfSquares(benchmark::State& s) {
  Independent(s, Squares(), [](FixedQ32 x) { return FixedQ32::SqrtToQ16(x); });
}

// --- float ---
void BM_Fn_Float_Sqrt(benchmark::State& s) {
  // The lambda is needed because std::sqrt is overloaded and could not be deduced as Op; its float
  // parameter selects the float version.
  Unary<float>(s, Positive16(), [](float x) { return std::sqrt(x); });
}
void BM_Fn_Float_Exp2(benchmark::State& s) {
  Unary<float>(s, Exponent16(), [](float x) { return std::exp2(x); });
}
void BM_Fn_Float_Exp(benchmark::State& s) {
  Unary<float>(s, NaturalExponent(), [](float x) { return std::exp(x); });
}
void BM_Fn_Float_Log(benchmark::State& s) {
  Unary<float>(s, Positive16(), [](float x) { return std::log(x); });
}
void BM_Fn_Float_Pow(benchmark::State& s) {
  Binary<float>(s, Bases(), Powers(), [](float a, float b) { return std::pow(a, b); });
}
void BM_Fn_Float_Sin(benchmark::State& s) {
  Unary<float>(s, Angles(), [](float x) { return std::sin(x); });
}
void BM_Fn_Float_Cos(benchmark::State& s) {
  Unary<float>(s, Angles(), [](float x) { return std::cos(x); });
}
void BM_Fn_Float_Atan2(benchmark::State& s) {
  Binary<float>(s, Coordinates(), Coordinates2(),
                [](float y, float x) { return std::atan2(y, x); });
}
// --- double ---
void BM_Fn_Double_Sqrt(benchmark::State& s) {
  Unary<double>(s, Positive32(), [](double x) { return std::sqrt(x); });
}
void BM_Fn_Double_Exp2(benchmark::State& s) {
  Unary<double>(s, Exponent32(), [](double x) { return std::exp2(x); });
}
void BM_Fn_Double_Exp(benchmark::State& s) {
  Unary<double>(s, NaturalExponent(), [](double x) { return std::exp(x); });
}
void BM_Fn_Double_Log(benchmark::State& s) {
  Unary<double>(s, Positive32(), [](double x) { return std::log(x); });
}
void BM_Fn_Double_Pow(benchmark::State& s) {
  Binary<double>(s, Bases(), Powers(), [](double a, double b) { return std::pow(a, b); });
}
void BM_Fn_Double_Sin(benchmark::State& s) {
  Unary<double>(s, Angles(), [](double x) { return std::sin(x); });
}
void BM_Fn_Double_Cos(benchmark::State& s) {
  Unary<double>(s, Angles(), [](double x) { return std::cos(x); });
}
void BM_Fn_Double_Atan2(benchmark::State& s) {
  Binary<double>(s, Coordinates(), Coordinates2(),
                 [](double y, double x) { return std::atan2(y, x); });
}

// Benchmarks run in the order of registration, so the types of one function stand side by side in
// the output.
BENCHMARK(BM_Fn_Q16_Sqrt);
BENCHMARK(BM_Fn_Q32_Sqrt);
BENCHMARK(BM_Fn_Float_Sqrt);
BENCHMARK(BM_Fn_Double_Sqrt);
// For these four, compare s_per_call with the times of the chained rows, not the time per
// iteration.
BENCHMARK(BM_Fn_Q16_SqrtIndependent);
BENCHMARK(BM_Fn_Q32_SqrtIndependent);
BENCHMARK(BM_Fn_Q32_SqrtOfSquaresToQ16);
BENCHMARK(BM_Fn_Q32_SqrtToQ16OfSquares);
BENCHMARK(BM_Fn_Q16_Exp2);
BENCHMARK(BM_Fn_Q32_Exp2);
BENCHMARK(BM_Fn_Float_Exp2);
BENCHMARK(BM_Fn_Double_Exp2);
BENCHMARK(BM_Fn_Q16_Exp);
BENCHMARK(BM_Fn_Q32_Exp);
BENCHMARK(BM_Fn_Float_Exp);
BENCHMARK(BM_Fn_Double_Exp);
BENCHMARK(BM_Fn_Q16_Ln);
BENCHMARK(BM_Fn_Q32_Ln);
BENCHMARK(BM_Fn_Float_Log);
BENCHMARK(BM_Fn_Double_Log);
BENCHMARK(BM_Fn_Q16_Pow);
BENCHMARK(BM_Fn_Q32_Pow);
BENCHMARK(BM_Fn_Float_Pow);
BENCHMARK(BM_Fn_Double_Pow);
BENCHMARK(BM_Fn_Q16_Sin);
BENCHMARK(BM_Fn_Float_Sin);
BENCHMARK(BM_Fn_Double_Sin);
BENCHMARK(BM_Fn_Q16_Cos);
BENCHMARK(BM_Fn_Float_Cos);
BENCHMARK(BM_Fn_Double_Cos);
BENCHMARK(BM_Fn_Q16_Atan2);
BENCHMARK(BM_Fn_Float_Atan2);
BENCHMARK(BM_Fn_Double_Atan2);
BENCHMARK(BM_Fn_Q16_DivQ30);

}  // namespace
}  // namespace simulation::fixed_point_functions_bench
