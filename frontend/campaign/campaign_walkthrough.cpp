#include "frontend/campaign/campaign_walkthrough.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "frontend/campaign/campaign_panel_frame.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/campaign_ui.h"
#include "frontend/campaign/panel_entry.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/mathf.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/layout_rebuilder.h"

namespace frontend {

using platform::engine::Mathf;
using platform::engine::Ref;
using platform::engine::Transform;
using platform::engine::Vector3;

TutorialPointerMotion::Pose TutorialPointerMotion::At(float t, float shown,
                                                      const std::array<Vector3, 4>& corners) const {
  Pose pose;
  if (appearTime > 0.0f) pose.scale = Mathf::Lerp(0.0f, 1.0f, shown / appearTime);
  const float bottom = corners[0].y;
  const float top = corners[1].y;
  const float left = corners[0].x;
  pose.x = left + Mathf::SmoothStep(offsetFrom, offsetTo,
                                    Mathf::PingPong(t / horizontalCycle * 2.0f, 1.0f));
  const float margin = (top - bottom) * (1.0f - verticalCoverage) / 2.0f;
  pose.y = Mathf::SmoothStep(bottom + margin, top - margin,
                             Mathf::PingPong(t / verticalCycle * 2.0f, 1.0f));
  pose.angle =
      Mathf::SmoothStep(rotationFrom, rotationTo, Mathf::PingPong(t / rotationCycle * 2.0f, 1.0f));
  return pose;
}

void CampaignWalkthrough::Begin() {
  if (walk_.isRunning()) return;
  state_ = std::make_shared<State>();
  walk_ = StartCoroutine(Walk());
}

void CampaignWalkthrough::OnDestroy() {
  opened_.Reset();
  closed_.Reset();
}

platform::engine::IEnumerator CampaignWalkthrough::Motion(std::shared_ptr<State> state) {
  const float start = platform::engine::Time::time();
  float appeared = start;
  bool wasVisible = false;
  while (state->step <= 4) {
    if (pointer) {
      const float now = platform::engine::Time::time();
      const bool visible = state->pointerVisible && state->panelShown;
      pointer->SetActive(visible);
      if (visible && !wasVisible) appeared = now;
      wasVisible = visible;
      if (target_) {
        std::array<Vector3, 4> corners;
        target_->GetWorldCorners(corners);
        const TutorialPointerMotion::Pose pose = motion.At(now - start, now - appeared, corners);
        const Ref<Transform> t = pointer->transform();
        t->SetPosition(Vector3(pose.x, pose.y, t->position().z));
        t->SetEulerAngles(Vector3(0.0f, 0.0f, pose.angle));
        if (motion.appearTime > 0.0f) t->SetLocalScale(Vector3(pose.scale, pose.scale, 1.0f));
      }
    }
    co_yield nullptr;
  }
  if (pointer) pointer->SetActive(false);
}

platform::engine::IEnumerator CampaignWalkthrough::FollowPanel(std::shared_ptr<State> state,
                                                               Ref<CampaignPanel> panel) {
  // Until the entry is chosen: then the panel closes by itself and the guide goes on alone.
  while (state->step <= 2 && panel && guide && guide->frame) {
    state->panelShown = panel->frame && panel->frame->gameObject()->activeInHierarchy();
    if (guide->frame->activeSelf() != state->panelShown) guide->frame->SetActive(state->panelShown);
    co_yield nullptr;
  }
  state->panelShown = true;
  if (state->step > 2 && guide && guide->frame) {
    // The banner belongs to the panel, which has closed: left up, it would stand where the
    // panel's frame was, its text about the entry out of date. The frame carries on only what it
    // holds from here, the footer control.
    ShowBanner(false);
    guide->frame->SetActive(true);
  }
}

void CampaignWalkthrough::ShowBanner(bool shown) {
  if (!guide || !guide->frame) return;
  if (const auto glow = guide->frame->GetComponent<platform::engine::Graphic>()) {
    glow->SetEnabled(shown);
  }
  if (guide->text) guide->text->gameObject()->SetActive(shown);
}

platform::engine::IEnumerator CampaignWalkthrough::Walk() {
  CampaignUI* screen = CampaignUI::Instance();
  CampaignPanel* panel = screen != nullptr ? screen->Panel(panelKind) : nullptr;
  if (panel == nullptr || !guide || !guide->frame || !guide->button || !guide->footer) co_return;
  if (!pointer && screen->pointerGraphic) pointer = screen->pointerGraphic->gameObject();
  const std::shared_ptr<State> state = state_;
  const Ref<CampaignPanel> panelRef(panel);
  // A std::function, not a bare lambda: the coroutine's frame keeps it, and GCC refuses a frame
  // member of a type without linkage once the source is compiled inside a combined batch.
  const std::function<bool()> alive = [screen, panelRef] {
    return CampaignUI::Instance() == screen && panelRef;
  };

  // 1. The panel shows once with its header, its guide hidden, until the hints are through. The
  // header is built closed: a frame shown by the walkthrough alone would stand empty over the
  // screen while the round's hints tour it, and no control of the screen would close it.
  panel->gameObject()->SetActive(true);
  if (!panel->frame) panel->BuildHeader();
  if (screen->currentPanel != panelKind) panel->HideFrame();
  guide->gameObject()->SetActive(false);
  const platform::engine::WaitUntil hintsWait(
      [screen, alive] { return !alive() || !screen->hintQueue || !screen->hintQueue->HasItems(); });
  co_await hintsWait;
  if (!alive()) co_return;

  // 2. Closed again: the player opens it.
  if (screen->currentPanel == panelKind) screen->TogglePanel(CampaignPanel::Kind::None, false);
  panel->HideFrame();
  state->opened = false;
  opened_ = panel->Opened.Subscribe([state] { state->opened = true; });
  const platform::engine::WaitUntil openedWait(
      [state, alive] { return !alive() || state->opened; });
  co_await openedWait;
  opened_.Reset();
  if (!alive()) co_return;

  // 3. The frame over the screen, the guide's button in it. From here on the guide shows only
  // while the panel does: a player who closes the panel or opens another one is not left with
  // the guide (and what it lifted out of the panel) over the rest of the screen.
  guide->gameObject()->SetActive(true);
  ShowBanner(true);
  const Ref<Transform> frameParent = guide->frame->transform()->parent();
  guide->frame->transform()->SetParent(screen->transform(), true);
  guide->frame->SetActive(true);
  StartCoroutine(FollowPanel(state, panelRef));
  Ref<Transform> pointerParent;
  if (pointer) {
    pointer->SetActive(false);
    pointerParent = pointer->transform()->parent();
  }
  if (guide->text) guide->text->SetText(CampaignText(kGuideKeys[0]));
  guide->button->onClick.RemoveAllListeners();
  guide->button->gameObject()->SetActive(true);
  const Ref<Transform> buttonParent = guide->button->transform()->parent();
  guide->button->transform()->SetParent(guide->frame->transform(), true);
  guide->button->onClick.AddListener([state] {
    if (state->step == 1) state->step = 2;
  });
  if (!target_) target_ = guide->pointerTarget;
  const platform::engine::WaitUntil pressedWait(
      [state, alive] { return !alive() || state->step >= 2; });
  co_await pressedWait;
  if (!alive()) co_return;

  // 4. The button goes back; the pointer and the highlights show.
  guide->button->gameObject()->SetActive(false);
  guide->button->onClick.RemoveAllListeners();
  guide->button->transform()->SetParent(buttonParent, true);
  if (guide->text) guide->text->SetText(CampaignText(kGuideKeys[1]));
  state->pointerVisible = true;
  for (const auto& highlight : guide->highlights) {
    if (highlight) highlight->SetActive(true);
  }
  co_yield nullptr;
  co_yield nullptr;

  // 5. The first entry lifted into the frame: the player chooses it and the panel closes.
  StartCoroutine(Motion(state));
  Ref<PanelEntry> lifted;
  Ref<platform::engine::GameObject> entry;
  Ref<Transform> entryParent;
  const std::function<void()> lift = [&] {
    lifted = Ref<PanelEntry>();
    entry = Ref<platform::engine::GameObject>();
    if (panel->entries.empty() || !panel->entries.front()) return;
    lifted = panel->entries.front();
    entry = lifted->gameObject();
    entryParent = entry->transform()->parent();
    // Laid out in its list first: it keeps its place on screen as it moves into the frame.
    if (guide->switchable) guide->switchable->SetEnabled(true);
    if (auto list = entryParent.As<platform::engine::RectTransform>()) {
      platform::engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    }
    if (guide->switchable) guide->switchable->SetEnabled(false);
    entry->transform()->SetParent(guide->frame->transform(), true);
    if (auto rect = entry->transform().As<platform::engine::RectTransform>()) target_ = rect;
  };
  if (guide->switchable) guide->switchable->SetEnabled(false);
  lift();
  if (pointer) pointer->transform()->SetParent(guide->frame->transform(), true);
  closed_ = panel->Closed.Subscribe([state] {
    if (state->step == 2) state->step = 3;
  });
  while (alive() && state->step < 3) {
    // Opened again, the panel builds its entries anew: the new first one is lifted.
    const bool rebuilt =
        !panel->entries.empty() && panel->entries.front() && !(panel->entries.front() == lifted);
    if (rebuilt) lift();
    co_yield nullptr;
  }
  closed_.Reset();
  if (!alive()) co_return;

  // 6. The entry goes back (second in its list); a pause before the footer.
  if (guide->switchable) guide->switchable->SetEnabled(true);
  if (entry &&
      std::find(panel->entries.begin(), panel->entries.end(), lifted) != panel->entries.end()) {
    entry->transform()->SetParent(entryParent, true);
    entry->transform()->SetSiblingIndex(1);
  }
  state->step = 4;
  state->pointerVisible = false;
  co_await platform::engine::WaitForSeconds{kFooterWait};
  if (!alive()) co_return;

  // 7. The footer control in the frame: the player clicks it.
  const Ref<Transform> footerParent = guide->footer->transform()->parent();
  if (pointer) pointer->transform()->SetParent(footerParent, true);
  guide->footer->transform()->SetParent(guide->frame->transform(), true);
  if (auto rect = guide->footer->transform().As<platform::engine::RectTransform>()) target_ = rect;
  std::size_t triggerAt = 0;
  if (guide->footerTrigger) {
    triggerAt = guide->footerTrigger->triggers.size();
    guide->footerTrigger->AddEntry(platform::engine::EventTriggerType::PointerClick,
                                   [state](platform::engine::BaseEventData&) {
                                     if (state->step == 4) state->step = 5;
                                   });
  }
  state->pointerVisible = true;
  guide->footer->SetActive(true);
  const platform::engine::WaitUntil clickedWait(
      [state, alive] { return !alive() || state->step >= 5; });
  co_await clickedWait;
  if (!alive()) co_return;

  // 8. Everything back where it was; the panel closes with its last guide text.
  guide->footer->SetActive(false);
  if (guide->footerTrigger && triggerAt < guide->footerTrigger->triggers.size()) {
    guide->footerTrigger->triggers.erase(guide->footerTrigger->triggers.begin() +
                                         static_cast<std::ptrdiff_t>(triggerAt));
  }
  guide->footer->transform()->SetParent(footerParent, true);
  guide->frame->SetActive(false);
  ShowBanner(true);
  guide->frame->transform()->SetParent(frameParent, true);
  panel->Close();
  if (guide->text) guide->text->SetText(CampaignText(kGuideKeys[2]));
  if (pointer) pointer->transform()->SetParent(pointerParent, true);
  if (finished) finished();
}

}  // namespace frontend
