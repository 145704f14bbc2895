/*
 * A plain value type whose operations return new vectors, with += and -= alone changing the one
 * they are called on. The length functions build on sqrMagnitude, which avoids the square root
 * when lengths are only compared.
 */
#pragma once

// A 2D float vector. `==` is approximate (squared distance below 1e-10), like the engine's.
//
//   Vector2 p = Vector2::Lerp(a, b, 0.5f);

#include <cmath>

namespace platform::engine {

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector2 normalized() const {
    const float m = magnitude();
    // Lengths up to 1e-5 give the zero vector, so a result isn't always of length 1, and nothing
    // is divided by 0.
    return m > 1e-5f ? Vector2(x / m, y / m) : zero();
  }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
  // The clamp keeps the result between the ends: from (0, 0) to (10, 4), t = 0.25 gives (2.5, 1)
  // and t = 2 gives (10, 4).
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

  friend Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
  friend Vector2 operator*(Vector2 a, float d) { return {a.x * d, a.y * d}; }
  friend Vector2 operator*(float d, Vector2 a) { return {a.x * d, a.y * d}; }
  friend Vector2 operator/(Vector2 a, float d) { return {a.x / d, a.y / d}; }
  Vector2& operator+=(Vector2 b) { return *this = *this + b; }
  Vector2& operator-=(Vector2 b) { return *this = *this - b; }
  // Not transitive: x values 0, 0.000008 and 0.000016 match their neighbours, but the outer two
  // differ.
  friend bool operator==(Vector2 a, Vector2 b) { return (a - b).sqrMagnitude() < 9.99999944e-11f; }
};

}  // namespace platform::engine
