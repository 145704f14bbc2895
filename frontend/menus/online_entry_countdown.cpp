/*
 * Turns an end date in ticks into clock text and switches between two objects as time runs out.
 * Restart stores the end and resets both objects; each frame Update passes the current ticks to
 * Apply, which does nothing while the countdown object is inactive. That active flag is the
 * running state: Apply clears it when time is up or there is no end, so the switch is not repeated
 * on later frames.
 */
#include "frontend/menus/online_entry_countdown.h"

#include <chrono>
#include <cstdio>

#include "base/date_time.h"

namespace frontend {

bool OnlineEntryCountdown::HasNoEnd(int64_t endTicks) {
  return endTicks >= base::DateTime::MaxTicks - kNoEndMargin;
}

std::optional<std::string> OnlineEntryCountdown::TimeLeftText(int64_t endTicks, int64_t nowTicks) {
  // Both lie within the calendar, so the difference fits.
  const int64_t left = endTicks - nowTicks;
  if (left <= 0) return std::nullopt;
  // Rounds down, so the last fraction of a second still reads 00:00:00 before the text stops.
  const int64_t seconds = left / base::DateTime::TicksPerSecond;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return std::string(text);
}

void OnlineEntryCountdown::Restart(int64_t endTicks, bool shown) {
  EndTicks = endTicks;
  if (countdownObject) countdownObject->SetActive(shown);
  if (expiredObject) expiredObject->SetActive(false);
}

void OnlineEntryCountdown::Apply(int64_t nowTicks) {
  if (!countdownObject || !countdownObject->activeSelf()) return;
  // Must come before TimeLeftText, whose subtraction relies on an end inside the calendar.
  if (HasNoEnd(EndTicks) || !base::DateTime::IsValidTicks(EndTicks)) {
    countdownObject->SetActive(false);
    return;
  }
  const std::optional<std::string> text = TimeLeftText(EndTicks, nowTicks);
  if (!text) {
    countdownObject->SetActive(false);
    // Restart only hides this object, so a later expiry shows the same one again instead of making
    // another.
    if (!expiredObject && makeExpired) expiredObject = makeExpired();
    if (expiredObject) expiredObject->SetActive(true);
    return;
  }
  if (timeText) timeText->SetText(*text);
}

int64_t OnlineEntryCountdown::UtcNowTicks() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  // Ten ticks make one microsecond; the offset moves the count from the Unix epoch to the
  // calendar's start.
  return base::DateTime::UnixEpochTicks +
         std::chrono::duration_cast<std::chrono::microseconds>(now).count() * 10;
}

void OnlineEntryCountdown::Update() { Apply(Now ? Now() : UtcNowTicks()); }

}  // namespace frontend
