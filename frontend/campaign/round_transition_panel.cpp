/*
 * Shows the passage between rounds of an online campaign as bars that grow in steps toward each
 * member's share of the best result. ShowRound resets the panel, lets FillBars create the bars
 * from the round's records, then starts WaitForBars, which polls the shared bar list and reveals
 * the continue button once every bar is full. The bars advance on their own in Update, asking
 * their owner for the pace. The order of clearing, filling and waiting matters, since an empty
 * list counts as full.
 */
#include "frontend/campaign/round_transition_panel.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "frontend/app/campaign_manager.h"
#include "frontend/app/game_session.h"
#include "frontend/app/online_campaign_records.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/online_campaign_controller.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/round_report_data.h"
#include "frontend/campaign/round_summary_card.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/ui/widgets/timed_label.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using platform::engine::Object;
using platform::engine::Ref;

// ---- ProgressBarPanel ----

void ProgressBarPanel::SetUser(const std::string& name, int32_t id, bool flag) {
  userId = id;
  if (nameText) nameText->SetText(RoundSummaryCard::EscapeMarkup(name));
  SetHighlighted(flag);
}

void ProgressBarPanel::FormatTime(float value, float best) {
  if (valueText) valueText->SetText(PlatformHelpers::FormatMoney(false, value));
  // The bar's share of the best: 300 against 1200 gives 0.25. A best of 0 or less gives 0 instead
  // of dividing by it, and a negative value is clamped to 0.
  target = best > 0.0f ? std::clamp(value / best, 0.0f, 1.0f) : 0.0f;
  shown = 0.0f;
  steps_ = 0;
  waited_ = 0.0f;
  // Cleared with the step counters, so a bar given a new value fills from zero and reports again.
  told_ = false;
}

void ProgressBarPanel::SetCount(int32_t) {}

void ProgressBarPanel::SetHighlighted(bool on) {
  if (highlight) highlight->SetActive(on);
}

// The bars keep no state shared between them.
void ProgressBarPanel::ClearStatic() {}

void ProgressBarPanel::Update() {
  if (!IsFull()) {
    waited_ += platform::engine::Time::deltaTime();
    const float interval = kStepSeconds * (owner != nullptr ? owner->IntervalFactor() : 1.0f);
    // A long frame takes several steps and carries the rest over: with an interval of 0.02 s, a
    // frame of 0.05 s takes two steps and keeps 0.01 s.
    while (waited_ >= interval && !IsFull()) {
      waited_ -= interval;
      ++steps_;
      // Worked out from the step count rather than summed up, so no rounding error builds up. Bars
      // share one speed, so a target of 0.25 is reached in about a quarter of the steps of a full
      // bar.
      shown = std::min(target, static_cast<float>(steps_) / kStepsToFull);
    }
  }
  if (fill)
    fill->SetSizeWithCurrentAnchors(platform::engine::RectTransform::Axis::Horizontal,
                                    fullWidth * shown);
  if (IsFull() && !told_) {
    // Set before the call: if onFull restarts this bar through FormatTime, the flag cleared there
    // must not be overwritten afterwards.
    told_ = true;
    if (onFull) onFull();
  }
}

// ---- RoundTransitionPanel ----

platform::engine::IEnumerator RoundTransitionPanel::ShowRound(int32_t index, bool waitForRecords,
                                                              bool skipWait, bool hide) {
  roundIndex = index;
  CampaignUI* screen = CampaignUI::Instance();
  if (waitForRecords && !skipWait && screen != nullptr) {
    // Counts the hints still unanswered. The callbacks hold it weakly, so a hint answered after
    // this coroutine is gone changes nothing. With no hints queued the count stays 0 and the wait
    // ends at once.
    const auto pending = std::make_shared<int32_t>(0);
    const std::weak_ptr<int32_t> weak = pending;
    *pending += screen->QueueRecordHints(index + 1, [weak] {
      if (const auto p = weak.lock()) --*p;
    });
    const platform::engine::WaitUntil answered([pending] { return *pending <= 0; });
    co_await answered;
  }
  hideSummary = hide;
  ClearBars();
  finished = false;
  gameObject()->SetActive(true);
  if (skipButton) skipButton->SetActive(true);
  if (continueButton) continueButton->SetActive(false);
  if (summaryPart) summaryPart->SetActive(false);
  ProgressBarPanel::ClearStatic();
  const int32_t year = YearOf(index);
  if (yearText) yearText->SetText(std::to_string(year));
  if (yearLabel) yearLabel->ShowFormatted(year, kYearKey);
  FillBars();
  // Must follow FillBars: over an empty list the wait is already met, and the continue button
  // would show at once. It is started, not awaited, so the manager is told of the finished level
  // while the bars still grow.
  StartCoroutine(WaitForBars());
  if (!CampaignManager::IsQuitting()) {
    if (const auto manager = CampaignManager::Instance()) {
      if (const auto campaign = GameSession::Campaign()) manager->OnLevelFinished(*campaign);
    }
  }
}

void RoundTransitionPanel::FillBars() {
  // Without a prefab, a manager or a campaign state there are no bars, and WaitForBars then goes
  // straight to the end.
  if (CampaignManager::IsQuitting() || !barPrefab) return;
  const auto manager = CampaignManager::Instance();
  if (!manager || !manager->CampaignState()) return;
  // These point into the manager's records and are used until the last bar is made, so the records
  // must not change during this method.
  std::vector<const OnlineLevelResult*> results;
  for (const OnlineLevelRecord& record : manager->LevelRecords()) {
    if (record.Result.Round == roundIndex) results.push_back(&record.Result);
  }
  // The participant the saved round entry marks (its place among the members), -1 for none:
  // the entries count rounds from 1, the transition's index from 0.
  int32_t marked = -1;
  if (const auto& progress = GameSession::GetLevelProgress()) {
    for (const simulation::SaveSection& section : progress->LevelSections) {
      const report::RoundEntry entry = report::FromSection(section);
      if (entry.Round == roundIndex + 1) {
        marked = entry.Marked;
        break;
      }
    }
  }
  // The members still in, each with its result of the round (none: 0); the best of those shown
  // fills its bar.
  std::vector<std::pair<const OnlineCampaignMember*, const OnlineLevelResult*>> shown;
  std::vector<bool> highlighted;
  const OnlineLevelResult* best = nullptr;
  const auto& members = manager->CampaignState()->Members;
  for (std::size_t i = 0; i < members.size(); ++i) {
    const OnlineCampaignMember& member = members[i];
    if (!ShownAt(member.ExitRound.value_or(0), roundIndex)) continue;
    // Pushed only for members that are shown, so it stays in step with `shown`, while the mark is
    // compared with the place among all members. With member 1 of three gone and 2 marked, this
    // holds false, true.
    highlighted.push_back(static_cast<int32_t>(i) == marked);
    const auto found = std::find_if(results.begin(), results.end(), [&](const auto* r) {
      return r->OwnerSlotPosition == member.SlotPosition;
    });
    const OnlineLevelResult* result = found != results.end() ? *found : nullptr;
    if (result != nullptr && (best == nullptr || result->Money > best->Money)) best = result;
    shown.emplace_back(&member, result);
  }
  // A best below zero is raised to 0, which FormatTime turns into empty bars for everyone.
  const float bestValue = best != nullptr ? static_cast<float>(std::max(best->Money, 0)) : 0.0f;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const auto& [member, result] = shown[k];
    const Ref<ProgressBarPanel> bar =
        Object::Instantiate(barPrefab->As<ProgressBarPanel>(), barParent);
    if (!bar) continue;
    bar->owner = this;
    bar->SetUser(OnlineCampaignController::DisplayName(*manager, *member), member->UserId,
                 highlighted[k]);
    bar->FormatTime(result != nullptr ? static_cast<float>(result->Money) : 0.0f, bestValue);
    bar->SetCount(static_cast<int32_t>(results.size()));
    bars.push_back(bar);
  }
}

platform::engine::IEnumerator RoundTransitionPanel::WaitForBars() {
  const platform::engine::WaitUntil full([this] {
    // Reads the list anew at each poll. A bar that no longer exists counts as full, so it cannot
    // hold up the panel.
    return std::all_of(bars.begin(), bars.end(),
                       [](const Ref<ProgressBarPanel>& bar) { return !bar || bar->IsFull(); });
  });
  co_await full;
  if (skipButton) skipButton->SetActive(false);
  if (summaryPart && !hideSummary) summaryPart->SetActive(true);
  if (continueButton) continueButton->SetActive(true);
  finished = true;
}

void RoundTransitionPanel::ClearBars() {
  for (const Ref<ProgressBarPanel>& bar : bars) {
    if (bar) Object::Destroy(Ref<Object>(bar->gameObject()));
  }
  bars.clear();
  if (CampaignUI* screen = CampaignUI::Instance()) screen->RaiseStateChanged();
}

void RoundTransitionPanel::Skip() {
  // Only sets the flag and hides the year label; the panel still finishes through WaitForBars.
  fastMode = true;
  if (yearLabel && yearLabel->Target) yearLabel->Target->gameObject()->SetActive(false);
}

void RoundTransitionPanel::Continue() {
  // Hidden before the checks, so the panel closes even when there is no screen or campaign to go
  // on with.
  gameObject()->SetActive(false);
  CampaignUI* screen = CampaignUI::Instance();
  const auto campaign = GameSession::Campaign();
  if (screen == nullptr || !campaign) return;
  // After the last round there is nothing further to open: in a campaign of five, round 5 only
  // refreshes the panels, and earlier rounds open the prefab panel.
  if (screen->CurrentRound() == campaign->Def().RoundCount()) {
    screen->RefreshPanels(screen->CurrentRound(), false);
  } else {
    screen->OpenPrefabPanel().ThenOrReport();
  }
}

}  // namespace frontend
