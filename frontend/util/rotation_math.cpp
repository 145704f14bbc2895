/*
 * Builds rotation blending and angle splitting from a few small vector helpers.
 * InterpolateDirection turns its vectors into look rotations and hands them to
 * InterpolateAboutAxis, which works on headings flattened by ProjectOnPlane. GetAnglesAbout uses
 * the same projection and takes both its angles from SignedAngle. Nothing is stored between calls,
 * and near-zero inputs are sorted out before a division or a look rotation depends on them.
 */
#include "frontend/util/rotation_math.h"

#include <cmath>

#include "platform/engine/core/mathf.h"

namespace frontend {

using platform::engine::Mathf;
using platform::engine::Quaternion;
using platform::engine::Rect;
using platform::engine::Vector2;
using platform::engine::Vector3;

namespace {
// The engine's unsigned angle: 0 when either vector is (nearly) zero.
float Angle(Vector3 from, Vector3 to) {
  const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
  if (denominator < 1e-15f) return 0.0f;
  // Rounding can carry the quotient slightly past 1, where acos returns NaN.
  const float cosine = Mathf::Clamp(Vector3::Dot(from, to) / denominator, -1.0f, 1.0f);
  return std::acos(cosine) * Mathf::Rad2Deg;
}
}  // namespace

Vector3 RotationMath::ProjectOnPlane(Vector3 v, Vector3 n) { return v - n * Vector3::Dot(v, n); }

bool RotationMath::IsNearZero(Vector3 v) { return v.sqrMagnitude() < 1e-8f; }

Quaternion RotationMath::NormalizeRotation(Quaternion q) {
  const float length = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
  // Written as a negated comparison so that a NaN length also ends in the zero rotation.
  if (!(length > 1e-5f)) return {0.0f, 0.0f, 0.0f, 0.0f};
  return {q.x / length, q.y / length, q.z / length, q.w / length};
}

float RotationMath::SignedAngle(Vector3 a, Vector3 b, Vector3 axis) {
  const float angle = Angle(a.normalized(), b.normalized());
  // Only the sign of the cross product counts, so a and b can stay unnormalized here. Opposite
  // vectors have a zero cross product and keep +180.
  return Vector3::Dot(Vector3::Cross(a, b), axis) < 0.0f ? -angle : angle;
}

Quaternion RotationMath::InterpolateAboutAxis(Quaternion q1, Quaternion q2, float t, Vector3 axis) {
  const Vector3 h1 = ProjectOnPlane(q1 * Vector3::forward(), axis);
  const Vector3 h2 = ProjectOnPlane(q2 * Vector3::forward(), axis);
  if (IsNearZero(h1) || IsNearZero(h2)) return Quaternion::Slerp(q1, q2, t);
  // Measured from q1's own heading, the yaw to blend starts near 0. With yaws of 10 and 350 about
  // up, q2 reads as 340, LerpAngle at one half gives -10, and the frame's 10 brings the result to
  // 0.
  const Quaternion frame = Quaternion::LookRotation(h1, axis);
  const Quaternion inverse = Quaternion::Inverse(frame);
  const Vector3 e1 = (inverse * q1).eulerAngles();
  const Vector3 e2 = (inverse * q2).eulerAngles();
  const Vector3 e(Mathf::LerpAngle(e1.x, e2.x, t), Mathf::LerpAngle(e1.y, e2.y, t),
                  Mathf::LerpAngle(e1.z, e2.z, t));
  return frame * Quaternion::Euler(e);
}

Vector2 RotationMath::GetAnglesAbout(Quaternion q, Vector3 axis, Vector3 d) {
  if (IsNearZero(axis)) return {0.0f, 0.0f};
  const Quaternion inverse = Quaternion::Inverse(q);
  const Vector3 dL = inverse * d;
  const Vector3 aL = inverse * axis;
  float yaw = 0.0f;
  const Vector3 p = ProjectOnPlane(aL, dL);
  if (!IsNearZero(p)) {
    Vector3 reference = ProjectOnPlane(Vector3::forward(), dL);
    // When d runs along q's forward, forward projects to nothing and cannot serve as the zero of
    // yaw, so a vertical vector stands in.
    if (IsNearZero(reference)) {
      reference = ProjectOnPlane(
          Vector3::Dot(Vector3::forward(), dL) > 0.0f ? Vector3::down() : Vector3::up(), dL);
    }
    yaw = SignedAngle(reference, p, dL);
  }
  const Quaternion turn = Quaternion::AngleAxis(yaw, dL);
  const float pitch = SignedAngle(turn * Vector3::forward(), aL, turn * Vector3::right());
  return {pitch, yaw};
}

Quaternion RotationMath::ApplyAngles(Quaternion q, float pitch, float yaw, Vector3 axis) {
  // The right factor acts first: pitch turns about q's own right axis, yaw about the axis in the
  // outer space.
  return Quaternion::AngleAxis(yaw, axis) * q * Quaternion::AngleAxis(pitch, Vector3::right());
}

Rect RotationMath::ExpandRect(const Rect& rect, float dx, float dy) {
  return {rect.x - dx, rect.y - dy, rect.width + 2.0f * dx, rect.height + 2.0f * dy};
}

float RotationMath::SegmentParameter(Vector3 p, Vector3 a, Vector3 b) {
  const Vector3 ab = b - a;
  const float squared = ab.sqrMagnitude();
  // The limit is on the squared length, so segments shorter than 0.01 count as a point, which also
  // keeps the division below away from zero.
  if (squared < 1e-4f) return 0.0f;
  return Mathf::Clamp01(Vector3::Dot(p - a, ab) / squared);
}

float RotationMath::SegmentParameter2D(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a;
  const float squared = ab.sqrMagnitude();
  if (squared < 1e-4f) return 0.0f;
  return Mathf::Clamp01(Vector2::Dot(p - a, ab) / squared);
}

Vector3 RotationMath::InterpolateDirection(Vector3 from, Vector3 to, float t, Vector3 up) {
  const float lengthFrom = from.magnitude();
  const float lengthTo = to.magnitude();
  if (lengthFrom < 1e-4f || lengthTo < 1e-4f) return Vector3::Lerp(from, to, t);
  const Quaternion r = InterpolateAboutAxis(Quaternion::LookRotation(from / lengthFrom, up),
                                            Quaternion::LookRotation(to / lengthTo, up), t, up);
  // The rotated forward has unit length, so the blended length alone sets the magnitude.
  return (r * Vector3::forward()) * Mathf::Lerp(lengthFrom, lengthTo, t);
}

}  // namespace frontend
