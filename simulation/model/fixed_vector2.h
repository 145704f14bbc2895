#pragma once

// FixedVector2: a point or offset of the level section, x across the level and y downward from
// the surface. Component arithmetic wraps like FixedQ16; the products of Dot are rounded, those
// of Dot64 and the squared distances exact.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>

#include "simulation/core/fixed_point.h"

namespace simulation {

struct FixedVector2 {
  FixedQ16 X;
  FixedQ16 Y;

  static const FixedVector2 Zero;

  constexpr FixedVector2() = default;
  constexpr FixedVector2(FixedQ16 x, FixedQ16 y) : X(x), Y(y) {}

  // The one-word form the front end passes around: X in the low 32 bits, Y in the high 32.
  static constexpr FixedVector2 FromPacked(int64_t packed) {
    const uint64_t bits = static_cast<uint64_t>(packed);
    return FixedVector2(FixedQ16::FromRaw(static_cast<int32_t>(static_cast<uint32_t>(bits))),
                        FixedQ16::FromRaw(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32))));
  }
  constexpr int64_t ToPacked() const {
    const uint64_t low = static_cast<uint32_t>(X.raw);
    const uint64_t high = static_cast<uint32_t>(Y.raw);
    return static_cast<int64_t>((high << 32) | low);
  }

  // Component-wise, each component wrapping on its own.
  friend constexpr FixedVector2 operator+(FixedVector2 a, FixedVector2 b) {
    return FixedVector2(a.X + b.X, a.Y + b.Y);
  }
  friend constexpr FixedVector2 operator-(FixedVector2 a, FixedVector2 b) {
    return FixedVector2(a.X - b.X, a.Y - b.Y);
  }
  friend constexpr FixedVector2 operator*(FixedVector2 a, FixedQ16 s) {
    return FixedVector2(FixedQ16::Mul(a.X, s), FixedQ16::Mul(a.Y, s));
  }
  // A zero divisor gives (0, 0).
  friend constexpr FixedVector2 operator/(FixedVector2 a, FixedQ16 s) {
    return FixedVector2(FixedQ16::Div(a.X, s), FixedQ16::Div(a.Y, s));
  }
  friend constexpr bool operator==(FixedVector2 a, FixedVector2 b) = default;

  // Rounded: each product floors to Q16.16 and the sum wraps in 32 bits.
  static constexpr FixedQ16 Dot(FixedVector2 a, FixedVector2 b) {
    return FixedQ16::Mul(a.X, b.X) + FixedQ16::Mul(a.Y, b.Y);
  }
  // Exact products, summed in 64 bits.
  static constexpr FixedQ32 Dot64(FixedVector2 a, FixedVector2 b) {
    return FixedQ16::MulToQ32(a.X, b.X) + FixedQ16::MulToQ32(a.Y, b.Y);
  }
  static constexpr FixedQ32 SqrDistance(FixedVector2 a, FixedVector2 b) {
    const FixedQ16 dx = a.X - b.X;
    const FixedQ16 dy = a.Y - b.Y;
    return FixedQ16::MulToQ32(dx, dx) + FixedQ16::MulToQ32(dy, dy);
  }
  constexpr FixedQ32 SqrDistanceTo(FixedVector2 b) const { return SqrDistance(*this, b); }

  // The FixedQ32 square root of the exact squared distance, cut back to Q16.16.
  static FixedQ16 Distance(FixedVector2 a, FixedVector2 b) {
    return FixedQ32::SqrtToQ16(SqrDistance(a, b));
  }
  FixedQ16 DistanceTo(FixedVector2 b) const { return Distance(*this, b); }
  FixedQ16 Magnitude() const;
  // Itself when the magnitude is 0.
  FixedVector2 Normalized() const;

  static FixedVector2 Lerp(FixedVector2 a, FixedVector2 b, FixedQ16 t);
  // The direction of the offset from b to this point, in radians in [-pi, pi].
  FixedQ16 AngleFrom(FixedVector2 b) const;

  constexpr int32_t GetHashCode() const { return X.raw ^ Y.raw; }
  std::string ToString() const;
};

inline constexpr FixedVector2 FixedVector2::Zero = FixedVector2();

// Prints the components and their raw values, for test failures and logs.
std::ostream& operator<<(std::ostream& out, FixedVector2 v);

}  // namespace simulation

template <>
struct std::hash<simulation::FixedVector2> {
  std::size_t operator()(simulation::FixedVector2 v) const noexcept {
    return static_cast<std::size_t>(static_cast<uint32_t>(v.GetHashCode()));
  }
};
