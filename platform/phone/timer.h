#pragma once

// Timers on the main run loop, whichever thread schedules them. A repeating timer falls due at
// start + k × interval: under the virtual clock every one of those fires as `AdvanceClock`
// passes it; under the system clock a loop that was held up fires once and skips the missed
// ones. The run loop keeps a scheduled timer alive until it is invalidated or, for a one-shot
// timer, has fired.
//
//   auto t = Timer::Schedule(1.0, true, [](Timer&) { Tick(); });
//   ...
//   t->Invalidate();   // idempotent, from any thread

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/phone/types.h"

namespace platform::phone {

class Timer : public std::enable_shared_from_this<Timer> {
 public:
  using Callback = std::function<void(Timer&)>;

  static std::shared_ptr<Timer> Schedule(double seconds, bool repeats, Callback fn,
                                         Value userInfo = nullptr);

  void Invalidate();
  bool IsValid() const { return valid_.load(); }
  // Runs the callback now (main thread); a one-shot timer is then invalid. The schedule of a
  // repeating timer stays as it was.
  void Fire();
  const Value& UserInfo() const { return userInfo_; }
  double Interval() const { return interval_; }

  Timer(double seconds, bool repeats, Callback fn, Value userInfo);

 private:
  void Arm(int64_t due);
  void OnDue();

  const double interval_;
  const int64_t intervalNanos_;
  const bool repeats_;
  Callback fn_;
  const Value userInfo_;
  std::atomic<bool> valid_{true};
  int64_t startNanos_ = 0;
  uint64_t firings_ = 0;
  std::mutex mutex_;
  uint64_t pendingId_ = 0;
};

}  // namespace platform::phone
