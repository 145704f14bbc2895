#pragma once

// The platform's advertising-attribution services, as far as the SDK calls them:
// - the attribution token (AdServices): each call takes the next entry of the setting
//   "ad_services.tokens" (a list; an entry is the token's text, {"error": text}, or null for
//   neither); past its end, or without the setting, a call gives "ad_services.token"
//   ("adservices-token" by default);
// - the legacy attribution details (iAd): answered only when "ad_services.details_supported"
//   is true (false by default: the service is gone), from "ad_services.details" (an object,
//   {} by default) or "ad_services.details_error" (a text), on a background queue;
// - ad-network attribution: registering the application and setting its conversion value.
// Calls are recorded for tests. Thread-safe.
//
//   auto attempt = AdServices::AttributionToken();   // {token, error}
//   AdServices::RegisterAppForAdNetworkAttribution();
//   AdServices::UpdateConversionValue(12);

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/phone/types.h"

namespace platform::phone {

class AdServices {
 public:
  struct TokenAttempt {
    std::optional<std::string> token;
    std::optional<std::string> error;
  };
  using DetailsCompletion =
      std::function<void(const Value& details, const std::optional<std::string>& error)>;

  static TokenAttempt AttributionToken();
  static uint64_t TokenAttempts();
  static bool SupportsAttributionDetails();
  static void RequestAttributionDetails(DetailsCompletion completion);

  static void RegisterAppForAdNetworkAttribution();
  static void UpdateConversionValue(uint32_t value);

  static uint64_t RegistrationsForTesting();
  static std::vector<uint32_t> ConversionValuesForTesting();
  static void ResetForTesting();
};

}  // namespace platform::phone
