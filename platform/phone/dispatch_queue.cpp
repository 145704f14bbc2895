/*
 * Runs queued work on the main run loop or the shared thread pool, depending on the queue's kind.
 * A serial queue keeps its own list of items and has at most one Drain in the pool, which is what
 * keeps them in order. A thread-local pointer records whose work a thread is running, which
 * Current reports and Sync uses to refuse waiting on itself. Detached threads stand apart from the
 * queues, in a list of their own, until they are joined.
 */
#include "platform/phone/dispatch_queue.h"

#include <pthread.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <deque>
#include <exception>
#include <future>
#include <iterator>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "base/logging.h"
#include "platform/phone/clock.h"
#include "platform/phone/main_run_loop.h"
#include "platform/phone/thread_pool.h"

namespace platform::phone {
namespace {

thread_local DispatchQueue* t_current = nullptr;

// Restores the earlier queue instead of clearing it, so that a global Sync inside a serial queue's
// item returns to the serial queue.
struct CurrentScope {
  DispatchQueue* saved;
  explicit CurrentScope(DispatchQueue* q) : saved(t_current) { t_current = q; }
  ~CurrentScope() { t_current = saved; }
};

struct DetachedThread {
  std::thread thread;
  // Shared by the thread and its list entry, so entries can be moved about while the thread still
  // holds the flag.
  std::shared_ptr<std::atomic<bool>> finished;
};

struct DetachedThreads {
  std::mutex mutex;
  std::vector<DetachedThread> threads;
};

// Allocated once and never deleted, so the list can still be used while static objects are being
// destroyed at exit.
DetachedThreads& Detached() {
  static DetachedThreads* d = new DetachedThreads();
  return *d;
}

}  // namespace

struct DispatchQueue::SerialState {
  std::mutex mutex;
  std::deque<std::function<void()>> items;
  // True from the moment a Drain is submitted until it finds the list empty; changed only under
  // `mutex`.
  bool draining = false;
};

DispatchQueue::DispatchQueue(Kind kind, std::string label) : kind_(kind), label_(std::move(label)) {
  if (kind_ == Kind::Serial) serial_ = std::make_unique<SerialState>();
}

DispatchQueue::~DispatchQueue() = default;

DispatchQueue& DispatchQueue::Main() {
  static DispatchQueue* q = new DispatchQueue(Kind::Main, "main");
  return *q;
}

DispatchQueue& DispatchQueue::Global() {
  static DispatchQueue* q = new DispatchQueue(Kind::Global, "global");
  return *q;
}

std::shared_ptr<DispatchQueue> DispatchQueue::Serial(std::string label) {
  return std::make_shared<DispatchQueue>(Kind::Serial, std::move(label));
}

DispatchQueue* DispatchQueue::Current() {
  // Checked before the main thread test, so work run by a global Sync on the main thread reports
  // the global queue.
  if (t_current) return t_current;
  if (MainRunLoop::Shared().IsMainThread()) return &Main();
  return nullptr;
}

bool DispatchQueue::IsMainThread() { return MainRunLoop::Shared().IsMainThread(); }

void DispatchQueue::Async(std::function<void()> fn) {
  switch (kind_) {
    case Kind::Main:
      MainRunLoop::Shared().Post(std::move(fn));
      return;
    case Kind::Global:
      ThreadPool::Shared().Submit([this, fn = std::move(fn)] {
        CurrentScope scope(this);
        fn();
      });
      return;
    case Kind::Serial: {
      bool start = false;
      {
        std::lock_guard lock(serial_->mutex);
        serial_->items.push_back(std::move(fn));
        // The push and the flag change share one lock, so three quick calls submit a single Drain
        // that runs all three items.
        if (!serial_->draining) {
          serial_->draining = true;
          start = true;
        }
      }
      // The captured pointer keeps the queue alive until its items have run, even if its owner
      // lets go. It requires a queue owned by a shared_ptr, as Serial makes it.
      if (start) ThreadPool::Shared().Submit([self = shared_from_this()] { self->Drain(); });
      return;
    }
  }
}

void DispatchQueue::Drain() {
  CurrentScope scope(this);
  while (true) {
    std::function<void()> fn;
    {
      std::lock_guard lock(serial_->mutex);
      if (serial_->items.empty()) {
        // Cleared under the same lock that saw the list empty. Were it cleared later, an Async in
        // between would see a Drain still at work and its item would be left waiting.
        serial_->draining = false;
        return;
      }
      fn = std::move(serial_->items.front());
      serial_->items.pop_front();
    }
    // Work runs without the lock, so it may queue more onto this same queue. An exception is
    // logged and the loop goes on; if it escaped, `draining` would stay true and later items would
    // never start.
    try {
      fn();
    } catch (const std::exception& e) {
      base::GetLogger("DispatchQueue")->error("work on queue {} threw: {}", label_, e.what());
    } catch (...) {
      base::GetLogger("DispatchQueue")->error("work on queue {} threw", label_);
    }
  }
}

void DispatchQueue::After(double seconds, std::function<void()> fn) {
  const int64_t due = CurrentClock().MonotonicNanos() + SecondsToNanos(seconds);
  if (kind_ == Kind::Main) {
    MainRunLoop::Shared().PostAt(due, std::move(fn));
    return;
  }
  std::weak_ptr<DispatchQueue> weak;
  // Waiting work does not keep a serial queue alive: if the queue is gone when the time comes, the
  // work is dropped. The global queue is never deleted, so the plain `this` is enough for it.
  if (kind_ == Kind::Serial) weak = weak_from_this();
  MainRunLoop::Shared().PostAt(due, [this, kind = kind_, weak, fn = std::move(fn)]() mutable {
    if (kind == Kind::Global) {
      Async(std::move(fn));
    } else if (auto q = weak.lock()) {
      q->Async(std::move(fn));
    }
  });
}

void DispatchQueue::Sync(const std::function<void()>& fn) {
  if (kind_ == Kind::Global) {
    CurrentScope scope(this);
    fn();
    return;
  }
  if (kind_ == Kind::Main && IsMainThread()) {
    fn();
    return;
  }
  if (Current() == this) {
    throw std::logic_error("Sync onto queue " + label_ + " from its own work would wait forever");
  }
  std::promise<void> finished;
  auto future = finished.get_future();
  // Capturing by reference works because this call blocks until the work has finished. An
  // exception goes through the promise to the waiting caller, so Drain does not log it.
  Async([&fn, &finished] {
    try {
      fn();
      finished.set_value();
    } catch (...) {
      finished.set_exception(std::current_exception());
    }
  });
  future.get();
}

void DispatchQueue::DetachThread(std::string name, std::function<void()> fn) {
  auto& d = Detached();
  // Threads that have ended are joined here, so that a long run that starts many (a log's
  // retries each get one) does not keep every ended thread until the exit.
  std::vector<DetachedThread> ended;
  {
    std::lock_guard lock(d.mutex);
    // Moves the running threads to the front; the ended ones behind `keep` are taken out and
    // joined only after the lock is released.
    auto keep = std::partition(d.threads.begin(), d.threads.end(),
                               [](const DetachedThread& t) { return !t.finished->load(); });
    std::move(keep, d.threads.end(), std::back_inserter(ended));
    d.threads.erase(keep, d.threads.end());
    auto finished = std::make_shared<std::atomic<bool>>(false);
    d.threads.push_back(
        {std::thread([name = std::move(name), fn = std::move(fn), finished] {
           // Linux limits a thread name to 15 characters and a terminator, and refuses a longer
           // one instead of cutting it.
           pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
           try {
             fn();
           } catch (const std::exception& e) {
             base::GetLogger("DispatchQueue")->error("thread {} threw: {}", name, e.what());
           }
           finished->store(true);
         }),
         finished});
  }
  for (auto& t : ended) {
    if (t.thread.joinable()) t.thread.join();
  }
}

std::size_t DispatchQueue::DetachedThreadCountForTesting() {
  auto& d = Detached();
  std::lock_guard lock(d.mutex);
  return d.threads.size();
}

void DispatchQueue::JoinDetachedThreads() {
  std::vector<DetachedThread> threads;
  {
    auto& d = Detached();
    std::lock_guard lock(d.mutex);
    // Takes the list and joins without the lock, so a thread that is still running can itself call
    // DetachThread. What it starts goes into the emptied list and waits for a later join.
    threads.swap(d.threads);
  }
  for (auto& t : threads) {
    if (t.thread.joinable()) t.thread.join();
  }
}

}  // namespace platform::phone
