// The inline square roots against the form they replaced, kept here verbatim as the reference:
// the same bits for every exponent, with dense and random mantissas, every segment edge, 0, 1,
// the maximum and negative values.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/fixed_point_tables.h"
#include "simulation/core/wrapping.h"

namespace simulation {
namespace {

// --- the reference: the out-of-line implementation as it stood ---

constexpr int32_t kRefQ30One = int32_t{1} << 30;
constexpr int32_t kRefSqrt2Q30 = 1518500249;
constexpr int64_t kRefSqrt2Q32 = 6074000996;

int32_t RefPolynomial(int32_t a) {
  constexpr int32_t kSegments = FixedPointTables::SquareRootSegments;
  constexpr int32_t kCoefficients = FixedPointTables::SquareRootCoefficients;
  const uint32_t segment =
      std::min(static_cast<uint32_t>(a) >> 27, static_cast<uint32_t>(kSegments - 1));
  const int32_t* c = FixedPointTables::SquareRoot.data() + segment * kCoefficients;
  int32_t t = c[0];
  for (int32_t j = 1; j < kCoefficients; ++j) t = WrapAdd32(c[j], FixedQ16::MulQ30(t, a));
  return t;
}

FixedQ16 RefSqrtQ16(FixedQ16 x) {
  if (x.raw <= 0) return FixedQ16::Zero;
  const int32_t n = FixedQ16::Nlz(x.raw);
  const int32_t exponent = 15 - n;
  const int32_t argument = WrapSub32(WrapShl32(x.raw, n - 1), kRefQ30One);
  const int32_t p = RefPolynomial(argument);
  const int32_t f = (exponent & 1) == 0 ? kRefQ30One : kRefSqrt2Q30;
  const int32_t r = FixedQ16::MulQ30(f, p);
  const int32_t h = Sar32(exponent, 1);
  return FixedQ16::FromRaw(Sar32(r, 14 - h));
}

FixedQ32 RefSqrtQ32(FixedQ32 x) {
  if (x.raw <= 0) return FixedQ32::Zero;
  const int32_t n = FixedQ32::Nlz(x.raw);
  const int32_t exponent = 31 - n;
  const uint64_t y = exponent >= 0 ? static_cast<uint64_t>(x.raw) >> exponent
                                   : static_cast<uint64_t>(x.raw) << (n - 31);
  const int32_t argument =
      WrapSub32(static_cast<int32_t>(static_cast<uint32_t>(y >> 2)), kRefQ30One);
  const int64_t p = RefPolynomial(argument);
  const int64_t f = (exponent & 1) == 0 ? int64_t{1} << 32 : kRefSqrt2Q32;
  const int64_t r =
      static_cast<int64_t>(static_cast<uint64_t>(Sar64(WrapMul64(f, p), 30)) & ~uint64_t{3});
  if (exponent >= 0) return FixedQ32::FromRaw(WrapShl64(r, exponent / 2));
  return FixedQ32::FromRaw(Sar64(r, -Sar32(exponent, 1)));
}

// --- the arguments ---

// Mantissas below 2^bits: all of them when there are few; otherwise every segment edge (the
// eighths) and its neighbours, the lowest and highest, an even spread and random ones.
std::vector<uint64_t> Mantissas(int bits, std::mt19937_64& random) {
  std::vector<uint64_t> m;
  const uint64_t size = uint64_t{1} << bits;
  if (bits <= 14) {
    for (uint64_t v = 0; v < size; ++v) m.push_back(v);
    return m;
  }
  for (uint64_t k = 0; k <= 8; ++k) {
    const uint64_t edge = k * (size >> 3);
    for (uint64_t d = 0; d < 64; ++d) {
      if (edge >= d + 1) m.push_back(edge - d - 1);
      if (edge + d < size) m.push_back(edge + d);
    }
  }
  constexpr uint64_t kSpread = 8192;
  for (uint64_t i = 0; i < kSpread; ++i) m.push_back(size / kSpread * i + i % (size / kSpread));
  for (int i = 0; i < 8192; ++i) m.push_back(random() & (size - 1));
  return m;
}

// Every positive raw value of the given width's exponents: 2^b + mantissa for b = 0 .. width - 2.
template <typename Fn>
void ForEachPositive(int width, Fn fn) {
  std::mt19937_64 random(20261219);
  for (int b = 0; b <= width - 2; ++b) {
    for (const uint64_t m : Mantissas(b, random)) fn((uint64_t{1} << b) | m, b);
  }
}

// Non-positive values: their roots are 0 (the report is tested with the other reports).
const std::vector<int64_t>& NonPositive64() {
  static const std::vector<int64_t> v = {0,
                                         -1,
                                         -2,
                                         -(int64_t{1} << 32),
                                         -(int64_t{1} << 62),
                                         INT64_MIN,
                                         INT64_MIN + 1,
                                         -123456789012345};
  return v;
}

// --- the comparisons ---

TEST(FixedSqrtTest, PolynomialMatchesTheWrappingEvaluation) {
  std::mt19937_64 random(7);
  const auto check = [](uint32_t a) {
    ASSERT_EQ(fixed_sqrt::Polynomial(a), RefPolynomial(static_cast<int32_t>(a))) << a;
  };
  for (uint32_t a = 0; a < (uint32_t{1} << 30); a += 997) check(a);
  for (uint32_t k = 0; k <= 8; ++k) {
    for (uint32_t d = 0; d < 4096; ++d) {
      const uint32_t edge = k << 27;
      if (edge >= d + 1) check(edge - d - 1);
      if (edge + d < (uint32_t{1} << 30)) check(edge + d);
    }
  }
  for (int i = 0; i < 200000; ++i) check(static_cast<uint32_t>(random()) >> 2);
}

TEST(FixedSqrtTest, Q16MatchesTheReferenceOnEveryExponent) {
  ForEachPositive(32, [](uint64_t v, int b) {
    const FixedQ16 x = FixedQ16::FromRaw(static_cast<int32_t>(v));
    ASSERT_EQ(FixedQ16::Sqrt(x).raw, RefSqrtQ16(x).raw) << "raw " << v << ", top bit " << b;
  });
  for (const int32_t raw : {0, -1, -65536, INT32_MIN, INT32_MIN + 1, INT32_MAX}) {
    EXPECT_EQ(FixedQ16::Sqrt(FixedQ16::FromRaw(raw)).raw, RefSqrtQ16(FixedQ16::FromRaw(raw)).raw)
        << raw;
  }
}

TEST(FixedSqrtTest, Q32MatchesTheReferenceOnEveryExponent) {
  ForEachPositive(64, [](uint64_t v, int b) {
    const FixedQ32 x = FixedQ32::FromRaw(static_cast<int64_t>(v));
    const FixedQ32 expected = RefSqrtQ32(x);
    ASSERT_EQ(FixedQ32::Sqrt(x).raw, expected.raw) << "raw " << v << ", top bit " << b;
    ASSERT_EQ(FixedQ32::SqrtToQ16(x).raw, expected.ToQ16().raw) << "raw " << v << ", top bit " << b;
  });
  for (const int64_t raw : NonPositive64()) {
    const FixedQ32 x = FixedQ32::FromRaw(raw);
    EXPECT_EQ(FixedQ32::Sqrt(x).raw, 0) << raw;
    EXPECT_EQ(FixedQ32::SqrtToQ16(x).raw, 0) << raw;
  }
  // The ends of the short path of SqrtToQ16 and the maximum.
  for (const int64_t raw : {int64_t{1}, int64_t{2}, (int64_t{1} << 62) - 1, int64_t{1} << 62,
                            (int64_t{1} << 62) + 1, INT64_MAX}) {
    const FixedQ32 x = FixedQ32::FromRaw(raw);
    EXPECT_EQ(FixedQ32::Sqrt(x).raw, RefSqrtQ32(x).raw) << raw;
    EXPECT_EQ(FixedQ32::SqrtToQ16(x).raw, RefSqrtQ32(x).ToQ16().raw) << raw;
  }
}

// The squared distances the grid takes roots of: sums of two squares of FixedQ16 offsets.
TEST(FixedSqrtTest, SqrtToQ16OfSquaredDistances) {
  std::mt19937_64 random(11);
  for (int i = 0; i < 300000; ++i) {
    // Offsets of every size, from a few raw units to the whole range.
    const int shift = static_cast<int>(random() % 32);
    const auto dx = static_cast<int32_t>(static_cast<uint32_t>(random()) >> shift);
    const auto dy = static_cast<int32_t>(static_cast<uint32_t>(random()) >> shift);
    const FixedQ32 square = FixedQ16::MulToQ32(FixedQ16::FromRaw(dx), FixedQ16::FromRaw(dx)) +
                            FixedQ16::MulToQ32(FixedQ16::FromRaw(dy), FixedQ16::FromRaw(dy));
    ASSERT_EQ(FixedQ32::SqrtToQ16(square).raw, RefSqrtQ32(square).ToQ16().raw) << dx << ", " << dy;
  }
}

}  // namespace
}  // namespace simulation
