#include "simulation/level/link_flow_lanes.h"

#include <cstddef>
#include <cstdint>
#include <limits>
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
      const FixedQ16 secondCap = FixedQ16::FromRaw(static_cast<int32_t>(group.Cap[k].Second));
      const FixedQ16 tB = MathUtil::ClampFixed(dB, -secondCap, secondCap);
      const FixedQ16 limA = FixedQ16::FromRaw(static_cast<int32_t>(group.Cap[k].First)) +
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

// Two lanes' amounts as they lie in memory, in one register: (first, second) of lane `at[0]`,
// then of lane `at[1]`. Every quantity below keeps this layout, one 64-bit slot per kind of
// each lane, so that amounts go in and out without being taken apart by kind.
DEPOSITS_LINK_FLOW_TARGET inline __m256i LoadTwo(ContentPair* const* at) {
  return _mm256_inserti128_si256(
      _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(at[0]))),
      _mm_loadu_si128(reinterpret_cast<const __m128i*>(at[1])), 1);
}

DEPOSITS_LINK_FLOW_TARGET inline void StoreTwo(ContentPair* const* at, __m256i value) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at[0]), _mm256_castsi256_si128(value));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at[1]), _mm256_extracti128_si256(value, 1));
}

// Each slot's FixedQ16 (low half) clamped to +-limit: Max(-limit, Min(v, limit)).
DEPOSITS_LINK_FLOW_TARGET inline __m256i Clamp(__m256i v, __m256i limit) {
  return _mm256_max_epi32(_mm256_sub_epi32(_mm256_setzero_si256(), limit),
                          _mm256_min_epi32(v, limit));
}

// What one half of a group computes, for lanes `first` and `first + 1`. Each group's results
// feed the next group's amounts, so the work from the loads to the stores is kept short; what
// the masks need is found beside it.
struct Half {
  __m256i from;
  __m256i to;
  // Half the differences of the FixedQ16 views, in the low half of each slot.
  __m256i d;
  // All ones over both slots of a lane whose two halves are 0: it moves nothing and cleans
  // nothing.
  __m256i still;
  // Each lane's (first cap, second cap).
  __m256i caps;
  // d clamped to +-caps: (tA before the carry, tB).
  __m256i clamped;
};

DEPOSITS_LINK_FLOW_TARGET inline Half Differences(const Group& group, std::size_t first) {
  Half h;
  h.from = LoadTwo(group.From + first);
  h.to = LoadTwo(group.To + first);
  // The FixedQ16 views are bits 16 to 47; FixedQ16::Mul by one half is an arithmetic shift
  // right by one.
  h.d = _mm256_srai_epi32(
      _mm256_sub_epi32(_mm256_srli_epi64(h.from, 16), _mm256_srli_epi64(h.to, 16)), 1);
  // (dA, dB, dB, dA) in each lane's four dwords: both of its 64-bit slots are 0 when both are.
  h.still = _mm256_cmpeq_epi64(_mm256_shuffle_epi32(h.d, _MM_SHUFFLE(0, 2, 2, 0)),
                               _mm256_setzero_si256());
  h.caps = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(group.Cap + first));
  h.clamped = Clamp(h.d, h.caps);
  return h;
}

// The clamp with the carry: CarryFactor x |tB| as FixedQ16::Mul is bits 16 to 47 of the
// product in the second kind's slot; a byte shift by 10 takes them to the low half of the
// first kind's slot and leaves 0 in the second's. The limits are then (limA, second cap), and
// the clamp gives (tA, tB).
DEPOSITS_LINK_FLOW_TARGET inline __m256i Carried(const Half& h, __m256i carry) {
  const __m256i carried =
      _mm256_bsrli_epi128(_mm256_mul_epi32(_mm256_abs_epi32(h.clamped), carry), 10);
  return Clamp(h.d, _mm256_add_epi32(h.caps, carried));
}

// Moves (tA, tB) in `t`.
DEPOSITS_LINK_FLOW_TARGET inline void Move(const Group& group, std::size_t first, const Half& h,
                                           __m256i t, __m256i residual) {
  // Widened to FixedQ32: the low half sign-extended, times 2^16 (0 in a still lane).
  const __m256i moved =
      _mm256_mul_epi32(t, _mm256_andnot_si256(h.still, _mm256_set1_epi64x(int64_t{1} << 16)));
  StoreTwo(group.To + first, _mm256_add_epi64(h.to, moved));
  // A still lane is compared with the lowest residual: it is never emptied.
  const __m256i lowest = _mm256_set1_epi64x(std::numeric_limits<int64_t>::min());
  const __m256i left = _mm256_sub_epi64(h.from, moved);
  const __m256i clean = _mm256_cmpgt_epi64(_mm256_blendv_epi8(residual, lowest, h.still), left);
  StoreTwo(group.From + first, _mm256_andnot_si256(clean, left));
  StoreTwo(group.Link + first, moved);
}

DEPOSITS_LINK_FLOW_TARGET void EvenOutAvx2(const Group* groups, std::size_t count,
                                           const Settings& settings) {
  static_assert(kLanes == 4 && sizeof(Group::Caps) == 16);
  const __m256i carry = _mm256_set1_epi32(settings.CarryFactor.raw);
  const __m256i residual =
      _mm256_setr_epi64x(settings.ResidualFirst.raw, settings.ResidualSecond.raw,
                         settings.ResidualFirst.raw, settings.ResidualSecond.raw);
  // The low halves of the second kinds' slots.
  const __m256i tB = _mm256_setr_epi32(0, 0, -1, 0, 0, 0, -1, 0);
  const __m256i zero = _mm256_setzero_si256();
  for (std::size_t g = 0; g < count; ++g) {
    const Group& group = groups[g];
    const Half low = Differences(group, 0);
    const Half high = Differences(group, 2);
    // A group with nothing to move (in a network that has evened out, most groups) leaves its
    // nodes unwritten: a later group that reads them then need not wait for the stores.
    if (_mm256_movemask_epi8(_mm256_and_si256(low.still, high.still)) == -1) {
      StoreTwo(group.Link, zero);
      StoreTwo(group.Link + 2, zero);
      continue;
    }
    // With every tB 0 (no second kind moves: most groups of most networks) the carry is 0 and
    // the first clamp is the last.
    if (_mm256_testz_si256(_mm256_or_si256(low.clamped, high.clamped), tB)) {
      Move(group, 0, low, low.clamped, residual);
      Move(group, 2, high, high.clamped, residual);
    } else {
      Move(group, 0, low, Carried(low, carry), residual);
      Move(group, 2, high, Carried(high, carry), residual);
    }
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
