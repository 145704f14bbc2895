#include "frontend/ui/popups/popup_prefabs.h"

#include <string>

#include "frontend/ui/popups/confirm_dialog.h"
#include "frontend/ui/popups/finger_pointer.h"
#include "frontend/ui/popups/global_popup.h"
#include "frontend/ui/popups/hint_panel.h"
#include "frontend/ui/popups/hint_queue.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/rect_transform.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/render/animator.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/canvas_scaler.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/input_field.h"
#include "platform/engine/ui/raycasters.h"
#include "platform/engine/ui/text.h"

namespace frontend {

using namespace platform::engine;

namespace {

constexpr int32_t kUiLayer = 5;
// Above every screen's canvas.
constexpr int32_t kPopupSortingOrder = 1000;

Ref<GameObject> MakeChild(const Ref<GameObject>& parent, std::string name) {
  Ref<GameObject> go = GameObject::Create(std::move(name));
  go->SetLayer(kUiLayer);
  go->EnsureRectTransform();
  if (parent) go->transform()->SetParent(parent->transform(), false);
  return go;
}

// A rectangle of `size` centred at `position` from the middle of its parent.
void Place(const Ref<GameObject>& go, Vector2 position, Vector2 size) {
  RectTransform& rt = *go->transform().As<RectTransform>();
  rt.SetAnchorMin({0.5f, 0.5f});
  rt.SetAnchorMax({0.5f, 0.5f});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(position);
}

void Stretch(const Ref<GameObject>& go) {
  RectTransform& rt = *go->transform().As<RectTransform>();
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({1, 1});
  rt.SetOffsetMin({0, 0});
  rt.SetOffsetMax({0, 0});
}

Ref<Text> MakeText(const Ref<GameObject>& parent, std::string name, Vector2 position, Vector2 size,
                   int32_t fontSize) {
  Ref<GameObject> go = MakeChild(parent, std::move(name));
  Place(go, position, size);
  Ref<Text> text = go->AddComponent<Text>();
  text->SetFontSize(fontSize);
  text->SetAlignment(TextAnchor::MiddleCenter);
  text->raycastTarget = false;
  return text;
}

struct LabelledButton {
  Ref<Button> button;
  Ref<Text> label;
};

LabelledButton MakeButton(const Ref<GameObject>& parent, std::string name, Vector2 position,
                          Vector2 size) {
  Ref<GameObject> go = MakeChild(parent, std::move(name));
  Place(go, position, size);
  Ref<Image> face = go->AddComponent<Image>();
  Ref<Button> button = go->AddComponent<Button>();
  button->targetGraphic = face;
  Ref<GameObject> labelObject = MakeChild(go, "Label");
  Stretch(labelObject);
  Ref<Text> label = labelObject->AddComponent<Text>();
  label->SetFontSize(36);
  label->SetAlignment(TextAnchor::MiddleCenter);
  label->raycastTarget = false;
  return {button, label};
}

Ref<GameObject> MakeOverlayCanvas(std::string name, int32_t sortingOrder) {
  Ref<GameObject> root = MakeChild(nullptr, std::move(name));
  Ref<Canvas> canvas = root->AddComponent<Canvas>();
  canvas->renderMode = RenderMode::ScreenSpaceOverlay;
  canvas->SetSortingOrder(sortingOrder);
  Ref<CanvasScaler> scaler = root->AddComponent<CanvasScaler>();
  scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1920.0f, 1080.0f};
  scaler->matchWidthOrHeight = 1.0f;
  root->AddComponent<GraphicRaycaster>();
  return root;
}

Ref<GameObject> BuildGlobalPopup() {
  Ref<GameObject> root = MakeOverlayCanvas("GlobalPopup", kPopupSortingOrder);
  Ref<GlobalPopup> popup = root->AddComponent<GlobalPopup>();

  // Catches every tap around the window: the popup is modal.
  Ref<GameObject> blocker = MakeChild(root, "Blocker");
  Stretch(blocker);
  blocker->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.6f));

  Ref<GameObject> window = MakeChild(root, "Window");
  Place(window, {0, 0}, {1000, 600});
  window->AddComponent<Image>();

  popup->TitleText = MakeText(window, "Title", {0, 230}, {900, 80}, 48);
  popup->BodyText = MakeText(window, "Body", {0, 90}, {900, 200}, 36);
  popup->PlainBodyText = MakeText(window, "PlainBody", {0, 120}, {900, 300}, 36);
  popup->PlainBodyText->gameObject()->SetActive(false);

  Ref<GameObject> input = MakeChild(window, "Input");
  Place(input, {0, -60}, {800, 80});
  Ref<Image> inputFrame = input->AddComponent<Image>();
  popup->InputField = input->AddComponent<InputField>();
  popup->InputField->targetGraphic = inputFrame;
  Ref<GameObject> inputTextObject = MakeChild(input, "Text");
  Stretch(inputTextObject);
  Ref<Text> inputText = inputTextObject->AddComponent<Text>();
  inputText->SetFontSize(36);
  inputText->raycastTarget = false;
  popup->InputField->textComponent = inputText;

  const Vector2 buttonSize{280, 100};
  LabelledButton first = MakeButton(window, "FirstButton", {-310, -210}, buttonSize);
  LabelledButton second = MakeButton(window, "SecondButton", {0, -210}, buttonSize);
  Ref<GameObject> thirdGroup = MakeChild(window, "ThirdButtonGroup");
  Place(thirdGroup, {310, -210}, buttonSize);
  LabelledButton third = MakeButton(thirdGroup, "ThirdButton", {0, 0}, buttonSize);
  LabelledButton close = MakeButton(window, "Close", {460, 260}, {70, 70});
  close.label->SetText("X");

  popup->FirstButton = first.button;
  popup->FirstButtonLabel = first.label;
  popup->SecondButton = second.button;
  popup->SecondButtonLabel = second.label;
  popup->ThirdButton = third.button;
  popup->ThirdButtonLabel = third.label;
  popup->ThirdButtonGroup = thirdGroup;

  // The prefab's own wiring; Show replaces the three buttons' listeners with its own.
  for (const Ref<Button>& b : {first.button, second.button, third.button, close.button}) {
    b->onClick.AddListener(popup, &GlobalPopup::Close);
  }
  return root;
}

Ref<GameObject> BuildConfirmDialog() {
  Ref<GameObject> root = MakeChild(nullptr, "ConfirmDialog");
  Stretch(root);
  // Dims the screen and takes its taps while the question is open.
  root->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.5f));
  Ref<ConfirmDialog> dialog = root->AddComponent<ConfirmDialog>();

  Ref<GameObject> window = MakeChild(root, "Window");
  Place(window, {0, 0}, {900, 420});
  window->AddComponent<Image>();
  dialog->titleText = MakeText(window, "Question", {0, 80}, {820, 200}, 40);
  LabelledButton confirm = MakeButton(window, "Confirm", {-200, -130}, {300, 100});
  LabelledButton cancel = MakeButton(window, "Cancel", {200, -130}, {300, 100});
  dialog->confirmButton = confirm.button;
  dialog->messageText = confirm.label;
  dialog->cancelButton = cancel.button;
  dialog->confirmText = cancel.label;
  root->SetActive(false);
  return root;
}

Ref<GameObject> BuildHintPanel() {
  Ref<GameObject> root = MakeChild(nullptr, "HintPanel");
  Place(root, {0, 0}, {700, 320});
  Ref<HintPanel> panel = root->AddComponent<HintPanel>();

  Ref<GameObject> bubble = MakeChild(root, "Bubble");
  Place(bubble, {0, 0}, {700, 320});
  bubble->AddComponent<Image>();
  panel->Bubble = bubble->transform().As<RectTransform>();

  Ref<GameObject> stripe = MakeChild(bubble, "Stripe");
  RectTransform& stripeRect = *stripe->transform().As<RectTransform>();
  stripeRect.SetAnchorMin({0, 1});
  stripeRect.SetAnchorMax({1, 1});
  stripeRect.SetPivot({0.5f, 1});
  stripeRect.SetSizeDelta({0, 70});
  stripeRect.SetAnchoredPosition({0, 0});
  panel->TintedGraphic = stripe->AddComponent<Image>();
  panel->TintedGraphic->raycastTarget = false;

  Ref<GameObject> icon = MakeChild(stripe, "Icon");
  Place(icon, {0, 0}, {60, 60});
  panel->Icon = icon->AddComponent<Image>();
  panel->Icon->raycastTarget = false;

  panel->TitleText = MakeText(stripe, "Title", {40, 0}, {520, 60}, 36);
  panel->TitleText->SetAlignment(TextAnchor::MiddleLeft);

  // Between the stripe and the buttons; it grows with the bubble.
  Ref<GameObject> message = MakeChild(bubble, "Message");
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
  for (const auto& [b, x] : {std::pair{first.button, -140.0f}, std::pair{second.button, 140.0f}}) {
    RectTransform& rt = *b->transform().As<RectTransform>();
    rt.SetAnchorMin({0.5f, 0});
    rt.SetAnchorMax({0.5f, 0});
    rt.SetPivot({0.5f, 0});
    rt.SetAnchoredPosition({x, 20});
  }
  first.label->SetText("OK");
  panel->FirstButton = first.button;
  panel->SecondButton = second.button;
  return root;
}

Ref<GameObject> BuildFingerPointer() {
  Ref<GameObject> root = MakeChild(nullptr, "FingerPointer");
  RectTransform& rt = *root->transform().As<RectTransform>();
  rt.SetAnchorMin({0, 0});
  rt.SetAnchorMax({0, 0});
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta({120, 120});
  root->AddComponent<Animator>();
  Ref<FingerPointer> pointer = root->AddComponent<FingerPointer>();
  pointer->Icon = root->transform().As<RectTransform>();
  pointer->IdleVariants = 2;
  pointer->IdleMin = 2.0f;
  pointer->IdleMax = 4.0f;
  Ref<GameObject> finger = MakeChild(root, "Finger");
  Stretch(finger);
  finger->AddComponent<Image>()->raycastTarget = false;
  Ref<GameObject> tip = MakeChild(root, "TailTarget");
  Place(tip, {0, 50}, {10, 10});
  pointer->TailTarget = tip->transform();
  return root;
}

Ref<GameObject> BuildHintQueue() {
  Ref<GameObject> root = MakeOverlayCanvas("HintQueue", 500);
  Ref<HintQueue> queue = root->AddComponent<HintQueue>();
  queue->Canvas = root->GetComponent<Canvas>();
  Ref<GameObject> panel = BuildHintPanel();
  panel->transform()->SetParent(root->transform(), false);
  queue->DefaultPanel = panel->GetComponent<HintPanel>();
  // A screen-space canvas is in pixels already.
  queue->ScalePanel = false;
  return root;
}

}  // namespace

void RegisterPopupPrefabs() {
  PrefabRegistry::Register(std::string(kHintQueuePrefab), BuildHintQueue);
  PrefabRegistry::Register(std::string(kHintPanelPrefab), BuildHintPanel);
  PrefabRegistry::Register(std::string(kFingerPointerPrefab), BuildFingerPointer);
  PrefabRegistry::Register(std::string(kGlobalPopupPrefab), BuildGlobalPopup);
  PrefabRegistry::Register(std::string(kConfirmDialogPrefab), BuildConfirmDialog);
}

}  // namespace frontend
