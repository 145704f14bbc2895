#include "frontend/util/collection_extensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/util/comparable_extensions.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

std::vector<int32_t> Numbers(int32_t n) {
  std::vector<int32_t> values(static_cast<std::size_t>(n));
  std::iota(values.begin(), values.end(), 0);
  return values;
}

TEST(CollectionExtensionsTest, SeededShufflesRepeatAndKeepEveryElement) {
  std::vector<int32_t> first = Numbers(50);
  std::vector<int32_t> second = Numbers(50);
  std::mt19937 a(7), b(7);
  CollectionExtensions::Shuffle(std::span(first), a);
  CollectionExtensions::Shuffle(std::span(second), b);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, Numbers(50));
  EXPECT_THAT(first, UnorderedElementsAreArray(Numbers(50)));

  // The forms with their own generators permute too (and leave short arrays alone).
  std::vector<int32_t> own = Numbers(50);
  CollectionExtensions::Shuffle(std::span(own));
  CollectionExtensions::Shuffle(std::span(own), CollectionExtensions::SharedRandom());
  EXPECT_THAT(own, UnorderedElementsAreArray(Numbers(50)));
  std::vector<int32_t> none;
  CollectionExtensions::Shuffle(std::span(none));
}

struct TopGenerator {
  using result_type = uint32_t;
  static constexpr uint32_t min() { return 0; }
  static constexpr uint32_t max() { return UINT32_MAX; }
  uint32_t operator()() { return UINT32_MAX; }
};

TEST(CollectionExtensionsTest, TheForwardShuffleExchangesWithThePositionTheDrawPicks) {
  // A generator whose draws are all at the top of [0, 1): each position takes the last one.
  TopGenerator top;
  std::array<int32_t, 4> items{0, 1, 2, 3};
  CollectionExtensions::Shuffle(std::span(items), top);
  EXPECT_THAT(items, ElementsAre(3, 0, 1, 2));
}

TEST(CollectionExtensionsTest, TheSecureShuffleRejectsBiasedDrawsForAnyLength) {
  // Two elements: every 32-bit value is fair; an even one exchanges them.
  std::vector<std::string> pair{"a", "b"};
  CollectionExtensions::ShuffleSecure(pair, [] { return 4u; });
  EXPECT_THAT(pair, ElementsAre("b", "a"));
  CollectionExtensions::ShuffleSecure(pair, [] { return 5u; });
  EXPECT_THAT(pair, ElementsAre("b", "a"));

  // Three elements: 2^32 - 1 is at the limit 2^32 - (2^32 mod 3) and is drawn again.
  std::vector<uint32_t> draws{UINT32_MAX, 0, 0};
  std::size_t next = 0;
  std::vector<int32_t> three{0, 1, 2};
  CollectionExtensions::ShuffleSecure(three, [&] { return draws[next++]; });
  EXPECT_EQ(next, 3u);
  EXPECT_THAT(three, ElementsAre(1, 2, 0));

  // More than 255 elements (a one-byte draw could not serve them): a permutation.
  std::vector<int32_t> many = Numbers(1000);
  CollectionExtensions::ShuffleSecure(many);
  EXPECT_THAT(many, UnorderedElementsAreArray(Numbers(1000)));
  EXPECT_NE(many, Numbers(1000));
}

TEST(CollectionExtensionsTest, RandomElementAndReverseInPlace) {
  std::mt19937 generator(3);
  const std::vector<std::string> list{"x", "y", "z"};
  std::vector<std::string> picks;
  for (int i = 0; i < 30; ++i)
    picks.push_back(CollectionExtensions::RandomElement(list, generator));
  EXPECT_TRUE(std::all_of(picks.begin(), picks.end(), [&](const auto& p) {
    return std::find(list.begin(), list.end(), p) != list.end();
  }));
  EXPECT_NE(std::count(picks.begin(), picks.end(), picks[0]), 30);
  EXPECT_THROW(CollectionExtensions::RandomElement(std::vector<int>{}, generator),
               std::out_of_range);

  std::array<int32_t, 5> odd{1, 2, 3, 4, 5};
  CollectionExtensions::ReverseInPlace(std::span(odd));
  EXPECT_THAT(odd, ElementsAre(5, 4, 3, 2, 1));
  std::array<int32_t, 1> one{9};
  CollectionExtensions::ReverseInPlace(std::span(one));
  EXPECT_THAT(one, ElementsAre(9));
}

using EngineRandomTest = platform::engine::EngineFixture;

TEST_F(EngineRandomTest, RandomElementDrawsFromTheEnginesSeededGenerator) {
  const std::vector<int32_t> list = Numbers(1000);
  std::vector<int32_t> first, second;
  for (int i = 0; i < 20; ++i) first.push_back(CollectionExtensions::RandomElement(list));
  RestartEngine();  // the same seed again
  for (int i = 0; i < 20; ++i) second.push_back(CollectionExtensions::RandomElement(list));
  EXPECT_EQ(first, second);
  EXPECT_NE(std::count(first.begin(), first.end(), first[0]), 20);
  EXPECT_THROW(CollectionExtensions::RandomElement(std::vector<int32_t>{}), std::out_of_range);
}

TEST(ComparableExtensionsTest, ClampAroundPivotUsesTheBoundsOfTheValuesSide) {
  struct Case {
    int value, expected;
  };
  // low 10, high 90, pivot 50, second low 60, second high 80: at or above the pivot a value
  // below 60 gives low although it is above low.
  const Case cases[] = {{5, 10}, {30, 30}, {95, 90}, {50, 10}, {55, 10}, {70, 70}, {85, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(ComparableExtensions::ClampAroundPivot(c.value, 10, 90, 50, 60, 80), c.expected);
  }
}

}  // namespace
}  // namespace frontend
