/*
 * Checks who hears a post, in what order and until when, using the process-wide center. The first
 * test logs calls to compare filters and order, the second drops tokens around direct and queued
 * deliveries, and the third posts from queued blocks. Tokens are local to each test, so their
 * observers end with it.
 */
#include "platform/phone/notification_center.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/main_run_loop.h"
#include "testing/phone_fixture/phone_test_environment.h"

namespace platform::phone {
namespace {

TEST(NotificationCenterTest, DeliversInRegistrationOrderOverASnapshotWithFilters) {
  testing_support::PhoneTestEnvironment env;
  auto& center = NotificationCenter::Default();
  // Equal values at distinct addresses: senders are compared by pointer, not by content.
  const int senderA = 0;
  const int senderB = 0;
  std::vector<std::string> log;
  // Declared before the observer whose lambda assigns it, so it outlives that observer's token.
  ObserverToken late;
  ObserverToken first = center.AddObserver("changed", nullptr, [&](const Notification& n) {
    log.push_back("first:" + n.userInfo["v"].get<std::string>());
    // Added during a post: not called by that post.
    if (!late.IsActive()) {
      late = center.AddObserver("changed", nullptr,
                                [&](const Notification&) { log.push_back("late"); });
    }
  });
  ObserverToken onlyA = center.AddObserver("changed", &senderA, [&](const Notification& n) {
    EXPECT_EQ(n.object, &senderA);
    log.push_back("onlyA");
  });
  ObserverToken all = center.AddObserver(
      "", nullptr, [&](const Notification& n) { log.push_back("all:" + n.name); });
  center.Post("changed", &senderB, {{"v", "1"}});
  // This post finds the late observer, which the first post registered behind the others, so it is
  // called after the catch-all one.
  center.Post("changed", &senderA, {{"v", "2"}});
  center.Post("other", nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"first:1", "all:changed", "first:2", "onlyA",
                                           "all:changed", "late", "all:other"}));
}

TEST(NotificationCenterTest, ADroppedTokenStopsDeliveryEvenOfQueuedPosts) {
  testing_support::PhoneTestEnvironment env;
  auto& center = NotificationCenter::Default();
  int sync = 0;
  int onMain = 0;
  {
    ObserverToken t = center.AddObserver("n", nullptr, [&](const Notification&) { ++sync; });
    center.Post("n");
  }
  center.Post("n");
  EXPECT_EQ(sync, 1);

  ObserverToken queued = center.AddObserver(
      "n", nullptr, [&](const Notification&) { ++onMain; }, &DispatchQueue::Main());
  center.Post("n");
  EXPECT_EQ(onMain, 0);  // asynchronous onto the main queue
  MainRunLoop::Shared().Pump();
  EXPECT_EQ(onMain, 1);
  center.Post("n");
  // The block is already queued here; it still runs in the pump, finds the entry inactive and
  // leaves the count at 1.
  queued.Reset();
  MainRunLoop::Shared().Pump();
  EXPECT_EQ(onMain, 1);
}

TEST(NotificationCenterTest, PostsFromManyThreadsReachTheObserver) {
  testing_support::PhoneTestEnvironment env;
  std::atomic<int> count{0};
  ObserverToken t = NotificationCenter::Default().AddObserver(
      "tick", nullptr, [&](const Notification&) { ++count; });
  for (int i = 0; i < 64; ++i) {
    DispatchQueue::Global().Async([] { NotificationCenter::Default().Post("tick"); });
  }
  // The count is compared only once this succeeds, as the posts are made from queued blocks.
  ASSERT_TRUE(MainRunLoop::Shared().Quiesce());
  EXPECT_EQ(count.load(), 64);
}

}  // namespace
}  // namespace platform::phone
