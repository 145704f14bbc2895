#include "simulation/model/terrain_grid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "simulation/core/wrapping.h"
#include "simulation/model/circle_wear.h"
#include "simulation/model/level_config.h"
#include "simulation/model/math_util.h"
#include "simulation/model/terrain_wear.h"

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

TerrainGrid::CellRange TerrainGrid::RevealRange(FixedVector2 centre, FixedQ16 radius) const {
  // The bounds keep the range inside the grid; a centre far outside gives an empty range.
  CellRange range;
  range.ColumnBegin = MathUtil::MaxInt(0, XToColumn(centre.X - radius).FloorToInt());
  range.ColumnEnd = MathUtil::MinInt(width_, XToColumn(centre.X + radius).CeilToInt());
  range.RowBegin = MathUtil::MaxInt(0, YToRow(centre.Y - radius).FloorToInt());
  range.RowEnd = MathUtil::MinInt(height_, YToRow(centre.Y + radius).CeilToInt());
  return range;
}

std::array<TerrainGrid::QuarterTables, 4> TerrainGrid::RevealQuarters() {
  return {{
      {CellQuarter::Top, &topLayer_, &topSampleX_, &topSampleY_},
      {CellQuarter::Left, &leftLayer_, &leftSampleX_, &leftSampleY_},
      {CellQuarter::Right, &rightLayer_, &rightSampleX_, &rightSampleY_},
      {CellQuarter::Bottom, &bottomLayer_, &bottomSampleX_, &bottomSampleY_},
  }};
}

void TerrainGrid::AnnounceReveal(std::vector<GridCellRef>& changed) {
  if (changed.empty()) return;
  // The reveal walks each layer column by column (contiguous in memory); listeners get the
  // quarters row by row, then column, then Top, Left, Right, Bottom. A quarter is reported
  // once per call, so the order is total.
  const auto rank = [](CellQuarter quarter) {
    switch (quarter) {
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
  std::sort(changed.begin(), changed.end(), [&](const GridCellRef& a, const GridCellRef& b) {
    if (a.Row != b.Row) return a.Row < b.Row;
    if (a.Column != b.Column) return a.Column < b.Column;
    return rank(a.Quarter) < rank(b.Quarter);
  });
  GridAreaChangedEventArgs args;
  args.Cells = std::move(changed);
  AreaChanged.Raise(this, args);
}

namespace {

constexpr int64_t kNoSquareLimit = int64_t{1} << 62;

// The wear at a sample point d away: (1 - d / radius) x strength as the rule computes it.
int32_t Wear(int32_t distance, FixedQ16 inv, FixedQ16 strength) {
  return FixedQ16::Mul(FixedQ16::One - FixedQ16::Mul(FixedQ16::FromRaw(distance), inv), strength)
      .raw;
}

// The reach of a reveal: the smallest raw distance D such that every distance from D to
// `largest` wears nothing (a wear below raw 1). Empty when the wear is not known to fall with
// the distance over [0, largest]: a negative inverse radius, or a product that would wrap.
std::optional<int64_t> WearReach(FixedQ16 inv, FixedQ16 strength, int64_t largest) {
  if (inv.raw < 0 || strength.raw <= 0 || largest < 0 || largest > INT32_MAX) return std::nullopt;
  // Without wrapping the wear is (65536 - m) x strength >> 16 with m = d x inv >> 16, which
  // falls as d grows.
  const int64_t m = (largest * inv.raw) >> 16;
  if (m > INT32_MAX) return std::nullopt;
  if (((FixedQ16::One.raw - m) * strength.raw) >> 16 < INT32_MIN) return std::nullopt;
  int64_t low = 0;
  int64_t high = largest + 1;  // the wear at high counts as nothing
  while (low < high) {
    const int64_t mid = low + (high - low) / 2;
    if (Wear(static_cast<int32_t>(mid), inv, strength) < 1) {
      high = mid;
    } else {
      low = mid + 1;
    }
  }
  return low;
}

// WearReach without its search where a closed form gives it (every reveal's set-up): the wear
// (65536 - m) x strength >> 16 with m = d x inv >> 16 is at least 1 exactly while m is at most
// 65536 - ceil(65536 / strength), that is while d x inv < (that + 1) x 65536. The two distances
// around the result are checked, and the search decides should they disagree.
std::optional<int64_t> CircleReach(FixedQ16 inv, FixedQ16 strength, int64_t largest) {
  if (inv.raw < 0 || strength.raw <= 0 || largest < 0 || largest > INT32_MAX) return std::nullopt;
  const int64_t m = (largest * inv.raw) >> 16;
  if (m > INT32_MAX) return std::nullopt;
  if (((FixedQ16::One.raw - m) * strength.raw) >> 16 < INT32_MIN) return std::nullopt;
  const int64_t one = FixedQ16::One.raw;
  const int64_t most = one - (one + strength.raw - 1) / strength.raw;
  int64_t reach = largest + 1;
  if (most < 0) {
    reach = 0;
  } else if (inv.raw > 0) {
    reach = std::min(reach, ((most + 1) * one + inv.raw - 1) / inv.raw);
  }
  const bool wearsBefore = reach == 0 || Wear(static_cast<int32_t>(reach - 1), inv, strength) >= 1;
  const bool nothingFrom = reach > largest || Wear(static_cast<int32_t>(reach), inv, strength) < 1;
  if (wearsBefore && nothingFrom) return reach;
  return WearReach(inv, strength, largest);
}

constexpr uint64_t FloorSqrt(uint64_t value) {
  uint64_t root = 0;
  for (uint64_t bit = uint64_t{1} << 31; bit != 0; bit >>= 1) {
    const uint64_t candidate = root | bit;
    if (candidate * candidate <= value) root = candidate;
  }
  return root;
}

// Wears one column of one quarter's layer from rowBegin on: the covers, the squared y offsets
// of its rows and the squared x offset of the column, each square through FixedQ32::Sqrt (for
// squares that may wrap). Report: append the quarters used up.
template <bool Report>
void WearColumnPlain(FixedQ16* cover, const int64_t* rowSquares, std::size_t rows, int64_t xSquare,
                     FixedQ16 inv, FixedQ16 strength, std::vector<GridCellRef>* changed,
                     int32_t column, int32_t rowBegin, CellQuarter quarter) {
  for (std::size_t j = 0; j < rows; ++j) {
    const int32_t cur = cover[j].raw;
    if (cur <= 0) continue;
    const int64_t square = WrapAdd64(xSquare, rowSquares[j]);
    const int32_t v = Wear(FixedQ32::SqrtToQ16(FixedQ32::FromRaw(square)).raw, inv, strength);
    if (v < 1) continue;
    if constexpr (Report) {
      if (cur <= v) {
        changed->push_back(GridCellRef{column, rowBegin + static_cast<int32_t>(j), quarter});
      }
    }
    cover[j].raw = WrapSub32(cur, v);
  }
}

}  // namespace

void TerrainGrid::RevealArea(FixedVector2 centre, FixedQ16 radius, FixedQ16 strength) {
  if (UpdatesOff) return;
  // Without strength nothing wears away. (The wear formula alone would turn a negative
  // strength into wear at samples beyond the radius.)
  if (strength.raw <= 0) return;
  const CellRange range = RevealRange(centre, radius);
  if (range.IsEmpty()) return;

  const FixedQ16 inv = FixedQ16::Div(FixedQ16::One, radius);
  constexpr std::size_t kQuarters = 4;

  // The distance of a sample point from the centre is the root of the exact squared offsets
  // (as MathUtil::Distance); a sample's x offset depends on its column only and its y offset on
  // its row only, so each square is computed once per call, not once per cell. Top and Bottom
  // sample at the column centres and Left and Right at the row centres (BuildTables), so those
  // squares are computed once for both.
  const auto columns = static_cast<std::size_t>(range.ColumnEnd - range.ColumnBegin);
  const auto rows = static_cast<std::size_t>(range.RowEnd - range.RowBegin);
  // (Three more, which the run finding may read beyond the last row.) On the stack for the
  // ranges the run finding takes (reveals of up to 64 rows and columns), left uninitialised.
  const std::size_t squareCount = kQuarters * (columns + rows) + 3;
  constexpr std::size_t kStackSquares = kQuarters * 2 * terrain_wear::kMaxRunRows + 3;
  std::array<int64_t, kStackSquares> stackSquares;
  std::vector<int64_t> heapSquares;
  int64_t* squares = stackSquares.data();
  if (squareCount > kStackSquares) {
    heapSquares.resize(squareCount);
    squares = heapSquares.data();
  }
  std::fill_n(squares + squareCount - 3, 3, int64_t{0});
  int64_t* const xSquares = squares;
  int64_t* const ySquares = squares + kQuarters * columns;
  const terrain_wear::OffsetSquaresFunction offsetSquares = terrain_wear::OffsetSquaresBest();
  const auto columnBegin = static_cast<std::size_t>(range.ColumnBegin);
  const auto rowBegin = static_cast<std::size_t>(range.RowBegin);
  int64_t largestX[kQuarters];
  int64_t largestY[kQuarters];
  largestX[0] = offsetSquares(topSampleX_.data() + columnBegin, columns, centre.X, xSquares,
                              xSquares + 3 * columns);
  largestX[1] = offsetSquares(leftSampleX_.data() + columnBegin, columns, centre.X,
                              xSquares + columns, nullptr);
  largestX[2] = offsetSquares(rightSampleX_.data() + columnBegin, columns, centre.X,
                              xSquares + 2 * columns, nullptr);
  largestX[3] = largestX[0];
  largestY[0] = offsetSquares(topSampleY_.data() + rowBegin, rows, centre.Y, ySquares, nullptr);
  largestY[1] = offsetSquares(leftSampleY_.data() + rowBegin, rows, centre.Y, ySquares + rows,
                              ySquares + 2 * rows);
  largestY[2] = largestY[1];
  largestY[3] =
      offsetSquares(bottomSampleY_.data() + rowBegin, rows, centre.Y, ySquares + 3 * rows, nullptr);
  int64_t largestSquare = 0;
  for (std::size_t q = 0; q < kQuarters; ++q) {
    // Each square is at most 2^62; the sum of two can wrap, and then nothing is skipped.
    largestSquare = (largestX[q] >= kNoSquareLimit || largestY[q] >= kNoSquareLimit)
                        ? kNoSquareLimit
                        : std::max(largestSquare, largestX[q] + largestY[q]);
  }

  // Squares from `skipFrom` on wear nothing, so they need no root. The bound on the distances
  // is that of the largest square (with the root's error above): below 2^b its exact root is
  // below 2^ceil(b / 2).
  int64_t skipFrom = INT64_MAX;
  if (largestSquare < kNoSquareLimit) {
    const int bits = std::bit_width(static_cast<uint64_t>(largestSquare));
    const int64_t root = (int64_t{1} << ((bits + 1) / 2)) - 1;
    const int64_t largestDistance = root + root / 32 + 4;
    if (const std::optional<int64_t> reach = CircleReach(inv, strength, largestDistance)) {
      skipFrom = terrain_wear::SquareFrom(*reach);
    }
  }
  const bool exact = largestSquare < kNoSquareLimit;

  // Only listeners see the used-up quarters, and none can subscribe while the loop runs.
  const bool report = AreaChanged.HasSubscribers();
  // Without listeners the whole reveal is worn in one call: the runs found and worn column by
  // column with the vector constants set up once.
  if (exact && !report && skipFrom != INT64_MAX && rows <= terrain_wear::kMaxRunRows) {
    terrain_wear::RevealColumns reveal{};
    reveal.XSquares = xSquares;
    reveal.YSquares = ySquares;
    reveal.Columns = columns;
    reveal.Rows = rows;
    GridLayer* const layers[kQuarters] = {&topLayer_, &leftLayer_, &rightLayer_, &bottomLayer_};
    for (std::size_t q = 0; q < kQuarters; ++q) {
      reveal.Covers[q] =
          layers[q]->values_.data() +
          static_cast<std::size_t>(range.ColumnBegin) * static_cast<std::size_t>(height_) +
          static_cast<std::size_t>(range.RowBegin);
    }
    reveal.Stride = static_cast<std::size_t>(height_);
    reveal.SkipFrom = skipFrom;
    reveal.Readable = static_cast<std::size_t>(height_ - range.RowBegin);
    terrain_wear::WearRevealBest()(reveal, inv, strength);
    return;
  }
  const std::array<QuarterTables, 4> quarters = RevealQuarters();
  // The rows within the reach of each column, for all columns of a quarter at once where the
  // columns are short enough.
  std::vector<uint32_t> runBounds;
  if (skipFrom != INT64_MAX && rows <= terrain_wear::kMaxRunRows) {
    runBounds.resize(kQuarters * columns);
    const terrain_wear::FindRunsFunction findRuns = terrain_wear::FindRunsBest();
    for (std::size_t q = 0; q < kQuarters; ++q) {
      findRuns(ySquares + q * rows, rows, xSquares + q * columns, columns, skipFrom,
               quarters[q].Layer->values_.data() +
                   static_cast<std::size_t>(range.ColumnBegin) * static_cast<std::size_t>(height_) +
                   static_cast<std::size_t>(range.RowBegin),
               static_cast<std::size_t>(height_), runBounds.data() + q * columns);
    }
  }

  std::vector<GridCellRef> changed;
  std::vector<int32_t> usedUp;
  // Below 2^62 no square wraps, and each wear is computed exactly without a branch.
  const terrain_wear::WearColumnFunction wear = terrain_wear::WearColumnBest();
  // Without listeners the columns are worn in batches (the runs of different columns and
  // quarters never share a cover).
  const terrain_wear::WearColumnsFunction wearColumns = terrain_wear::WearColumnsBest();
  std::array<terrain_wear::ColumnRun, 64> runs;
  std::size_t runCount = 0;
  const auto height = static_cast<std::size_t>(height_);
  for (int32_t column = range.ColumnBegin; column < range.ColumnEnd; ++column) {
    const auto i = static_cast<std::size_t>(column - range.ColumnBegin);
    for (std::size_t q = 0; q < kQuarters; ++q) {
      const int64_t xSquare = xSquares[q * columns + i];
      // The y squares are not negative, so no sum in this column falls below xSquare.
      if (xSquare >= skipFrom) continue;
      const int64_t* const rowSquares = ySquares + q * rows;
      // The rows within the reach: the y squares fall to the centre's row and rise after it,
      // so they are one run.
      std::size_t first = 0;
      std::size_t last = rows;
      if (skipFrom != INT64_MAX) {
        if (!runBounds.empty()) {
          const uint32_t bounds = runBounds[q * columns + i];
          first = bounds & 0xFFFFu;
          last = bounds >> 16;
          if (first >= last) continue;
        } else {
          const int64_t limit = skipFrom - xSquare;
          while (first < last && rowSquares[first] >= limit) ++first;
          while (last > first && rowSquares[last - 1] >= limit) --last;
          if (first == last) continue;
        }
        // Whole steps of four rows where the range has them: the rows added wear exactly as
        // well (nothing, or what the rule gives them).
        terrain_wear::WidenToSteps(first, last, rows);
      }
      FixedQ16* const cover = quarters[q].Layer->values_.data() +
                              static_cast<std::size_t>(column) * height +
                              static_cast<std::size_t>(range.RowBegin) + first;
      const int32_t firstRow = range.RowBegin + static_cast<int32_t>(first);
      const CellQuarter quarter = quarters[q].Quarter;
      if (exact && !report) {
        runs[runCount++] =
            terrain_wear::ColumnRun{cover, rowSquares + first, last - first, xSquare};
        if (runCount == runs.size()) {
          wearColumns(runs.data(), runCount, inv, strength);
          runCount = 0;
        }
      } else if (exact) {
        usedUp.clear();
        wear(cover, rowSquares + first, last - first, xSquare, inv, strength,
             report ? &usedUp : nullptr);
        for (const int32_t j : usedUp)
          changed.push_back(GridCellRef{column, firstRow + j, quarter});
      } else if (report) {
        WearColumnPlain<true>(cover, rowSquares + first, last - first, xSquare, inv, strength,
                              &changed, column, firstRow, quarter);
      } else {
        WearColumnPlain<false>(cover, rowSquares + first, last - first, xSquare, inv, strength,
                               &changed, column, firstRow, quarter);
      }
    }
  }
  if (runCount > 0) wearColumns(runs.data(), runCount, inv, strength);
  AnnounceReveal(changed);
}

std::size_t TerrainGrid::WearReached(const RevealCircle::Reached& list, FixedQ16* cover,
                                     std::size_t quarter, FixedQ16 inv, FixedQ16 strength,
                                     std::vector<GridCellRef>& changed) const {
  static constexpr CellQuarter kOrder[4] = {CellQuarter::Top, CellQuarter::Left, CellQuarter::Right,
                                            CellQuarter::Bottom};
  const int32_t* const distances = list.Distances.data();
  const uint32_t* const offsets = list.Offsets.data();
  const std::size_t count = list.Offsets.size();
  std::size_t usedUp = 0;
  for (std::size_t i = 0; i < count; ++i) {
    FixedQ16& at = cover[offsets[i]];
    const int32_t cur = at.raw;
    const int32_t v = Wear(distances[i], inv, strength);
    // As the rule: a quarter used up (by this circle or anything else) stays as it is, and so
    // does one from the reach on (after a reach that shrank), which wears nothing.
    const bool worn = cur > 0 && v >= 1;
    if (worn && cur <= v) {
      const auto offset = static_cast<int32_t>(offsets[i]);
      changed.push_back(GridCellRef{offset / height_, offset % height_, kOrder[quarter]});
    }
    const int32_t left = worn ? WrapSub32(cur, v) : cur;
    at.raw = left;
    usedUp += left <= 0 ? 1 : 0;
  }
  return usedUp;
}

RevealCircle TerrainGrid::PrepareRevealCircle(FixedVector2 centre, FixedQ16 maxRadius) const {
  RevealCircle circle;
  circle.centre_ = centre;
  if (maxRadius.raw <= 0) return circle;
  // The range of a radius grows with it as long as centre +- radius does not wrap.
  const int64_t radius = maxRadius.raw;
  if (int64_t{centre.X.raw} - radius < INT32_MIN || int64_t{centre.X.raw} + radius > INT32_MAX ||
      int64_t{centre.Y.raw} - radius < INT32_MIN || int64_t{centre.Y.raw} + radius > INT32_MAX) {
    return circle;
  }
  const CellRange range = RevealRange(centre, maxRadius);
  if (range.IsEmpty()) return circle;
  const int64_t cells =
      int64_t{range.ColumnEnd - range.ColumnBegin} * (range.RowEnd - range.RowBegin);
  if (cells > kMaxCircleCells) return circle;

  // A radius wears nothing from (radius + radius^2 / 2^32 + 1) on: the inverse radius is
  // truncated, so the wear reaches a little beyond the radius itself, never further. Squares
  // from skipFrom on have a distance beyond that, so they need no root.
  const int64_t cutoff = radius + ((radius * radius) >> 32) + 2;
  const int64_t skipFrom =
      cutoff < (int64_t{1} << 31) ? terrain_wear::SquareFrom(cutoff) : INT64_MAX;
  const std::vector<FixedQ16>* const sampleX[4] = {&topSampleX_, &leftSampleX_, &rightSampleX_,
                                                   &bottomSampleX_};
  const std::vector<FixedQ16>* const sampleY[4] = {&topSampleY_, &leftSampleY_, &rightSampleY_,
                                                   &bottomSampleY_};
  // The squared y offsets of the rows, once per quarter, and the largest of them: the largest
  // square of a column is its x square plus that.
  const auto rows = static_cast<std::size_t>(range.RowEnd - range.RowBegin);
  std::vector<int64_t> ySquares(4 * rows);
  int64_t largestY[4] = {};
  for (std::size_t q = 0; q < 4; ++q) {
    for (std::size_t r = 0; r < rows; ++r) {
      const FixedQ16 dy = (*sampleY[q])[static_cast<std::size_t>(range.RowBegin) + r] - centre.Y;
      const int64_t square = FixedQ16::MulToQ32(dy, dy).raw;
      ySquares[q * rows + r] = square;
      largestY[q] = std::max(largestY[q], square);
    }
  }
  // At most every quarter of the range; filled without a capacity check per quarter.
  const auto most = static_cast<std::size_t>(cells) * 4;
  const auto quarters = std::make_unique_for_overwrite<RevealCircle::Quarter[]>(most);
  std::size_t count = 0;
  int64_t largestSquare = 0;
  for (int32_t column = range.ColumnBegin; column < range.ColumnEnd; ++column) {
    const auto dc = static_cast<uint32_t>(column - range.ColumnBegin);
    for (uint32_t q = 0; q < 4; ++q) {
      const FixedQ16 dx = (*sampleX[q])[static_cast<std::size_t>(column)] - centre.X;
      const int64_t xSquare = FixedQ16::MulToQ32(dx, dx).raw;
      // A square of 2^62 or more (a distance beyond 32768 that wraps when narrowed, or a sum
      // that wraps): the circle stays unprepared, and its reveals compute around its centre as
      // RevealArea does. Each square is at most 2^62, so the test needs no sum.
      if (xSquare >= kNoSquareLimit - largestY[q]) return circle;
      largestSquare = std::max(largestSquare, xSquare + largestY[q]);
      const int64_t* const rowSquares = ySquares.data() + q * rows;
      for (std::size_t r = 0; r < rows; ++r) {
        const int64_t square = xSquare + rowSquares[r];
        if (square >= skipFrom) continue;
        // Exactly the distance RevealArea computes.
        const int32_t d = FixedQ32::SqrtToQ16(FixedQ32::FromRaw(square)).raw;
        if (d >= cutoff) continue;
        quarters[count++] = RevealCircle::Quarter{d, dc << 17 | static_cast<uint32_t>(r) << 2 | q};
      }
    }
  }
  // The largest distance, from above (as RevealArea bounds it, by the root's error above).
  const auto root = static_cast<int64_t>(FloorSqrt(static_cast<uint64_t>(largestSquare)));
  const int64_t largest = std::min<int64_t>(root + root / 32 + 4, INT32_MAX);

  // Into buckets of distance, at most 1024 of them, by counting: the reach takes in whole
  // buckets and looks at the quarters of one bucket only.
  int shift = 0;
  while ((cutoff >> shift) >= 1024) ++shift;
  const auto buckets = static_cast<std::size_t>(cutoff >> shift) + 1;
  std::vector<uint32_t> starts(buckets + 1, 0);
  for (std::size_t i = 0; i < count; ++i) {
    ++starts[static_cast<std::size_t>(quarters[i].Distance >> shift) + 1];
  }
  for (std::size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
  std::vector<RevealCircle::Quarter> pending(count);
  {
    std::vector<uint32_t> at(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < count; ++i) {
      pending[at[static_cast<std::size_t>(quarters[i].Distance >> shift)]++] = quarters[i];
    }
  }

  circle.grid_ = this;
  circle.maxRadius_ = maxRadius;
  circle.columnBegin_ = range.ColumnBegin;
  circle.rowBegin_ = range.RowBegin;
  circle.cutoff_ = cutoff;
  circle.largest_ = largest;
  circle.pending_ = std::move(pending);
  circle.bucketStarts_ = std::move(starts);
  circle.bucketShift_ = shift;
  return circle;
}

void TerrainGrid::RevealArea(RevealCircle& circle, FixedQ16 radius, FixedQ16 strength) {
  if (UpdatesOff) return;
  if (strength.raw <= 0) return;
  const FixedVector2 centre = circle.Centre();
  const FixedQ16 inv = FixedQ16::Div(FixedQ16::One, radius);
  // Distances from `reach` on wear nothing; the circle holds every quarter nearer than its
  // cutoff, and a radius from 0 to its own takes cells of the prepared range only.
  std::optional<int64_t> reach;
  if (circle.grid_ == this && radius.raw >= 0 && radius <= circle.maxRadius_) {
    reach = CircleReach(inv, strength, circle.largest_);
  }
  if (!reach || *reach > circle.cutoff_) {
    RevealArea(centre, radius, strength);
    return;
  }

  // The reveal wears the cells of this range only.
  const CellRange range = RevealRange(centre, radius);
  const auto height = static_cast<uint32_t>(height_);
  // Whether a quarter's cell lies in the range; if so, its index in its layer.
  const auto inRange = [&](uint32_t place, uint32_t& offset) {
    const auto column = circle.columnBegin_ + static_cast<int32_t>(place >> 17);
    const auto row = circle.rowBegin_ + static_cast<int32_t>((place >> 2) & 0x7fff);
    offset = static_cast<uint32_t>(column) * height + static_cast<uint32_t>(row);
    return range.ColumnBegin <= column && column < range.ColumnEnd && range.RowBegin <= row &&
           row < range.RowEnd;
  };
  const auto take = [&](const RevealCircle::Quarter& quarter) {
    uint32_t offset = 0;
    if (inRange(quarter.Place, offset)) {
      RevealCircle::Reached& list = circle.reached_[quarter.Place & 3];
      list.Distances.push_back(quarter.Distance);
      list.Offsets.push_back(offset);
    } else {
      circle.waiting_.push_back(quarter);
    }
  };

  // A radius below an earlier one may take in fewer cells: the reached quarters of the cells
  // it leaves out wait.
  if (radius.raw < circle.reachedAt_) {
    for (uint32_t q = 0; q < 4; ++q) {
      RevealCircle::Reached& list = circle.reached_[q];
      std::size_t kept = 0;
      for (std::size_t i = 0; i < list.Offsets.size(); ++i) {
        const uint32_t offset = list.Offsets[i];
        const auto column = static_cast<int32_t>(offset / height);
        const auto row = static_cast<int32_t>(offset % height);
        if (column < range.ColumnBegin || column >= range.ColumnEnd || row < range.RowBegin ||
            row >= range.RowEnd) {
          const auto place = static_cast<uint32_t>(column - circle.columnBegin_) << 17 |
                             static_cast<uint32_t>(row - circle.rowBegin_) << 2 | q;
          circle.waiting_.push_back(RevealCircle::Quarter{list.Distances[i], place});
          continue;
        }
        list.Distances[kept] = list.Distances[i];
        list.Offsets[kept] = offset;
        ++kept;
      }
      list.Distances.resize(kept);
      list.Offsets.resize(kept);
    }
  }
  circle.reachedAt_ = radius.raw;
  // Waiting quarters whose cells this radius takes in.
  std::vector<RevealCircle::Quarter>& waiting = circle.waiting_;
  std::size_t stillWaiting = 0;
  for (std::size_t i = 0; i < waiting.size(); ++i) {
    uint32_t offset = 0;
    if (inRange(waiting[i].Place, offset)) {
      RevealCircle::Reached& list = circle.reached_[waiting[i].Place & 3];
      list.Distances.push_back(waiting[i].Distance);
      list.Offsets.push_back(offset);
    } else {
      waiting[stillWaiting++] = waiting[i];
    }
  }
  waiting.resize(stillWaiting);
  // The quarters the reach takes in for the first time: whole buckets below it, then those of
  // the bucket it ends in that lie below it.
  std::vector<RevealCircle::Quarter>& pending = circle.pending_;
  const int shift = circle.bucketShift_;
  while (circle.next_ < pending.size()) {
    const auto bucket = static_cast<std::size_t>(pending[circle.next_].Distance >> shift);
    const std::size_t end = circle.bucketStarts_[bucket + 1];
    if (static_cast<int64_t>(bucket + 1) << shift <= *reach) {
      for (std::size_t i = circle.next_; i < end; ++i) take(pending[i]);
      circle.next_ = end;
      continue;
    }
    for (std::size_t i = circle.next_; i < end; ++i) {
      if (pending[i].Distance >= *reach) continue;
      std::swap(pending[i], pending[circle.next_]);
      take(pending[circle.next_]);
      ++circle.next_;
    }
    break;
  }

  const std::array<QuarterTables, 4> quarters = RevealQuarters();
  const bool report = AreaChanged.HasSubscribers();
  std::vector<GridCellRef> changed;
  // Without listeners the wear needs no places back: the best form this processor has.
  const circle_wear::WearListFunction wear = circle_wear::WearListBest();
  for (std::size_t q = 0; q < 4; ++q) {
    RevealCircle::Reached& list = circle.reached_[q];
    FixedQ16* const cover = quarters[q].Layer->values_.data();
    const std::size_t usedUp = report ? WearReached(list, cover, q, inv, strength, changed)
                                      : wear(cover, list.Distances.data(), list.Offsets.data(),
                                             list.Offsets.size(), inv, strength);
    // Used-up quarters stay so: the circle forgets them once they are a quarter of its list.
    // (Forgetting them at an eighth cost more passes than the wears over them saved.)
    if (usedUp * 4 > list.Offsets.size()) {
      std::size_t kept = 0;
      // Every entry is written to the next kept place and kept by a count, not a branch:
      // which quarters are used up follows no pattern a branch could learn.
      int32_t* const distances = list.Distances.data();
      uint32_t* const offsets = list.Offsets.data();
      for (std::size_t i = 0; i < list.Offsets.size(); ++i) {
        const uint32_t offset = offsets[i];
        distances[kept] = distances[i];
        offsets[kept] = offset;
        kept += cover[offset].raw > 0 ? 1 : 0;
      }
      list.Distances.resize(kept);
      list.Offsets.resize(kept);
    }
  }
  AnnounceReveal(changed);
}

}  // namespace simulation
