#include "simulation/model/circle_wear.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "simulation/core/fixed_point.h"
#include "testing/simulation/case_random.h"

namespace simulation::circle_wear {
namespace {

using testing_support::CaseRandom;

// One layer's reached quarters worn the plain way: the wear as FixedQ16 computes it, applied
// where the cover is above 0 and the wear at least one raw unit.
std::size_t PlainWear(std::vector<FixedQ16>& cover, const std::vector<int32_t>& distances,
                      const std::vector<uint32_t>& offsets, FixedQ16 inv, FixedQ16 strength) {
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    FixedQ16& at = cover[offsets[i]];
    const FixedQ16 v = FixedQ16::Mul(
        FixedQ16::One - FixedQ16::Mul(FixedQ16::FromRaw(distances[i]), inv), strength);
    if (at.raw > 0 && v.raw >= 1) at = at - v;
  }
  return static_cast<std::size_t>(
      std::count_if(offsets.begin(), offsets.end(), [&](uint32_t o) { return cover[o].raw <= 0; }));
}

struct WearCase {
  std::string name;
  int32_t inv;
  int32_t strength;
  // Distances drawn in [0, maxDistance], or over every int32 value when negative.
  int32_t maxDistance;
};

// Inverse radii and strengths of the ending's circles, the edges of the formula (no inverse,
// one raw unit, products that wrap) and distances beyond the radius.
std::vector<WearCase> WearCases() {
  return {
      {"an ending circle", 1638, 19000, 2800000},
      {"a young circle, strong", 65536 * 4, 65536, 70000},
      {"beyond the radius", 1638, 30000, 8000000},
      {"no inverse", 0, 500, 1 << 24},
      {"one raw unit of strength", 2000, 1, 2500000},
      {"products that wrap", 0x7FFFFFFF, 0x7FFFFFFF, -1},
      {"a negative inverse and strength", -40000, -70000, -1},
  };
}

TEST(CircleWearTest, BothFormsWearAsTheRule) {
  std::vector<WearListFunction> forms = {&WearListPortable};
  if (WearListVector() != nullptr) forms.push_back(WearListVector());
  CaseRandom random{17};
  for (const WearCase& c : WearCases()) {
    SCOPED_TRACE(c.name);
    // Every length from none to five steps of eight and a tail.
    for (std::size_t count = 0; count <= 41; ++count) {
      SCOPED_TRACE(count);
      const FixedQ16 inv = FixedQ16::FromRaw(c.inv);
      const FixedQ16 strength = FixedQ16::FromRaw(c.strength);
      // Distinct places scattered over a layer of 4000, distances drawn, covers at and around
      // 0 and at and around their wear.
      std::vector<uint32_t> places(4000);
      std::iota(places.begin(), places.end(), 0u);
      for (std::size_t i = places.size() - 1; i > 0; --i) {
        std::swap(places[i], places[random.Next() % (i + 1)]);
      }
      const std::vector<uint32_t> offsets(places.begin(),
                                          places.begin() + static_cast<std::ptrdiff_t>(count));
      std::vector<int32_t> distances(count);
      std::vector<FixedQ16> cover(places.size(), FixedQ16::One);
      for (std::size_t i = 0; i < count; ++i) {
        distances[i] =
            c.maxDistance < 0 ? static_cast<int32_t>(random.Next()) : random.Raw(0, c.maxDistance);
        const int32_t v =
            FixedQ16::Mul(FixedQ16::One - FixedQ16::Mul(FixedQ16::FromRaw(distances[i]), inv),
                          strength)
                .raw;
        int32_t value = random.Raw(-3, 3);
        switch (random.Next() % 4) {
          case 0:
            break;
          case 1:
            value = v > INT32_MIN + 3 && v < INT32_MAX - 3 ? v + value : v;
            break;
          case 2:
            value = random.Raw(1, 65536);
            break;
          default:
            value = static_cast<int32_t>(random.Next());
            break;
        }
        cover[offsets[i]] = FixedQ16::FromRaw(value);
      }
      std::vector<FixedQ16> expected = cover;
      const std::size_t usedUp = PlainWear(expected, distances, offsets, inv, strength);
      for (const WearListFunction form : forms) {
        std::vector<FixedQ16> worn = cover;
        EXPECT_EQ(form(worn.data(), distances.data(), offsets.data(), count, inv, strength),
                  usedUp);
        EXPECT_EQ(worn, expected);
      }
    }
  }
}

}  // namespace
}  // namespace simulation::circle_wear
