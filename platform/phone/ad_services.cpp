/*
 * Answers the attribution calls from the settings and counts or stores what the caller does, so
 * tests can read it back. Token requests share one atomic counter that picks the next scripted
 * answer. Conversion values sit in a vector behind a mutex, because the calls may come from
 * several threads. Details are delivered later, from the global dispatch queue.
 */
#include "platform/phone/ad_services.h"

#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>
#include <utility>

#include "base/logging.h"
#include "platform/phone/dispatch_queue.h"
#include "platform/phone/settings.h"

namespace platform::phone {
namespace {

std::atomic<uint64_t> g_registrations{0};
std::atomic<uint64_t> g_tokenAttempts{0};
std::mutex g_mutex;
std::vector<uint32_t> g_conversionValues;

}  // namespace

AdServices::TokenAttempt AdServices::AttributionToken() {
  // The counter moves on even when no list is set. With two entries, calls 0 and 1 take them and
  // call 2 falls through to the single-token setting.
  const uint64_t index = g_tokenAttempts++;
  const auto list = Settings::Get().Find("ad_services.tokens");
  TokenAttempt attempt;
  if (list && list->is_array() && index < list->size()) {
    const Value& entry = (*list)[index];
    if (entry.is_string()) {
      attempt.token = entry.get<std::string>();
    } else if (entry.is_object() && entry.contains("error") && entry["error"].is_string()) {
      attempt.error = entry["error"].get<std::string>();
    }
    // An entry that is neither a string nor an error object, such as null, still uses up its turn
    // and returns with both members unset.
    return attempt;
  }
  attempt.token = Settings::Get().String("ad_services.token", "adservices-token");
  return attempt;
}

uint64_t AdServices::TokenAttempts() { return g_tokenAttempts.load(); }

bool AdServices::SupportsAttributionDetails() {
  return Settings::Get().Bool("ad_services.details_supported", false);
}

void AdServices::RequestAttributionDetails(DetailsCompletion completion) {
  // The settings are read when the task runs, not when the request is made, and the completion
  // runs on that queue's thread, so it must not touch main-thread objects directly.
  DispatchQueue::Global().Async([completion = std::move(completion)] {
    std::optional<std::string> error;
    if (const auto e = Settings::Get().Find("ad_services.details_error"); e && e->is_string()) {
      error = e->get<std::string>();
    }
    Value details = Value::object();
    if (const auto d = Settings::Get().Find("ad_services.details"); d && d->is_object()) {
      details = *d;
    }
    // An error wins over configured details: the completion then gets an empty object.
    if (completion) completion(error ? Value::object() : details, error);
  });
}

void AdServices::RegisterAppForAdNetworkAttribution() {
  ++g_registrations;
  base::GetLogger("AdServices")->info("registered for ad-network attribution");
}

void AdServices::UpdateConversionValue(uint32_t value) {
  std::lock_guard lock(g_mutex);
  g_conversionValues.push_back(value);
}

uint64_t AdServices::RegistrationsForTesting() { return g_registrations.load(); }

std::vector<uint32_t> AdServices::ConversionValuesForTesting() {
  // The copy is made before the lock is released, so the caller's vector is unaffected by later
  // updates.
  std::lock_guard lock(g_mutex);
  return g_conversionValues;
}

void AdServices::ResetForTesting() {
  g_registrations = 0;
  g_tokenAttempts = 0;
  std::lock_guard lock(g_mutex);
  g_conversionValues.clear();
}

}  // namespace platform::phone
