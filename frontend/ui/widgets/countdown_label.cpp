/*
 * Turns the time left until a target into three two-digit tokens and puts them into a localised
 * text. Update does this anew on every frame in which a label is set and the object is active,
 * keeping no state between frames.
 */
#include "frontend/ui/widgets/countdown_label.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>

#include "frontend/core/localization.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

namespace {

std::string TwoDigits(int64_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", static_cast<int>(value));
  return text;
}

int64_t SystemUtcSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace

std::array<std::string, 3> CountdownLabel::Tokens(int64_t remainingSeconds) {
  // Past the moment the label rests at zero rather than counting negative.
  const int64_t left = remainingSeconds > 0 ? remainingSeconds : 0;
  // The remainders drop whole days and carried units: 100000 s is 27 h 46 min 40 s and gives "03",
  // "46", "40".
  return {TwoDigits(left / 3600 % 24), TwoDigits(left / 60 % 60), TwoDigits(left % 60)};
}

std::string CountdownLabel::Text(int64_t remainingSeconds) {
  const std::array<std::string, 3> tokens = Tokens(remainingSeconds);
  return Localization::GetWithParams(
      kTextKey, {kHoursToken, tokens[0], kMinutesToken, tokens[1], kSecondsToken, tokens[2]});
}

void CountdownLabel::Update() {
  if (!label || !gameObject()->activeInHierarchy()) return;
  const int64_t now = Now ? Now() : SystemUtcSeconds();
  // The difference taken without signed overflow, whatever the two values are.
  int64_t remaining = 0;
  // Comparing first keeps the unsigned subtraction from wrapping. The difference can still exceed
  // a signed value, so it is capped at INT64_MAX.
  if (TargetUtcSeconds > now) {
    const uint64_t difference =
        static_cast<uint64_t>(TargetUtcSeconds) - static_cast<uint64_t>(now);
    remaining = static_cast<int64_t>(std::min<uint64_t>(difference, INT64_MAX));
  }
  label->SetText(Text(remaining));
}

}  // namespace frontend
