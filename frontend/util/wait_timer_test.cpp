/*
 * Drives timers by hand through a scheduler that ticks only when told to, so elapsed times are
 * exact inputs of each test. The fixture gives every test a fresh timer already registered with
 * its own scheduler. The tests cover the order in which waits settle, the timing that conditions
 * see, failure and cancellation, changes made from within a tick, and registering again after a
 * drop. The last test stands outside the fixture because it replaces the default scheduler, which
 * is shared by the whole process.
 */
#include "frontend/util/wait_timer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "testing/promise_support/promise_test_support.h"

namespace frontend {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing_support::RejectionOf;

// Ticks its timers when told to, as the per-frame updater does.
class ManualScheduler : public WaitTimerScheduler {
 public:
  void Register(std::shared_ptr<WaitTimer> timer) override { timers.push_back(std::move(timer)); }
  void Tick(float delta) {
    // A continuation may register another timer during the loop, and growing the vector would
    // invalidate its iterators. Walking a copy leaves such a timer to the next tick.
    const auto copy = timers;
    for (const auto& timer : copy) timer->Tick(delta);
  }
  std::vector<std::shared_ptr<WaitTimer>> timers;
};

class WaitTimerTest : public ::testing::Test {
 protected:
  ManualScheduler scheduler;
  // Declared after the scheduler, since members are initialised in order and Create registers with
  // it at once.
  std::shared_ptr<WaitTimer> timer = WaitTimer::Create(scheduler);
};

TEST_F(WaitTimerTest, WaitsResolveInTheFirstTickThatMeetsThemInTheOrderAdded) {
  std::vector<std::string> order;
  timer->WaitSeconds(1.0f).Then([&order] { order.push_back("1 s"); });
  timer->WaitSeconds(0.0f).Then([&order] { order.push_back("0 s"); });
  timer->WaitFor(0.5f).Then([&order] { order.push_back("0.5 s"); });
  timer->WaitSeconds(0.4f).Then([&order] { order.push_back("0.4 s"); });
  EXPECT_TRUE(order.empty());  // nothing is evaluated before a tick, not even a 0 s wait
  // The comparison includes the limit, so the 0.4 s wait is over at exactly 0.4. It follows the 0
  // s wait because it was added later.
  scheduler.Tick(0.4f);
  EXPECT_THAT(order, ElementsAre("0 s", "0.4 s"));
  scheduler.Tick(0.4f);
  EXPECT_THAT(order, ElementsAre("0 s", "0.4 s", "0.5 s"));
  scheduler.Tick(0.4f);  // 1.2 s
  EXPECT_THAT(order, ElementsAre("0 s", "0.4 s", "0.5 s", "1 s"));
  EXPECT_EQ(timer->PendingWaits(), 0u);
}

TEST_F(WaitTimerTest, ConditionsSeeTheTimeAndTicksSinceTheirWaitWasAdded) {
  // Both waits then start at time 5.0 and tick 1. The tick of 0.5 gives 5.5 - 5.0 = 0.5 and 2 - 1
  // = 1 tick; the next one gives 0.75, a change of 0.25 and 2 ticks.
  scheduler.Tick(5.0f);  // time before the wait does not count
  std::vector<std::string> seen;
  const Promise<> until = timer->WaitUntilTrue([&seen](const WaitTiming& t) {
    seen.push_back(std::to_string(t.Elapsed) + "/" + std::to_string(t.Delta) + "/" +
                   std::to_string(t.ElapsedTicks));
    return t.ElapsedTicks == 2;
  });
  const Promise<> whileTrue =
      timer->WaitWhileTrue([](const WaitTiming& t) { return t.Elapsed < 0.75f; });
  scheduler.Tick(0.5f);
  EXPECT_EQ(until.Status(), PromiseStatus::Pending);
  EXPECT_EQ(whileTrue.Status(), PromiseStatus::Pending);
  scheduler.Tick(0.25f);
  EXPECT_EQ(until.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(whileTrue.Status(), PromiseStatus::Resolved);
  EXPECT_THAT(seen, ElementsAre("0.500000/0.500000/1", "0.750000/0.250000/2"));
}

TEST_F(WaitTimerTest, AThrowingConditionRejectsItsWaitAndTheOthersGoOn) {
  const Promise<> failing =
      timer->WaitUntilTrue([](const WaitTiming&) -> bool { throw std::runtime_error("cond"); });
  const Promise<> absent = timer->WaitUntilTrue(nullptr);
  // Added behind the two failing waits, so it resolves only if the visit goes on past them.
  const Promise<> after = timer->WaitSeconds(0.0f);
  scheduler.Tick(0.1f);
  EXPECT_EQ(RejectionOf(failing), "cond");
  EXPECT_EQ(absent.Status(), PromiseStatus::Rejected);
  EXPECT_EQ(after.Status(), PromiseStatus::Resolved);
  EXPECT_EQ(timer->PendingWaits(), 0u);
}

TEST_F(WaitTimerTest, CancellingRejectsTheWaitOnceAndDropsIt) {
  const Promise<> first = timer->WaitSeconds(1.0f);
  const Promise<> second = timer->WaitSeconds(1.0f);
  EXPECT_TRUE(timer->CancelWait(first));
  // The first call took the wait off the list, so nothing holds this promise any more.
  EXPECT_FALSE(timer->CancelWait(first));
  EXPECT_FALSE(timer->CancelWait(Promise<>()));
  EXPECT_FALSE(timer->CancelWait(nullptr));
  EXPECT_EQ(first.Status(), PromiseStatus::Rejected);
  EXPECT_THROW(std::rethrow_exception(first.RejectionError()), WaitCancelledException);
  scheduler.Tick(1.0f);
  EXPECT_EQ(second.Status(), PromiseStatus::Resolved);
}

TEST_F(WaitTimerTest, ContinuationsMayAddAndCancelWaitsDuringATick) {
  std::vector<std::string> order;
  // Declared ahead of the continuation that captures it by reference; by the time of the tick it
  // holds the wait assigned below.
  Promise<> later = nullptr;
  timer->WaitSeconds(0.0f).Then([&] {
    order.push_back("first");
    timer->CancelWait(later);  // a wait after this one in the same visit
    // A wait added now is reached by the same visit, with no time elapsed.
    timer->WaitUntilTrue([&order](const WaitTiming& t) {
      order.push_back("added sees " + std::to_string(t.Elapsed));
      return true;
    });
  });
  later = timer->WaitSeconds(0.5f);
  later.Then([&order] { order.push_back("later"); },
             [&order](auto) { order.push_back("cancelled"); });
  // At time 1.0 the first wait resolves and its continuation cancels the second, whose handler
  // runs inside CancelWait. The wait added next starts at 1.0, so the same visit sees it with 1.0
  // - 1.0 = 0 seconds. The cancelled wait would have been due in this tick as well, but it is
  // marked as removed and passed over.
  scheduler.Tick(1.0f);
  EXPECT_THAT(order, ElementsAre("first", "cancelled", "added sees 0.000000"));
  EXPECT_EQ(timer->PendingWaits(), 0u);
}

TEST_F(WaitTimerTest, IdleTimeGrowsOnlyWhileNoWaitIsPending) {
  timer->WaitSeconds(1.0f);
  scheduler.Tick(0.6f);
  EXPECT_EQ(timer->IdleTime(), 0.0f);
  scheduler.Tick(0.6f);  // the wait resolves in this tick, which began with it pending
  EXPECT_EQ(timer->IdleTime(), 0.0f);
  scheduler.Tick(0.5f);
  scheduler.Tick(0.25f);
  EXPECT_FLOAT_EQ(timer->IdleTime(), 0.75f);
  timer->SetIdleTime(0.0f);
  EXPECT_EQ(timer->IdleTime(), 0.0f);
}

TEST_F(WaitTimerTest, AWaitOnADroppedTimerRegistersItAgain) {
  timer->OnDropped();
  // Stands in for a scheduler letting the timer go, so the one entry found below can only come
  // from WaitSeconds registering it again.
  scheduler.timers.clear();
  const Promise<> wait = timer->WaitSeconds(0.0f);
  ASSERT_EQ(scheduler.timers.size(), 1u);
  scheduler.Tick(0.1f);
  EXPECT_EQ(wait.Status(), PromiseStatus::Resolved);
}

TEST_F(WaitTimerTest, ACallerSettlingItsOwnWaitIsLeftAlone) {
  const Promise<> wait = timer->WaitSeconds(0.0f);
  // The tick still finds the condition true and drops the wait, but sees that the promise is no
  // longer pending and does not resolve it a second time.
  wait.Resolve();
  scheduler.Tick(0.1f);
  EXPECT_EQ(timer->PendingWaits(), 0u);
}

TEST(WaitTimerDefaultTest, TheDefaultSchedulerRegistersNewTimersAndItsAbsenceIsAnError) {
  // Clears whatever provider may be set, so that Create finds none.
  WaitTimer::SetDefaultScheduler(nullptr);
  EXPECT_THROW(WaitTimer::Create(), std::logic_error);

  ManualScheduler scheduler;
  WaitTimer::SetDefaultScheduler([&scheduler] { return &scheduler; });
  const std::shared_ptr<WaitTimer> timer = WaitTimer::Create();
  EXPECT_EQ(scheduler.timers.size(), 1u);

  // Dropped while no scheduler remains: a new wait cannot be ticked, so it fails at once.
  timer->OnDropped();
  // A provider that returns null counts as no scheduler, just like an empty provider.
  WaitTimer::SetDefaultScheduler([]() -> WaitTimerScheduler* { return nullptr; });
  EXPECT_THAT(RejectionOf(timer->WaitSeconds(1.0f)), HasSubstr("no scheduler"));
  // The setting outlives this test, so it is cleared again for whatever runs afterwards.
  WaitTimer::SetDefaultScheduler(nullptr);
}

}  // namespace
}  // namespace frontend
