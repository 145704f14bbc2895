/*
 * Builds the level bubble's object tree in code and registers the builder under the prefab path.
 * The shared hint bubble parts come first; the rest moves them, relabels them or lays tap areas
 * over them, and stores each new part in the LevelBubble component. Labels are looked up while the
 * builder runs.
 */
#include "frontend/campaign/level_bubble.h"

#include "frontend/campaign/campaign_funds_panel.h"
#include "frontend/campaign/campaign_scene.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::RectTransform;
using platform::engine::Ref;

namespace {

// A button anchored at the bottom middle of the bubble.
void PlaceLevelBubbleButton(const Ref<platform::engine::Button>& button, float x) {
  RectTransform& rt = *button->transform().As<RectTransform>();
  // Anchors and pivot share the parent's bottom middle, so x counts from the centre and the
  // button's lower edge sits 20 units up, whatever the parent's size.
  rt.SetAnchorMin({0.5f, 0.0f});
  rt.SetAnchorMax({0.5f, 0.0f});
  rt.SetPivot({0.5f, 0.0f});
  rt.SetAnchoredPosition({x, 20.0f});
}

// An invisible button over a part of the bubble: the level's picture and name can be tapped.
Ref<platform::engine::Button> LevelBubbleTapArea(const Ref<GameObject>& over, const char* name) {
  const Ref<GameObject> area = popup_parts::Child(over, name);
  prefab_parts::Stretch(*area->transform().As<RectTransform>());
  // Zero alpha hides the image, yet it still gives the button a surface that receives taps.
  area->AddComponent<Image>()->SetColor(Color(1.0f, 1.0f, 1.0f, 0.0f));
  return area->AddComponent<platform::engine::Button>();
}

Ref<GameObject> BuildLevelBubble() {
  const Ref<GameObject> root = popup_parts::Child(nullptr, "LevelBubble");
  popup_parts::PlaceCentred(root, {-220.0f, -260.0f}, {700.0f, 320.0f});
  const Ref<LevelBubble> bubble = root->AddComponent<LevelBubble>();
  // Must run before the lines below, which read Bubble, both buttons, TintedGraphic and
  // MessageText from the component.
  BuildHintBubbleParts(root, *bubble);
  const Ref<GameObject> body = bubble->Bubble->gameObject();

  // The play control in its container, the lock over it; the bank note between it and "later".
  const Ref<GameObject> play = popup_parts::Child(body, "Play");
  prefab_parts::Stretch(*play->transform().As<RectTransform>());
  bubble->PlayArea = play;
  // With button and lock both under this container, switching PlayArea hides or shows them
  // together. The container is stretched over the body, so -220 here and 220 for the second button
  // count from the same centre.
  bubble->FirstButton->transform()->SetParent(play->transform(), false);
  PlaceLevelBubbleButton(bubble->FirstButton, -220.0f);
  bubble->PlayLabel = bubble->FirstButton->GetComponentInChildren<platform::engine::Text>();
  if (bubble->PlayLabel) bubble->PlayLabel->SetText(CampaignText(campaign_scene::kPlayKey));
  PlaceLevelBubbleButton(bubble->SecondButton, 220.0f);
  if (const Ref<platform::engine::Text> later =
          bubble->SecondButton->GetComponentInChildren<platform::engine::Text>()) {
    later->SetText(CampaignText(campaign_scene::kBackKey));
  }
  const Ref<GameObject> lock = popup_parts::Child(play, "Lock");
  popup_parts::PlaceCentred(lock, {-120.0f, -60.0f}, {40.0f, 40.0f});
  lock->AddComponent<Image>()->SetColor(Color(0.85f, 0.3f, 0.25f, 1.0f));
  // Taps on the lock pass through to what lies beneath it.
  lock->GetComponent<Image>()->raycastTarget = false;
  bubble->LockObject = lock;

  const Ref<GameObject> note = popup_parts::Child(body, "ShortNote");
  prefab_parts::Stretch(*note->transform().As<RectTransform>());
  const auto bank = popup_parts::MakeButton(note, "Bank", {0.0f, 0.0f}, {180.0f, 80.0f});
  // At 180 wide, the bank button spans -90 to 90, between the centres of its neighbours at -220
  // and 220.
  PlaceLevelBubbleButton(bank.button, 0.0f);
  bank.label->SetText(CampaignText(CampaignFundsPanel::kTitleKey));
  bubble->FirstObject = note;
  bubble->FurtherButtons[2] = bank.button;

  // Over the stripe (picture and name) and over the status.
  const Ref<GameObject> stripe = bubble->TintedGraphic->gameObject();
  bubble->FurtherButtons[0] = LevelBubbleTapArea(stripe, "TapPicture");
  bubble->FurtherButtons[1] = LevelBubbleTapArea(bubble->MessageText->gameObject(), "TapStatus");

  const Ref<GameObject> extra = popup_parts::Child(body, "Ribbon");
  popup_parts::PlaceCentred(extra, {0.0f, 175.0f}, {420.0f, 24.0f});
  extra->AddComponent<Image>()->SetColor(Color(0.95f, 0.77f, 0.30f, 1.0f));
  bubble->ExtraObject = extra;
  // Nothing above switches the note, lock or ribbon off; the code that uses the bubble chooses
  // which are visible.
  return root;
}

}  // namespace

void RegisterLevelBubblePrefab() {
  platform::engine::PrefabRegistry::Register(kLevelBubblePrefab, BuildLevelBubble);
}

}  // namespace frontend
