/*
 * Runs submitted closures on a fixed set of threads sharing one queue. One mutex guards the queue,
 * the running count and the stop flag; one condition wakes workers and another wakes those waiting
 * for idleness.
 */
#include "platform/phone/thread_pool.h"

#include <pthread.h>
#include <spdlog/spdlog.h>

#include <chrono>
#include <exception>
#include <string>

#include "base/logging.h"

namespace platform::phone {

ThreadPool& ThreadPool::Shared() {
  // Never deleted, so no destructor joins the workers at exit.
  static ThreadPool* pool = new ThreadPool(kSharedThreads);
  return *pool;
}

ThreadPool::ThreadPool(int threads) {
  for (int i = 0; i < threads; ++i) {
    threads_.emplace_back([this, i] {
      const std::string name = "phone-pool-" + std::to_string(i);
      pthread_setname_np(pthread_self(), name.c_str());
      Work();
    });
  }
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void ThreadPool::Submit(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

bool ThreadPool::IsIdle() const {
  std::lock_guard lock(mutex_);
  return tasks_.empty() && running_ == 0;
}

bool ThreadPool::WaitIdle(double realSeconds) const {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, std::chrono::duration<double>(realSeconds),
                        [this] { return tasks_.empty() && running_ == 0; });
}

void ThreadPool::Work() {
  while (true) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
      // Reached with an empty queue only when stopping, so tasks already queued still run before
      // the destructor's joins return.
      if (tasks_.empty()) return;
      task = std::move(tasks_.front());
      tasks_.pop_front();
      // Counted under the same lock as the pop; otherwise the pool could look idle between the
      // two.
      ++running_;
    }
    try {
      task();
    } catch (const std::exception& e) {
      base::GetLogger("ThreadPool")->error("a background task threw: {}", e.what());
    } catch (...) {
      base::GetLogger("ThreadPool")->error("a background task threw");
    }
    // Destroys the captures outside the lock and before the task counts as finished.
    task = nullptr;
    {
      std::lock_guard lock(mutex_);
      --running_;
      if (tasks_.empty() && running_ == 0) idle_.notify_all();
    }
  }
}

}  // namespace platform::phone
