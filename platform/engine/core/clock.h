#pragma once

// The one source of real time the engine reads: RunRealTime asks the clock for the time and sleeps
// through it. Tests never use it; they call Engine::Step with the delta they want.

#include <chrono>
#include <thread>

namespace platform::engine {

class IClock {
 public:
  virtual ~IClock() = default;
  // Seconds since some fixed start.
  virtual double Now() = 0;
  virtual void SleepUntil(double seconds) = 0;
};

class SteadyClock final : public IClock {
 public:
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  void SleepUntil(double seconds) override {
    std::this_thread::sleep_until(start_ + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                               std::chrono::duration<double>(seconds)));
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A clock that moves only when told to; SleepUntil moves it there.
class ManualClock final : public IClock {
 public:
  double Now() override { return now_; }
  void SleepUntil(double seconds) override {
    if (seconds > now_) now_ = seconds;
  }
  void Advance(double seconds) { now_ += seconds; }

 private:
  double now_ = 0.0;
};

}  // namespace platform::engine
