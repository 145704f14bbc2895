#include "simulation/model/terrain_wear.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"

namespace simulation::terrain_wear {
namespace {

struct CaseRandom {
  uint64_t state;
  uint64_t Next() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 11;
  }
  // Values in [0, 2^bits).
  uint64_t Bits(int bits) { return bits == 0 ? 0 : Next() & ((uint64_t{1} << bits) - 1); }
  int32_t Raw(int32_t low, int32_t high) {
    return low + static_cast<int32_t>(Next() % static_cast<uint64_t>(int64_t{high} - low + 1));
  }
};

int32_t LibrarySqrt(uint64_t x) {
  return FixedQ32::Sqrt(FixedQ32::FromRaw(static_cast<int64_t>(x))).ToQ16().raw;
}

// Every top bit, the ends and edges of the polynomial's eight segments (the three mantissa
// bits below the top bit), and drawn mantissas.
TEST(TerrainWearTest, SquareRootIsFixedQ32SqrtNarrowedBitForBit) {
  EXPECT_EQ(SquareRootQ16(0), 0);
  CaseRandom random{3};
  for (int top = 0; top < 62; ++top) {
    SCOPED_TRACE(top);
    const uint64_t base = uint64_t{1} << top;
    std::vector<uint64_t> values;
    for (uint64_t segment = 0; segment < 8; ++segment) {
      const int below = top - 3;
      const uint64_t start = below >= 0 ? base | (segment << below) : base;
      for (uint64_t d = 0; d < 3; ++d) {
        values.push_back(start + d);
        if (start > base + d) values.push_back(start - d);
      }
    }
    values.push_back(2 * base - 1);
    for (int i = 0; i < 4000; ++i) values.push_back(base | random.Bits(top));
    for (const uint64_t x : values) ASSERT_EQ(SquareRootQ16(x), LibrarySqrt(x)) << x;
  }
}

// A column worn the plain way: the library's root, the wear as FixedQ16 computes it.
std::vector<int32_t> PlainWear(std::vector<FixedQ16>& cover, const std::vector<int64_t>& rows,
                               int64_t x, FixedQ16 inv, FixedQ16 strength) {
  std::vector<int32_t> usedUp;
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const FixedQ16 cur = cover[j];
    if (cur.raw <= 0) continue;
    const FixedQ16 d = FixedQ16::FromRaw(LibrarySqrt(static_cast<uint64_t>(x + rows[j])));
    const FixedQ16 v = FixedQ16::Mul(FixedQ16::One - FixedQ16::Mul(d, inv), strength);
    if (v.raw < 1) continue;
    if (cur <= v) usedUp.push_back(static_cast<int32_t>(j));
    cover[j] = cur - v;
  }
  return usedUp;
}

struct Form {
  std::string name;
  WearColumnFunction wear;
};

std::vector<Form> Forms() {
  std::vector<Form> forms{{"portable", &WearColumnPortable}};
  if (const WearColumnFunction vector = WearColumnVector()) forms.push_back({"vector", vector});
  return forms;
}

// Columns of 0 to 13 rows (whole steps of four and the rest), covers at and around 0, squares
// from 0 to just below 2^62, radii from a few raw units (an inverse that wraps the wear) up,
// strengths from one raw unit to far above 1.0; with and without the used-up list.
TEST(TerrainWearTest, EveryFormWearsAColumnAsThePlainRule) {
  if (WearColumnVector() == nullptr) {
    std::printf("no vector form on this processor: the portable form alone is checked\n");
  }
  for (const Form& form : Forms()) {
    SCOPED_TRACE(form.name);
    CaseRandom random{17};
    for (int call = 0; call < 4000; ++call) {
      SCOPED_TRACE(call);
      const std::size_t count = random.Next() % 14;
      const int scale = static_cast<int>(random.Next() % 4);
      const int bits = scale == 0 ? 20 : scale == 1 ? 44 : scale == 2 ? 52 : 60;
      const int64_t x = static_cast<int64_t>(random.Bits(bits));
      std::vector<int64_t> rows(count);
      for (int64_t& square : rows) {
        square = random.Next() % 16 == 0 ? 0 : static_cast<int64_t>(random.Bits(bits));
      }
      std::vector<FixedQ16> cover(count);
      for (FixedQ16& c : cover) {
        const uint64_t pick = random.Next() % 6;
        c = FixedQ16::FromRaw(pick == 0   ? 65536
                              : pick == 1 ? random.Raw(-2, 2)
                              : pick == 2 ? random.Raw(-70000, 0)
                                          : random.Raw(1, 65536));
      }
      const int32_t radius = random.Next() % 8 == 0 ? random.Raw(1, 64) : random.Raw(1, 64 << 16);
      const FixedQ16 inv = FixedQ16::Div(FixedQ16::One, FixedQ16::FromRaw(radius));
      const FixedQ16 strength =
          FixedQ16::FromRaw(random.Next() % 8 == 0 ? random.Raw(1, 3) : random.Raw(1, 300 << 16));
      std::vector<FixedQ16> expected = cover;
      const std::vector<int32_t> expectedUsedUp = PlainWear(expected, rows, x, inv, strength);
      const bool report = random.Next() % 2 == 0;
      std::vector<int32_t> usedUp;
      form.wear(cover.data(), rows.data(), count, x, inv, strength, report ? &usedUp : nullptr);
      ASSERT_EQ(cover, expected);
      if (report) {
        ASSERT_EQ(usedUp, expectedUsedUp);
      } else {
        ASSERT_TRUE(usedUp.empty());
      }
    }
  }
}

}  // namespace
}  // namespace simulation::terrain_wear
