#pragma once

// The arithmetic of the UI gradient effects: a 2x3 matrix that maps a graphic's rectangle onto
// the unit square with the gradient axis as y, the direction of an angle, a bilinear colour
// blend over four corners, and the normalized corners of a character quad.
//
//   Matrix2x3 m = GradientMath::LocalPositionMatrix(rect, GradientMath::RotationDir(90));
//   Vector2 p = m * Vector2(v.position.x, v.position.y);       // p.y: 0 left edge, 1 right
//   Color c = GradientMath::Bilerp(bottomLeft, bottomRight, topLeft, topRight, p);
//
// LocalPositionMatrix and CompensateAspectRatio divide by the rectangle's width and height:
// callers keep them for rectangles with area (HasArea), as the effects do.

#include <array>

#include "platform/engine/core/color.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/ui/vertex_helper.h"

namespace frontend {

struct Matrix2x3 {
  float m00 = 0.0f;
  float m01 = 0.0f;
  float m02 = 0.0f;
  float m10 = 0.0f;
  float m11 = 0.0f;
  float m12 = 0.0f;

  // (m00 x - m01 y + m02, m10 x + m11 y + m12).
  friend platform::engine::Vector2 operator*(const Matrix2x3& m, platform::engine::Vector2 p) {
    return {m.m00 * p.x - m.m01 * p.y + m.m02, m.m10 * p.x + m.m11 * p.y + m.m12};
  }
};

class GradientMath {
 public:
  // The normalized corner of each vertex of a character quad, in the order the engine's texts
  // emit them: bottom left, top left, top right, bottom right.
  static constexpr std::array<platform::engine::Vector2, 4> quadCorners = {
      platform::engine::Vector2(0, 0), platform::engine::Vector2(0, 1),
      platform::engine::Vector2(1, 1), platform::engine::Vector2(1, 0)};

  // True when the rectangle has a width and a height (neither 0 nor NaN).
  static bool HasArea(const platform::engine::Rect& rect);
  // Maps the rectangle's centre to (0.5, 0.5) and the direction (cos, sin) onto the y axis.
  static Matrix2x3 LocalPositionMatrix(const platform::engine::Rect& rect,
                                       platform::engine::Vector2 dir);
  // (cos, sin) of the angle in degrees.
  static platform::engine::Vector2 RotationDir(float angle);
  // The direction with x scaled by height / width, normalized, so that the gradient keeps its
  // angle on the screen rather than in the unit square.
  static platform::engine::Vector2 CompensateAspectRatio(const platform::engine::Rect& rect,
                                                         platform::engine::Vector2 dir);
  // Lerp(Lerp(c1, c2, uv.x), Lerp(c3, c4, uv.x), uv.y), clamped.
  static platform::engine::Color Bilerp(platform::engine::Color c1, platform::engine::Color c2,
                                        platform::engine::Color c3, platform::engine::Color c4,
                                        platform::engine::Vector2 uv);
  // 0 when a equals b, else (v - a) / (b - a), not clamped.
  static float InverseLerp(float a, float b, float v);
  // Position, normal, tangent, colour and the first two texture coordinates interpolated by t
  // (clamped to [0, 1]); the other coordinates are those of a.
  static platform::engine::UIVertex Lerp(const platform::engine::UIVertex& a,
                                         const platform::engine::UIVertex& b, float t);
};

}  // namespace frontend
