#pragma once

// Orientation helpers on the engine's vectors, rotations and rectangles: swinging a rotation
// towards another about an axis, splitting a direction into two angles about an axis and back,
// signed angles, projections, segment parameters and rectangle growth. Pure, single precision.
//
//   Quaternion half = RotationMath::InterpolateAboutAxis(from, to, 0.5f, Vector3::up());
//   Vector2 angles = RotationMath::GetAnglesAbout(q, Vector3::up(), direction);  // (pitch, yaw)
//   Rect inner = RotationMath::ExpandRect(rect, -4, -4);

#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/rect.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/core/vector3.h"

namespace frontend {

class RotationMath {
 public:
  // v - Dot(v, n) n; n is expected to have unit length (it is not divided by its length).
  static platform::engine::Vector3 ProjectOnPlane(platform::engine::Vector3 v,
                                                  platform::engine::Vector3 n);
  // Squared length below 1e-8.
  static bool IsNearZero(platform::engine::Vector3 v);
  // q as a 4-vector of unit length (the zero rotation stays zero).
  static platform::engine::Quaternion NormalizeRotation(platform::engine::Quaternion q);
  // The angle between a and b in degrees (0 to 180), negative when Cross(a, b) points away from
  // the axis; parallel and opposite vectors give 0 and 180.
  static float SignedAngle(platform::engine::Vector3 a, platform::engine::Vector3 b,
                           platform::engine::Vector3 axis);
  // From q1 (t = 0) to q2 (t = 1, t clamped) turning about the axis: both are expressed in the
  // frame of q1's heading and their Euler angles blended the short way. When either heading lies
  // along the axis this is Quaternion::Slerp.
  static platform::engine::Quaternion InterpolateAboutAxis(platform::engine::Quaternion q1,
                                                           platform::engine::Quaternion q2, float t,
                                                           platform::engine::Vector3 axis);
  // The (pitch, yaw) in degrees of the axis seen from q along the direction d; (0, 0) for a zero
  // axis.
  static platform::engine::Vector2 GetAnglesAbout(platform::engine::Quaternion q,
                                                  platform::engine::Vector3 axis,
                                                  platform::engine::Vector3 d);
  // AngleAxis(yaw, axis) * q * AngleAxis(pitch, right).
  static platform::engine::Quaternion ApplyAngles(platform::engine::Quaternion q, float pitch,
                                                  float yaw, platform::engine::Vector3 axis);
  // (x - dx, y - dy, width + 2 dx, height + 2 dy): negative amounts shrink it about its centre.
  static platform::engine::Rect ExpandRect(const platform::engine::Rect& rect, float dx, float dy);
  // Where p projects onto the segment a..b, clamped to [0, 1]; 0 for a segment whose squared
  // length is below 1e-4.
  static float SegmentParameter(platform::engine::Vector3 p, platform::engine::Vector3 a,
                                platform::engine::Vector3 b);
  static float SegmentParameter2D(platform::engine::Vector2 p, platform::engine::Vector2 a,
                                  platform::engine::Vector2 b);
  // The direction turned from `from` to `to` about `up` with its length blended (t clamped);
  // a plain blend when either is shorter than 1e-4.
  static platform::engine::Vector3 InterpolateDirection(platform::engine::Vector3 from,
                                                        platform::engine::Vector3 to, float t,
                                                        platform::engine::Vector3 up);
};

}  // namespace frontend
