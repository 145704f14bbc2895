#pragma once

// The fixed pool of worker threads under the background dispatch queues: the serial queues and
// the concurrent global queue all run their work here. Tasks run in submission order as
// workers free up; an exception that escapes a task is logged and dropped.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::phone {

class ThreadPool {
 public:
  static constexpr int kSharedThreads = 8;
  // The pool of the dispatch queues, started on first use and never stopped.
  static ThreadPool& Shared();

  explicit ThreadPool(int threads);
  ~ThreadPool();
  ThreadPool(const ThreadPool&) = delete;
  ThreadPool& operator=(const ThreadPool&) = delete;

  void Submit(std::function<void()> task);
  // No task waits and none runs.
  bool IsIdle() const;
  // Waits up to `realSeconds` for the pool to become idle; whether it did.
  bool WaitIdle(double realSeconds) const;

 private:
  void Work();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  mutable std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  std::size_t running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace platform::phone
