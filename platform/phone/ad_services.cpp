#include "platform/phone/ad_services.h"

#include <spdlog/spdlog.h>

#include <atomic>

#include "base/logging.h"

namespace platform::phone {
namespace {

std::atomic<uint64_t> g_registrations{0};

}  // namespace

void AdServices::RegisterAppForAdNetworkAttribution() {
  ++g_registrations;
  base::GetLogger("AdServices")->info("registered for ad-network attribution");
}

uint64_t AdServices::RegistrationsForTesting() { return g_registrations.load(); }

void AdServices::ResetForTesting() { g_registrations = 0; }

}  // namespace platform::phone
