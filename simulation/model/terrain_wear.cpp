#include "simulation/model/terrain_wear.h"

#include <array>
#include <bit>

#include "simulation/core/fixed_point_tables.h"
#include "simulation/core/wrapping.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <cpuid.h>
#include <immintrin.h>
#define DEPOSITS_TERRAIN_WEAR_AVX2 1
#endif

namespace simulation::terrain_wear {

namespace {

// FixedQ32::Sqrt's sqrt(2) in Q32.32 (two lowest bits cleared), and its part above 2^32.
constexpr uint64_t kRootTwoQ32 = 6074000996;
constexpr uint32_t kRootTwoFraction = static_cast<uint32_t>(kRootTwoQ32 - (uint64_t{1} << 32));
constexpr int32_t kCoefficients = FixedPointTables::SquareRootCoefficients;
static_assert(FixedPointTables::SquareRootSegments == 8 && kCoefficients == 4,
              "the vector form holds one coefficient of every segment in one register");

// The wear at a root d: (1 - d x inv) x strength as FixedQ16::Mul computes it.
int32_t WearAt(int32_t d, int32_t inv, int32_t strength) {
  const int32_t m = Wrap32(Sar64(int64_t{d} * inv, 16));
  return Wrap32(Sar64(int64_t{WrapSub32(FixedQ16::One.raw, m)} * strength, 16));
}

}  // namespace

// FixedQ32::Sqrt normalises x by its count of leading zeros n (its top bit at b = 63 - n):
// the 30 bits below the top bit are the argument of its polynomial p (Q30, in
// [2^30, 1518500250]), the root is p x 2^32 (b odd: p x sqrt(2) x 2^32) shifted right by 30,
// its two lowest bits cleared, and shifted by the half exponent; the narrowing to Q16 shifts
// by 16 more. For x < 2^62 these shifts add up to 62 - floor(b / 2) >= 32, which also drops
// the cleared bits. The product stays below 2^63. x = 0 (Sqrt gives 0) is the one case the
// shift alone does not cover.
int32_t SquareRootQ16(uint64_t x) {
  const int n = std::countl_zero(x | 1);  // 2 to 63
  const uint64_t y = x << n;
  const auto a = static_cast<int32_t>((y >> 33) & 0x3FFFFFFFu);
  const int32_t* const c = FixedPointTables::SquareRoot.data() + (a >> 27) * kCoefficients;
  int32_t t = c[0];
  t = WrapAdd32(c[1], FixedQ16::MulQ30(t, a));
  t = WrapAdd32(c[2], FixedQ16::MulQ30(t, a));
  t = WrapAdd32(c[3], FixedQ16::MulQ30(t, a));
  const uint64_t f = (n & 1) != 0 ? uint64_t{1} << 32 : kRootTwoQ32;
  const uint64_t product = uint64_t{static_cast<uint32_t>(t)} * f;
  const auto root = static_cast<int32_t>(static_cast<uint32_t>(product >> (62 - ((63 - n) >> 1))));
  return x == 0 ? 0 : root;
}

void WearColumnPortable(FixedQ16* cover, const int64_t* rowSquares, std::size_t rows, int64_t x,
                        FixedQ16 inv, FixedQ16 strength, std::vector<int32_t>* usedUp) {
  for (std::size_t j = 0; j < rows; ++j) {
    const int32_t cur = cover[j].raw;
    const auto square = static_cast<uint64_t>(x) + static_cast<uint64_t>(rowSquares[j]);
    const int32_t v = WearAt(SquareRootQ16(square), inv.raw, strength.raw);
    const bool wears = (cur > 0) & (v > 0);
    if (usedUp != nullptr && wears && cur <= v) usedUp->push_back(static_cast<int32_t>(j));
    cover[j].raw = WrapSub32(cur, wears ? v : 0);
  }
}

#ifdef DEPOSITS_TERRAIN_WEAR_AVX2

namespace {

// Coefficient k of every segment, segment s at element s.
struct alignas(32) Transposed {
  std::array<std::array<int32_t, 8>, kCoefficients> Rows{};
};

const Transposed& TransposedCoefficients() {
  static const Transposed table = [] {
    Transposed t;
    for (int32_t s = 0; s < 8; ++s) {
      for (int32_t k = 0; k < kCoefficients; ++k) {
        t.Rows[static_cast<std::size_t>(k)][static_cast<std::size_t>(s)] =
            FixedPointTables::SquareRoot[static_cast<std::size_t>(s * kCoefficients + k)];
      }
    }
    return t;
  }();
  return table;
}

#define DEPOSITS_AVX2 __attribute__((target("avx2,lzcnt")))

// The constants of one column.
struct Avx2Column {
  __m256i c0, c1, c2, c3;  // the coefficients, a segment an element
  __m256i x;
  __m256i inv;
  __m256i strength;
  int64_t xSquare;
};

// The count of leading zeros of x + square in bits 16k to 16k + 15.
DEPOSITS_AVX2 inline uint64_t CountAt(int64_t x, int64_t square, int k) {
  return static_cast<uint64_t>(
             std::countl_zero(static_cast<uint64_t>(x) + static_cast<uint64_t>(square)))
         << (16 * k);
}

// Four rows, one in each 64-bit lane (their 32-bit values in the low halves, the high halves
// don't-cares): the steps of SquareRootQ16 and WearAt, the counts of leading zeros taken by the
// scalar unit from `counted` (the rows' y squares). Returns the new covers; used: a byte mask
// of the lanes whose cover this wear used up.
DEPOSITS_AVX2 inline __m128i WearFour(const Avx2Column& c, const int64_t* counted,
                                      __m256i rowSquare, __m256i cur, uint32_t* used) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i square = _mm256_add_epi64(c.x, rowSquare);
  // A square of 0 counts 64, which the shifts below turn into a root of 0 as Sqrt gives.
  const uint64_t counts = CountAt(c.xSquare, counted[0], 0) | CountAt(c.xSquare, counted[1], 1) |
                          CountAt(c.xSquare, counted[2], 2) | CountAt(c.xSquare, counted[3], 3);
  const __m256i n = _mm256_cvtepu16_epi64(_mm_cvtsi64_si128(static_cast<int64_t>(counts)));
  const __m256i a = _mm256_and_si256(_mm256_srli_epi64(_mm256_sllv_epi64(square, n), 33),
                                     _mm256_set1_epi64x(0x3FFFFFFF));
  const __m256i segment = _mm256_srli_epi64(a, 27);
  __m256i t = _mm256_permutevar8x32_epi32(c.c0, segment);
  t = _mm256_add_epi32(_mm256_permutevar8x32_epi32(c.c1, segment),
                       _mm256_srli_epi64(_mm256_mul_epi32(t, a), 30));
  t = _mm256_add_epi32(_mm256_permutevar8x32_epi32(c.c2, segment),
                       _mm256_srli_epi64(_mm256_mul_epi32(t, a), 30));
  t = _mm256_add_epi32(_mm256_permutevar8x32_epi32(c.c3, segment),
                       _mm256_srli_epi64(_mm256_mul_epi32(t, a), 30));
  // p x 2^32, plus p x (sqrt(2) - 1) x 2^32 where the top bit is odd (n even).
  const __m256i odd = _mm256_cmpeq_epi64(_mm256_and_si256(n, _mm256_set1_epi64x(1)), zero);
  const __m256i product = _mm256_add_epi64(
      _mm256_slli_epi64(t, 32),
      _mm256_and_si256(_mm256_mul_epu32(t, _mm256_set1_epi64x(kRootTwoFraction)), odd));
  // n = 64 gives a shift above 63, which clears the lane.
  const __m256i shift = _mm256_sub_epi64(
      _mm256_set1_epi64x(62), _mm256_srli_epi64(_mm256_sub_epi64(_mm256_set1_epi64x(63), n), 1));
  const __m256i d = _mm256_srlv_epi64(product, shift);
  const __m256i m = _mm256_srli_epi64(_mm256_mul_epi32(d, c.inv), 16);
  const __m256i v = _mm256_srli_epi64(
      _mm256_mul_epi32(_mm256_sub_epi32(_mm256_set1_epi32(FixedQ16::One.raw), m), c.strength), 16);
  const __m256i wears =
      _mm256_and_si256(_mm256_cmpgt_epi32(cur, zero), _mm256_cmpgt_epi32(v, zero));
  const __m256i next = _mm256_sub_epi32(cur, _mm256_and_si256(v, wears));
  if (used != nullptr) {
    *used = static_cast<uint32_t>(
        _mm256_movemask_epi8(_mm256_andnot_si256(_mm256_cmpgt_epi32(cur, v), wears)));
  }
  return _mm256_castsi256_si128(
      _mm256_permutevar8x32_epi32(next, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
}

DEPOSITS_AVX2 inline void Report(uint32_t used, std::size_t j, std::vector<int32_t>* usedUp) {
  for (std::size_t k = 0; k < 4; ++k) {
    if ((used >> (8 * k)) & 1u) usedUp->push_back(static_cast<int32_t>(j + k));
  }
}

DEPOSITS_AVX2 void WearColumnAvx2(FixedQ16* cover, const int64_t* rowSquares, std::size_t rows,
                                  int64_t x, FixedQ16 inv, FixedQ16 strength,
                                  std::vector<int32_t>* usedUp) {
  const Transposed& table = TransposedCoefficients();
  Avx2Column c;
  c.c0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(table.Rows[0].data()));
  c.c1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(table.Rows[1].data()));
  c.c2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(table.Rows[2].data()));
  c.c3 = _mm256_load_si256(reinterpret_cast<const __m256i*>(table.Rows[3].data()));
  c.x = _mm256_set1_epi64x(x);
  c.inv = _mm256_set1_epi64x(inv.raw);
  c.strength = _mm256_set1_epi64x(strength.raw);
  c.xSquare = x;
  uint32_t used = 0;
  uint32_t* const usedOut = usedUp != nullptr ? &used : nullptr;
  std::size_t j = 0;
  for (; j + 4 <= rows; j += 4) {
    const __m128i next = WearFour(
        c, rowSquares + j, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rowSquares + j)),
        _mm256_cvtepi32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cover + j))),
        usedOut);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cover + j), next);
    if (used != 0) Report(used, j, usedUp);
  }
  if (j < rows) {
    // The last one to three rows through masks: the lanes beyond them read nothing, hold a
    // cover of 0 (so they wear nothing) and are not stored.
    const auto left = static_cast<int32_t>(rows - j);
    const __m256i lanes =
        _mm256_cmpgt_epi64(_mm256_set1_epi64x(left), _mm256_setr_epi64x(0, 1, 2, 3));
    const __m128i covers = _mm_cmpgt_epi32(_mm_set1_epi32(left), _mm_setr_epi32(0, 1, 2, 3));
    int64_t counted[4] = {0, 0, 0, 0};
    for (std::size_t k = 0; j + k < rows; ++k) counted[k] = rowSquares[j + k];
    const __m128i next = WearFour(
        c, counted,
        _mm256_maskload_epi64(reinterpret_cast<const long long*>(rowSquares + j), lanes),
        _mm256_cvtepi32_epi64(_mm_maskload_epi32(reinterpret_cast<const int*>(cover + j), covers)),
        usedOut);
    _mm_maskstore_epi32(reinterpret_cast<int*>(cover + j), covers, next);
    if (used != 0) Report(used, j, usedUp);
  }
}

}  // namespace

WearColumnFunction WearColumnVector() {
  __builtin_cpu_init();
  // LZCNT is reported in the extended leaf's ECX, bit 5.
  unsigned eax = 0;
  unsigned ebx = 0;
  unsigned ecx = 0;
  unsigned edx = 0;
  const bool lzcnt =
      __get_cpuid(0x80000001u, &eax, &ebx, &ecx, &edx) != 0 && (ecx & (1u << 5)) != 0;
  return __builtin_cpu_supports("avx2") && lzcnt ? &WearColumnAvx2 : nullptr;
}

#else

WearColumnFunction WearColumnVector() { return nullptr; }

#endif

WearColumnFunction WearColumnBest() {
  static const WearColumnFunction best = [] {
    const WearColumnFunction vector = WearColumnVector();
    return vector != nullptr ? vector : &WearColumnPortable;
  }();
  return best;
}

}  // namespace simulation::terrain_wear
