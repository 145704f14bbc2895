#include "simulation/level/link_flow_lanes.h"

#include <cstddef>
#include <type_traits>

#include "simulation/model/math_util.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define DEPOSITS_LINK_FLOW_AVX2 1
#endif

namespace simulation::link_flow_lanes {

// The vector form reads and writes an amount as one 16-byte pair, the first kind first.
static_assert(sizeof(ContentPair) == 16 && std::is_standard_layout_v<ContentPair>);
static_assert(offsetof(ContentPair, First) == 0 && offsetof(ContentPair, Second) == 8);

void EvenOutPortable(const Group* groups, std::size_t count, const Settings& settings) {
  for (std::size_t g = 0; g < count; ++g) {
    const Group& group = groups[g];
    for (std::size_t k = 0; k < kLanes; ++k) {
      const ContentPair from = *group.From[k];
      const ContentPair to = *group.To[k];
      const FixedQ16 dA = FixedQ16::Mul(from.First.ToQ16() - to.First.ToQ16(), FixedQ16::Half);
      const FixedQ16 dB = FixedQ16::Mul(from.Second.ToQ16() - to.Second.ToQ16(), FixedQ16::Half);
      if (dA.raw == 0 && dB.raw == 0) {
        *group.Link[k] = ContentPair::Zero;
        continue;
      }
      const FixedQ16 secondCap = FixedQ16::FromRaw(group.SecondCap[k]);
      const FixedQ16 tB = MathUtil::ClampFixed(dB, -secondCap, secondCap);
      const FixedQ16 limA = FixedQ16::FromRaw(group.FirstCap[k]) +
                            FixedQ16::Mul(settings.CarryFactor, FixedQ16::Abs(tB));
      const FixedQ16 tA = MathUtil::ClampFixed(dA, -limA, limA);
      const ContentPair moved(FixedQ32::FromQ16(tA), FixedQ32::FromQ16(tB));
      *group.To[k] = to + moved;
      ContentPair left = from - moved;
      if (left.First < settings.ResidualFirst) left.First = FixedQ32::Zero;
      if (left.Second < settings.ResidualSecond) left.Second = FixedQ32::Zero;
      *group.From[k] = left;
      *group.Link[k] = moved;
    }
  }
}

#ifdef DEPOSITS_LINK_FLOW_AVX2

namespace {

#define DEPOSITS_LINK_FLOW_TARGET __attribute__((target("avx2")))

// The four lanes' pairs as the first kinds (lanes 0..3) and the second kinds.
DEPOSITS_LINK_FLOW_TARGET inline void LoadPairs(ContentPair* const* at, __m256i& first,
                                                __m256i& second) {
  const auto load = [](const ContentPair* pair) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pair));
  };
  // (lane 0 | lane 2) and (lane 1 | lane 3), each lane as (first, second).
  const __m256i even = _mm256_inserti128_si256(_mm256_castsi128_si256(load(at[0])), load(at[2]), 1);
  const __m256i odd = _mm256_inserti128_si256(_mm256_castsi128_si256(load(at[1])), load(at[3]), 1);
  first = _mm256_unpacklo_epi64(even, odd);
  second = _mm256_unpackhi_epi64(even, odd);
}

DEPOSITS_LINK_FLOW_TARGET inline void StorePairs(ContentPair* const* at, __m256i first,
                                                 __m256i second) {
  const __m256i even = _mm256_unpacklo_epi64(first, second);
  const __m256i odd = _mm256_unpackhi_epi64(first, second);
  const auto store = [](ContentPair* pair, __m128i value) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pair), value);
  };
  store(at[0], _mm256_castsi256_si128(even));
  store(at[1], _mm256_castsi256_si128(odd));
  store(at[2], _mm256_extracti128_si256(even, 1));
  store(at[3], _mm256_extracti128_si256(odd, 1));
}

// A FixedQ16 held in the low half of each 64-bit lane, widened to FixedQ32: the low half
// sign-extended into the high one, then shifted up by 16.
DEPOSITS_LINK_FLOW_TARGET inline __m256i Widen(__m256i q16) {
  const __m256i signs = _mm256_shuffle_epi32(_mm256_srai_epi32(q16, 31), 0xA0);
  return _mm256_slli_epi64(_mm256_blend_epi32(q16, signs, 0xAA), 16);
}

// Each lane's FixedQ16 (low half) clamped to +-limit: Max(-limit, Min(v, limit)).
DEPOSITS_LINK_FLOW_TARGET inline __m256i Clamp(__m256i v, __m256i limit) {
  return _mm256_max_epi32(_mm256_sub_epi32(_mm256_setzero_si256(), limit),
                          _mm256_min_epi32(v, limit));
}

// Every quantity lives in a 64-bit lane: the amounts whole, the FixedQ16 values in its low
// half (the high half is not looked at until Widen replaces it).
DEPOSITS_LINK_FLOW_TARGET void EvenOutAvx2(const Group* groups, std::size_t count,
                                           const Settings& settings) {
  const __m256i carry = _mm256_set1_epi32(settings.CarryFactor.raw);
  const __m256i residualFirst = _mm256_set1_epi64x(settings.ResidualFirst.raw);
  const __m256i residualSecond = _mm256_set1_epi64x(settings.ResidualSecond.raw);
  const __m256i zero = _mm256_setzero_si256();
  for (std::size_t g = 0; g < count; ++g) {
    const Group& group = groups[g];
    __m256i fromFirst;
    __m256i fromSecond;
    __m256i toFirst;
    __m256i toSecond;
    LoadPairs(group.From, fromFirst, fromSecond);
    LoadPairs(group.To, toFirst, toSecond);
    // Half the differences of the FixedQ16 views (bits 16 to 47): FixedQ16::Mul by one half
    // is an arithmetic shift right by one.
    const __m256i dA = _mm256_srai_epi32(
        _mm256_sub_epi32(_mm256_srli_epi64(fromFirst, 16), _mm256_srli_epi64(toFirst, 16)), 1);
    const __m256i dB = _mm256_srai_epi32(
        _mm256_sub_epi32(_mm256_srli_epi64(fromSecond, 16), _mm256_srli_epi64(toSecond, 16)), 1);
    // All ones in the lanes where both halves are 0: they move nothing and clean nothing.
    const __m256i still =
        _mm256_shuffle_epi32(_mm256_cmpeq_epi32(_mm256_or_si256(dA, dB), zero), 0xA0);
    // A group with nothing to move (in a network that has evened out, most groups) leaves its
    // nodes unwritten: a later group that reads them then need not wait for the stores.
    if (_mm256_movemask_epi8(still) == -1) {
      StorePairs(group.Link, zero, zero);
      continue;
    }
    const __m256i secondCap =
        _mm256_cvtepi32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(group.SecondCap)));
    const __m256i firstCap =
        _mm256_cvtepi32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(group.FirstCap)));
    const __m256i tB = Clamp(dB, secondCap);
    // CarryFactor x |tB| as FixedQ16::Mul: bits 16 to 47 of the 64-bit product.
    const __m256i carried = _mm256_srli_epi64(_mm256_mul_epi32(_mm256_abs_epi32(tB), carry), 16);
    const __m256i tA = Clamp(dA, _mm256_add_epi32(firstCap, carried));
    const __m256i movedFirst = _mm256_andnot_si256(still, Widen(tA));
    const __m256i movedSecond = _mm256_andnot_si256(still, Widen(tB));
    StorePairs(group.To, _mm256_add_epi64(toFirst, movedFirst),
               _mm256_add_epi64(toSecond, movedSecond));
    const __m256i leftFirst = _mm256_sub_epi64(fromFirst, movedFirst);
    const __m256i leftSecond = _mm256_sub_epi64(fromSecond, movedSecond);
    const __m256i cleanFirst =
        _mm256_andnot_si256(still, _mm256_cmpgt_epi64(residualFirst, leftFirst));
    const __m256i cleanSecond =
        _mm256_andnot_si256(still, _mm256_cmpgt_epi64(residualSecond, leftSecond));
    StorePairs(group.From, _mm256_andnot_si256(cleanFirst, leftFirst),
               _mm256_andnot_si256(cleanSecond, leftSecond));
    StorePairs(group.Link, movedFirst, movedSecond);
  }
}

#undef DEPOSITS_LINK_FLOW_TARGET

}  // namespace

EvenOutFunction EvenOutVector() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") ? &EvenOutAvx2 : nullptr;
}

#else

EvenOutFunction EvenOutVector() { return nullptr; }

#endif

}  // namespace simulation::link_flow_lanes
