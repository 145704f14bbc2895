#include "frontend/app/busy_indicator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/app/http_request_options.h"
#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/time.h"

namespace frontend {

using namespace platform::engine;

void BusyIndicator::OnRequestStarted(const HttpRequestOptions& options) {
  if (!options.BlocksInput) return;
  if (indicator) indicator->SetActive(true);
  startTime_ = Time::unscaledTime();
  timeout_ = options.Timeout.value_or(0);
  retries_ = options.Retries;
}

void BusyIndicator::OnRequestFinished(const HttpRequestOptions&) {}

void BusyIndicator::Hide() {
  if (indicator) indicator->SetActive(false);
}

void BusyIndicator::Update() {
  std::string text(kIdleText);
  // Only looks: the start-up makes the service once its settings are in.
  const Ref<OnlineService> service = OnlineService::Existing();
  const int32_t pending = service ? service->BlockingRequestCount() : 0;
  const float now = Time::unscaledTime();
  const float elapsed = now - startTime_;
  if (pending > 0 && timeout_ > 0 && elapsed > kWaitingAfter) {
    const double attempts = std::floor(static_cast<double>(elapsed) / timeout_);
    const auto attempt =
        static_cast<int32_t>(std::clamp(attempts, 0.0, static_cast<double>(std::max(retries_, 0))));
    const auto dots =
        static_cast<int32_t>(std::ceil(std::fmod(static_cast<double>(elapsed) * 5.0, 3.0)));
    text = Localization::Get(kWaitingKey) + std::string(static_cast<std::size_t>(dots), '.');
    if (attempt > 0) {
      text += std::string(kRetrySeparator) +
              Localization::GetWithParams(
                  kRetryKey, {std::string(kAttemptPlaceholder), std::to_string(attempt)});
    }
  }
  if (statusText) statusText->SetText(text);
  if (pending <= 0 && now > startTime_ + hideDelay) Hide();
}

namespace {
// Over the scenes' own canvases and popups.
constexpr int32_t kBusySortingOrder = 2000;
}  // namespace

platform::engine::Ref<BusyIndicator> BuildBusyIndicator() {
  namespace parts = popup_parts;
  const platform::engine::Ref<platform::engine::GameObject> root =
      parts::OverlayCanvas("BusyIndicator", kBusySortingOrder);
  const platform::engine::Ref<BusyIndicator> busy = root->AddComponent<BusyIndicator>();
  const platform::engine::Ref<platform::engine::GameObject> overlay = parts::Child(root, "Overlay");
  // Only the text: a short request shows nothing, a long one its waiting line; the screen under it
  // still answers (a request that hangs never locks the player out).
  busy->statusText = parts::CentredText(overlay, "Status", {0.0f, -330.0f}, {1000.0f, 80.0f}, 40);
  overlay->SetActive(false);
  busy->indicator = overlay;
  return busy;
}

}  // namespace frontend
