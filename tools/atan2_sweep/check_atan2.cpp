// check_atan2: compares FixedQ16::Atan2 with its reference, the form every recorded level was
// played with (simulation/core/fixed_point_atan2_reference.h), over a dense sweep of pairs:
//   grid      every (y, x) of 10,000 raw values: magnitudes m and m + 1 each, both signs.
//             The magnitudes are the edges (0 to 8, 2^k - 2 to 2^k + 1 for every k, 1.0, pi/2,
//             pi, and 2^31, that is MinValue) and the rest spread evenly over log2 of the
//             magnitude with a pseudo-random fraction: 10^8 pairs over all quadrants and both
//             octants, on and next to the diagonals and the axes;
//   random    2^24 pairs of uniform raw values;
//   diagonal  2^17 pseudo-random magnitudes m with |y| from m - 8 to m + 8 (quotients near 1,
//             where the octants meet), all four signs and both orders: 17.8 million pairs.
// It also counts the pairs the quick path decided (the rest took the arc-tangent table).
//
// Usage:  check_atan2 [--threads N]      (N from 1 to 64, default 3; about a minute of CPU)
//         check_atan2 --help
// Run it whenever Atan2, its estimate or the tables behind it (tools/fixed_tables) change:
//   cmake --build build/release --target check_atan2
//   build/release/tools/check_atan2
// Exits 0 when every pair agrees, 1 when one does not (printing the first few), 2 on a usage
// error.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/fixed_point_atan2_reference.h"
#include "tools/common/thread_count.h"

namespace {

using simulation::FixedQ16;

constexpr std::size_t kGridValues = 10000;
constexpr int kRandomPairs = 1 << 24;
constexpr int kDiagonalMagnitudes = 1 << 17;
constexpr int kDiagonalReach = 8;
constexpr int kShownMismatches = 10;

// A small linear congruential generator: the same sweep on every run.
struct Sequence {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state;
  }
  // Uniform in [0, 1).
  double Fraction() { return Next() / 4294967296.0; }
};

std::vector<int32_t> GridValues() {
  std::vector<uint32_t> magnitudes;
  for (uint32_t m = 0; m <= 8; ++m) magnitudes.push_back(m);
  for (int k = 4; k <= 31; ++k) {
    const uint32_t p = uint32_t{1} << k;
    magnitudes.insert(magnitudes.end(), {p - 2, p - 1, p});
  }
  magnitudes.insert(magnitudes.end(), {65535, 65536, 102943, 205887});
  Sequence random{1};
  std::vector<int32_t> values;
  for (std::size_t i = 0; values.size() < kGridValues; ++i) {
    const uint32_t m = i < magnitudes.size()
                           ? magnitudes[i]
                           : static_cast<uint32_t>(std::exp2(31.0 * random.Fraction()));
    for (const uint32_t v : {m, m + 1}) {
      if (v > 0x80000000u) continue;  // beyond MinValue's magnitude
      values.push_back(static_cast<int32_t>(v));
      values.push_back(static_cast<int32_t>(0u - v));
    }
  }
  values.resize(kGridValues);
  return values;
}

struct Tally {
  std::atomic<uint64_t> pairs{0};
  std::atomic<uint64_t> quick{0};
  std::atomic<uint64_t> mismatches{0};
  std::mutex shownMutex;
  std::vector<std::string> shown;
};

// Compares one pair; counts it.
struct Checker {
  Tally& tally;
  uint64_t pairs = 0;
  uint64_t quick = 0;
  uint64_t mismatches = 0;

  void operator()(int32_t y, int32_t x) {
    const int32_t actual = FixedQ16::Atan2(FixedQ16::FromRaw(y), FixedQ16::FromRaw(x)).raw;
    const int32_t expected = simulation::fixed_atan2_reference::Atan2(y, x);
    ++pairs;
    quick += x != 0 && simulation::fixed_atan2_reference::QuickPathDecides(y, x);
    if (actual != expected) [[unlikely]] {
      ++mismatches;
      const std::lock_guard lock(tally.shownMutex);
      if (tally.shown.size() < kShownMismatches) {
        tally.shown.push_back("Atan2(raw " + std::to_string(y) + ", raw " + std::to_string(x) +
                              ") = " + std::to_string(actual) + ", the reference gives " +
                              std::to_string(expected));
      }
    }
  }
  ~Checker() {
    tally.pairs += pairs;
    tally.quick += quick;
    tally.mismatches += mismatches;
  }
};

// Runs job(checker, i) for i in [0, count) on the threads, each with its own checker.
template <typename Job>
void Sweep(int threads, int count, Tally& tally, Job job) {
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      Checker checker{tally};
      for (int i = next++; i < count; i = next++) job(checker, i);
    });
  }
  for (std::thread& worker : workers) worker.join();
}

void PrintHelp() {
  std::cout << "Usage: check_atan2 [--threads N]   (N from 1 to 64, default 3)\n"
               "Compares FixedQ16::Atan2 with the reference form every recorded level was\n"
               "played with over a dense sweep of about 134 million argument pairs (a grid of\n"
               "10,000 edge and log-spread raw values, uniform random pairs, pairs near the\n"
               "diagonals). Exits 0 when all agree, 1 when any differ (printing the first),\n"
               "2 on a usage error.\n";
}

}  // namespace

int main(int argc, char** argv) {
  int threads = 3;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      PrintHelp();
      return 0;
    }
    if (arg == "--threads" && i + 1 < argc) {
      if (const std::optional<int> count = tools::ParseThreadCount(argv[++i])) {
        threads = *count;
        continue;
      }
    }
    std::cerr << "usage: check_atan2 [--threads N], N from 1 to " << tools::kMaxThreads
              << " (see --help)\n";
    return 2;
  }

  Tally tally;
  const std::vector<int32_t> grid = GridValues();
  Sweep(threads, static_cast<int>(grid.size()), tally, [&](Checker& check, int row) {
    const int32_t y = grid[static_cast<std::size_t>(row)];
    for (const int32_t x : grid) check(y, x);
  });
  const uint64_t gridPairs = tally.pairs;

  constexpr int kChunks = 256;
  Sweep(threads, kChunks, tally, [&](Checker& check, int chunk) {
    Sequence random{static_cast<uint32_t>(chunk) * 2654435761u + 7u};
    for (int i = 0; i < kRandomPairs / kChunks; ++i) {
      const auto y = static_cast<int32_t>(random.Next());
      check(y, static_cast<int32_t>(random.Next()));
    }
  });

  Sweep(threads, kChunks, tally, [&](Checker& check, int chunk) {
    Sequence random{static_cast<uint32_t>(chunk) * 2246822519u + 3u};
    for (int i = 0; i < kDiagonalMagnitudes / kChunks; ++i) {
      // m at every size, below 2^31 - 8.
      const int64_t m =
          std::min<int64_t>((random.Next() >> 1) >> (random.Next() % 31), INT32_MAX - 8);
      for (int64_t d = -kDiagonalReach; d <= kDiagonalReach; ++d) {
        const int64_t n = std::max<int64_t>(m + d, 0);
        for (const int64_t sy : {1, -1}) {
          for (const int64_t sx : {1, -1}) {
            check(static_cast<int32_t>(sy * n), static_cast<int32_t>(sx * m));
            check(static_cast<int32_t>(sy * m), static_cast<int32_t>(sx * n));
          }
        }
      }
    }
  });

  const uint64_t pairs = tally.pairs;
  for (const std::string& line : tally.shown) std::printf("MISMATCH %s\n", line.c_str());
  std::printf(
      "%llu pairs (%llu on the grid), the quick path decided %.3f%% of them: %llu differ from "
      "the reference\n",
      static_cast<unsigned long long>(pairs), static_cast<unsigned long long>(gridPairs),
      100.0 * static_cast<double>(tally.quick) / static_cast<double>(pairs),
      static_cast<unsigned long long>(tally.mismatches.load()));
  return tally.mismatches == 0 ? 0 : 1;
}
