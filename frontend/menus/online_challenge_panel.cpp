/*
 * Shows the current online challenge with its ranking, own result and countdown, and starts the
 * challenge level or the replay of an entry. Refresh reads the challenge, then the player's own
 * result, and only then rebuilds the list, because the result decides which rows can be clicked
 * and whether the play area shows. Update runs the countdown, or asks again while challengeId is
 * -1. A press on play passes the notice, the play-time limits, the sign-in and the name check
 * before the level definition is loaded. Callbacks that finish later hold a Ref to the panel and
 * test it before use, as the panel may be gone by then.
 */
#include "frontend/menus/online_challenge_panel.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "base/logging.h"
#include "frontend/app/build_config.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/http_response.h"
#include "frontend/app/level_launch_info.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/pending_challenge_result.h"
#include "frontend/app/play_time_limit.h"
#include "frontend/app/reply_reader.h"
#include "frontend/app/save_manager.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/platform_service.h"
#include "frontend/core/quorvel_sdk_base.h"
#include "frontend/core/save_profile.h"
#include "frontend/menus/account_gate.h"
#include "frontend/menus/challenge_replay.h"
#include "frontend/menus/confirm_before_action.h"
#include "frontend/menus/replay_download_tools.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "frontend/ui/widgets/small_views.h"
#include "frontend/util/game_object_extensions.h"
#include "platform/engine/core/object.h"
#include "platform/engine/ui/button.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using Json = OnlineService::Json;

namespace {

base::LoggerPtr OnlineChallengePanelLog() { return base::GetLogger("OnlineChallengePanel"); }

// The length of a UTF-8 sequence that starts with this byte (1 for a stray continuation byte).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0 && lead <= 0xF7) return 4;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xC0 && lead <= 0xDF) return 2;
  // ASCII, stray continuation bytes and bytes from 0xF8 up count as one byte, so CodePoints moves
  // on with malformed text too.
  return 1;
}

// Splits the text into its UTF-8 sequences. The results are views into the text passed in, which
// must outlive them.
std::vector<std::string_view> CodePoints(std::string_view text) {
  std::vector<std::string_view> points;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
    // A sequence cut off at the end of the text is shortened to what is left: a last byte 0xE2
    // announces three bytes but yields a piece of one.
    if (at + length > text.size()) length = text.size() - at;
    points.push_back(text.substr(at, length));
    at += length;
  }
  return points;
}

// Only the number 1 takes the singular key. The separator comes first, so the caller decides how
// the unit joins the text before it.
std::string Unit(std::string_view separator, int64_t number, std::string_view one,
                 std::string_view many) {
  return std::string(separator) + std::to_string(number) + " " +
         Localization::Get(number == 1 ? one : many);
}

// The type behind an exception_ptr can be found out only by throwing it again. Errors that are not
// HTTP errors have no status and give false.
bool IsStatus(const std::exception_ptr& error, int32_t status) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    return e.StatusCode == status;
  } catch (...) {
    return false;
  }
}

// True for an HTTP request that failed on the network; other kinds of exception give false.
bool IsNetworkError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    return e.IsNetworkError;
  } catch (...) {
    return false;
  }
}

}  // namespace

// Counts code points rather than bytes, so an accented letter is not cut in half. With maxLength
// 10 a name of 12 keeps its first 7 and gets kEllipsis, for which three places are reserved. Below
// 3 there is no room for that, and the name is returned whole.
std::string OnlineChallengePanel::ShortenName(std::string_view name, int32_t maxLength) {
  const std::vector<std::string_view> points = CodePoints(name);
  if (maxLength < 3 || static_cast<int64_t>(points.size()) <= maxLength) return std::string(name);
  std::string shortened;
  for (int32_t i = 0; i < maxLength - 3; ++i) shortened += points[static_cast<std::size_t>(i)];
  return shortened + std::string(kEllipsis);
}

// Shows at most the two largest units and leaves out those that are zero. 93784 seconds are 1 day,
// 2 hours, 3 minutes and 4 seconds, shown as the day and the hours; 125 seconds show 2 minutes and
// 5 seconds. At zero just the leading text remains.
std::string OnlineChallengePanel::CountdownText(int64_t secondsLeft) {
  // After the end the countdown stays at zero rather than counting below it.
  const int64_t left = secondsLeft > 0 ? secondsLeft : 0;
  const int64_t days = left / 86400;
  // The remainder drops the whole days: 93784 / 3600 is 26, and 26 % 24 leaves 2 hours.
  const int64_t hours = left / 3600 % 24;
  const int64_t minutes = left / 60 % 60;
  const int64_t seconds = left % 60;
  std::string text = Localization::Get(kCountdownKey);
  if (days != 0) text += Unit(kFirstUnitSeparator, days, kDayKey, kDaysKey);
  if (hours != 0) {
    // The first unit shown follows the leading text and takes the first separator, a second one
    // takes the other. Which one applies depends on whether the larger unit was written.
    text += Unit(days != 0 ? kNextUnitSeparator : kFirstUnitSeparator, hours, kHourKey, kHoursKey);
  }
  // Minutes are dropped once there are days, even if the hours are zero: 1 day and 5 minutes reads
  // as 1 day.
  if (minutes != 0 && days == 0) {
    text += Unit(hours != 0 ? kNextUnitSeparator : kFirstUnitSeparator, minutes, kMinuteKey,
                 kMinutesKey);
  }
  if (seconds != 0 && days == 0 && hours == 0) {
    text += Unit(minutes != 0 ? kNextUnitSeparator : kFirstUnitSeparator, seconds, kSecondKey,
                 kSecondsKey);
  }
  return text;
}

// The clock member replaces the system time when it is set. Otherwise the time is cut to whole
// seconds.
base::DateTime OnlineChallengePanel::Now() const {
  if (clock) return clock();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  return base::DateTime::FromUnixSeconds(seconds);
}

void OnlineChallengePanel::Awake() { OnlineService::Instance(); }

// Sets up the listeners and the upload before the first Refresh, so that a sign-in change or a
// finished upload during that request is noticed.
void OnlineChallengePanel::Start() {
  if (const Ref<OnlineService> service = OnlineService::Instance()) {
    loginChanged_ = service->LoginStateChanged().Subscribe([this](bool) { OnLoginStateChanged(); });
  }
  loginFailed_ = QuorvelSdkBase::LoginFailed().Subscribe([this](bool) { OnLoginStateChanged(); });
  // The stored result of a finished challenge level is sent again from here until it is taken.
  upload_ = gameObject()->AddComponent<PendingChallengeUpload>();
  // Tested in the callbacks below, since the upload component calls them at times of its own.
  const Ref<OnlineChallengePanel> self(this);
  // -1 stands for no known challenge, the same value Update tests.
  upload_->currentChallengeId = [self] { return self ? self->challengeId : -1; };
  upload_->onUploaded = [self] {
    // A result that has just been accepted changes the ranking and the own result, so both are
    // read again.
    if (self) self->Refresh();
  };
  // Hidden until a list has been read; the end of a successful Refresh shows it.
  SetActive(listFooter, false);
  Refresh();
  // The row and result texts are composed when they are written, so a language change rebuilds
  // them through a full Refresh.
  languageChanged_ = Localization::AddLanguageChangedListener([this] { Refresh(); });
}

// The listeners capture the bare this pointer, so they must be dropped before the panel goes.
void OnlineChallengePanel::OnDestroy() {
  loginChanged_ = {};
  loginFailed_ = {};
  languageChanged_ = {};
}

// Also runs after a failed sign-in. The stored flag may belong to the previous account, so it is
// cleared at once instead of keeping its value until the new reply arrives.
void OnlineChallengePanel::OnLoginStateChanged() {
  OnlineChallengePanelLog()->info("the sign-in changed: the challenge is read again");
  if (const Ref<OnlineService> online = OnlineService::Instance()) {
    online->hasChallengeResult = false;
  }
  Refresh();
}

void OnlineChallengePanel::Update() {
  const base::DateTime now = Now();
  // The id stays -1 until a challenge has been read. If a later Refresh fails, the previous id and
  // end time are kept and the countdown goes on.
  if (challengeId == -1) {
    if (countdownText) SetActive(countdownText->gameObject(), false);
    // Counted from the start of the last Refresh, so attempts that fail are kRetrySeconds apart
    // and not repeated every frame.
    const double waited = static_cast<double>(now.Ticks() - lastRefreshTime.Ticks()) /
                          static_cast<double>(base::DateTime::TicksPerSecond);
    // One request at a time: a slow reply is not asked for again on top of itself.
    if (waited > kRetrySeconds && !IsRefreshing()) {
      OnlineChallengePanelLog()->info("no challenge yet: asking again");
      Refresh();
    }
    return;
  }
  if (!countdownText) return;
  // Whole seconds, with the fraction cut off: 90.7 seconds left count as 90.
  const int64_t left = (endTime.Ticks() - now.Ticks()) / base::DateTime::TicksPerSecond;
  const std::string text = CountdownText(left);
  // The text changes at most about once a second while Update runs every frame, so an unchanged
  // label is left alone.
  if (countdownText->text() != text) countdownText->SetText(text);
  SetActive(countdownText->gameObject(), true);
}

void OnlineChallengePanel::ClearRows() {
  if (!listRoot) return;
  const auto root = listRoot->transform();
  // Goes backwards because detaching a child moves the later ones down by one index.
  for (int32_t i = root->childCount() - 1; i >= 0; --i) {
    const auto child = root->GetChild(i);
    // Detached at once, so that the rows added next are the only children.
    child->SetParent(nullptr, false);
    Object::Destroy(child->gameObject());
  }
}

// Copies the row prefab, which may carry a button. Plain rows lose it, so a message or an entry
// without a replay cannot be clicked. Returns null when the list or the prefab is not set, which
// callers must expect.
Ref<GameObject> OnlineChallengePanel::AddRow(const std::string& text, bool button) {
  if (!listRoot || !rowPrefab) return nullptr;
  const auto clone = Object::Instantiate(rowPrefab->As<platform::engine::Transform>(),
                                         listRoot->transform(), false);
  if (!clone) return nullptr;
  const Ref<GameObject> row = clone->gameObject();
  if (!button) {
    // The true argument extends the search to inactive children.
    if (const auto clickable = row->GetComponentInChildren<platform::engine::Button>(true)) {
      Object::Destroy(clickable);
    }
  }
  if (const auto label = row->GetComponentInChildren<platform::engine::Text>(true)) {
    label->SetText(text);
  }
  return row;
}

// Replaces the whole list with one line, so old entries do not stand beside an error. The footer
// belongs to a loaded list and goes too.
void OnlineChallengePanel::ShowListMessage(bool offline) {
  ClearRows();
  // Offline the player learns why, not only that it failed.
  AddRow(Localization::Get(offline ? kOfflineKey : kErrorKey), false);
  SetActive(listFooter, false);
}

// Adds the entries in the order the service sent them, numbered from 1. The rows are appended, so
// the caller clears the list first.
void OnlineChallengePanel::FillList(const OnlineChallenge& challenge, bool hasOwnResult) {
  const int32_t build = BuildConfig::BuildNumber();
  const std::size_t count =
      std::min(challenge.entries.size(), static_cast<std::size_t>(std::max(maxRows, 0)));
  for (std::size_t i = 0; i < count; ++i) {
    const ChallengeEntry& entry = challenge.entries[i];
    const std::string name = entry.hasName ? entry.name : std::string(kNoName);
    const std::string text = std::to_string(i + 1) + ". " + ShortenName(name, maxNameLength) +
                             "  " +
                             PlatformHelpers::FormatMoney(false, static_cast<float>(entry.profit));
    // A replay is offered only to a player with a result, and only of this build's levels.
    const bool watchable = hasOwnResult && entry.buildNumber == build;
    const Ref<GameObject> row = AddRow(text, watchable);
    if (!row || !watchable) continue;
    const auto button = row->GetComponentInChildren<platform::engine::Button>(true);
    const Ref<OnlineChallengePanel> self(this);
    const int32_t entryId = entry.entryId;
    // The id and name are copied, because the challenge that holds the entry is released after the
    // list is built, while a click can come much later. The name passed on is the full one, not
    // the shortened one in the row.
    button->onClick.AddListener([self, entryId, name] {
      if (self) self->AskReplay(entryId, name);
    });
  }
}

// Makes two requests in sequence, since the second needs the id from the first. The old rows stay
// visible until the reply, and the own result and the play area are hidden until it is known which
// of them applies.
void OnlineChallengePanel::Refresh() {
  const Ref<OnlineService> service = OnlineService::Instance();
  if (!service) return;
  // Set before the request goes out, so a failed attempt also pushes back the next retry in
  // Update.
  lastRefreshTime = Now();
  if (ownResultText) SetActive(ownResultText->gameObject(), false);
  SetActive(playArea, false);
  // The loading line appears only in an empty list; existing entries are not replaced by it.
  if (listRoot && listRoot->transform()->childCount() == 0) {
    const Ref<GameObject> row = AddRow(Localization::Get(kLoadingKey), false);
    if (row) {
      if (const auto label = row->GetComponentInChildren<platform::engine::Text>(true)) {
        KeyedText::Attach(label, kLoadingKey);
      }
    }
  }
  const Ref<OnlineChallengePanel> self(this);
  const int32_t userId = service->UserId();
  // Holds the whole chain, including the step that fills the list. CheckSessionAndPlay waits on it
  // before it decides whether the player may play.
  refreshPromise_ =
      service->GetD()
          .ThenChain([self, userId](const Json& reply) -> Promise<> {
            const Ref<OnlineService> online = OnlineService::Instance();
            if (!self || !online) return Promise<>::Resolved();
            // Shared between callbacks that run after this one has returned, so neither the
            // challenge nor the found flag can live on the stack.
            const auto challenge =
                std::make_shared<OnlineChallenge>(OnlineChallenge::FromJson(reply));
            const auto found = std::make_shared<bool>(false);
            return online->GetE(userId, challenge->id)
                .Then([self, found](const Json& reply) {
                  // Parsed before found is set, so a reply that cannot be read does not count as a
                  // result.
                  const OwnChallengeResult own = OwnChallengeResult::FromJson(reply);
                  if (!self) return;
                  *found = true;
                  SetActive(self->playArea, false);
                  if (self->ownResultText) {
                    self->ownResultText->SetText(
                        Localization::Get(kOwnResultKey) + " " +
                        PlatformHelpers::FormatMoney(false, static_cast<float>(own.profit)) +
                        " (#" + std::to_string(own.rank) + ")");
                    SetActive(self->ownResultText->gameObject(), true);
                  }
                })
                .Catch([self](const std::exception_ptr& error) {
                  // Status 404 is the normal answer for a player without a result. Other errors go
                  // on to the outer Catch, but the Finally below runs first, so the list it fills
                  // is then replaced by the error line.
                  if (!IsStatus(error, 404)) std::rethrow_exception(error);
                  // No result yet: the player may play, unless a result waits to be sent.
                  if (self) SetActive(self->playArea, !PendingChallengeResult::Load().has_value());
                })
                .Finally([self, found, challenge] {
                  // Runs with and without an own result, so the ranking is shown in both cases.
                  // The challenge's id and times are stored here together.
                  if (!self) return;
                  self->challengeId = challenge->id;
                  self->startTime = challenge->start;
                  self->endTime = challenge->end;
                  self->ClearRows();
                  if (!challenge->entries.empty()) {
                    // The found flag is final at this point, and it decides whether rows get a
                    // replay button.
                    self->FillList(*challenge, *found);
                  } else {
                    self->AddRow(Localization::Get(kNoEntriesKey), false);
                  }
                  if (const Ref<OnlineService> online = OnlineService::Instance()) {
                    // CheckSessionAndPlay reads this after waiting for the refresh.
                    online->hasChallengeResult = *found;
                  }
                  SetActive(self->listFooter, true);
                });
          })
          .Catch([self](const std::exception_ptr& error) {
            // Stays false for errors that are not HTTP errors, such as an unreadable reply, which
            // then show the general error line.
            bool offline = false;
            try {
              std::rethrow_exception(error);
            } catch (const HttpRequestException& e) {
              offline = e.IsNetworkError;
              OnlineChallengePanelLog()->error("the challenge could not be read: status {}{}",
                                               e.StatusCode, e.IsNetworkError ? " (network)" : "");
            } catch (const std::exception& e) {
              OnlineChallengePanelLog()->error("the challenge could not be read: {}", e.what());
            }
            if (self) self->ShowListMessage(offline);
          })
          .Finally([self] {
            // An empty promise means that no refresh is running. CheckSessionAndPlay tests for
            // that.
            if (self) self->refreshPromise_ = nullptr;
          });
}

// Asks before a replay is downloaded, because watching it leaves this screen. The request starts
// with the first button; the second just closes the question.
void OnlineChallengePanel::AskReplay(int32_t entryId, const std::string& name) {
  GlobalPopupArgs args;
  args.Title = Localization::Get(kReplayTitleKey);
  args.Message =
      Localization::GetWithParams(kReplayMessageKey, {std::string(kReplayNameParam), name});
  args.FirstButtonText = Localization::Get(kYesKey);
  args.SecondButtonText = Localization::Get(kNoKey);
  args.ShowFirstButton = args.ShowSecondButton = true;
  const Ref<OnlineChallengePanel> self(this);
  args.OnFirst = [self, entryId, name](const std::string&) {
    if (self) self->WatchReplay(entryId, name).Done();
  };
  GlobalPopup::Show(std::move(args));
}

Promise<> OnlineChallengePanel::WatchReplay(int32_t entryId, const std::string& name) {
  const Ref<OnlineService> service = OnlineService::Instance();
  // Built before the request, so the replay carries the challenge times as they were at the click,
  // even if a Refresh changes them meanwhile.
  const LevelLaunchInfo info = LevelLaunchInfo::CreateFree(name, startTime, endTime);
  return service->GetByTwoIds(challengeId, entryId)
      .Then([info](const Json& reply) {
        ChallengeReplay::Launch(reply, info, LaunchRequest::CreateMode0());
      })
      .Catch([](const std::exception_ptr& error) {
        // ShowForException tells whether it had a popup for the error. One it does not know is
        // thrown on to the caller's chain.
        if (!ErrorPopups::ShowForException(error)) std::rethrow_exception(error);
      });
}

// Shows a notice before the first challenge, once per profile. A set FlagE skips it, as does the
// mark stored in IdsC.
void OnlineChallengePanel::OnPlayClicked() {
  SaveProfile& profile = SaveProfile::Current();
  const std::string mark(kNoticeShownMark);
  if (profile.FlagE ||
      std::find(profile.IdsC.begin(), profile.IdsC.end(), mark) != profile.IdsC.end()) {
    CheckSessionAndPlay();
    return;
  }
  // The mark is saved before the popup opens, so the notice counts as shown whichever button is
  // pressed. After a No, the next press goes straight to the session check.
  profile.IdsC.push_back(mark);
  SaveManager::SaveProfileRecord(profile);
  GlobalPopupArgs args;
  args.Message = Localization::Get(kNoticeKey);
  args.FirstButtonText = Localization::Get(kYesKey);
  args.SecondButtonText = Localization::Get(kNoKey);
  args.ShowFirstButton = args.ShowSecondButton = true;
  const Ref<OnlineChallengePanel> self(this);
  args.OnFirst = [self](const std::string&) {
    if (self) self->CheckSessionAndPlay();
  };
  GlobalPopup::Show(std::move(args));
}

void OnlineChallengePanel::CheckSessionAndPlay() {
  // The play-time rules come first: a broken one shows its notice and nothing starts.
  if (const Ref<PlayTimeLimit> limit = PlayTimeLimit::Instance()) {
    // CheckLimits must run before Notice is read, as it brings the notice up to date.
    limit->CheckLimits();
    if (PlayTimeLimit::Notice()) return;
  }
  const Ref<OnlineChallengePanel> self(this);
  AccountGate::RequireLoginPrompt().Done([self](bool signedIn) {
    if (!self || !signedIn) return;
    // With no refresh running, the panel already shows the state of this account and the level can
    // start directly.
    if (!self->refreshPromise_) {
      self->PlayChallenge();
      return;
    }
    // A sign-in starts a refresh: its answer tells whether the player has played already.
    self->refreshPromise_.Then([self] {
      // The panel may have been destroyed while the refresh was running.
      if (!self) return;
      const Ref<OnlineService> online = OnlineService::Instance();
      if (online && online->hasChallengeResult) {
        GlobalPopup::ShowMessage(Localization::Get(kAlreadyPlayedKey));
      } else {
        self->PlayChallenge();
      }
    });
  });
}

// Asks for confirmation first when the service requires a name and the player's is empty or made
// of digits only: "12345" is asked about, "Digger7" is not.
void OnlineChallengePanel::PlayChallenge() {
  const Ref<OnlineService> online = OnlineService::Instance();
  const std::string& name = online->UserName();
  const Ref<OnlineChallengePanel> self(this);
  if (!online->NameRequired() || (!name.empty() && !StringUtil::IsDigitsOnly(name))) {
    LoadAndStartChallenge();
    return;
  }
  ConfirmBeforeAction::Run([self] {
    if (self) self->LoadAndStartChallenge();
  });
}

// Covers the screen while the definition is loaded. The overlay is removed in Finally, so it goes
// away after a failure as well.
void OnlineChallengePanel::LoadAndStartChallenge() {
  const Ref<GameObject> busy = TimedOverlay::SpawnDefault();
  const Ref<OnlineChallengePanel> self(this);
  OnlineService::Instance()
      ->GetF(challengeId)
      .Then([self](const Json& definition) {
        if (self) self->StartWithDefinition(definition);
      })
      .Catch([](const std::exception_ptr& error) {
        // A network failure is explained in a popup. Other errors are thrown on and end up in
        // Done.
        if (!IsNetworkError(error)) std::rethrow_exception(error);
        ErrorPopups::ShowForException(error);
      })
      .Finally([busy] {
        if (busy) Object::Destroy(busy);
      })
      .Done();
}

// Checks and unpacks the definition, then either resumes the stored game of this level or starts
// it anew. Nothing is launched and no platform state is changed until the whole definition has
// been read.
void OnlineChallengePanel::StartWithDefinition(const Json& reply) {
  using C = OnlineServiceProtocol::Json::Challenge;
  const int32_t build = BuildConfig::BuildNumber();
  // Declared outside the try block because they are used after it.
  DownloadedReplay entry;
  simulation::LevelConfig config;
  int32_t definitionBuild = 0;
  try {
    const ReplyReader reader(reply, "ChallengeDefinition");
    definitionBuild = reader.Int<int32_t>(C::kBuild);
    // The build is compared before the entry is read, so a definition from another build leads to
    // the update message and not to a parsing error.
    if (definitionBuild != build) {
      GlobalPopup::ShowMessage(Localization::Get(kUpdateNeededKey));
      return;
    }
    const Json* entryJson = reader.Object(C::kDefinitionEntry);
    // Thrown into the catch below, so that a missing entry is reported like an unreadable one.
    if (entryJson == nullptr) throw std::invalid_argument("ChallengeDefinition.Entry is missing");
    entry = ReadReplayEntry(*entryJson, "ChallengeDefinition.Entry");
    config = LaunchInputs::ReadConfig(entry.ConfigJson);
  } catch (const std::exception& e) {
    SceneLoader::ShowLaunchError(e);
    return;
  }
  const simulation::LevelSetup setup = entry.Level.ToLevelSetup();
  // The stored game of the same level (on this build) is resumed rather than started over.
  const std::optional<SlotInfo> stored = SaveManager::LoadSlotInfo(kResumeSlot);
  // Points into stored, which therefore has to live until the launch call below has returned.
  const ReplayRecord* replay = stored && stored->Replay ? stored->Replay.get() : nullptr;
  // The slot may hold a game of another level. It is resumed only if the build, seed, background,
  // both store amounts and the rock cluster count all match; one difference, such as another seed,
  // starts the level afresh.
  const bool resume = replay != nullptr && replay->BuildNumber == build && replay->LevelSetup &&
                      replay->LevelSetup->Seed == setup.Seed &&
                      replay->LevelSetup->BackgroundName == setup.BackgroundName &&
                      replay->LevelSetup->FirstStoreAmount == setup.FirstStoreAmount &&
                      replay->LevelSetup->SecondStoreAmount == setup.SecondStoreAmount &&
                      replay->LevelSetup->RockClusterCount == setup.RockClusterCount;
  IPlatformService& platform = PlatformService::Instance();
  platform.SetActivity(PlatformActivity::RecordChallenge);
  platform.SetBackgroundCode(PlatformService::GetBackgroundCode(setup.BackgroundName));
  platform.OnChallengeLaunch();
  if (resume) {
    // Gets the same config, seed record and challenge id as a fresh start, so the resumed game
    // still belongs to this challenge.
    SceneLoader::LaunchReplayRecord(*replay, setup, config, entry.SeedRecord, challengeId);
    return;
  }
  // Logged for a fresh start only; a resumed game has returned above and is not counted again.
  Analytics::Instance().LogEvent(std::string(kStartEvent), std::string(kStartEventParam),
                                 setup.BackgroundName);
  SceneLoader::LaunchWithOverrides(setup, config, entry.SeedRecord, challengeId);
}

}  // namespace frontend
