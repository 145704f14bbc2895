#pragma once

// A counting semaphore for handing results between threads. A wait on the main thread blocks
// the whole loop, so it is logged with the time it took.
//
//   Semaphore done;
//   DispatchQueue::Global().Async([&] { Work(); done.Signal(); });
//   done.Wait(5.0);   // real seconds; nothing waits forever

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace platform::phone {

class Semaphore {
 public:
  explicit Semaphore(int64_t initial = 0) : count_(initial) {}

  void Signal();
  // Waits for a signal, at most `realSeconds` of real time when given; whether it got one.
  bool Wait(std::optional<double> realSeconds = std::nullopt);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  int64_t count_;
};

}  // namespace platform::phone
