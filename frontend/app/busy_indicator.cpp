/*
 * Shows and hides the overlay for blocking requests and writes its waiting line. OnRequestStarted
 * records the start time, time-out and retries; Update then works out the text from them in each
 * frame and asks the online service how many blocking requests are pending. Hiding is decided
 * there too, by polling, and not when a request finishes. BuildBusyIndicator makes the objects
 * that this works on.
 */
#include "frontend/app/busy_indicator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "frontend/app/http_request_options.h"
#include "frontend/app/online_service.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/time.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using namespace platform::engine;

void BusyIndicator::OnRequestStarted(const HttpRequestOptions& options) {
  if (!options.BlocksInput) return;
  if (indicator) indicator->SetActive(true);
  // A later blocking request overwrites these values, so with several running the waiting time and
  // the retry count follow the newest one.
  startTime_ = Time::unscaledTime();
  // No time-out becomes 0, which Update takes as never showing the waiting text.
  timeout_ = options.Timeout.value_or(0);
  retries_ = options.Retries;
}

// Nothing to do here: Update sees the pending count drop and hides the overlay once the delay is
// over too.
void BusyIndicator::OnRequestFinished(const HttpRequestOptions&) {}

void BusyIndicator::Hide() {
  if (indicator) indicator->SetActive(false);
}

void BusyIndicator::Update() {
  std::string text(kIdleText);
  // Only looks: the start-up makes the service once its settings are in.
  const Ref<OnlineService> service = OnlineService::Existing();
  // Without a service nothing can be pending, so the overlay goes once the hide delay has passed.
  const int32_t pending = service ? service->BlockingRequestCount() : 0;
  const float now = Time::unscaledTime();
  const float elapsed = now - startTime_;
  // The test for a time-out above 0 also protects the division below.
  if (pending > 0 && timeout_ > 0 && elapsed > kWaitingAfter) {
    // With a time-out of 20 and 2 retries, 10 s gives attempt 0 and no retry text, 41 s gives 2,
    // and 70 s gives 3, which is clamped to 2. A negative retry count is raised to 0, as clamp
    // needs an upper bound not below its lower one.
    const double attempts = std::floor(static_cast<double>(elapsed) / timeout_);
    const auto attempt =
        static_cast<int32_t>(std::clamp(attempts, 0.0, static_cast<double>(std::max(retries_, 0))));
    // The dots grow to three and start over every 0.6 s: at 4.1 s, 20.5 leaves a remainder of 2.5,
    // rounded up to 3 dots.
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
  if (statusStrip) statusStrip->SetActive(!text.empty());
  // Both conditions are needed: the delay keeps a very short request from making the overlay
  // flicker, and a pending request holds it however long it takes.
  if (pending <= 0 && now > startTime_ + hideDelay) Hide();
}

namespace {
// Over the scenes' own canvases and popups.
constexpr int32_t kBusySortingOrder = 2000;
// The strip along the bottom edge, in reference pixels: as high as the room the menus leave under
// their lowest buttons.
constexpr float kStripHeight = 40.0f;
constexpr float kStripInset = 20.0f;
constexpr int32_t kStatusFontSize = 26;
}  // namespace

platform::engine::Ref<BusyIndicator> BuildBusyIndicator(float stripBottom) {
  namespace parts = popup_parts;
  using platform::engine::GameObject;
  using platform::engine::RectTransform;
  using platform::engine::Ref;
  const Ref<GameObject> root = parts::OverlayCanvas("BusyIndicator", kBusySortingOrder);
  // The component sits on the root while Hide switches off only the child overlay, so its own
  // object stays active.
  const Ref<BusyIndicator> busy = root->AddComponent<BusyIndicator>();
  const Ref<GameObject> overlay = parts::Child(root, "Overlay");
  // A short request shows nothing, a long one its waiting line; the screen under it still answers
  // (a request that hangs never locks the player out).
  const Ref<GameObject> strip = parts::Child(overlay, "Strip");
  const Ref<RectTransform> at = strip->transform().As<RectTransform>();
  // Anchored to both bottom corners with the pivot on the lower edge, the strip is as wide as its
  // parent and grows upwards: a stripBottom of 100 puts it from 100 to 140.
  at->SetAnchorMin({0.0f, 0.0f});
  at->SetAnchorMax({1.0f, 0.0f});
  at->SetPivot({0.5f, 0.0f});
  at->SetSizeDelta({0.0f, kStripHeight});
  at->SetAnchoredPosition({0.0f, stripBottom});
  const Ref<platform::engine::Image> face = strip->AddComponent<platform::engine::Image>();
  face->SetColor(UiTheme::kBackdrop);
  face->raycastTarget = false;
  const Ref<GameObject> status = parts::Child(strip, "Status");
  const Ref<RectTransform> textAt = status->transform().As<RectTransform>();
  textAt->SetOffsetMin({kStripInset, 0.0f});
  textAt->SetOffsetMax({-kStripInset, 0.0f});
  busy->statusText = status->AddComponent<platform::engine::Text>();
  busy->statusText->SetFontSize(kStatusFontSize);
  busy->statusText->SetAlignment(platform::engine::TextAnchor::MiddleCenter);
  busy->statusText->SetColor(UiTheme::kText);
  busy->statusText->raycastTarget = false;
  // The strip and the overlay are switched separately: a request's start turns on the overlay, and
  // Update turns on the strip once there is a text.
  strip->SetActive(false);
  busy->statusStrip = strip;
  overlay->SetActive(false);
  busy->indicator = overlay;
  return busy;
}

}  // namespace frontend
