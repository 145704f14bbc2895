/*
 * Loads a level's online results and summary into the panel and lets a result row start its
 * replay. The requests share one course: show the loading indicator, send, handle the reply, pass
 * errors to the shared popup, hide the indicator. A reply can come after its panel or row is gone,
 * so the callbacks hold a Ref and test it before use. LoadEntries copies ids, times, level
 * definition and heading into each row, which lets PlayReplay work from the row alone.
 */
#include "frontend/menus/leaderboard_panel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <vector>

#include "frontend/app/error_popups.h"
#include "frontend/app/level_launch_info.h"
#include "frontend/app/online_challenge_records.h"
#include "frontend/app/online_service.h"
#include "frontend/app/online_service_protocol.h"
#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/menus/challenge_replay.h"
#include "frontend/menus/ranking_panel.h"
#include "frontend/util/game_object_extensions.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/scene_manager.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Object;
using platform::engine::Ref;
using Json = OnlineService::Json;

namespace {

// The shared popup; an error it does not show goes on to the caller's chain.
void ShowOrRethrow(const std::exception_ptr& error) {
  // Rethrowing the same pointer keeps the exception's type for a later Catch. The callers place
  // Finally after this step, so their indicator is hidden in either case.
  if (!ErrorPopups::ShowForException(error)) std::rethrow_exception(error);
}

std::string CountText(int32_t number) {
  // The list alternates placeholder names and their values, so entries must be added in pairs.
  return Localization::GetWithParams(
      LeaderboardPanel::kCountKey,
      {"text", std::string(LeaderboardPanel::kCountText), "number", std::to_string(number)});
}

}  // namespace

Ref<platform::engine::Sprite> LeaderboardRow::IconFor(const std::string& key) const {
  // Searched with find, since operator[] would add an empty entry for an unknown key and cannot be
  // used in a const method.
  const auto icon = iconTable.find(key);
  return icon != iconTable.end() ? icon->second : defaultIcon;
}

std::string LeaderboardRow::TimesText(base::DateTime start, base::DateTime end) {
  std::string text = base::FormatDateTime(start, kDatePattern);
  // The span is compared in ticks, an hour being 3600 * TicksPerSecond. A span of exactly
  // kTwoDatesHours already shows both dates; a shorter one shows the start only.
  if (end.Ticks() - start.Ticks() >= kTwoDatesHours * 3600 * base::DateTime::TicksPerSecond) {
    text += std::string(kDateSeparator) + base::FormatDateTime(end, kDatePattern);
  }
  return text;
}

void LeaderboardRow::ShowTimes() {
  if (timeLabel) timeLabel->SetText(TimesText(startTime, endTime));
}

Promise<> LeaderboardRow::PlayReplay() {
  SetActive(loadingIndicator, true);
  const Ref<LeaderboardRow> self(this);
  return OnlineService::Instance()
      ->GetByTwoIds(resultId, levelId)
      .Then([self](const Json& reply) {
        if (!self) return;
        // The online page is the default return; the checks below replace it only when the replay
        // was opened elsewhere.
        LaunchRequest back =
            LaunchRequest::CreateMode2(self->levelId, self->levelDefinition, kBackToOnlinePage);
        // Back where the replay was opened: the campaign, the rankings, or the online page.
        const Ref<RankingPanel> rankings =
            self->transform()->root()->gameObject()->GetComponentInChildren<RankingPanel>();
        // The campaign scene is tested first, so it wins even when a rankings panel is open in it.
        if (platform::engine::SceneManager::GetActiveScene().name() ==
            SceneLoader::kCampaignScene) {
          // Only the selector changes here; the level id and definition given above stay in the
          // request.
          back.returnSelector = kBackToCampaign;
        } else if (rankings && rankings->isActiveAndEnabled()) {
          // A rankings panel that exists but is hidden does not count. For an open one its mode,
          // page and selection go along, so the return can lead to the same place.
          back.returnSelector = kBackToRankings;
          back.a = rankings->mode;
          back.b = rankings->page;
          back.c = rankings->selectedIndex;
        }
        ChallengeReplay::Launch(
            reply, LevelLaunchInfo::CreateFree(self->title, self->startTime, self->endTime), back);
      })
      .Catch(ShowOrRethrow)
      .Finally([self] {
        if (self) SetActive(self->loadingIndicator, false);
      });
}

void LeaderboardPanel::ShowFirstTab() {
  // While the tabs are locked a click changes neither the pages nor the buttons.
  if (tabsLocked) return;
  SetActive(firstPage, true);
  SetActive(secondPage, false);
  // The open tab's button is disabled, which leaves the other one as the only possible choice.
  if (firstTabButton) firstTabButton->SetInteractable(false);
  if (secondTabButton) secondTabButton->SetInteractable(true);
}

void LeaderboardPanel::ShowSecondTab() {
  if (tabsLocked) return;
  SetActive(firstPage, false);
  SetActive(secondPage, true);
  if (firstTabButton) firstTabButton->SetInteractable(true);
  if (secondTabButton) secondTabButton->SetInteractable(false);
}

void LeaderboardPanel::UseSingleTab() {
  // Goes through the lock check: with tabsLocked set the pages stay as they are, though the button
  // below is still widened.
  ShowSecondTab();
  // Once is enough: the second button already covers both places.
  if (!firstTabButton || !secondTabButton || !firstTabButton->gameObject()->activeSelf()) return;
  const auto first = firstTabButton->gameObject()->GetComponent<platform::engine::RectTransform>();
  const auto second =
      secondTabButton->gameObject()->GetComponent<platform::engine::RectTransform>();
  if (!first || !second) return;
  // The second button covers both places.
  const float dx = second->localPosition().x - first->localPosition().x;
  platform::engine::Vector2 size = second->sizeDelta();
  // With left pivots, the first button at 0 and the second at 200, each 200 wide, dx is 200: the
  // second becomes 400 wide and moves back to 0.
  size.x += dx;
  second->SetSizeDelta(size);
  platform::engine::Vector2 anchored = second->anchoredPosition();
  anchored.x -= dx;
  second->SetAnchoredPosition(anchored);
  // Hiding the first button also marks the work as done: the activeSelf check above then stops a
  // second call from widening the other button again.
  firstTabButton->gameObject()->SetActive(false);
}

void LeaderboardPanel::SetHeading(const std::string& value) {
  if (headingLabel) headingLabel->SetText(value);
}

Promise<> LeaderboardPanel::LoadEntries(
    int32_t levelId, std::shared_ptr<const simulation::LevelDefinition> definition) {
  if (rowContainer) {
    const auto root = rowContainer->transform();
    // Runs from the last child down, because detaching a child shifts the indices of those after
    // it.
    for (int32_t i = root->childCount() - 1; i >= 0; --i) {
      const auto child = root->GetChild(i);
      // Detached at once, so the container is empty before new rows arrive, even if the
      // destruction itself takes effect later.
      child->SetParent(nullptr, false);
      Object::Destroy(child->gameObject());
    }
  }
  SetActive(loadingIndicator, true);
  const Ref<LeaderboardPanel> self(this);
  return OnlineService::Instance()
      ->GetPathB(levelId, kResultsSegment)
      .Then([self, levelId, definition](const Json& reply) {
        // Parsed before the panel is tested, so an error thrown by a malformed reply still reaches
        // the popup when the panel has gone.
        const std::vector<LevelResult> results = LevelResult::ListFromJson(reply);
        if (!self || !self->rowPrefab || !self->rowContainer) return;
        // Positions count from 1 in the order of the reply; nothing is sorted here.
        int32_t position = 0;
        for (const LevelResult& result : results) {
          ++position;
          const Ref<LeaderboardRow> row = Object::Instantiate(
              self->rowPrefab->As<LeaderboardRow>(), self->rowContainer->transform(), false);
          if (!row) return;
          if (row->iconImage) row->iconImage->SetSprite(row->IconFor(result.key));
          if (row->positionLabel) row->positionLabel->SetText(std::to_string(position));
          if (row->valueLabel) row->valueLabel->SetText(std::to_string(result.value));
          if (row->moneyLabel) {
            row->moneyLabel->SetText(
                PlatformHelpers::FormatMoney(false, static_cast<float>(result.money)));
          }
          // The row borrows the panel's indicator, so loading a replay shows the same one as
          // loading the list.
          row->loadingIndicator = self->loadingIndicator;
          row->resultId = result.id;
          row->levelId = levelId;
          row->levelDefinition = definition;
          row->startTime = result.start;
          row->endTime = result.end;
          // Read when the reply arrives, so the heading has to be set by then; it becomes the
          // title of the replay's launch info.
          row->title = self->headingLabel ? self->headingLabel->text() : std::string();
        }
      })
      .Catch(ShowOrRethrow)
      .Finally([self] {
        if (self) SetActive(self->loadingIndicator, false);
      });
}

Promise<> LeaderboardPanel::LoadSummary(int32_t levelId) {
  using C = OnlineServiceProtocol::Json::Challenge;
  // Emptied before the request, so the figures of a level shown earlier do not remain while
  // loading or after a failure.
  for (const auto& label : countLabels) {
    if (label) label->SetText("");
  }
  if (detailLabel) detailLabel->SetText("");
  if (totalLabel) totalLabel->SetText(Localization::Get(kTotalKey) + std::string(kTotalSuffix));
  SetActive(loadingIndicator, true);
  const Ref<LeaderboardPanel> self(this);
  return OnlineService::Instance()
      ->PostArray(levelId)
      .Then([self](const Json& reply) {
        // A reply that is not an object leaves the labels in their emptied state.
        if (!self || !reply.is_object()) return;
        // Collected first and written after the loop, so a count that the reply lacks is shown as
        // 0. The detail and total labels change only when their names occur.
        std::array<int32_t, 3> counts{0, 0, 0};
        for (const auto& [name, number] : reply.items()) {
          if (!number.is_number()) continue;
          // Rounded to the nearest whole number, within the range of an int.
          const double value = std::clamp(number.get<double>() + 0.5, -2147483648.0, 2147483647.0);
          // The cast drops the fraction: 2.4 becomes 2.9 and then 2, while 2.6 becomes 3.1 and
          // then 3. The clamp has to come first, since casting a double outside the int range is
          // undefined; 1e12 ends as 2147483647.
          const int32_t whole = static_cast<int32_t>(value);
          for (std::size_t j = 0; j < counts.size(); ++j) {
            // Matched by name, so the order of the reply's entries does not matter and unknown
            // names are passed over.
            if (name == C::kSummaryCounts[j]) counts[j] = whole;
          }
          if (name == C::kSummaryDetail && self->detailLabel) {
            self->detailLabel->SetText(CountText(whole));
          }
          if (name == C::kSummaryTotal && self->totalLabel) {
            self->totalLabel->SetText(Localization::Get(kTotalKey) + std::string(kTotalSeparator) +
                                      std::to_string(whole));
          }
        }
        for (std::size_t j = 0; j < counts.size(); ++j) {
          // Uses the same index for label and count, so countLabels needs a place for each of the
          // three counts, though a place may be empty.
          if (self->countLabels[j]) self->countLabels[j]->SetText(CountText(counts[j]));
        }
      })
      .Catch(ShowOrRethrow)
      .Finally([self] {
        if (self) SetActive(self->loadingIndicator, false);
      });
}

}  // namespace frontend
