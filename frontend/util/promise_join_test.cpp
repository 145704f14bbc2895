/*
 * Checks that joining two to four promises gives their values in argument order, that the first
 * rejection decides the result, and that progress stays out of the join. The tests settle the
 * source promises by hand and then read the joined one with ValueOf or RejectionOf. No waiting is
 * needed, since handlers run inside the settling call.
 */
#include "frontend/util/promise_join.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "frontend/util/tuple.h"
#include "testing/promise_support/promise_test_support.h"

namespace frontend {
namespace {

using testing_support::Error;
using testing_support::RejectionOf;
using testing_support::UnhandledErrors;
using testing_support::ValueOf;

TEST(TupleTest, ItemsAreStoredInOrderAndSharedByCopies) {
  Tuple<int, std::string, double> record = Tuple<>::Create(1, std::string("two"), 3.5);
  EXPECT_EQ(record.Item1(), 1);
  EXPECT_EQ(record.Item2(), "two");
  EXPECT_EQ(record.Item3(), 3.5);
  // Copying the handle does not copy the items, so the write through copy shows up in record.
  Tuple<int, std::string, double> copy = record;
  copy.SetItem2("second");
  EXPECT_EQ(record.Item1(), 1);
  EXPECT_EQ(record.Item2(), "second");
  EXPECT_EQ(record.Item3(), 3.5);
}

TEST(PromiseJoinTest, TwoPromisesGiveTheirValuesInArgumentOrder) {
  // Resolved in either order, or both already before the join.
  for (const char* order : {"first first", "second first", "both before"}) {
    SCOPED_TRACE(order);
    const Promise<int> a;
    const Promise<std::string> b;
    // Held as std::string so that the comparisons below test the text and not the pointers.
    const std::string o = order;
    if (o == "both before") {
      a.Resolve(1);
      b.Resolve("b");
    }
    const auto joined = PromiseJoin::All(a, b);
    if (o == "first first") {
      a.Resolve(1);
      // One value of two has arrived, so the join's counter stands at 1 and nothing is resolved
      // yet.
      EXPECT_EQ(joined.CurState(), PromiseStatus::Pending);
      b.Resolve("b");
    } else if (o == "second first") {
      b.Resolve("b");
      EXPECT_EQ(joined.CurState(), PromiseStatus::Pending);
      a.Resolve(1);
    }
    const auto record = ValueOf(joined);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Item1(), 1);
    EXPECT_EQ(record->Item2(), "b");
  }
}

TEST(PromiseJoinTest, TheFirstRejectionDecidesAndLaterOutcomesAreIgnored) {
  struct Case {
    const char* name;
    std::function<void(const Promise<int>&, const Promise<int>&)> settle;
    const char* error;
  };
  const Case cases[] = {
      {"first rejects, second resolves",
       [](auto& a, auto& b) {
         a.Reject(Error("a"));
         // Lowers the counter only from 2 to 1, since the rejected side never counts down; the
         // rejected join is therefore never resolved.
         b.Resolve(2);
       },
       "a"},
      {"second rejects first, then the first",
       [](auto& a, auto& b) {
         b.Reject(Error("b"));
         // Reaches the join's fail handler a second time, which returns early because a rejection
         // is already recorded.
         a.Reject(Error("a"));
       },
       "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnhandledErrors errors;
    const Promise<int> a, b;
    const auto joined = PromiseJoin::All(a, b);
    c.settle(a, b);
    EXPECT_EQ(RejectionOf(joined), c.error);
    // The losing outcome must vanish quietly, neither changing the join nor surfacing as an
    // unhandled error.
    EXPECT_TRUE(errors.messages.empty());
  }
  const auto alreadyRejected =
      PromiseJoin::All(Promise<int>::Rejected(Error("early")), Promise<int>());
  EXPECT_EQ(RejectionOf(alreadyRejected), "early");
}

TEST(PromiseJoinTest, ThreeAndFourPromisesFlattenTheirValues) {
  const Promise<int> a;
  const Promise<int> same = a;
  const auto three = PromiseJoin::All(a, same, Promise<std::string>::Resolved("c"));
  const auto four =
      PromiseJoin::All(Promise<int>::Resolved(1), Promise<char>::Resolved('2'),
                       Promise<double>::Resolved(3.0), Promise<std::string>::Resolved("4"));
  // Settles both inner slots in one call: the pair's counter goes 2, 1, 0, the pair resolves with
  // 7 and 7, and the outer join, already holding "c", completes.
  a.Resolve(7);
  const auto t = ValueOf(three);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Item1(), 7);
  EXPECT_EQ(t->Item2(), 7);  // the same promise twice
  EXPECT_EQ(t->Item3(), "c");
  const auto f = ValueOf(four);
  ASSERT_TRUE(f);
  EXPECT_EQ(f->Item1(), 1);
  EXPECT_EQ(f->Item2(), '2');
  EXPECT_EQ(f->Item3(), 3.0);
  EXPECT_EQ(f->Item4(), "4");

  const Promise<int> failing;
  const auto failed =
      PromiseJoin::All(Promise<int>::Resolved(1), failing, Promise<int>(), Promise<int>());
  // Rejects the first pair and through it the outer join, although the third and fourth promises
  // are still pending.
  failing.Reject(Error("inner"));
  EXPECT_EQ(RejectionOf(failed), "inner");
}

TEST(PromiseJoinTest, ProgressDoesNotReachTheJoinAndNoPromiseIsAnError) {
  const Promise<int> a, b;
  const auto joined = PromiseJoin::All(a, b);
  joined.Progress([](float) { ADD_FAILURE() << "progress reached the join"; });
  a.ReportProgress(0.5f);
  // Promise<int>(nullptr) is a handle without a promise, unlike Promise<int>(), which makes a
  // pending one.
  EXPECT_THROW(PromiseJoin::All(a, Promise<int>(nullptr)), std::invalid_argument);
}

}  // namespace
}  // namespace frontend
