/*
 * Shows a numbered notice and moves it along a curve. ShowFormatted stamps ShownAt, and Update
 * derives the position from that stamp, so showing again restarts the motion.
 */
#include "frontend/ui/widgets/timed_label.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frontend/core/localization.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/time.h"

namespace frontend {

using platform::engine::Time;
using platform::engine::Vector3;

void TimedLabel::ShowFormatted(int32_t number, std::string_view key) {
  const std::string text = Localization::GetWithParams(
      key, std::vector<std::string>{kValueToken, std::to_string(number)});
  if (Label) Label->SetText(text);
  ShownAt = Time::time();
  if (Target) {
    Target->gameObject()->SetActive(true);
    Target->SetAnchoredPosition3D(StartPosition);
  }
  if (Sound) Sound->Play();
}

bool TimedLabel::IsShowing() const {
  return Target && Target->gameObject()->activeInHierarchy() && Time::time() < ShownAt + Duration;
}

void TimedLabel::Update() {
  if (IsShowing()) {
    // A zero duration never shows (IsShowing is false), so the division is safe.
    const float t = (Time::time() - ShownAt) / Duration;
    // With Duration 2 and 0.5 seconds passed, t is 0.25. Clamping the curve's value keeps an
    // overshooting curve between the two positions.
    const float k = std::clamp(Curve.Evaluate(t), 0.0f, 1.0f);
    Target->SetAnchoredPosition3D(StartPosition + (EndPosition - StartPosition) * k);
    return;
  }
  if (Effect) Effect->SetEnabled(false);
  // Runs each frame after the time is up, so the label goes once the sound stops, or at once
  // without a sound.
  if (Target) Target->gameObject()->SetActive(Sound && Sound->isPlaying());
}

}  // namespace frontend
