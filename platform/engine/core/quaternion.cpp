/*
 * Implements rotations as x, y, z, w quaternions, taking and giving angles in degrees while the
 * trigonometry runs in radians. Euler is built from AngleAxis products, LookRotation goes through
 * a matrix, and Slerp and RotateTowards only choose the t for SlerpUnclamped. Inputs with no
 * usable direction or length give the identity instead of a division by zero.
 */
#include "platform/engine/core/quaternion.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/core/mathf.h"

namespace platform::engine {
namespace {

// fmod keeps the sign, so -90 stays -90 and becomes 270 here.
float Wrap360(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // A tiny negative such as -1e-9 plus 360 rounds to exactly 360, which must read as 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

// Takes a rotation matrix by rows, its columns being the turned right, up and forward axes. Each
// branch takes the root for a component that is well away from zero, and s is four times that
// component. A half turn about y has the diagonal -1, 1, -1: trace + 1 is 0 and could not be
// divided by, but the m11 branch gets s = 4 and y = 1.
Quaternion FromMatrix(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                      float m21, float m22) {
  Quaternion q;
  const float trace = m00 + m11 + m22;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q.w = 0.25f * s;
    q.x = (m21 - m12) / s;
    q.y = (m02 - m20) / s;
    q.z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q.w = (m21 - m12) / s;
    q.x = 0.25f * s;
    q.y = (m01 + m10) / s;
    q.z = (m02 + m20) / s;
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q.w = (m02 - m20) / s;
    q.x = (m01 + m10) / s;
    q.y = 0.25f * s;
    q.z = (m12 + m21) / s;
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q.w = (m10 - m01) / s;
    q.x = (m02 + m20) / s;
    q.y = (m12 + m21) / s;
    q.z = 0.25f * s;
  }
  return Quaternion::Normalize(q);
}

}  // namespace

// The product turns by b first and then by a, so the order of operands matters.
Quaternion operator*(Quaternion a, Quaternion b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Equals q * v * Inverse(q) with fewer multiplications, but only for a q of unit length.
Vector3 operator*(Quaternion q, Vector3 v) {
  const Vector3 u(q.x, q.y, q.z);
  const Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * q.w + Vector3::Cross(u, t);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  const Vector3 n = axis.normalized();
  if (n.sqrMagnitude() == 0.0f) return identity();
  const float half = degrees * Mathf::Deg2Rad * 0.5f;
  const float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float x, float y, float z) {
  return AngleAxis(y, Vector3::up()) * AngleAxis(x, Vector3::right()) *
         AngleAxis(z, Vector3::forward());
}

// Reads the angles from matrix entries: r12 is -sin x, and the pairs given to atan2 share the
// factor cos x, which cancels out.
Vector3 Quaternion::eulerAngles() const {
  const Quaternion q = Normalize(*this);
  const float r02 = 2.0f * (q.x * q.z + q.y * q.w);
  const float r10 = 2.0f * (q.x * q.y + q.z * q.w);
  const float r11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  const float r12 = 2.0f * (q.y * q.z - q.x * q.w);
  const float r22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float r00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
  const float r20 = 2.0f * (q.x * q.z - q.y * q.w);
  // Rounding can push the sine just past 1, where asin gives NaN.
  const float sx = std::clamp(-r12, -1.0f, 1.0f);
  const float ex = std::asin(sx);
  float ey;
  float ez;
  // Past about 89.2 degrees cos x is too small for those pairs to be reliable. Only y and z
  // combined can be told there, so Euler(90, 30, 10) comes back as about (90, 20, 0).
  if (std::fabs(sx) < 0.9999f) {
    ey = std::atan2(r02, r22);
    ez = std::atan2(r10, r11);
  } else {  // looking straight up or down: z folds into y
    ey = std::atan2(-r20, r00);
    ez = 0.0f;
  }
  return {Wrap360(ex * Mathf::Rad2Deg), Wrap360(ey * Mathf::Rad2Deg), Wrap360(ez * Mathf::Rad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  const Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity();
  Vector3 r = Vector3::Cross(up, f).normalized();
  if (r.sqrMagnitude() == 0.0f) {
    // forward parallel to up: any right vector at a right angle will do
    r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f).normalized();
  }
  // Already of unit length, as f and r are unit vectors at right angles; up itself need not be at
  // a right angle to forward.
  const Vector3 u = Vector3::Cross(f, r);
  return FromMatrix(r.x, u.x, f.x, r.y, u.y, f.y, r.z, u.z, f.z);
}

// Dividing by the squared length makes this right for quaternions that are not of unit length too.
Quaternion Quaternion::Inverse(Quaternion q) {
  const float n = Dot(q, q);
  if (n == 0.0f) return identity();
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Normalize(Quaternion q) {
  const float m = std::sqrt(Dot(q, q));
  if (m < 1e-6f) return identity();
  return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// The absolute value is needed because q and -q are the same rotation. Dots above 0.999999, about
// 0.16 degrees apart, count as 0, the same threshold as operator==.
float Quaternion::Angle(Quaternion a, Quaternion b) {
  const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {  // take the short way round
    b = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  float wa;
  float wb;
  // For nearly equal rotations sin(theta) nears 0, so the weights become linear and Normalize
  // restores the length.
  if (cosTheta > 0.9995f) {
    wa = 1.0f - t;
    wb = t;
  } else {
    const float theta = std::acos(cosTheta);
    const float s = std::sin(theta);
    wa = std::sin((1.0f - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  return Normalize(
      {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

// With 90 degrees to go and a limit of 30, t is 1/3. The cap at 1 prevents overshooting, the early
// return avoids dividing by 0, and a negative limit turns away from the target.
Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

}  // namespace platform::engine
