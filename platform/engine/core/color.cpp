/*
 * Colour arithmetic that needs more than a constexpr one-liner: blending, conversion between RGB
 * and hue/saturation/value, and conversion between float and byte channels.
 */
#include "platform/engine/core/color.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/mathf.h"

namespace platform::engine {
namespace {

// Clamps before scaling, since a value outside 0 to 255 would wrap in the byte cast. Halves round
// up: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Color Color::Lerp(Color x, Color y, float t) {
  t = Mathf::Clamp01(t);
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

// Splits the hue circle into six sectors, with f the position inside one. For h = 0.25, s = v = 1:
// hh = 1.5, sector 1, f = 0.5, q = 0.5, p = 0, giving (0.5, 1, 0). Alpha is always 1.
Color Color::HSVToRGB(float h, float s, float v) {
  if (s <= 0.0f) return {v, v, v, 1.0f};
  const float hh = Mathf::Repeat(h, 1.0f) * 6.0f;
  const int sector = static_cast<int>(std::floor(hh)) % 6;
  const float f = hh - std::floor(hh);
  const float p = v * (1.0f - s);
  const float q = v * (1.0f - s * f);
  const float t = v * (1.0f - s * (1.0f - f));
  switch (sector) {
    case 0:
      return {v, t, p, 1.0f};
    case 1:
      return {q, v, p, 1.0f};
    case 2:
      return {p, v, t, 1.0f};
    case 3:
      return {p, q, v, 1.0f};
    case 4:
      return {t, p, v, 1.0f};
    default:
      return {v, p, q, 1.0f};
  }
}

void Color::RGBToHSV(Color c, float& h, float& s, float& v) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  const float delta = max - min;
  v = max;
  s = max > 0.0f ? delta / max : 0.0f;
  // Greys have no hue; returning 0 here also avoids dividing by a zero delta.
  if (delta <= 0.0f) {
    h = 0.0f;
    return;
  }
  float sector;
  if (max == c.r) {
    sector = (c.g - c.b) / delta;
  } else if (max == c.g) {
    sector = 2.0f + (c.b - c.r) / delta;
  } else {
    sector = 4.0f + (c.r - c.g) / delta;
  }
  // The red branch goes negative when blue exceeds green: (1, 0, 0.5) gives -0.5, which wraps to
  // about 0.917.
  h = Mathf::Repeat(sector / 6.0f, 1.0f);
}

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32::operator Color() const {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
          static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
}

}  // namespace platform::engine
