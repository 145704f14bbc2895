/*
 * Counts the minutes an account has played in its current period and shows a quit notice at night
 * or once a limit is reached. The total is storedPlayTime_ plus the time since sessionStart_, so
 * code that changes one must consider the other. Awake claims the shared instance, RefreshPeriod
 * derives the limits from the login and starts new periods, and Update checks the limits and saves
 * at intervals. Minutes and period start are kept in PlayerPrefs under keys that end in the
 * account id.
 */
#include "frontend/app/play_time_limit.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/quorvel_sdk_region.h"
#include "frontend/ui/popups/global_popup.h"
#include "platform/engine/core/application.h"
#include "platform/engine/core/debug.h"
#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/player_prefs.h"
#include "platform/engine/core/time.h"

namespace frontend {
namespace {

using platform::engine::Debug;
using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::PlayerPrefs;
using platform::engine::Ref;

// Shared by the static methods and the component. The notice is held here, so it stays known after
// the component is destroyed.
struct Shared {
  PlayTimeLimit::Clock clock;
  Ref<PlayTimeLimit> instance;
  Ref<GameObject> notice;
};

Shared& PlayTimeLimitLocals() { return platform::engine::EngineLocal<Shared>::Get(); }

// The two region codes the rules never apply to.
bool IsExcludedRegion(const std::string& code) {
  return code == QuorvelSdkRegion::kRegionCode3 || code == QuorvelSdkRegion::kGroupACode;
}

// Adds the offset before rounding down, so the day number changes at midnight of the offset zone
// and not at UTC midnight.
int32_t DayOf(PlayTimeLimit::TimePoint utc) {
  const auto local = utc + std::chrono::hours(PlayTimeLimit::kUtcOffsetHours);
  return static_cast<int32_t>(
      std::chrono::floor<std::chrono::days>(local).time_since_epoch().count());
}

}  // namespace

void PlayTimeLimit::SetClock(Clock clock) { PlayTimeLimitLocals().clock = std::move(clock); }

// An empty clock means the system clock; a set one replaces it in every time reading of this
// class.
PlayTimeLimit::TimePoint PlayTimeLimit::Now() {
  const Clock& clock = PlayTimeLimitLocals().clock;
  return clock ? clock() : std::chrono::system_clock::now();
}

Ref<PlayTimeLimit> PlayTimeLimit::Instance() { return PlayTimeLimitLocals().instance; }

void PlayTimeLimit::RefreshPeriodOfInstance() {
  if (const Ref<PlayTimeLimit> instance = Instance()) instance->RefreshPeriod();
}

Ref<GameObject> PlayTimeLimit::Notice() { return PlayTimeLimitLocals().notice; }

int32_t PlayTimeLimit::Today() { return DayOf(Now()); }

// Day 0 gives "1970-01-01" and day 31 gives "1970-02-01". ParseDay reads the same form back.
std::string PlayTimeLimit::DayText(int32_t day) {
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
  return text;
}

std::optional<int32_t> PlayTimeLimit::ParseDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  const auto number = [&text](std::size_t at, std::size_t length) -> std::optional<int32_t> {
    int32_t value = 0;
    const char* begin = text.data() + at;
    const auto [end, error] = std::from_chars(begin, begin + length, value);
    // from_chars stops at the first character that is no digit, so a field such as "1x" ends early
    // and is rejected.
    if (error != std::errc() || end != begin + length) return std::nullopt;
    return value;
  };
  const auto y = number(0, 4);
  const auto m = number(5, 2);
  const auto d = number(8, 2);
  if (!y || !m || !d) return std::nullopt;
  const std::chrono::year_month_day date{std::chrono::year{*y},
                                         std::chrono::month{static_cast<unsigned>(*m)},
                                         std::chrono::day{static_cast<unsigned>(*d)}};
  // Rejects dates that have the right form but do not exist, such as "2023-02-30".
  if (!date.ok()) return std::nullopt;
  return static_cast<int32_t>(std::chrono::sys_days{date}.time_since_epoch().count());
}

bool PlayTimeLimit::IsNightHour() { return IsNightHour(Now()); }

bool PlayTimeLimit::IsNightHour(TimePoint utc) {
  const auto local = utc + std::chrono::hours(kUtcOffsetHours);
  const auto sinceMidnight = local - std::chrono::floor<std::chrono::days>(local);
  const auto hour = std::chrono::floor<std::chrono::hours>(sinceMidnight).count();
  // The night runs across midnight, hence "or" and not "and". The start hour already belongs to
  // the night, the end hour no longer does.
  return hour >= kNightStartHour || hour < kNightEndHour;
}

// True when the rules apply. It needs a login result, so callers may dereference that after it
// passes. With regionToo false, accounts of the excluded regions pass as well: their time is
// saved, but no limit is checked.
bool PlayTimeLimit::Guard(bool regionToo) {
  if (!PlatformHelpers::IsOverseas()) return false;
  QuorvelSdkBase& sdk = QuorvelSdkBase::Instance();
  if (!sdk.LoginResult()) return false;
  return !regionToo || !IsExcludedRegion(sdk.RegionCode());
}

// Empty without a login, which would leave the keys as bare prefixes; the methods here that use
// the keys check for a login first.
std::string PlayTimeLimit::AccountId() {
  const auto& login = QuorvelSdkBase::Instance().LoginResult();
  return login ? login->userId : std::string();
}
std::string PlayTimeLimit::TimeKey() { return std::string(kTimeKeyPrefix) + AccountId(); }
std::string PlayTimeLimit::DateKey() { return std::string(kDateKeyPrefix) + AccountId(); }

void PlayTimeLimit::Awake() {
  if (!PlatformHelpers::IsOverseas()) return;
  Debug::Log("PlayTimeLimit: awake on " + gameObject()->name());
  // A second component removes its own object and leaves the first in charge. OnDestroy compares
  // with the instance too, so the duplicate neither saves nor clears it.
  if (PlayTimeLimitLocals().instance && PlayTimeLimitLocals().instance.get() != this) {
    Object::Destroy(gameObject());
    return;
  }
  Object::DontDestroyOnLoad(gameObject());
  PlayTimeLimitLocals().instance = Ref<PlayTimeLimit>(this);
  sessionStart_ = Now();
  if (QuorvelSdkBase::Instance().LoginResult()) {
    storedPlayTime_ = Minutes(PlayerPrefs::GetFloat(TimeKey(), 0.0f));
    Debug::Log("PlayTimeLimit: session started; " + std::to_string(storedPlayTime_.count()) +
               " minutes stored");
    RefreshPeriod();
  }
}

void PlayTimeLimit::RefreshPeriod() {
  if (!Guard(true)) return;
  const auto& login = *QuorvelSdkBase::Instance().LoginResult();
  // Any value other than kYes brings the daily limit, so an adult state that is not known counts
  // as not adult.
  hasDailyLimit_ = login.adult != kYes;
  hasFortnightLimit_ = login.isGuest == kYes;
  const int32_t today = Today();
  const std::string stored = PlayerPrefs::GetString(DateKey(), "");
  std::optional<int32_t> start = ParseDay(stored);
  // A missing or unreadable start becomes today. elapsedDays is then 0, which does not trigger the
  // daily reset.
  if (!start) {
    if (!stored.empty()) Debug::LogWarning("PlayTimeLimit: the stored period start is unreadable");
    PlayerPrefs::SetString(DateKey(), DayText(today));
    start = today;
  }
  const int32_t elapsedDays = today - *start;
  if ((hasDailyLimit_ && elapsedDays >= 1) ||
      (hasFortnightLimit_ && elapsedDays >= kGuestPeriodDays)) {
    PlayerPrefs::SetString(DateKey(), DayText(today));
    PlayerPrefs::SetFloat(TimeKey(), 0.0f);
    periodStartDay_ = today;
    storedPlayTime_ = Minutes(0.0);
    // Restarted together with the stored minutes; otherwise the time played before the reset would
    // count in the new period.
    sessionStart_ = Now();
  } else {
    periodStartDay_ = *start;
  }
  Debug::Log("PlayTimeLimit: period from " + DayText(periodStartDay_) + ", " +
             std::to_string(storedPlayTime_.count()) + " minutes");
}

// With 40 minutes stored and a session begun 10.5 minutes ago the total is 50.5.
PlayTimeLimit::Minutes PlayTimeLimit::GetTotalPlayTime() const {
  return storedPlayTime_ + std::chrono::duration_cast<Minutes>(Now() - sessionStart_);
}

void PlayTimeLimit::CheckLimits() {
  if (!Guard(true)) return;
  // The night rule comes first and ignores the minutes played. An account with neither limit is
  // not stopped at night.
  if ((hasDailyLimit_ || hasFortnightLimit_) && IsNightHour()) {
    ShowLimitNotice(kNightText);
    return;
  }
  const double minutes = GetTotalPlayTime().count();
  if (hasFortnightLimit_ && minutes >= kGuestLimitMinutes) {
    ShowLimitNotice(kGuestLimitText);
  } else if (hasDailyLimit_ && minutes >= kDailyLimitMinutes) {
    ShowLimitNotice(kDailyLimitText);
  }
}

void PlayTimeLimit::ShowLimitNotice(std::string_view text) {
  Shared& state = PlayTimeLimitLocals();
  // CheckLimits gets here on every frame while a limit holds, so an existing notice must end the
  // call.
  if (state.notice) return;
  platform::engine::Time::SetTimeScale(0.0f);
  GlobalPopupArgs args;
  args.Message = std::string(text);
  args.FirstButtonText = Localization::Get(kQuitButtonKey);
  args.ShowFirstButton = true;
  args.OnFirst = [](const std::string&) { platform::engine::Application::Quit(); };
  const GlobalPopupOutput popup = GlobalPopup::Show(std::move(args));
  // Without a popup the notice stays empty, and the next check tries again.
  if (popup.popUp) {
    state.notice = popup.popUp->gameObject();
    Object::DontDestroyOnLoad(state.notice);
  }
}

// Losing focus saves the total. Regaining it restarts the session and reloads the last saved
// total, so time away after that save is not counted.
void PlayTimeLimit::OnFocusChanged(bool hasFocus) {
  if (!Guard(false)) return;
  if (hasFocus) {
    sessionStart_ = Now();
    storedPlayTime_ = Minutes(PlayerPrefs::GetFloat(TimeKey(), 0.0f));
    RefreshPeriod();
  } else {
    SavePlayTime();
  }
}

// Writes the whole total and leaves storedPlayTime_ and sessionStart_ alone, so repeated saves do
// not add up twice: 40 stored and 5 played saves 45, a minute later 46.
void PlayTimeLimit::SavePlayTime() {
  if (!Guard(false)) return;
  const double minutes = GetTotalPlayTime().count();
  Debug::Log("PlayTimeLimit: " + std::to_string(minutes) + " minutes played in the period");
  PlayerPrefs::SetFloat(TimeKey(), static_cast<float>(minutes));
}

void PlayTimeLimit::Update() {
  if (PlayTimeLimitLocals().instance.get() != this) return;
  CheckLimits();
  // Unscaled time, because the notice sets the time scale to 0 and the saves must go on.
  sinceSave_ += platform::engine::Time::unscaledDeltaTime();
  if (sinceSave_ >= kSaveIntervalSeconds) {
    sinceSave_ = 0.0f;
    SavePlayTime();
  }
}

void PlayTimeLimit::OnDestroy() {
  if (PlayTimeLimitLocals().instance.get() != this) return;
  // Saved while this is still the instance, before the shared reference is cleared for a
  // successor.
  SavePlayTime();
  PlayTimeLimitLocals().instance = nullptr;
}

}  // namespace frontend
