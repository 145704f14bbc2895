#include "frontend/ui/popups/hint_panel.h"

#include "frontend/core/localization.h"
#include "platform/engine/core/game_object.h"

namespace frontend {

using platform::engine::Camera;
using platform::engine::Ref;
using platform::engine::Transform;
using platform::engine::Vector2;

void HintPanel::Awake() {
  MainCamera = Camera::main();
  InitialSize = Bubble->sizeDelta();
  Ref<platform::engine::Canvas> canvas = GetComponentInParent<platform::engine::Canvas>();
  RootCanvas = canvas ? canvas->rootCanvas() : nullptr;
  NotOverlay =
      RootCanvas && RootCanvas->renderMode != platform::engine::RenderMode::ScreenSpaceOverlay;
}

void HintPanel::Start() {
  FitBubble();
  // From now on the buttons run what the queue puts into the two events.
  FirstButton->onClick.RemoveAllListeners();
  FirstButton->onClick.AddListener(Ref<HintPanel>(this), &HintPanel::RunFirstButtonEvent);
  SecondButton->onClick.RemoveAllListeners();
  SecondButton->onClick.AddListener(Ref<HintPanel>(this), &HintPanel::RunSecondButtonEvent);
}

void HintPanel::SetContent(const HintStyle& style) {
  TitleText->SetText(Localization::Get(style.TitleKey()));
  Icon->SetSprite(style.Icon);
  TintedGraphic->SetColor(style.Colour);
  Icon->rectTransform()->SetAnchoredPosition({style.IconOffset, 0.0f});
}

void HintPanel::FitBubble() {
  if (!FitToText) return;
  Bubble->SetSizeDelta(InitialSize);
  const Ref<platform::engine::RectTransform> button =
      FirstButton->transform().As<platform::engine::RectTransform>();
  const float buttonHeight = FirstButton->gameObject()->activeSelf() ? button->rect().height : 0.0f;
  const Ref<platform::engine::RectTransform> message = MessageText->rectTransform();
  const float extra = buttonHeight + MessageText->preferredHeight() - message->rect().height;
  if (extra > 0.0f) Bubble->SetSizeDelta(InitialSize + Vector2{0.0f, extra});
}

void HintPanel::SetPointer(const Ref<FingerPointer>& pointer) {
  if (!pointer) return;
  SetTailTarget(pointer->TailTarget);
}

void HintPanel::SetTailTarget(Ref<Transform> target) {
  TailTarget = std::move(target);
  UpdateTail();
}

void HintPanel::UpdateTail() {}

void HintPanel::LateUpdate() {
  if (TailTarget) UpdateTail();
}

void HintPanel::RunFirstButtonEvent() { FirstButtonEvent.Invoke(); }
void HintPanel::RunSecondButtonEvent() { SecondButtonEvent.Invoke(); }

void HintPanel::ClickFirstButton() { FirstButton->onClick.Invoke(); }

}  // namespace frontend
