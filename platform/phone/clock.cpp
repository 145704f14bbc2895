/*
 * Hands out the current clock through one atomic pointer, where null stands for the process-wide
 * system clock. The virtual clock keeps a monotonic counter and the wall time at counter zero, so
 * advancing the counter moves both times together.
 */
#include "platform/phone/clock.h"

#include <cmath>
#include <limits>

namespace platform::phone {
namespace {

std::atomic<Clock*> g_clock{nullptr};

const SystemClock& TheSystemClock() {
  static const SystemClock* clock = new SystemClock();
  return *clock;
}

}  // namespace

int64_t SystemClock::MonotonicNanos() const {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

VirtualClock::VirtualClock() {
  // 2024-01-01 00:00:00 UTC.
  wallAtZeroNanos_ = int64_t{1'704'067'200} * 1'000'000'000;
}

WallTime VirtualClock::WallNow() const {
  const int64_t ns = wallAtZeroNanos_.load() + nanos_.load();
  return WallTime(std::chrono::duration_cast<WallTime::duration>(std::chrono::nanoseconds(ns)));
}

void VirtualClock::SetWall(WallTime wall) {
  const int64_t wallNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(wall.time_since_epoch()).count();
  // With the counter at 5 s and a wanted wall time of 100 s, 95 s is stored, and WallNow adds the
  // 5 s back.
  wallAtZeroNanos_ = wallNs - nanos_.load();
}

void VirtualClock::AdvanceTo(int64_t nanos) {
  int64_t current = nanos_.load();
  // A failed exchange reloads current, so the loop ends once the value is stored or the clock is
  // already at or past it.
  while (nanos > current && !nanos_.compare_exchange_weak(current, nanos)) {
  }
}

const Clock& CurrentClock() {
  if (Clock* c = g_clock.load()) return *c;
  return TheSystemClock();
}

void SetClockForTesting(Clock* clock) { g_clock = clock; }

VirtualClock* CurrentVirtualClock() {
  Clock* c = g_clock.load();
  return c && c->IsVirtual() ? static_cast<VirtualClock*>(c) : nullptr;
}

int64_t SecondsToNanos(double seconds) {
  // The negated comparison also turns NaN into 0.
  if (!(seconds > 0)) return 0;
  const double ns = std::round(seconds * 1e9);
  if (ns >= static_cast<double>(std::numeric_limits<int64_t>::max() / 2)) {
    return std::numeric_limits<int64_t>::max() / 2;
  }
  return static_cast<int64_t>(ns);
}

}  // namespace platform::phone
