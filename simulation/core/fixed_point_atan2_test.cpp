// FixedQ16::Atan2 against its reference (the form every recorded level was played with): the
// same bits for every pair of edge values in all four quadrants, along both diagonals, close to
// the axes and at random, the exact path included. tools/atan2_sweep runs the dense sweep of
// more than 10^8 pairs.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "simulation/core/fixed_point_atan2_reference.h"

namespace simulation {
namespace {

void Check(int32_t y, int32_t x) {
  ASSERT_EQ(FixedQ16::Atan2(FixedQ16::FromRaw(y), FixedQ16::FromRaw(x)).raw,
            fixed_atan2_reference::Atan2(y, x))
      << "Atan2(raw " << y << ", raw " << x << ")";
}

// Checks (y, x) and its seven mirror images: both signs of each, and the two swapped.
void CheckMirrored(uint32_t a, uint32_t b) {
  for (const uint32_t sa : {0u, ~0u}) {
    for (const uint32_t sb : {0u, ~0u}) {
      // -v as 0 - v in 32 bits: 2^31 stays INT32_MIN.
      const auto y = static_cast<int32_t>(sa ? 0u - a : a);
      const auto x = static_cast<int32_t>(sb ? 0u - b : b);
      Check(y, x);
      Check(x, y);
    }
  }
}

// The magnitudes at the edges: small, around one, the powers of two, the largest.
std::vector<uint32_t> EdgeMagnitudes() {
  std::vector<uint32_t> values = {0, 1, 2, 3, 5, 7, 100, 65535, 65536, 65537, 102943, 205887};
  for (int k = 2; k <= 31; ++k) {
    const uint32_t p = uint32_t{1} << k;
    values.insert(values.end(), {p - 1, p, p + 1});
  }
  values.push_back(0x7FFFFFFEu);
  return values;
}

TEST(FixedAtan2Test, EdgePairsMatchTheReference) {
  const std::vector<uint32_t> edges = EdgeMagnitudes();
  for (const uint32_t a : edges) {
    for (const uint32_t b : edges) CheckMirrored(a, b);
  }
}

// |y| and |x| a few units apart (quotients near 2^30, where the octants meet), and one of them
// far smaller than the other (quotients near 0, the angles near the axes).
TEST(FixedAtan2Test, DiagonalsAndAxesMatchTheReference) {
  std::mt19937 random(11);
  for (int i = 0; i < 4000; ++i) {
    const uint32_t a = random() >> (1 + random() % 31);
    for (uint32_t d = 0; d <= 3; ++d) CheckMirrored(a, a + d);
    CheckMirrored(a >> (10 + random() % 22), a);
  }
}

TEST(FixedAtan2Test, RandomPairsMatchTheReferenceOnBothPaths) {
  std::mt19937 random(7);
  int exact = 0;
  for (int i = 0; i < 300000; ++i) {
    // Uniform raw values, and magnitudes spread over every size.
    const auto y = static_cast<int32_t>(random());
    const auto x = static_cast<int32_t>(random());
    Check(y, x);
    const auto ys = static_cast<int32_t>(y >> (random() % 31));
    const auto xs = static_cast<int32_t>(x >> (random() % 31));
    Check(ys, xs);
    exact += (x != 0 && !fixed_atan2_reference::QuickPathDecides(y, x)) +
             (xs != 0 && !fixed_atan2_reference::QuickPathDecides(ys, xs));
  }
  // About 0.7 % of the ratios take the exact path.
  EXPECT_GT(exact, 1000);
}

}  // namespace
}  // namespace simulation
