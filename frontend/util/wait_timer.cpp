/*
 * Keeps a list of waits, each a condition paired with a promise, and settles them as outside ticks
 * advance the timer's own clock. Every kind of wait is turned into WaitUntilTrue, which records
 * the current time and tick as the start, and Tick measures from there. Continuations may add,
 * cancel or tick while the list is being walked, so entries are only marked during a walk and
 * unlinked after the outermost one.
 */
#include "frontend/util/wait_timer.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

namespace frontend {

namespace {

WaitTimer::SchedulerProvider& DefaultScheduler() {
  // Built on first use, so start-up code can set it whatever the order of static initialisation;
  // it is empty until then.
  static WaitTimer::SchedulerProvider provider;
  return provider;
}

}  // namespace

void WaitTimer::SetDefaultScheduler(SchedulerProvider provider) {
  DefaultScheduler() = std::move(provider);
}

std::shared_ptr<WaitTimer> WaitTimer::Create() {
  // The constructor is private, which rules out std::make_shared. The shared_ptr must exist before
  // Register, which calls shared_from_this.
  std::shared_ptr<WaitTimer> timer(new WaitTimer(nullptr));
  if (!timer->Register()) {
    throw std::logic_error("WaitTimer: no scheduler ticks wait timers (none is installed)");
  }
  return timer;
}

std::shared_ptr<WaitTimer> WaitTimer::Create(WaitTimerScheduler& scheduler) {
  std::shared_ptr<WaitTimer> timer(new WaitTimer(&scheduler));
  timer->Register();
  return timer;
}

bool WaitTimer::Register() {
  WaitTimerScheduler* scheduler = scheduler_;
  if (scheduler == nullptr && DefaultScheduler()) scheduler = DefaultScheduler()();
  if (scheduler == nullptr) return false;
  scheduler->Register(shared_from_this());
  registered_ = true;
  return true;
}

Promise<> WaitTimer::WaitSeconds(float seconds) {
  return WaitUntilTrue([seconds](const WaitTiming& timing) { return seconds <= timing.Elapsed; });
}

Promise<> WaitTimer::WaitWhileTrue(WaitCondition condition) {
  return WaitUntilTrue(
      [condition = std::move(condition)](const WaitTiming& timing) { return !condition(timing); });
}

Promise<> WaitTimer::WaitUntilTrue(WaitCondition condition) {
  Promise<> promise;
  if (!registered_ && !Register()) {
    // Nothing would ever tick this wait.
    promise.Reject(std::logic_error("WaitTimer: the timer was dropped and no scheduler remains"));
    return promise;
  }
  // The start is the time of the latest tick, not of the call: after a tick to 5.0, a tick of 0.5
  // gives Elapsed 0.5 however late in between the wait was added.
  waits_.push_back(
      TimerWait{std::move(condition), currentTime_, promise, WaitTiming{}, currentTick_, false});
  ++pendingWaits_;
  return promise;
}

void WaitTimer::Remove(std::list<TimerWait>::iterator wait) {
  wait->removed = true;
  --pendingWaits_;
  if (visitDepth_ == 0) waits_.erase(wait);
}

bool WaitTimer::CancelWait(const Promise<>& promise) {
  if (!promise) return false;
  const int32_t id = promise.Id();
  for (auto it = waits_.begin(); it != waits_.end(); ++it) {
    if (it->removed || it->promise.Id() != id) continue;
    // Copied first, because Remove may erase the entry that holds it. Rejecting comes last, since
    // its continuations may change the list.
    const Promise<> cancelled = it->promise;
    Remove(it);
    if (cancelled.Status() == PromiseStatus::Pending) {
      cancelled.Reject(WaitCancelledException("The wait was cancelled before it was over"));
    }
    return true;
  }
  return false;
}

void WaitTimer::Tick(float delta) {
  // A continuation may let go of the last outside reference; this one keeps the timer alive until
  // the visit ends.
  const std::shared_ptr<WaitTimer> keep = shared_from_this();
  currentTime_ += delta;
  currentTick_ += 1;
  idleTime_ = pendingWaits_ > 0 ? 0.0f : idleTime_ + delta;
  std::exception_ptr failure;
  ++visitDepth_;
  // Waits appended by continuations during this visit are reached by it; erasing is left
  // until the visit is over, so that the iterator stays valid whatever a continuation does.
  for (auto it = waits_.begin(); it != waits_.end(); ++it) {
    if (it->removed) continue;
    WaitTiming& timing = it->timing;
    const float previous = timing.Elapsed;
    timing.Elapsed = currentTime_ - it->startTime;
    timing.Delta = timing.Elapsed - previous;
    timing.ElapsedTicks = currentTick_ - it->startTick;
    bool done = false;
    std::exception_ptr error;
    try {
      // An empty condition throws std::bad_function_call here and so rejects its wait like any
      // other throw.
      done = it->condition(timing);
    } catch (...) {
      error = std::current_exception();
    }
    if (!done && !error) continue;
    const Promise<> promise = it->promise;
    // Taken off before it is settled, so that a continuation no longer finds it through
    // PendingWaits or CancelWait.
    Remove(it);
    // A caller may have settled the promise of its wait itself.
    if (promise.Status() != PromiseStatus::Pending) continue;
    try {
      if (error) {
        promise.Reject(error);
      } else {
        promise.Resolve();
      }
    } catch (...) {
      // A continuation's misuse (rejecting a promise that settled): the other waits go on.
      if (!failure) failure = std::current_exception();
    }
  }
  if (--visitDepth_ == 0) waits_.remove_if([](const TimerWait& wait) { return wait.removed; });
  // Only the first failure is passed on, after the waits have been visited and the marked ones
  // unlinked.
  if (failure) std::rethrow_exception(failure);
}

}  // namespace frontend
