#include "simulation/model/terrain_grid.h"

#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/model/level_config.h"
#include "simulation/model/math_util.h"

namespace simulation {

namespace {

// The fractions of a cell at which the side quarters are sampled, from single-precision
// constants as the rules always saw them.
constexpr FixedQ16 kF17 = FixedQ16::FromFloat(0.17f);
constexpr FixedQ16 kF83 = FixedQ16::FromFloat(0.83f);
static_assert(kF17.raw == 11141 && kF83.raw == 54394);

constexpr FixedQ16 kTwo = FixedQ16::FromRaw(131072);
constexpr int32_t kMaxSide = 32767;

}  // namespace

GridLayer::GridLayer(int32_t width, int32_t height, FixedQ16 fill)
    : width_(width),
      height_(height),
      values_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

std::size_t GridLayer::IndexOf(int32_t column, int32_t row) const {
  if (column < 0 || column >= width_ || row < 0 || row >= height_) {
    throw std::out_of_range("grid cell (" + std::to_string(column) + ", " + std::to_string(row) +
                            ") outside a " + std::to_string(width_) + " x " +
                            std::to_string(height_) + " grid");
  }
  return static_cast<std::size_t>(column) * static_cast<std::size_t>(height_) +
         static_cast<std::size_t>(row);
}

TerrainGrid::TerrainGrid(const LevelConfig& config) {
  const FixedQ16 doubleWidth = FixedQ16::FromRaw(WrapMul32(config.HalfWidth.raw, 2));
  width_ = FixedQ16::Div(doubleWidth, config.TerrainCellSize).CeilToInt();
  height_ = FixedQ16::Div(config.Depth, config.TerrainCellSize).CeilToInt();
  cellSize_ = config.TerrainCellSize;
  if (width_ < 1 || height_ < 1 || width_ > kMaxSide || height_ > kMaxSide ||
      int64_t{width_} * height_ > kMaxCellCount) {
    throw std::invalid_argument("terrain grid of " + std::to_string(width_) + " x " +
                                std::to_string(height_) +
                                " cells from the level configuration's HalfWidth, Depth and "
                                "TerrainCellSize");
  }
  topLayer_ = GridLayer(width_, height_, FixedQ16::One);
  bottomLayer_ = GridLayer(width_, height_, FixedQ16::One);
  rightLayer_ = GridLayer(width_, height_, FixedQ16::One);
  leftLayer_ = GridLayer(width_, height_, FixedQ16::One);
  BuildTables();
}

TerrainGrid::TerrainGrid(CloneTag, const TerrainGrid& other)
    : AreaChanged(other.AreaChanged),
      UpdatesOff(other.UpdatesOff),
      width_(other.width_),
      height_(other.height_),
      cellSize_(other.cellSize_) {
  topLayer_ = other.topLayer_;
  leftLayer_ = other.leftLayer_;
  rightLayer_ = other.rightLayer_;
  bottomLayer_ = other.bottomLayer_;
  BuildTables();
}

std::unique_ptr<TerrainGrid> TerrainGrid::Clone() const {
  return std::unique_ptr<TerrainGrid>(new TerrainGrid(CloneTag{}, *this));
}

void TerrainGrid::BuildTables() {
  const auto w = static_cast<std::size_t>(width_);
  const auto h = static_cast<std::size_t>(height_);
  columnLeftEdges_.assign(w, FixedQ16::Zero);
  columnCentres_.assign(w, FixedQ16::Zero);
  columnRightEdges_.assign(w, FixedQ16::Zero);
  topSampleX_.assign(w, FixedQ16::Zero);
  leftSampleX_.assign(w, FixedQ16::Zero);
  rightSampleX_.assign(w, FixedQ16::Zero);
  bottomSampleX_.assign(w, FixedQ16::Zero);
  rowTopEdges_.assign(h, FixedQ16::Zero);
  rowCentres_.assign(h, FixedQ16::Zero);
  rowBottomEdges_.assign(h, FixedQ16::Zero);
  topSampleY_.assign(h, FixedQ16::Zero);
  leftSampleY_.assign(h, FixedQ16::Zero);
  rightSampleY_.assign(h, FixedQ16::Zero);
  bottomSampleY_.assign(h, FixedQ16::Zero);

  // Centred on x = 0: the left edge is minus half the grid's width.
  const FixedQ16 x0 = FixedQ16::Div(-(cellSize_ * width_), kTwo);
  for (int32_t i = 0; i < width_; ++i) {
    const auto k = static_cast<std::size_t>(i);
    const FixedQ16 fi = FixedQ16::FromInt(i);
    columnLeftEdges_[k] = x0 + cellSize_ * i;
    const FixedQ16 centre = x0 + FixedQ16::Mul(fi + FixedQ16::Half, cellSize_);
    columnCentres_[k] = centre;
    topSampleX_[k] = centre;
    bottomSampleX_[k] = centre;
    columnRightEdges_[k] = x0 + FixedQ16::Mul(fi + FixedQ16::One, cellSize_);
    leftSampleX_[k] = x0 + FixedQ16::Mul(fi + kF17, cellSize_);
    rightSampleX_[k] = x0 + FixedQ16::Mul(fi + kF83, cellSize_);
  }
  for (int32_t j = 0; j < height_; ++j) {
    const auto k = static_cast<std::size_t>(j);
    const FixedQ16 fj = FixedQ16::FromInt(j);
    rowTopEdges_[k] = cellSize_ * j;
    const FixedQ16 centre = FixedQ16::Mul(fj + FixedQ16::Half, cellSize_);
    rowCentres_[k] = centre;
    leftSampleY_[k] = centre;
    rightSampleY_[k] = centre;
    rowBottomEdges_[k] = FixedQ16::Mul(fj + FixedQ16::One, cellSize_);
    topSampleY_[k] = FixedQ16::Mul(fj + kF17, cellSize_);
    bottomSampleY_[k] = FixedQ16::Mul(fj + kF83, cellSize_);
  }
}

FixedQ16 TerrainGrid::XToColumn(FixedQ16 x) const {
  return FixedQ16::Div(x - columnCentres_[0], cellSize_);
}

FixedQ16 TerrainGrid::YToRow(FixedQ16 y) const {
  return FixedQ16::Div(y - rowCentres_[0], cellSize_);
}

GridCellRef TerrainGrid::GetCellAt(FixedVector2 point) const {
  const FixedQ16 cx = MathUtil::ClampFixed(FixedQ16::Div(point.X - columnLeftEdges_[0], cellSize_),
                                           FixedQ16::Zero, FixedQ16::FromInt(width_));
  const FixedQ16 cy = MathUtil::ClampFixed(FixedQ16::Div(point.Y - rowTopEdges_[0], cellSize_),
                                           FixedQ16::Zero, FixedQ16::FromInt(height_));
  // A point on or beyond the right (bottom) edge clamps to the coordinate Width (Height);
  // it belongs to the last column (row), whose fraction is then 1.0.
  GridCellRef ref;
  ref.Column = MathUtil::MinInt(cx.FloorToInt(), width_ - 1);
  ref.Row = MathUtil::MinInt(cy.FloorToInt(), height_ - 1);
  const FixedQ16 fx = cx - FixedQ16::FromInt(ref.Column);
  const FixedQ16 fy = cy - FixedQ16::FromInt(ref.Row);
  if (FixedQ16::Abs(fx - FixedQ16::Half) > FixedQ16::Abs(fy - FixedQ16::Half)) {
    ref.Quarter = fx >= FixedQ16::Half ? CellQuarter::Right : CellQuarter::Left;
  } else {
    ref.Quarter = fy >= FixedQ16::Half ? CellQuarter::Bottom : CellQuarter::Top;
  }
  return ref;
}

FixedTriangle TerrainGrid::GetQuarterTriangle(int32_t column, int32_t row,
                                              CellQuarter quarter) const {
  const auto c = static_cast<std::size_t>(column);
  const auto r = static_cast<std::size_t>(row);
  if (column < 0 || column >= width_ || row < 0 || row >= height_) {
    throw std::out_of_range("grid cell (" + std::to_string(column) + ", " + std::to_string(row) +
                            ") outside the terrain grid");
  }
  const FixedQ16 left = columnLeftEdges_[c];
  const FixedQ16 right = columnRightEdges_[c];
  const FixedQ16 top = rowTopEdges_[r];
  const FixedQ16 bottom = rowBottomEdges_[r];
  const FixedQ16 cx = columnCentres_[c];
  const FixedQ16 cy = rowCentres_[r];
  switch (quarter) {
    case CellQuarter::Top:
      return FixedTriangle(left, top, right, top, cx, cy);
    case CellQuarter::Bottom:
      return FixedTriangle(left, bottom, right, bottom, cx, cy);
    case CellQuarter::Left:
      return FixedTriangle(left, top, left, bottom, cx, cy);
    case CellQuarter::Right:
      return FixedTriangle(right, top, right, bottom, cx, cy);
  }
  throw std::invalid_argument("cell quarter " + std::to_string(static_cast<int>(quarter)) +
                              " is not one of Top (1), Bottom (2), Left (3), Right (4)");
}

GridLayer& TerrainGrid::LayerFor(CellQuarter quarter) {
  switch (quarter) {
    case CellQuarter::Top:
      return topLayer_;
    case CellQuarter::Bottom:
      return bottomLayer_;
    case CellQuarter::Left:
      return leftLayer_;
    case CellQuarter::Right:
      return rightLayer_;
  }
  throw std::invalid_argument("cell quarter " + std::to_string(static_cast<int>(quarter)) +
                              " is not one of Top (1), Bottom (2), Left (3), Right (4)");
}

std::optional<GridCellRef> TerrainGrid::ClearQuarterAt(FixedVector2 point) {
  if (UpdatesOff) return std::nullopt;
  const GridCellRef ref = GetCellAt(point);
  FixedQ16& cover = LayerFor(ref.Quarter)(ref.Column, ref.Row);
  if (cover.raw < 1) return std::nullopt;
  cover = FixedQ16::Zero;
  if (AreaChanged.HasSubscribers()) {
    GridAreaChangedEventArgs args;
    args.Cells.push_back(ref);
    AreaChanged.Raise(this, args);
  }
  return ref;
}

void TerrainGrid::RevealArea(FixedVector2 centre, FixedQ16 radius, FixedQ16 strength) {
  if (UpdatesOff) return;
  // Without strength nothing wears away. (The wear formula alone would turn a negative
  // strength into wear at samples beyond the radius.)
  if (strength.raw <= 0) return;
  // The bounds keep the range inside the grid; a centre far outside gives an empty range.
  const int32_t columnBegin = MathUtil::MaxInt(0, XToColumn(centre.X - radius).FloorToInt());
  const int32_t columnEnd = MathUtil::MinInt(width_, XToColumn(centre.X + radius).CeilToInt());
  const int32_t rowBegin = MathUtil::MaxInt(0, YToRow(centre.Y - radius).FloorToInt());
  const int32_t rowEnd = MathUtil::MinInt(height_, YToRow(centre.Y + radius).CeilToInt());
  if (columnBegin >= columnEnd || rowBegin >= rowEnd) return;

  const FixedQ16 inv = FixedQ16::Div(FixedQ16::One, radius);
  // Only listeners see the used-up quarters, and none can subscribe while the loop runs.
  const bool report = AreaChanged.HasSubscribers();
  std::vector<GridCellRef> changed;

  struct QuarterTables {
    CellQuarter quarter;
    GridLayer* layer;
    const std::vector<FixedQ16>* sampleX;
    const std::vector<FixedQ16>* sampleY;
  };
  const QuarterTables quarters[] = {
      {CellQuarter::Top, &topLayer_, &topSampleX_, &topSampleY_},
      {CellQuarter::Left, &leftLayer_, &leftSampleX_, &leftSampleY_},
      {CellQuarter::Right, &rightLayer_, &rightSampleX_, &rightSampleY_},
      {CellQuarter::Bottom, &bottomLayer_, &bottomSampleX_, &bottomSampleY_},
  };
  constexpr std::size_t kQuarters = std::size(quarters);

  // The distance of a sample point from the centre is the root of the exact squared offsets
  // (as MathUtil::Distance); a sample's x offset depends on its column only and its y offset on
  // its row only, so each square is computed once per call, not once per cell.
  const auto columns = static_cast<std::size_t>(columnEnd - columnBegin);
  const auto rows = static_cast<std::size_t>(rowEnd - rowBegin);
  std::vector<FixedQ32> squares(kQuarters * (columns + rows));
  FixedQ32* const xSquares = squares.data();
  FixedQ32* const ySquares = squares.data() + kQuarters * columns;
  for (std::size_t q = 0; q < kQuarters; ++q) {
    for (std::size_t i = 0; i < columns; ++i) {
      const FixedQ16 dx =
          (*quarters[q].sampleX)[static_cast<std::size_t>(columnBegin) + i] - centre.X;
      xSquares[i * kQuarters + q] = FixedQ16::MulToQ32(dx, dx);
    }
    for (std::size_t i = 0; i < rows; ++i) {
      const FixedQ16 dy = (*quarters[q].sampleY)[static_cast<std::size_t>(rowBegin) + i] - centre.Y;
      ySquares[i * kQuarters + q] = FixedQ16::MulToQ32(dy, dy);
    }
  }

  for (int32_t row = rowBegin; row < rowEnd; ++row) {
    const FixedQ32* const rowSquares =
        ySquares + static_cast<std::size_t>(row - rowBegin) * kQuarters;
    for (int32_t column = columnBegin; column < columnEnd; ++column) {
      const FixedQ32* const columnSquares =
          xSquares + static_cast<std::size_t>(column - columnBegin) * kQuarters;
      for (std::size_t q = 0; q < kQuarters; ++q) {
        FixedQ16& cover = (*quarters[q].layer)(column, row);
        const FixedQ16 cur = cover;
        if (cur.raw <= 0) continue;
        const FixedQ16 d = FixedQ32::Sqrt(columnSquares[q] + rowSquares[q]).ToQ16();
        const FixedQ16 v = FixedQ16::Mul(FixedQ16::One - FixedQ16::Mul(d, inv), strength);
        if (v.raw < 1) continue;
        if (report && cur <= v) changed.push_back(GridCellRef{column, row, quarters[q].quarter});
        cover = cur - v;
      }
    }
  }

  if (!changed.empty()) {
    GridAreaChangedEventArgs args;
    args.Cells = std::move(changed);
    AreaChanged.Raise(this, args);
  }
}

}  // namespace simulation
