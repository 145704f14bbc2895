#pragma once

// Waiting as promises: a promise that resolves after a number of seconds, or once a condition
// over the elapsed time holds, or once one stops holding.
//
// A timer reads no clock. It is ticked from outside, once per frame, with the frame's real
// (unscaled) duration, by the scheduler it registered with when it was made: in the game that
// is the front end's per-frame `WaitTimerUpdater` (frontend/core), which drops a timer once it
// has had nothing to wait for during 30 seconds. Conditions are evaluated only in ticks, never
// when a wait is added. Callers make a new timer for each wait:
//
//   WaitTimer::Create()->WaitSeconds(3.0f).Then([this] { Retry(); });
//
// Tests tick a timer themselves through a scheduler of their own. Main thread only.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>

#include "frontend/util/promise.h"

namespace frontend {

// What a condition is given: the time since its wait was added.
struct WaitTiming {
  // Seconds since the wait was added.
  float Elapsed = 0.0f;
  // The change of Elapsed since the previous tick that evaluated this wait.
  float Delta = 0.0f;
  // Ticks since the wait was added.
  int32_t ElapsedTicks = 0;
};

using WaitCondition = std::function<bool(const WaitTiming&)>;

// The rejection of a cancelled wait.
class WaitCancelledException : public std::runtime_error {
 public:
  WaitCancelledException() : std::runtime_error("The wait was cancelled") {}
  explicit WaitCancelledException(const std::string& message) : std::runtime_error(message) {}
};

class WaitTimer;

// What ticks timers: it keeps each registered timer and calls its Tick once per frame until it
// lets the timer go, which it reports with WaitTimer::OnDropped.
class WaitTimerScheduler {
 public:
  virtual ~WaitTimerScheduler() = default;
  virtual void Register(std::shared_ptr<WaitTimer> timer) = 0;
};

class WaitTimer : public std::enable_shared_from_this<WaitTimer> {
 public:
  // The scheduler new timers register with, asked for each registration (empty: none).
  using SchedulerProvider = std::function<WaitTimerScheduler*()>;

  // Sets the default scheduler (the front end's start-up installs WaitTimerUpdater).
  static void SetDefaultScheduler(SchedulerProvider provider);
  // A new timer registered with the default scheduler; std::logic_error when there is none.
  static std::shared_ptr<WaitTimer> Create();
  // A new timer registered with this scheduler, which must outlive it.
  static std::shared_ptr<WaitTimer> Create(WaitTimerScheduler& scheduler);

  WaitTimer(const WaitTimer&) = delete;
  WaitTimer& operator=(const WaitTimer&) = delete;

  // Resolves in the first tick in which at least that many seconds have passed since the
  // call (a wait of 0 seconds in the next tick).
  Promise<> WaitSeconds(float seconds);
  Promise<> WaitFor(float seconds) { return WaitSeconds(seconds); }
  // Resolves in the first tick in which the condition holds; a condition that throws rejects
  // the wait with its exception.
  Promise<> WaitUntilTrue(WaitCondition condition);
  Promise<> WaitUntil(WaitCondition condition) { return WaitUntilTrue(std::move(condition)); }
  // Resolves in the first tick in which the condition does not hold.
  Promise<> WaitWhileTrue(WaitCondition condition);
  // Rejects the wait of that promise with WaitCancelledException and drops it; false when no
  // wait holds the promise.
  bool CancelWait(const Promise<>& promise);

  // Advances the timer: adds the step to its time, then evaluates every wait in the order
  // the waits were added (waits added by the continuations of this tick included).
  void Tick(float delta);
  void Update(float delta) { Tick(delta); }

  // Seconds without any wait, summed over ticks.
  float IdleTime() const { return idleTime_; }
  void SetIdleTime(float seconds) { idleTime_ = seconds; }
  float CurrentTime() const { return currentTime_; }
  int32_t CurrentTick() const { return currentTick_; }
  // Waits not settled yet.
  std::size_t PendingWaits() const { return pendingWaits_; }

  // Called by the scheduler when it stops ticking this timer. A wait added afterwards
  // registers the timer again, so that no wait is left without ticks.
  void OnDropped() { registered_ = false; }

 private:
  struct TimerWait {
    WaitCondition condition;
    float startTime = 0.0f;
    Promise<> promise;
    WaitTiming timing;
    int32_t startTick = 0;
    bool removed = false;
  };

  explicit WaitTimer(WaitTimerScheduler* scheduler) : scheduler_(scheduler) {}
  // Registers with the timer's scheduler (the default one when it has none of its own);
  // false when there is no scheduler.
  bool Register();
  void Remove(std::list<TimerWait>::iterator wait);

  float currentTime_ = 0.0f;
  int32_t currentTick_ = 0;
  std::list<TimerWait> waits_;
  float idleTime_ = 0.0f;
  std::size_t pendingWaits_ = 0;
  // Nested ticks (a continuation ticking its own timer) leave the unlinking to the outermost.
  int32_t visitDepth_ = 0;
  WaitTimerScheduler* scheduler_;
  bool registered_ = false;
};

// The name of the front end's older code.
using PromiseTimer = WaitTimer;

}  // namespace frontend
