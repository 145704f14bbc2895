#include "frontend/ui/popups/hint_panel.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "frontend/core/localization.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/ui_vertex_effect.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/rect_transform.h"

namespace frontend {

using platform::engine::Camera;
using platform::engine::Ref;
using platform::engine::Transform;
using platform::engine::Vector2;
using platform::engine::Vector3;

namespace {

// The title's edges in the stripe. Its left edge leaves room for an icon only when the style has
// one: without, the title starts at the bubble's padding, in line with the message.
constexpr float kTitlePadding = 30.0f;
constexpr float kTitleAfterIcon = 130.0f;
constexpr float kTitleRightInset = 50.0f;
// The hint panel's message from the bubble's bottom edge: the buttons stand 20 above it and are
// 80 tall, and the text keeps 10 clear of them.
constexpr float kMessageOverButtons = 30.0f;

}  // namespace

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
  if (Tail) SetBase(*TailAnchors[1]);
  // From now on the buttons run what the queue puts into the two events.
  FirstButton->onClick.RemoveAllListeners();
  FirstButton->onClick.AddListener(Ref<HintPanel>(this), &HintPanel::RunFirstButtonEvent);
  SecondButton->onClick.RemoveAllListeners();
  SecondButton->onClick.AddListener(Ref<HintPanel>(this), &HintPanel::RunSecondButtonEvent);
}

void HintPanel::SetContent(const HintStyle& style) {
  TitleText->SetText(Localization::Get(style.TitleKey()));
  Icon->SetSprite(style.Icon);
  // A style without an icon shows none (an image without a sprite draws a white block).
  Icon->SetEnabled(style.Icon != nullptr);
  const Ref<platform::engine::RectTransform> title = TitleText->rectTransform();
  title->SetOffsetMin({style.Icon ? kTitleAfterIcon : kTitlePadding, title->offsetMin().y});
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

void HintPanel::PlaceButtons() {
  const bool both =
      FirstButton->gameObject()->activeSelf() && SecondButton->gameObject()->activeSelf();
  for (const auto& [button, x] : {std::pair{FirstButton, both ? -kButtonOffset : 0.0f},
                                  std::pair{SecondButton, both ? kButtonOffset : 0.0f}}) {
    const Ref<platform::engine::RectTransform> rect =
        button->transform().As<platform::engine::RectTransform>();
    rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
  }
}

void HintPanel::SetPointer(const Ref<FingerPointer>& pointer) {
  if (!pointer) return;
  SetTailTarget(pointer->TailTarget);
}

void HintPanel::SetTailTarget(Ref<Transform> target) {
  TailTarget = std::move(target);
  UpdateTail();
}

void HintPanel::SetBase(const TailAnchor& anchor, float raise) {
  const Vector3 left = anchor.GetLeftAnchoredPoint();
  const Vector3 right = anchor.GetRightAnchoredPoint();
  Tail->SetVertex(1, left.x, left.y + raise, 0.0f);
  Tail->SetVertex(2, right.x, right.y + raise, 0.0f);
}

void HintPanel::UpdateTail() {
  if (!Tail || !TailTarget) return;
  const Vector3 tip = Tail->transform()->InverseTransformPoint(TailTarget->position());
  Tail->SetVertex(0, tip.x, tip.y, 0.0f);
  const auto distance = [&](const Ref<TailAnchor>& anchor) {
    return std::fabs(anchor->GetAnchoredPoint().x - tip.x);
  };
  const float dA = distance(TailAnchors[0]);
  const float dB = distance(TailAnchors[1]);
  const float dC = distance(TailAnchors[2]);
  // The anchors sit on the bubble's bottom edge; a target above the bubble takes the tail from
  // its top edge instead, so that the tail does not cross the bubble.
  const Ref<platform::engine::RectTransform> area =
      Tail->transform().As<platform::engine::RectTransform>();
  // A target beside the bubble and level with it takes the base to that side edge, at the tip's
  // height: from the bottom edge the tail would lie flat along it, a line too thin to see.
  if (area) {
    const platform::engine::Rect r = area->rect();
    const float half =
        (TailAnchors[1]->GetRightAnchoredPoint().x - TailAnchors[1]->GetLeftAnchoredPoint().x) /
        2.0f;
    if (tip.y >= r.yMin() && tip.y <= r.yMax() && (tip.x < r.xMin() || tip.x > r.xMax()) &&
        r.height >= 2.0f * half) {
      const float x = tip.x < r.xMin() ? r.xMin() : r.xMax();
      const float y = std::clamp(tip.y, r.yMin() + half, r.yMax() - half);
      Tail->SetVertex(1, x, y + half, 0.0f);
      Tail->SetVertex(2, x, y - half, 0.0f);
      return;
    }
  }
  const float raise = area && tip.y > area->rect().yMax() ? area->rect().height : 0.0f;
  if (dA < dB) {
    SetBase(*TailAnchors[0], raise);
  } else if (dB > dC) {
    SetBase(*TailAnchors[2], raise);
  } else {
    SetBase(*TailAnchors[1], raise);
  }
}

void HintPanel::LateUpdate() {
  if (TailTarget) UpdateTail();
}

void HintPanel::RunFirstButtonEvent() { FirstButtonEvent.Invoke(); }
void HintPanel::RunSecondButtonEvent() { SecondButtonEvent.Invoke(); }

void HintPanel::ClickFirstButton() { FirstButton->onClick.Invoke(); }

using namespace popup_parts;
using namespace platform::engine;

Ref<GameObject> BuildHintPanelPrefab() {
  Ref<GameObject> root = Child(nullptr, "HintPanel");
  PlaceCentred(root, {0, 0}, {700, 320});
  HintPanel& panel = *root->AddComponent<HintPanel>();
  BuildHintBubbleParts(root, panel);
  // The message's rectangle reaches down over the buttons' band: FitBubble grows the bubble by a
  // shown button's height beside what the message needs, so the text, from the top, ends a gap
  // above the buttons. Ending above them, it left that height empty between text and buttons.
  const Ref<RectTransform> message = panel.MessageText->rectTransform();
  message->SetOffsetMin({message->offsetMin().x, kMessageOverButtons});
  return root;
}

void BuildHintBubbleParts(const Ref<GameObject>& root, HintPanel& built) {
  const Ref<HintPanel> panel(&built);
  Ref<GameObject> bubble = Child(root, "Bubble");
  PlaceCentred(bubble, {0, 0}, {700, 320});
  Panel(bubble);
  panel->Bubble = bubble->transform().As<RectTransform>();

  Ref<GameObject> stripe = Child(bubble, "Stripe");
  RectTransform& stripeRect = *stripe->transform().As<RectTransform>();
  stripeRect.SetAnchorMin({0, 1});
  stripeRect.SetAnchorMax({1, 1});
  stripeRect.SetPivot({0.5f, 1});
  stripeRect.SetSizeDelta({0, 70});
  stripeRect.SetAnchoredPosition({0, 0});
  panel->TintedGraphic = stripe->AddComponent<Image>();
  panel->TintedGraphic->raycastTarget = false;

  Ref<GameObject> icon = Child(stripe, "Icon");
  PlaceCentred(icon, {0, 0}, {60, 60});
  panel->Icon = icon->AddComponent<Image>();
  panel->Icon->raycastTarget = false;

  panel->TitleText = CentredText(stripe, "Title", {0, 0}, {0, 60}, 36);
  RectTransform& titleRect = *panel->TitleText->rectTransform();
  titleRect.SetAnchorMin({0, 0.5f});
  titleRect.SetAnchorMax({1, 0.5f});
  titleRect.SetOffsetMin({kTitleAfterIcon, titleRect.offsetMin().y});
  titleRect.SetOffsetMax({-kTitleRightInset, titleRect.offsetMax().y});
  panel->TitleText->SetAlignment(TextAnchor::MiddleLeft);

  // Between the stripe and the buttons; it grows with the bubble.
  Ref<GameObject> message = Child(bubble, "Message");
  RectTransform& messageRect = *message->transform().As<RectTransform>();
  messageRect.SetAnchorMin({0, 0});
  messageRect.SetAnchorMax({1, 1});
  messageRect.SetOffsetMin({30, 110});
  messageRect.SetOffsetMax({-30, -80});
  panel->MessageText = message->AddComponent<Text>();
  panel->MessageText->SetFontSize(30);
  panel->MessageText->raycastTarget = false;

  LabelledButton first = MakeButton(bubble, "FirstButton", {0, 0}, {240, 80});
  LabelledButton second = MakeButton(bubble, "SecondButton", {0, 0}, {240, 80});
  for (const auto& [b, x] : {std::pair{first.button, -HintPanel::kButtonOffset},
                             std::pair{second.button, HintPanel::kButtonOffset}}) {
    RectTransform& rt = *b->transform().As<RectTransform>();
    rt.SetAnchorMin({0.5f, 0});
    rt.SetAnchorMax({0.5f, 0});
    rt.SetPivot({0.5f, 0});
    rt.SetAnchoredPosition({x, 20});
  }
  first.label->SetText(Localization::IsLoaded() ? Localization::Get(HintPanel::kFirstButtonKey)
                                                : "OK");
  panel->FirstButton = first.button;
  panel->SecondButton = second.button;
  panel->FirstButtonLabel = first.label;
  panel->SecondButtonLabel = second.label;

  // The tail, over the bubble with its origin at the middle of the bottom edge and drawn before
  // the bubble's other parts; its anchors sit on that edge.
  Ref<GameObject> tail = BuildCalloutTailPrefab();
  tail->transform()->SetParent(bubble->transform(), false);
  tail->transform()->SetSiblingIndex(0);
  RectTransform& tailRect = *tail->transform().As<RectTransform>();
  prefab_parts::Stretch(tailRect);
  tailRect.SetPivot({0.5f, 0.0f});
  panel->Tail = tail->GetComponent<UiVertexEffect>();
  constexpr float kAnchorX[] = {-220.0f, 0.0f, 220.0f};
  for (std::size_t i = 0; i < panel->TailAnchors.size(); ++i) {
    Ref<GameObject> anchor = BuildTailAnchorPrefab();
    anchor->transform()->SetParent(tail->transform(), false);
    anchor->SetName("TailAnchor" + std::to_string(i));
    RectTransform& rt = *anchor->transform().As<RectTransform>();
    rt.SetAnchorMin({0.5f, 0.0f});
    rt.SetAnchorMax({0.5f, 0.0f});
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({kAnchorX[i], 0.0f});
    panel->TailAnchors[i] = anchor->GetComponent<TailAnchor>();
    panel->TailAnchors[i]->halfWidth = 24.0f;
  }
}

}  // namespace frontend
