#include "frontend/campaign/campaign_intro_controller.h"

#include <spdlog/spdlog.h>

#include <string>
#include <utility>

#include "base/logging.h"
#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_screen_guides.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/core/localization.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/yield_instructions.h"
#include "simulation/campaign/campaign.h"

namespace frontend {

using Kind = CampaignPanel::Kind;

namespace {

bool walkthroughDone = false;

// The panels whose icons the first round's overlay hides.
constexpr Kind kFadedPanels[4] = {Kind::Offers, Kind::Shop, Kind::Records, Kind::Bank};

}  // namespace

bool CampaignDefinitionHelpers::IsScheduledRound(const simulation::Campaign& campaign,
                                                 const std::string& id) {
  for (const simulation::ScheduledRecord& record : campaign.Def().ScheduledRecords) {
    if (record.Id == id) return record.Round == campaign.Round;
  }
  base::GetLogger("CampaignIntroController")->debug("the definition schedules no record '{}'", id);
  return false;
}

bool CampaignIntroController::WalkthroughDone() { return walkthroughDone; }
void CampaignIntroController::ResetWalkthroughDone() { walkthroughDone = false; }

void CampaignIntroController::Awake() {
  screen_ = gameObject()->GetComponent<CampaignUI>().get();
  // A local campaign is guided by the hints controller.
  if (screen_ == nullptr || !SceneLoader::IsCampaignGame()) return;
  // The screen is ready once its rows are built: then the screen is prepared.
  ready_ = screen_->ScreenReady.Subscribe([this](const ScreenEventArgs&) { PrepareScreen(); });
  flagOn_ = screen_->FlagOnEvent.Subscribe([this](const ScreenEventArgs&) { ShowTour(true); });
  flagOff_ = screen_->FlagOffEvent.Subscribe([this](const ScreenEventArgs&) { ShowTour(false); });
}

void CampaignIntroController::Start() {
  if (screen_ == nullptr || !SceneLoader::IsCampaignGame()) return;
  GameSession::SetOptionA(false);
  const std::weak_ptr<bool> alive = alive_;
  CampaignIntroController* self = this;
  screen_->openGuards.push_back([alive, self] { return alive.expired() || self->BoxCondition(); });
  // The box holds the screen's hints by a rule of the queue: whatever resumes it meanwhile.
  if (screen_->hintQueue) {
    screen_->hintQueue->Hold = [alive, self] { return !alive.expired() && self->HoldsHints(); };
  }
  if (introBoxButton) {
    introBoxButton->onClick.AddListener([alive, self] {
      if (!alive.expired()) self->OnIntroBoxClosed();
    });
  }
  const auto campaign = CampaignUI::GetCampaign();
  if (campaign && campaign->Round == 1 && fadeOverlay) {
    if (fadeOverlay->button) {
      fadeOverlay->button->onClick.AddListener([alive, self] {
        if (!alive.expired()) self->OnFadeButton();
      });
    }
    fadeOverlay->MarkShown();
  }
}

void CampaignIntroController::OnDestroy() {
  alive_.reset();
  ready_.Reset();
  flagOn_.Reset();
  flagOff_.Reset();
}

bool CampaignIntroController::FadeCondition() const {
  // An overlay put away is out of the way whatever its flags say: the first round marks it shown
  // as the controller starts, after a player without a level had it put away.
  return !fadeOverlay || !fadeOverlay->gameObject()->activeSelf() || !fadeOverlay->IsShown() ||
         fadeOverlay->IsAside();
}

bool CampaignIntroController::BoxCondition() const { return !introBox || !introBox->activeSelf(); }

bool CampaignIntroController::HoldsHints() const { return holdingHints_ || !BoxCondition(); }

bool CampaignIntroController::HintKey(Kind kind, const char* key, HintCallbacks callbacks) {
  return screen_ != nullptr && screen_->ShowHint(kind, CampaignText(key), std::move(callbacks));
}

void CampaignIntroController::SetPanelIcons(bool shown) {
  if (screen_ == nullptr) return;
  for (const Kind kind : kFadedPanels) {
    CampaignPanel* panel = screen_->Panel(kind);
    if (panel == nullptr) continue;
    if (shown) {
      // A locked tile keeps its lock alone: its name under the lock's veil would show through.
      if (panel->unlocked) panel->ShowIcon();
    } else {
      panel->HideIcon();
    }
  }
}

Promise<> CampaignIntroController::OpenHub() {
  if (screen_ == nullptr || CampaignUI::Instance() != screen_) return Promise<>::Resolved();
  // The hub opens even while the screen holds its other panels back.
  auto* hub = dynamic_cast<PrefabPanel*>(screen_->Panel(Kind::Hub));
  if (hub == nullptr) return Promise<>::Resolved();
  const Promise<> shown = hub->Show();
  shown.Done();
  return shown;
}

void CampaignIntroController::ShowIntroBox(const char* key) {
  if (!introBox) return;
  if (box_.isRunning()) StopCoroutine(box_);
  box_ = StartCoroutine(ShowIntroBoxWhenFree(key));
}

platform::engine::IEnumerator CampaignIntroController::ShowIntroBoxWhenFree(const char* key) {
  // The hints queued behind the one that brings the box are read first, and nothing else stands
  // over the screen: the box lies where their bubbles and the views between rounds show.
  CampaignUI* screen = screen_;
  if (screen == nullptr) co_return;
  const platform::engine::WaitUntil free(
      [screen] { return CampaignIdleReminder::IsIdle(*screen); });
  co_await free;
  if (!introBox) co_return;
  // Hints that come while the box shows wait for it, and for the screen to be free once it has
  // closed.
  holdingHints_ = true;
  introBox->SetActive(true);
  if (introBoxText) introBoxText->SetText(CampaignText(key));
  if (introBoxButton) introBoxButton->gameObject()->SetActive(true);
  for (const auto& part : introBoxParts) {
    if (part) part->SetActive(false);
  }
}

void CampaignIntroController::OnIntroBoxClosed() {
  if (box_.isRunning()) StopCoroutine(box_);
  if (introBox) introBox->SetActive(false);
  // The first round's panels wait for the welcome to be read.
  if (screen_ != nullptr) screen_->panelsEnabled = true;
  if (release_.isRunning()) StopCoroutine(release_);
  release_ = StartCoroutine(OpenHubThenReleaseHints());
}

platform::engine::IEnumerator CampaignIntroController::OpenHubThenReleaseHints() {
  const platform::engine::WaitUntil clear([this] { return FadeCondition(); });
  co_await clear;
  // The hub's level menu opens first (it may load over some frames); the held hints show once
  // it has closed again and nothing else stands over the screen.
  const Promise<> shown = OpenHub();
  const platform::engine::WaitUntil opened(
      [shown] { return shown.CurState() != PromiseStatus::Pending; });
  co_await opened;
  CampaignUI* screen = screen_;
  if (screen == nullptr) co_return;
  const platform::engine::WaitUntil free(
      [screen] { return CampaignIdleReminder::IsClear(*screen); });
  co_await free;
  holdingHints_ = false;
  if (screen->hintQueue) screen->hintQueue->Resume();
}

void CampaignIntroController::OnFadeButton() {
  if (fadeOverlay) fadeOverlay->Hide();
  SetPanelIcons(true);
  if (screen_ != nullptr) screen_->panelsEnabled = true;
  OpenHub();
}

platform::engine::IEnumerator CampaignIntroController::WaitThen(std::function<void()> action) {
  const platform::engine::WaitUntil clear([this] { return FadeCondition(); });
  co_await clear;
  if (action) action();
}

void CampaignIntroController::PrepareScreen() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty() || screen_ == nullptr) return;
  const simulation::Participant& player = campaign->Player();
  const bool linked = player.HasLevel();
  // 1. The first round.
  if (campaign->Round == 1) {
    screen_->panelsEnabled = false;
    CampaignPanel* cards = screen_->Panel(Kind::Cards);
    if (linked) {
      for (auto& [participant, row] : screen_->rows) {
        if (row) row->gameObject()->SetActive(true);
      }
      if (cards != nullptr) cards->gameObject()->SetActive(true);
      SetPanelIcons(false);
      if (fadeOverlay) fadeOverlay->ShowAside();
    } else {
      if (fadeOverlay) fadeOverlay->Hide();
      HintCallbacks callbacks;
      callbacks.OnHidden = [this] { ShowIntroBox(kBoxKeyA); };
      HintKey(Kind::Hub, GameSession::IsCampaignNamedC() ? kWelcomeKeyC : kWelcomeKey,
              std::move(callbacks));
      if (cards != nullptr) cards->gameObject()->SetActive(false);
      for (auto& [participant, row] : screen_->rows) {
        if (row) row->gameObject()->SetActive(false);
      }
    }
  }
  // 2. Back from a level (the flag is consumed).
  LaunchState& launch = SceneLoader::State();
  if (launch.CampaignLevelEnded) {
    launch.CampaignLevelEnded = false;
    walkthroughDone = false;
    WalkNewPanels();
    ShowRoundHints();
  }
  // 3. Once per visit, for a player with a level.
  if (player.LevelIndex >= 0 && !walkthroughDone) {
    walkthroughDone = true;
    ShowScheduledHints();
    ShowRoundSixHint();
  }
}

void CampaignIntroController::WalkNewPanels() {
  if (walk_.isRunning()) StopCoroutine(walk_);
  walk_ = StartCoroutine(WalkNewPanelsRoutine());
}

platform::engine::IEnumerator CampaignIntroController::WalkNewPanelsRoutine() {
  if (screen_ == nullptr) co_return;
  screen_->panelsEnabled = false;
  // Every guard of the screen (those added meanwhile too) holds first.
  for (std::size_t i = 0; screen_ != nullptr && i < screen_->openGuards.size(); ++i) {
    CampaignUI* screen = screen_;
    const platform::engine::WaitUntil held([screen, i] {
      return i >= screen->openGuards.size() || !screen->openGuards[i] || screen->openGuards[i]();
    });
    co_await held;
  }
  for (auto& [kind, ref] : screen_->panels) {
    CampaignPanel* panel = ref ? ref.get() : nullptr;
    if (panel == nullptr || !panel->IsNewThisRound()) continue;
    const std::string key = kNewPanelKeyPrefix + CampaignPanel::KindId(kind);
    std::string text;
    if (Localization::IsLoaded() && Localization::HasKey(key)) {
      text = Localization::Get(key);
    } else if (panel->hintRecord != nullptr) {
      text = CampaignText(panel->hintRecord->GetTextKey());
    } else {
      text = panel->GetTitle();
    }
    panel->HideIcon();
    HintCallbacks callbacks;
    callbacks.OnShown = [panel] { panel->ShowIcon(); };
    if (!screen_->ShowHint(*panel, text, std::move(callbacks))) panel->ShowIcon();
  }
  screen_->panelsEnabled = true;
}

void CampaignIntroController::ShowRoundHints() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty() || screen_ == nullptr) return;
  const int32_t round = campaign->Round;
  const bool linked = campaign->Player().HasLevel();
  const int32_t afterFirst = campaign->GetRoundsUntil(1);
  const int32_t afterSecond = campaign->GetRoundsUntil(2);
  auto* hub = dynamic_cast<PrefabPanel*>(screen_->Panel(Kind::Hub));
  if (round == kAuctionRound) HintKey(Kind::Auction, kAuctionKey);
  if (round == kRoundSix && hub != nullptr) hub->stageInfoEnabled = false;
  if (round == afterFirst && !linked) {
    HintCallbacks callbacks;
    callbacks.OnHidden = [this] { OpenHub(); };
    HintKey(Kind::Hub, kFirstStageKey, std::move(callbacks));
  }
  if (round == afterSecond && !linked) {
    HintCallbacks callbacks;
    callbacks.OnHidden = [this] { ShowIntroBox(kBoxKeyB); };
    HintKey(Kind::Hub, kSecondStageKey, std::move(callbacks));
  }
  if (round == afterFirst + 1) HintKey(Kind::Auction, kAuctionAgainKey);
  if (round == afterSecond + 2 && !campaign->LevelInProgress) {
    HintKey(Kind::Auction, kLateAuctionKey);
  }
  // The stage list may be shorter than two: no middle then.
  if (campaign->Def().Stages.size() > 1 &&
      round == afterFirst + campaign->GetStageRoundCount(1) / 2) {
    HintKey(Kind::Hub, kMidStageKey);
  }
}

void CampaignIntroController::ShowScheduledHints() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign) return;
  for (int k = 0; k < 4; ++k) {
    if (!CampaignDefinitionHelpers::IsScheduledRound(*campaign, kScheduledIds[k])) continue;
    const Kind kind = k < 2 ? Kind::Shop : Kind::Cards;
    // A panel that opens in a later round has nothing to point at yet: its tile is locked or
    // hidden, and what the hint tells of this round is not there for the player.
    const CampaignPanel* panel = screen_ != nullptr ? screen_->Panel(kind) : nullptr;
    if (panel == nullptr || panel->RequiredRound() > campaign->Round) continue;
    HintKey(kind, kScheduledKeys[k]);
  }
}

void CampaignIntroController::ShowRoundSixHint() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Round != kRoundSix || screen_ == nullptr) return;
  if (auto* hub = dynamic_cast<PrefabPanel*>(screen_->Panel(Kind::Hub))) {
    hub->stageInfoEnabled = true;
  }
  HintKey(Kind::Hub, kRoundSixKey);
}

void CampaignIntroController::ShowTour(bool won) {
  const char* const* keys = won ? kWonTourKeys : kLostTourKeys;
  HintKey(Kind::Hub, keys[0]);
  // The campaign is decided: after the tour the player can leave it.
  HintCallbacks callbacks;
  const std::weak_ptr<bool> alive = alive_;
  callbacks.OnHidden = [alive, self = this] {
    if (!alive.expired() && self->extraObject) self->extraObject->SetActive(true);
  };
  if (!HintKey(Kind::Records, keys[1], std::move(callbacks)) && extraObject) {
    extraObject->SetActive(true);
  }
}

}  // namespace frontend
