#include "simulation/model/circle_wear.h"

#include <bit>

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

#define DEPOSITS_AVX2 __attribute__((target("avx2,popcnt")))

// Bits 16 to 47 of the 64-bit products a x b of eight 32-bit lanes (b the same in every lane):
// Wrap32(Sar64(a x b, 16)) in each. The even lanes multiply in place, the odd ones shifted
// down; the odd results shifted up land in their own lanes.
DEPOSITS_AVX2 inline __m256i MulQ16(__m256i a, __m256i b) {
  const __m256i even = _mm256_srli_epi64(_mm256_mul_epi32(a, b), 16);
  const __m256i odd = _mm256_slli_epi64(_mm256_mul_epi32(_mm256_srli_epi64(a, 32), b), 16);
  return _mm256_blend_epi32(even, odd, 0xAA);
}

DEPOSITS_AVX2 std::size_t WearListAvx2(FixedQ16* cover, const int32_t* distances,
                                       const uint32_t* offsets, std::size_t count, FixedQ16 inv,
                                       FixedQ16 strength) {
  const __m256i invs = _mm256_set1_epi32(inv.raw);
  const __m256i strengths = _mm256_set1_epi32(strength.raw);
  const __m256i one = _mm256_set1_epi32(FixedQ16::One.raw);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i units = _mm256_set1_epi32(1);
  int* const base = reinterpret_cast<int*>(cover);
  std::size_t usedUp = 0;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(distances + i));
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(offsets + i));
    // The offsets index a layer, far below 2^31: as signed indices they are the same.
    const __m256i cur = _mm256_i32gather_epi32(base, at, 4);
    const __m256i v = MulQ16(_mm256_sub_epi32(one, MulQ16(d, invs)), strengths);
    const __m256i wears =
        _mm256_and_si256(_mm256_cmpgt_epi32(cur, zero), _mm256_cmpgt_epi32(v, zero));
    const __m256i left = _mm256_sub_epi32(cur, _mm256_and_si256(v, wears));
    usedUp += static_cast<std::size_t>(std::popcount(static_cast<unsigned>(
        _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(units, left))))));
    alignas(32) int32_t lefts[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(lefts), left);
    for (std::size_t k = 0; k < 8; ++k) cover[offsets[i + k]].raw = lefts[k];
  }
  return usedUp + WearListPortable(cover, distances + i, offsets + i, count - i, inv, strength);
}

}  // namespace

WearListFunction WearListVector() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") ? &WearListAvx2
                                                                            : nullptr;
}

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
