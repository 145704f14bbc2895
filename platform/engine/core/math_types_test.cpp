// Vector4, Bounds, Matrix4x4 and AnimationCurve.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/core/animation_curve.h"
#include "platform/engine/core/bounds.h"
#include "platform/engine/core/matrix4x4.h"
#include "platform/engine/core/vector4.h"

namespace platform::engine {
namespace {

TEST(MathTypesTest, BoundsGrowAndTest) {
  // The arguments are centre and full size, so the box spans -1 to 1 in x and y and is flat in z.
  Bounds b({0, 0, 0}, {2, 2, 0});
  EXPECT_EQ(b.min(), Vector3(-1, -1, 0));
  EXPECT_TRUE(b.Contains({1, 1, 0}));  // edges included
  EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
  // Growing keeps the old minimum: x now spans -1 to 3, hence centre 1 and width 4.
  b.Encapsulate(Vector3(3, 0, 0));
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  EXPECT_EQ(b.size(), Vector3(4, 2, 0));
  // A unit box centred at 3.5 starts at 3.0 and only touches the edge, which counts as overlap;
  // centred at 4.6 it starts at 4.1 and misses.
  EXPECT_TRUE(b.Intersects(Bounds({3.5f, 0, 0}, {1, 1, 0})));
  EXPECT_FALSE(b.Intersects(Bounds({4.6f, 0, 0}, {1, 1, 0})));
}

TEST(MathTypesTest, MatrixTransformsAndInverts) {
  const Quaternion rot = Quaternion::Euler(0, 0, 90);
  const Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, rot, {2, 2, 2});
  const Vector3 p = m.MultiplyPoint3x4({1, 0, 0});
  EXPECT_EQ(p, Vector3(1, 4, 3));  // scaled, turned to +y, moved
  EXPECT_EQ(m.MultiplyPoint3x4({1, 0, 0}), m.MultiplyPoint({1, 0, 0}));
  const Matrix4x4 inv = m.inverse();
  EXPECT_EQ(inv.MultiplyPoint3x4(p), Vector3(1, 0, 0));
  EXPECT_NEAR((m * inv).Get(0, 0), 1.0f, 1e-6f);
  // Rotation and translation leave the determinant alone, so it is the scale product 2 * 2 * 2.
  EXPECT_NEAR(m.determinant(), 8.0f, 1e-5f);
  EXPECT_EQ(Matrix4x4::Scale({0, 1, 1}).inverse(), Matrix4x4::zero());  // singular
  EXPECT_EQ(m.transpose().transpose(), m);
  // Ortho maps the box to clip space.
  const Matrix4x4 o = Matrix4x4::Ortho(-4, 4, -3, 3, 0.3f, 1000);
  // The view looks down -z, so the near plane lies at z = -0.3 and maps to -1.
  EXPECT_EQ(o.MultiplyPoint({4, -3, -0.3f}), Vector3(1, -1, -1));
}

TEST(MathTypesTest, CurvesInterpolateAndWrap) {
  const AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 4);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 1.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(-1), 0.0f);  // clamped before the first key
  EXPECT_FLOAT_EQ(linear.Evaluate(3), 4.0f);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
  // 3t^2 - 2t^3 at t = 0.25 is 0.1875 - 0.03125.
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
  AnimationCurve loop = AnimationCurve::Linear(0, 0, 1, 1);
  loop.postWrapMode = WrapMode::Loop;
  EXPECT_NEAR(loop.Evaluate(1.25f), 0.25f, 1e-6f);
  loop.postWrapMode = WrapMode::PingPong;
  EXPECT_NEAR(loop.Evaluate(1.25f), 0.75f, 1e-6f);
  AnimationCurve keys;
  EXPECT_FLOAT_EQ(keys.Evaluate(1), 0.0f);
  // AddKey returns the sorted index, so time 0 goes in front of time 1 and also gets 0; a second
  // key at time 1 is refused with -1.
  EXPECT_EQ(keys.AddKey(1, 5), 0);
  EXPECT_EQ(keys.AddKey(0, 1), 0);
  EXPECT_EQ(keys.AddKey(1, 7), -1);
  EXPECT_FLOAT_EQ(keys.Evaluate(0), 1.0f);
  EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
}

}  // namespace
}  // namespace platform::engine
