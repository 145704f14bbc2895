#pragma once

// PlayTimeLimit: the play-time rules of restricted publisher accounts. An account that is not an
// adult plays at most 90 minutes a day, a guest account 60 minutes in 15 days, and neither at
// night (22:00 to 09:00); days and nights are those of UTC+8. The period's play time and start
// day are kept per account in the player preferences (the date as ISO-8601 "YYYY-MM-DD"). When a
// rule is broken a modal notice freezes the game (time scale 0); its only button quits.
//
//   GameObject::Create("play time")->AddComponent<PlayTimeLimit>();   // once, at start-up
//   PlayTimeLimit::RefreshPeriodOfInstance();                            // after a login
//
// It acts only while PlatformHelpers::IsOverseas holds and the SDK holds a login result; the
// per-frame check and the period refresh also not for the two excluded region codes. The play
// time is saved every minute, when focus is lost and when the component ends, so that a crash
// costs at most a minute. A stored date that does not parse counts as missing (a new period).
//
// Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"

namespace frontend {

class PlayTimeLimit final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(PlayTimeLimit);

  using TimePoint = std::chrono::system_clock::time_point;
  using Minutes = std::chrono::duration<double, std::ratio<60>>;
  using Clock = std::function<TimePoint()>;

  static constexpr double kDailyLimitMinutes = 90.0;
  static constexpr double kGuestLimitMinutes = 60.0;
  static constexpr int32_t kGuestPeriodDays = 15;  // 360 hours
  static constexpr int32_t kNightStartHour = 22;
  static constexpr int32_t kNightEndHour = 9;
  static constexpr int32_t kUtcOffsetHours = 8;
  static constexpr float kSaveIntervalSeconds = 60.0f;
  // The login result's flag text meaning "yes".
  static constexpr std::string_view kYes = "1";
  static constexpr std::string_view kTimeKeyPrefix = "PlayTime.Minutes.";
  static constexpr std::string_view kDateKeyPrefix = "PlayTime.PeriodStart.";
  // The notices' texts are shown as they stand; the button's is looked up.
  static constexpr std::string_view kNightText =
      "Play is not available between 22:00 and 09:00. Please come back later.";
  static constexpr std::string_view kGuestLimitText =
      "Guest accounts can play 60 minutes in 15 days. Please sign in with a registered account.";
  static constexpr std::string_view kDailyLimitText =
      "You have played 90 minutes today. Please come back tomorrow.";
  static constexpr std::string_view kQuitButtonKey = "playtime.quit";

  // The clock every operation reads (UTC); tests replace it, an empty one restores the system's.
  static void SetClock(Clock clock);
  static TimePoint Now();

  static platform::engine::Ref<PlayTimeLimit> Instance();
  // RefreshPeriod on the live instance, when there is one.
  static void RefreshPeriodOfInstance();

  void RefreshPeriod();
  void CheckLimits();
  void OnFocusChanged(bool hasFocus);
  void SavePlayTime();
  Minutes GetTotalPlayTime() const;
  static bool IsNightHour();
  static bool IsNightHour(TimePoint utc);
  static void ShowLimitNotice(std::string_view text);
  // The live notice, or null.
  static platform::engine::Ref<platform::engine::GameObject> Notice();

  bool HasDailyLimit() const { return hasDailyLimit_; }
  bool HasFortnightLimit() const { return hasFortnightLimit_; }
  // The period's first day (days since 1970-01-01 in UTC+8).
  int32_t PeriodStartDay() const { return periodStartDay_; }
  // "YYYY-MM-DD" of a day number, and back (nothing for a text that is not such a date).
  static std::string DayText(int32_t day);
  static std::optional<int32_t> ParseDay(std::string_view text);
  // Today in UTC+8.
  static int32_t Today();

 protected:
  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override { OnFocusChanged(focused); }
  void OnDestroy() override;

 private:
  // Guard G: overseas mode and a login result; with `regionToo`, not an excluded region code.
  static bool Guard(bool regionToo);
  static std::string AccountId();
  static std::string TimeKey();
  static std::string DateKey();

  bool hasDailyLimit_ = false;
  bool hasFortnightLimit_ = false;
  int32_t periodStartDay_ = 0;
  Minutes storedPlayTime_{0.0};
  TimePoint sessionStart_;
  float sinceSave_ = 0.0f;
};

}  // namespace frontend
