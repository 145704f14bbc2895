#include "platform/phone/semaphore.h"

#include <spdlog/spdlog.h>

#include <chrono>

#include "base/logging.h"
#include "platform/phone/main_run_loop.h"

namespace platform::phone {

void Semaphore::Signal() {
  // Notified under the lock: a waiter that wakes may destroy the semaphore as soon as it has the
  // count, so the signalling thread must be done with the condition variable by then.
  std::lock_guard lock(mutex_);
  ++count_;
  cv_.notify_one();
}

bool Semaphore::Wait(std::optional<double> realSeconds) {
  const bool onMain = MainRunLoop::Shared().IsMainThread();
  const auto start = std::chrono::steady_clock::now();
  bool got;
  {
    std::unique_lock lock(mutex_);
    const auto ready = [this] { return count_ > 0; };
    if (realSeconds) {
      got = cv_.wait_for(lock, std::chrono::duration<double>(*realSeconds), ready);
    } else {
      cv_.wait(lock, ready);
      got = true;
    }
    if (got) --count_;
  }
  if (onMain) {
    const double waited =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    base::GetLogger("Semaphore")->debug("the main thread waited {:.3f} s on a semaphore", waited);
  }
  return got;
}

}  // namespace platform::phone
