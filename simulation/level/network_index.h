#pragma once

// NetworkIndex: what the network's rules look up again and again, kept so that a look-up costs
// what it finds rather than a walk over every node or link: the links at each node, and the
// nodes, links and deposit centres by the area they lie in. It answers exactly what the walks over
// the lists would (the callers still test every candidate it gives), only sooner.
//
// Nodes, links and deposits are only ever appended to their lists, and their positions and ends
// (a deposit's centre) never change, so the index catches up with the lists by their length before
// each look-up. Spatial candidates are only narrowed while every indexed position and the point
// asked about lie in a box around the play area small enough that no coordinate difference wraps in
// FixedQ16; beyond it (a configuration near the range's limits, a node placed far outside) the
// look-ups give every node or link, as the walks would.

#include <cstdint>
#include <span>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/fixed_vector2.h"

namespace simulation {

class LevelState;
struct LevelConfig;

class NetworkIndex {
 public:
  explicit NetworkIndex(const LevelConfig& config);

  // The ids of the links with an end at the node (abandoned ones too), in Links order.
  std::span<const int32_t> LinksAt(const LevelState& state, int32_t nodeIndex);

  // Calls visit(nodeIndex) for every node that may lie within `reach` of the point on both axes
  // (marked ones too), each once, in no particular order.
  template <typename Visit>
  void ForNodesNear(const LevelState& state, FixedVector2 point, FixedQ16 reach, Visit&& visit) {
    Sync(state);
    if (!CanNarrow(point, reach)) {
      for (int32_t i = 0; i < nodeCount_; ++i) visit(i);
      return;
    }
    VisitCandidates(
        lastNodes_, CellsAround(point, reach), visit, [&](const Cells& cells, auto&& give) {
          for (int32_t row = cells.rowFrom; row <= cells.rowTo; ++row) {
            const auto* cell = &nodeCells_[CellAt(cells.columnFrom, row)];
            for (int32_t column = cells.columnFrom; column <= cells.columnTo; ++column, ++cell) {
              for (const int32_t node : *cell) give(node);
            }
          }
        });
  }

  // Calls visit(depositIndex) for every deposit whose centre may lie within `reach` of the point
  // on both axes, each once, in no particular order.
  template <typename Visit>
  void ForStoresNear(const LevelState& state, FixedVector2 point, FixedQ16 reach, Visit&& visit) {
    Sync(state);
    if (!CanNarrow(point, reach)) {
      for (int32_t i = 0; i < storeCount_; ++i) visit(i);
      return;
    }
    VisitCandidates(
        lastStores_, CellsAround(point, reach), visit, [&](const Cells& cells, auto&& give) {
          for (int32_t row = cells.rowFrom; row <= cells.rowTo; ++row) {
            const auto* cell = &storeCells_[CellAt(cells.columnFrom, row)];
            for (int32_t column = cells.columnFrom; column <= cells.columnTo; ++column, ++cell) {
              for (const int32_t store : *cell) give(store);
            }
          }
        });
  }

  // Calls visit(linkId) for every link whose bounding box may come within `reach` of the point
  // on both axes (abandoned ones too), each once, in no particular order.
  template <typename Visit>
  void ForLinksNear(const LevelState& state, FixedVector2 point, FixedQ16 reach, Visit&& visit) {
    Sync(state);
    if (!CanNarrow(point, reach)) {
      for (int32_t i = 0; i < linkCount_; ++i) visit(i);
      return;
    }
    VisitCandidates(
        lastLinks_, CellsAround(point, reach), visit, [&](const Cells& cells, auto&& give) {
          ++visitMark_;
          if (visitMark_ == 0) {
            // After 2^32 walks the marks start over.
            for (uint32_t& mark : linkMarks_) mark = 0;
            visitMark_ = 1;
          }
          for (int32_t row = cells.rowFrom; row <= cells.rowTo; ++row) {
            const auto* cell = &linkCells_[CellAt(cells.columnFrom, row)];
            for (int32_t column = cells.columnFrom; column <= cells.columnTo; ++column, ++cell) {
              for (const int32_t link : *cell) {
                uint32_t& mark = linkMarks_[static_cast<std::size_t>(link)];
                if (mark == visitMark_) continue;
                mark = visitMark_;
                give(link);
              }
            }
          }
        });
  }

 private:
  struct Cells {
    int32_t columnFrom, columnTo, rowFrom, rowTo;
    friend bool operator==(const Cells&, const Cells&) = default;
  };

  // The last walk of one kind's cells: the cells and the candidates it gave, in order. The
  // deposit growth asks about nearly the same place tick after tick; while nothing new is
  // indexed (Sync forgets the walks when it indexes anything), the same cells hold the same
  // candidates, so a look-up over them visits the kept list instead of walking again.
  struct LastWalk {
    bool valid = false;
    // Set while its candidates are being visited: a look-up of the same kind from inside a
    // visit walks afresh and leaves the list alone.
    bool visiting = false;
    Cells cells{};
    std::vector<int32_t> ids;
  };
  template <typename Visit, typename Walk>
  static void VisitCandidates(LastWalk& last, const Cells& cells, Visit& visit, Walk&& walk) {
    if (last.visiting) {
      walk(cells, visit);
      return;
    }
    if (!last.valid || !(last.cells == cells)) {
      last.valid = false;
      last.ids.clear();
      walk(cells, [&last](int32_t id) { last.ids.push_back(id); });
      last.cells = cells;
      last.valid = true;
    }
    last.visiting = true;
    struct Done {
      LastWalk& last;
      ~Done() { last.visiting = false; }
    } done{last};
    for (const int32_t id : last.ids) visit(id);
  }

  // Indexes the nodes and links appended since the last look-up.
  void Sync(const LevelState& state);
  bool InSafeBox(FixedVector2 point) const;
  bool CanNarrow(FixedVector2 point, FixedQ16 reach) const;
  int32_t ColumnOf(int64_t xRaw) const;
  int32_t RowOf(int64_t yRaw) const;
  Cells CellsAround(FixedVector2 point, FixedQ16 reach) const;
  std::size_t CellAt(int32_t column, int32_t row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }

  std::vector<std::vector<int32_t>> linksAt_;
  int32_t nodeCount_ = 0;
  int32_t linkCount_ = 0;
  int32_t storeCount_ = 0;

  // The grid over the play area; empty when the configuration's extent allows no narrowing.
  bool spatial_ = false;
  // Set once a node or deposit lies outside the safe box: from then on every look-up gives
  // everything.
  bool outsideSafeBox_ = false;
  int64_t minX_ = 0, maxX_ = 0, minY_ = 0, maxY_ = 0;  // the safe box, raw
  // The area the cells cover (the play area, raw; its top is 0), and their count.
  int64_t gridMinX_ = 0, gridMaxX_ = 0, gridMaxY_ = 0;
  int32_t columns_ = 0, rows_ = 0;
  std::vector<std::vector<int32_t>> nodeCells_;
  std::vector<std::vector<int32_t>> linkCells_;
  std::vector<std::vector<int32_t>> storeCells_;
  std::vector<uint32_t> linkMarks_;
  uint32_t visitMark_ = 0;
  LastWalk lastNodes_, lastLinks_, lastStores_;
};

}  // namespace simulation
