#pragma once

// Float helpers with the engine's rules: Lerp clamps t, Sign(0) is 1, RoundToInt rounds halves to
// even, Repeat and LerpAngle wrap, Approximately compares with a relative tolerance.
//
//   float a = Mathf::LerpAngle(350.0f, 10.0f, 0.5f);   // 0 (through the short way)
//   int n = Mathf::RoundToInt(2.5f);                     // 2

#include <cstdint>

namespace platform::engine {

class Mathf {
 public:
  static constexpr float PI = 3.14159265358979f;
  static constexpr float Deg2Rad = PI / 180.0f;
  static constexpr float Rad2Deg = 180.0f / PI;
  static constexpr float Epsilon = 1.401298e-45f;
  static constexpr float Infinity = __builtin_huge_valf();

  static float Abs(float f);
  static float Min(float a, float b) { return a < b ? a : b; }
  static float Max(float a, float b) { return a > b ? a : b; }
  static int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
  static int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }
  static float Clamp(float value, float min, float max);
  static int32_t Clamp(int32_t value, int32_t min, int32_t max);
  static float Clamp01(float value);
  static float Lerp(float a, float b, float t);
  static float LerpUnclamped(float a, float b, float t);
  static float InverseLerp(float a, float b, float value);
  static float Repeat(float t, float length);
  static float PingPong(float t, float length);
  static float DeltaAngle(float current, float target);
  static float LerpAngle(float a, float b, float t);
  static float MoveTowards(float current, float target, float maxDelta);
  static float SmoothStep(float from, float to, float t);
  static bool Approximately(float a, float b);
  // 1 for zero and positive values, -1 for negative ones.
  static float Sign(float f);
  static float Floor(float f);
  static float Ceil(float f);
  static float Round(float f);  // halves to even
  // Halves to even; values beyond the int range saturate, NaN gives 0.
  static int32_t RoundToInt(float f);
  static int32_t FloorToInt(float f);
  static int32_t CeilToInt(float f);
  static float Sqrt(float f);
  static float Pow(float f, float p);
  static float Sin(float f);
  static float Cos(float f);
  static float Atan2(float y, float x);
  static float Log10(float f);
};

}  // namespace platform::engine
