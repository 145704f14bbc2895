// The growth-loop update: the closed loops of working links (active links between two nodes
// with their option on), the deposit each encloses, its growth rate, the links' growth flags and
// the loop events. Not a step of the tick: the dig step runs it when a link is dug through, and
// the node option's command when it switches an active node.
//
// The loops are the faces the links bound: each directed edge is followed by the edge at its end
// that turns the most, and a deposit lies inside a loop when a ray from it crosses the loop an
// odd number of times. The look-ups that a plain walk over the lists would repeat (the vertex of
// a node, the edges leaving a vertex, the first edge without a loop, the reverse of an edge, a
// loop's edges) are indexed, and an update over the same working links and deposits as the last
// one takes the last result instead of tracing again.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/level/level_simulation.h"
#include "simulation/level/level_simulation_internals.h"
#include "simulation/model/geometry.h"
#include "simulation/model/math_util.h"

namespace simulation {

namespace {

// The signed difference of two angles, folded into [-pi, pi].
FixedQ16 AngleDiff(FixedQ16 a, FixedQ16 b) {
  FixedQ16 d = FixedQ16::Mod(FixedQ16::Abs(a - b), FixedQ16::TwoPi);
  if (d > FixedQ16::Pi) d = FixedQ16::TwoPi - d;
  const FixedQ16 e = a - b;
  const bool positive =
      (FixedQ16::Zero <= e && e <= FixedQ16::Pi) || (-FixedQ16::TwoPi <= e && e <= -FixedQ16::Pi);
  return positive ? d : -d;
}

// The distance of p from the segment ab.
FixedQ16 SegmentDistance(FixedVector2 p, FixedVector2 a, FixedVector2 b) {
  if (a == b) return FixedQ16::Sqrt(MathUtil::SqrDistance(p.X, p.Y, a.X, a.Y));
  const FixedVector2 ab = b - a;
  const FixedQ16 t = MathUtil::ClampFixed(
      FixedQ32::Div(FixedVector2::Dot64(p - a, ab), FixedVector2::Dot64(ab, ab)).ToQ16(),
      FixedQ16::Zero, FixedQ16::One);
  const FixedVector2 foot = a + ab * t;
  return MathUtil::Distance(p.X, p.Y, foot.X, foot.Y);
}

// A turn this close to half a turn goes back along the same link: the last choice.
constexpr FixedQ16 kBackLow = FixedQ16::FromFloat(179.99f);
constexpr FixedQ16 kBackHigh = FixedQ16::FromFloat(180.01f);
// The ray's angle steps, and how near a vertex's direction it may not pass.
constexpr FixedQ16 kRayStep = FixedQ16::FromFloat(0.001f);
constexpr FixedQ16 kRayClearance = FixedQ16::FromFloat(0.0001f);
constexpr FixedQ16 kRateOffset = FixedQ16::FromInt(50);

// The loops of an edge, in the order they were added: nearly always one or two, kept in place so
// that a trace (two edges per working link) allocates nothing per edge.
class EdgeLoops {
 public:
  const int32_t* begin() const { return size_ <= kInline ? inline_.data() : more_.data(); }
  const int32_t* end() const { return begin() + size_; }
  bool empty() const { return size_ == 0; }
  int32_t back() const { return *(end() - 1); }
  bool contains(int32_t loop) const { return std::find(begin(), end(), loop) != end(); }
  void push_back(int32_t loop) {
    if (size_ < kInline) {
      inline_[size_++] = loop;
      return;
    }
    if (size_ == kInline) more_.assign(inline_.begin(), inline_.end());
    more_.push_back(loop);
    ++size_;
  }
  // Removes every occurrence, keeping the order of the rest.
  void erase(int32_t loop) {
    int32_t* data = size_ <= kInline ? inline_.data() : more_.data();
    const std::size_t kept = static_cast<std::size_t>(std::remove(data, data + size_, loop) - data);
    if (size_ > kInline) {
      more_.resize(kept);
      if (kept <= kInline) std::copy(more_.begin(), more_.end(), inline_.begin());
    }
    size_ = kept;
  }

 private:
  static constexpr std::size_t kInline = 2;
  std::array<int32_t, kInline> inline_{};
  std::vector<int32_t> more_;
  std::size_t size_ = 0;
};

struct Edge {
  int32_t link;
  int32_t from;  // node indices
  int32_t to;
  FixedQ16 angle;
  EdgeLoops loops;
};

// The result for the deposits with second-kind content: rates and the links of the one loop
// each keeps.
struct Loops {
  std::vector<FixedQ16> rates;
  std::vector<uint8_t> enclosed;
  std::vector<std::vector<int32_t>> links;
};

// Whether some direction (normalised to [0, 2 pi) raw) lies less than the clearance from the
// angle on the circle.
bool Blocked(const std::vector<int32_t>& sorted, FixedQ16 angle) {
  const int64_t turn = FixedQ16::TwoPi.raw;
  const int64_t a = ((int64_t{angle.raw} % turn) + turn) % turn;
  const int64_t near = kRayClearance.raw - 1;  // circular distance <= near
  const auto any = [&](int64_t lo, int64_t hi) {
    const auto it = std::lower_bound(sorted.begin(), sorted.end(), lo);
    return it != sorted.end() && *it <= hi;
  };
  if (any(std::max<int64_t>(a - near, 0), std::min<int64_t>(a + near, turn - 1))) return true;
  if (a - near < 0 && any(a - near + turn, turn - 1)) return true;
  if (a + near >= turn && any(0, a + near - turn)) return true;
  return false;
}

// The vertices in order of y, for finding those that may lie in a narrow wedge to the right of
// a deposit (where the first ray angles point).
class NearRayVertices {
 public:
  template <typename Position>
  NearRayVertices(const std::vector<int32_t>& vertices, const Position& position) {
    for (const int32_t v : vertices) {
      const FixedVector2 p = position(v);
      byY_.emplace_back(p.Y.raw, v);
      maxX_ = std::max<int64_t>(maxX_, p.X.raw);
    }
    std::sort(byY_.begin(), byY_.end());
  }
  // Calls visit(vertex) for every vertex whose true direction from the centre may lie in
  // [-0.01, kWedge + 0.01] rad: to the right, within the wedge's slopes (with margin), or at
  // the centre itself.
  template <typename Position, typename Visit>
  void ForWedge(FixedVector2 centre, const Position& position, Visit&& visit) const {
    if (byY_.empty()) return;
    const int64_t reach = maxX_ - centre.X.raw;
    if (reach < 0) return;
    const int64_t lo = centre.Y.raw - (reach * 101) / 10000 - 1;
    const int64_t hi = centre.Y.raw + (reach * kWedgeSlope) / 10000 + 1;
    auto it = std::lower_bound(byY_.begin(), byY_.end(), std::make_pair(lo, INT32_MIN));
    for (; it != byY_.end() && it->first <= hi; ++it) {
      const FixedVector2 p = position(it->second);
      const int64_t dx = int64_t{p.X.raw} - centre.X.raw;
      const int64_t dy = int64_t{p.Y.raw} - centre.Y.raw;
      if ((dx == 0 && dy == 0) ||
          (dx > 0 && dy * 10000 >= -101 * dx && dy * 10000 <= kWedgeSlope * dx)) {
        visit(it->second);
      }
    }
  }
  // The wedge: angles up to 0.05 rad are searched among its vertices; the slope bound
  // (tan 0.0612) leaves 0.01 rad of margin for the arctangent's rounding.
  static constexpr FixedQ16 kWedge = FixedQ16::FromRaw(3276);
  static constexpr int64_t kWedgeSlope = 613;

 private:
  std::vector<std::pair<int64_t, int32_t>> byY_;
  int64_t maxX_ = INT64_MIN;
};

// The first ray angle, in steps of 0.001, that passes no remaining vertex's direction closer
// than 0.0001 (or the first beyond 2 pi). Only the vertices of the wedge can be that close to
// the first steps; past the wedge every vertex's direction is taken, as the rule has it.
template <typename Position>
FixedQ16 RayAngle(const NearRayVertices& near, const std::vector<int32_t>& vertices,
                  const Position& position, FixedVector2 centre, std::vector<int32_t>& directions) {
  const auto normalised = [&](int32_t v) {
    const int64_t turn = FixedQ16::TwoPi.raw;
    const int64_t d = position(v).AngleFrom(centre).raw;
    return static_cast<int32_t>(((d % turn) + turn) % turn);
  };
  directions.clear();
  near.ForWedge(centre, position, [&](int32_t v) { directions.push_back(normalised(v)); });
  std::sort(directions.begin(), directions.end());
  FixedQ16 rayAngle = FixedQ16::Zero;
  while (true) {
    rayAngle = rayAngle + kRayStep;
    if (rayAngle + kRayClearance > NearRayVertices::kWedge) break;
    if (!Blocked(directions, rayAngle)) return rayAngle;
  }
  directions.clear();
  for (const int32_t v : vertices) directions.push_back(normalised(v));
  std::sort(directions.begin(), directions.end());
  rayAngle = FixedQ16::Zero;
  while (true) {
    rayAngle = rayAngle + kRayStep;
    if (!Blocked(directions, rayAngle)) return rayAngle;
    if (rayAngle > FixedQ16::TwoPi) return rayAngle;
  }
}

// The working links by rows of 16 units, for finding the edges a ray may cross. Narrowing is
// used while every coordinate difference the crossing test takes stays inside the FixedQ16
// range (so boxes apart mean no crossing); otherwise every edge is tested.
class RayIndex {
 public:
  template <typename Position>
  RayIndex(const std::vector<Edge>& edges, const Position& position) {
    for (std::size_t i = 0; i < edges.size(); i += 2) {
      const FixedVector2 a = position(edges[i].from);
      const FixedVector2 b = position(edges[i].to);
      minX_ = std::min<int64_t>({minX_, a.X.raw, b.X.raw});
      maxX_ = std::max<int64_t>({maxX_, a.X.raw, b.X.raw});
      minY_ = std::min<int64_t>({minY_, a.Y.raw, b.Y.raw});
      maxY_ = std::max<int64_t>({maxY_, a.Y.raw, b.Y.raw});
    }
    if (edges.empty() || maxY_ - minY_ >= kLimit || maxX_ - minX_ >= kLimit) return;
    // The edges of row r are rowEdges_[rowStart_[r] .. rowStart_[r + 1]], in edge order.
    const auto rows = static_cast<std::size_t>((maxY_ - minY_) / kRow) + 1;
    const auto span = [&](std::size_t i) {
      const FixedVector2 a = position(edges[i].from);
      const FixedVector2 b = position(edges[i].to);
      return std::make_pair(
          static_cast<std::size_t>((std::min<int64_t>(a.Y.raw, b.Y.raw) - minY_) / kRow),
          static_cast<std::size_t>((std::max<int64_t>(a.Y.raw, b.Y.raw) - minY_) / kRow));
    };
    rowStart_.assign(rows + 1, 0);
    for (std::size_t i = 0; i < edges.size(); i += 2) {
      const auto [r0, r1] = span(i);
      for (std::size_t r = r0; r <= r1; ++r) ++rowStart_[r + 1];
    }
    for (std::size_t r = 0; r < rows; ++r) rowStart_[r + 1] += rowStart_[r];
    rowEdges_.resize(rowStart_.back());
    std::vector<std::size_t> fill(rowStart_.begin(), rowStart_.end() - 1);
    for (std::size_t i = 0; i < edges.size(); i += 2) {
      const auto [r0, r1] = span(i);
      for (std::size_t r = r0; r <= r1; ++r) rowEdges_[fill[r]++] = i;
    }
    marks_.assign(edges.size(), 0);
    narrow_ = true;
  }

  // Calls visit(edge) for every edge, of either direction, that the ray from the centre to the
  // end crosses.
  template <typename Position, typename Visit>
  void ForEdgesCrossing(const std::vector<Edge>& edges, const Position& position,
                        FixedVector2 centre, FixedVector2 end, Visit&& visit) {
    const auto test = [&](std::size_t i) {
      for (std::size_t j = i; j < i + 2; ++j) {
        const Edge& e = edges[j];
        if (Geometry::SegmentsIntersect(position(e.from), position(e.to), centre, end)) visit(e);
      }
    };
    const int64_t rayMinX = std::min(centre.X.raw, end.X.raw);
    const int64_t rayMaxX = std::max(centre.X.raw, end.X.raw);
    const int64_t rayMinY = std::min(centre.Y.raw, end.Y.raw);
    const int64_t rayMaxY = std::max(centre.Y.raw, end.Y.raw);
    const bool exact = narrow_ && std::max(rayMaxX, maxX_) - std::min(rayMinX, minX_) < kLimit &&
                       std::max(rayMaxY, maxY_) - std::min(rayMinY, minY_) < kLimit;
    if (!exact) {
      for (std::size_t i = 0; i < edges.size(); i += 2) test(i);
      return;
    }
    if (rayMaxY < minY_ || rayMinY > maxY_) return;
    const int64_t r0 = (std::max(rayMinY, minY_) - minY_) / kRow;
    const int64_t r1 = (std::min(rayMaxY, maxY_) - minY_) / kRow;
    ++mark_;
    for (auto k = rowStart_[static_cast<std::size_t>(r0)];
         k < rowStart_[static_cast<std::size_t>(r1) + 1]; ++k) {
      const std::size_t i = rowEdges_[k];
      if (marks_[i] == mark_) continue;
      marks_[i] = mark_;
      const FixedVector2 a = position(edges[i].from);
      const FixedVector2 b = position(edges[i].to);
      // Segments that meet share a point, so boxes apart rule a crossing out.
      if (std::max(a.X.raw, b.X.raw) < rayMinX || std::min(a.X.raw, b.X.raw) > rayMaxX) {
        continue;
      }
      test(i);
    }
  }

 private:
  static constexpr int64_t kRow = int64_t{16} << 16;
  static constexpr int64_t kLimit = int64_t{32768} << 16;
  int64_t minX_ = INT64_MAX, maxX_ = INT64_MIN, minY_ = INT64_MAX, maxY_ = INT64_MIN;
  std::vector<std::size_t> rowStart_;
  std::vector<std::size_t> rowEdges_;
  std::vector<uint32_t> marks_;
  uint32_t mark_ = 0;
  bool narrow_ = false;
};

Loops TraceLoops(const LevelSimulation& s, const std::vector<int32_t>& working,
                 const std::vector<int32_t>& deposits) {
  const LevelConfig& c = s.Config();
  const simulation::LevelState& state = s.LevelState();
  const auto& nodes = state.Nodes;
  const auto position = [&](int32_t node) {
    return nodes[static_cast<std::size_t>(node)]->Position;
  };

  // Two edges per working link, one each way.
  std::vector<Edge> edges;
  edges.reserve(working.size() * 2);
  for (const int32_t id : working) {
    const LevelLink& link = *state.Links[static_cast<std::size_t>(id)];
    const FixedVector2 a = position(link.FromIndex);
    const FixedVector2 b = position(link.ToIndex);
    edges.push_back(Edge{id, link.FromIndex, link.ToIndex, a.AngleFrom(b), {}});
    edges.push_back(Edge{id, link.ToIndex, link.FromIndex, b.AngleFrom(a), {}});
  }
  const auto edgeCount = static_cast<int32_t>(edges.size());

  // The vertices that stay: nodes with at least two working links (three or more edge ends).
  std::vector<int32_t> touches(nodes.size(), 0);
  for (const Edge& e : edges) {
    ++touches[static_cast<std::size_t>(e.from)];
    ++touches[static_cast<std::size_t>(e.to)];
  }
  std::vector<int32_t> vertices;
  for (std::size_t v = 0; v < nodes.size(); ++v) {
    if (touches[v] >= 3) vertices.push_back(static_cast<int32_t>(v));
  }

  // The edges leaving each node, in edge order.
  std::vector<int32_t> outStart(nodes.size() + 1, 0);
  for (const Edge& e : edges) ++outStart[static_cast<std::size_t>(e.from) + 1];
  for (std::size_t v = 0; v < nodes.size(); ++v) outStart[v + 1] += outStart[v];
  std::vector<int32_t> out(edges.size());
  {
    std::vector<int32_t> fill(outStart.begin(), outStart.end() - 1);
    for (int32_t i = 0; i < edgeCount; ++i) {
      out[static_cast<std::size_t>(fill[static_cast<std::size_t>(edges[i].from)]++)] = i;
    }
  }

  // Tracing: from the first edge without a loop, always the edge that turns the most.
  int32_t loopCount = 0;
  for (int32_t first = 0; first < edgeCount; ++first) {
    if (!edges[static_cast<std::size_t>(first)].loops.empty()) continue;
    const int32_t loop = loopCount++;
    int32_t cur = first;
    edges[static_cast<std::size_t>(cur)].loops.push_back(loop);
    while (true) {
      const Edge& current = edges[static_cast<std::size_t>(cur)];
      int32_t next = -1;
      FixedQ16 best;
      const auto at = static_cast<std::size_t>(current.to);
      for (int32_t k = outStart[at]; k < outStart[at + 1]; ++k) {
        const int32_t candidate = out[static_cast<std::size_t>(k)];
        if (candidate == cur) continue;
        FixedQ16 turn = AngleDiff(current.angle, edges[static_cast<std::size_t>(candidate)].angle);
        const FixedQ16 degrees = FixedQ16::Div(turn * 180, FixedQ16::Pi);
        if ((-kBackHigh <= degrees && degrees <= -kBackLow) ||
            (kBackLow <= degrees && degrees <= kBackHigh)) {
          turn = -FixedQ16::TwoPi;
        }
        // The largest turn; of equals, the first in edge order.
        if (next == -1 || turn > best) {
          next = candidate;
          best = turn;
        }
      }
      if (next == -1) break;
      EdgeLoops& loops = edges[static_cast<std::size_t>(next)].loops;
      // Loops are added in the order they are made, so the newest is last where present.
      if (!loops.empty() && loops.back() == loop) break;
      loops.push_back(loop);
      cur = next;
    }
  }

  // Which loops enclose each deposit: those a ray from it crosses an odd number of times. The
  // ray starts just off every remaining vertex's direction.
  const FixedQ16 rayLength = FixedQ16::Mul(FixedQ16::FromInt(2), c.HalfWidth) + c.Depth;
  std::vector<std::vector<int32_t>> enclosing(deposits.size());
  std::vector<int32_t> crossings(static_cast<std::size_t>(loopCount), 0);
  std::vector<int32_t> touched;
  std::vector<int32_t> directions;
  RayIndex rays(edges, position);
  const NearRayVertices near(vertices, position);
  for (std::size_t k = 0; k < deposits.size(); ++k) {
    const FixedVector2 centre = state.Stores[static_cast<std::size_t>(deposits[k])]->Position;
    const FixedQ16 rayAngle = RayAngle(near, vertices, position, centre, directions);
    const FixedVector2 end =
        centre + FixedVector2(FixedQ16::Mul(FixedQ16::Cos(rayAngle), rayLength),
                              FixedQ16::Mul(FixedQ16::Sin(rayAngle), rayLength));
    touched.clear();
    rays.ForEdgesCrossing(edges, position, centre, end, [&](const Edge& e) {
      for (const int32_t loop : e.loops) {
        if (crossings[static_cast<std::size_t>(loop)]++ == 0) touched.push_back(loop);
      }
    });
    std::sort(touched.begin(), touched.end());
    for (const int32_t loop : touched) {
      if (crossings[static_cast<std::size_t>(loop)] % 2 == 1) enclosing[k].push_back(loop);
      crossings[static_cast<std::size_t>(loop)] = 0;
    }
  }

  // A loop around two or more deposits makes none of them grow.
  std::vector<int32_t> holders(static_cast<std::size_t>(loopCount), 0);
  for (const auto& loops : enclosing) {
    for (const int32_t loop : loops) ++holders[static_cast<std::size_t>(loop)];
  }
  for (auto& loops : enclosing) {
    std::erase_if(loops,
                  [&](int32_t loop) { return holders[static_cast<std::size_t>(loop)] >= 2; });
  }

  // A loop that runs along a link both ways is no boundary of that link. The reverse of an
  // edge is the first edge in order that runs the other way between the same nodes: the first
  // of the edges leaving its end that returns to its start.
  std::vector<int32_t> common;
  for (int32_t i = 0; i < edgeCount; ++i) {
    Edge& e = edges[static_cast<std::size_t>(i)];
    const auto at = static_cast<std::size_t>(e.to);
    int32_t reverse = -1;
    for (int32_t k = outStart[at]; k < outStart[at + 1]; ++k) {
      const int32_t candidate = out[static_cast<std::size_t>(k)];
      if (edges[static_cast<std::size_t>(candidate)].to == e.from) {
        reverse = candidate;
        break;
      }
    }
    if (reverse == -1) continue;
    Edge& r = edges[static_cast<std::size_t>(reverse)];
    common.clear();
    for (const int32_t loop : e.loops) {
      if (r.loops.contains(loop)) common.push_back(loop);
    }
    for (const int32_t loop : common) {
      e.loops.erase(loop);
      r.loops.erase(loop);
    }
  }

  // Each loop's edges in edge order (loopEdges[loopStart[l] .. loopStart[l + 1]]). Lengths and
  // perimeters are only needed for the loops around deposits, so they are taken when asked.
  std::vector<int32_t> loopStart(static_cast<std::size_t>(loopCount) + 1, 0);
  for (const Edge& e : edges) {
    for (const int32_t loop : e.loops) ++loopStart[static_cast<std::size_t>(loop) + 1];
  }
  for (std::size_t l = 0; l < static_cast<std::size_t>(loopCount); ++l) {
    loopStart[l + 1] += loopStart[l];
  }
  std::vector<int32_t> loopEdges(static_cast<std::size_t>(loopStart.back()));
  {
    std::vector<int32_t> fill(loopStart.begin(), loopStart.end() - 1);
    for (int32_t i = 0; i < edgeCount; ++i) {
      for (const int32_t loop : edges[static_cast<std::size_t>(i)].loops) {
        loopEdges[static_cast<std::size_t>(fill[static_cast<std::size_t>(loop)]++)] = i;
      }
    }
  }
  const auto edgesOf = [&](int32_t loop) {
    return std::span<const int32_t>(loopEdges).subspan(
        static_cast<std::size_t>(loopStart[static_cast<std::size_t>(loop)]),
        static_cast<std::size_t>(loopStart[static_cast<std::size_t>(loop) + 1] -
                                 loopStart[static_cast<std::size_t>(loop)]));
  };
  // Not yet taken; a sum that wraps to it is only taken again.
  constexpr FixedQ16 kUnknown = FixedQ16::FromRaw(-1);
  std::vector<FixedQ16> lengths(edges.size(), kUnknown);
  const auto edgeLength = [&](int32_t i) {
    FixedQ16& length = lengths[static_cast<std::size_t>(i)];
    if (length == kUnknown) {
      const Edge& e = edges[static_cast<std::size_t>(i)];
      length = position(e.from).DistanceTo(position(e.to));
    }
    return length;
  };
  std::vector<FixedQ16> perimeters(static_cast<std::size_t>(loopCount), kUnknown);
  const auto perimeter = [&](int32_t loop) {
    FixedQ16& sum = perimeters[static_cast<std::size_t>(loop)];
    if (sum == kUnknown) {
      sum = FixedQ16::Zero;
      for (const int32_t i : edgesOf(loop)) sum = sum + edgeLength(i);
    }
    return sum;
  };

  Loops result;
  result.rates.assign(deposits.size(), FixedQ16::Zero);
  result.enclosed.assign(deposits.size(), 0);
  result.links.resize(deposits.size());
  for (std::size_t k = 0; k < deposits.size(); ++k) {
    std::vector<int32_t>& loops = enclosing[k];
    // Of nested loops the one with the smallest perimeter stays (the first of equals).
    if (loops.size() >= 2) {
      int32_t kept = loops[0];
      for (const int32_t loop : loops) {
        if (perimeter(loop) < perimeter(kept)) kept = loop;
      }
      loops.assign(1, kept);
    }
    const FixedVector2 centre = state.Stores[static_cast<std::size_t>(deposits[k])]->Position;
    FixedQ16 rate = FixedQ16::Zero;
    for (const int32_t loop : loops) {
      for (const int32_t i : edgesOf(loop)) {
        const Edge& e = edges[static_cast<std::size_t>(i)];
        const FixedQ16 d = SegmentDistance(centre, position(e.from), position(e.to));
        const FixedQ16 f = FixedQ16::Div(FixedQ16::One, d + kRateOffset);
        FixedQ16 w = FixedQ16::Mul(FixedQ16::Mul(edgeLength(i), f), f);
        if (w < FixedQ16::Zero) w = FixedQ16::Zero;
        rate = rate + w;
      }
    }
    result.rates[k] = rate;
    if (!loops.empty()) {
      result.enclosed[k] = 1;
      for (const int32_t i : edgesOf(loops[0])) {
        result.links[k].push_back(edges[static_cast<std::size_t>(i)].link);
      }
    }
  }
  return result;
}

}  // namespace

void LevelSimulationInternals::UpdateGrowthLoops(S& s) {
  if (s.config_->DepositGrowthFactor <= FixedQ16::Zero) return;
  simulation::LevelState& state = *s.levelState_;
  std::vector<uint8_t> wasGrowing(state.Stores.size(), 0);
  for (std::size_t i = 0; i < state.Stores.size(); ++i) {
    wasGrowing[i] = state.Stores[i]->GrowthRate > FixedQ16::Zero ? 1 : 0;
  }

  // The inputs: the working links with their ends, the deposits with second-kind content.
  std::vector<int32_t> working;
  std::vector<int64_t> linkKey;
  for (std::size_t i = 0; i < state.Links.size(); ++i) {
    LevelLink& link = *state.Links[i];
    link.GrowthFlag = false;
    if (!(link.IsActive && link.From->IsOptionOn && link.To->IsOptionOn)) continue;
    working.push_back(static_cast<int32_t>(i));
    linkKey.insert(linkKey.end(), {static_cast<int64_t>(i), link.FromIndex, link.ToIndex,
                                   link.From->Position.ToPacked(), link.To->Position.ToPacked()});
  }
  std::vector<int32_t> deposits;
  std::vector<int64_t> depositKey;
  for (std::size_t i = 0; i < state.Stores.size(); ++i) {
    const ObservableStore& deposit = *state.Stores[i];
    if (!(deposit.Contents.Second > FixedQ32::Zero)) continue;
    deposits.push_back(static_cast<int32_t>(i));
    depositKey.insert(depositKey.end(), {static_cast<int64_t>(i), deposit.Position.ToPacked()});
  }

  GrowthLoopMemo& memo = *s.growthLoopMemo_;
  if (!(memo.Valid && memo.Links == linkKey && memo.Deposits == depositKey)) {
    Loops loops = TraceLoops(s, working, deposits);
    memo.Valid = true;
    memo.Links = std::move(linkKey);
    memo.Deposits = std::move(depositKey);
    memo.Rates = std::move(loops.rates);
    memo.Enclosed = std::move(loops.enclosed);
    memo.LoopLinks = std::move(loops.links);
  }

  // Deposits without second-kind content keep their rate.
  for (std::size_t k = 0; k < deposits.size(); ++k) {
    state.Stores[static_cast<std::size_t>(deposits[k])]->GrowthRate = memo.Rates[k];
  }
  for (std::size_t k = 0; k < deposits.size(); ++k) {
    const auto index = static_cast<std::size_t>(deposits[k]);
    ObservableStore* deposit = state.Stores[index].get();
    const std::vector<int32_t>& loopLinks = memo.LoopLinks[k];
    if (memo.Enclosed[k] != 0) {
      for (const int32_t id : loopLinks)
        state.Links[static_cast<std::size_t>(id)]->GrowthFlag = true;
      const auto args = [&] {
        NetworkGroupEventArgs group;
        for (const int32_t id : loopLinks) {
          group.Items.push_back(state.Links[static_cast<std::size_t>(id)].get());
        }
        group.Subject = deposit;
        return group;
      };
      if (wasGrowing[index] != 0) {
        s.GrowthLoopKept.RaiseWith(&s, args);
      } else {
        s.GrowthLoopFormed.RaiseWith(&s, args);
      }
    } else if (wasGrowing[index] != 0) {
      s.GrowthLoopLost.RaiseWith(&s, [&] { return NetworkNoticeEventArgs{deposit}; });
    }
  }
}

}  // namespace simulation
