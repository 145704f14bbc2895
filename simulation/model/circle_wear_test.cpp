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
      // Every d x inv below 2^32 (d up to 2622080): the wear's products fit in 32 bits.
      {"an ending circle within its reach", 1638, 6553, 2622080},
      {"within its reach at the strongest below 1.0", 1092, 65535, 3933120},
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

// Steps of eight at the edge where d x inv reaches 2^32 (d = (2^32 - 1) / inv and one more; a
// product of 2^32 or more, taken in 32 bits, would wrap to a small one that wears), with the
// strongest strengths below 1.0 and 1.0 itself.
TEST(CircleWearTest, BothFormsWearAsTheRuleWhereTheProductsReach32Bits) {
  std::vector<WearListFunction> forms = {&WearListPortable};
  if (WearListVector() != nullptr) forms.push_back(WearListVector());
  for (const int32_t inv : {1638, 1092, 65535, 1}) {
    const auto near = static_cast<int32_t>(
        std::min<uint32_t>(UINT32_MAX / static_cast<uint32_t>(inv), INT32_MAX - 1));
    for (const int32_t strength : {1, 65535, 65536}) {
      for (const int32_t farthest : {near, near + 1}) {
        SCOPED_TRACE(std::to_string(inv) + ", " + std::to_string(strength) + ", " +
                     std::to_string(farthest));
        // Two steps: the first at the farthest distance and just within it, the second near 0.
        std::vector<int32_t> distances = {
            farthest, near, near - 1, farthest, near - 2, farthest, near,     farthest,
            0,        1,    2,        3,        near / 2, near / 3, near / 4, near / 5};
        std::vector<uint32_t> offsets(distances.size());
        std::iota(offsets.begin(), offsets.end(), 0u);
        const std::vector<FixedQ16> cover(distances.size(), FixedQ16::One);
        std::vector<FixedQ16> expected = cover;
        const std::size_t usedUp = PlainWear(expected, distances, offsets, FixedQ16::FromRaw(inv),
                                             FixedQ16::FromRaw(strength));
        for (const WearListFunction form : forms) {
          std::vector<FixedQ16> worn = cover;
          EXPECT_EQ(form(worn.data(), distances.data(), offsets.data(), distances.size(),
                         FixedQ16::FromRaw(inv), FixedQ16::FromRaw(strength)),
                    usedUp);
          EXPECT_EQ(worn, expected);
        }
      }
    }
  }
}

}  // namespace
}  // namespace simulation::circle_wear
