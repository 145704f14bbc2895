/*
 * Runs queued and delayed work on one main thread. Post fills ready_, while PostAt fills timed_,
 * ordered by due time and then id, with dueOf_ leading from an id back to its entry. Pump moves
 * due entries to the end of ready_ and runs them from the front; AdvanceClock instead takes them
 * straight from timed_, setting the virtual clock to each due time. mutex_ guards the queues and
 * is released before any work item is called, so that work may post, cancel or pump again.
 */
#include "platform/phone/main_run_loop.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

#include "platform/phone/clock.h"
#include "platform/phone/thread_pool.h"
#include "platform/phone/url_session.h"

namespace platform::phone {

MainRunLoop& MainRunLoop::Shared() {
  // The loop is never destroyed, so a thread still posting during process exit finds it alive. The
  // thread that makes this first call becomes the main thread.
  static MainRunLoop* loop = new MainRunLoop();
  return *loop;
}

MainRunLoop::MainRunLoop() : mainThread_(std::this_thread::get_id()) {}

bool MainRunLoop::IsMainThread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == mainThread_;
}

void MainRunLoop::BindMainThreadForTesting() {
  std::lock_guard lock(mutex_);
  mainThread_ = std::this_thread::get_id();
}

void MainRunLoop::CheckMain(const char* what) const {
  if (!IsMainThread()) throw std::logic_error(std::string(what) + " called off the main thread");
}

void MainRunLoop::Post(std::function<void()> fn) {
  {
    std::lock_guard lock(mutex_);
    ready_.push_back(std::move(fn));
  }
  posted_.notify_all();
}

uint64_t MainRunLoop::PostAt(int64_t dueNanos, std::function<void()> fn) {
  uint64_t id;
  {
    std::lock_guard lock(mutex_);
    id = nextId_++;
    timed_.emplace(std::make_pair(dueNanos, id), std::move(fn));
    dueOf_.emplace(id, dueNanos);
  }
  posted_.notify_all();
  return id;
}

void MainRunLoop::Cancel(uint64_t id) {
  std::function<void()> dropped;  // destroyed outside the lock
  std::lock_guard lock(mutex_);
  auto it = dueOf_.find(id);
  // An item already promoted to ready_ has lost its entry in dueOf_, so cancelling it does nothing
  // and it still runs.
  if (it == dueOf_.end()) return;
  auto node = timed_.find({it->second, id});
  if (node != timed_.end()) {
    dropped = std::move(node->second);
    timed_.erase(node);
  }
  dueOf_.erase(it);
}

void MainRunLoop::PromoteDueLocked(int64_t now) {
  while (!timed_.empty() && timed_.begin()->first.first <= now) {
    auto node = timed_.begin();
    dueOf_.erase(node->first.second);
    ready_.push_back(std::move(node->second));
    timed_.erase(node);
  }
}

std::size_t MainRunLoop::Pump(std::size_t max) {
  CheckMain("MainRunLoop::Pump");
  std::size_t count;
  {
    std::lock_guard lock(mutex_);
    PromoteDueLocked(CurrentClock().MonotonicNanos());
    // The count is fixed before anything runs: if three items are ready and the first posts a
    // fourth, the fourth waits for the next call.
    count = std::min(ready_.size(), max);
  }
  std::size_t ran = 0;
  for (; ran < count; ++ran) {
    std::function<void()> fn;
    {
      std::lock_guard lock(mutex_);
      // An item may itself pump or reset the loop, leaving fewer items than were counted.
      if (ready_.empty()) break;
      fn = std::move(ready_.front());
      ready_.pop_front();
    }
    fn();
  }
  return ran;
}

void MainRunLoop::AdvanceClock(double seconds) {
  CheckMain("MainRunLoop::AdvanceClock");
  VirtualClock* clock = CurrentVirtualClock();
  if (!clock) throw std::logic_error("AdvanceClock needs the virtual clock");
  const int64_t target = clock->MonotonicNanos() + SecondsToNanos(seconds);
  // Runs what is ready at the current instant, including what that work posts, before time
  // moves on. Bounded, so work that re-posts itself forever cannot hang the test.
  const auto settle = [this] {
    for (int round = 0; round < 100'000 && Pump() > 0; ++round) {
    }
  };
  settle();
  while (true) {
    std::function<void()> fn;
    {
      std::lock_guard lock(mutex_);
      // The earliest entry is looked up afresh each time, so with a target of 2 s, work due at 1 s
      // that schedules more for 1.5 s has both run, each at its own time.
      if (timed_.empty() || timed_.begin()->first.first > target) break;
      auto node = timed_.begin();
      clock->AdvanceTo(node->first.first);
      dueOf_.erase(node->first.second);
      fn = std::move(node->second);
      timed_.erase(node);
    }
    fn();
    settle();
  }
  clock->AdvanceTo(target);
  settle();
}

bool MainRunLoop::RunUntil(const std::function<bool()>& done, double realTimeout) {
  CheckMain("MainRunLoop::RunUntil");
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(realTimeout));
  while (true) {
    Pump();
    // The check follows a pump, so even a zero timeout runs ready work once.
    if (done()) return true;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    std::unique_lock lock(mutex_);
    // The predicate does not see delayed items falling due, nor a change in what done() reads.
    // Waking after at most 5 ms lets the next round notice both.
    posted_.wait_for(
        lock,
        std::min<std::chrono::steady_clock::duration>(deadline - now, std::chrono::milliseconds(5)),
        [this] { return !ready_.empty(); });
  }
}

bool MainRunLoop::Quiesce(double realTimeout) {
  CheckMain("MainRunLoop::Quiesce");
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                            std::chrono::duration<double>(realTimeout));
  while (true) {
    Pump();
    const bool poolIdle = ThreadPool::Shared().WaitIdle(0.005);
    {
      std::lock_guard lock(mutex_);
      PromoteDueLocked(CurrentClock().MonotonicNanos());
      // The pool may have taken new work since WaitIdle returned, so it is asked again under the
      // lock. Delayed items not yet due do not hold this back.
      if (poolIdle && ready_.empty() && ThreadPool::Shared().IsIdle() &&
          UrlSession::TasksInFlight() == 0) {
        return true;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline) return false;
  }
}

std::size_t MainRunLoop::PendingCount() const {
  std::lock_guard lock(mutex_);
  return ready_.size() + timed_.size();
}

void MainRunLoop::ResetForTesting() {
  // The dropped functions are destroyed after the lock is released, since a destructor among them
  // that posts or cancels would otherwise deadlock.
  std::deque<std::function<void()>> ready;
  std::map<std::pair<int64_t, uint64_t>, std::function<void()>> timed;
  {
    std::lock_guard lock(mutex_);
    ready.swap(ready_);
    timed.swap(timed_);
    dueOf_.clear();
  }
}

}  // namespace platform::phone
