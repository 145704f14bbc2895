#pragma once

// OnlineChallengePanel: the menu panel of the current online challenge: a countdown to its end,
// the best results (at most maxRows rows; names longer than maxNameLength shortened), the
// player's own result, and the play area while the player has none. With no challenge loaded it
// asks the service again every 15 seconds; a sign-in or sign-out, a language change and an
// accepted upload of a stored result refresh it. A row of a result played on this build opens its
// replay, for a player who has a result of their own. Play asks once for the challenge notice,
// checks the play time, makes sure the player is signed in (and named), fetches the challenge's
// definition and starts it, or resumes the stored game of the same level.
//
//   auto panel = go->AddComponent<OnlineChallengePanel>();
//   panel->listRoot = rows; panel->rowPrefab = Resources::Load<Prefab>(kRowPath);   // a Button and
//   a Text panel->countdownText = ...; panel->ownResultText = ...; panel->playArea = ...;
//   playButton->onClick.AddListener([panel] { panel->OnPlayClicked(); });
//
// The countdown stays at zero once the challenge has ended, and names are shortened on whole
// characters (code points), never inside one. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/event.h"
#include "frontend/app/online_challenge_records.h"
#include "frontend/util/promise.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class PendingChallengeUpload;

class OnlineChallengePanel final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(OnlineChallengePanel);

  // Texts (keys of the language data) and literals.
  static constexpr std::string_view kLoadingKey = "challenge.loading";
  static constexpr std::string_view kNoEntriesKey = "challenge.no_entries";
  static constexpr std::string_view kErrorKey = "challenge.error";
  // The game service cannot be reached (a network error).
  static constexpr std::string_view kOfflineKey = "challenge.offline";
  static constexpr std::string_view kOwnResultKey = "challenge.own_result";
  static constexpr std::string_view kCountdownKey = "challenge.countdown";
  static constexpr std::string_view kDayKey = "time.day";
  static constexpr std::string_view kDaysKey = "time.days";
  static constexpr std::string_view kHourKey = "time.hour";
  static constexpr std::string_view kHoursKey = "time.hours";
  static constexpr std::string_view kMinuteKey = "time.minute";
  static constexpr std::string_view kMinutesKey = "time.minutes";
  static constexpr std::string_view kSecondKey = "time.second";
  static constexpr std::string_view kSecondsKey = "time.seconds";
  static constexpr std::string_view kNoticeKey = "challenge.notice";
  static constexpr std::string_view kReplayTitleKey = "challenge.replay.title";
  // Its parameter kReplayNameParam is the entry's name.
  static constexpr std::string_view kReplayMessageKey = "challenge.replay.message";
  static constexpr std::string_view kReplayNameParam = "name";
  static constexpr std::string_view kAlreadyPlayedKey = "challenge.already_played";
  static constexpr std::string_view kUpdateNeededKey = "challenge.update_needed";
  static constexpr std::string_view kYesKey = "common.yes";
  static constexpr std::string_view kNoKey = "common.no";
  // The profile's mark that the notice was shown.
  static constexpr std::string_view kNoticeShownMark = "challenge.notice";
  static constexpr std::string_view kStartEvent = "challenge_start";
  static constexpr std::string_view kStartEventParam = "background";
  static constexpr std::string_view kFirstUnitSeparator = " ";
  static constexpr std::string_view kNextUnitSeparator = ", ";
  static constexpr std::string_view kEllipsis = "...";
  static constexpr std::string_view kNoName = "?";
  static constexpr double kRetrySeconds = 15.0;
  // The slot whose stored game resumes the same challenge level.
  static constexpr int32_t kResumeSlot = 1;

  int32_t challengeId = -1;
  base::DateTime startTime;
  base::DateTime endTime;
  platform::engine::Ref<platform::engine::GameObject> listRoot;
  platform::engine::Ref<platform::engine::Text> countdownText;
  platform::engine::Ref<platform::engine::Text> ownResultText;
  platform::engine::Ref<platform::engine::GameObject> playArea;
  platform::engine::Ref<platform::engine::GameObject> listFooter;
  // One row: a Button and a Text in its children.
  platform::engine::Ref<platform::engine::Prefab> rowPrefab;
  int32_t maxRows = 5;
  int32_t maxNameLength = 15;
  base::DateTime lastRefreshTime;
  // The time now (UTC); tests set a clock of their own.
  std::function<base::DateTime()> clock;

  // The name as a row shows it: longer than maxLength characters, its first maxLength - 3 and
  // the ellipsis.
  static std::string ShortenName(std::string_view name, int32_t maxLength);
  // The countdown's text for the seconds left (below zero counts as zero): the caption and at
  // most two units.
  static std::string CountdownText(int64_t secondsLeft);

  void Refresh();
  bool IsRefreshing() const { return static_cast<bool>(refreshPromise_); }
  void OnPlayClicked();
  // Asks for the entry's replay and launches it.
  Promise<> WatchReplay(int32_t entryId, const std::string& name);

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  base::DateTime Now() const;
  void OnLoginStateChanged();
  void ClearRows();
  platform::engine::Ref<platform::engine::GameObject> AddRow(const std::string& text, bool button);
  void FillList(const OnlineChallenge& challenge, bool hasOwnResult);
  void ShowListMessage(bool offline);
  void AskReplay(int32_t entryId, const std::string& name);
  void CheckSessionAndPlay();
  void PlayChallenge();
  void LoadAndStartChallenge();
  void StartWithDefinition(const nlohmann::json& definition);

  Promise<> refreshPromise_ = nullptr;
  base::Subscription loginChanged_;
  base::Subscription loginFailed_;
  base::Subscription languageChanged_;
  platform::engine::Ref<PendingChallengeUpload> upload_;
};

}  // namespace frontend
