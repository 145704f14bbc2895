#pragma once

// The main thread's loop: the main queue's work, timers and delayed work of every queue, in
// the order they fall due (first in, first out on ties). The game calls `Pump()` once per
// engine frame; tests drive it with `Pump`, `AdvanceClock` (virtual clock) or `RunUntil`.
//
//   DispatchQueue::Main().After(1.5, [&] { done = true; });
//   MainRunLoop::Shared().AdvanceClock(1.4);   // done is still false
//   MainRunLoop::Shared().AdvanceClock(0.1);   // now it is true
//
// The main thread is the thread that first uses the loop (or the one bound later). Posting is
// thread-safe; pumping and advancing belong to the main thread.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <utility>

namespace platform::phone {

class MainRunLoop {
 public:
  static MainRunLoop& Shared();

  // Runs the work that is ready: the main items queued before the call and the delayed items
  // now due, at most `max` of them. Returns how many ran.
  std::size_t Pump(std::size_t max = std::numeric_limits<std::size_t>::max());
  // Virtual clock only: moves time forward by `seconds`, stopping at each due item to run it
  // (and what it posts) at its own time. Throws std::logic_error under the system clock or off
  // the main thread.
  void AdvanceClock(double seconds);
  // Pumps until `done` holds or `realTimeout` seconds of real time pass, sleeping while nothing
  // is ready. Virtual time stands still. Whether `done` held.
  bool RunUntil(const std::function<bool()>& done, double realTimeout = 5);
  // Pumps until no main item is ready, no background work waits or runs and no URL task is in
  // flight. Whether it got there within `realTimeout`.
  bool Quiesce(double realTimeout = 5);

  // Thread-safe.
  void Post(std::function<void()> fn);
  // Runs `fn` on the main thread at the monotonic time `dueNanos`; returns an id for Cancel.
  uint64_t PostAt(int64_t dueNanos, std::function<void()> fn);
  void Cancel(uint64_t id);

  bool IsMainThread() const;
  void BindMainThreadForTesting();
  std::size_t PendingCount() const;
  // Drops all pending work.
  void ResetForTesting();

 private:
  MainRunLoop();
  void PromoteDueLocked(int64_t now);
  void CheckMain(const char* what) const;

  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> ready_;
  std::map<std::pair<int64_t, uint64_t>, std::function<void()>> timed_;
  std::unordered_map<uint64_t, int64_t> dueOf_;
  uint64_t nextId_ = 1;
  std::thread::id mainThread_;
};

}  // namespace platform::phone
