/*
 * Checks, against a stepped engine clock, that the updater ticks waits in real time, drops idle
 * timers, survives a failing continuation and is replaced when the engine restarts. The fixture
 * installs the updater as the default scheduler, and each test then creates its timers through the
 * ordinary factory calls.
 */
#include "frontend/core/wait_timer_updater.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "frontend/util/promise.h"
#include "frontend/util/wait_timer.h"
#include "platform/engine/core/time.h"
#include "testing/engine_fixture/engine_fixture.h"

namespace frontend {
namespace {

using platform::engine::EngineFixture;
using platform::engine::LogType;
using platform::engine::Time;

class WaitTimerUpdaterTest : public EngineFixture {
 protected:
  WaitTimerUpdaterTest() { WaitTimerUpdater::Install(); }
  // The default scheduler outlives a single test, so it is cleared here and does not stay set for
  // whatever runs next.
  ~WaitTimerUpdaterTest() override { WaitTimer::SetDefaultScheduler(nullptr); }
};

TEST_F(WaitTimerUpdaterTest, WaitsTakeTheirSecondsOfRealTimeAtEveryTimeScale) {
  for (const float scale : {0.0f, 1.0f, 3.0f}) {
    SCOPED_TRACE(scale);
    Time::SetTimeScale(scale);
    const Promise<> wait = PromiseTimer::Create()->WaitFor(3.0f);
    EXPECT_TRUE(WaitTimerUpdater::Instance());  // made by the first timer
    // Two frames short of the limit the wait must still be pending; three more frames end one past
    // it, which leaves room for rounding in the summed frame times.
    StepSeconds(3.0 - 2 * kFrame);
    EXPECT_EQ(wait.Status(), PromiseStatus::Pending);
    StepFrames(3);
    EXPECT_EQ(wait.Status(), PromiseStatus::Resolved);
  }
}

TEST_F(WaitTimerUpdaterTest, AnIdleTimerIsDroppedAfterThirtySecondsAndABusyOneNever) {
  const std::shared_ptr<WaitTimer> idle = WaitTimer::Create();
  const std::shared_ptr<WaitTimer> busy = WaitTimer::Create();
  // A predicate that never holds keeps this timer waiting, so its idle time stays at zero.
  const Promise<> forever = busy->WaitUntilTrue([](const WaitTiming&) { return false; });
  const auto updater = WaitTimerUpdater::Instance();
  ASSERT_EQ(updater->Timers().size(), 2u);
  StepSeconds(30.0 - 2 * kFrame);
  EXPECT_EQ(updater->Timers().size(), 2u);
  StepFrames(3);
  ASSERT_EQ(updater->Timers().size(), 1u);
  EXPECT_EQ(updater->Timers()[0], busy);
  EXPECT_EQ(busy->IdleTime(), 0.0f);
  StepSeconds(60.0);
  EXPECT_EQ(updater->Timers().size(), 1u);

  // A wait on the dropped timer registers it again rather than never settling.
  const Promise<> later = idle->WaitSeconds(0.5f);
  EXPECT_EQ(updater->Timers().size(), 2u);
  StepSeconds(0.5 + kFrame);
  EXPECT_EQ(later.Status(), PromiseStatus::Resolved);
}

TEST_F(WaitTimerUpdaterTest, AContinuationsFaultStopsNoOtherTimer) {
  const std::shared_ptr<WaitTimer> first = WaitTimer::Create();
  const Promise<> hijacked = first->WaitSeconds(0.0f).Then([] { throw std::runtime_error("x"); });
  // The throw in the continuation then meets a promise that is already resolved, which raises the
  // logged error while the timers are being ticked.
  hijacked.Resolve();  // the consumer settles the continuation's result itself
  const Promise<> other = WaitTimer::Create()->WaitSeconds(0.0f);
  StepFrames(2);
  EXPECT_EQ(other.Status(), PromiseStatus::Resolved);
  EXPECT_TRUE(logs().Contains(LogType::Exception, "already in state Resolved"));
}

TEST_F(WaitTimerUpdaterTest, ANewEngineGetsANewUpdaterAndOldTimersMoveToIt) {
  const std::shared_ptr<WaitTimer> timer = WaitTimer::Create();
  RestartEngine();
  WaitTimerUpdater::Install();
  // The test's own pointer kept the timer alive across the restart; this wait registers it with
  // the new updater.
  const Promise<> wait = timer->WaitSeconds(0.1f);
  StepSeconds(0.25);
  EXPECT_EQ(wait.Status(), PromiseStatus::Resolved);
}

}  // namespace
}  // namespace frontend
