// The terrain grid's column wear, portable and vector forms, in ns per quarter: every column
// run of one reveal of radius 45 over cells of 4 (the standard level's sweep), the runs cut to
// the rows within reach as the reveal cuts them, then also widened to whole steps of four rows
// (argument 4). A fifth of the covers are used up already. The Columns cases wear the same runs
// through the batched forms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/model/terrain_wear.h"

namespace simulation::terrain_wear_bench {
namespace {

struct Run {
  std::size_t Cover;   // first cover
  std::size_t Square;  // first row square
  std::size_t Rows;
  int64_t X;
};

struct Reveal {
  std::vector<FixedQ16> Fresh;
  std::vector<int64_t> Squares;
  std::vector<Run> Runs;
  std::size_t Rows = 0;
  FixedQ16 Inv;
  FixedQ16 Strength = FixedQ16::FromRaw(9000);
};

Reveal MakeReveal(std::size_t step) {
  constexpr int64_t kCell = int64_t{4} << 16;
  constexpr int64_t kRadius = int64_t{45} << 16;
  constexpr int64_t kReach = (kRadius + 64) * (kRadius + 64);
  constexpr int64_t kCells = 2 * kRadius / kCell + 2;
  // The quarters' sample points within a cell (Top, Left, Right, Bottom), raw fractions; the
  // centre lies a little off the cells' corners.
  constexpr int64_t kSampleX[4] = {32768, 11141, 54394, 32768};
  constexpr int64_t kSampleY[4] = {11141, 32768, 32768, 54394};
  constexpr int64_t kOffset = 23456;
  Reveal reveal;
  reveal.Inv = FixedQ16::Div(FixedQ16::One, FixedQ16::FromRaw(static_cast<int32_t>(kRadius)));
  uint32_t random = 12345;
  for (int64_t column = 0; column < kCells; ++column) {
    for (std::size_t q = 0; q < 4; ++q) {
      const int64_t dx = column * kCell + kSampleX[q] * 4 - kRadius - kOffset;
      std::vector<int64_t> squares;
      for (int64_t row = 0; row < kCells; ++row) {
        const int64_t dy = row * kCell + kSampleY[q] * 4 - kRadius - kOffset;
        squares.push_back(dy * dy);
      }
      std::size_t first = 0;
      std::size_t last = squares.size();
      while (first < last && dx * dx + squares[first] >= kReach) ++first;
      while (last > first && dx * dx + squares[last - 1] >= kReach) --last;
      if (first == last) continue;
      while ((last - first) % step != 0 && last < squares.size()) ++last;
      while ((last - first) % step != 0 && first > 0) --first;
      reveal.Runs.push_back(Run{reveal.Fresh.size(), reveal.Squares.size(), last - first, dx * dx});
      for (std::size_t j = first; j < last; ++j) {
        random = random * 1664525u + 1013904223u;
        reveal.Fresh.push_back(FixedQ16::FromRaw(random % 5 == 0 ? 0 : 1 << 29));
        reveal.Squares.push_back(squares[j]);
      }
      reveal.Rows += last - first;
    }
  }
  return reveal;
}

void Wear(benchmark::State& state, terrain_wear::WearColumnFunction wear) {
  if (wear == nullptr) {
    state.SkipWithError("no vector form on this processor");
    return;
  }
  const Reveal reveal = MakeReveal(static_cast<std::size_t>(state.range(0)));
  std::vector<FixedQ16> covers = reveal.Fresh;
  for (auto _ : state) {
    std::memcpy(covers.data(), reveal.Fresh.data(), covers.size() * sizeof(FixedQ16));
    for (const Run& run : reveal.Runs) {
      wear(covers.data() + run.Cover, reveal.Squares.data() + run.Square, run.Rows, run.X,
           reveal.Inv, reveal.Strength, nullptr);
    }
    benchmark::DoNotOptimize(covers.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_quarter"] =
      benchmark::Counter(static_cast<double>(reveal.Rows) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["rows_per_run"] =
      static_cast<double>(reveal.Rows) / static_cast<double>(reveal.Runs.size());
}

// The same runs through the batched forms, 64 runs a call, as a reveal without listeners
// wears them.
void WearBatched(benchmark::State& state, terrain_wear::WearColumnsFunction wear) {
  const Reveal reveal = MakeReveal(static_cast<std::size_t>(state.range(0)));
  std::vector<FixedQ16> covers = reveal.Fresh;
  std::vector<terrain_wear::ColumnRun> runs;
  for (const Run& run : reveal.Runs) {
    runs.push_back(terrain_wear::ColumnRun{covers.data() + run.Cover,
                                           reveal.Squares.data() + run.Square, run.Rows, run.X});
  }
  for (auto _ : state) {
    std::memcpy(covers.data(), reveal.Fresh.data(), covers.size() * sizeof(FixedQ16));
    for (std::size_t k = 0; k < runs.size(); k += 64) {
      wear(runs.data() + k, std::min<std::size_t>(64, runs.size() - k), reveal.Inv,
           reveal.Strength);
    }
    benchmark::DoNotOptimize(covers.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_quarter"] =
      benchmark::Counter(static_cast<double>(reveal.Rows) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_TerrainWearPortable(benchmark::State& state) {
  Wear(state, &terrain_wear::WearColumnPortable);
}
void BM_TerrainWearVector(benchmark::State& state) {
  Wear(state, terrain_wear::WearColumnVector());
}

void BM_TerrainWearColumnsPortable(benchmark::State& state) {
  WearBatched(state, &terrain_wear::WearColumnsPortable);
}
void BM_TerrainWearColumnsBest(benchmark::State& state) {
  WearBatched(state, terrain_wear::WearColumnsBest());
}

BENCHMARK(BM_TerrainWearPortable)->Arg(1)->Arg(4);
BENCHMARK(BM_TerrainWearVector)->Arg(1)->Arg(4);
BENCHMARK(BM_TerrainWearColumnsPortable)->Arg(1)->Arg(4);
BENCHMARK(BM_TerrainWearColumnsBest)->Arg(1)->Arg(4);

}  // namespace
}  // namespace simulation::terrain_wear_bench
