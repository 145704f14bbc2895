#include "frontend/core/wait_timer_updater.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/core/debug.h"
#include "platform/engine/core/time.h"

namespace frontend {

void WaitTimerUpdater::Install() {
  WaitTimer::SetDefaultScheduler([]() -> WaitTimerScheduler* {
    const platform::engine::Ref<WaitTimerUpdater> updater = WaitTimerUpdater::Instance();
    return updater ? updater.get() : nullptr;
  });
}

void WaitTimerUpdater::Register(std::shared_ptr<WaitTimer> timer) {
  // A timer is ticked once per frame, however often it registers.
  if (std::find(timers_.begin(), timers_.end(), timer) != timers_.end()) return;
  timers_.push_back(std::move(timer));
}

void WaitTimerUpdater::Update() {
  // Timers registered during this pass are first ticked in the next frame.
  const std::vector<std::shared_ptr<WaitTimer>> timers = timers_;
  const float delta = platform::engine::Time::unscaledDeltaTime();
  for (const std::shared_ptr<WaitTimer>& timer : timers) {
    try {
      timer->Tick(delta);
    } catch (...) {
      // A continuation's fault stops no other timer.
      platform::engine::Debug::LogException(std::current_exception());
    }
    if (timer->IdleTime() >= kIdleLimitSeconds) toRemove_.push_back(timer);
  }
  for (const std::shared_ptr<WaitTimer>& timer : toRemove_) {
    timers_.erase(std::remove(timers_.begin(), timers_.end(), timer), timers_.end());
    timer->OnDropped();
  }
  toRemove_.clear();
}

void WaitTimerUpdater::OnDestroy() {
  for (const std::shared_ptr<WaitTimer>& timer : timers_) timer->OnDropped();
  timers_.clear();
}

}  // namespace frontend
