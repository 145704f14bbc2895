/*
 * Builds the level bubble, keeps its status and play control in step with the campaign, and
 * carries a press on play through to the launch or the bank. Start creates the bubble hidden and
 * subscribes to the player's money and, outside the first-visit tutorial, to the screen's events;
 * their handlers pass RefreshStatus's answer to SetPlayable. Open stores that answer in CanStart,
 * which OnPlayClicked reads together with CannotAfford, so a press relies on an earlier refresh.
 * Coroutines that need the screen after a pause look it up again, since it may be gone by then.
 */
#include "frontend/campaign/panel_view.h"

#include <cstddef>
#include <memory>
#include <string>

#include "frontend/app/game_session.h"
#include "frontend/app/play_time_limit.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_funds_panel.h"
#include "frontend/campaign/campaign_panel_frame.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/level_bubble.h"
#include "frontend/campaign/participant_row.h"
#include "frontend/campaign/prefab_panel.h"
#include "frontend/core/platform_helpers.h"
#include "frontend/core/wait_cache.h"
#include "frontend/level/hud_components.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/yield_instructions.h"
#include "simulation/campaign/campaign.h"
#include "simulation/model/level_setup.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::IEnumerator;
using platform::engine::Object;
using platform::engine::Ref;

namespace {

// The running campaign's player row on the screen, or null.
ParticipantRow* LevelPanelPlayerRow(const CampaignUI& screen,
                                    const simulation::Campaign& campaign) {
  if (campaign.Participants.empty()) return nullptr;
  const auto found = screen.rows.find(&campaign.Player());
  return found != screen.rows.end() && found->second ? found->second.get() : nullptr;
}

void SetLevelPanelPartActive(const Ref<GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

}  // namespace

bool PanelView::IsOpen() const { return ItemView && ItemView->gameObject()->activeSelf(); }

void PanelView::Close() {
  // Only the bubble is hidden: it keeps its listeners for the next Open, and this object stays
  // active, so its coroutines run on.
  if (ItemView) ItemView->gameObject()->SetActive(false);
}

void PanelView::CacheCost() {
  const auto campaign = CampaignUI::GetCampaign();
  NextLevelCost =
      campaign && campaign->Definition ? static_cast<float>(campaign->GetLevelStartMoney()) : 0.0f;
}

void PanelView::Start() {
  if (!ItemPrefab) return;
  ItemView = Object::Instantiate(ItemPrefab->As<LevelBubble>(), ItemParent);
  if (!ItemView) return;
  ItemView->transform()->SetAsFirstSibling();
  // A play control wired in the scene wins; the bubble's own area is the fallback.
  if (!PlayObject) PlayObject = ItemView->PlayArea;

  if (Styles) {
    for (const HintStyle& style : Styles->Styles) {
      // The first style with the key is used; with no match the bubble keeps the content its
      // prefab gave it.
      if (style.Key != Key) continue;
      ItemView->SetContent(style);
      break;
    }
  }
  ItemView->SetPointer(Pointer);

  const Ref<PanelView> self(this);
  // The play control and the level's picture and name play; the second button closes; the bank
  // button goes to the loans.
  ItemView->FirstButtonEvent.AddListener(self, &PanelView::OnPlayClicked);
  ItemView->SecondButtonEvent.AddListener(self, &PanelView::Close);
  // Buttons 0 and 1 play the level, button 2 leads to the bank; Open shows and hides only the
  // first two.
  for (std::size_t i = 0; i < 2; ++i) {
    if (ItemView->FurtherButtons[i]) {
      ItemView->FurtherButtons[i]->onClick.AddListener(self, &PanelView::OnPlayClicked);
    }
  }
  if (ItemView->FurtherButtons[2]) {
    ItemView->FurtherButtons[2]->onClick.AddListener(self, &PanelView::ShowFollowUp);
  }

  ItemView->gameObject()->SetActive(false);
  SetLevelPanelPartActive(ItemView->ExtraObject, false);

  const auto campaign = CampaignUI::GetCampaign();
  CampaignUI* screen = CampaignUI::Instance();
  if (!SceneLoader::IsCampaignGame() && campaign && campaign->Round == 1 &&
      GameSession::OptionA()) {
    // The first visit's tutorial: the play control waits for the hints.
    SetLevelPanelPartActive(PlayObject, false);
    // If the level cannot start, no wait is begun and the control stays hidden here.
    if (RefreshStatus()) StartCoroutine(WaitForHints());
  } else {
    SetPlayable(RefreshStatus());
    if (screen != nullptr) {
      stateChanged_ = screen->StateChanged.Subscribe(
          [this](const ScreenEventArgs&) { SetPlayable(RefreshStatus()); });
      roundBegun_ = screen->RoundBegun.Subscribe(
          [this](const ScreenEventArgs&) { SetPlayable(RefreshStatus()); });
      screenReady_ = screen->ScreenReady.Subscribe(
          [this](const ScreenEventArgs&) { SetPlayable(RefreshStatus()); });
    }
  }
  if (campaign && !campaign->Participants.empty()) {
    moneyChanged_ = campaign->AddPlayerMoneyHandler([this] { SetPlayable(RefreshStatus()); });
  }
}

void PanelView::OnDestroy() {
  // The handlers capture a bare this, so the subscriptions must not outlive the panel.
  moneyChanged_.Reset();
  stateChanged_.Reset();
  roundBegun_.Reset();
  screenReady_.Reset();
}

// The answer is PrefabPanel::CanPlayNext alone. A shortage of money is reported apart from it, in
// CannotAfford, so that a press can still lead to the bank. Without a campaign, participants or a
// definition, the old message stays and CannotAfford is cleared.
bool PanelView::RefreshStatus() {
  CacheCost();
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty() || !campaign->Definition) {
    CannotAfford = false;
    return false;
  }
  const bool canStart = PrefabPanel::CanPlayNext();
  const int32_t cost = campaign->GetLevelStartMoney();
  // Money equal to the cost is enough: with a cost of 2000, 1999 is short and 2000 is not.
  CannotAfford = campaign->Player().Money() < cost;
  if (ItemView && ItemView->MessageText) {
    // Money as every other amount on the screen shows it, in the region's currency.
    const std::string costText = PlatformHelpers::FormatMoney(false, static_cast<float>(cost));
    std::string text;
    // A closed level outranks a shortage in the text, while CannotAfford keeps its own value.
    if (!canStart) {
      text = CampaignText(kClosedKey);
    } else if (CannotAfford) {
      text = CampaignText(kShortKey, {kCostValue, costText});
    } else {
      text = CampaignText(kOpenKey, {kCostValue, costText});
    }
    ItemView->MessageText->SetText(text);
  }
  return canStart;
}

void PanelView::SetPlayable(bool playable) {
  // A wait for the conditions belongs to the request that started it.
  if (conditionWait_) {
    // Without this stop, SetPlayable(true) followed by SetPlayable(false) would leave the first
    // wait free to show the control later.
    StopCoroutine(conditionWait_);
    conditionWait_ = {};
  }
  if (playable) {
    if (const CampaignUI* screen = CampaignUI::Instance()) {
      for (const auto& condition : screen->openGuards) {
        // An empty guard counts as holding. The first one that fails hands the decision to the
        // coroutine, which starts again from the front of the list.
        if (condition && !condition()) {
          StartConditionWait();
          return;
        }
      }
    }
  }
  SetLevelPanelPartActive(PlayObject, playable);
}

void PanelView::StartConditionWait() {
  if (!gameObject()->activeInHierarchy()) return;
  conditionWait_ = StartCoroutine(WaitForConditions());
}

// Asks the guards one at a time: a guard is not called until those before it have held, and one
// that has held is not asked again. If the screen goes away or the list gets shorter than the
// index, the wait ends as if the rest held.
IEnumerator PanelView::WaitForConditions() {
  // By index: a condition may be added while the wait runs.
  for (std::size_t i = 0;; ++i) {
    const CampaignUI* screen = CampaignUI::Instance();
    if (screen == nullptr || i >= screen->openGuards.size()) break;
    while (true) {
      // Looked up on every pass, because the screen or the guard may have gone during the yield
      // below.
      screen = CampaignUI::Instance();
      if (screen == nullptr || i >= screen->openGuards.size() || !screen->openGuards[i] ||
          screen->openGuards[i]()) {
        break;
      }
      co_yield nullptr;
    }
  }
  // Forgets the finished wait, so the next SetPlayable has nothing to stop.
  conditionWait_ = {};
  SetLevelPanelPartActive(PlayObject, true);
}

IEnumerator PanelView::WaitForHints() {
  co_await WaitCache::FrameWaitA();
  while (true) {
    const CampaignUI* screen = CampaignUI::Instance();
    const HintQueue* queue =
        screen != nullptr && screen->hintQueue ? screen->hintQueue.get() : nullptr;
    // A missing screen or queue ends the wait like an idle one. The frame wait above comes first
    // because a queue that is still empty would also pass this test.
    if (queue == nullptr || (!queue->IsShown() && !queue->HasItems() && !queue->HasTarget())) break;
    co_yield nullptr;
  }
  SetLevelPanelPartActive(PlayObject, true);
}

// Uses the NextLevelCost cached by the last CacheCost, so RefreshStatus should run first, as it
// does in Open.
bool PanelView::CanAffordNext() const {
  const auto campaign = CampaignUI::GetCampaign();
  if (!campaign || campaign->Participants.empty() || !campaign->Definition) return false;
  const simulation::Participant& player = campaign->Player();
  // In double: exact for every int32 money, cost and price.
  const double left = static_cast<double>(player.Money()) - static_cast<double>(NextLevelCost);
  // With a level price of 500, a player holding 500 beyond the start money passes and one holding
  // 499 does not; with no extensions left, 800 beyond it fails too.
  return left >= static_cast<double>(campaign->Def().LevelPrice) && player.ExtensionsLeft > 0;
}

void PanelView::Open() {
  CampaignUI* screen = CampaignUI::Instance();
  if (pinned || screen == nullptr || !screen->panelsEnabled || !ItemView) return;
  if (const Ref<PlayTimeLimit> limit = PlayTimeLimit::Instance()) limit->CheckLimits();
  screen->ShowPanelWithAnimation(CampaignPanel::Kind::None, false);
  if (screen->hintQueue) screen->hintQueue->Dismiss();

  // The bubble goes active after the screen has been asked for no panel and the hint is dismissed,
  // as the screen's own switching can close this panel.
  ItemView->gameObject()->SetActive(true);
  CanStart = RefreshStatus();
  const bool affordable = CanStart && CanAffordNext();
  // Three looks: affordable shows the two play buttons; startable but not affordable shows
  // FirstObject with the lock; not startable shows FirstObject without it.
  SetLevelPanelPartActive(ItemView->FirstObject, !affordable);
  SetLevelPanelPartActive(ItemView->LockObject, !affordable && CanStart);
  for (std::size_t i = 0; i < 2; ++i) {
    if (ItemView->FurtherButtons[i])
      ItemView->FurtherButtons[i]->gameObject()->SetActive(affordable);
  }
  // Must follow RefreshStatus, which has just written the open text into the same field.
  if (affordable && ItemView->MessageText) ItemView->MessageText->SetText(CampaignText(kReadyKey));
}

// A shortage is tested first, so it leads to the bank even when the level cannot start. With
// neither flag set, the press just closes the bubble.
void PanelView::OnPlayClicked() {
  if (CannotAfford) {
    ShowFollowUp();
  } else if (CanStart) {
    pinned = true;
    const Ref<PanelView> self(this);
    if (Pointer && LevelButton) {
      Pointer->gameObject()->SetActive(true);
      // The trip takes time, so the callback holds a Ref and tests it on arrival in case the panel
      // was destroyed meanwhile. Without a pointer or a destination the launch happens at once.
      Pointer->MoveTo(
          [self] {
            if (self) self->Launch();
          },
          LevelButton->anchoredPosition3D(), kPointerSpeed);
    } else {
      Launch();
    }
    if (CampaignUI* screen = CampaignUI::Instance()) {
      const auto campaign = CampaignUI::GetCampaign();
      if (campaign) {
        if (ParticipantRow* row = LevelPanelPlayerRow(*screen, *campaign)) row->busy = true;
      }
    }
    if (!GameSession::OptionA() && gameObject()->activeInHierarchy()) StartCoroutine(SpawnCoins());
  }
  Close();
}

void PanelView::ShowFollowUp() {
  if (!gameObject()->activeInHierarchy()) return;
  // The routine is stopped by name before it starts again, so repeated presses leave one running.
  StopCoroutine("follow-up");
  StartCoroutine(OpenFollowUp(), "follow-up");
}

void PanelView::Launch() {
  if (GameSession::Flag()) {
    SceneLoader::LaunchCampaignMenuGame();
  } else if (CampaignUI* screen = CampaignUI::Instance();
             screen != nullptr && screen->LevelLaunchRequested.HasSubscribers()) {
    screen->LevelLaunchRequested.Raise(0);
  }
  // Runs after either launch path, so this setup replaces one that the path may have stored.
  if (GameSession::OptionA()) {
    LaunchState& launch = SceneLoader::State();
    launch.LevelSetup =
        simulation::LevelSetup(0, kTutorialStartMoney, 0, 0, 0, 0, kTutorialLevelName, false, "");
    launch.HasLevelSetup = true;
  }
}

IEnumerator PanelView::OpenFollowUp() {
  if (CampaignUI* screen = CampaignUI::Instance()) {
    screen->ShowPanelWithAnimation(CampaignPanel::Kind::Bank, false);
  }
  // Waits until the bank's frame is really on screen. The panel's Ref is tested first in the
  // condition and again inside, so a panel that is missing or destroyed ends the routine instead
  // of keeping it waiting.
  while (!FollowUpPanel || !FollowUpPanel->frame ||
         !FollowUpPanel->frame->gameObject()->activeInHierarchy()) {
    if (!FollowUpPanel) co_return;
    co_yield nullptr;
  }
  co_await platform::engine::WaitForSeconds{platform::engine::Time::deltaTime()};
  if (FollowUpPanel) FollowUpPanel->ShowAdjuster();
}

IEnumerator PanelView::SpawnCoins() {
  CampaignUI* screen = CampaignUI::Instance();
  if (screen != nullptr && screen->audioSource && CoinClip) {
    screen->audioSource->PlayOneShot(CoinClip);
  }
  // With the default CoinDelay of 0.2 the coins appear at about 0, 0.2, 0.4 and 0.6 seconds. A
  // pass without a row or prefab spawns nothing but still takes its delay.
  for (int32_t i = 0; i < kCoinCount; ++i) {
    screen = CampaignUI::Instance();
    const auto campaign = CampaignUI::GetCampaign();
    ParticipantRow* row =
        screen != nullptr && campaign ? LevelPanelPlayerRow(*screen, *campaign) : nullptr;
    if (CoinPrefab && row != nullptr) {
      const Ref<GameObject> coin =
          Object::Instantiate(CoinPrefab->As<GameObject>(), transform()->root());
      if (coin) {
        // The coin hangs under the root, not the row, so it is given the row's world position
        // before it flies to this panel.
        coin->transform()->SetPosition(row->transform()->position());
        if (const Ref<FlyToTarget> fly = coin->GetComponent<FlyToTarget>())
          fly->target = gameObject();
      }
    }
    co_await platform::engine::WaitForSeconds{CoinDelay};
  }
}

}  // namespace frontend
