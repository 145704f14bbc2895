#include "simulation/model/terrain_wear.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>

#include "simulation/core/fixed_point_tables.h"
#include "simulation/core/wrapping.h"

// A build with DEPOSITS_TERRAIN_WEAR_PORTABLE_ONLY defined leaves the vector form out, and so
// runs the portable form as a build for another processor does (to measure and test it here).
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && \
    !defined(DEPOSITS_TERRAIN_WEAR_PORTABLE_ONLY)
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

// |sample - centre| of the wrapped 32-bit difference, as an unsigned value (2^31 at most): its
// square is FixedQ16::MulToQ32 of the difference with itself.
inline uint32_t AbsoluteOffset(FixedQ16 sample, FixedQ16 centre) {
  const auto d = static_cast<uint32_t>((sample - centre).raw);
  return (d >> 31) != 0 ? 0u - d : d;
}

}  // namespace

// The library's own narrowed root (its inline path for squares of 1 to 2^62 - 1). The vector
// form below takes the same steps in lanes: FixedQ32::Sqrt normalises x by its count of leading
// zeros n (its top bit at b = 63 - n): the 30 bits below the top bit are the argument of its
// polynomial p (Q30, in [2^30, 1518500250]), the root is p x 2^32 (b odd: p x sqrt(2) x 2^32)
// shifted right by 30, its two lowest bits cleared, and shifted by the half exponent; the
// narrowing to Q16 shifts by 16 more. For x < 2^62 these shifts add up to 62 - floor(b / 2)
// >= 32, which also drops the cleared bits. The product stays below 2^63. x = 0 (Sqrt gives
// 0) is the one case the shift alone does not cover.
int32_t SquareRootQ16(uint64_t x) {
  return FixedQ32::SqrtToQ16(FixedQ32::FromRaw(static_cast<int64_t>(x))).raw;
}

namespace {

// floor(sqrt(n)) by Newton's steps from `above`, any value at or above it.
constexpr uint64_t NewtonRoot(uint64_t n, uint64_t above) {
  if (n == 0) return 0;
  uint64_t x = above;
  while (true) {
    const uint64_t y = (x + n / x) / 2;
    if (y >= x) return x;
    x = y;
  }
}

// The roots of 0 .. 16384 in Q7.24, each floored: their chords give a root close to the exact
// one without the library's steps (Bracket).
struct RootTable {
  static constexpr std::size_t kSize = 16384;
  std::array<uint32_t, kSize + 1> Roots{};
  constexpr RootTable() {
    // Each root is at most 2^23 above the one before (sqrt(i) - sqrt(i - 1) <= 1/2).
    uint64_t root = 0;
    for (std::size_t i = 0; i < Roots.size(); ++i) {
      root = NewtonRoot(static_cast<uint64_t>(i) << 48, root + (uint64_t{1} << 23) + 1);
      Roots[i] = static_cast<uint32_t>(root);
    }
  }
};
constexpr RootTable kRootTable;

// For each half shift h, the first table index i >= 1 from which 2^h times the chord between
// the roots of i and i + 1 lies within one raw unit of 2^h times the root (the chord of the
// concave root lies below it by at most 1 / (32 i^1.5)): i^3 >= 2^(2h - 10).
constexpr std::array<uint64_t, 25> kChordFrom = [] {
  std::array<uint64_t, 25> from{};
  for (int h = 0; h < 25; ++h) {
    uint64_t i = 1;
    while (2 * h - 10 > 0 && i * i * i < (uint64_t{1} << (2 * h - 10))) ++i;
    from[static_cast<std::size_t>(h)] = i;
  }
  return from;
}();

// One reveal's wear mostly without the library's root, where the wear falls with the distance
// (inv >= 0, strength > 0, no step wrapping). One even shift 2h for the whole call, chosen for
// the largest square expected, brings the squares to the table; there 2^h times the chord's
// root e lies at most 2.5 + 2^(h - 23) raw units below the exact root r (the chord, the table's
// floors, the fraction's and the final truncation). FixedQ32::Sqrt narrowed to FixedQ16 lies
// within 3 + r / 2^22 of r (terrain_grid_test measures it; over every mantissa of both
// parities its polynomial is within -1.3e-9 and +1.3e-7 of the root), and r is below 2^(h+7),
// so the narrowed root lies within Slack of e. The wears at e - Slack and e + Slack bound its
// wear: when they are equal that is it, and when the first is below one raw unit nothing is
// worn. Only otherwise, and for squares outside the table's range (or so near the centre that
// the chord is less close), is the root taken.
struct Bracket {
  int Shift = 0;
  int Half = 0;
  uint64_t Mask = 0;
  uint64_t From = 0;  // squares from From to From + Span (exclusive) take the chord
  uint64_t Span = 0;
  int64_t Slack = 0;
  int64_t Inv = 0;
  int64_t Strength = 0;

  // A bracket for squares up to about `largest` (beyond it they take the root); false where
  // the wear is not known to fall over its distances.
  static bool For(uint64_t largest, FixedQ16 inv, FixedQ16 strength, Bracket& out) {
    if (inv.raw < 0 || strength.raw <= 0) return false;
    const int top = 63 - std::countl_zero(std::min(largest, (uint64_t{1} << 62) - 1) | 1);
    Bracket b;
    b.Shift = (std::max(top - 13, 0) + 1) & ~1;  // largest >> Shift below 2^14
    b.Half = b.Shift / 2;
    b.Mask = (uint64_t{1} << b.Shift) - 1;
    b.From = kChordFrom[static_cast<std::size_t>(b.Half)] << b.Shift;
    b.Span = (uint64_t{RootTable::kSize} << b.Shift) - b.From;
    const int64_t rootLimit = int64_t{1} << (b.Half + 7);  // the root of the table's end
    b.Slack = 9 + (rootLimit >> 22);
    b.Inv = inv.raw;
    b.Strength = strength.raw;
    // Neither step of the wear wraps up to the largest m = d x inv >> 16: m fits in 32 bits,
    // and (1 - m) x strength >> 16 does too.
    const int64_t m = Sar64((rootLimit + b.Slack) * b.Inv, 16);
    if (m > INT32_MAX || (m - FixedQ16::One.raw) * b.Strength > (int64_t{1} << 47)) return false;
    out = b;
    return true;
  }

  int64_t WearOf(int64_t d) const {
    return Sar64((FixedQ16::One.raw - Sar64(d * Inv, 16)) * Strength, 16);
  }

  int32_t operator()(uint64_t square) const {
    if (square - From >= Span) [[unlikely]] {
      return WearAt(SquareRootQ16(square), static_cast<int32_t>(Inv),
                    static_cast<int32_t>(Strength));
    }
    const uint64_t i = square >> Shift;
    const uint64_t low = kRootTable.Roots[i];
    const uint64_t rise = kRootTable.Roots[i + 1] - low;
    const auto e = static_cast<int64_t>(((low << Half) + rise * ((square & Mask) >> Half)) >> 24);
    const int64_t most = WearOf(e - Slack);
    const int64_t least = WearOf(e + Slack);
    if ((most != least) & (most >= 1)) [[unlikely]] {
      return WearAt(SquareRootQ16(square), static_cast<int32_t>(Inv),
                    static_cast<int32_t>(Strength));
    }
    return static_cast<int32_t>(most);
  }
};

// The column worn by `wear` (a bracket, or every root taken). Covers already used up are left
// as they are, so are those the wear does not reach (below one raw unit).
template <bool Report, typename Wear>
void WearColumnWith(const Wear wear, FixedQ16* cover, const int64_t* rowSquares, std::size_t rows,
                    int64_t x, std::vector<int32_t>* usedUp) {
  for (std::size_t j = 0; j < rows; ++j) {
    const int32_t cur = cover[j].raw;
    if (cur <= 0) continue;
    const int32_t v = wear(static_cast<uint64_t>(x) + static_cast<uint64_t>(rowSquares[j]));
    if (v < 1) continue;
    if constexpr (Report) {
      if (cur <= v) usedUp->push_back(static_cast<int32_t>(j));
    }
    cover[j].raw = WrapSub32(cur, v);
  }
}

struct ExactWear {
  int32_t Inv;
  int32_t Strength;
  int32_t operator()(uint64_t square) const { return WearAt(SquareRootQ16(square), Inv, Strength); }
};

// The largest square of a column whose squares fall and rise (as a reveal's do); any other
// column is worn exactly as well, its squares beyond this one taking the root.
uint64_t LargestAtTheEnds(const int64_t* rowSquares, std::size_t rows, int64_t x) {
  if (rows == 0) return 0;
  return static_cast<uint64_t>(x) +
         static_cast<uint64_t>(std::max(rowSquares[0], rowSquares[rows - 1]));
}

template <bool Report>
void WearColumnAny(FixedQ16* cover, const int64_t* rowSquares, std::size_t rows, int64_t x,
                   FixedQ16 inv, FixedQ16 strength, std::vector<int32_t>* usedUp) {
  Bracket bracket;
  if (Bracket::For(LargestAtTheEnds(rowSquares, rows, x), inv, strength, bracket)) {
    WearColumnWith<Report>(bracket, cover, rowSquares, rows, x, usedUp);
  } else {
    WearColumnWith<Report>(ExactWear{inv.raw, strength.raw}, cover, rowSquares, rows, x, usedUp);
  }
}

}  // namespace

void WearColumnPortable(FixedQ16* cover, const int64_t* rowSquares, std::size_t rows, int64_t x,
                        FixedQ16 inv, FixedQ16 strength, std::vector<int32_t>* usedUp) {
  if (usedUp != nullptr) {
    WearColumnAny<true>(cover, rowSquares, rows, x, inv, strength, usedUp);
  } else {
    WearColumnAny<false>(cover, rowSquares, rows, x, inv, strength, nullptr);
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

#define DEPOSITS_TERRAIN_AVX2 __attribute__((target("avx2,fma,lzcnt")))

// The constants of one column.
struct Avx2Column {
  __m256i c0, c1, c2, c3;  // the coefficients, a segment an element
  __m256i x;
  __m256i inv;
  __m256i strength;
  int64_t xSquare;
};

// The count of leading zeros of x + square in bits 16k to 16k + 15.
DEPOSITS_TERRAIN_AVX2 inline uint64_t CountAt(int64_t x, int64_t square, int k) {
  return static_cast<uint64_t>(
             std::countl_zero(static_cast<uint64_t>(x) + static_cast<uint64_t>(square)))
         << (16 * k);
}

// N steps of four rows side by side (each stage for all N before the next, so the scheduler
// holds N independent chains), a row in each 64-bit lane (its 32-bit values in the low half,
// the high half a don't-care): the steps of SquareRootQ16 and WearAt, the counts of leading
// zeros taken by the scalar unit from `counted` (the rows' y squares). Writes the new covers;
// used (Report): a byte mask per step of the lanes whose cover this wear used up.
template <int N, bool Report>
DEPOSITS_TERRAIN_AVX2 inline void WearSteps(const Avx2Column& c, const int64_t* counted,
                                            const __m256i (&rowSquare)[N], const __m256i (&cur)[N],
                                            __m128i (&next)[N], uint32_t (&used)[N]) {
  const __m256i zero = _mm256_setzero_si256();
  __m256i square[N];
  __m256i n[N];
  __m256i a[N];
  __m256i segment[N];
  __m256i t[N];
  for (int h = 0; h < N; ++h) {
    square[h] = _mm256_add_epi64(c.x, rowSquare[h]);
    // A square of 0 counts 64, which the shifts below turn into a root of 0 as Sqrt gives.
    const int64_t* const q = counted + 4 * h;
    const uint64_t counts = CountAt(c.xSquare, q[0], 0) | CountAt(c.xSquare, q[1], 1) |
                            CountAt(c.xSquare, q[2], 2) | CountAt(c.xSquare, q[3], 3);
    n[h] = _mm256_cvtepu16_epi64(_mm_cvtsi64_si128(static_cast<int64_t>(counts)));
  }
  for (int h = 0; h < N; ++h) {
    a[h] = _mm256_and_si256(_mm256_srli_epi64(_mm256_sllv_epi64(square[h], n[h]), 33),
                            _mm256_set1_epi64x(0x3FFFFFFF));
    segment[h] = _mm256_srli_epi64(a[h], 27);
  }
  for (int h = 0; h < N; ++h) t[h] = _mm256_permutevar8x32_epi32(c.c0, segment[h]);
  for (int h = 0; h < N; ++h) {
    t[h] = _mm256_add_epi32(_mm256_permutevar8x32_epi32(c.c1, segment[h]),
                            _mm256_srli_epi64(_mm256_mul_epi32(t[h], a[h]), 30));
  }
  for (int h = 0; h < N; ++h) {
    t[h] = _mm256_add_epi32(_mm256_permutevar8x32_epi32(c.c2, segment[h]),
                            _mm256_srli_epi64(_mm256_mul_epi32(t[h], a[h]), 30));
  }
  for (int h = 0; h < N; ++h) {
    t[h] = _mm256_add_epi32(_mm256_permutevar8x32_epi32(c.c3, segment[h]),
                            _mm256_srli_epi64(_mm256_mul_epi32(t[h], a[h]), 30));
  }
  __m256i d[N];
  for (int h = 0; h < N; ++h) {
    // p x 2^32, plus p x (sqrt(2) - 1) x 2^32 where the top bit is odd (n even).
    const __m256i odd = _mm256_cmpeq_epi64(_mm256_and_si256(n[h], _mm256_set1_epi64x(1)), zero);
    const __m256i product = _mm256_add_epi64(
        _mm256_slli_epi64(t[h], 32),
        _mm256_and_si256(_mm256_mul_epu32(t[h], _mm256_set1_epi64x(kRootTwoFraction)), odd));
    // n = 64 gives a shift above 63, which clears the lane.
    const __m256i shift =
        _mm256_sub_epi64(_mm256_set1_epi64x(62),
                         _mm256_srli_epi64(_mm256_sub_epi64(_mm256_set1_epi64x(63), n[h]), 1));
    d[h] = _mm256_srlv_epi64(product, shift);
  }
  __m256i m[N];
  for (int h = 0; h < N; ++h) m[h] = _mm256_srli_epi64(_mm256_mul_epi32(d[h], c.inv), 16);
  __m256i v[N];
  for (int h = 0; h < N; ++h) {
    v[h] = _mm256_srli_epi64(
        _mm256_mul_epi32(_mm256_sub_epi32(_mm256_set1_epi32(FixedQ16::One.raw), m[h]), c.strength),
        16);
  }
  for (int h = 0; h < N; ++h) {
    const __m256i wears =
        _mm256_and_si256(_mm256_cmpgt_epi32(cur[h], zero), _mm256_cmpgt_epi32(v[h], zero));
    const __m256i after = _mm256_sub_epi32(cur[h], _mm256_and_si256(v[h], wears));
    if constexpr (Report) {
      used[h] = static_cast<uint32_t>(
          _mm256_movemask_epi8(_mm256_andnot_si256(_mm256_cmpgt_epi32(cur[h], v[h]), wears)));
    }
    next[h] = _mm256_castsi256_si128(
        _mm256_permutevar8x32_epi32(after, _mm256_setr_epi32(0, 2, 4, 6, 0, 2, 4, 6)));
  }
}

// The root from the polynomial's value t and the shift count n + 1 of each lane: p x 2^32, plus
// p x (sqrt(2) - 1) x 2^32 where the top bit is odd (n even, n + 1 odd), shifted by
// 62 - floor((63 - n) / 2) = (n + 62) / 2 (for n = 64 the product's top bit is 0).
DEPOSITS_TERRAIN_AVX2 inline __m256i RootOf(__m256i t, __m256i n) {
  const __m256i one = _mm256_set1_epi64x(1);
  const __m256i odd = _mm256_cmpeq_epi64(_mm256_and_si256(n, one), one);
  const __m256i product = _mm256_add_epi64(
      _mm256_slli_epi64(t, 32),
      _mm256_and_si256(_mm256_mul_epu32(t, _mm256_set1_epi64x(kRootTwoFraction)), odd));
  const __m256i shift = _mm256_srli_epi64(_mm256_add_epi64(n, _mm256_set1_epi64x(61)), 1);
  return _mm256_srlv_epi64(product, shift);
}

// The wear at the roots d of each lane.
DEPOSITS_TERRAIN_AVX2 inline __m256i WearOfRoot(const Avx2Column& c, __m256i d) {
  const __m256i m = _mm256_srli_epi64(_mm256_mul_epi32(d, c.inv), 16);
  return _mm256_srli_epi64(
      _mm256_mul_epi32(_mm256_sub_epi32(_mm256_set1_epi32(FixedQ16::One.raw), m), c.strength), 16);
}

// Eight rows from j on, read and written in place, as two groups of four in 64-bit lanes: the
// even rows (j, j + 4, j + 2, j + 6 in lane order) and the odd ones (j + 1, j + 5, j + 3,
// j + 7), so that the two groups' 32-bit results interleave into the rows' order but for the
// middle two 64-bit quarters (one vpermq each way). Each coefficient is looked up once for
// the eight rows (the odd group's in the high halves, moved down by a shift), the covers are
// compared and worn as eight 32-bit values and stored without repacking. The same steps as
// WearSteps otherwise; the shift counts are the counts of leading zeros plus one, so that the
// top bit is shifted out instead of masked.
template <bool Report>
DEPOSITS_TERRAIN_AVX2 inline void WearEight(const Avx2Column& c, FixedQ16* cover,
                                            const int64_t* rowSquares, std::size_t j,
                                            std::vector<int32_t>* usedUp) {
  const int64_t* const q = rowSquares + j;
  const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
  const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 4));
  const __m256i squareA = _mm256_add_epi64(c.x, _mm256_unpacklo_epi64(low, high));
  const __m256i squareB = _mm256_add_epi64(c.x, _mm256_unpackhi_epi64(low, high));
  constexpr uint64_t kOnes = 0x0001000100010001u;
  const uint64_t countsA = (CountAt(c.xSquare, q[0], 0) | CountAt(c.xSquare, q[4], 1) |
                            CountAt(c.xSquare, q[2], 2) | CountAt(c.xSquare, q[6], 3)) +
                           kOnes;
  const uint64_t countsB = (CountAt(c.xSquare, q[1], 0) | CountAt(c.xSquare, q[5], 1) |
                            CountAt(c.xSquare, q[3], 2) | CountAt(c.xSquare, q[7], 3)) +
                           kOnes;
  // n + 1 in 0..65: a count of 64 or more clears the lane (a square of 0 has a root of 0).
  const __m256i nA = _mm256_cvtepu16_epi64(_mm_cvtsi64_si128(static_cast<int64_t>(countsA)));
  const __m256i nB = _mm256_cvtepu16_epi64(_mm_cvtsi64_si128(static_cast<int64_t>(countsB)));
  const __m256i aA = _mm256_srli_epi64(_mm256_sllv_epi64(squareA, nA), 34);
  const __m256i aB = _mm256_srli_epi64(_mm256_sllv_epi64(squareB, nB), 34);
  // The segment (the top three bits of a) of the even rows in the even elements, of the odd
  // rows in the odd ones; vpermd reads the low three bits of each element only.
  const __m256i segment =
      _mm256_blend_epi32(_mm256_srli_epi64(aA, 27), _mm256_slli_epi64(aB, 5), 0xAA);
  const __m256i c0 = _mm256_permutevar8x32_epi32(c.c0, segment);
  __m256i tA = c0;
  __m256i tB = _mm256_srli_epi64(c0, 32);
  const __m256i* const coefficients[3] = {&c.c1, &c.c2, &c.c3};
  for (const __m256i* ck : coefficients) {
    const __m256i k = _mm256_permutevar8x32_epi32(*ck, segment);
    tA = _mm256_add_epi32(k, _mm256_srli_epi64(_mm256_mul_epi32(tA, aA), 30));
    tB =
        _mm256_add_epi32(_mm256_srli_epi64(k, 32), _mm256_srli_epi64(_mm256_mul_epi32(tB, aB), 30));
  }
  const __m256i zero = _mm256_setzero_si256();
  const __m256i vA = WearOfRoot(c, RootOf(tA, nA));
  const __m256i vB = WearOfRoot(c, RootOf(tB, nB));
  // Rows j .. j + 7 as the elements r0 r1 r4 r5 r2 r3 r6 r7.
  const __m256i v = _mm256_blend_epi32(vA, _mm256_slli_epi64(vB, 32), 0xAA);
  __m256i* const at = reinterpret_cast<__m256i*>(cover + j);
  const __m256i cur = _mm256_permute4x64_epi64(_mm256_loadu_si256(at), 0xD8);
  const __m256i wears =
      _mm256_and_si256(_mm256_cmpgt_epi32(cur, zero), _mm256_cmpgt_epi32(v, zero));
  const __m256i after = _mm256_sub_epi32(cur, _mm256_and_si256(v, wears));
  _mm256_storeu_si256(at, _mm256_permute4x64_epi64(after, 0xD8));
  if constexpr (Report) {
    const __m256i used =
        _mm256_permute4x64_epi64(_mm256_andnot_si256(_mm256_cmpgt_epi32(cur, v), wears), 0xD8);
    auto bits = static_cast<uint32_t>(_mm256_movemask_ps(_mm256_castsi256_ps(used)));
    while (bits != 0) {
      usedUp->push_back(static_cast<int32_t>(j) + std::countr_zero(bits));
      bits &= bits - 1;
    }
  }
}

DEPOSITS_TERRAIN_AVX2 inline void ReportUsed(uint32_t used, std::size_t j,
                                             std::vector<int32_t>* usedUp) {
  for (std::size_t k = 0; k < 4; ++k) {
    if ((used >> (8 * k)) & 1u) usedUp->push_back(static_cast<int32_t>(j + k));
  }
}

// N steps of four rows from j on, read and written in place.
template <int N, bool Report>
DEPOSITS_TERRAIN_AVX2 inline void WearRows(const Avx2Column& c, FixedQ16* cover,
                                           const int64_t* rowSquares, std::size_t j,
                                           std::vector<int32_t>* usedUp) {
  __m256i rowSquare[N];
  __m256i cur[N];
  for (int h = 0; h < N; ++h) {
    rowSquare[h] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(rowSquares + j + 4 * h));
    cur[h] =
        _mm256_cvtepi32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cover + j + 4 * h)));
  }
  __m128i next[N];
  uint32_t used[N] = {};
  WearSteps<N, Report>(c, rowSquares + j, rowSquare, cur, next, used);
  for (int h = 0; h < N; ++h) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(cover + j + 4 * h), next[h]);
  }
  if constexpr (Report) {
    for (int h = 0; h < N; ++h) {
      if (used[h] != 0) ReportUsed(used[h], j + 4 * static_cast<std::size_t>(h), usedUp);
    }
  }
}

DEPOSITS_TERRAIN_AVX2 inline Avx2Column MakeColumn(FixedQ16 inv, FixedQ16 strength) {
  const Transposed& table = TransposedCoefficients();
  Avx2Column c;
  c.c0 = _mm256_load_si256(reinterpret_cast<const __m256i*>(table.Rows[0].data()));
  c.c1 = _mm256_load_si256(reinterpret_cast<const __m256i*>(table.Rows[1].data()));
  c.c2 = _mm256_load_si256(reinterpret_cast<const __m256i*>(table.Rows[2].data()));
  c.c3 = _mm256_load_si256(reinterpret_cast<const __m256i*>(table.Rows[3].data()));
  c.inv = _mm256_set1_epi64x(inv.raw);
  c.strength = _mm256_set1_epi64x(strength.raw);
  return c;
}

template <bool Report>
DEPOSITS_TERRAIN_AVX2 inline void WearColumnWith(Avx2Column& c, FixedQ16* cover,
                                                 const int64_t* rowSquares, std::size_t rows,
                                                 int64_t x, std::vector<int32_t>* usedUp) {
  c.x = _mm256_set1_epi64x(x);
  c.xSquare = x;
  std::size_t j = 0;
  for (; j + 8 <= rows; j += 8) WearEight<Report>(c, cover, rowSquares, j, usedUp);
  if (j + 4 <= rows) {
    WearRows<1, Report>(c, cover, rowSquares, j, usedUp);
    j += 4;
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
    const __m256i rowSquare[1] = {
        _mm256_maskload_epi64(reinterpret_cast<const long long*>(rowSquares + j), lanes)};
    const __m256i cur[1] = {
        _mm256_cvtepi32_epi64(_mm_maskload_epi32(reinterpret_cast<const int*>(cover + j), covers))};
    __m128i next[1];
    uint32_t used[1] = {};
    WearSteps<1, Report>(c, counted, rowSquare, cur, next, used);
    _mm_maskstore_epi32(reinterpret_cast<int*>(cover + j), covers, next[0]);
    if constexpr (Report) {
      if (used[0] != 0) ReportUsed(used[0], j, usedUp);
    }
  }
}

template <bool Report>
DEPOSITS_TERRAIN_AVX2 void WearColumnAvx2(FixedQ16* cover, const int64_t* rowSquares,
                                          std::size_t rows, int64_t x, FixedQ16 inv,
                                          FixedQ16 strength, std::vector<int32_t>* usedUp) {
  Avx2Column c = MakeColumn(inv, strength);
  WearColumnWith<Report>(c, cover, rowSquares, rows, x, usedUp);
}

DEPOSITS_TERRAIN_AVX2 void WearColumnsAvx2(const ColumnRun* runs, std::size_t count, FixedQ16 inv,
                                           FixedQ16 strength) {
  Avx2Column c = MakeColumn(inv, strength);
  for (std::size_t k = 0; k < count; ++k) {
    WearColumnWith<false>(c, runs[k].Cover, runs[k].RowSquares, runs[k].Rows, runs[k].X, nullptr);
  }
}

// Four rows' bits: beyond the reach (squares above `below`) or used up (covers up to 0).
DEPOSITS_TERRAIN_AVX2 inline uint64_t SkippedRows(const int64_t* squares, __m256i below,
                                                  __m128i covers) {
  const auto beyond = static_cast<uint32_t>(_mm256_movemask_pd(_mm256_castsi256_pd(
      _mm256_cmpgt_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(squares)), below))));
  const auto usedUp = static_cast<uint32_t>(
      _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(_mm_set1_epi32(1), covers))));
  return beyond | usedUp;
}

// The shape of a reveal's columns for the run finding.
struct Avx2Rows {
  std::size_t rows;
  std::size_t whole;  // steps of four
  // The covers of the last one to three rows are read through a mask (the rows after them
  // may lie beyond the layer).
  __m128i lastCovers;
  uint64_t inRows;
};

DEPOSITS_TERRAIN_AVX2 inline Avx2Rows MakeRows(std::size_t rows) {
  const auto left = static_cast<int32_t>(rows % 4);
  return Avx2Rows{rows, rows / 4, _mm_cmpgt_epi32(_mm_set1_epi32(left), _mm_setr_epi32(0, 1, 2, 3)),
                  rows == 64 ? ~uint64_t{0} : (uint64_t{1} << rows) - 1};
}

// A column's rows as a bit mask (a bit for each row beyond the reach or used up), four rows a
// step; the run lies between the lowest and the highest clear bit: first | last << 16.
DEPOSITS_TERRAIN_AVX2 inline uint32_t RunOf(const Avx2Rows& shape, const int64_t* rowSquares,
                                            int64_t limit, const FixedQ16* covers) {
  const int* const cover = reinterpret_cast<const int*>(covers);
  // Squares from limit on are beyond reach: above limit - 1.
  const __m256i below = _mm256_set1_epi64x(limit - 1);
  uint64_t skipped = 0;
  for (std::size_t g = 0; g < shape.whole; ++g) {
    skipped |= SkippedRows(rowSquares + 4 * g, below,
                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(cover + 4 * g)))
               << (4 * g);
  }
  if (4 * shape.whole < shape.rows) {
    skipped |= SkippedRows(rowSquares + 4 * shape.whole, below,
                           _mm_maskload_epi32(cover + 4 * shape.whole, shape.lastCovers))
               << (4 * shape.whole);
  }
  const uint64_t within = ~skipped & shape.inRows;
  const auto first = static_cast<uint32_t>(std::countr_zero(within));
  const auto last = static_cast<uint32_t>(64 - std::countl_zero(within));
  return limit > 0 ? first | last << 16 : 0;
}

DEPOSITS_TERRAIN_AVX2 void FindRunsAvx2(const int64_t* rowSquares, std::size_t rows,
                                        const int64_t* xSquares, std::size_t count,
                                        int64_t skipFrom, const FixedQ16* covers,
                                        std::size_t coverStride, uint32_t* runs) {
  const Avx2Rows shape = MakeRows(rows);
  for (std::size_t i = 0; i < count; ++i) {
    runs[i] = RunOf(shape, rowSquares, skipFrom - xSquares[i], covers + i * coverStride);
  }
}

// The single-precision estimate of a reveal's wears (EightEstimated): its constants, for roots
// below `rootBelow`.
struct FloatEstimate {
  __m256 low;         // inv / 2^16 x (1 - 2^-20)
  __m256 lowOffset;   // -6 inv / 2^16
  __m256 high;        // inv / 2^16 x (1 + 2^-19)
  __m256 highOffset;  // 3 inv / 2^16
  __m256 strength16;  // strength / 2^16
  __m256 most;        // strength + 2^-9
  __m256 least;       // strength - 2^-9
  __m256 rootBelow;
  int32_t inv;
  int32_t strength;
};

// Whether the single-precision bounds hold: a wear that falls with the distance, every m = r inv
// / 2^16 (r below 2^31 + 2^12) within 32 bits and every wear (2^16 - m) strength / 2^16, for m
// from -6 inv / 2^16 - 1 up to 2^16 (where it reaches 0: m is taken no higher), within 2^13, so
// that 2^-9 covers a float's rounding of it and strength +- 2^-9 is exact. With a strength below
// 2^13, neither the wear's steps nor its value wrap.
DEPOSITS_TERRAIN_AVX2 bool FloatEstimateHolds(FixedQ16 inv, FixedQ16 strength, int rootBits,
                                              FloatEstimate& out) {
  if (inv.raw < 0 || strength.raw <= 0 || strength.raw >= (1 << 13) || rootBits > 30) {
    return false;
  }
  constexpr int64_t kRootMost = (int64_t{1} << 31) + (int64_t{1} << 12);
  if (((kRootMost * inv.raw) >> 16) + 1 > INT32_MAX) return false;
  const int64_t mLeast = ((6 * int64_t{inv.raw}) >> 16) + 2;
  if ((FixedQ16::One.raw + mLeast) * strength.raw > (int64_t{1} << 29)) return false;
  // Scalings by powers of two, exact (as std::ldexp gives them, without its call per reveal).
  const float inv16 = static_cast<float>(inv.raw) * 0x1p-16f;
  out.low = _mm256_set1_ps(inv16 * (1.0f - 0x1p-20f));
  out.lowOffset = _mm256_set1_ps(-6.0f * inv16);
  out.high = _mm256_set1_ps(inv16 * (1.0f + 0x1p-19f));
  out.highOffset = _mm256_set1_ps(3.0f * inv16);
  out.strength16 = _mm256_set1_ps(static_cast<float>(strength.raw) * 0x1p-16f);
  out.most = _mm256_set1_ps(static_cast<float>(strength.raw) + 0x1p-9f);
  out.least = _mm256_set1_ps(static_cast<float>(strength.raw) - 0x1p-9f);
  out.rootBelow = _mm256_set1_ps(static_cast<float>(int64_t{1} << rootBits));
  out.inv = inv.raw;
  out.strength = strength.raw;
  return true;
}

// How a step of eight rows reads and writes its covers: all eight; the lanes of a mask, the
// others read as used up and written back as they were (all eight lie within the layer); or the
// lanes of a mask only.
enum class Lanes { kAll, kWithin, kMasked };

// Eight rows from j on (their covers as `L` reads them), each wear bracketed from a single-
// precision root: the rows whose bracket holds more than one wear, or whose root is not below
// rootBelow, keep their cover and come back as a bit each (row j + k at bit k), for the exact
// root. Floating point only estimates here; every wear is decided exactly.
//
// Why the bracket holds (u = 2^-23, a float's largest relative rounding in any rounding mode):
// the squares x and y are rounded once each, their sum once and its root once, so s lies within
// s x 2^-21 of sqrt(x + y). The narrowed root r lies within [isqrt - 4, isqrt + isqrt / 2^20 + 1]
// (kRootBelow), so s (1 - 2^-21) - 5 < r < s (1 + 2^-20 + 2^-21) + 1. The constants and products
// below are rounded twice more, within the 2^-21 the factors 1 - 2^-20 and 1 + 2^-19 leave, and
// the offsets -6 and 3 leave a raw unit more, so m = floor(r inv / 2^16) (r inv / 2^16 is exact)
// lies between mLow and mHigh. The wear floor((2^16 - m) strength / 2^16) falls with m. Each
// end's value is computed with one rounding of at most 2^-10 (below 2^13), and the 2^-9 added
// and taken away moves it outward past that. Where both ends floor alike, or the larger floors
// below one raw unit (nothing is worn), that is the wear.
template <Lanes L>
DEPOSITS_TERRAIN_AVX2 inline uint32_t EightEstimated(const FloatEstimate& e, FixedQ16* cover,
                                                     const float* rowSquares, __m256 xSquare,
                                                     std::size_t j, __m256i lanes) {
  int* const at = reinterpret_cast<int*>(cover + j);
  const __m256i read = L == Lanes::kMasked ? _mm256_maskload_epi32(at, lanes)
                                           : _mm256_loadu_si256(reinterpret_cast<__m256i*>(at));
  const __m256i cur = L == Lanes::kWithin ? _mm256_and_si256(read, lanes) : read;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i positive = _mm256_cmpgt_epi32(cur, zero);
  // Eight used-up covers stay as they are (a sweep passes over many already revealed).
  if (_mm256_testz_si256(positive, positive)) return 0;
  const __m256 squares = _mm256_loadu_ps(rowSquares + j);
  const __m256 s = _mm256_sqrt_ps(_mm256_add_ps(xSquare, squares));
  // From m = 2^16 on nothing is worn, so the ends are taken no higher (see FloatEstimateHolds).
  const __m256 stop = _mm256_set1_ps(65536.0f);
  const __m256 mLow = _mm256_min_ps(_mm256_floor_ps(_mm256_fmadd_ps(s, e.low, e.lowOffset)), stop);
  const __m256 mHigh =
      _mm256_min_ps(_mm256_floor_ps(_mm256_fmadd_ps(s, e.high, e.highOffset)), stop);
  const __m256 most = _mm256_floor_ps(_mm256_fnmadd_ps(mLow, e.strength16, e.most));
  const __m256 least = _mm256_floor_ps(_mm256_fnmadd_ps(mHigh, e.strength16, e.least));
  const __m256 unsure =
      _mm256_or_ps(_mm256_and_ps(_mm256_cmp_ps(most, least, _CMP_NEQ_UQ),
                                 _mm256_cmp_ps(most, _mm256_set1_ps(1.0f), _CMP_GE_OQ)),
                   _mm256_cmp_ps(s, e.rootBelow, _CMP_GE_OQ));
  const __m256i v = _mm256_cvttps_epi32(least);
  // The unsure rows keep their cover for the exact wear below.
  const __m256i wears = _mm256_andnot_si256(
      _mm256_castps_si256(unsure), _mm256_and_si256(positive, _mm256_cmpgt_epi32(v, zero)));
  const __m256i after = _mm256_sub_epi32(cur, _mm256_and_si256(v, wears));
  if constexpr (L == Lanes::kMasked) {
    _mm256_maskstore_epi32(at, lanes, after);
  } else {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(at),
                        L == Lanes::kWithin ? _mm256_blendv_epi8(read, after, lanes) : after);
  }
  return static_cast<uint32_t>(
      _mm256_movemask_ps(_mm256_and_ps(unsure, _mm256_castsi256_ps(positive))));
}

// A column's rows through the estimate; `within`: the rows up to the next multiple of eight lie
// within the layer, and rowSquares can be read up to it. Returns the rows the estimate leaves to
// the exact root, a bit each (a column has at most 64 rows).
DEPOSITS_TERRAIN_AVX2 inline uint64_t WearColumnFloat(const FloatEstimate& e, FixedQ16* cover,
                                                      const float* rowSquares, std::size_t rows,
                                                      bool within, float xSquareF) {
  const __m256 xSquare = _mm256_set1_ps(xSquareF);
  uint64_t unsure = 0;
  std::size_t j = 0;
  for (; j + 8 <= rows; j += 8) {
    unsure |= uint64_t{EightEstimated<Lanes::kAll>(e, cover, rowSquares, xSquare, j, __m256i{})}
              << j;
  }
  if (j < rows) {
    const __m256i lanes = _mm256_cmpgt_epi32(_mm256_set1_epi32(static_cast<int32_t>(rows - j)),
                                             _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const uint32_t last =
        within ? EightEstimated<Lanes::kWithin>(e, cover, rowSquares, xSquare, j, lanes)
               : EightEstimated<Lanes::kMasked>(e, cover, rowSquares, xSquare, j, lanes);
    unsure |= uint64_t{last} << j;
  }
  return unsure;
}

// Each column in turn and each quarter in turn, but for those whose x square alone reaches
// SkipFrom: the whole column through the estimate, or its run through the exact kernel.
template <bool Estimate>
DEPOSITS_TERRAIN_AVX2 inline void WearEachColumn(const RevealColumns& reveal, Avx2Column& c,
                                                 const FloatEstimate& e, const float* squares) {
  const Avx2Rows shape = MakeRows(reveal.Rows);
  const bool within = reveal.Readable >= (reveal.Rows + 7) / 8 * 8;
  // The rows the estimate leaves are worn from their exact roots once 64 columns hold some, and
  // after the last column. Each row is worn once per reveal, so the order changes nothing, and
  // the steps call nothing: their constants stay in registers and no branch waits on a step's
  // result (which rows are left has no pattern a branch could learn).
  struct Unsure {
    uint64_t Rows;
    FixedQ16* Cover;
    const int64_t* Squares;
    int64_t X;
  };
  std::array<Unsure, 64> unsure;
  std::size_t unsureCount = 0;
  const auto wearUnsure = [&] {
    for (std::size_t n = 0; n < unsureCount; ++n) {
      uint64_t rows = unsure[n].Rows;
      FixedQ16* const cover = unsure[n].Cover;
      while (rows != 0) {
        const auto k = static_cast<std::size_t>(std::countr_zero(rows));
        rows &= rows - 1;
        const int32_t wear = WearAt(SquareRootQ16(static_cast<uint64_t>(unsure[n].X) +
                                                  static_cast<uint64_t>(unsure[n].Squares[k])),
                                    e.inv, e.strength);
        if (wear >= 1) cover[k].raw = WrapSub32(cover[k].raw, wear);
      }
    }
    unsureCount = 0;
  };
  for (std::size_t i = 0; i < reveal.Columns; ++i) {
    for (std::size_t q = 0; q < 4; ++q) {
      const int64_t x = reveal.XSquares[q * reveal.Columns + i];
      if (x >= reveal.SkipFrom) continue;
      const int64_t* const rowSquares = reveal.YSquares + q * reveal.Rows;
      FixedQ16* const cover = reveal.Covers[q] + i * reveal.Stride;
      if constexpr (Estimate) {
        const uint64_t left = WearColumnFloat(e, cover, squares + q * reveal.Rows, reveal.Rows,
                                              within, static_cast<float>(x));
        unsure[unsureCount] = Unsure{left, cover, rowSquares, x};
        unsureCount += left != 0 ? 1 : 0;
        if (unsureCount == unsure.size()) wearUnsure();
      } else {
        const uint32_t run = RunOf(shape, rowSquares, reveal.SkipFrom - x, cover);
        std::size_t first = run & 0xFFFFu;
        std::size_t last = run >> 16;
        if (first >= last) continue;
        WidenToSteps(first, last, reveal.Rows);
        WearColumnWith<false>(c, cover + first, rowSquares + first, last - first, x, nullptr);
      }
    }
  }
  wearUnsure();
}

DEPOSITS_TERRAIN_AVX2 void WearRevealAvx2(const RevealColumns& reveal, FixedQ16 inv,
                                          FixedQ16 strength) {
  Avx2Column c = MakeColumn(inv, strength);
  // Through the estimate the whole columns are worn, without finding their runs: a row costs
  // less than finding it did (and leaving out the steps beyond the reach cost more in branches
  // than it saved). Roots of squares below SkipFrom are below 2^ceil(b / 2) for its bit width b;
  // the estimate takes roots up to twice that (the reveal's corners, at sqrt(2) times its
  // radius), the exact root any beyond.
  FloatEstimate e;
  const int rootBits = (std::bit_width(static_cast<uint64_t>(reveal.SkipFrom)) + 1) / 2 + 1;
  if (FloatEstimateHolds(inv, strength, rootBits, e)) {
    // (Eight more, which the last step of the last quarter may read.)
    std::array<float, 4 * kMaxRunRows + 8> squares;
    std::fill_n(squares.begin() + static_cast<std::ptrdiff_t>(4 * reveal.Rows), 8, 0.0f);
    for (std::size_t k = 0; k < 4 * reveal.Rows; ++k) {
      squares[k] = static_cast<float>(reveal.YSquares[k]);
    }
    WearEachColumn<true>(reveal, c, e, squares.data());
    return;
  }
  WearEachColumn<false>(reveal, c, e, nullptr);
}

// Four offsets a step: their absolute values as unsigned 32-bit lanes (INT32_MIN's is 2^31),
// widened and squared by vpmuludq, the largest kept as the largest absolute value. The last
// step ends at the last sample (it may repeat some of the one before: the same values).
DEPOSITS_TERRAIN_AVX2 inline __m128i OffsetSquaresStep(const FixedQ16* samples, __m128i c,
                                                       int64_t* squares, int64_t* copy,
                                                       std::size_t i, __m128i most) {
  const __m128i d = _mm_abs_epi32(
      _mm_sub_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i)), c));
  const __m256i wide = _mm256_cvtepu32_epi64(d);
  const __m256i square = _mm256_mul_epu32(wide, wide);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(squares + i), square);
  if (copy != nullptr) _mm256_storeu_si256(reinterpret_cast<__m256i*>(copy + i), square);
  return _mm_max_epu32(most, d);
}

DEPOSITS_TERRAIN_AVX2 int64_t OffsetSquaresAvx2(const FixedQ16* samples, std::size_t count,
                                                FixedQ16 centre, int64_t* squares, int64_t* copy) {
  if (count < 4) return OffsetSquaresPortable(samples, count, centre, squares, copy);
  const __m128i c = _mm_set1_epi32(centre.raw);
  __m128i most = _mm_setzero_si128();
  for (std::size_t i = 0; i + 4 < count; i += 4) {
    most = OffsetSquaresStep(samples, c, squares, copy, i, most);
  }
  most = OffsetSquaresStep(samples, c, squares, copy, count - 4, most);
  most = _mm_max_epu32(most, _mm_shuffle_epi32(most, 0x4E));
  most = _mm_max_epu32(most, _mm_shuffle_epi32(most, 0xB1));
  const auto largest = static_cast<uint32_t>(_mm_cvtsi128_si32(most));
  return static_cast<int64_t>(uint64_t{largest} * largest);
}

DEPOSITS_TERRAIN_AVX2 void WearColumnAvx2Any(FixedQ16* cover, const int64_t* rowSquares,
                                             std::size_t rows, int64_t x, FixedQ16 inv,
                                             FixedQ16 strength, std::vector<int32_t>* usedUp) {
  if (usedUp != nullptr) {
    WearColumnAvx2<true>(cover, rowSquares, rows, x, inv, strength, usedUp);
  } else {
    WearColumnAvx2<false>(cover, rowSquares, rows, x, inv, strength, usedUp);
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
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && lzcnt
             ? &WearColumnAvx2Any
             : nullptr;
}

#undef DEPOSITS_TERRAIN_AVX2

#else

WearColumnFunction WearColumnVector() { return nullptr; }

#endif

void WearColumnsPortable(const ColumnRun* runs, std::size_t count, FixedQ16 inv,
                         FixedQ16 strength) {
  uint64_t largest = 0;
  for (std::size_t k = 0; k < count; ++k) {
    largest = std::max(largest, LargestAtTheEnds(runs[k].RowSquares, runs[k].Rows, runs[k].X));
  }
  Bracket bracket;
  if (Bracket::For(largest, inv, strength, bracket)) {
    for (std::size_t k = 0; k < count; ++k) {
      WearColumnWith<false>(bracket, runs[k].Cover, runs[k].RowSquares, runs[k].Rows, runs[k].X,
                            nullptr);
    }
  } else {
    for (std::size_t k = 0; k < count; ++k) {
      WearColumnWith<false>(ExactWear{inv.raw, strength.raw}, runs[k].Cover, runs[k].RowSquares,
                            runs[k].Rows, runs[k].X, nullptr);
    }
  }
}

void FindRunsPortable(const int64_t* rowSquares, std::size_t rows, const int64_t* xSquares,
                      std::size_t count, int64_t skipFrom, const FixedQ16* covers,
                      std::size_t coverStride, uint32_t* runs) {
  for (std::size_t i = 0; i < count; ++i) {
    const int64_t limit = skipFrom - xSquares[i];
    const FixedQ16* const cover = covers + i * coverStride;
    const auto skipped = [&](std::size_t j) { return rowSquares[j] >= limit || cover[j].raw <= 0; };
    std::size_t first = 0;
    std::size_t last = rows;
    while (first < last && skipped(first)) ++first;
    while (last > first && skipped(last - 1)) --last;
    runs[i] = static_cast<uint32_t>(first | last << 16);
  }
}

void WearRevealPortable(const RevealColumns& reveal, FixedQ16 inv, FixedQ16 strength) {
  for (std::size_t i = 0; i < reveal.Columns; ++i) {
    for (std::size_t q = 0; q < 4; ++q) {
      const int64_t x = reveal.XSquares[q * reveal.Columns + i];
      if (x >= reveal.SkipFrom) continue;
      const int64_t* const rowSquares = reveal.YSquares + q * reveal.Rows;
      FixedQ16* const cover = reveal.Covers[q] + i * reveal.Stride;
      uint32_t run = 0;
      FindRunsPortable(rowSquares, reveal.Rows, &x, 1, reveal.SkipFrom, cover, 0, &run);
      std::size_t first = run & 0xFFFFu;
      std::size_t last = run >> 16;
      if (first >= last) continue;
      WidenToSteps(first, last, reveal.Rows);
      WearColumnPortable(cover + first, rowSquares + first, last - first, x, inv, strength,
                         nullptr);
    }
  }
}

WearRevealFunction WearRevealBest() {
  static const WearRevealFunction best = [] {
#ifdef DEPOSITS_TERRAIN_WEAR_AVX2
    if (WearColumnVector() != nullptr) return static_cast<WearRevealFunction>(&WearRevealAvx2);
#endif
    return static_cast<WearRevealFunction>(&WearRevealPortable);
  }();
  return best;
}

FindRunsFunction FindRunsBest() {
  static const FindRunsFunction best = [] {
#ifdef DEPOSITS_TERRAIN_WEAR_AVX2
    if (WearColumnVector() != nullptr) return static_cast<FindRunsFunction>(&FindRunsAvx2);
#endif
    return static_cast<FindRunsFunction>(&FindRunsPortable);
  }();
  return best;
}

WearColumnsFunction WearColumnsBest() {
  static const WearColumnsFunction best = [] {
#ifdef DEPOSITS_TERRAIN_WEAR_AVX2
    if (WearColumnVector() != nullptr) return static_cast<WearColumnsFunction>(&WearColumnsAvx2);
#endif
    return static_cast<WearColumnsFunction>(&WearColumnsPortable);
  }();
  return best;
}

WearColumnFunction WearColumnBest() {
  static const WearColumnFunction best = [] {
    const WearColumnFunction vector = WearColumnVector();
    return vector != nullptr ? vector : &WearColumnPortable;
  }();
  return best;
}

int64_t OffsetSquaresPortable(const FixedQ16* samples, std::size_t count, FixedQ16 centre,
                              int64_t* squares, int64_t* copy) {
  uint32_t largest = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const uint32_t d = AbsoluteOffset(samples[i], centre);
    largest = std::max(largest, d);
    squares[i] = static_cast<int64_t>(uint64_t{d} * d);
    if (copy != nullptr) copy[i] = squares[i];
  }
  return static_cast<int64_t>(uint64_t{largest} * largest);
}

OffsetSquaresFunction OffsetSquaresBest() {
  static const OffsetSquaresFunction best = [] {
#ifdef DEPOSITS_TERRAIN_WEAR_AVX2
    if (WearColumnVector() != nullptr) {
      return static_cast<OffsetSquaresFunction>(&OffsetSquaresAvx2);
    }
#endif
    return static_cast<OffsetSquaresFunction>(&OffsetSquaresPortable);
  }();
  return best;
}

}  // namespace simulation::terrain_wear
