/*
 * Pins down what Event and Subscription promise, through counters and logs that the handlers
 * write: calling order, the end of a subscription with its handle, changes made in the middle of a
 * raise, arguments built on demand, and copies. The handlers capture locals by reference, so these
 * must outlive every raise that can reach them.
 */
#include "base/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

TEST(EventTest, HandlersRunInSubscriptionOrderWithEveryArgument) {
  Event<int, std::string> changed;
  std::vector<std::string> log;
  Subscription a = changed.Subscribe(
      [&](int id, const std::string& why) { log.push_back("a" + std::to_string(id) + why); });
  Subscription b = changed.Subscribe(
      [&](int id, const std::string& why) { log.push_back("b" + std::to_string(id) + why); });
  changed.Raise(7, "x");
  EXPECT_EQ(log, (std::vector<std::string>{"a7x", "b7x"}));
}

TEST(EventTest, SubscriptionEndsWithItsHandleAndMayOutliveTheEvent) {
  int calls = 0;
  Subscription kept;
  {
    Event<> ping;
    {
      Subscription gone = ping.Subscribe([&] { ++calls; });
      ping.Raise();
    }
    kept = ping.Subscribe([&] { calls += 10; });
    ping.Raise();
    EXPECT_TRUE(kept.IsActive());
  }
  // The first raise adds 1 and the second adds 10; had the handler of the closed block still been
  // called, the sum would be 12.
  EXPECT_EQ(calls, 11);
  kept.Reset();  // the event is gone: harmless
  EXPECT_FALSE(kept.IsActive());
}

TEST(EventTest, ChangesDuringARaiseFollowTheSnapshotRules) {
  Event<> ping;
  std::vector<std::string> log;
  // Both handles are declared before the first handler, which captures them by reference and
  // assigns or ends them while it runs.
  Subscription late;
  Subscription second;
  Subscription first = ping.Subscribe([&] {
    log.push_back("first");
    second.Unsubscribe();  // removed during the raise: not called any more
    late = ping.Subscribe([&] { log.push_back("late"); });  // added: not called by this raise
  });
  second = ping.Subscribe([&] { log.push_back("second"); });
  ping.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  log.clear();
  // Without this the second raise would log "first" again.
  first.Unsubscribe();
  ping.Raise();
  EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST(EventTest, RaiseWithBuildsTheRecordOnlyWhenSomeoneListens) {
  Event<const void*, std::string> named;
  int built = 0;
  const auto make = [&] {
    ++built;
    return std::string("record");
  };
  named.RaiseWith(nullptr, make);
  EXPECT_EQ(built, 0);
  std::string seen;
  Subscription s = named.Subscribe([&](const void*, const std::string& r) { seen = r; });
  named.RaiseWith(nullptr, make);
  EXPECT_EQ(built, 1);
  EXPECT_EQ(seen, "record");
}

TEST(EventTest, ACopyKeepsLiveHandlersAndLosesThoseUnsubscribedLater) {
  Event<int> original;
  int sum = 0;
  Subscription s = original.Subscribe([&](int v) { sum += v; });
  Event<int> copy = original;
  copy.Raise(2);
  EXPECT_EQ(sum, 2);
  s.Unsubscribe();
  copy.Raise(5);
  original.Raise(5);
  // One event still calling the handler would make this 7, both would make it 12.
  EXPECT_EQ(sum, 2);
  EXPECT_FALSE(copy.HasSubscribers());
}

}  // namespace
}  // namespace base
