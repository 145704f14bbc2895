#pragma once

// MathUtil: interpolation, clamping, minimum and maximum, averages and distances, in fixed-point
// forms for the rules and float forms for display.
//
// The Clamp family keeps min when the bounds are crossed (min > max), unlike FixedQ16::Clamp,
// where max wins. Min and Max give b on a tie.

#include <cstdint>
#include <span>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class MathUtil {
 public:
  MathUtil() = delete;

  // a + Mul(t, b - a), wrapping.
  static constexpr FixedQ16 Lerp(FixedQ16 a, FixedQ16 b, FixedQ16 t) {
    return a + FixedQ16::Mul(t, b - a);
  }
  static constexpr FixedQ32 Lerp64(FixedQ32 a, FixedQ32 b, FixedQ32 t) {
    return a + FixedQ32::Mul(t, b - a);
  }
  static constexpr FixedVector2 LerpVector(FixedVector2 a, FixedVector2 b, FixedQ16 t) {
    return FixedVector2(Lerp(a.X, b.X, t), Lerp(a.Y, b.Y, t));
  }
  static float LerpFloat(float a, float b, float t);

  // 0 over an empty range.
  static constexpr FixedQ16 InverseLerp(FixedQ16 v, FixedQ16 from, FixedQ16 to) {
    return FixedQ16::Div(v - from, to - from);
  }
  // FixedQ32::MaxValue over an empty range.
  static constexpr FixedQ32 InverseLerp64(FixedQ32 v, FixedQ32 from, FixedQ32 to) {
    return FixedQ32::Div(v - from, to - from);
  }
  // IEEE results (infinity or NaN) over an empty range.
  static float InverseLerpFloat(float v, float from, float to);

  static constexpr FixedQ16 Min(FixedQ16 a, FixedQ16 b) { return a < b ? a : b; }
  static constexpr FixedQ16 Max(FixedQ16 a, FixedQ16 b) { return a > b ? a : b; }
  static constexpr FixedQ32 Min64(FixedQ32 a, FixedQ32 b) { return a < b ? a : b; }
  static constexpr int32_t MinInt(int32_t a, int32_t b) { return a < b ? a : b; }
  static constexpr int32_t MaxInt(int32_t a, int32_t b) { return a > b ? a : b; }

  // Max(min, Min(v, max)).
  static constexpr FixedQ16 ClampFixed(FixedQ16 v, FixedQ16 min, FixedQ16 max) {
    return Max(min, Min(v, max));
  }
  static constexpr FixedQ32 Clamp64(FixedQ32 v, FixedQ32 min, FixedQ32 max) {
    const FixedQ32 upper = Min64(v, max);
    return min > upper ? min : upper;
  }
  static constexpr int32_t ClampInt(int32_t v, int32_t min, int32_t max) {
    return MaxInt(min, MinInt(v, max));
  }
  // A NaN value clamps to max (or to min when min > max).
  static float ClampFloat(float v, float min, float max);

  // MaxValue (MinValue) for an empty list; otherwise the first smallest (largest) element.
  static FixedQ16 MinOfList(std::span<const FixedQ16> values);
  static FixedQ16 MaxOfList(std::span<const FixedQ16> values);
  static FixedQ32 MinOfList64(std::span<const FixedQ32> values);

  // The wrapping sum divided by the count, truncated toward zero. Throws std::logic_error on an
  // empty sequence.
  static FixedQ16 AverageInt(std::span<const FixedQ16> values);
  static FixedQ32 Average64(std::span<const FixedQ32> values);

  // Rounded products summed in 32 bits: cheap, but wraps for distances beyond about 181.0.
  static constexpr FixedQ16 SqrDistance(FixedQ16 ax, FixedQ16 ay, FixedQ16 bx, FixedQ16 by) {
    const FixedQ16 dx = ax - bx;
    const FixedQ16 dy = ay - by;
    return FixedQ16::Mul(dx, dx) + FixedQ16::Mul(dy, dy);
  }
  static FixedQ16 DistanceQ16(FixedQ16 ax, FixedQ16 ay, FixedQ16 bx, FixedQ16 by);
  // Exact products summed in 64 bits.
  static constexpr FixedQ32 SqrDistance64(FixedQ16 ax, FixedQ16 ay, FixedQ16 bx, FixedQ16 by) {
    const FixedQ16 dx = ax - bx;
    const FixedQ16 dy = ay - by;
    return FixedQ16::MulToQ32(dx, dx) + FixedQ16::MulToQ32(dy, dy);
  }
  // The distance of the terrain and the generators: the FixedQ32 root of the exact square.
  static FixedQ16 Distance(FixedQ16 ax, FixedQ16 ay, FixedQ16 bx, FixedQ16 by);

  static float DistanceFloat(float ax, float ay, float bx, float by);
  static float SqrDistanceFloat(float ax, float ay, float bx, float by);
  static float PointToSegmentDistanceFloat(float px, float py, float ax, float ay, float bx,
                                           float by);

  // Round down or up to an int; NaN gives 0 and values beyond the int range the nearest limit.
  static int32_t FloorToInt(float v);
  static int32_t CeilToInt(float v);
};

}  // namespace simulation
