/*
 * Drives the challenge ranking screen: Start loads the first challenges, SelectChallenge shows
 * one, and SetMode requests its ranking. Challenge, tab and page changes all end in SetMode, which
 * restarts a single coroutine that waits, asks for the entry count if it is unknown, then asks for
 * the rows. Replies arrive later, so handlers check that the panel still exists, and ranking
 * replies also check that page and challenge are unchanged. The busy overlay is shared by the
 * ranking, challenge and replay downloads. Watching a replay packs mode, page and challenge index
 * into a launch request that Start unpacks on return.
 */
#include "frontend/menus/ranking_panel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "base/logging.h"
#include "frontend/app/build_config.h"
#include "frontend/app/error_popups.h"
#include "frontend/app/http_response.h"
#include "frontend/app/level_launch_info.h"
#include "frontend/app/online_service.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/analytics.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/menus/account_gate.h"
#include "frontend/menus/account_panel.h"
#include "frontend/menus/challenge_replay.h"
#include "frontend/menus/leaderboard_panel.h"
#include "frontend/menus/level_info_panel.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/util/game_object_extensions.h"
#include "frontend/util/scene_utility.h"
#include "platform/engine/core/object.h"
#include "platform/engine/ui/button.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::IEnumerator;
using platform::engine::Object;
using platform::engine::Ref;
using Json = OnlineService::Json;

namespace {

base::LoggerPtr RankingPanelLog() { return base::GetLogger("RankingPanel"); }

// The shared error popup for a failed request; an error it does not show is logged, never
// thrown into the frame.
void ShowFailure(const std::exception_ptr& error) {
  if (ErrorPopups::ShowForException(error)) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    RankingPanelLog()->error("a ranking request failed: {}", e.what());
  }
}

// An exception_ptr can only be inspected by rethrowing it. Only an HttpRequestException carries an
// error key, so any other error counts as no match.
bool HasErrorKey(const std::exception_ptr& error, std::string_view key) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    return e.ErrorKey() == key;
  } catch (...) {
    return false;
  }
}

}  // namespace

// Both ends are inclusive: with bounds 100 and 120, builds 100 and 120 can be watched, 99 and 121
// cannot.
bool RankingPanel::IsWatchable(int32_t buildNumber) {
  return buildNumber >= BuildConfig::SecondNumber() && buildNumber <= BuildConfig::BuildNumber();
}

std::string RankingPanel::DateText(const OnlineChallenge& challenge) {
  // The division drops part hours, so a challenge of 24 hours 59 minutes counts as 24 and shows
  // one date, while one of exactly 25 hours shows both.
  const int64_t hours =
      (challenge.end.Ticks() - challenge.start.Ticks()) / (3600 * base::DateTime::TicksPerSecond);
  const std::string start = base::FormatDateTime(challenge.start, kDatePattern);
  if (hours < kOneDayHours) return Localization::Get(kDatePrefixKey) + " " + start;
  return Localization::GetWithParams(
      kDateRangeKey, {"start", start, "end", base::FormatDateTime(challenge.end, kDatePattern)});
}

void RankingPanel::Start() {
  const Ref<OnlineService> service = OnlineService::Instance();
  const bool flagged = service && service->IsUserFlagged();
  SetActive(flaggedObject, flagged);
  SetActive(unflaggedObject, !flagged);
  loadingChallenges = false;
  hasMoreChallenges = true;
  selectedIndex = -1;
  challenges.clear();
  // Back from a watched replay: the launch request holds (mode, page, challenge index). One
  // made by a level's results (mode 2, back to the rankings) also brings those results up.
  std::optional<LaunchRequest> restore;
  LaunchState& launch = SceneLoader::State();
  if (launch.PendingRequest &&
      (launch.PendingRequest->mode == 1 ||
       (launch.PendingRequest->mode == 2 &&
        launch.PendingRequest->returnSelector == LeaderboardRow::kBackToRankings))) {
    restore = launch.PendingRequest;
    // Taken out of the shared state so that the next visit to the panel starts afresh. Requests of
    // other kinds stay pending.
    launch.PendingRequest.reset();
  }
  // The clamp keeps the mode a valid index into modeToggles below.
  mode = restore ? std::clamp(restore->a, 0, kModeCount - 1) : 1;
  for (const auto& toggle : modeToggles) {
    // Set without notifying, so the toggles do not run OnTabToggled and start a ranking request
    // while the panel is still being set up.
    if (toggle) toggle->SetIsOnWithoutNotify(false);
  }
  if (modeToggles[static_cast<std::size_t>(mode)]) {
    modeToggles[static_cast<std::size_t>(mode)]->SetIsOnWithoutNotify(true);
  }
  SetActive(moreChallengesObject, false);
  SetActive(previousChallengeObject, false);
  SetActive(previousPageButton, false);
  SetActive(nextPageButton, false);
  SetActive(busyOverlay, false);
  page = 0;
  if (dateLabel) dateLabel->SetText(Localization::Get(kDatePrefixKey));
  for (const auto& image : singleDayImages) {
    if (image) SetActive(image->gameObject(), false);
  }
  if (multiDayImage) SetActive(multiDayImage->gameObject(), false);
  ColourTabs();
  if (!service) return;
  const int32_t index = restore ? std::max(restore->c, 0) : 0;
  // The first request must reach the challenge to return to: index 13 asks for 14 challenges,
  // index 4 still asks for a full ten.
  const int32_t wanted = std::max(PageSize, index + 1);
  const Ref<RankingPanel> self(this);
  loadingFirstPage_ = true;
  service->PostPair(0, wanted)
      .Then([self, restore, index, wanted](const std::vector<Json>& reply) {
        if (!self) return;
        self->ApplyFirstPage(OnlineChallenge::ListFromJson(reply), wanted);
        if (restore) {
          // SelectChallenge goes first because it resets the page to 0 and starts a request for
          // it. The SetMode below then puts the stored page back and stops that request while it
          // is still in its delay.
          self->SelectChallenge(index);
          self->page = restore->b;
          self->SetMode(restore->a, false, restore->b);
          if (restore->mode == 2) self->ShowResultPanel(restore->levelId, restore->levelDefinition);
        } else {
          self->SelectChallenge(0);
          self->SetMode(1, true, -1);
        }
      })
      .Catch(ShowFailure)
      .Finally([self] {
        if (self) self->loadingFirstPage_ = false;
      });
}

void RankingPanel::OpenResults() {
  if (!selectedChallenge) return;
  // The result panel is the signed-in player's account panel: the sign-in comes first.
  const int32_t levelId = selectedChallenge->id;
  const Ref<RankingPanel> self(this);
  AccountGate::RequireSdkLogin()
      .Then([self, levelId](bool signedIn) {
        if (self && signedIn) self->ShowResultPanel(levelId, nullptr);
      })
      .ThenOrReport();
}

// Reuses the active scene's account panel and makes one from the prefab only when there is none;
// without either, nothing opens. The heading stays empty when the level's id is not among the
// loaded challenges.
void RankingPanel::ShowResultPanel(int32_t levelId,
                                   std::shared_ptr<const simulation::LevelDefinition> definition) {
  Ref<AccountPanel> panel = SceneUtility::FindInActiveScene<AccountPanel>(*this);
  if (!panel) {
    if (!resultPanelPrefab) return;
    panel = Object::Instantiate(resultPanelPrefab->As<AccountPanel>());
    if (!panel) return;
  }
  panel->gameObject()->SetActive(true);
  panel->transform()->SetAsLastSibling();
  std::string heading;
  for (const OnlineChallenge& challenge : challenges) {
    if (challenge.id == levelId) heading = DateText(challenge);
  }
  panel->ShowLevelSection(levelId, std::move(definition), heading, false);
}

// A short reply marks the end of the list. When exactly the wanted number arrives the end is not
// yet known, and a later fetch that brings fewer than ten settles it.
void RankingPanel::ApplyFirstPage(const std::vector<OnlineChallenge>& firstPage, int32_t wanted) {
  challenges = firstPage;
  if (static_cast<int64_t>(challenges.size()) < wanted) hasMoreChallenges = false;
}

// An index outside the loaded list is ignored, so NextChallenge and PreviousChallenge need no end
// checks of their own. A valid one updates dates, pictures and arrows, then reloads the ranking
// from page 0 in the current mode.
void RankingPanel::SelectChallenge(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(challenges.size())) return;
  selectedIndex = index;
  // A copy, not a reference into the list, because the fetch below appends to challenges and may
  // move its elements.
  selectedChallenge = challenges[static_cast<std::size_t>(index)];
  const OnlineChallenge& challenge = *selectedChallenge;
  if (dateLabel) dateLabel->SetText(DateText(challenge));
  const int64_t hours =
      (challenge.end.Ticks() - challenge.start.Ticks()) / (3600 * base::DateTime::TicksPerSecond);
  const auto sprite = imageSprites.find(challenge.imageKey);
  // An image key without a sprite gives a null picture; the image that fits the challenge's length
  // is still activated.
  const Ref<platform::engine::Sprite> picture =
      sprite != imageSprites.end() ? sprite->second : nullptr;
  const bool oneDay = hours < kOneDayHours;
  for (const auto& image : singleDayImages) {
    if (!image) continue;
    SetActive(image->gameObject(), oneDay);
    if (oneDay) image->SetSprite(picture);
  }
  if (multiDayImage) {
    SetActive(multiDayImage->gameObject(), !oneDay);
    if (!oneDay) multiDayImage->SetSprite(picture);
  }
  page = 0;
  SetActive(previousPageButton, false);
  SetActive(nextPageButton, false);
  const int32_t count = static_cast<int32_t>(challenges.size());
  // Towards the end of the loaded list the next ten are fetched (from the fifth-last on).
  if (hasMoreChallenges && !loadingChallenges && index >= count - 5) {
    SetActive(busyOverlay, true);
    loadingChallenges = true;
    const Ref<RankingPanel> self(this);
    OnlineService::Instance()
        ->PostPair(count, PageSize)
        .Then([self](const std::vector<Json>& reply) {
          if (!self) return;
          const std::vector<OnlineChallenge> more = OnlineChallenge::ListFromJson(reply);
          self->challenges.insert(self->challenges.end(), more.begin(), more.end());
          if (static_cast<int32_t>(more.size()) < PageSize) self->hasMoreChallenges = false;
          // Uses the selection at the time of the reply, as the player may have moved on since the
          // request. A player waiting on the last loaded challenge gets the arrow back here.
          SetActive(self->moreChallengesObject,
                    self->selectedIndex < static_cast<int32_t>(self->challenges.size()) - 1);
        })
        .Catch(ShowFailure)
        .Finally([self] {
          if (!self) return;
          self->loadingChallenges = false;
          // The ranking coroutine started by SetMode uses the same overlay, so it is hidden here
          // only when that coroutine has ended.
          if (!self->rankingRoutine_.isRunning()) SetActive(self->busyOverlay, false);
        });
  }
  SetActive(previousChallengeObject, index > 0);
  SetActive(moreChallengesObject, index < count - 1);
  SetMode(mode, true, -1);
}

void RankingPanel::ColourTabs() {
  for (std::size_t i = 0; i < tabGraphics.size(); ++i) {
    if (tabGraphics[i]) {
      tabGraphics[i]->SetColor(static_cast<int32_t>(i) == mode ? selectedTabColour : tabColour);
    }
  }
}

// Every ranking reload passes through here. A new mode, or force, returns to page 0 and forgets
// the entry count, while a plain page change keeps the count. A newPage of -1 means no page was
// asked for, leaving the page as it then stands. A mode out of range throws before any state
// changes.
void RankingPanel::SetMode(int32_t newMode, bool force, int32_t newPage) {
  if (newMode < 0 || newMode >= kModeCount) {
    throw std::invalid_argument("RankingPanel: no ranking mode " + std::to_string(newMode));
  }
  if (newMode != mode) force = true;
  mode = newMode;
  if (force) {
    page = 0;
    SetActive(previousPageButton, false);
    entryCount = -1;
  }
  if (newPage != -1) {
    page = newPage;
    SetActive(previousPageButton, page > 0);
  }
  ColourTabs();
  // Mode and page are already stored at this point, but without a challenge there is nothing to
  // request.
  if (!selectedChallenge) return;
  SetActive(nextPageButton, false);
  SetActive(busyOverlay, true);
  UpdateNextPageButton();
  ShowPlaceholderRows();
  // Stopping the coroutine during its delay means its request is never sent. A request already
  // sent still answers, which is why the reply handlers call IsCurrent.
  if (rankingRoutine_) StopCoroutine(rankingRoutine_);
  requestDone = false;
  rankingRoutine_ = StartCoroutine(RankingRequest(mode, page, selectedChallenge->id));
}

// The coroutine covers both the delay and the ranking request; the two flags cover the challenge
// list downloads, which run outside it.
bool RankingPanel::IsBusy() const {
  return rankingRoutine_.isRunning() || loadingChallenges || loadingFirstPage_;
}

bool RankingPanel::IsCurrent(int32_t requestPage, int32_t challengeId) const {
  return page == requestPage && selectedChallenge && selectedChallenge->id == challengeId;
}

// The parameters are fixed when the coroutine starts, so the later reply can be compared with what
// the panel shows by then.
IEnumerator RankingPanel::RankingRequest(int32_t requestMode, int32_t requestPage,
                                         int32_t challengeId) {
  // Quick mode or page changes stop this wait, so only the last one is sent.
  co_await platform::engine::WaitForSeconds{requestDelay};
  ModeRequest(requestMode, requestPage, challengeId).Finally([this] { requestDone = true; });
  // Made before the wait: a lambda kept across it would sit in the coroutine's frame, a member
  // of a type without linkage that GCC refuses inside a combined batch.
  platform::engine::WaitUntil done([this] { return requestDone; });
  co_await done;
  requestDone = false;
  SetActive(busyOverlay, false);
}

Promise<> RankingPanel::ModeRequest(int32_t requestMode, int32_t requestPage, int32_t challengeId) {
  const Ref<OnlineService> service = OnlineService::Instance();
  const Ref<RankingPanel> self(this);
  Promise<> count = Promise<>::Resolved();
  // The count is asked for once per mode and challenge; -1 marks it as unknown. Page changes reuse
  // it.
  if (entryCount < 0) {
    Promise<Json> asked = requestMode == 0   ? service->GetH(challengeId)
                          : requestMode == 1 ? service->GetG(challengeId)
                                             : service->GetI(challengeId);
    count = asked
                .Then([self, requestPage, challengeId](const Json& reply) {
                  // Read before the checks below, so a reply that does not read is reported even
                  // when the panel has moved on.
                  const int32_t total = RankingCountFromJson(reply);
                  if (!self || !self->IsCurrent(requestPage, challengeId)) return;
                  self->entryCount = total;
                  // A page below 0 would distort the sum: with 5 entries and page -1, 5 + 10
                  // exceeds 10 and would offer a next page that does not exist. The row reply
                  // brings the real page number first.
                  if (self->page >= 0) self->UpdateNextPageButton();
                })
                .Catch(ShowFailure);
  }
  const int32_t offset = requestPage < 0 ? -1 : requestPage * PageSize;
  // Chained so that the rows are requested after the count has been dealt with, not alongside it.
  return count.ThenChain([self, service, requestMode, requestPage, challengeId, offset] {
    if (!self) return Promise<>::Resolved();
    if (requestMode == 0) {
      return service->GetWithParams(challengeId, offset, PageSize)
          .Then([self, requestPage, challengeId](const Json& reply) {
            const RankingPage answer = RankingPage::FromJson(reply);
            if (!self || !self->IsCurrent(requestPage, challengeId)) return;
            self->ClearRows();
            if (answer.rows.empty()) {
              SetActive(self->nextPageButton, false);
              return;
            }
            // The reply names the page it holds, which turns a request for the player's own page
            // into a real number. It must be stored before the buttons and FillRows, as both
            // compute from it: page 4 makes the first rank 41.
            self->page = answer.page;
            self->UpdateNextPageButton();
            SetActive(self->previousPageButton, self->page > 0);
            self->FillRows(answer.rows, true, 0);
          })
          .Catch([self](const std::exception_ptr& error) {
            if (self) SetActive(self->busyOverlay, false);
            // Having no entry is an expected answer here, so it becomes a single text row instead
            // of an error popup.
            if (self && HasErrorKey(error, kNoOwnEntryError)) {
              self->ClearRows();
              if (const Ref<LevelInfoPanel> row = self->AddRow()) {
                row->HideAll(Localization::Get(kNoOwnEntryKey));
              }
              return;
            }
            ShowFailure(error);
          });
    }
    Promise<std::vector<Json>> rows =
        requestMode == 1
            ? service->GetListWithParamsA(challengeId, offset, PageSize, self->optionSwitch)
            : service->GetListWithParamsB(challengeId, offset, PageSize);
    return rows
        .Then([self, requestMode, requestPage, challengeId](const std::vector<Json>& reply) {
          std::vector<RankingRow> answer = RankingRow::ListFromJson(reply);
          if (self) self->OnEntries(requestMode, requestPage, challengeId, std::move(answer));
        })
        .Catch(ShowFailure);
  });
}

// Takes the rows of modes 1 and 2. An empty first page gets one row with a message, while an empty
// later page just leaves the list cleared.
void RankingPanel::OnEntries(int32_t requestMode, int32_t requestPage, int32_t challengeId,
                             std::vector<RankingRow> rows) {
  if (!IsCurrent(requestPage, challengeId)) return;
  ClearRows();
  const Ref<OnlineService> service = OnlineService::Instance();
  // The player's own row goes unmarked only on the first challenge in the list, and there only
  // while ServiceFlag is not set.
  const bool marker = selectedIndex != 0 || (service && service->ServiceFlag);
  if (rows.empty() && page == 0) {
    if (const Ref<LevelInfoPanel> row = AddRow()) row->HideAll(Localization::Get(kEmptyKey));
    return;
  }
  int32_t option = 0;
  if (requestMode == 1 && playerSwitch && service && service->IsLoggedIn()) {
    option = service->IsUserFlagged() ? 1 : 0;
  }
  FillRows(rows, marker, option);
}

void RankingPanel::UpdateNextPageButton() {
  // True when entries remain after this page: of 25 entries, page 1 leaves 15 > 10 and shows the
  // button, page 2 leaves 5 and hides it. Exactly 20 entries end at page 1, and an unknown count
  // of -1 hides it on page 0.
  SetActive(nextPageButton, entryCount - page * PageSize > PageSize);
}

void RankingPanel::ClearRows() {
  if (!rowsRoot) return;
  const auto root = rowsRoot->transform();
  // Runs backwards because detaching a child shifts the ones after it. Detaching also removes the
  // row from the count at once, so Rows and newly added rows do not depend on when Destroy takes
  // effect.
  for (int32_t i = root->childCount() - 1; i >= 0; --i) {
    const auto child = root->GetChild(i);
    child->SetParent(nullptr, false);
    Object::Destroy(child->gameObject());
  }
}

Ref<LevelInfoPanel> RankingPanel::AddRow() {
  if (!rowsRoot || !rowPrefab) return nullptr;
  return Object::Instantiate(rowPrefab->As<LevelInfoPanel>(), rowsRoot->transform(), false);
}

// Shows numbered blank rows while the request runs, so the list has its final length early. With
// 23 entries, page 2 gets min(10, 23 - 20) = 3 rows, ranked 21 to 23. With the count unknown the
// list stays empty.
void RankingPanel::ShowPlaceholderRows() {
  ClearRows();
  if (entryCount < 0) return;
  const int32_t shown = std::min(PageSize, entryCount - std::max(page, 0) * PageSize);
  for (int32_t j = 0; j < shown; ++j) {
    const Ref<LevelInfoPanel> row = AddRow();
    if (!row) return;
    if (row->RankText) row->RankText->SetText(std::to_string(std::max(page, 0) * PageSize + j + 1));
    if (row->NameText) row->NameText->SetText("");
    if (row->ScoreText) row->ScoreText->SetText("");
  }
}

void RankingPanel::FillRows(const std::vector<RankingRow>& rows, bool markerFlag, int32_t) {
  const Ref<OnlineService> service = OnlineService::Instance();
  const int32_t me = service ? service->UserId() : 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RankingRow& entry = rows[i];
    // Ranks follow from the position, not from the reply: the fifth row of page 2 is 20 + 4 + 1 =
    // 25. The page must therefore be settled before this call.
    const int32_t rank = std::max(page, 0) * PageSize + static_cast<int32_t>(i) + 1;
    const Ref<LevelInfoPanel> row = AddRow();
    if (!row) return;
    const bool own = markerFlag && entry.userId == me;
    row->Setup(static_cast<int32_t>(i), rank, own, entry.userId, detailsAllowed);
    if (row->RankText) row->RankText->SetText(std::to_string(rank));
    if (row->NameText) row->NameText->SetText(entry.name);
    if (row->ScoreText) {
      row->ScoreText->SetText(
          PlatformHelpers::FormatMoney(false, static_cast<float>(entry.profit)));
    }
    // The replay button sits in the row's further part; it is there only for a watchable row.
    const bool watchable = watchAllowed && IsWatchable(entry.buildNumber);
    if (row->OtherPart) row->OtherPart->SetActive(watchable);
    if (!watchable || !row->OtherPart) continue;
    const auto button = row->OtherPart->GetComponentInChildren<platform::engine::Button>(true);
    if (!button) continue;
    const Ref<RankingPanel> self(this);
    // Entry and rank are captured by value, because the rows vector is gone by the time the button
    // is clicked.
    button->onClick.AddListener([self, entry, rank] {
      if (self) self->ConfirmWatch(entry, rank);
    });
  }
}

std::vector<Ref<LevelInfoPanel>> RankingPanel::Rows() const {
  std::vector<Ref<LevelInfoPanel>> rows;
  if (!rowsRoot) return rows;
  const auto root = rowsRoot->transform();
  for (int32_t i = 0; i < root->childCount(); ++i) {
    if (const auto row = root->GetChild(i)->gameObject()->GetComponent<LevelInfoPanel>()) {
      rows.push_back(row);
    }
  }
  return rows;
}

// Does not check for a last page; hiding the button in UpdateNextPageButton is what stops the
// player there.
void RankingPanel::NextPage() {
  SetMode(mode, false, page + 1);
  SetActive(previousPageButton, true);
}

void RankingPanel::PreviousPage() {
  if (page > 0) SetMode(mode, false, page - 1);
  if (page <= 0) SetActive(previousPageButton, false);
}

void RankingPanel::OnTabToggled(bool on) {
  // Switching tabs can report both the toggle going off and the one coming on; acting only on the
  // latter avoids a double reload.
  if (!on) return;
  for (std::size_t i = 0; i < modeToggles.size(); ++i) {
    if (modeToggles[i] && modeToggles[i]->isOn()) {
      SetMode(static_cast<int32_t>(i), false, -1);
      return;
    }
  }
}

// Resolves at once, without calling onEntry, when no challenge is selected. The overlay is taken
// down in Finally, so a failed download does not leave it up.
Promise<> RankingPanel::LoadEntry(int32_t value,
                                  std::function<void(const nlohmann::json&)> onEntry) {
  if (!selectedChallenge) return Promise<>::Resolved();
  SetActive(busyOverlay, true);
  const Ref<RankingPanel> self(this);
  return OnlineService::Instance()
      ->GetByTwoIds(selectedChallenge->id, value)
      .Then([onEntry = std::move(onEntry)](const Json& reply) { onEntry(reply); })
      .Finally([self] {
        if (self) SetActive(self->busyOverlay, false);
      });
}

void RankingPanel::ConfirmWatch(const RankingRow& row, int32_t rank) {
  GlobalPopupArgs args;
  args.Title = Localization::Get(kWatchTitleKey);
  args.Message = Localization::GetWithParams(kWatchMessageKey,
                                             {"name", row.name, "rank", std::to_string(rank)});
  args.FirstButtonText = Localization::Get("common.yes");
  args.SecondButtonText = Localization::Get("common.no");
  args.ShowFirstButton = args.ShowSecondButton = true;
  const Ref<RankingPanel> self(this);
  // The popup can outlast the row it came from, so the row data is copied into the callback.
  args.OnFirst = [self, row](const std::string&) {
    if (self) self->WatchEntry(row).Done();
  };
  GlobalPopup::Show(std::move(args));
}

Promise<> RankingPanel::WatchEntry(const RankingRow& row) {
  if (!selectedChallenge) return Promise<>::Resolved();
  const OnlineChallenge challenge = *selectedChallenge;
  // The place to return to is recorded before the download, so paging meanwhile does not change
  // it. Start reads the three values back as a, b and c.
  const LaunchRequest back = LaunchRequest::CreateMode1(mode, page, selectedIndex);
  const LevelLaunchInfo info =
      LevelLaunchInfo::CreateFree(row.name, challenge.start, challenge.end);
  const int32_t entryId = row.entryId;
  return LoadEntry(entryId,
                   [challenge, entryId, info, back](const Json& reply) {
                     Analytics::Instance().LogEvent(
                         std::string(kWatchEvent),
                         {{std::string(kWatchEventChallenge), std::to_string(challenge.id)},
                          {std::string(kWatchEventEntry), std::to_string(entryId)}});
                     ChallengeReplay::Launch(reply, info, back);
                   })
      .Catch([](const std::exception_ptr& error) {
        // Errors that the shared popup does not handle still get a general message, so a failed
        // replay is not silent.
        if (ErrorPopups::ShowForException(error)) return;
        GlobalPopup::ShowMessage(Localization::Get(kWatchFailedKey));
      });
}

}  // namespace frontend
