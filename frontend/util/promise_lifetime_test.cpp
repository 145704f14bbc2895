// Promises are freed with their last handle: no continuation keeps its own chain alive, settled
// or not. (LeakSanitizer checks the same in the sanitized build.) Only a callback that captures
// a promise of its own chain makes a cycle, which lasts until that promise settles.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "frontend/util/promise.h"
#include "testing/promise_support/promise_test_support.h"

namespace frontend {
namespace {

using testing_support::Error;
using testing_support::ValueOf;

// A value that counts its live copies.
struct Counted {
  explicit Counted(int32_t v) : value(v) { ++live; }
  Counted(const Counted& other) : value(other.value) { ++live; }
  Counted& operator=(const Counted&) = default;
  ~Counted() { --live; }
  int32_t value;
  static inline int64_t live = 0;
};

// A chain of 1,000 steps of every continuation kind, each step adding 1 to the value.
Promise<Counted> LongChain(const Promise<Counted>& head,
                           std::vector<std::weak_ptr<const PromiseCore>>& made) {
  Promise<Counted> tail = head;
  for (int32_t i = 0; i < 1000; ++i) {
    switch (i % 5) {
      case 0:
        tail = tail.Then(
            [](const Counted& c) { return Promise<Counted>::Resolved(Counted(c.value + 1)); });
        break;
      case 1:
        tail = tail.ThenConvert([](const Counted& c) { return Counted(c.value + 1); });
        break;
      case 2:
        tail = tail.Progress([](float) {}).Finally([] {}).ThenConvert([](const Counted& c) {
          return Counted(c.value + 1);
        });
        break;
      case 3:
        tail = tail.CatchWithValue([](auto) { return Counted(-1000000); })
                   .ThenConvert([](const Counted& c) { return Counted(c.value + 1); });
        break;
      case 4:
        tail = tail.Then(
            [](const Counted& c) { return Promise<Counted>::Resolved(Counted(c.value + 1)); },
            [](auto) { return Promise<Counted>::Resolved(Counted(-1000000)); }, [](float) {});
        break;
    }
    made.push_back(tail.Core());
  }
  return tail;
}

bool AllFreed(const std::vector<std::weak_ptr<const PromiseCore>>& made) {
  for (const auto& promise : made) {
    if (!promise.expired()) return false;
  }
  return true;
}

TEST(PromiseLifetimeTest, ASettledThousandStepChainIsFreedWithItsLastHandle) {
  std::vector<std::weak_ptr<const PromiseCore>> made;
  {
    const Promise<Counted> head;
    made.push_back(head.Core());
    const Promise<Counted> tail = LongChain(head, made);
    tail.Done();
    head.Resolve(Counted(0));
    ASSERT_EQ(ValueOf(tail)->value, 1000);
    EXPECT_GT(Counted::live, 0);
  }
  EXPECT_TRUE(AllFreed(made));
  EXPECT_EQ(Counted::live, 0);
}

TEST(PromiseLifetimeTest, AnAbandonedPendingChainIsFreedToo) {
  std::vector<std::weak_ptr<const PromiseCore>> made;
  {
    const Promise<Counted> head;
    made.push_back(head.Core());
    LongChain(head, made).Done();
    head.ReportProgress(0.5f);
  }
  EXPECT_TRUE(AllFreed(made));
  EXPECT_EQ(Counted::live, 0);
}

TEST(PromiseLifetimeTest, CombinatorsAndUntypedChainsHoldNothingOnceTheirHandlesGo) {
  std::vector<std::weak_ptr<const PromiseCore>> made;
  {
    std::vector<Promise<Counted>> parts(10);
    for (const auto& part : parts) made.push_back(part.Core());
    const auto all = Promise<Counted>::All(parts);
    const auto race = Promise<Counted>::Race(parts);
    const Promise<> untyped = all.ThenChain([](const auto&) { return Promise<>::Resolved(); })
                                  .Finally([] {})
                                  .AfterSettled([] { return Promise<>::Resolved(); })
                                  .Catch([](auto) {});
    untyped.ThenOrReport();
    made.insert(made.end(), {all.Core(), race.Core(), untyped.Core()});
    for (int32_t i = 0; i < 9; ++i) parts[static_cast<std::size_t>(i)].Resolve(Counted(i));
    // The last part stays pending: its handlers hold the joins until it goes.
  }
  EXPECT_TRUE(AllFreed(made));
  EXPECT_EQ(Counted::live, 0);
}

}  // namespace
}  // namespace frontend
