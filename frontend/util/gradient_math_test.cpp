/*
 * Checks the gradient arithmetic against values worked out by hand. The matrix test chains
 * RotationDir, LocalPositionMatrix and the matrix product as an effect would, while the others
 * call one or two functions directly, including the zero, NaN and out-of-range inputs.
 */
#include "frontend/util/gradient_math.h"

#include <gtest/gtest.h>

#include <cmath>

namespace frontend {
namespace {

using platform::engine::Color;
using platform::engine::Color32;
using platform::engine::Rect;
using platform::engine::UIVertex;
using platform::engine::Vector2;

TEST(GradientMathTest, TheMatrixMapsTheRectangleOntoTheUnitSquareAlongTheGradientAxis) {
  // A rectangle centred on its pivot, as a graphic's rect is: 200 wide, 100 high.
  const Rect rect(-100, -50, 200, 100);
  struct Case {
    const char* name;
    float angle;
    Vector2 point;
    float y;  // the position along the gradient, 0 at its start
  };
  // Points at different heights or widths show that only the distance along the axis counts: at 90
  // degrees the left edge gives -100 / 200 + 0.5 = 0 whatever its y.
  const Case cases[] = {
      {"0 degrees: the bottom edge", 0, {-100, -50}, 0.0f},
      {"0 degrees: the top edge", 0, {100, 50}, 1.0f},
      {"0 degrees: the centre", 0, {0, 0}, 0.5f},
      {"90 degrees: the left edge", 90, {-100, 50}, 0.0f},
      {"90 degrees: the right edge", 90, {100, -50}, 1.0f},
      {"180 degrees: the top edge", 180, {0, 50}, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Matrix2x3 m = GradientMath::LocalPositionMatrix(rect, GradientMath::RotationDir(c.angle));
    // The cosine of 90 degrees comes out near 0 but not exactly 0 in float, hence the tolerance.
    EXPECT_NEAR((m * c.point).y, c.y, 1e-5f);
  }
  // With direction (1, 0) the matrix only scales and shifts, so x runs from -100 / 200 + 0.5 = 0
  // to 100 / 200 + 0.5 = 1.
  const Matrix2x3 straight = GradientMath::LocalPositionMatrix(rect, {1, 0});
  EXPECT_NEAR((straight * Vector2(-100, -50)).x, 0.0f, 1e-6f);
  EXPECT_NEAR((straight * Vector2(100, 50)).x, 1.0f, 1e-6f);
}

TEST(GradientMathTest, AspectCompensationScalesTheAngleByTheRectanglesShape) {
  // x is scaled by 100 / 200, which gives (0.5, 1); its length is the square root of 1.25.
  const Vector2 dir = GradientMath::CompensateAspectRatio(Rect(0, 0, 200, 100), {1, 1});
  EXPECT_NEAR(dir.x, 0.5f / std::sqrt(1.25f), 1e-6f);
  EXPECT_NEAR(dir.y, 1.0f / std::sqrt(1.25f), 1e-6f);
  EXPECT_TRUE(GradientMath::HasArea(Rect(0, 0, 200, 100)));
  EXPECT_FALSE(GradientMath::HasArea(Rect(0, 0, 0, 100)));
  EXPECT_FALSE(GradientMath::HasArea(Rect(0, 0, 200, 0)));
  // A comparison with 0 alone would let this NaN width through.
  EXPECT_FALSE(GradientMath::HasArea(Rect(0, 0, NAN, 100)));
}

TEST(GradientMathTest, BilerpBlendsTheFourCornersAndClamps) {
  const Color bl = Color::red(), br = Color::green(), tl = Color::blue(), tr = Color::white();
  EXPECT_EQ(GradientMath::Bilerp(bl, br, tl, tr, {0, 0}), bl);
  EXPECT_EQ(GradientMath::Bilerp(bl, br, tl, tr, {1, 0}), br);
  EXPECT_EQ(GradientMath::Bilerp(bl, br, tl, tr, {0, 1}), tl);
  // Both coordinates lie past 1, so each blend stops at its end colour and the top right corner
  // remains.
  EXPECT_EQ(GradientMath::Bilerp(bl, br, tl, tr, {2, 3}), tr);
  // The middle of the bottom edge is (0.5, 0.5, 0) and that of the top edge (0.5, 0.5, 1), so half
  // way up every colour channel is 0.5.
  const Color middle = GradientMath::Bilerp(bl, br, tl, tr, {0.5f, 0.5f});
  EXPECT_FLOAT_EQ(middle.r, 0.5f);
  EXPECT_FLOAT_EQ(middle.g, 0.5f);
  EXPECT_FLOAT_EQ(middle.b, 0.5f);
}

TEST(GradientMathTest, InverseLerpAndVertexLerp) {
  EXPECT_EQ(GradientMath::InverseLerp(3, 3, 7), 0.0f);
  // (5 - 2) / (4 - 2) = 1.5: a value beyond b goes past 1.
  EXPECT_FLOAT_EQ(GradientMath::InverseLerp(2, 4, 5), 1.5f);
  UIVertex a;
  a.position = {0, 0, 0};
  a.color = Color32(0, 0, 0, 0);
  a.uv0 = {0, 0, 0, 0};
  UIVertex b;
  b.position = {10, 20, 0};
  b.color = Color32(255, 100, 0, 255);
  b.uv0 = {1, 1, 0, 0};
  const UIVertex half = GradientMath::Lerp(a, b, 0.5f);
  EXPECT_FLOAT_EQ(half.position.x, 5.0f);
  EXPECT_FLOAT_EQ(half.position.y, 10.0f);
  // 255 * 0.5 is 127.5, and the fraction is cut off rather than rounded up to 128.
  EXPECT_EQ(half.color, Color32(127, 50, 0, 127));
  EXPECT_FLOAT_EQ(half.uv0.x, 0.5f);
  // t = 4 counts as 1, so the position ends at b instead of running on to 40.
  EXPECT_FLOAT_EQ(GradientMath::Lerp(a, b, 4.0f).position.x, 10.0f);
}

}  // namespace
}  // namespace frontend
