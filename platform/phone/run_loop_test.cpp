// The main run loop, dispatch queues, timers and the semaphore, on the virtual clock.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/semaphore.h"
#include "platform/phone/timer.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

TEST(MainQueueTest, ThousandItemsFromAnotherThreadRunInOrderOnlyOnMain) {
  testing_support::PhoneTestEnvironment env;
  std::vector<int> order;
  std::atomic<int> offMain{0};
  std::thread poster([&] {
    for (int i = 0; i < 1000; ++i) {
      DispatchQueue::Main().Async([&, i] {
        if (!DispatchQueue::IsMainThread()) ++offMain;
        order.push_back(i);
      });
    }
  });
  poster.join();
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return order.size() == 1000; }));
  EXPECT_EQ(offMain.load(), 0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(MainQueueTest, AsyncFromMainIsDeferredAndSyncOnMainRunsInline) {
  testing_support::PhoneTestEnvironment env;
  bool ran = false;
  DispatchQueue::Main().Async([&] { ran = true; });
  EXPECT_FALSE(ran);
  bool inline_ = false;
  DispatchQueue::Main().Sync([&] { inline_ = true; });
  EXPECT_TRUE(inline_);
  EXPECT_FALSE(ran);
  EXPECT_EQ(MainRunLoop::Shared().Pump(), 1u);
  EXPECT_TRUE(ran);
}

TEST(MainQueueTest, BackgroundSyncOntoMainWaitsForThePump) {
  testing_support::PhoneTestEnvironment env;
  std::atomic<bool> done{false};
  std::atomic<bool> ranOnMain{false};
  DispatchQueue::Global().Async([&] {
    DispatchQueue::Main().Sync([&] { ranOnMain = DispatchQueue::IsMainThread(); });
    done = true;
  });
  ASSERT_TRUE(MainRunLoop::Shared().RunUntil([&] { return done.load(); }));
  EXPECT_TRUE(ranOnMain);
}

TEST(SerialQueueTest, RunsInOrderOneAtATimeAndRefusesSyncOntoItself) {
  testing_support::PhoneTestEnvironment env;
  auto queue = DispatchQueue::Serial("test.serial");
  std::mutex mutex;
  std::vector<int> order;
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  for (int i = 0; i < 200; ++i) {
    queue->Async([&, i] {
      if (++inside > 1) overlapped = true;
      {
        std::lock_guard lock(mutex);
        order.push_back(i);
      }
      --inside;
    });
  }
  std::atomic<bool> refused{false};
  queue->Async([&] {
    try {
      queue->Sync([] {});
    } catch (const std::logic_error&) {
      refused = true;
    }
  });
  int fromSync = 0;
  queue->Sync([&] { fromSync = static_cast<int>(order.size()); });
  EXPECT_EQ(fromSync, 200);
  ASSERT_TRUE(MainRunLoop::Shared().Quiesce());
  EXPECT_FALSE(overlapped);
  EXPECT_TRUE(refused);
  std::lock_guard lock(mutex);
  ASSERT_EQ(order.size(), 200u);
  for (int i = 0; i < 200; ++i) EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
}

TEST(AfterTest, PendingAtOnePointFourDoneAtOnePointFive) {
  testing_support::PhoneTestEnvironment env;
  bool mainDone = false;
  std::atomic<bool> serialDone{false};
  auto queue = DispatchQueue::Serial("test.after");
  DispatchQueue::Main().After(1.5, [&] { mainDone = true; });
  queue->After(1.5, [&] { serialDone = true; });
  MainRunLoop::Shared().AdvanceClock(1.4);
  EXPECT_FALSE(mainDone);
  EXPECT_FALSE(serialDone);
  MainRunLoop::Shared().AdvanceClock(0.1);
  EXPECT_TRUE(mainDone);
  ASSERT_TRUE(MainRunLoop::Shared().Quiesce());
  EXPECT_TRUE(serialDone);
}

TEST(AfterTest, DueOrderWithFirstInFirstOutOnTies) {
  testing_support::PhoneTestEnvironment env;
  std::vector<std::string> order;
  DispatchQueue::Main().After(2.0, [&] { order.push_back("late"); });
  DispatchQueue::Main().After(1.0, [&] { order.push_back("tie-1"); });
  DispatchQueue::Main().After(1.0, [&] {
    order.push_back("tie-2");
    // Posted while the clock stands at 1.0: runs before the item due at 2.0.
    DispatchQueue::Main().Async([&] { order.push_back("posted-at-1"); });
  });
  MainRunLoop::Shared().AdvanceClock(5);
  EXPECT_EQ(order, (std::vector<std::string>{"tie-1", "tie-2", "posted-at-1", "late"}));
  EXPECT_DOUBLE_EQ(env.Clock().MonotonicNow(), 5.0);
}

TEST(AfterTest, AdvanceClockRefusesTheSystemClock) {
  testing_support::PhoneTestEnvironment env;
  SetClockForTesting(nullptr);
  EXPECT_THROW(MainRunLoop::Shared().AdvanceClock(1), std::logic_error);
  SetClockForTesting(&env.Clock());
}

TEST(TimerTest, RepeatingTimerFiresNinetyTimesInNinetySeconds) {
  testing_support::PhoneTestEnvironment env;
  int repeats = 0;
  int invalidated = 0;
  int once = 0;
  std::vector<double> times;
  auto repeating = Timer::Schedule(1.0, true, [&](Timer&) {
    ++repeats;
    times.push_back(env.Clock().MonotonicNow());
  });
  auto dead = Timer::Schedule(1.0, true, [&](Timer&) { ++invalidated; });
  auto single = Timer::Schedule(
      0.5, false, [&](Timer&) { ++once; }, Value{{"k", 1}});
  // Invalidated from another thread, twice: idempotent.
  std::thread([&] {
    dead->Invalidate();
    dead->Invalidate();
  }).join();
  MainRunLoop::Shared().AdvanceClock(90);
  EXPECT_EQ(repeats, 90);
  EXPECT_EQ(invalidated, 0);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(single->IsValid());
  EXPECT_EQ(single->UserInfo()["k"], 1);
  ASSERT_EQ(times.size(), 90u);
  EXPECT_DOUBLE_EQ(times.front(), 1.0);
  EXPECT_DOUBLE_EQ(times.back(), 90.0);
  repeating->Invalidate();
  MainRunLoop::Shared().AdvanceClock(10);
  EXPECT_EQ(repeats, 90);
  EXPECT_EQ(MainRunLoop::Shared().PendingCount(), 0u);
}

TEST(TimerTest, InvalidatingFromTheCallbackStopsIt) {
  testing_support::PhoneTestEnvironment env;
  int fired = 0;
  Timer::Schedule(1.0, true, [&](Timer& t) {
    if (++fired == 3) t.Invalidate();
  });
  MainRunLoop::Shared().AdvanceClock(10);
  EXPECT_EQ(fired, 3);
}

TEST(SemaphoreTest, HandsASignalAcrossThreadsAndTimesOut) {
  testing_support::PhoneTestEnvironment env;
  Semaphore done;
  std::atomic<int> value{0};
  DispatchQueue::Global().Async([&] {
    value = 42;
    done.Signal();
  });
  EXPECT_TRUE(done.Wait(5.0));
  EXPECT_EQ(value.load(), 42);
  EXPECT_FALSE(done.Wait(0.01));
  Semaphore ready(2);
  EXPECT_TRUE(ready.Wait(0.0));
  EXPECT_TRUE(ready.Wait(0.0));
  EXPECT_FALSE(ready.Wait(0.0));
}

TEST(RunUntilTest, GivesUpAfterTheRealTimeout) {
  testing_support::PhoneTestEnvironment env;
  EXPECT_FALSE(MainRunLoop::Shared().RunUntil([] { return false; }, 0.02));
}

TEST(DetachedThreadTest, IsJoinedByJoinDetachedThreads) {
  testing_support::PhoneTestEnvironment env;
  std::atomic<bool> ran{false};
  DispatchQueue::DetachThread("tracer", [&] { ran = true; });
  DispatchQueue::JoinDetachedThreads();
  EXPECT_TRUE(ran);
  EXPECT_EQ(DispatchQueue::DetachedThreadCountForTesting(), 0u);
}

TEST(DetachedThreadTest, EndedThreadsAreJoinedWhenTheNextStarts) {
  testing_support::PhoneTestEnvironment env;
  for (int i = 0; i < 50; ++i) {
    std::atomic<bool> ran{false};
    DispatchQueue::DetachThread("retry", [&] { ran = true; });
    while (!ran) std::this_thread::yield();
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // all fifty have ended
  DispatchQueue::DetachThread("last", [] {});
  EXPECT_EQ(DispatchQueue::DetachedThreadCountForTesting(), 1u);
  DispatchQueue::JoinDetachedThreads();
}

}  // namespace
}  // namespace platform::phone
