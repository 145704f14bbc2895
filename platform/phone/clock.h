#pragma once

// The one source of time of the layer: wall time for dates and time stamps, monotonic time for
// timers and delayed work. Tests install a `VirtualClock`, which moves only when the main run
// loop's `AdvanceClock` moves it, so "after 1.5 s" is tested without waiting.
//
//   VirtualClock clock;
//   SetClockForTesting(&clock);
//   ...
//   SetClockForTesting(nullptr);   // back to the system clock

#include <atomic>
#include <chrono>
#include <cstdint>

namespace platform::phone {

using WallTime = std::chrono::system_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;
  virtual WallTime WallNow() const = 0;
  // Nanoseconds on a clock that never goes back.
  virtual int64_t MonotonicNanos() const = 0;
  virtual bool IsVirtual() const { return false; }

  double MonotonicNow() const { return static_cast<double>(MonotonicNanos()) * 1e-9; }
};

class SystemClock final : public Clock {
 public:
  WallTime WallNow() const override { return std::chrono::system_clock::now(); }
  int64_t MonotonicNanos() const override;
};

// Starts at monotonic 0 and at the wall time given (2024-01-01 00:00 UTC by default); wall
// time moves with monotonic time. Thread-safe.
class VirtualClock final : public Clock {
 public:
  VirtualClock();
  WallTime WallNow() const override;
  int64_t MonotonicNanos() const override { return nanos_.load(); }
  bool IsVirtual() const override { return true; }

  // Sets the wall time that corresponds to the current monotonic time.
  void SetWall(WallTime wall);
  // Only the main run loop moves the clock, so that due work fires in order.
  void AdvanceTo(int64_t nanos);

 private:
  std::atomic<int64_t> nanos_{0};
  std::atomic<int64_t> wallAtZeroNanos_{0};
};

// The clock in use: the system clock unless a test set another.
const Clock& CurrentClock();
// nullptr restores the system clock. The clock must outlive its use.
void SetClockForTesting(Clock* clock);
// The virtual clock in use, or nullptr.
VirtualClock* CurrentVirtualClock();

// Seconds to nanoseconds, rounded, clamped at 0.
int64_t SecondsToNanos(double seconds);

}  // namespace platform::phone
