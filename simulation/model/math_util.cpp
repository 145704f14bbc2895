/*
 * Computes float interpolation, list extremes, averages, distances and float rounding. The two
 * fixed-point distances each take a squared distance from the header and then its root. The float
 * ones build on each other: the segment distance clamps a position on the segment, then measures a
 * point distance, which is the root of the squared one. No function keeps state, so the order of
 * calls does not matter.
 */
#include "simulation/model/math_util.h"

#include <cmath>
#include <cstddef>
#include <stdexcept>

namespace simulation {

namespace {

// The conversion of an already whole float; saturating, since the plain conversion of a value
// outside the int range is undefined.
int32_t WholeFloatToInt(float whole) {
  // NaN fails both range comparisons below, so without this line it would reach the cast, which is
  // undefined for it.
  if (std::isnan(whole)) return 0;
  // INT32_MAX has no exact float; the nearest is 2^31, hence >= here. -2^31 is exact and valid,
  // hence the strict < on the next line.
  if (whole >= 2147483648.0f) return INT32_MAX;
  if (whole < -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(whole);
}

}  // namespace

float MathUtil::LerpFloat(float a, float b, float t) { return (b - a) * t + a; }

float MathUtil::InverseLerpFloat(float v, float from, float to) { return (v - from) / (to - from); }

float MathUtil::ClampFloat(float v, float min, float max) {
  // The comparison is false for NaN, so upper becomes max. Written as max < v ? max : v, it would
  // let NaN through to the result.
  const float upper = v < max ? v : max;
  return min > upper ? min : upper;
}

FixedQ16 MathUtil::MinOfList(std::span<const FixedQ16> values) {
  FixedQ16 best = FixedQ16::MaxValue;
  for (const FixedQ16 v : values) {
    if (v < best) best = v;
  }
  return best;
}

FixedQ16 MathUtil::MaxOfList(std::span<const FixedQ16> values) {
  FixedQ16 best = FixedQ16::MinValue;
  for (const FixedQ16 v : values) {
    if (v > best) best = v;
  }
  return best;
}

FixedQ32 MathUtil::MinOfList64(std::span<const FixedQ32> values) {
  FixedQ32 best = FixedQ32::MaxValue;
  for (const FixedQ32 v : values) {
    if (v < best) best = v;
  }
  return best;
}

FixedQ16 MathUtil::AverageInt(std::span<const FixedQ16> values) {
  // Must come before the division, whose divisor is the count.
  if (values.empty()) throw std::logic_error("MathUtil::AverageInt of an empty sequence");
  FixedQ16 sum = FixedQ16::Zero;
  for (const FixedQ16 v : values) sum += v;
  // The count is at least 1, so the 64-bit quotient fits back into 32 bits.
  return FixedQ16::FromRaw(
      static_cast<int32_t>(static_cast<int64_t>(sum.raw) / static_cast<int64_t>(values.size())));
}

FixedQ32 MathUtil::Average64(std::span<const FixedQ32> values) {
  if (values.empty()) throw std::logic_error("MathUtil::Average64 of an empty sequence");
  FixedQ32 sum = FixedQ32::Zero;
  for (const FixedQ32 v : values) sum += v;
  return FixedQ32::FromRaw(sum.raw / static_cast<int64_t>(values.size()));
}

FixedQ16 MathUtil::DistanceQ16(FixedQ16 ax, FixedQ16 ay, FixedQ16 bx, FixedQ16 by) {
  return FixedQ16::Sqrt(SqrDistance(ax, ay, bx, by));
}

FixedQ16 MathUtil::Distance(FixedQ16 ax, FixedQ16 ay, FixedQ16 bx, FixedQ16 by) {
  return FixedQ32::SqrtToQ16(SqrDistance64(ax, ay, bx, by));
}

float MathUtil::SqrDistanceFloat(float ax, float ay, float bx, float by) {
  const float dx = ax - bx;
  const float dy = ay - by;
  return dx * dx + dy * dy;
}

float MathUtil::DistanceFloat(float ax, float ay, float bx, float by) {
  return std::sqrt(SqrDistanceFloat(ax, ay, bx, by));
}

float MathUtil::PointToSegmentDistanceFloat(float px, float py, float ax, float ay, float bx,
                                            float by) {
  // A segment of zero length would make the divisor below 0; its single point gives the distance
  // directly.
  if (ax == bx && ay == by) return DistanceFloat(px, py, ax, ay);
  const float ex = bx - ax;
  const float ey = by - ay;
  // The position along the line, 0 at a and 1 at b; clamping moves points past an end back to that
  // end. For p (5, 4) and the segment (0, 0)-(2, 0), t = 10 / 4 = 2.5 becomes 1, and the distance
  // to (2, 0) is 5.
  const float t = ClampFloat(((px - ax) * ex + (py - ay) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
  return DistanceFloat(px, py, ax + t * ex, ay + t * ey);
}

int32_t MathUtil::FloorToInt(float v) { return WholeFloatToInt(std::floor(v)); }

int32_t MathUtil::CeilToInt(float v) { return WholeFloatToInt(std::ceil(v)); }

}  // namespace simulation
