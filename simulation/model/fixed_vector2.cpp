/*
 * Holds the vector operations that need a square root, an arctangent, interpolation or text.
 */
#include "simulation/model/fixed_vector2.h"

#include <ostream>

#include "simulation/model/math_util.h"

namespace simulation {

// Dot64 keeps small components alive: a raw value of 100 squares to 10000, which Dot would floor
// to 0 in Q16.16.
FixedQ16 FixedVector2::Magnitude() const { return FixedQ32::SqrtToQ16(Dot64(*this, *this)); }

FixedVector2 FixedVector2::Normalized() const {
  const FixedQ16 m = Magnitude();
  // Otherwise each component is divided by the length: (3, 4) has length 5 and becomes about (0.6,
  // 0.8).
  if (m == FixedQ16::Zero) return *this;
  return FixedVector2(FixedQ16::Div(X, m), FixedQ16::Div(Y, m));
}

FixedVector2 FixedVector2::Lerp(FixedVector2 a, FixedVector2 b, FixedQ16 t) {
  return FixedVector2(MathUtil::Lerp(a.X, b.X, t), MathUtil::Lerp(a.Y, b.Y, t));
}

FixedQ16 FixedVector2::AngleFrom(FixedVector2 b) const { return FixedQ16::Atan2(Y - b.Y, X - b.X); }

std::string FixedVector2::ToString() const {
  // Appended piece by piece: g++ 12 at -O3 warns falsely on "literal" + std::string.
  std::string text = "(";
  text += X.ToString();
  text += ", ";
  text += Y.ToString();
  text += ")";
  return text;
}

std::ostream& operator<<(std::ostream& out, FixedVector2 v) {
  return out << "(" << v.X << ", " << v.Y << ")";
}

}  // namespace simulation
