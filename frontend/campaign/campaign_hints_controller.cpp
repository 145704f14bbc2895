/*
 * Guides the player through the campaign screen by queueing hints on its panels, and hides or
 * locks some panels until the first hints are answered. Awake subscribes to the screen's events;
 * the round news event drives ShowRoundHints, which sets the first-round panels, then queues
 * return hints, new-panel hints and the final tour, in that order. Hints reach the screen's queue
 * through ShowHint, and their callbacks open or reveal panels later. State is spread over the
 * screen's queue, the launch flag for an ended level, marks in the profile and a flag kept for the
 * whole process.
 */
#include "frontend/campaign/campaign_hints_controller.h"

#include <algorithm>
#include <string>
#include <utility>

#include "frontend/app/game_session.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/core/save_profile.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

using Kind = CampaignPanel::Kind;

namespace {

// Held outside the controller, so a controller created by a later scene load still sees that the
// tour has run. It is not saved, so a restart allows the tour again.
bool finalTourShown = false;

bool HasProfileMark(const char* id) {
  const auto& marks = SaveProfile::Current().MarkedIds;
  return std::find(marks.begin(), marks.end(), id) != marks.end();
}

}  // namespace

bool CampaignHintsController::FinalTourShown() { return finalTourShown; }
void CampaignHintsController::ResetFinalTour() { finalTourShown = false; }

// With no screen, or in a managed campaign, this returns before subscribing, so none of the three
// events reaches the controller.
void CampaignHintsController::Awake() {
  screen_ = CampaignUI::Instance();
  if (screen_ == nullptr) screen_ = gameObject()->GetComponent<CampaignUI>().get();
  // A managed campaign has no leftover object: the online flow guides it.
  if (screen_ == nullptr || SceneLoader::IsCampaignGame()) return;
  stateChanged_ =
      screen_->StateChanged.Subscribe([this](const ScreenEventArgs&) { OnCampaignEnded(); });
  roundNews_ = screen_->RoundNewsShown.Subscribe([this](const int32_t&) { ShowRoundHints(); });
  flagOff_ = screen_->FlagOffEvent.Subscribe([this](const ScreenEventArgs&) { ShowPanelTour(); });
}

void CampaignHintsController::Start() {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || SceneLoader::IsCampaignGame()) return;
  // hooks_ is created only in these two rounds and stays null otherwise, which is why
  // RunPlatformHooks tests it before each query.
  if (campaign->Round == kHookRound || campaign->Round == campaign->GetRoundsUntil(1)) {
    hooks_ = std::make_unique<PlatformHooks>();
    hooks_->LogEventA();
  }
}

// The handlers capture this, so the subscriptions must end before the controller is gone.
void CampaignHintsController::OnDestroy() {
  stateChanged_.Reset();
  roundNews_.Reset();
  flagOff_.Reset();
}

// Runs on each state change, not just the last one; IsOver filters out the others.
void CampaignHintsController::OnCampaignEnded() {
  const auto campaign = CampaignUI::GetCampaign();
  if (campaign && campaign->IsOver() && extraObject) extraObject->SetActive(true);
}

// Returns false without a screen, otherwise whatever ShowHint answers.
bool CampaignHintsController::HintKey(Kind kind, const char* key, HintCallbacks callbacks) {
  return screen_ != nullptr && screen_->ShowHint(kind, CampaignText(key), std::move(callbacks));
}

HintCallbacks CampaignHintsController::OpenAfter(Kind kind, bool onCompleted) {
  HintCallbacks callbacks;
  CampaignUI* screen = screen_;
  // The callback runs later, perhaps after the screen was replaced, so the captured pointer is
  // compared with the current instance before it is used. The null test matters because two null
  // pointers would also compare equal.
  auto open = [screen, kind] {
    if (CampaignUI::Instance() == screen && screen != nullptr) screen->ShowPanel(kind);
  };
  if (onCompleted) {
    callbacks.OnCompleted = std::move(open);
  } else {
    callbacks.OnHidden = std::move(open);
  }
  return callbacks;
}

void CampaignHintsController::ShowPanelTour() {
  const Kind kinds[5] = {Kind::Offers, Kind::Shop, Kind::Artifacts, Kind::Hub, Kind::Bank};
  for (int i = 0; i < 5; ++i) HintKey(kinds[i], kTourKeys[i]);
  HintKey(Kind::Records, kTourKeys[5], OpenAfter(Kind::Records));
}

void CampaignHintsController::RunFirstRoundCoroutine() {
  // Repeated round news while the first routine still waits must not start a second one.
  if (firstRound_.isRunning()) return;
  firstRound_ = StartCoroutine(FirstRoundRoutine());
}

platform::engine::IEnumerator CampaignHintsController::FirstRoundRoutine() {
  // Panels 5 and 6 come back once the first round's hints are answered.
  co_yield nullptr;
  // ShowRoundHints starts this routine before it hides the records panel and before it queues its
  // later hints. The yield above lets that call finish first; otherwise an empty queue could count
  // as idle at once. A screen without a queue also counts as idle.
  CampaignUI* screen = screen_;
  const platform::engine::WaitUntil idle([screen] {
    return screen == nullptr || !screen->hintQueue ||
           (!screen->hintQueue->HasItems() && !screen->hintQueue->HasTarget());
  });
  co_await idle;
  if (screen_ == nullptr) co_return;
  if (CampaignPanel* records = screen_->Panel(Kind::Records)) {
    records->gameObject()->SetActive(true);
  }
  // The bank needs both calls: option A deactivates it, while an ordinary first round leaves it
  // active but locked.
  if (CampaignPanel* bank = screen_->Panel(Kind::Bank)) {
    bank->gameObject()->SetActive(true);
    bank->SetUnlocked(true);
  }
}

void CampaignHintsController::ShowRoundHints() {
  const auto campaign = CampaignUI::GetCampaign();
  // (A malformed save can hold a campaign without participants: it has no player to guide.)
  if (!campaign || campaign->Participants.empty() || screen_ == nullptr) return;
  const simulation::Participant& player = campaign->Player();
  const bool managed = SceneLoader::IsCampaignGame();
  const bool linked = player.HasLevel();
  // 1. The first round starts with the rows hidden.
  if ((player.LevelIndex < 0 || firstRun_) && campaign->Round == 1) {
    for (auto& [participant, row] : screen_->rows) {
      if (row) row->gameObject()->SetActive(false);
    }
  }
  // From the second call on, the rows are hidden in round 1 only while LevelIndex is negative.
  // With LevelIndex 2, the first call hides them and the next leaves them alone.
  firstRun_ = false;
  // 2. The first round's panels.
  CampaignPanel* records = screen_->Panel(Kind::Records);
  CampaignPanel* bank = screen_->Panel(Kind::Bank);
  // Option A is tested first, so it hides both panels whatever the round and even in a managed
  // campaign.
  if (GameSession::OptionA()) {
    if (bank != nullptr) bank->gameObject()->SetActive(false);
    if (records != nullptr) records->gameObject()->SetActive(false);
    RunFirstRoundCoroutine();
  } else if (!managed && campaign->Round == 1) {
    if (!linked) {
      RunFirstRoundCoroutine();
      if (records != nullptr) records->gameObject()->SetActive(false);
      if (bank != nullptr) bank->SetUnlocked(false);
    } else {
      // A linked player has both panels at once, without the coroutine, and the bank opens when
      // its hint is hidden.
      if (bank != nullptr) bank->SetUnlocked(true);
      if (records != nullptr) records->gameObject()->SetActive(true);
      if (bank != nullptr) screen_->ShowHint(*bank, bank->GetTitle(), OpenAfter(Kind::Bank));
    }
  }
  // 3. After a level (the flag is consumed: a second call in the same visit queues none).
  LaunchState& launch = SceneLoader::State();
  if (launch.CampaignLevelEnded) {
    launch.CampaignLevelEnded = false;
    QueueReturnHints(*campaign);
    if (GameSession::IsCampaignNamedB() && campaign->Round == campaign->GetRoundsUntil(2)) {
      HintKey(Kind::Hub, kCampaignBKeys[0]);
      HintKey(Kind::Hub, kCampaignBKeys[1]);
      // Passing true opens the hub when the hint is completed, not when it is hidden.
      HintKey(Kind::Hub, kCampaignBKeys[2], OpenAfter(Kind::Hub, true));
    }
    QueueNewPanelHints();
    if (!managed) RunPlatformHooks(*campaign);
  }
  // 4. Once per process, after the first level was started.
  if (campaign->LevelInProgress && !finalTourShown) QueueFinalTour();
}

// The two chains below are independent: one call can queue a stage hint and also the hints of one
// round branch.
void CampaignHintsController::QueueReturnHints(const simulation::Campaign& campaign) {
  const simulation::Participant& player = campaign.Player();
  const bool linked = player.HasLevel();
  const int32_t round = campaign.Round;
  const int32_t stages = static_cast<int32_t>(campaign.Def().Stages.size());
  // Stage hints: the first that holds.
  for (int32_t stage = 1; stage <= 3; ++stage) {
    if (!linked && round == campaign.GetRoundsUntil(stage)) {
      HintKey(Kind::Hub, kStageKeys[stage - 1], OpenAfter(Kind::Hub));
      break;
    }
  }
  // Round hints: the first that holds.
  std::vector<std::string>& shown = GameSession::Options().TextListA;
  const bool optionA = GameSession::OptionA();
  // Order decides: in this round the round-value marker is not stored, so that hint can still come
  // in a later round.
  if (round == kRoundSix) {
    HintKey(Kind::Hub, kRoundSixKey);
  } else if (campaign.GetCurrentRoundValue() > 0 &&
             std::find(shown.begin(), shown.end(), kRoundValueMarker) == shown.end()) {
    shown.emplace_back(kRoundValueMarker);
    HintKey(Kind::Hub, kRoundValueKey);
  } else if (player.Share < kMidStageShareLimit && stages >= kMidStageMinStages &&
             round == campaign.GetRoundsUntil(kMidStageIndex) +
                          campaign.GetStageRoundCount(kMidStageIndex) / 2) {
    // The halfway point uses integer division: with 6 rounds until the stage and 5 rounds in it, 5
    // / 2 gives 2, so the hint comes in round 8. The stage count is checked before the stage index
    // is used.
    HintKey(Kind::Hub, kMidStageKey);
  } else if (round == 1 && !optionA && player.LevelIndex == -1) {
    HintKey(Kind::Hub, GameSession::IsCampaignNamedC() ? kWelcomeKeyC : kWelcomeKey,
            OpenAfter(Kind::Hub));
  } else if (round == 1 && optionA) {
    // The tutorial's two hints replace whatever the queue held.
    if (screen_->hintQueue) screen_->hintQueue->OnItemDone([](const HintItem&) { return true; });
    // A stage hint queued by the loop above is replaced too.
    HintKey(Kind::Hub, kTutorialKeys[0]);
    HintKey(Kind::Hub, kTutorialKeys[1], OpenAfter(Kind::Hub));
  }
}

void CampaignHintsController::QueueNewPanelHints() {
  for (auto& [kind, ref] : screen_->panels) {
    CampaignPanel* panel = ref ? ref.get() : nullptr;
    if (panel == nullptr || kind == Kind::Bank || !panel->IsNewThisRound()) continue;
    // The icon stays hidden while the hint is pending; OnHidden brings it back.
    panel->HideIcon();
    const std::string key = panel->hintRecord ? panel->hintRecord->GetTextKey() : std::string();
    HintCallbacks callbacks;
    // The panel may be inactive when its turn comes, as the records panel is in the first round.
    callbacks.OnShown = [panel] { panel->gameObject()->SetActive(true); };
    if (kind == Kind::Records && !GameSession::IsOptionCEnabled()) {
      CampaignUI* screen = screen_;
      callbacks.OnHidden = [panel, screen] {
        panel->ShowIcon();
        if (CampaignUI::Instance() == screen) screen->ShowPanel(Kind::Records);
      };
    } else {
      callbacks.OnHidden = [panel] { panel->ShowIcon(); };
    }
    callbacks.WaitForOthers = true;
    const std::string text = key.empty() ? panel->GetTitle() : CampaignText(key);
    if (!screen_->ShowHint(*panel, text, std::move(callbacks))) {
      // When the hint is refused, the icon is restored here instead of by OnHidden.
      panel->ShowIcon();
    }
  }
}

void CampaignHintsController::RunPlatformHooks(const simulation::Campaign& campaign) {
  SaveProfile& profile = SaveProfile::Current();
  if (campaign.Round == kHookRound) {
    if (!HasProfileMark(kRoundFiveMark)) profile.AddUniqueFlag(kRoundFiveMark);
    if (!HasProfileMark(kFlagQueryMark)) {
      if (hooks_) hooks_->QueryPublisherFlag(0);
      profile.AddUniqueFlag(kFlagQueryMark);
    }
  } else if (campaign.Round == campaign.GetRoundsUntil(1) && !HasProfileMark(kFirstStageMark)) {
    if (hooks_) hooks_->QueryPublisherFlag(0);
    profile.AddUniqueFlag(kFirstStageMark);
  }
}

void CampaignHintsController::QueueFinalTour() {
  HintKey(Kind::Hub, GameSession::IsCampaignNamedC() ? kFinalKeyC : kFinalKeys[0]);
  const Kind kinds[6] = {Kind::Offers, Kind::Shop, Kind::Artifacts,
                         Kind::Hub,    Kind::Bank, Kind::Records};
  // Keys are shifted by one because key 0 is the opening hint, so the hub gets two hints: the
  // opening and key 4. Records is left out of the loop because it alone needs a callback.
  for (int i = 0; i < 5; ++i) HintKey(kinds[i], kFinalKeys[i + 1]);
  HintKey(kinds[5], kFinalKeys[6], OpenAfter(Kind::Records));
  finalTourShown = true;
}

}  // namespace frontend
