#pragma once

// The reference of FixedQ16::Atan2: the plain form that every recorded level was played with,
// step by step (the reciprocal polynomial behind the Q30 division, then the arc-tangent
// polynomial, each Horner step in 32 bits, and a branch per octant). FixedQ16::Atan2 must give
// the same bits for every pair of arguments; its tests and tools/atan2_sweep compare the two.
// Only those include this header: library code never does, so it stays as it is when the
// library's form changes.

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "simulation/core/fixed_point_tables.h"
#include "simulation/core/wrapping.h"

namespace simulation::fixed_atan2_reference {

inline constexpr int32_t kQ30One = int32_t{1} << 30;
inline constexpr int32_t kHalfPiQ16 = 102943;  // pi/2 in Q16.16, truncated
inline constexpr int32_t kPiQ16 = 205887;      // pi in Q16.16

inline int32_t MulQ30(int32_t a, int32_t b) { return Wrap32(Sar64(int64_t{a} * b, 30)); }

// Segment a >> 27 (at most the last), t = c + ((t * a) >> 30) in 32 bits.
template <int32_t Segments, int32_t Coefficients>
int32_t Polynomial(const std::array<int32_t, Segments * Coefficients>& table, int32_t a) {
  const uint32_t segment =
      std::min(static_cast<uint32_t>(a) >> 27, static_cast<uint32_t>(Segments - 1));
  const int32_t* c = table.data() + segment * Coefficients;
  int32_t t = c[0];
  for (int32_t j = 1; j < Coefficients; ++j) t = WrapAdd32(c[j], MulQ30(t, a));
  return t;
}

// a / b in Q30 for 0 <= a <= b, b > 0.
inline int32_t DivQ30(int32_t a, int32_t b) {
  if (b <= 0) return 0;
  const int32_t n = std::countl_zero(static_cast<uint32_t>(b));
  const int32_t r =
      Polynomial<FixedPointTables::ReciprocalSegments, FixedPointTables::ReciprocalCoefficients>(
          FixedPointTables::Reciprocal, WrapSub32(WrapShl32(b, n - 1), kQ30One));
  return MulQ30(WrapShl32(a, n - 1), r);
}

// floor(atan(a / b) * 2^16) as the library computes it, for 0 <= a <= b, b > 0.
inline int32_t OctantQ16(int32_t a, int32_t b) {
  return Sar32(
      Polynomial<FixedPointTables::ArcTangentSegments, FixedPointTables::ArcTangentCoefficients>(
          FixedPointTables::ArcTangent, DivQ30(a, b)),
      14);
}

// FixedQ16::Atan2(y, x).raw of the raw arguments (0 for (0, 0), without the report).
inline int32_t Atan2(int32_t y, int32_t x) {
  if (x == 0) {
    if (y > 0) return kHalfPiQ16;
    if (y < 0) return -kHalfPiQ16;
    return 0;
  }
  uint32_t magX = x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x);
  uint32_t magY = y < 0 ? 0u - static_cast<uint32_t>(y) : static_cast<uint32_t>(y);
  if ((magX | magY) >> 31) {
    magX >>= 1;
    magY >>= 1;
  }
  const int32_t ax = static_cast<int32_t>(magX);
  const int32_t ay = static_cast<int32_t>(magY);
  const int32_t m = Sar32(x ^ y, 31);
  if (ax < ay) {
    const int32_t v = OctantQ16(ax, ay);
    return (y > 0 ? kHalfPiQ16 : -kHalfPiQ16) - (v ^ m);
  }
  const int32_t v = OctantQ16(ay, ax);
  const int32_t w = (v ^ m) - m;
  if (x > 0) return w;
  return y < 0 ? w - kPiQ16 : w + kPiQ16;
}

// Whether FixedQ16::Atan2's quick path decides (y, x), x != 0, without the arc-tangent table:
// for the checks' counts of the pairs each path served.
inline bool QuickPathDecides(int32_t y, int32_t x) {
  uint32_t magX = x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x);
  uint32_t magY = y < 0 ? 0u - static_cast<uint32_t>(y) : static_cast<uint32_t>(y);
  const uint32_t halve = (magX | magY) >> 31;
  magX >>= halve;
  magY >>= halve;
  const uint64_t q = (uint64_t{std::min(magX, magY)} << 30) / std::max(magX, magY);
  constexpr int kShift = FixedPointTables::ArcTangentEstimateShift;
  const int64_t e = FixedPointTables::ArcTangentEstimateAt(
      FixedPointTables::ArcTangentEstimate.data() +
          (q >> kShift) * FixedPointTables::ArcTangentEstimateCoefficients,
      static_cast<int64_t>(q & ((uint64_t{1} << kShift) - 1)));
  return FixedPointTables::ArcTangentEstimateDecides(e);
}

}  // namespace simulation::fixed_atan2_reference
