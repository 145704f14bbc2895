/*
 * Runs the range helpers over small standard containers and checks both the results and the side
 * effects. Lambdas record what reaches them in captured vectors or a counter, which shows where a
 * walk stops, which index goes with which item, and when a filter's predicate runs.
 */
#include "frontend/util/enumerable_extensions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <list>
#include <stdexcept>
#include <string>
#include <vector>

namespace frontend {
namespace {

using ::testing::ElementsAre;

TEST(EnumerableExtensionsTest, EachStopsAtAThrowingActionAndEachWithIndexCountsFromZero) {
  const std::vector<std::string> items{"a", "b", "c"};
  std::vector<std::string> handled;
  // The action's exception has to come out of Each, and the walk has to end there: "a" was handled
  // before the throw and "c" is not reached.
  EXPECT_THROW(EnumerableExtensions::Each(items,
                                          [&handled](const std::string& s) {
                                            if (s == "b") throw std::runtime_error("second");
                                            handled.push_back(s);
                                          }),
               std::runtime_error);
  EXPECT_THAT(handled, ElementsAre("a"));

  std::vector<std::string> indexed;
  // A list's iterators cannot be subtracted to get a position, so this also covers ranges without
  // random access.
  EnumerableExtensions::EachWithIndex(
      std::list<std::string>{"x", "y", "z"},
      [&indexed](const std::string& s, int32_t i) { indexed.push_back(s + std::to_string(i)); });
  EXPECT_THAT(indexed, ElementsAre("x0", "y1", "z2"));
}

TEST(EnumerableExtensionsTest, WhereNotFiltersLazily) {
  const std::vector<int> none;
  int calls = 0;
  auto nothing = EnumerableExtensions::WhereNot(none, [&calls](int) {
    ++calls;
    return true;
  });
  EXPECT_TRUE(nothing.begin() == nothing.end());
  EXPECT_EQ(calls, 0);

  const std::vector<int> values{1, 2, 3, 4};
  // The predicate names what to drop: it is true for 2 and 4, so 1 and 3 stay.
  auto kept = EnumerableExtensions::WhereNot(values, [&calls](int v) {
    ++calls;
    return v % 2 == 0;
  });
  EXPECT_EQ(calls, 0);  // nothing is computed before the walk
  EXPECT_THAT(std::vector<int>(kept.begin(), kept.end()), ElementsAre(1, 3));
  EXPECT_THAT(std::vector<int>(values.begin(), values.end()), ElementsAre(1, 2, 3, 4));
  // The exact count is left open, because building a vector from two iterators may walk the range
  // more than once and call the predicate again.
  EXPECT_GT(calls, 0);
}

TEST(EnumerableExtensionsTest, OfItemsYieldsItsItemsOnEveryWalk) {
  EXPECT_TRUE(EnumerableExtensions::OfItems<int>().empty());
  const ItemSequence<std::string> items = EnumerableExtensions::OfItems<std::string>("a", "b");
  // The second pass would come out empty if walking used the items up.
  for (int walk = 0; walk < 2; ++walk) {
    EXPECT_THAT(std::vector<std::string>(items.begin(), items.end()), ElementsAre("a", "b"));
  }
}

}  // namespace
}  // namespace frontend
