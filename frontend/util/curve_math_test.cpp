#include "frontend/util/curve_math.h"

#include <gtest/gtest.h>

#include <vector>

namespace frontend {
namespace {

using platform::engine::Vector3;

class CurveMathTest : public ::testing::Test {
 protected:
  void SetUp() override { CurveMath::Use2D = false; }
  void TearDown() override { CurveMath::Use2D = false; }
};

TEST_F(CurveMathTest, BezierCountsFollowTheSingleSumOfItsStep) {
  struct Case {
    int32_t segments;
    std::size_t points;
  };
  // 16: t = 0 .. 17/17 in steps of 1/17; 128: the running sum passes 1 one step early.
  // Segment counts are clamped to 4..1024.
  std::vector<Vector3> most;
  CurveMath::Bezier(most, 1024, {0, 0, 0}, {10, 0, 0}, {3, 5, 0}, {7, 5, 0}, 0.0f);
  for (const Case c : {Case{16, 18}, Case{128, 129}, Case{1, 6}, Case{2000, most.size()}}) {
    std::vector<Vector3> out;
    CurveMath::Bezier(out, c.segments, {0, 0, 0}, {10, 0, 0}, {3, 5, 0}, {7, 5, 0}, 0.0f);
    EXPECT_EQ(out.size(), c.points) << c.segments;
    EXPECT_EQ(out.front(), Vector3(0, 0, 0));
  }
}

TEST_F(CurveMathTest, BezierPassesThroughItsEndsAndDropsZIn2D) {
  std::vector<Vector3> out;
  CurveMath::Bezier(out, 16, {0, 0, 5}, {10, 0, 5}, {0, 10, 5}, {10, 10, 5}, 0.0f);
  EXPECT_NEAR(out.back().x, 10.0f, 1e-3f);
  EXPECT_NEAR(out[out.size() / 2].y, 7.5f, 0.5f);  // the symmetric hump's top
  EXPECT_FLOAT_EQ(out.back().z, 5.0f);
  CurveMath::Use2D = true;
  out.clear();
  CurveMath::Bezier(out, 16, {0, 0, 5}, {10, 0, 5}, {0, 10, 5}, {10, 10, 5}, 0.0f);
  for (const Vector3& p : out) EXPECT_EQ(p.z, 0.0f);
}

TEST_F(CurveMathTest, SegmentsSpacingContinuesAcrossSpanBorders) {
  const std::vector<Vector3> points = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
  std::vector<Vector3> out;
  // Step 3/4: span 0 at t 0 and 0.75, span 1 at 0.5, span 2 at 0.25 and 1.
  ASSERT_TRUE(CurveMath::CatmullRomBySegments(out, points, 4, false));
  ASSERT_EQ(out.size(), 5u);
  // An open path's first span takes the last point as its left neighbour, so only the middle
  // span of evenly spaced points is straight.
  EXPECT_NEAR(out[0].x, 0.0f, 1e-3f);
  EXPECT_NEAR(out[2].x, 15.0f, 1e-3f);
  EXPECT_NEAR(out[4].x, 30.0f, 1e-3f);
}

TEST_F(CurveMathTest, SplinesRefuseTooFewPointsAndNoDistance) {
  const std::vector<Vector3> three = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  const std::vector<Vector3> four = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  std::vector<Vector3> out;
  EXPECT_FALSE(CurveMath::CatmullRomBySegments(out, three, 8, false));
  EXPECT_FALSE(CurveMath::CatmullRomByDistance(out, three, false, 1.0f));
  EXPECT_FALSE(CurveMath::CatmullRomByDistance(out, four, false, 0.0f));
  EXPECT_TRUE(out.empty());
}

TEST_F(CurveMathTest, ByDistanceTakesBothEndsOfAShortSpanAndWrapsAClosedPath) {
  const std::vector<Vector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  std::vector<Vector3> out;
  // Each span of length 1 is shorter than 5: the step clamps to 1, t = 0 and 1.
  ASSERT_TRUE(CurveMath::CatmullRomByDistance(out, square, true, 5.0f));
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], square[0]);
  EXPECT_EQ(out[1], square[1]);
  EXPECT_EQ(out[7], square[0]);  // the closing span ends where the path began
  out.clear();
  // A tiny maximum distance clamps to 1/256: 257 points per span.
  ASSERT_TRUE(CurveMath::CatmullRomByDistance(out, square, false, 0.0001f));
  EXPECT_EQ(out.size(), 3u * 257u);
}

TEST_F(CurveMathTest, CoincidentPointsDoNotDivideByZero) {
  const std::vector<Vector3> points = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {5, 0, 0}};
  std::vector<Vector3> out;
  ASSERT_TRUE(CurveMath::CatmullRomBySegments(out, points, 8, false));
  for (const Vector3& p : out) {
    EXPECT_TRUE(p.x == p.x && p.y == p.y) << "not a number";
  }
}

}  // namespace
}  // namespace frontend
