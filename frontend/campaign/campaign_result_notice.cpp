/*
 * Puts the campaign's outcome into the side view's level bubble and, once that bubble is closed,
 * reveals the end control. Start subscribes to one of two screen events, the event calls Show, and
 * Show starts a coroutine that watches the bubble's object. The choice of event is made once, in
 * Start, so `won` has to be set before then.
 */
#include "frontend/campaign/campaign_result_notice.h"

#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/level_bubble.h"
#include "frontend/campaign/panel_view.h"
#include "platform/engine/core/yield_instructions.h"

namespace frontend {

void CampaignResultNotice::Start() {
  CampaignUI* screen = CampaignUI::Instance();
  if (screen == nullptr) return;
  base::Event<ScreenEventArgs>& decided = won ? screen->FlagOnEvent : screen->FlagOffEvent;
  decided_ = decided.Subscribe([this](const ScreenEventArgs&) { Show(); });
}

// The handler captures `this`, so the subscription must not outlive the component.
void CampaignResultNotice::OnDestroy() { decided_.Reset(); }

void CampaignResultNotice::Show() {
  CampaignUI* screen = CampaignUI::Instance();
  if (screen == nullptr || !screen->sideView || !screen->sideView->ItemView) return;
  const platform::engine::Ref<LevelBubble> bubble = screen->sideView->ItemView;
  bubble->gameObject()->SetActive(true);
  if (bubble->MessageText) bubble->MessageText->SetText(CampaignText(won ? kWonKey : kLostKey));
  if (bubble->ExtraObject) bubble->ExtraObject->SetActive(true);
  for (const auto& hidden : {bubble->FirstObject, bubble->LockObject, bubble->PlayArea}) {
    if (hidden) hidden->SetActive(false);
  }
  // A repeated Show while the bubble is open keeps the one running wait.
  if (!wait_.isRunning()) wait_ = StartCoroutine(WaitForClose(bubble->gameObject()));
}

platform::engine::IEnumerator CampaignResultNotice::WaitForClose(
    platform::engine::Ref<platform::engine::GameObject> content) {
  // A destroyed bubble counts as closed, so the wait cannot hang on it.
  const platform::engine::WaitUntil closed(
      [content] { return !content || !content->activeSelf(); });
  co_await closed;
  if (endObject) endObject->SetActive(true);
}

}  // namespace frontend
