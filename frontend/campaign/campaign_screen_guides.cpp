/*
 * Points an idle player at the hub and swaps the round control for the end control when the
 * campaign is over. The reminder is a coroutine that polls IsIdle until it succeeds once or the
 * screen is gone. The watcher is driven by events: it evaluates once at Start, then at each
 * StateChanged until OnDestroy ends the subscription.
 */
#include "frontend/campaign/campaign_screen_guides.h"

#include "frontend/app/game_session.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_view.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/campaign/round_summary.h"
#include "frontend/campaign/round_transition_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

bool CampaignIdleReminder::IsIdle(const CampaignUI& screen) {
  // An open panel, the level panel open or pinned, a hint shown or waiting.
  if (screen.IsBusy()) return false;
  if (screen.hintQueue && screen.hintQueue->IsShown()) return false;
  return IsClear(screen);
}

bool CampaignIdleReminder::IsClear(const CampaignUI& screen) {
  if (screen.currentPanel != CampaignPanel::Kind::None) return false;
  if (screen.sideView && (screen.sideView->IsPinned() || screen.sideView->IsOpen())) return false;
  // A guard that holds the panels back has its own text over the screen (the intro box).
  for (const auto& guard : screen.openGuards) {
    // An empty guard counts as agreeing; one refusal is enough to make the screen not clear.
    if (guard && !guard()) return false;
  }
  // The views that take the whole screen between rounds hold it as a panel does.
  const auto shows = [](const platform::engine::GameObject* view) {
    return view != nullptr && view->activeInHierarchy();
  };
  const PrefabPanel* hub = screen.Hub();
  if (hub != nullptr && hub->IsSubScreenOpen()) return false;
  return !shows(screen.roundSummary ? screen.roundSummary->gameObject().get() : nullptr) &&
         !shows(screen.roundTransition ? screen.roundTransition->gameObject().get() : nullptr) &&
         !shows(screen.roundReport ? screen.roundReport.get() : nullptr);
}

void CampaignIdleReminder::Start() { StartCoroutine(Remind()); }

platform::engine::IEnumerator CampaignIdleReminder::Remind() {
  co_await platform::engine::WaitForSeconds{kFirstWait};
  // Idleness is judged only at the moment of each check, first at 10 seconds and then a second
  // apart. A panel open from 9 to 12.5 seconds puts the reminder off to about 13.
  while (true) {
    CampaignUI* screen = CampaignUI::Instance();
    if (screen == nullptr) co_return;
    if (IsIdle(*screen)) {
      if (CampaignPanel* hub = screen->Panel(CampaignPanel::Kind::Hub)) {
        HintCallbacks callbacks;
        callbacks.OnCompleted = [screen] {
          // The hint may be completed after the screen has changed, so the captured pointer is
          // compared before it is used.
          if (CampaignUI::Instance() == screen) screen->ShowPanel(CampaignPanel::Kind::Hub);
        };
        screen->ShowHint(*hub, CampaignText(kReminderKey), std::move(callbacks));
      }
      // Set even when the screen has no hub panel, so the search ends here either way.
      reminded_ = true;
      co_return;
    }
    co_await platform::engine::WaitForSeconds{kRecheckWait};
  }
}

bool CampaignEndWatcher::IsFinished(const simulation::Campaign& campaign) {
  const simulation::Participant& player = campaign.Player();
  // A player still in with a share of exactly 50 is not finished; with 51 the round and the
  // pending events decide.
  if (!player.IsOut && player.Share <= CampaignUI::kWinningShare) return false;
  return campaign.IsPastLastRound() && campaign.PendingEvents.empty();
}

void CampaignEndWatcher::Start() {
  // The tutorial's first-visit mode lasts one visit of the screen.
  GameSession::SetOptionA(false);
  if (CampaignUI* screen = CampaignUI::Instance()) {
    stateChanged_ = screen->StateChanged.Subscribe([this](const ScreenEventArgs&) { Evaluate(); });
  }
  Evaluate();
}

void CampaignEndWatcher::OnDestroy() { stateChanged_.Reset(); }

void CampaignEndWatcher::Evaluate() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty()) return;
  // A lost player gets the end control before the campaign is finished, while the round control
  // stays until IsFinished holds.
  if (campaign->HasPlayerLost() && endObject) endObject->SetActive(true);
  if (!IsFinished(*campaign)) return;
  if (roundButton) roundButton->SetActive(false);
  if (endObject) endObject->SetActive(true);
}

}  // namespace frontend
