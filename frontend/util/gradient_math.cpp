/*
 * Computes the geometry and the blends of UI gradients. A direction from RotationDir, passed
 * through CompensateAspectRatio where wanted, goes into LocalPositionMatrix, and the matrix times
 * a vertex position gives coordinates that Bilerp can take as uv. The results depend on the
 * arguments alone, with no state kept between calls.
 */
#include "frontend/util/gradient_math.h"

#include <cmath>
#include <cstdint>

#include "platform/engine/core/mathf.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::Color32;
using platform::engine::Mathf;
using platform::engine::Rect;
using platform::engine::UIVertex;
using platform::engine::Vector2;
using platform::engine::Vector3;
using platform::engine::Vector4;

namespace {
// The engine's byte colour blend: each channel truncated towards zero.
uint8_t LerpByte(uint8_t a, uint8_t b, float t) {
  // The difference is taken as int32_t because it may be negative: 200 to 100 at t 0.5 gives 150.
  // t must lie in [0, 1], since a sum outside the range of a byte makes the conversion undefined.
  return static_cast<uint8_t>(static_cast<float>(a) +
                              static_cast<float>(static_cast<int32_t>(b) - a) * t);
}
}  // namespace

bool GradientMath::HasArea(const Rect& rect) {
  // NaN compares unequal to 0, so only the isfinite tests reject it. A negative width or height
  // passes.
  return std::isfinite(rect.width) && std::isfinite(rect.height) && rect.width != 0.0f &&
         rect.height != 0.0f;
}

Matrix2x3 GradientMath::LocalPositionMatrix(const Rect& rect, Vector2 dir) {
  const float cos = dir.x;
  const float sin = dir.y;
  // ax and ay are the rectangle's centre divided by its size; the offsets m02 and m12 cancel the
  // rotated centre and add 0.5. With x from 0 to 200 and direction (1, 0), ax is 0.5 and m02 is 0,
  // so x = 100 maps to 100 / 200 = 0.5.
  const float ax = rect.xMin() / rect.width + 0.5f;
  const float ay = rect.yMin() / rect.height + 0.5f;
  Matrix2x3 m;
  m.m00 = cos / rect.width;
  m.m01 = sin / rect.height;
  m.m02 = -(ax * cos - ay * sin - 0.5f);
  m.m10 = sin / rect.width;
  m.m11 = cos / rect.height;
  m.m12 = -(ax * sin + ay * cos - 0.5f);
  return m;
}

Vector2 GradientMath::RotationDir(float angle) {
  const float radians = angle * 0.017453292f;
  return {std::cos(radians), std::sin(radians)};
}

Vector2 GradientMath::CompensateAspectRatio(const Rect& rect, Vector2 dir) {
  return Vector2(dir.x * rect.height / rect.width, dir.y).normalized();
}

Color GradientMath::Bilerp(Color c1, Color c2, Color c3, Color c4, Vector2 uv) {
  return Color::Lerp(Color::Lerp(c1, c2, uv.x), Color::Lerp(c3, c4, uv.x), uv.y);
}

float GradientMath::InverseLerp(float a, float b, float v) {
  // Without the equality test a zero span would give infinity or NaN.
  return a == b ? 0.0f : (v - a) / (b - a);
}

UIVertex GradientMath::Lerp(const UIVertex& a, const UIVertex& b, float t) {
  // Clamped before any use, because LerpByte does not clamp for itself.
  t = Mathf::Clamp01(t);
  UIVertex v;
  v.position = Vector3::Lerp(a.position, b.position, t);
  v.normal = Vector3::Lerp(a.normal, b.normal, t);
  v.tangent = Vector4::Lerp(a.tangent, b.tangent, t);
  v.color = Color32(LerpByte(a.color.r, b.color.r, t), LerpByte(a.color.g, b.color.g, t),
                    LerpByte(a.color.b, b.color.b, t), LerpByte(a.color.a, b.color.a, t));
  v.uv0 = Vector4::Lerp(a.uv0, b.uv0, t);
  v.uv1 = Vector4::Lerp(a.uv1, b.uv1, t);
  v.uv2 = a.uv2;
  v.uv3 = a.uv3;
  return v;
}

}  // namespace frontend
