/*
 * Exercises a grid of terrain cells, each split into four triangular quarters whose cover sits in
 * four layers and is cleared or worn away by calls on the grid. The small tests set covers
 * directly, act at a chosen point, then check the layers and the events a listener recorded. The
 * larger ones send seeded random reveals to three grids in step: one with a listener, one without,
 * and one worn by a plain rendering of the rule kept here. Because wear accumulates, those grids
 * must start from equal covers and receive the same calls in the same order.
 */
#include "simulation/model/terrain_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "simulation/model/level_config.h"
#include "simulation/model/terrain_wear.h"
#include "testing/simulation/case_random.h"
#include "testing/simulation/fixed_literals.h"

namespace simulation {
namespace {

using testing_support::CaseRandom;
using testing_support::Q16;

// Builds a point in level coordinates: x is centred on 0, and y grows downward from 0 at the
// surface, so a negative y lies above the grid.
FixedVector2 P(double x, double y) { return FixedVector2(Q16(x), Q16(y)); }

// Sets just the three fields that the grid's shape is tested against; the rest of the config keeps
// its defaults.
LevelConfig GridConfig(FixedQ16 halfWidth, FixedQ16 depth, FixedQ16 cellSize) {
  LevelConfig config;
  config.HalfWidth = halfWidth;
  config.Depth = depth;
  config.TerrainCellSize = cellSize;
  return config;
}

// 4 columns from x = -2 to 2 and 3 rows from y = 0 to 3, cells of 1.0.
LevelConfig SmallConfig() { return GridConfig(Q16(2.0), Q16(3.0), Q16(1.0)); }

// Records every AreaChanged raise.
struct AreaListener {
  struct Call {
    const void* sender;
    // A copy of the event's cells, so a recorded call can still be read after the raise has ended.
    std::vector<GridCellRef> cells;
  };
  std::vector<Call> calls;
  Subscription subscription;

  // The handler captures this, so a listener has to stay where it was constructed: a copied or
  // moved one would leave the handler filling the old object's calls.
  explicit AreaListener(TerrainGrid& grid)
      : subscription(grid.AreaChanged.Subscribe(
            [this](EventSender sender, const GridAreaChangedEventArgs& args) {
              calls.push_back({sender, args.Cells});
            })) {}
};

// Returns copies of the layers, not references. A test can therefore take the result before a call
// and compare it with a second one afterwards to see whether any cover changed.
std::vector<GridLayer> Layers(const TerrainGrid& grid) {
  return {grid.TopLayer(), grid.LeftLayer(), grid.RightLayer(), grid.BottomLayer()};
}

// Reads the cover of the quarter a GridCellRef names, picking the layer by quarter, so that
// expected cells from a table or an event can be checked without a switch in each test.
FixedQ16 Cover(const TerrainGrid& grid, GridCellRef ref) {
  switch (ref.Quarter) {
    case CellQuarter::Top:
      return grid.TopLayer()(ref.Column, ref.Row);
    case CellQuarter::Bottom:
      return grid.BottomLayer()(ref.Column, ref.Row);
    case CellQuarter::Left:
      return grid.LeftLayer()(ref.Column, ref.Row);
    case CellQuarter::Right:
      return grid.RightLayer()(ref.Column, ref.Row);
  }
  // Reached only with a value that is none of the four quarters.
  return FixedQ16::MinValue;
}

TEST(TerrainGridTest, ConstructionSizesAndCentresTheGrid) {
  struct Case {
    std::string name;
    LevelConfig config;
    int32_t width;
    int32_t height;
    // Edges and centres are expected as raw units, so the comparison is exact and a rounding slip
    // of a single unit shows up.
    int32_t firstLeftEdgeRaw;
    int32_t firstCentreRaw;
  };
  const std::vector<Case> cases = {
      {"half width 10, cell 0.5", GridConfig(Q16(10.0), Q16(5.0), Q16(0.5)), 40, 10, Q16(-10.0).raw,
       Q16(-9.75).raw},
      // 20.6 cells round up to 21, so the grid reaches past the level on both sides.
      {"half width 10.3, cell 1", GridConfig(FixedQ16::FromFloat(10.3f), Q16(2.5), Q16(1.0)), 21, 3,
       Q16(-10.5).raw, Q16(-10.0).raw},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TerrainGrid grid(c.config);
    EXPECT_EQ(grid.Width(), c.width);
    EXPECT_EQ(grid.Height(), c.height);
    EXPECT_EQ(grid.CellSize(), c.config.TerrainCellSize);
    EXPECT_EQ(grid.ColumnLeftEdges().front().raw, c.firstLeftEdgeRaw);
    EXPECT_EQ(grid.ColumnCentres().front().raw, c.firstCentreRaw);
    // The last right edge has to mirror the first left edge, which is what centring on x = 0
    // means. With 21 columns of 1.0 the grid runs from -10.5 to 10.5 although the level ends at
    // 10.3.
    EXPECT_EQ(grid.ColumnRightEdges().back().raw, -c.firstLeftEdgeRaw);
    // Rows are not centred: they start at the surface, and rounding up adds depth at the bottom
    // only. A depth of 2.5 with cells of 1.0 gives 3 rows, down to y = 3.
    EXPECT_EQ(grid.RowTopEdges().front(), FixedQ16::Zero);
    for (const GridLayer* layer :
         {&grid.TopLayer(), &grid.BottomLayer(), &grid.LeftLayer(), &grid.RightLayer()}) {
      ASSERT_EQ(layer->Width(), c.width);
      ASSERT_EQ(layer->Height(), c.height);
      for (const FixedQ16 v : layer->Values()) ASSERT_EQ(v, FixedQ16::One);
    }
  }
}

TEST(TerrainGridTest, SamplePointsSitAtTheSingleFloatFractionsOfACell) {
  // Width 8 over cells of 2 gives 4 columns, and depth 3 gives 1.5 rows, rounded up to 2, which is
  // why row 1 may reach down to y = 4.
  const TerrainGrid grid(GridConfig(Q16(4.0), Q16(3.0), Q16(2.0)));
  // Column 1 spans [-2, 0] and row 1 spans [2, 4]; f17 = raw 11141, f83 = raw 54394.
  EXPECT_EQ(grid.ColumnLeftEdges()[1], Q16(-2.0));
  EXPECT_EQ(grid.ColumnCentres()[1], Q16(-1.0));
  EXPECT_EQ(grid.TopSampleX()[1], Q16(-1.0));
  EXPECT_EQ(grid.BottomSampleX()[1], Q16(-1.0));
  // The expected value multiplies the cell size by index plus fraction: -4 + 2 x (1 + 0.17) =
  // -1.66. Writing it in raw units fixes the rounding of the fraction before the multiplication,
  // which a decimal literal would hide.
  EXPECT_EQ(grid.LeftSampleX()[1].raw, Q16(-4.0).raw + 2 * (65536 + 11141));
  EXPECT_EQ(grid.RightSampleX()[1].raw, Q16(-4.0).raw + 2 * (65536 + 54394));
  EXPECT_EQ(grid.RowTopEdges()[1], Q16(2.0));
  EXPECT_EQ(grid.RowCentres()[1], Q16(3.0));
  EXPECT_EQ(grid.RowBottomEdges()[1], Q16(4.0));
  EXPECT_EQ(grid.LeftSampleY()[1], Q16(3.0));
  EXPECT_EQ(grid.RightSampleY()[1], Q16(3.0));
  EXPECT_EQ(grid.TopSampleY()[1].raw, 2 * (65536 + 11141));
  EXPECT_EQ(grid.BottomSampleY()[1].raw, 2 * (65536 + 54394));
  // Column and row coordinates count from the first centre, not the first edge. Column 1 has its
  // centre at x = -1, so that maps to exactly 1.0; the first row's centre is y = 1, so y = 2 maps
  // to (2 - 1) / 2 = 0.5.
  EXPECT_EQ(grid.XToColumn(Q16(-1.0)), Q16(1.0));
  EXPECT_EQ(grid.YToRow(Q16(2.0)), Q16(0.5));
}

// The last two cases fail on different limits. A width of 20000 over cells of 0.5 asks for 40000
// columns in just 20 rows, while the other asks for 20000 columns by 10000 rows, 200 million
// cells.
TEST(TerrainGridTest, ConfigurationsWithoutAUsableGridAreRefused) {
  struct Case {
    std::string name;
    LevelConfig config;
  };
  const std::vector<Case> cases = {
      {"cell size 0", GridConfig(Q16(10.0), Q16(10.0), Q16(0.0))},
      {"negative cell size", GridConfig(Q16(10.0), Q16(10.0), Q16(-1.0))},
      {"depth 0", GridConfig(Q16(10.0), Q16(0.0), Q16(1.0))},
      {"negative half width", GridConfig(Q16(-10.0), Q16(10.0), Q16(1.0))},
      {"too many columns", GridConfig(Q16(10000.0), Q16(10.0), Q16(0.5))},
      {"too many cells", GridConfig(Q16(5000.0), Q16(5000.0), Q16(0.5))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(TerrainGrid grid(c.config), std::invalid_argument);
  }
}

// Ties are part of the contract. On a diagonal the horizontal sides win over the vertical ones, so
// (0.8, 1.8) is Bottom and not Right, and (0.2, 1.2) is Top and not Left; at the centre, where all
// four tie, Bottom wins.
TEST(TerrainGridTest, GetCellAtPicksTheQuarterOfTheNearestSide) {
  const TerrainGrid grid(SmallConfig());
  struct Case {
    std::string name;
    FixedVector2 point;
    GridCellRef expected;
  };
  // Cell (2, 1) spans x [0, 1], y [1, 2].
  const std::vector<Case> cases = {
      {"exact centre is a tie, which goes to Bottom", P(0.5, 1.5), {2, 1, CellQuarter::Bottom}},
      {"0.9 across, 0.5 down", P(0.9, 1.5), {2, 1, CellQuarter::Right}},
      {"0.1 across, 0.5 down", P(0.1, 1.5), {2, 1, CellQuarter::Left}},
      {"0.5 across, 0.1 down", P(0.5, 1.1), {2, 1, CellQuarter::Top}},
      {"0.5 across, 0.9 down", P(0.5, 1.9), {2, 1, CellQuarter::Bottom}},
      {"diagonal tie below the centre", P(0.8, 1.8), {2, 1, CellQuarter::Bottom}},
      {"diagonal tie above the centre", P(0.2, 1.2), {2, 1, CellQuarter::Top}},
      {"top left corner of the cell", P(0.0, 1.0), {2, 1, CellQuarter::Top}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid.GetCellAt(c.point), c.expected);
  }
}

// Points on or beyond the grid's border belong to its border cells; the right and bottom
// border used to give a column (row) one past the last.
struct EdgeCase {
  std::string name;
  FixedVector2 point;
  // The quarter as well as the cell: beyond one side it is the quarter facing that side, and
  // beyond a corner it is Top or Bottom, as in the diagonal ties.
  GridCellRef expected;
};

// The points refer to SmallConfig, whose last column is 3 and last row 2. Looking up a cell and
// clearing one share this table, so both must clamp a point the same way.
std::vector<EdgeCase> EdgeCases() {
  return {
      {"beyond the left edge", P(-5.0, 1.5), {0, 1, CellQuarter::Left}},
      {"on the right edge", P(2.0, 1.5), {3, 1, CellQuarter::Right}},
      {"beyond the right edge", P(5.0, 1.5), {3, 1, CellQuarter::Right}},
      {"above the surface", P(0.5, -3.0), {2, 0, CellQuarter::Top}},
      {"on the bottom edge", P(0.5, 3.0), {2, 2, CellQuarter::Bottom}},
      {"below the bottom edge", P(0.5, 10.0), {2, 2, CellQuarter::Bottom}},
      {"beyond the top left corner", P(-5.0, -5.0), {0, 0, CellQuarter::Top}},
      {"beyond the top right corner", P(5.0, -5.0), {3, 0, CellQuarter::Top}},
      {"beyond the bottom left corner", P(-5.0, 10.0), {0, 2, CellQuarter::Bottom}},
      {"beyond the bottom right corner", P(5.0, 10.0), {3, 2, CellQuarter::Bottom}},
      {"on the bottom right corner", P(2.0, 3.0), {3, 2, CellQuarter::Bottom}},
  };
}

TEST(TerrainGridTest, GetCellAtClampsPointsOutsideOntoTheBorderCells) {
  const TerrainGrid grid(SmallConfig());
  for (const EdgeCase& c : EdgeCases()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(grid.GetCellAt(c.point), c.expected);
  }
}

TEST(TerrainGridTest, ClearQuarterAtOutsideTheGridClearsTheBorderQuarter) {
  for (const EdgeCase& c : EdgeCases()) {
    SCOPED_TRACE(c.name);
    // A fresh grid for each case, because several points share a quarter: both right edge cases
    // clear (3, 1, Right), and on a shared grid the second would find it uncovered and return
    // nothing.
    TerrainGrid grid(SmallConfig());
    AreaListener listener(grid);
    const std::optional<GridCellRef> cleared = grid.ClearQuarterAt(c.point);
    ASSERT_TRUE(cleared.has_value());
    EXPECT_EQ(*cleared, c.expected);
    EXPECT_EQ(Cover(grid, c.expected), FixedQ16::Zero);
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].sender, &grid);
    EXPECT_EQ(listener.calls[0].cells, std::vector<GridCellRef>{c.expected});
  }
}

TEST(TerrainGridTest, ClearQuarterAtAnUncoveredQuarterDoesNothing) {
  TerrainGrid grid(SmallConfig());
  AreaListener listener(grid);
  ASSERT_TRUE(grid.ClearQuarterAt(P(0.9, 1.5)).has_value());
  // The same point again: the Right quarter already holds zero, so there is no result and no
  // second event.
  EXPECT_FALSE(grid.ClearQuarterAt(P(0.9, 1.5)).has_value());
  EXPECT_EQ(listener.calls.size(), 1u);

  // Worn below zero by a reveal: also uncovered.
  grid.LeftLayer()(2, 1) = Q16(-0.2);
  // The value must stay at -0.2. Clearing does not lift a negative cover to zero, and anything at
  // or below zero counts as uncovered.
  EXPECT_FALSE(grid.ClearQuarterAt(P(0.1, 1.5)).has_value());
  EXPECT_EQ(grid.LeftLayer()(2, 1), Q16(-0.2));
  EXPECT_EQ(listener.calls.size(), 1u);
}

TEST(TerrainGridTest, ClearQuarterAtWithoutListenersStillClears) {
  TerrainGrid grid(SmallConfig());
  // The event is optional for the caller: the return value names the cleared quarter even when
  // nobody is subscribed.
  EXPECT_EQ(grid.ClearQuarterAt(P(0.5, 1.1)), (GridCellRef{2, 1, CellQuarter::Top}));
  EXPECT_EQ(grid.TopLayer()(2, 1), FixedQ16::Zero);
}

TEST(TerrainGridTest, GetQuarterTriangleUsesTheCellSideAndCentre) {
  const TerrainGrid grid(SmallConfig());
  // Cell (2, 1): left 0, right 1, top 1, bottom 2, centre (0.5, 1.5).
  struct Case {
    CellQuarter quarter;
    FixedTriangle expected;
  };
  // Each triangle lists the two ends of the cell's side first, left to right or top to bottom, and
  // the cell centre last. The comparison depends on that order of corners.
  const std::vector<Case> cases = {
      {CellQuarter::Top, FixedTriangle(Q16(0), Q16(1), Q16(1), Q16(1), Q16(0.5), Q16(1.5))},
      {CellQuarter::Bottom, FixedTriangle(Q16(0), Q16(2), Q16(1), Q16(2), Q16(0.5), Q16(1.5))},
      {CellQuarter::Left, FixedTriangle(Q16(0), Q16(1), Q16(0), Q16(2), Q16(0.5), Q16(1.5))},
      {CellQuarter::Right, FixedTriangle(Q16(1), Q16(1), Q16(1), Q16(2), Q16(0.5), Q16(1.5))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.quarter));
    const FixedTriangle triangle = grid.GetQuarterTriangle(2, 1, c.quarter);
    EXPECT_EQ(triangle, c.expected);
    // The triangle and GetCellAt agree on which quarter a point inside belongs to.
    EXPECT_EQ(grid.GetCellAt(triangle.Centroid()), (GridCellRef{2, 1, c.quarter}));
  }
}

TEST(TerrainGridTest, GetQuarterTriangleRefusesUnknownQuartersAndCells) {
  const TerrainGrid grid(SmallConfig());
  // 0 and 5 name no quarter, and they are refused with a different exception than a cell outside
  // the grid.
  EXPECT_THROW(grid.GetQuarterTriangle(0, 0, static_cast<CellQuarter>(0)), std::invalid_argument);
  EXPECT_THROW(grid.GetQuarterTriangle(0, 0, static_cast<CellQuarter>(5)), std::invalid_argument);
  // Columns run from 0 to 3 and rows from 0 to 2, so these are one past the last column and one
  // before the first row.
  EXPECT_THROW(grid.GetQuarterTriangle(4, 0, CellQuarter::Top), std::out_of_range);
  EXPECT_THROW(grid.GetQuarterTriangle(0, -1, CellQuarter::Top), std::out_of_range);
}

// With radius 0 the reveal covers one cell, the one whose centre is up and left of the point
// (column and row coordinates are counted from the first centre), and every quarter of it
// loses the full strength.
TEST(TerrainGridTest, RevealAreaReportsAQuarterOnTheCallThatUsesItsCoverUp) {
  TerrainGrid grid(SmallConfig());
  AreaListener listener(grid);
  // The point maps to column 0.7 + 1.5 = 2.2 and row 1.7 - 0.5 = 1.2. With radius 0 the range runs
  // from the floor to the ceiling of those, so it holds column 2 and row 1 alone. A point exactly
  // on a centre would give an empty range.
  const FixedVector2 inCell21 = P(0.7, 1.7);
  grid.TopLayer()(2, 1) = Q16(0.3);

  grid.RevealArea(inCell21, FixedQ16::Zero, Q16(0.2));
  // Differences are taken between raw values because 0.3 and 0.2 have no exact fixed-point form;
  // subtracting the rounded values is what the grid does too.
  EXPECT_EQ(grid.TopLayer()(2, 1).raw, Q16(0.3).raw - Q16(0.2).raw);
  EXPECT_EQ(grid.LeftLayer()(2, 1).raw, 65536 - Q16(0.2).raw);
  EXPECT_TRUE(listener.calls.empty());

  // Top had about 0.1 left and loses 0.5. Its cover is not held at zero but goes to about -0.4,
  // and only the step that crosses zero is reported.
  grid.RevealArea(inCell21, FixedQ16::Zero, Q16(0.5));
  EXPECT_EQ(grid.TopLayer()(2, 1).raw, Q16(0.3).raw - Q16(0.2).raw - Q16(0.5).raw);
  ASSERT_EQ(listener.calls.size(), 1u);
  EXPECT_EQ(listener.calls[0].sender, &grid);
  EXPECT_EQ(listener.calls[0].cells, (std::vector<GridCellRef>{{2, 1, CellQuarter::Top}}));

  // A quarter already uncovered is skipped: reported once only.
  listener.calls.clear();
  grid.RevealArea(inCell21, FixedQ16::Zero, Q16(0.4));
  EXPECT_EQ(grid.TopLayer()(2, 1).raw, Q16(0.3).raw - Q16(0.2).raw - Q16(0.5).raw);
  ASSERT_EQ(listener.calls.size(), 1u);
  // The others now hold 1 - 0.2 - 0.5 - 0.4 < 0, in the order Top, Left, Right, Bottom.
  EXPECT_EQ(listener.calls[0].cells, (std::vector<GridCellRef>{{2, 1, CellQuarter::Left},
                                                               {2, 1, CellQuarter::Right},
                                                               {2, 1, CellQuarter::Bottom}}));
}

TEST(TerrainGridTest, RevealAreaLeavesCoverAboveTheWearUnreported) {
  TerrainGrid grid(SmallConfig());
  AreaListener listener(grid);
  grid.TopLayer()(2, 1) = Q16(0.3);
  // All four quarters lose 0.5, but the other three go from 1.0 to 0.5 and stay covered, so the
  // event names Top alone.
  grid.RevealArea(P(0.7, 1.7), FixedQ16::Zero, Q16(0.5));
  EXPECT_EQ(grid.TopLayer()(2, 1).raw, Q16(0.3).raw - Q16(0.5).raw);
  ASSERT_EQ(listener.calls.size(), 1u);
  EXPECT_EQ(listener.calls[0].cells, (std::vector<GridCellRef>{{2, 1, CellQuarter::Top}}));
}

TEST(TerrainGridTest, RevealAreaFadesToNothingAtTheRadius) {
  TerrainGrid grid(GridConfig(Q16(10.0), Q16(10.0), Q16(1.0)));
  // Centred on the left quarter's sample point of cell (5, 5).
  const FixedVector2 centre(grid.LeftSampleX()[5], grid.LeftSampleY()[5]);
  // The distance to the centre's own sample is 0, so that quarter loses the full 0.5, the most any
  // quarter can lose in one call.
  grid.RevealArea(centre, Q16(3.0), Q16(0.5));
  EXPECT_EQ(grid.LeftLayer()(5, 5), Q16(0.5));
  // Neighbouring samples lose less the farther they are.
  EXPECT_GT(grid.RightLayer()(5, 5), grid.LeftLayer()(5, 5));
  // The right sample of column 4 is 0.34 away and that of column 5 is 0.66 away, so the quarter of
  // the neighbouring cell wears more than the other side of the same cell.
  EXPECT_GT(grid.RightLayer()(4, 5), grid.LeftLayer()(5, 5));
  EXPECT_LT(grid.RightLayer()(4, 5), grid.RightLayer()(5, 5));
  // Two cells away the fade leaves (1 - 2 / 3) x 0.5, about 0.17 of wear.
  EXPECT_LT(grid.LeftLayer()(7, 5), FixedQ16::One);
  // At three cells and more nothing changes.
  EXPECT_EQ(grid.LeftLayer()(8, 5), FixedQ16::One);
  EXPECT_EQ(grid.LeftLayer()(5, 8), FixedQ16::One);
  // Column 8 and row 8 fall outside the visited range, but column 2 is inside it: -7.83 maps to
  // 1.67, whose floor is 1. Here the fade itself has to come to nothing at distance 3.
  EXPECT_EQ(grid.LeftLayer()(2, 5), FixedQ16::One);
}

TEST(TerrainGridTest, RevealAreaReportsInRowColumnAndQuarterOrder) {
  TerrainGrid grid(SmallConfig());
  AreaListener listener(grid);
  // The strength of 100 uses up any quarter whose fade exceeds a hundredth, so the list spans
  // several cells and rows and the order has something to show.
  grid.RevealArea(P(0.0, 1.0), Q16(1.0), Q16(100.0));
  ASSERT_EQ(listener.calls.size(), 1u);
  const std::vector<GridCellRef>& cells = listener.calls[0].cells;
  ASSERT_FALSE(cells.empty());
  // Spells out the reporting order rather than comparing enum values, which need not follow it.
  const auto rank = [](CellQuarter q) {
    switch (q) {
      case CellQuarter::Top:
        return 0;
      case CellQuarter::Left:
        return 1;
      case CellQuarter::Right:
        return 2;
      case CellQuarter::Bottom:
        return 3;
    }
    return 4;
  };
  for (std::size_t i = 1; i < cells.size(); ++i) {
    const GridCellRef& a = cells[i - 1];
    const GridCellRef& b = cells[i];
    const bool ordered =
        a.Row < b.Row || (a.Row == b.Row && a.Column < b.Column) ||
        (a.Row == b.Row && a.Column == b.Column && rank(a.Quarter) < rank(b.Quarter));
    EXPECT_TRUE(ordered) << "entry " << i;
  }
  // Every reported quarter is used up, and every used-up quarter was reported.
  std::size_t usedUp = 0;
  for (const GridLayer& layer : Layers(grid)) {
    for (const FixedQ16 v : layer.Values()) usedUp += v.raw <= 0 ? 1 : 0;
  }
  // The strict order above rules out duplicates. With equal counts and every listed quarter at or
  // below zero, the list and the set of used-up quarters must therefore be the same.
  EXPECT_EQ(usedUp, cells.size());
  for (const GridCellRef& c : cells) EXPECT_LE(Cover(grid, c).raw, 0);
}

TEST(TerrainGridTest, RevealAreaWithoutStrengthChangesNothing) {
  // A negative strength must count as none; applied as it is, it would add cover instead of
  // removing it.
  for (const FixedQ16 strength : {FixedQ16::Zero, Q16(-1.0)}) {
    TerrainGrid grid(SmallConfig());
    AreaListener listener(grid);
    const std::vector<GridLayer> before = Layers(grid);
    grid.RevealArea(P(0.3, 1.3), Q16(2.0), strength);
    EXPECT_EQ(Layers(grid), before);
    EXPECT_TRUE(listener.calls.empty());
  }
}

TEST(TerrainGridTest, RevealAreaStaysInsideTheGridWhateverTheCentre) {
  struct Case {
    std::string name;
    FixedVector2 centre;
    FixedQ16 radius;
    // Expected both for the layers and for the event. They can share one flag because a strength
    // of 100 on full cover uses quarters up, so a change without an event does not arise in these
    // cases.
    bool changesSomething;
  };
  const std::vector<Case> cases = {
      {"overlapping the top left corner", P(-2.5, -0.5), Q16(1.5), true},
      {"overlapping the bottom right corner", P(2.5, 3.5), Q16(1.5), true},
      {"overlapping the left edge", P(-2.2, 1.5), Q16(1.0), true},
      {"overlapping the bottom edge", P(0.0, 3.2), Q16(1.0), true},
      {"covering the whole grid", P(0.0, 1.5), Q16(30000.0), true},
      {"far to the right", P(1000.0, 1.5), Q16(2.0), false},
      {"far below", P(0.0, 1000.0), Q16(2.0), false},
      {"far above the top left", P(-1000.0, -1000.0), Q16(2.0), false},
      {"at the extremes of the number range", FixedVector2(FixedQ16::MaxValue, FixedQ16::MinValue),
       Q16(5.0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainGrid grid(SmallConfig());
    AreaListener listener(grid);
    const std::vector<GridLayer> before = Layers(grid);
    // Layer access outside the grid throws, so a range that is not clipped to the grid would
    // surface here.
    ASSERT_NO_THROW(grid.RevealArea(c.centre, c.radius, Q16(100.0)));
    EXPECT_EQ(Layers(grid) != before, c.changesSomething);
    EXPECT_EQ(!listener.calls.empty(), c.changesSomething);
  }
}

TEST(TerrainGridTest, UpdatesOffFreezesTheGrid) {
  TerrainGrid grid(SmallConfig());
  AreaListener listener(grid);
  // The switch stops both ways of changing covers, and it has to be set after the listener
  // subscribes only in the sense that nothing is raised from then on.
  grid.UpdatesOff = true;
  const std::vector<GridLayer> before = Layers(grid);
  EXPECT_FALSE(grid.ClearQuarterAt(P(0.5, 1.5)).has_value());
  grid.RevealArea(P(0.5, 1.5), Q16(2.0), Q16(100.0));
  // With radius 0 this point selects cell (1, 0), so the call would wear full cover if the switch
  // were ignored.
  grid.RevealArea(P(0.3, 1.3), FixedQ16::Zero, Q16(100.0));
  EXPECT_EQ(Layers(grid), before);
  EXPECT_TRUE(listener.calls.empty());
}

TEST(TerrainGridTest, CloneCopiesLayersAndSharesSubscribers) {
  TerrainGrid grid(SmallConfig());
  AreaListener listener(grid);
  ASSERT_TRUE(grid.ClearQuarterAt(P(0.5, 1.1)).has_value());
  // Drops the event of the clear above, so the single call expected at the end can only come from
  // the clone.
  listener.calls.clear();

  const std::unique_ptr<TerrainGrid> copy = grid.Clone();
  EXPECT_EQ(Layers(*copy), Layers(grid));
  EXPECT_EQ(copy->Width(), grid.Width());
  EXPECT_EQ(copy->Height(), grid.Height());
  EXPECT_EQ(copy->ColumnCentres(), grid.ColumnCentres());
  EXPECT_EQ(copy->BottomSampleY(), grid.BottomSampleY());
  EXPECT_FALSE(copy->UpdatesOff);

  // The layers are independent.
  ASSERT_TRUE(copy->ClearQuarterAt(P(-1.5, 0.1)).has_value());
  EXPECT_EQ(copy->TopLayer()(0, 0), FixedQ16::Zero);
  EXPECT_EQ(grid.TopLayer()(0, 0), FixedQ16::One);
  // Wear of 0.25 uses up nothing in cell (3, 2), so this changes the source grid without adding an
  // event to the count below.
  grid.RevealArea(P(1.7, 2.7), FixedQ16::Zero, Q16(0.25));
  EXPECT_EQ(grid.TopLayer()(3, 2), Q16(0.75));
  EXPECT_EQ(copy->TopLayer()(3, 2), FixedQ16::One);

  // The original's listener hears the copy, with the copy as sender.
  ASSERT_EQ(listener.calls.size(), 1u);
  EXPECT_EQ(listener.calls[0].sender, copy.get());
  EXPECT_EQ(listener.calls[0].cells, (std::vector<GridCellRef>{{0, 0, CellQuarter::Top}}));

  // Unsubscribing once stops both.
  listener.subscription.Unsubscribe();
  EXPECT_FALSE(grid.AreaChanged.HasSubscribers());
  EXPECT_FALSE(copy->AreaChanged.HasSubscribers());
}

TEST(TerrainGridTest, CloneKeepsUpdatesOff) {
  TerrainGrid grid(SmallConfig());
  grid.UpdatesOff = true;
  const std::unique_ptr<TerrainGrid> copy = grid.Clone();
  EXPECT_TRUE(copy->UpdatesOff);
  EXPECT_FALSE(copy->ClearQuarterAt(P(0.5, 1.5)).has_value());
}

// --- the reveal against its rule as written ---

// The rule: every quarter of the range, row by row, column by column, Top, Left, Right,
// Bottom; its distance the square root of the squared offsets; its wear (1 - d / r) x
// strength. The grid's own reveal skips work; its results must be these, bit for bit.
std::vector<GridCellRef> RuleReveal(TerrainGrid& grid, FixedVector2 c, FixedQ16 radius,
                                    FixedQ16 strength) {
  // Collects used-up quarters in visiting order, which makes the list directly comparable with the
  // event's cells.
  std::vector<GridCellRef> changed;
  if (grid.UpdatesOff || strength.raw <= 0) return changed;
  // Floor and ceiling of coordinates counted from the first centre, then clipped to the grid; the
  // end is exclusive. In SmallConfig, x = 0.7 with radius 0.5 gives 1.7 to 2.7, so columns 1 and 2
  // are visited. A quarter outside this range stays untouched even if its sample is within the
  // radius.
  const int32_t columnBegin = std::max(0, grid.XToColumn(c.X - radius).FloorToInt());
  const int32_t columnEnd = std::min(grid.Width(), grid.XToColumn(c.X + radius).CeilToInt());
  const int32_t rowBegin = std::max(0, grid.YToRow(c.Y - radius).FloorToInt());
  const int32_t rowEnd = std::min(grid.Height(), grid.YToRow(c.Y + radius).CeilToInt());
  // The radius is inverted once and multiplied in afterwards. Dividing each distance by the radius
  // would round differently and break the match in the last bit.
  const FixedQ16 inv = FixedQ16::Div(FixedQ16::One, radius);
  struct Quarter {
    CellQuarter quarter;
    GridLayer* layer;
    const std::vector<FixedQ16>* x;
    const std::vector<FixedQ16>* y;
  };
  // The table order is the reporting order within a cell, and it pairs each layer with its own
  // sample coordinates.
  const Quarter quarters[] = {
      {CellQuarter::Top, &grid.TopLayer(), &grid.TopSampleX(), &grid.TopSampleY()},
      {CellQuarter::Left, &grid.LeftLayer(), &grid.LeftSampleX(), &grid.LeftSampleY()},
      {CellQuarter::Right, &grid.RightLayer(), &grid.RightSampleX(), &grid.RightSampleY()},
      {CellQuarter::Bottom, &grid.BottomLayer(), &grid.BottomSampleX(), &grid.BottomSampleY()},
  };
  for (int32_t row = rowBegin; row < rowEnd; ++row) {
    for (int32_t column = columnBegin; column < columnEnd; ++column) {
      for (const Quarter& q : quarters) {
        FixedQ16& cover = (*q.layer)(column, row);
        const FixedQ16 cur = cover;
        // A used-up quarter is neither worn further nor reported again, which is what limits each
        // quarter to one report.
        if (cur.raw <= 0) continue;
        const FixedQ16 dx = (*q.x)[static_cast<std::size_t>(column)] - c.X;
        const FixedQ16 dy = (*q.y)[static_cast<std::size_t>(row)] - c.Y;
        // Squares are added in the wider format and narrowed only after the root. Narrowing
        // earlier would lose low bits and change the distance.
        const FixedQ16 d =
            FixedQ32::Sqrt(FixedQ16::MulToQ32(dx, dx) + FixedQ16::MulToQ32(dy, dy)).ToQ16();
        const FixedQ16 v = FixedQ16::Mul(FixedQ16::One - FixedQ16::Mul(d, inv), strength);
        // Wear under one raw unit counts as none. This also covers quarters beyond the radius,
        // where 1 - d / r is negative and would add cover.
        if (v.raw < 1) continue;
        // Tested on the cover before the subtraction; equality counts, since a cover of exactly 0
        // is used up.
        if (cur <= v) changed.push_back(GridCellRef{column, row, q.quarter});
        cover = cur - v;
      }
    }
  }
  return changed;
}

// Worn covers: some untouched, some used up or below zero, the rest anywhere between.
void WearRandomly(TerrainGrid& grid, CaseRandom& random) {
  // Draws for every quarter in a fixed order, so the same seed gives the same covers. Filling a
  // second grid from the same generator would continue the sequence and differ; copy the layers
  // instead.
  for (GridLayer* layer :
       {&grid.TopLayer(), &grid.LeftLayer(), &grid.RightLayer(), &grid.BottomLayer()}) {
    for (int32_t column = 0; column < grid.Width(); ++column) {
      for (int32_t row = 0; row < grid.Height(); ++row) {
        // Of eight outcomes three leave full cover, one gives zero or down to about -0.3, and four
        // give a partial cover.
        const uint32_t pick = random.Next() % 8;
        (*layer)(column, row) = pick < 3   ? FixedQ16::One
                                : pick < 4 ? FixedQ16::FromRaw(random.Raw(-20000, 0))
                                           : FixedQ16::FromRaw(random.Raw(1, 65536));
      }
    }
  }
}

struct RevealCase {
  std::string name;
  LevelConfig config;
  // Radii in [0, maxRadius] and strengths in [1 raw, maxStrength] besides the fixed ones.
  double maxRadius;
  double maxStrength;
};

std::vector<RevealCase> RevealCases() {
  return {
      {"a tiny grid", SmallConfig(), 4.0, 2.0},
      {"cells of 2.5", GridConfig(Q16(60.0), Q16(50.0), Q16(2.5)), 40.0, 1.5},
      {"the standard level's cells", GridConfig(Q16(120.0), Q16(100.0), Q16(4.0)), 90.0, 0.2},
      {"cells of a tenth", GridConfig(Q16(2.0), Q16(1.5), Q16(0.1)), 2.0, 1.0},
      // Reveals of more rows than the run finding's row masks hold.
      {"columns of 120 cells", GridConfig(Q16(20.0), Q16(120.0), Q16(1.0)), 70.0, 0.5},
  };
}

// A reveal's radius and strength: mostly drawn, sometimes one of the edges of the rule (a
// radius of 0, below one raw unit of inverse, or beyond the grid; a strength of one raw unit,
// of exactly 1.0, or far above it).
std::pair<FixedQ16, FixedQ16> DrawReveal(CaseRandom& random, const RevealCase& c) {
  // Both values are drawn before the switch, so each call takes the same number of draws whichever
  // edge case then replaces one of them.
  FixedQ16 radius = FixedQ16::FromRaw(random.Raw(0, Q16(c.maxRadius).raw));
  FixedQ16 strength = FixedQ16::FromRaw(random.Raw(1, Q16(c.maxStrength).raw));
  switch (random.Next() % 16) {
    case 0:
      radius = FixedQ16::Zero;
      break;
    case 1:
      // The smallest radius whose inverse still fits 32 bits: 2^32 / 3 is about 1.43 billion raw,
      // while 2^32 / 2 would already be 2^31.
      radius = FixedQ16::FromRaw(3);
      break;
    case 2:
      // The inverse shrinks to about 3 raw units, so the fade is very coarse and its rounding
      // counts.
      radius = Q16(20000.0);
      break;
    case 3:
      strength = FixedQ16::FromRaw(1);
      break;
    case 4:
      strength = FixedQ16::One;
      break;
    case 5:
      strength = Q16(300.0);
      break;
    default:
      break;
  }
  return {radius, strength};
}

FixedVector2 DrawCentre(CaseRandom& random, const TerrainGrid& grid) {
  // Uses the grid's own width, which may be rounded up from the level's. For SmallConfig the
  // centre falls in x from -4 to 4 and y from -1.5 to 6, so some reveals miss the grid or only
  // touch its border.
  const FixedQ16 halfWidth = grid.CellSize() * grid.Width() / FixedQ16::FromInt(2);
  const FixedQ16 depth = grid.CellSize() * grid.Height();
  // Inside and around the grid.
  return FixedVector2(FixedQ16::FromRaw(random.Raw((-halfWidth * 2).raw, (halfWidth * 2).raw)),
                      FixedQ16::FromRaw(random.Raw((-depth / 2).raw, (depth * 2).raw)));
}

TEST(TerrainGridTest, RevealAreaGivesTheRuleBitForBit) {
  for (const RevealCase& c : RevealCases()) {
    SCOPED_TRACE(c.name);
    // A fixed seed makes a failing call repeatable; the traces give the case and the call number.
    CaseRandom random{11};
    TerrainGrid grid(c.config);
    TerrainGrid rule(c.config);
    // Without listeners the reveal takes another path (no used-up list).
    TerrainGrid silent(c.config);
    WearRandomly(grid, random);
    // The random covers are copied, not drawn again, so all three grids start equal.
    for (TerrainGrid* copy : {&rule, &silent}) {
      copy->TopLayer() = grid.TopLayer();
      copy->LeftLayer() = grid.LeftLayer();
      copy->RightLayer() = grid.RightLayer();
      copy->BottomLayer() = grid.BottomLayer();
    }
    AreaListener listener(grid);
    // Covers are not reset between calls, so later reveals meet ever more used-up quarters. The
    // layers are compared after each call, which pins a difference to the call that caused it.
    for (int call = 0; call < 300; ++call) {
      SCOPED_TRACE(call);
      const FixedVector2 centre = DrawCentre(random, grid);
      const auto [radius, strength] = DrawReveal(random, c);
      listener.calls.clear();
      grid.RevealArea(centre, radius, strength);
      silent.RevealArea(centre, radius, strength);
      const std::vector<GridCellRef> expected = RuleReveal(rule, centre, radius, strength);
      ASSERT_EQ(Layers(grid), Layers(rule));
      ASSERT_EQ(Layers(silent), Layers(rule));
      // When nothing is used up there must be no event at all, not one with an empty list.
      if (expected.empty()) {
        ASSERT_TRUE(listener.calls.empty());
      } else {
        ASSERT_EQ(listener.calls.size(), 1u);
        ASSERT_EQ(listener.calls[0].cells, expected);
      }
    }
  }
}

// The reveal skips the quarters beyond its reach without their root, relying on FixedQ32::Sqrt
// narrowed to FixedQ16 lying between isqrt - 4 and isqrt + isqrt / 2^20 + 1 of the exact floor
// root isqrt (terrain_wear::SquareFrom). tools/sqrt_bounds/check_sqrt_bounds proves that for
// every square; this samples every top bit and takes the worst squares that tool finds, so that
// a changed root or a narrower skip bound fails here.
TEST(TerrainGridTest, RevealAreaRelyOnTheSquareRootsAccuracy) {
  // Exact floor root, built from the highest bit down: a bit stays if the square of the value so
  // far does not exceed the input. Starting at bit 31 keeps each trial square within 64 bits.
  const auto isqrt = [](uint64_t square) {
    uint64_t exact = 0;
    for (uint64_t bit = uint64_t{1} << 31; bit != 0; bit >>= 1) {
      if ((exact | bit) * (exact | bit) <= square) exact |= bit;
    }
    return static_cast<int64_t>(exact);
  };
  // A raw square s stands for s / 2^32, whose root in Q16 is the integer root of s. So the raw
  // result can be compared with isqrt directly: 2^32 is 1.0 and gives 65536, again 1.0.
  const auto root = [](uint64_t square) {
    return static_cast<int64_t>(
        FixedQ32::Sqrt(FixedQ32::FromRaw(static_cast<int64_t>(square))).ToQ16().raw);
  };
  std::vector<uint64_t> squares = {
      // The lowest roots against isqrt (-4, -2, -1) and the highest above isqrt / 2^20 (+1).
      4608844626978144255u, 575810232798674943u, 1150659429620776959u,   2303153882945028095u,
      274878884608u,        4294967296u - 1,     (uint64_t{1} << 62) - 1};
  CaseRandom random{5};
  // Fixes the top bit and fills the bits below at random, giving 2000 squares for each size.
  // Drawing plain 64-bit numbers would hardly ever produce a small square.
  for (int exponent = 0; exponent < 62; ++exponent) {
    for (int i = 0; i < 2000; ++i) {
      const uint64_t low = random.Next64();
      squares.push_back((uint64_t{1} << exponent) |
                        (exponent == 0 ? 0 : low & ((uint64_t{1} << exponent) - 1)));
    }
  }
  for (const uint64_t square : squares) {
    // The upper bound grows with the root: at 65535 the shifted part is 0 and one unit is allowed,
    // while a root near 2^31 may be about 2048 too high.
    const int64_t exact = isqrt(square);
    ASSERT_GE(root(square), exact - 4) << square;
    ASSERT_LE(root(square), exact + (exact >> 20) + 1) << square;
    // No square from the reveals' skip bound of a reach has a root below that reach.
    ASSERT_LT(square, static_cast<uint64_t>(terrain_wear::SquareFrom(root(square) + 1))) << square;
  }
  // Shows that the lower bound is reached, so the margin of 4 cannot be reduced.
  EXPECT_EQ(root(4608844626978144255u), isqrt(4608844626978144255u) - 4);
}

TEST(TerrainGridTest, RevealAreaWithACircleGivesTheRuleBitForBit) {
  for (const RevealCase& c : RevealCases()) {
    SCOPED_TRACE(c.name);
    CaseRandom random{23};
    TerrainGrid grid(c.config);
    TerrainGrid rule(c.config);
    // Without listeners the circle wears through other code (the vector form where there is
    // one, used-up quarters forgotten by their count).
    TerrainGrid silent(c.config);
    WearRandomly(grid, random);
    // Equal starting covers again; from here on every change has to be made on all three grids.
    for (TerrainGrid* copy : {&rule, &silent}) {
      copy->TopLayer() = grid.TopLayer();
      copy->LeftLayer() = grid.LeftLayer();
      copy->RightLayer() = grid.RightLayer();
      copy->BottomLayer() = grid.BottomLayer();
    }
    AreaListener listener(grid);
    for (int circleIndex = 0; circleIndex < 12; ++circleIndex) {
      SCOPED_TRACE(circleIndex);
      // A circle that grows as the ending's do, with a strength that grows too, between other
      // reveals and cleared quarters; its last radii go beyond the prepared one. Every other
      // circle wanders instead: radius and strength drawn anew each time, so that the range
      // and the reach also shrink.
      const bool wanders = circleIndex % 2 == 1;
      const FixedVector2 centre = DrawCentre(random, grid);
      const FixedQ16 largest = FixedQ16::FromRaw(random.Raw(1, Q16(c.maxRadius).raw));
      // Each grid prepares its own circle. One from another grid still gives correct results but
      // computes its distances, so the prepared path would go untested.
      RevealCircle circle = grid.PrepareRevealCircle(centre, largest);
      RevealCircle silentCircle = silent.PrepareRevealCircle(centre, largest);
      const int steps = 40;
      // The four extra steps take a growing circle to 44 / 40 of the prepared radius, and a
      // wandering one may draw up to 9 / 8 of it, so both also ask for more than was prepared.
      for (int step = 1; step <= steps + 4; ++step) {
        SCOPED_TRACE(step);
        const FixedQ16 radius =
            wanders ? FixedQ16::FromRaw(random.Raw(0, largest.raw + largest.raw / 8))
                    : FixedQ16::FromRaw(static_cast<int32_t>(int64_t{largest.raw} * step / steps));
        // A growing circle reaches a quarter of maxStrength at step 40, slow enough that many
        // quarters are worn over several steps before they are used up.
        const FixedQ16 strength =
            wanders ? FixedQ16::FromRaw(random.Raw(1, Q16(c.maxStrength).raw))
                    : FixedQ16::FromRaw(static_cast<int32_t>(int64_t{Q16(c.maxStrength).raw} *
                                                             step / (steps * 4)) +
                                        1);
        listener.calls.clear();
        grid.RevealArea(circle, radius, strength);
        silent.RevealArea(silentCircle, radius, strength);
        const std::vector<GridCellRef> expected = RuleReveal(rule, centre, radius, strength);
        ASSERT_EQ(Layers(grid), Layers(rule));
        ASSERT_EQ(Layers(silent), Layers(rule));
        if (expected.empty()) {
          ASSERT_TRUE(listener.calls.empty());
        } else {
          ASSERT_EQ(listener.calls.size(), 1u);
          ASSERT_EQ(listener.calls[0].cells, expected);
        }
        // Six times per circle the covers change by other means, so the circle's next reveal must
        // not rely on covers it met in an earlier step.
        if (step % 7 == 0) {
          const FixedVector2 other = DrawCentre(random, grid);
          const auto [r, s] = DrawReveal(random, c);
          grid.RevealArea(other, r, s);
          silent.RevealArea(other, r, s);
          // The list is not needed here. The event that grid raises for this reveal and for the
          // clear is dropped when the calls are emptied at the next step.
          RuleReveal(rule, other, r, s);
          const FixedVector2 point = DrawCentre(random, grid);
          EXPECT_EQ(grid.ClearQuarterAt(point), rule.ClearQuarterAt(point));
          silent.ClearQuarterAt(point);
        }
      }
    }
  }
}

TEST(TerrainGridTest, ACircleOfAnotherGridOrNoneComputesItsDistances) {
  TerrainGrid grid(GridConfig(Q16(60.0), Q16(50.0), Q16(2.5)));
  TerrainGrid rule(GridConfig(Q16(60.0), Q16(50.0), Q16(2.5)));
  // A clone has the same shape and covers, yet a circle prepared by it belongs to the clone. Using
  // it on grid must still give the rule's result.
  const std::unique_ptr<TerrainGrid> other = grid.Clone();
  RevealCircle circle = other->PrepareRevealCircle(P(3.0, 20.0), Q16(30.0));
  ASSERT_TRUE(circle.IsPrepared());
  RevealCircle empty;
  for (const FixedQ16 radius : {Q16(10.0), Q16(20.0), Q16(30.0)}) {
    grid.RevealArea(circle, radius, Q16(0.4));
    RuleReveal(rule, P(3.0, 20.0), radius, Q16(0.4));
    ASSERT_EQ(Layers(grid), Layers(rule));
  }
  // A default circle reveals around the default vector, and the radius and strength come from the
  // call as usual.
  grid.RevealArea(empty, Q16(5.0), Q16(0.3));
  RuleReveal(rule, FixedVector2(), Q16(5.0), Q16(0.3));
  EXPECT_EQ(Layers(grid), Layers(rule));
  // Circles that hold nothing: no radius, a centre far outside, more cells than allowed.
  EXPECT_FALSE(grid.PrepareRevealCircle(P(0.0, 10.0), FixedQ16::Zero).IsPrepared());
  EXPECT_FALSE(grid.PrepareRevealCircle(P(5000.0, 10.0), Q16(5.0)).IsPrepared());
  // Radius 200 over cells of 0.5 takes in about 800 columns by 800 rows, some 640000 cells.
  TerrainGrid fine(GridConfig(Q16(400.0), Q16(400.0), Q16(0.5)));
  EXPECT_FALSE(fine.PrepareRevealCircle(P(0.0, 200.0), Q16(200.0)).IsPrepared());
}

TEST(TerrainGridTest, ACircleWhoseDistancesWouldWrapComputesThem) {
  // Cells of 100 over nearly the whole fixed-point range. Around (-9000, 9000) the farthest
  // quarter of the cells that a radius of 22500 takes in lies about 31800 away; for 23700 it
  // lies beyond 32768, where a narrowed distance wraps, so that circle computes.
  const LevelConfig config = GridConfig(Q16(16350.0), Q16(32700.0), Q16(100.0));
  struct Case {
    std::string name;
    FixedQ16 radius;
    bool prepared;
  };
  // The visited cells form a square around the centre, so the farthest quarter lies in a corner,
  // about 1.414 times the radius away: roughly 31800 for 22500, but 33500 for 23700.
  for (const Case& c :
       {Case{"within 32768", Q16(22500.0), true}, Case{"beyond 32768", Q16(23700.0), false}}) {
    SCOPED_TRACE(c.name);
    TerrainGrid grid(config);
    TerrainGrid rule(config);
    RevealCircle circle = grid.PrepareRevealCircle(P(-9000.0, 9000.0), c.radius);
    EXPECT_EQ(circle.IsPrepared(), c.prepared);
    // The full radius takes in the far corners and the half radius stays well short of them, so
    // both circles are compared with the rule near and at the limit.
    for (const FixedQ16 radius : {c.radius / FixedQ16::FromInt(2), c.radius}) {
      grid.RevealArea(circle, radius, Q16(1.5));
      RuleReveal(rule, P(-9000.0, 9000.0), radius, Q16(1.5));
      ASSERT_EQ(Layers(grid), Layers(rule));
    }
  }
}

TEST(GridLayerTest, AccessOutsideTheLayerThrows) {
  GridLayer layer(3, 2, FixedQ16::One);
  layer(2, 1) = Q16(0.5);
  EXPECT_EQ(layer(2, 1), Q16(0.5));
  // Values are stored column by column, with index column x height + row. Here that is 2 x 2 + 1 =
  // 5, the last element of a layer 3 wide and 2 high.
  EXPECT_EQ(layer.Values()[2 * 2 + 1], Q16(0.5));
  // Each coordinate is checked on its own. Column 0, row 2 would give index 2, which exists in
  // storage but belongs to column 1.
  EXPECT_THROW(layer(3, 0), std::out_of_range);
  EXPECT_THROW(layer(0, 2), std::out_of_range);
  EXPECT_THROW(layer(-1, 0), std::out_of_range);
}

}  // namespace
}  // namespace simulation
