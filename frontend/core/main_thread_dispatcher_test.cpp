#include "frontend/core/main_thread_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/engine/core/game_object.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::GameObject;
using platform::engine::LogType;
using platform::engine::Object;
using platform::engine::Ref;

class MainThreadDispatcherTest : public EngineFixture {
 protected:
  MainThreadDispatcherTest() { MainThreadDispatcher::Queue().Clear(); }
  ~MainThreadDispatcherTest() override { MainThreadDispatcher::Queue().Clear(); }
  Ref<MainThreadDispatcher> Spawn(const std::string& name) {
    return GameObject::Create(name)->AddComponent<MainThreadDispatcher>();
  }
};

TEST_F(MainThreadDispatcherTest, WorkFromEightThreadsRunsOnceEachInOrderOnTheMainThread) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 2000;
  Spawn("Dispatcher");
  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::vector<int>> ran(kThreads);  // touched by the main thread only
  int offMain = 0;
  std::atomic<int> producersDone{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        MainThreadDispatcher::Enqueue([&, t, i] {
          if (std::this_thread::get_id() != mainThread) ++offMain;
          ran[t].push_back(i);
        });
      }
      producersDone.fetch_add(1);
    });
  }
  // Frames run while the producers still enqueue.
  int frames = 0;
  while (producersDone.load() < kThreads || !MainThreadDispatcher::Queue().IsEmpty()) {
    StepFrames(1);
    ++frames;
    ASSERT_LT(frames, 100000);
  }
  for (std::thread& p : producers) p.join();
  StepFrames(1);
  EXPECT_EQ(offMain, 0);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(ran[t].size(), static_cast<std::size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(ran[t][i], i) << "thread " << t;
  }
}

TEST_F(MainThreadDispatcherTest, OneDispatcherLivesAndActionsWaitForIt) {
  int runs = 0;
  MainThreadDispatcher::Enqueue([&] { ++runs; });
  StepFrames(2);
  EXPECT_EQ(runs, 0) << "no dispatcher yet: the action waits";

  Ref<MainThreadDispatcher> first = Spawn("First");
  Ref<MainThreadDispatcher> second = Spawn("Second");
  EXPECT_EQ(MainThreadDispatcher::Instance(), first);
  StepFrames(1);
  EXPECT_FALSE(second) << "the second destroyed its own object";
  EXPECT_EQ(runs, 1);
  MainThreadDispatcher::Enqueue([&] { ++runs; });
  StepFrames(1);
  EXPECT_EQ(runs, 2) << "once per action, through the first";

  Object::Destroy(first->gameObject());
  StepFrames(1);
  EXPECT_FALSE(MainThreadDispatcher::Instance());
  Ref<MainThreadDispatcher> third = Spawn("Third");
  EXPECT_EQ(MainThreadDispatcher::Instance(), third) << "a later one takes over";
}

TEST_F(MainThreadDispatcherTest, ActionsQueuedWhileDrainingRunTheSameFrameAndAThrowEndsTheDrain) {
  Spawn("Dispatcher");
  std::vector<int> order;
  MainThreadDispatcher::Enqueue([&] {
    order.push_back(1);
    MainThreadDispatcher::Enqueue([&] { order.push_back(2); });
  });
  StepFrames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));

  MainThreadDispatcher::Enqueue([&] { order.push_back(3); });
  MainThreadDispatcher::Enqueue([] { throw std::runtime_error("action failed"); });
  MainThreadDispatcher::Enqueue([&] { order.push_back(4); });
  StepFrames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(logs().Contains(LogType::Exception, "action failed"));
  StepFrames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4})) << "the rest runs next frame";
}

}  // namespace
}  // namespace frontend
