/*
 * Implements stateless scalar helpers as small formulas that build on each other. Clamping feeds
 * the interpolations, and the wrap in Repeat feeds PingPong and the angle functions. The
 * conversions to int round in double first and then share one saturating cast.
 */
#include "platform/engine/core/mathf.h"

#include <cmath>
#include <limits>

namespace platform::engine {
namespace {

int32_t SaturatingInt(double value) {
  // Casting NaN or an out-of-range double to int32_t is undefined in C++, so those cases are
  // settled before the cast.
  if (std::isnan(value)) return 0;
  if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) {
    return std::numeric_limits<int32_t>::max();
  }
  if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) {
    return std::numeric_limits<int32_t>::min();
  }
  return static_cast<int32_t>(value);
}

}  // namespace

float Mathf::Abs(float f) { return std::fabs(f); }

float Mathf::Clamp(float value, float min, float max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

int32_t Mathf::Clamp(int32_t value, int32_t min, int32_t max) {
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

float Mathf::Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Mathf::Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float Mathf::LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float Mathf::InverseLerp(float a, float b, float value) {
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float Mathf::Repeat(float t, float length) {
  // Using floor wraps negative input upward: Repeat(-30, 360) is -30 + 360 = 330. The clamp
  // catches rounding that lands just outside the range.
  return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // Folds the second half of the doubled period back: PingPong(1.25, 1) is 1 - 0.25 = 0.75.
  return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target) {
  float delta = Repeat(target - current, 360.0f);
  // Picks the shorter way round: from 10 to 350 the wrapped 340 becomes -20, while exactly 180
  // stays positive.
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float Mathf::LerpAngle(float a, float b, float t) {
  float delta = Repeat(b - a, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  // The sum is not wrapped again: halfway from 350 to 10 is 350 + 20 * 0.5 = 360.
  return a + delta * Clamp01(t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
  // Returning the target itself avoids overshooting it on the last step.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float Mathf::SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

bool Mathf::Approximately(float a, float b) {
  // The Epsilon term keeps the tolerance above zero, so two zeros pass the strict comparison.
  return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Mathf::Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
float Mathf::Floor(float f) { return std::floor(f); }
float Mathf::Ceil(float f) { return std::ceil(f); }
float Mathf::Round(float f) { return std::nearbyint(f); }
int32_t Mathf::RoundToInt(float f) { return SaturatingInt(std::nearbyint(static_cast<double>(f))); }
int32_t Mathf::FloorToInt(float f) { return SaturatingInt(std::floor(static_cast<double>(f))); }
int32_t Mathf::CeilToInt(float f) { return SaturatingInt(std::ceil(static_cast<double>(f))); }
float Mathf::Sqrt(float f) { return std::sqrt(f); }
float Mathf::Pow(float f, float p) { return std::pow(f, p); }
float Mathf::Sin(float f) { return std::sin(f); }
float Mathf::Cos(float f) { return std::cos(f); }
float Mathf::Atan2(float y, float x) { return std::atan2(y, x); }
float Mathf::Log10(float f) { return std::log10(f); }

}  // namespace platform::engine
