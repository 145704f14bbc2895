// The pipe network: ticks per second of a level whose network has about 10, 60 and 300 links
// (dug through, with a growing deposit inside every loop; and all of them being dug), and the
// cost of one growth-loop update against the number of links (10 to 1,000).
//
// The network is a grid of cells on the large level: each cell a square loop of four option
// nodes, joined to the cell before it by one link, the first cell to a storage attachment's
// root: five links a cell. A small deposit of the second kind lies in the first five loops (a
// level has four to six such deposits), or in every loop for the "EveryLoop" variants.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "simulation/level/level_simulation.h"
#include "testing/simulation/network_fixture.h"

namespace network_bench {

namespace {

using namespace simulation;
using namespace simulation::testing_support;

constexpr double kSpacing = 40;
constexpr double kHalfSide = 14;

LevelConfig BenchConfig() {
  LevelConfig c = LoadConfig("large");
  c.InitialWalkerCount = FixedQ16::Zero;
  c.DepthStartFraction = FixedQ16::One;
  return c;
}

struct Layout {
  int32_t columns = 1;
  int32_t rows = 1;
  FixedVector2 Centre(int32_t column, int32_t row) const {
    return P(-(columns - 1) * kSpacing / 2 + column * kSpacing, 60 + row * kSpacing);
  }
};

Layout LayoutFor(int32_t links) {
  const int32_t cells = std::max(1, links / 5);
  Layout layout;
  layout.columns = std::min(cells, 20);
  layout.rows = (cells + layout.columns - 1) / layout.columns;
  return layout;
}

// The corners of a cell, clockwise from the top left.
std::vector<FixedVector2> Corners(FixedVector2 centre) {
  const FixedQ16 h = Q(kHalfSide);
  return {FixedVector2(centre.X - h, centre.Y - h), FixedVector2(centre.X + h, centre.Y - h),
          FixedVector2(centre.X + h, centre.Y + h), FixedVector2(centre.X - h, centre.Y + h)};
}

// The network built through the commands: every link bought at once, none dug yet, every loop
// node with its option on. `cells` of the layout are used.
// Deposits in the first five loops, or in all.
constexpr int32_t kFewDeposits = 5;
constexpr int32_t kEveryLoop = 1 << 30;

std::unique_ptr<LevelSimulation> BoughtNetwork(int32_t links, int32_t deposits = kFewDeposits) {
  const Layout layout = LayoutFor(links);
  const int32_t cells = std::max(1, links / 5);
  NetworkLevel level(BenchConfig());
  for (int32_t i = 0; i < std::min(cells, deposits); ++i) {
    level.AddStore(layout.Centre(i % layout.columns, i / layout.columns), I(4), true);
  }
  auto s = level.Build(M(10000000));
  s->SetIsRecording(false);
  const std::vector<FixedVector2> first = Corners(layout.Centre(0, 0));
  LevelNode* root = &RootOf(*s, *PlaceAttachment(*s, first[0].X));
  LevelNode* entry = BuildLink(*s, *root, first[0])->To;
  std::vector<LevelNode*> previous;  // the corners of the cell before
  std::vector<LevelNode*> rowStart;  // the corners of the row's first cell
  for (int32_t i = 0; i < cells; ++i) {
    const int32_t column = i % layout.columns;
    const std::vector<FixedVector2> corners = Corners(layout.Centre(column, i / layout.columns));
    LevelNode* topLeft = entry;
    if (i > 0) {
      LevelNode& from = column > 0 ? *previous[1] : *rowStart[3];
      topLeft = BuildLink(*s, from, corners[0])->To;
    }
    std::vector<LevelNode*> nodes = {topLeft};
    for (int32_t k = 1; k < 4; ++k) nodes.push_back(BuildLink(*s, *nodes.back(), corners[k])->To);
    BuildLink(*s, *nodes.back(), corners[0]);
    for (LevelNode* node : nodes) s->ToggleNodeOption(*node);
    previous = nodes;
    if (column == 0) rowStart = nodes;
  }
  return s;
}

// The same network built dug through by hand (every node active, every link active), with one
// more active node hanging off the first loop; switching its option (command 302 runs the
// growth-loop update) sets every deposit growing at once.
struct DugNetwork {
  std::unique_ptr<LevelSimulation> simulation;
  LevelNode* leaf = nullptr;
};

DugNetwork BuildDugNetwork(int32_t links, int32_t deposits) {
  const Layout layout = LayoutFor(links);
  const int32_t cells = std::max(1, links / 5);
  NetworkLevel level(BenchConfig());
  for (int32_t i = 0; i < std::min(cells, deposits); ++i) {
    level.AddStore(layout.Centre(i % layout.columns, i / layout.columns), I(4), true);
  }
  DugNetwork dug;
  dug.simulation = level.Build(M(10000000));
  LevelSimulation& s = *dug.simulation;
  s.SetIsRecording(false);
  auto& state = s.LevelState();
  const auto node = [&](FixedVector2 at, bool option) {
    LevelNode& n = *s.CreateNode(at);
    n.Activate();
    n.IsOptionOn = option;
    return &n;
  };
  const auto link = [&](const LevelNode& a, const LevelNode& b) {
    const auto id = static_cast<int32_t>(state.Links.size());
    state.Links.push_back(std::make_unique<LevelLink>(&s, a.Id, b.Id, id, true, 0));
  };
  const std::vector<FixedVector2> first = Corners(layout.Centre(0, 0));
  LevelNode& root = RootOf(s, *PlaceAttachment(s, first[0].X));
  std::vector<LevelNode*> previous;
  std::vector<LevelNode*> rowStart;
  for (int32_t i = 0; i < cells; ++i) {
    const int32_t column = i % layout.columns;
    const std::vector<FixedVector2> corners = Corners(layout.Centre(column, i / layout.columns));
    std::vector<LevelNode*> nodes;
    for (const FixedVector2 corner : corners) nodes.push_back(node(corner, true));
    if (i == 0) {
      link(root, *nodes[0]);
    } else {
      link(column > 0 ? *previous[1] : *rowStart[3], *nodes[0]);
    }
    for (int32_t k = 0; k < 4; ++k) link(*nodes[static_cast<std::size_t>(k)], *nodes[(k + 1) % 4]);
    previous = nodes;
    if (column == 0) rowStart = nodes;
  }
  dug.leaf = node(first[0] - P(8, 0), false);
  link(*state.Nodes[static_cast<std::size_t>(root.Id + 1)], *dug.leaf);
  s.ToggleNodeOption(*dug.leaf);
  return dug;
}

// items/s is ticks per second, with every deposit growing (a level whose deposits have stopped
// is replaced, untimed).
void NetworkTicksGrowing(benchmark::State& state, int32_t deposits) {
  const auto links = static_cast<int32_t>(state.range(0));
  DugNetwork dug = BuildDugNetwork(links, deposits);
  const auto growing = [&] {
    for (const auto& store : dug.simulation->LevelState().Stores) {
      if (!store->IsGrowing()) return false;
    }
    return true;
  };
  int32_t ticks = 0;
  for (auto _ : state) {
    if (++ticks % 256 == 0 && !growing()) {
      state.PauseTiming();
      dug = BuildDugNetwork(links, deposits);
      state.ResumeTiming();
    }
    dug.simulation->Tick();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["links"] = static_cast<double>(dug.simulation->LevelState().Links.size());
}
void BM_NetworkTicksGrowing(benchmark::State& state) { NetworkTicksGrowing(state, kFewDeposits); }
void BM_NetworkTicksGrowingEveryLoop(benchmark::State& state) {
  NetworkTicksGrowing(state, kEveryLoop);
}
BENCHMARK(BM_NetworkTicksGrowing)->Arg(10)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NetworkTicksGrowingEveryLoop)
    ->Arg(10)
    ->Arg(60)
    ->Arg(300)
    ->Unit(benchmark::kMicrosecond);

// items/s is ticks per second while the whole network is being dug, from the purchase until the
// last link is through (the loops forming on the way).
void BM_NetworkTicksDigging(benchmark::State& state) {
  const auto links = static_cast<int32_t>(state.range(0));
  std::unique_ptr<LevelSimulation> s = BoughtNetwork(links);
  const auto dug = [&] {
    const auto& all = s->LevelState().Links;
    return std::all_of(all.begin(), all.end(), [](const auto& l) { return l->IsActive; });
  };
  int32_t ticks = 0;
  for (auto _ : state) {
    if (++ticks % 64 == 0 && dug()) {
      state.PauseTiming();
      s = BoughtNetwork(links);
      state.ResumeTiming();
    }
    s->Tick();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["links"] = static_cast<double>(s->LevelState().Links.size());
}
BENCHMARK(BM_NetworkTicksDigging)->Arg(10)->Arg(60)->Arg(300)->Unit(benchmark::kMicrosecond);

// One growth-loop update over a dug network with a deposit in every loop: the option of the
// node hanging off the first loop
// is switched (command 302 runs the update), which changes the working links each time, so the
// loops are traced anew.
void BM_GrowthLoopUpdate(benchmark::State& state) {
  const auto links = static_cast<int32_t>(state.range(0));
  DugNetwork dug = BuildDugNetwork(links, kEveryLoop);
  for (auto _ : state) {
    dug.simulation->LevelState().Money = M(1000000);
    dug.simulation->ToggleNodeOption(*dug.leaf);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["links"] = static_cast<double>(dug.simulation->LevelState().Links.size());
}
BENCHMARK(BM_GrowthLoopUpdate)
    ->Arg(10)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace network_bench
