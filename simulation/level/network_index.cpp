#include "simulation/level/network_index.h"

#include <algorithm>
#include <cstddef>

#include "simulation/model/level_config.h"
#include "simulation/model/level_state.h"

namespace simulation {

namespace {

// How far beyond the play area the safe box reaches, in raw units.
constexpr int64_t kMargin = int64_t{1024} << 16;
// The side of a grid cell, 32 units, as the shift of its raw value: a power of two, so that a
// cell is found by a shift (a clamped offset into the play area is never negative).
constexpr int kCellShift = 5 + 16;
// Every difference of two points of the safe box, plus a reach, must stay below 32768.
constexpr int64_t kLargestSide = int64_t{16384} << 16;
constexpr int64_t kLargestReach = int64_t{8192} << 16;

}  // namespace

NetworkIndex::NetworkIndex(const LevelConfig& config) {
  const int64_t halfWidth = config.HalfWidth.raw;
  const int64_t depth = config.Depth.raw;
  if (halfWidth <= 0 || depth <= 0) return;
  minX_ = -halfWidth - kMargin;
  maxX_ = halfWidth + kMargin;
  minY_ = -kMargin;
  maxY_ = depth + kMargin;
  if (maxX_ - minX_ >= kLargestSide || maxY_ - minY_ >= kLargestSide) return;
  // The cells cover the play area only: a position in the margin falls into the edge cell on
  // its side (the cell of a clamped coordinate), so a look-up still gives it whenever it may lie
  // within reach. The margin's cells would be nearly always empty, and a level's creation would
  // pay for them (hundreds of kilobytes written and freed by every replay).
  gridMinX_ = -halfWidth;
  gridMaxX_ = halfWidth;
  gridMaxY_ = depth;
  columns_ = static_cast<int32_t>((gridMaxX_ - gridMinX_) >> kCellShift) + 1;
  rows_ = static_cast<int32_t>(gridMaxY_ >> kCellShift) + 1;
  const std::size_t cells = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  nodeCells_.resize(cells);
  linkCells_.resize(cells);
  storeCells_.resize(cells);
  spatial_ = true;
}

bool NetworkIndex::InSafeBox(FixedVector2 point) const {
  return minX_ <= point.X.raw && point.X.raw <= maxX_ && minY_ <= point.Y.raw &&
         point.Y.raw <= maxY_;
}

bool NetworkIndex::CanNarrow(FixedVector2 point, FixedQ16 reach) const {
  return spatial_ && !outsideSafeBox_ && InSafeBox(point) && reach.raw >= 0 &&
         reach.raw < kLargestReach;
}

// Both are monotone in the coordinate, so the cells of a box's corners bound the cells of every
// point inside it.
int32_t NetworkIndex::ColumnOf(int64_t xRaw) const {
  const int64_t column = (std::clamp(xRaw, gridMinX_, gridMaxX_) - gridMinX_) >> kCellShift;
  return static_cast<int32_t>(std::min<int64_t>(column, columns_ - 1));
}

int32_t NetworkIndex::RowOf(int64_t yRaw) const {
  const int64_t row = std::clamp<int64_t>(yRaw, 0, gridMaxY_) >> kCellShift;
  return static_cast<int32_t>(std::min<int64_t>(row, rows_ - 1));
}

NetworkIndex::Cells NetworkIndex::CellsAround(FixedVector2 point, FixedQ16 reach) const {
  // In 64 bits: the box around the point may reach past the FixedQ16 range; cells clamp it.
  const int64_t x = point.X.raw;
  const int64_t y = point.Y.raw;
  const int64_t r = reach.raw;
  return Cells{ColumnOf(x - r), ColumnOf(x + r), RowOf(y - r), RowOf(y + r)};
}

std::span<const int32_t> NetworkIndex::LinksAt(const LevelState& state, int32_t nodeIndex) {
  Sync(state);
  if (nodeIndex < 0 || static_cast<std::size_t>(nodeIndex) >= linksAt_.size()) return {};
  return linksAt_[static_cast<std::size_t>(nodeIndex)];
}

void NetworkIndex::Sync(const LevelState& state) {
  const auto nodes = static_cast<int32_t>(state.Nodes.size());
  const auto links = static_cast<int32_t>(state.Links.size());
  const auto stores = static_cast<int32_t>(state.Stores.size());
  if (nodes == nodeCount_ && links == linkCount_ && stores == storeCount_) return;
  // The cells change: the kept walks no longer hold.
  lastNodes_.valid = false;
  lastLinks_.valid = false;
  lastStores_.valid = false;
  for (int32_t i = storeCount_; i < stores && spatial_; ++i) {
    const FixedVector2 centre = state.Stores[static_cast<std::size_t>(i)]->Position;
    if (!InSafeBox(centre)) outsideSafeBox_ = true;
    storeCells_[CellAt(ColumnOf(centre.X.raw), RowOf(centre.Y.raw))].push_back(i);
  }
  storeCount_ = stores;
  linksAt_.resize(static_cast<std::size_t>(nodes));
  for (int32_t i = nodeCount_; i < nodes; ++i) {
    const FixedVector2 position = state.Nodes[static_cast<std::size_t>(i)]->Position;
    if (!spatial_) continue;
    if (!InSafeBox(position)) outsideSafeBox_ = true;
    nodeCells_[CellAt(ColumnOf(position.X.raw), RowOf(position.Y.raw))].push_back(i);
  }
  nodeCount_ = nodes;
  linkMarks_.resize(static_cast<std::size_t>(links), 0);
  for (int32_t i = linkCount_; i < links; ++i) {
    const LevelLink& link = *state.Links[static_cast<std::size_t>(i)];
    // The ends lie inside the node list: the link's constructor resolved them there.
    linksAt_[static_cast<std::size_t>(link.FromIndex)].push_back(i);
    if (link.ToIndex != link.FromIndex)
      linksAt_[static_cast<std::size_t>(link.ToIndex)].push_back(i);
    if (!spatial_) continue;
    const FixedVector2 a = link.From->Position;
    const FixedVector2 b = link.To->Position;
    const int32_t c0 = ColumnOf(std::min(a.X.raw, b.X.raw));
    const int32_t c1 = ColumnOf(std::max(a.X.raw, b.X.raw));
    const int32_t r0 = RowOf(std::min(a.Y.raw, b.Y.raw));
    const int32_t r1 = RowOf(std::max(a.Y.raw, b.Y.raw));
    for (int32_t row = r0; row <= r1; ++row) {
      for (int32_t column = c0; column <= c1; ++column)
        linkCells_[CellAt(column, row)].push_back(i);
    }
  }
  linkCount_ = links;
}

}  // namespace simulation
