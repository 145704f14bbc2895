#include "platform/phone/timer.h"

#include <algorithm>

#include "platform/phone/clock.h"
#include "platform/phone/main_run_loop.h"

namespace platform::phone {

Timer::Timer(double seconds, bool repeats, Callback fn, Value userInfo)
    : interval_(seconds),
      // A repeating timer of no interval would fire forever at one instant.
      intervalNanos_(std::max<int64_t>(SecondsToNanos(seconds), repeats ? 100'000 : 0)),
      repeats_(repeats),
      fn_(std::move(fn)),
      userInfo_(std::move(userInfo)) {}

std::shared_ptr<Timer> Timer::Schedule(double seconds, bool repeats, Callback fn, Value userInfo) {
  auto timer = std::make_shared<Timer>(seconds, repeats, std::move(fn), std::move(userInfo));
  timer->startNanos_ = CurrentClock().MonotonicNanos();
  timer->Arm(timer->startNanos_ + timer->intervalNanos_);
  return timer;
}

void Timer::Arm(int64_t due) {
  std::lock_guard lock(mutex_);
  if (!valid_) return;
  pendingId_ = MainRunLoop::Shared().PostAt(due, [self = shared_from_this()] { self->OnDue(); });
}

void Timer::Invalidate() {
  if (!valid_.exchange(false)) return;
  uint64_t id;
  {
    std::lock_guard lock(mutex_);
    id = pendingId_;
    pendingId_ = 0;
  }
  if (id != 0) MainRunLoop::Shared().Cancel(id);
}

void Timer::Fire() {
  if (!valid_) return;
  if (fn_) fn_(*this);
  if (!repeats_) Invalidate();
}

void Timer::OnDue() {
  {
    std::lock_guard lock(mutex_);
    pendingId_ = 0;
  }
  if (!valid_) return;
  // Keeps this timer alive while its callback runs, even if the callback drops the last handle.
  auto self = shared_from_this();
  if (fn_) fn_(*this);
  if (!repeats_) {
    Invalidate();
    return;
  }
  ++firings_;
  const int64_t now = CurrentClock().MonotonicNanos();
  int64_t due = startNanos_ + static_cast<int64_t>(firings_ + 1) * intervalNanos_;
  if (due <= now && !CurrentClock().IsVirtual()) {
    // Skip what the loop missed while it was held up.
    const uint64_t behind = static_cast<uint64_t>((now - startNanos_) / intervalNanos_);
    firings_ = behind;
    due = startNanos_ + static_cast<int64_t>(behind + 1) * intervalNanos_;
  }
  Arm(due);
}

}  // namespace platform::phone
