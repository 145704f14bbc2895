#include "platform/phone/tracking_authorization.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/phone/dispatch_queue.h"
#include "platform/phone/settings.h"

namespace platform::phone {
namespace {

std::mutex g_trackingMutex;
std::optional<int> g_status;
std::atomic<uint64_t> g_trackingRequests{0};

int Clamp(int64_t status) {
  return status >= TrackingAuthorization::kNotDetermined &&
                 status <= TrackingAuthorization::kAuthorized
             ? static_cast<int>(status)
             : TrackingAuthorization::kDenied;
}

}  // namespace

int TrackingAuthorization::Status() {
  {
    std::lock_guard lock(g_trackingMutex);
    if (g_status) return *g_status;
  }
  return Clamp(Settings::Get().Int("tracking.status", kNotDetermined));
}

void TrackingAuthorization::Request(std::function<void(int status)> completion) {
  ++g_trackingRequests;
  DispatchQueue::Global().Async([completion = std::move(completion)] {
    int status = Status();
    if (status == kNotDetermined) {
      status = Clamp(Settings::Get().Int("tracking.answer", kDenied));
      std::lock_guard lock(g_trackingMutex);
      g_status = status;
    }
    if (completion) completion(status);
  });
}

uint64_t TrackingAuthorization::RequestCount() { return g_trackingRequests.load(); }

void TrackingAuthorization::SetStatusForTesting(int status) {
  std::lock_guard lock(g_trackingMutex);
  g_status = Clamp(status);
}

void TrackingAuthorization::ResetForTesting() {
  std::lock_guard lock(g_trackingMutex);
  g_status.reset();
  g_trackingRequests = 0;
}

}  // namespace platform::phone
