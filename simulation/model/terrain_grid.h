#pragma once

// TerrainGrid: the covered underground of a level. Square cells over the level's width and
// depth, each split by its diagonals into four triangular quarters whose cover starts at 1.0
// and is worn away as the level is explored. Quarters whose cover is used up are announced
// through AreaChanged, from which the front end redraws the terrain.
//
// Column 0 is at the left (smallest x), row 0 at the surface (y grows downward); the grid is
// centred on x = 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/event.h"
#include "simulation/model/event_args.h"
#include "simulation/model/fixed_triangle.h"
#include "simulation/model/fixed_vector2.h"
#include "simulation/model/grid_cell_ref.h"
#include "simulation/model/reveal_circle.h"

namespace simulation {

struct LevelConfig;

// One cover value per cell, indexed (column, row). The size is fixed at construction; every
// access is bounds checked (std::out_of_range).
class GridLayer {
 public:
  GridLayer() = default;
  GridLayer(int32_t width, int32_t height, FixedQ16 fill);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }

  FixedQ16 operator()(int32_t column, int32_t row) const { return values_[IndexOf(column, row)]; }
  FixedQ16& operator()(int32_t column, int32_t row) { return values_[IndexOf(column, row)]; }

  // All values, column by column (element (c, r) at c * Height() + r).
  std::span<const FixedQ16> Values() const { return values_; }

  friend bool operator==(const GridLayer&, const GridLayer&) = default;

 private:
  // The reveal walks the values of a column directly, its range checked once per call.
  friend class TerrainGrid;

  std::size_t IndexOf(int32_t column, int32_t row) const;

  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<FixedQ16> values_;
};

class TerrainGrid {
 public:
  // The largest grid a configuration may ask for: beyond this a typing error in the cell size
  // would allocate gigabytes. 16 million cells is far above any real level.
  static constexpr int64_t kMaxCellCount = int64_t{1} << 24;

  // Sizes the grid from HalfWidth, Depth and TerrainCellSize, fills every quarter with 1.0
  // and builds the coordinate tables. A configuration that gives fewer than one column or
  // row, more than 32767 of either, or more than kMaxCellCount cells throws
  // std::invalid_argument.
  explicit TerrainGrid(const LevelConfig& config);

  TerrainGrid(TerrainGrid&&) noexcept = default;
  TerrainGrid& operator=(TerrainGrid&&) noexcept = default;
  // Copies go through Clone, which states what is shared.
  TerrainGrid(const TerrainGrid&) = delete;
  TerrainGrid& operator=(const TerrainGrid&) = delete;

  // Raised (sender: the grid) with the quarters whose cover was used up.
  Event<GridAreaChangedEventArgs> AreaChanged;
  // When set, RevealArea and ClearQuarterAt do nothing (the simulation's reduced mode).
  bool UpdatesOff = false;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  FixedQ16 CellSize() const { return cellSize_; }

  const GridLayer& TopLayer() const { return topLayer_; }
  const GridLayer& BottomLayer() const { return bottomLayer_; }
  const GridLayer& RightLayer() const { return rightLayer_; }
  const GridLayer& LeftLayer() const { return leftLayer_; }
  GridLayer& TopLayer() { return topLayer_; }
  GridLayer& BottomLayer() { return bottomLayer_; }
  GridLayer& RightLayer() { return rightLayer_; }
  GridLayer& LeftLayer() { return leftLayer_; }

  // Per column (Width entries).
  const std::vector<FixedQ16>& ColumnLeftEdges() const { return columnLeftEdges_; }
  const std::vector<FixedQ16>& ColumnCentres() const { return columnCentres_; }
  const std::vector<FixedQ16>& ColumnRightEdges() const { return columnRightEdges_; }
  const std::vector<FixedQ16>& TopSampleX() const { return topSampleX_; }
  const std::vector<FixedQ16>& LeftSampleX() const { return leftSampleX_; }
  const std::vector<FixedQ16>& RightSampleX() const { return rightSampleX_; }
  const std::vector<FixedQ16>& BottomSampleX() const { return bottomSampleX_; }
  // Per row (Height entries).
  const std::vector<FixedQ16>& RowTopEdges() const { return rowTopEdges_; }
  const std::vector<FixedQ16>& RowCentres() const { return rowCentres_; }
  const std::vector<FixedQ16>& RowBottomEdges() const { return rowBottomEdges_; }
  const std::vector<FixedQ16>& TopSampleY() const { return topSampleY_; }
  const std::vector<FixedQ16>& LeftSampleY() const { return leftSampleY_; }
  const std::vector<FixedQ16>& RightSampleY() const { return rightSampleY_; }
  const std::vector<FixedQ16>& BottomSampleY() const { return bottomSampleY_; }

  // The column (row) coordinate of x (y), measured in cells from the first column's (row's)
  // centre.
  FixedQ16 XToColumn(FixedQ16 x) const;
  FixedQ16 YToRow(FixedQ16 y) const;

  // The quarter containing the point. Points outside the grid are clamped onto its border
  // cells, so the result always names an existing cell.
  GridCellRef GetCellAt(FixedVector2 point) const;

  // The quarter's triangle, corners in the order: the two ends of its side, then the centre.
  // A quarter outside Top..Right throws std::invalid_argument; a cell outside the grid throws
  // std::out_of_range.
  FixedTriangle GetQuarterTriangle(int32_t column, int32_t row, CellQuarter quarter) const;

  // Clears the cover of the quarter under the point and announces it. Nothing when updates are
  // off or the quarter is already uncovered.
  std::optional<GridCellRef> ClearQuarterAt(FixedVector2 point);

  // Wears cover away around the centre by (1 - distance / radius) x strength at each quarter's
  // sample point, and announces the quarters whose cover this call used up, in the order row,
  // column, then Top, Left, Right, Bottom. A strength of 0 or below changes nothing.
  //
  // Its cost follows what it changes: a quarter whose cover is used up costs one read, one
  // that the radius cannot reach costs one comparison (no square root), and only the quarters
  // it wears compute their distance.
  void RevealArea(FixedVector2 centre, FixedQ16 radius, FixedQ16 strength);

  // The quarters within maxRadius of the centre, sorted by distance, for reveals that return to
  // the centre with radii up to maxRadius (the ending's growing circles). A radius whose cells
  // would number more than kMaxCircleCells, or one outside the grid, gives an unprepared
  // circle.
  RevealCircle PrepareRevealCircle(FixedVector2 centre, FixedQ16 maxRadius) const;
  static constexpr int64_t kMaxCircleCells = int64_t{1} << 18;
  // RevealArea(circle.Centre(), radius, strength), bit for bit. With a circle this grid
  // prepared and a radius up to its own it visits only the quarters it wears (and forgets those
  // it uses up); otherwise it computes as RevealArea(centre, ...) does.
  void RevealArea(RevealCircle& circle, FixedQ16 radius, FixedQ16 strength);

  // An independent grid with copied layers. It keeps UpdatesOff and shares the AreaChanged
  // subscribers, which therefore also hear the copy's events.
  std::unique_ptr<TerrainGrid> Clone() const;

 private:
  // Field lists that must name every member check themselves against this class.
  friend struct RecordMembers;
  struct CloneTag {};
  TerrainGrid(CloneTag, const TerrainGrid& other);

  // The cells a reveal visits: columns [ColumnBegin, ColumnEnd), rows [RowBegin, RowEnd).
  struct CellRange {
    int32_t ColumnBegin = 0;
    int32_t ColumnEnd = 0;
    int32_t RowBegin = 0;
    int32_t RowEnd = 0;
    bool IsEmpty() const { return ColumnBegin >= ColumnEnd || RowBegin >= RowEnd; }
  };
  // A quarter's layer and sample tables.
  struct QuarterTables {
    CellQuarter Quarter;
    GridLayer* Layer;
    const std::vector<FixedQ16>* SampleX;
    const std::vector<FixedQ16>* SampleY;
  };

  void BuildTables();
  GridLayer& LayerFor(CellQuarter quarter);
  CellRange RevealRange(FixedVector2 centre, FixedQ16 radius) const;
  // The four quarters in the order a reveal visits and announces them.
  std::array<QuarterTables, 4> RevealQuarters();
  // Wears the reached quarters of one layer of a circle (its covers from `cover`, its quarter
  // `quarter` in reveal order) for listeners: appends the quarters this call used up to
  // `changed` and returns how many of them are used up now. (Without listeners the circle wears
  // through circle_wear.)
  std::size_t WearReached(const RevealCircle::Reached& list, FixedQ16* cover, std::size_t quarter,
                          FixedQ16 inv, FixedQ16 strength, std::vector<GridCellRef>& changed) const;
  // Announces the used-up quarters of one reveal in row, column, quarter order.
  void AnnounceReveal(std::vector<GridCellRef>& changed);

  GridLayer topLayer_;
  GridLayer bottomLayer_;
  GridLayer rightLayer_;
  GridLayer leftLayer_;
  int32_t width_ = 0;
  int32_t height_ = 0;
  FixedQ16 cellSize_;
  std::vector<FixedQ16> columnLeftEdges_;
  std::vector<FixedQ16> columnCentres_;
  std::vector<FixedQ16> columnRightEdges_;
  std::vector<FixedQ16> topSampleX_;
  std::vector<FixedQ16> leftSampleX_;
  std::vector<FixedQ16> rightSampleX_;
  std::vector<FixedQ16> bottomSampleX_;
  std::vector<FixedQ16> rowTopEdges_;
  std::vector<FixedQ16> rowCentres_;
  std::vector<FixedQ16> rowBottomEdges_;
  std::vector<FixedQ16> topSampleY_;
  std::vector<FixedQ16> leftSampleY_;
  std::vector<FixedQ16> rightSampleY_;
  std::vector<FixedQ16> bottomSampleY_;
};

}  // namespace simulation
