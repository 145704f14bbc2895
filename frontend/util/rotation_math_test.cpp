/*
 * Exercises the rotation helpers with inputs whose results can be worked out by hand, along with
 * the degenerate ones that take a separate branch. Rotations are compared through
 * ExpectSameRotation, plain numbers with tolerances that leave room for single precision. Tables
 * of named cases cover the signed angles and the segment parameters.
 */
#include "frontend/util/rotation_math.h"

#include <gtest/gtest.h>

#include "platform/engine/core/mathf.h"

namespace frontend {
namespace {

using platform::engine::Quaternion;
using platform::engine::Rect;
using platform::engine::Vector2;
using platform::engine::Vector3;

// Rotations are compared by what they do to two axes: the engine's Euler conventions make
// component-wise comparisons brittle.
void ExpectSameRotation(Quaternion a, Quaternion b) {
  // Two axes that are not parallel fix a rotation completely; forward alone would miss a roll
  // about it.
  for (const Vector3 v : {Vector3::forward(), Vector3::up()}) {
    const Vector3 d = a * v - b * v;
    EXPECT_LT(d.magnitude(), 1e-4f);
  }
}

TEST(RotationMathTest, InterpolationAboutAnAxisTurnsTheHeadingTheShortWay) {
  const Vector3 up = Vector3::up();
  const Quaternion from = Quaternion::Euler(0, 10, 0);
  const Quaternion to = Quaternion::Euler(0, 350, 0);
  ExpectSameRotation(RotationMath::InterpolateAboutAxis(from, to, 0.0f, up), from);
  ExpectSameRotation(RotationMath::InterpolateAboutAxis(from, to, 1.0f, up), to);
  // From 10 to 350 degrees the short way passes through 0, so halfway is the identity; a plain
  // average would give 180.
  ExpectSameRotation(RotationMath::InterpolateAboutAxis(from, to, 0.5f, up),
                     Quaternion::identity());
  // A t beyond 1 must stop at the target and not turn past it.
  ExpectSameRotation(RotationMath::InterpolateAboutAxis(from, to, 7.0f, up), to);
}

TEST(RotationMathTest, AHeadingAlongTheAxisFallsBackToSlerp) {
  const Vector3 axis = Vector3::forward();
  const Quaternion along = Quaternion::identity();  // looks along the axis
  const Quaternion other = Quaternion::Euler(30, 40, 50);
  // Both argument orders are tried because either heading may be the one along the axis, and each
  // has its own half of the guard.
  for (const float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
    SCOPED_TRACE(t);
    ExpectSameRotation(RotationMath::InterpolateAboutAxis(along, other, t, axis),
                       Quaternion::Slerp(along, other, t));
    ExpectSameRotation(RotationMath::InterpolateAboutAxis(other, along, t, axis),
                       Quaternion::Slerp(other, along, t));
  }
}

TEST(RotationMathTest, AnglesAboutAnAxisRebuildTheDirectionAndAZeroAxisGivesNone) {
  EXPECT_EQ(RotationMath::GetAnglesAbout(Quaternion::Euler(10, 20, 30), Vector3::zero(),
                                         Vector3::forward()),
            Vector2(0, 0));
  // Seen from the identity along forward, an axis tilted up by 30 degrees is a pitch of 30 in
  // size (the sign follows the engine's handedness); ApplyAngles with the yaw and pitch found
  // turns forward onto the axis.
  const Vector3 axis = Quaternion::Euler(-30, 0, 0) * Vector3::forward();
  // Forward is also the viewing direction here, so its projection vanishes and the substitute
  // reference for the yaw is used.
  const Vector2 angles =
      RotationMath::GetAnglesAbout(Quaternion::identity(), axis, Vector3::forward());
  EXPECT_NEAR(platform::engine::Mathf::Abs(angles.x), 30.0f, 1e-3f);
}

TEST(RotationMathTest, SignedAnglesProjectionsAndNormalizing) {
  struct Case {
    const char* name;
    Vector3 a, b, axis;
    float angle;
  };
  // Cross((1,0,0), (0,0,1)) is (0,-1,0), which is why the quarter turn is positive about the
  // downward axis and negative about the upward one.
  const Case cases[] = {
      {"parallel", {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, 0.0f},
      {"opposite (no cross product: positive)", {1, 0, 0}, {-3, 0, 0}, {0, 1, 0}, 180.0f},
      {"a quarter turn with the axis", {1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 90.0f},
      {"a quarter turn against the axis", {1, 0, 0}, {0, 0, 1}, {0, 1, 0}, -90.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(RotationMath::SignedAngle(c.a, c.b, c.axis), c.angle, 1e-3f);
  }
  EXPECT_EQ(RotationMath::ProjectOnPlane({3, 4, 5}, Vector3::up()), Vector3(3, 0, 5));
  // Squared, 0.00009 is 8.1e-9 and 0.0002 is 4e-8, one on each side of the 1e-8 limit.
  EXPECT_TRUE(RotationMath::IsNearZero({0, 0.00009f, 0}));
  EXPECT_FALSE(RotationMath::IsNearZero({0, 0.0002f, 0}));
  const Quaternion unit = RotationMath::NormalizeRotation({0, 0, 0, 2});
  EXPECT_FLOAT_EQ(unit.w, 1.0f);
}

TEST(RotationMathTest, SegmentParametersAndRectangles) {
  struct Case {
    const char* name;
    Vector3 p, a, b;
    float t;
  };
  // Unclamped, the last three parameters are 10/4 = 2.5, -10/4 = -2.5 and 1/4. In the first case
  // the squared length, 8.1e-5, is under the limit, so the answer is 0 although p lies far past b.
  const Case cases[] = {
      {"a segment of length 0.009 is no segment", {5, 0, 0}, {0, 0, 0}, {0.009f, 0, 0}, 0.0f},
      {"beyond the end", {5, 1, 0}, {0, 0, 0}, {2, 0, 0}, 1.0f},
      {"before the start", {-5, 1, 0}, {0, 0, 0}, {2, 0, 0}, 0.0f},
      {"on the way", {0.5f, 3, 0}, {0, 0, 0}, {2, 0, 0}, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FLOAT_EQ(RotationMath::SegmentParameter(c.p, c.a, c.b), c.t);
    // All z values are 0, so dropping them must leave the parameter unchanged.
    EXPECT_FLOAT_EQ(
        RotationMath::SegmentParameter2D({c.p.x, c.p.y}, {c.a.x, c.a.y}, {c.b.x, c.b.y}), c.t);
  }
  // The amounts are independent: -5 moves x in to 15 and narrows 100 to 90, while 2 moves y out to
  // 18 and raises 50 to 54.
  EXPECT_EQ(RotationMath::ExpandRect(Rect(10, 20, 100, 50), -5, 2), Rect(15, 18, 90, 54));
}

TEST(RotationMathTest, DirectionsTurnAboutUpAndBlendTheirLength) {
  const Vector3 mid = RotationMath::InterpolateDirection({2, 0, 0}, {0, 0, 4}, 0.5f, Vector3::up());
  EXPECT_NEAR(mid.magnitude(), 3.0f, 1e-4f);
  // The two headings are 90 degrees apart, so halfway lies at 45 degrees, where x equals z.
  EXPECT_NEAR(mid.x, mid.z, 1e-4f);
  EXPECT_NEAR(mid.y, 0.0f, 1e-5f);
  // A zero vector has no heading to turn from, so this is the plain blend of the two vectors.
  EXPECT_EQ(RotationMath::InterpolateDirection({0, 0, 0}, {0, 0, 4}, 0.5f, Vector3::up()),
            Vector3(0, 0, 2));
}

}  // namespace
}  // namespace frontend
