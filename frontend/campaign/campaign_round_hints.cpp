#include "frontend/campaign/campaign_round_hints.h"

#include <string>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_funds_panel.h"
#include "frontend/campaign/campaign_screen_guides.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/render/animator.h"

namespace frontend {

using Kind = CampaignPanel::Kind;

namespace {

// The bank's hints of this component, by their texts.
bool IsBankHint(const HintItem& item) {
  if (!item.Message) return false;
  for (const char* key : {CampaignRoundHints::kBankKeyC, CampaignRoundHints::kBankKey,
                          CampaignRoundHints::kRevealedKey}) {
    if (*item.Message == CampaignText(key)) return true;
  }
  return false;
}

// Nothing on the screen but itself: no panel, hint or view between rounds over it.
bool ScreenFree(const CampaignUI* screen) {
  return screen == nullptr || CampaignIdleReminder::IsIdle(*screen);
}

}  // namespace

void CampaignRoundHints::Awake() {
  // Before the screen's Start records the round it shows.
  const auto campaign = CampaignUI::GetCampaign();
  const auto& progress = GameSession::GetLevelProgress();
  firstVisit_ = campaign && campaign->Round == 1 && progress && progress->ShownRound < 1;
}

void CampaignRoundHints::Start() {
  screen_ = CampaignUI::Instance();
  // An online campaign is guided by its introduction controller.
  if (screen_ == nullptr || SceneLoader::IsCampaignGame()) return;
  ready_ = screen_->ScreenReady.Subscribe([this](const ScreenEventArgs&) { OnScreenReady(); });
  // A screen whose Start ran first was ready already (it builds its rows there): catch up.
  if (!screen_->rows.empty()) OnScreenReady();
}

void CampaignRoundHints::OnDestroy() { ready_.Reset(); }

void CampaignRoundHints::OnScreenReady() {
  const auto campaign = CampaignUI::GetCampaign();
  if (ran_ || !campaign || campaign->Participants.empty() || screen_ == nullptr) return;
  // Once per visit of the screen.
  ran_ = true;
  ShowRoundHints();
  // A player short of money hears of the bank.
  if (const auto* bank = dynamic_cast<const CampaignFundsPanel*>(screen_->Panel(Kind::Bank));
      bank != nullptr && bank->IsShort()) {
    ShowBankHint();
  }
  // The campaign's first visit of the screen (no round shown yet): the rivals come in one by
  // one once the first hints are answered.
  if (firstVisit_ && !reveal_.isRunning()) {
    for (auto& [participant, row] : screen_->rows) {
      if (row) row->gameObject()->SetActive(false);
    }
    reveal_ = StartCoroutine(Reveal());
  }
}

int32_t CampaignRoundHints::ShowRoundHints() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || !campaign->Definition || screen_ == nullptr) return 0;
  int32_t queued = 0;
  for (const Entry& entry : kEntries) {
    const simulation::ScheduledRecord* record = nullptr;
    for (const simulation::ScheduledRecord& r : campaign->Def().ScheduledRecords) {
      if (r.Id == entry.id) {
        record = &r;
        break;
      }
    }
    if (record == nullptr || record->Round != campaign->Round) continue;
    if (screen_->ShowHint(entry.panel, CampaignText(entry.key))) ++queued;
  }
  return queued;
}

void CampaignRoundHints::ShowBankHint() {
  if (screen_ == nullptr) return;
  HintCallbacks callbacks;
  const bool namedC = GameSession::HasCampaignDefinition() && GameSession::IsCampaignNamedC();
  CampaignUI* screen = screen_;
  if (namedC) {
    callbacks.OnHidden = [this] { OpenRecords(); };
  } else {
    callbacks.OnHidden = [screen] {
      if (CampaignUI::Instance() != screen) return;
      if (CampaignPanel* bank = screen->Panel(Kind::Bank)) bank->ShowIcon();
    };
  }
  screen_->ShowHint(Kind::Bank, CampaignText(namedC ? kBankKeyC : kBankKey), std::move(callbacks));
}

void CampaignRoundHints::OpenRecords() {
  if (screen_ != nullptr) screen_->TogglePanel(Kind::Records, true);
}

void CampaignRoundHints::OpenHub() {
  if (screen_ == nullptr) return;
  if (PrefabPanel* hub = screen_->Hub()) hub->Show().ThenOrReport();
}

void CampaignRoundHints::ShowBankIcon() {
  if (screen_ == nullptr) return;
  if (CampaignPanel* bank = screen_->Panel(Kind::Bank)) bank->ShowIcon();
  StartCoroutine(CleanUpBank());
}

platform::engine::IEnumerator CampaignRoundHints::CleanUpBank() {
  co_yield nullptr;
  if (screen_ == nullptr) co_return;
  if (screen_->hintQueue) screen_->hintQueue->OnItemDone(IsBankHint);
  if (CampaignPanel* bank = screen_->Panel(Kind::Bank)) {
    // Deselected, then closed.
    bank->SetHighlight(false);
    bank->Close();
  }
}

platform::engine::IEnumerator CampaignRoundHints::Reveal() {
  // After the first hints: the rows come in while nothing else talks and nothing stands over
  // the screen (the round's summary and the hub's year card follow the first hints; the bank's
  // hint after the rows stood over the summary's cards, its tail across them), for kIdleSeconds
  // on end, since the summary goes a frame before the year card comes.
  co_yield nullptr;
  CampaignUI* screen = screen_;
  const platform::engine::WaitUntil quiet([screen] { return ScreenFree(screen); });
  do {
    co_await quiet;
    co_await platform::engine::WaitForSeconds{kIdleSeconds};
  } while (!ScreenFree(screen));
  if (screen_ == nullptr) co_return;
  // A copy: the screen may rebuild its rows meanwhile.
  const auto rows = screen_->rows;
  for (const auto& [participant, row] : rows) {
    if (!row) continue;
    row->gameObject()->SetActive(true);
    if (screen_->animator) screen_->animator->SetTrigger(revealTrigger);
    co_await platform::engine::WaitForSeconds{kRevealStep};
  }
  // The hint on a free screen too (the player may have opened a tile meanwhile).
  do {
    co_await quiet;
    co_await platform::engine::WaitForSeconds{kIdleSeconds};
  } while (!ScreenFree(screen));
  if (screen_ == nullptr) co_return;
  HintCallbacks callbacks;
  callbacks.ButtonAction = [this] { ShowBankIcon(); };
  screen_->ShowHint(Kind::Bank, CampaignText(kRevealedKey), std::move(callbacks));
}

}  // namespace frontend
