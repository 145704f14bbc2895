// check_sqrt_bounds: proves, for every square from 1 to 2^62 - 1, the bounds on
// FixedQ32::SqrtToQ16 that the terrain grid's reveals rely on to skip squares without their root
// (terrain_wear::SquareFrom in simulation/model/terrain_wear.h, and the largest distance):
//   isqrt(x) - 4  <=  SqrtToQ16(x).raw  <=  isqrt(x) + isqrt(x) / 2^20 + 1
// where isqrt(x) is the exact floor of the square root of the raw value x (the narrowed root is
// in raw Q16 units, and sqrt(x / 2^32) * 2^16 = sqrt(x)).
//
// Usage:  check_sqrt_bounds [--threads N]      (N from 1 to 64, default 3; about 8 CPU minutes)
//         check_sqrt_bounds --help
// Run it again whenever the square root or its table (tools/fixed_tables) changes:
//   cmake --build build/release --target check_sqrt_bounds
//   build/release/tools/check_sqrt_bounds
//
// Why checking 62 x 2^30 arguments covers every square: SqrtToQ16 reads a square x only through
// its count of leading zeros n and the 30 bits below its top bit (the polynomial's argument and
// segment), so it is constant on each class of squares sharing both. Within a class isqrt grows
// with x, so the lower bound is tightest at the class's largest square and the upper bound at
// its smallest: the tool evaluates both ends of every class (and checks that they agree, which
// the reading above implies), tracking isqrt of each end exactly as the ends grow. Squares below
// 2^30 are classes of one. Exits 0 when both bounds hold everywhere, 1 otherwise (with the
// worst arguments), 2 on a usage error; prints the worst errors of each count of leading zeros.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "tools/common/thread_count.h"

namespace {

using simulation::FixedQ32;

// The bounds proven, as the reveal uses them.
constexpr int64_t kBelow = 4;
constexpr int kAboveShift = 20;
constexpr int64_t kAbove = 1;

uint64_t FloorSqrt(uint64_t value) {
  uint64_t root = 0;
  for (uint64_t bit = uint64_t{1} << 31; bit != 0; bit >>= 1) {
    const uint64_t candidate = root | bit;
    if (candidate * candidate <= value) root = candidate;
  }
  return root;
}

int64_t Root(uint64_t x) {
  return FixedQ32::SqrtToQ16(FixedQ32::FromRaw(static_cast<int64_t>(x))).raw;
}

struct Worst {
  int64_t below = 0;  // the smallest root - isqrt
  uint64_t belowAt = 0;
  int64_t above = INT64_MIN;  // the largest root - isqrt - isqrt / 2^20
  uint64_t aboveAt = 0;
  bool constant = true;
  uint64_t classes = 0;
};

// The classes of squares whose top bit is `top` (leading zeros 63 - top).
Worst CheckTop(int top) {
  Worst worst;
  const uint64_t base = uint64_t{1} << top;
  const int width = std::max(top - 30, 0);  // low bits the root does not read
  const uint64_t count = top >= 30 ? uint64_t{1} << 30 : base;
  const uint64_t span = uint64_t{1} << width;
  uint64_t rootLow = FloorSqrt(base);
  uint64_t rootHigh = FloorSqrt(base + span - 1);
  for (uint64_t k = 0; k < count; ++k) {
    const uint64_t low = base + (k << width);
    const uint64_t high = low + span - 1;
    while ((rootLow + 1) * (rootLow + 1) <= low) ++rootLow;
    while ((rootHigh + 1) * (rootHigh + 1) <= high) ++rootHigh;
    const int64_t atHigh = Root(high);
    const int64_t atLow = span == 1 ? atHigh : Root(low);
    worst.constant = worst.constant && atLow == atHigh;
    const int64_t below = atHigh - static_cast<int64_t>(rootHigh);
    if (below < worst.below) {
      worst.below = below;
      worst.belowAt = high;
    }
    const auto exact = static_cast<int64_t>(rootLow);
    const int64_t above = atLow - exact - (exact >> kAboveShift);
    if (above > worst.above) {
      worst.above = above;
      worst.aboveAt = low;
    }
    ++worst.classes;
  }
  return worst;
}

void PrintHelp() {
  std::cout << "Usage: check_sqrt_bounds [--threads N]   (N from 1 to 64, default 3)\n"
               "Proves for every raw square x in [1, 2^62) that FixedQ32::SqrtToQ16(x).raw lies\n"
               "within isqrt(x) - 4 and isqrt(x) + isqrt(x) / 2^20 + 1 (the terrain grid's\n"
               "reveals skip squares by these bounds). Prints the worst errors per top bit;\n"
               "exits 0 when the bounds hold, 1 when they do not, 2 on a usage error.\n";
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
    std::cerr << "usage: check_sqrt_bounds [--threads N], N from 1 to " << tools::kMaxThreads
              << " (see --help)\n";
    return 2;
  }
  constexpr int kTops = 62;  // top bits 0 to 61
  std::vector<Worst> results(kTops);
  std::atomic<int> next{kTops - 1};  // the largest (slowest) first
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&] {
      for (int top = next--; top >= 0; top = next--) {
        results[static_cast<std::size_t>(top)] = CheckTop(top);
      }
    });
  }
  for (std::thread& worker : workers) worker.join();

  bool holds = true;
  Worst all;
  for (int top = 0; top < kTops; ++top) {
    const Worst& w = results[static_cast<std::size_t>(top)];
    std::printf(
        "top bit %2d: %10llu classes, root - isqrt >= %lld (at %llu), "
        "root - isqrt - isqrt/2^20 <= %lld (at %llu)%s\n",
        top, static_cast<unsigned long long>(w.classes), static_cast<long long>(w.below),
        static_cast<unsigned long long>(w.belowAt), static_cast<long long>(w.above),
        static_cast<unsigned long long>(w.aboveAt),
        w.constant ? "" : ", NOT constant within a class");
    holds = holds && w.constant && w.below >= -kBelow && w.above <= kAbove;
    all.below = std::min(all.below, w.below);
    all.above = std::max(all.above, w.above);
  }
  std::printf("all squares: root - isqrt >= %lld, root - isqrt - isqrt/2^20 <= %lld: %s\n",
              static_cast<long long>(all.below), static_cast<long long>(all.above),
              holds ? "the bounds hold" : "THE BOUNDS DO NOT HOLD");
  return holds ? 0 : 1;
}
