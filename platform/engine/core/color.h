/*
 * Two colour value types that convert into each other implicitly, so either can be passed where
 * the other is expected. The float type does not clamp its channels, so sums and products may
 * leave the range; clamping happens on the way to bytes.
 */
#pragma once

// Colours: `Color` with float channels in [0, 1], `Color32` with bytes.
//
//   Color faded = Color::Lerp(Color::white(), Color::clear(), 0.5f);
//   Color32 c = faded;                     // rounded to bytes

#include <cstdint>

namespace platform::engine {

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  // The green and blue channels equal 235/255 and 4/255, so they convert to the bytes 235 and 4.
  static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
  static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

  // Clamps t to 0 to 1, so the result never overshoots x or y; alpha is blended too.
  static Color Lerp(Color x, Color y, float t);
  // Hue, saturation and value in [0, 1].
  static Color HSVToRGB(float h, float s, float v);
  static void RGBToHSV(Color c, float& h, float& s, float& v);

  friend Color operator*(Color x, Color y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
  // Scales alpha along with the colour: white times 0.5 is also half transparent.
  friend Color operator*(Color x, float d) { return {x.r * d, x.g * d, x.b * d, x.a * d}; }
  friend Color operator+(Color x, Color y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
  // Exact float comparison, so colours that differ only by rounding are unequal.
  friend bool operator==(Color x, Color y) = default;
};

struct Color32 {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  uint8_t a = 255;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
  Color32(Color c);        // NOLINT: converts like the engine's
  // Divides by 255, so converting back to bytes restores the same values.
  operator Color() const;  // NOLINT
  friend bool operator==(Color32 x, Color32 y) = default;
};

}  // namespace platform::engine
