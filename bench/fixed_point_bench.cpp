// Fixed-point arithmetic beside float and double baselines. Each loop chains its result into
// the next call so the compiler can neither hoist nor drop the work.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/lcg_random.h"

namespace simulation::fixed_point_bench {
namespace {

// T is named by the caller and Make is deduced from the lambda. The start value is fixed, so the
// tables are the same in every run and all four types draw from one sequence of x.
template <typename T, typename Make>
std::vector<T> Operands(Make make) {
  std::vector<T> values;
  uint32_t x = 12345;
  for (int i = 0; i < 1024; ++i) {
    // Unsigned arithmetic wraps at 2^32, which is the modulus here; the first x is 87628868.
    x = x * 1664525u + 1013904223u;
    values.push_back(make(x));
  }
  return values;
}

const std::vector<FixedQ16>& Q16s() {
  // Values from 1.0 to about 31.5, so a divisor is never zero. The first x leaves 1628868, and
  // with 65536 added the raw value 1694404 is about 25.85.
  static const auto v = Operands<FixedQ16>(
      [](uint32_t x) { return FixedQ16::FromRaw(static_cast<int32_t>(x % 2000000u) + 65536); });
  return v;
}
const std::vector<FixedQ32>& Q32s() {
  static const auto v = Operands<FixedQ32>([](uint32_t x) {
    // Widened before the shift, which would otherwise drop the top 12 bits. The values run from 1
    // to just under 4097.
    return FixedQ32::FromRaw((static_cast<int64_t>(x) << 12) + (int64_t{1} << 32));
  });
  return v;
}
const std::vector<float>& Floats() {
  // The same numbers as the Q16 table, to float precision.
  static const auto v = Operands<float>(
      [](uint32_t x) { return 1.0f + static_cast<float>(x % 2000000u) / 65536.0f; });
  return v;
}
const std::vector<double>& Doubles() {
  // The same numbers as the Q32 table: x / 2^20 equals (x << 12) / 2^32.
  static const auto v =
      Operands<double>([](uint32_t x) { return 1.0 + static_cast<double>(x) / 1048576.0; });
  return v;
}

template <typename T, typename Op>
void Run(benchmark::State& state, const std::vector<T>& values, Op op) {
  T acc = values[0];
  std::size_t i = 0;
  for (auto _ : state) {
    acc = op(acc, values[i]);
    // The mask wraps 1024 to 0, so the table must hold exactly 1024 values.
    i = (i + 1) & 1023;
    benchmark::DoNotOptimize(acc);
  }
}

void BM_Q16_Add(benchmark::State& s) {
  Run(s, Q16s(), [](auto a, auto b) { return a + b; });
}
void BM_Q16_Mul(benchmark::State& s) {
  Run(s, Q16s(), [](auto a, auto b) { return FixedQ16::Mul(a, b) + FixedQ16::One; });
}
// Without the added one, repeated division by values of at least 1 would drive the chain towards
// zero. The float and double versions add it too, so its cost is on both sides of the comparison.
void BM_Q16_Div(benchmark::State& s) {
  Run(s, Q16s(), [](auto a, auto b) { return FixedQ16::Div(a, b) + FixedQ16::One; });
}
void BM_Q32_Add(benchmark::State& s) {
  Run(s, Q32s(), [](auto a, auto b) { return a + b; });
}
void BM_Q32_Mul(benchmark::State& s) {
  Run(s, Q32s(), [](auto a, auto b) { return FixedQ32::Mul(a, b) + FixedQ32::One; });
}
void BM_Q32_Div(benchmark::State& s) {
  Run(s, Q32s(), [](auto a, auto b) { return FixedQ32::Div(a, b) + FixedQ32::One; });
}
void BM_Float_Mul(benchmark::State& s) {
  Run(s, Floats(), [](float a, float b) { return a * b + 1.0f; });
}
void BM_Float_Div(benchmark::State& s) {
  Run(s, Floats(), [](float a, float b) { return a / b + 1.0f; });
}
void BM_Double_Mul(benchmark::State& s) {
  Run(s, Doubles(), [](double a, double b) { return a * b + 1.0; });
}
void BM_Double_Div(benchmark::State& s) {
  Run(s, Doubles(), [](double a, double b) { return a / b + 1.0; });
}

// The generator's fixed draw, as the level's rules take it: the default modulus (a power of
// two) and a prime one. The draws chain through the generator's state.
void BM_Lcg_NextFixed(benchmark::State& s) {
  LcgRandom g(LcgRandom::kDefaultMultiplier, LcgRandom::kDefaultIncrement, s.range(0), 12345);
  const FixedQ16 a = FixedQ16::FromInt(-3);
  const FixedQ16 b = FixedQ16::FromInt(40);
  FixedQ16 sum = FixedQ16::Zero;
  for (auto _ : s) sum += g.NextFixed(a, b);
  benchmark::DoNotOptimize(sum);
}

BENCHMARK(BM_Q16_Add);
BENCHMARK(BM_Q16_Mul);
BENCHMARK(BM_Q16_Div);
BENCHMARK(BM_Q32_Add);
BENCHMARK(BM_Q32_Mul);
BENCHMARK(BM_Q32_Div);
BENCHMARK(BM_Float_Mul);
BENCHMARK(BM_Float_Div);
BENCHMARK(BM_Double_Mul);
BENCHMARK(BM_Double_Div);
// The argument is the modulus, read back through range(0); 2147483647 is 2^31 - 1.
BENCHMARK(BM_Lcg_NextFixed)->Arg(LcgRandom::kDefaultModulus)->Arg(2147483647);

}  // namespace
}  // namespace simulation::fixed_point_bench
