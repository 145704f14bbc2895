#pragma once

// The platform's advertising-attribution services, as far as the SDK calls them: registering
// the application for ad-network attribution. Calls are recorded for tests. Thread-safe.
//
//   AdServices::RegisterAppForAdNetworkAttribution();

#include <cstdint>

namespace platform::phone {

class AdServices {
 public:
  static void RegisterAppForAdNetworkAttribution();
  static uint64_t RegistrationsForTesting();
  static void ResetForTesting();
};

}  // namespace platform::phone
