#include "accountsdk/foundation/stores/net_timer.h"

#include "platform/phone/clock.h"

namespace accountsdk {

int64_t NetTimer::GetMicroSeconds() {
  return platform::phone::CurrentClock().MonotonicNanos() / 1000;
}

int64_t NetTimer::DurationBetween(int64_t start, int64_t now) {
  return now > start ? now - start : 0;
}

int64_t NetTimer::ComputeDurationSince(int64_t start) {
  return DurationBetween(start, GetMicroSeconds());
}

}  // namespace accountsdk
