#include "simulation/model/circle_wear.h"

#include <algorithm>
#include <cstdint>

#include "simulation/core/wrapping.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define DEPOSITS_CIRCLE_WEAR_AVX2 1
#endif

namespace simulation::circle_wear {

namespace {

// The wear at a distance d: (1 - d x inv) x strength as FixedQ16::Mul computes it.
int32_t WearAt(int32_t d, int32_t inv, int32_t strength) {
  const int32_t m = Wrap32(Sar64(int64_t{d} * inv, 16));
  return Wrap32(Sar64(int64_t{WrapSub32(FixedQ16::One.raw, m)} * strength, 16));
}

}  // namespace

std::size_t WearListPortable(FixedQ16* cover, const int32_t* distances, const uint32_t* offsets,
                             std::size_t count, FixedQ16 inv, FixedQ16 strength) {
  std::size_t usedUp = 0;
  for (std::size_t i = 0; i < count; ++i) {
    FixedQ16& at = cover[offsets[i]];
    const int32_t cur = at.raw;
    const int32_t v = WearAt(distances[i], inv.raw, strength.raw);
    const bool wears = (cur > 0) & (v > 0);
    const int32_t left = WrapSub32(cur, wears ? v : 0);
    at.raw = left;
    usedUp += left <= 0 ? 1 : 0;
  }
  return usedUp;
}

#ifdef DEPOSITS_CIRCLE_WEAR_AVX2

namespace {

#define DEPOSITS_CIRCLE_AVX2 __attribute__((target("avx2")))

// Bits 16 to 47 of the 64-bit products a x b of eight 32-bit lanes (b the same in every lane):
// Wrap32(Sar64(a x b, 16)) in each. The even lanes multiply in place, the odd ones shifted
// down; the odd results shifted up land in their own lanes.
DEPOSITS_CIRCLE_AVX2 inline __m256i MulQ16(__m256i a, __m256i b) {
  const __m256i even = _mm256_srli_epi64(_mm256_mul_epi32(a, b), 16);
  const __m256i odd = _mm256_slli_epi64(_mm256_mul_epi32(_mm256_srli_epi64(a, 32), b), 16);
  return _mm256_blend_epi32(even, odd, 0xAA);
}

// The low 32 bits of the products a x b, shifted right by 16 as unsigned values: Wrap32(Sar64(a
// x b, 16)) where the product lies in [0, 2^32).
DEPOSITS_CIRCLE_AVX2 inline __m256i MulQ16Narrow(__m256i a, __m256i b) {
  return _mm256_srli_epi32(_mm256_mullo_epi32(a, b), 16);
}

// The covers, distances and offsets never overlap: without __restrict every store to a cover
// would reload the offsets after it.
//
// Narrow: every product d x inv and (1 - m) x strength of the steps lies in [0, 2^32), so that
// their low 32 bits give them.
template <bool Narrow>
DEPOSITS_CIRCLE_AVX2 std::size_t WearListSteps(FixedQ16* __restrict cover,
                                               const int32_t* __restrict distances,
                                               const uint32_t* __restrict offsets,
                                               std::size_t count, FixedQ16 inv, FixedQ16 strength) {
  const __m256i invs = _mm256_set1_epi32(inv.raw);
  const __m256i strengths = _mm256_set1_epi32(strength.raw);
  const __m256i one = _mm256_set1_epi32(FixedQ16::One.raw);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i units = _mm256_set1_epi32(1);
  __m256i usedUp = zero;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(distances + i));
    // Eight scalar loads cost less than a gather here, and so do stores from the lanes
    // against a round trip through memory.
    const uint32_t* const at = offsets + i;
    const __m256i cur =
        _mm256_setr_epi32(cover[at[0]].raw, cover[at[1]].raw, cover[at[2]].raw, cover[at[3]].raw,
                          cover[at[4]].raw, cover[at[5]].raw, cover[at[6]].raw, cover[at[7]].raw);
    const __m256i v = Narrow ? MulQ16Narrow(_mm256_sub_epi32(one, MulQ16Narrow(d, invs)), strengths)
                             : MulQ16(_mm256_sub_epi32(one, MulQ16(d, invs)), strengths);
    const __m256i wears =
        _mm256_and_si256(_mm256_cmpgt_epi32(cur, zero), _mm256_cmpgt_epi32(v, zero));
    const __m256i left = _mm256_sub_epi32(cur, _mm256_and_si256(v, wears));
    // Each lane counts its own used-up covers (a true comparison is -1).
    usedUp = _mm256_sub_epi32(usedUp, _mm256_cmpgt_epi32(units, left));
    const __m128i low = _mm256_castsi256_si128(left);
    const __m128i high = _mm256_extracti128_si256(left, 1);
    cover[at[0]].raw = _mm_cvtsi128_si32(low);
    cover[at[1]].raw = _mm_extract_epi32(low, 1);
    cover[at[2]].raw = _mm_extract_epi32(low, 2);
    cover[at[3]].raw = _mm_extract_epi32(low, 3);
    cover[at[4]].raw = _mm_cvtsi128_si32(high);
    cover[at[5]].raw = _mm_extract_epi32(high, 1);
    cover[at[6]].raw = _mm_extract_epi32(high, 2);
    cover[at[7]].raw = _mm_extract_epi32(high, 3);
  }
  alignas(32) uint32_t lanes[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(lanes), usedUp);
  std::size_t total = 0;
  for (const uint32_t lane : lanes) total += lane;
  return total + WearListPortable(cover, distances + i, offsets + i, count - i, inv, strength);
}

DEPOSITS_CIRCLE_AVX2 std::size_t WearListAvx2(FixedQ16* cover, const int32_t* distances,
                                              const uint32_t* offsets, std::size_t count,
                                              FixedQ16 inv, FixedQ16 strength) {
  // A circle's distances are those its wear reaches, where d x inv lies below 2^32 (the wear is
  // at least one raw unit only while m = d x inv / 2^16 is below 1.0): the steps take both
  // products in 32 bits when every distance of theirs (the steps' alone: the rows after them take
  // the portable form) lies in [0, near] and the strength from 1 to 65535 raw units, so that
  // (1 - m) x strength stays below 2^32 too. One pass over the distances decides.
  if (inv.raw >= 0 && strength.raw > 0 && strength.raw < FixedQ16::One.raw) {
    const uint32_t near =
        inv.raw > 0 ? std::min<uint32_t>(UINT32_MAX / static_cast<uint32_t>(inv.raw), INT32_MAX)
                    : INT32_MAX;
    // Unsigned: a negative distance is not near.
    __m256i farthest = _mm256_setzero_si256();
    for (std::size_t i = 0; i + 8 <= count; i += 8) {
      farthest = _mm256_max_epu32(
          farthest, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(distances + i)));
    }
    const __m256i nears = _mm256_set1_epi32(static_cast<int32_t>(near));
    const __m256i beyond = _mm256_xor_si256(_mm256_max_epu32(farthest, nears), nears);
    if (_mm256_testz_si256(beyond, beyond)) {
      return WearListSteps<true>(cover, distances, offsets, count, inv, strength);
    }
  }
  return WearListSteps<false>(cover, distances, offsets, count, inv, strength);
}

}  // namespace

WearListFunction WearListVector() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? &WearListAvx2 : nullptr;
}

#undef DEPOSITS_CIRCLE_AVX2

#else

WearListFunction WearListVector() { return nullptr; }

#endif

WearListFunction WearListBest() {
  static const WearListFunction best = [] {
    const WearListFunction vector = WearListVector();
    return vector != nullptr ? vector : &WearListPortable;
  }();
  return best;
}

}  // namespace simulation::circle_wear
