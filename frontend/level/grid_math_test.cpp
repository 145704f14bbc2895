#include "frontend/level/grid_math.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::Vector3;
using simulation::FixedQ16;
using simulation::FixedVector2;

int64_t Packed(int32_t x, int32_t y) {
  return FixedVector2(FixedQ16::FromInt(x), FixedQ16::FromInt(y)).ToPacked();
}

class GridMathTest : public EngineFixture {
 protected:
  // The default level view: 3840 pixels wide at 32 pixels per unit, level width 400.
  void SetUp() override { GridMath::SetScaleFactors(32.0f, 3840.0f, 400.0f); }
};

TEST_F(GridMathTest, EachEngineStartsWithTheInitialValues) {
  RestartEngine();
  EXPECT_EQ(GridMath::PixelsPerUnit(), 32.0f);
  EXPECT_EQ(GridMath::ReferenceWidth(), 0.0f);
  EXPECT_EQ(GridMath::LevelWidth(), 0.0f);
}

TEST_F(GridMathTest, TheDefaultScaleAndItsInverse) {
  EXPECT_EQ(GridMath::GetScale(), 0.15f);
  EXPECT_EQ(FixedQ16::FromFloat(GridMath::GetScale()).raw, 9830);
  EXPECT_EQ(GridMath::GetInverseScale(), 6.6666665f);
  EXPECT_EQ(FixedQ16::FromFloat(GridMath::GetInverseScale()).raw, 436906);
}

TEST_F(GridMathTest, LevelPositionsToWorld) {
  struct Case {
    int32_t x, y;
    float worldX, worldY;
  };
  const Case cases[] = {
      {400, 0, 59.99755859375f, 0.0f},
      {0, 10, 0.0f, -1.49993896484375f},
      {-400, 200, -59.99755859375f, -29.998779296875f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
    const Vector3 world = GridMath::GridToWorld(Packed(c.x, c.y));
    EXPECT_EQ(world.x, c.worldX);
    EXPECT_EQ(world.y, c.worldY);
    EXPECT_EQ(world.z, 0.0f);
  }
  const Vector3 cell = GridMath::CellToWorld(Packed(3, 4));
  EXPECT_EQ(cell.x, 3.0f);
  EXPECT_EQ(cell.y, -4.0f);
}

TEST_F(GridMathTest, WorldPointsToLevelPositions) {
  const FixedVector2 one = FixedVector2::FromPacked(GridMath::WorldToGrid(1.0f, 1.0f));
  EXPECT_EQ(one.X.raw, 436906);
  EXPECT_EQ(one.Y.raw, -436906);

  // The view's corner does not come back exactly: both factors are cut to Q16.16.
  const FixedVector2 corner = FixedVector2::FromPacked(GridMath::WorldToGrid(60.0f, -33.75f));
  EXPECT_NEAR(corner.X.ToDouble(), 399.99939, 1e-5);
  EXPECT_NEAR(corner.Y.ToDouble(), 224.99965, 1e-5);
  EXPECT_NE(corner, FixedVector2(FixedQ16::FromInt(400), FixedQ16::FromDouble(225.0)));

  // Division by the cut scale (9830 raw) is the other road, and lands elsewhere: 60 / 0.14999
  // overshoots where the cut inverse undershoots.
  const FixedVector2 divided =
      FixedVector2::FromPacked(GridMath::WorldToGridByDivision(60.0f, -33.75f));
  EXPECT_EQ(divided.X.raw, 26215466);  // about 400.0163
  EXPECT_EQ(divided.Y.raw, 14746200);  // about 225.0092
}

TEST_F(GridMathTest, AWorldCoordinateBeyondTheFixedRangeSaturatesFirst) {
  // 40000 and 1e9 both exceed Q16.16 and saturate to the same value before the product.
  EXPECT_EQ(GridMath::WorldToGrid(1e9f, -1e9f), GridMath::WorldToGrid(40000.0f, -40000.0f));
  EXPECT_NE(GridMath::WorldToGrid(30000.0f, 0.0f), GridMath::WorldToGrid(40000.0f, 0.0f));
}

TEST_F(GridMathTest, TheLastWriterWins) {
  GridMath::SetPixelsPerUnit(64.0f);
  GridMath::SetReferenceWidth(1920.0f);
  GridMath::SetLevelWidth(200.0f);
  EXPECT_EQ(GridMath::GetScale(), 0.075f);
}

}  // namespace
}  // namespace frontend
