#pragma once

// The tracking permission (app-tracking transparency): its status and the request that asks the
// player. The answer comes from the setting "tracking.answer" (2, denied, by default), on a
// background queue, as the system delivers it; the status is then that answer. The status
// starts at "tracking.status" (0, not determined). Requests are counted for tests.
//
//   TrackingAuthorization::Request([](int status) { if (status == 3) ...; });
//
// Statuses: 0 not determined, 1 restricted, 2 denied, 3 authorised. Thread-safe.

#include <cstdint>
#include <functional>

namespace platform::phone {

class TrackingAuthorization {
 public:
  static constexpr int kNotDetermined = 0;
  static constexpr int kRestricted = 1;
  static constexpr int kDenied = 2;
  static constexpr int kAuthorized = 3;

  static int Status();
  static void Request(std::function<void(int status)> completion);
  static uint64_t RequestCount();
  // Sets the status at once (as if the player had answered before).
  static void SetStatusForTesting(int status);
  static void ResetForTesting();
};

}  // namespace platform::phone
