// The round payment's window and its schedule rows, and the campaign screen's button that opens
// it in an online campaign game.
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/app/profile_picture_view.h"
#include "frontend/app/scene_loader.h"
#include "frontend/campaign/campaign_text.h"
#include "frontend/campaign/round_payment_panel.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/prefab_parts.h"
#include "frontend/ui/widgets/ui_theme.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/core/vector2.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout_group.h"
#include "platform/engine/ui/text.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Image;
using platform::engine::Ref;
namespace parts = popup_parts;

namespace {

// Registered and loaded by this one name in BuildPaymentWindow.
constexpr const char* kScheduleRowPrefab = "Campaign/ScheduleRow";
constexpr const char* kPaymentButtonKey = "campaign.button.payment";
constexpr const char* kPaymentTitleKey = "campaign.payment.title";
constexpr const char* kPaymentConfirmKey = "campaign.payment.confirm";
constexpr const char* kPaymentMaximumKey = "campaign.payment.maximum";
constexpr const char* kPaymentCloseKey = "campaign.payment.close";
constexpr const char* kPaymentBusyKey = "campaign.payment.busy";
constexpr Color kPaymentWindowColour{0.08f, 0.09f, 0.11f, 1.0f};
constexpr Color kPaymentShadeColour{0.0f, 0.0f, 0.0f, 0.6f};
constexpr Color kPaymentRowColour = UiTheme::kRow;
constexpr Color kPaymentFieldColour{0.92f, 0.92f, 0.90f, 1.0f};
// The screen's button: between the records' tile and the offers' tile, left of the participants'
// cards. The top bar is full (the menu, the gallery, the artifacts and the level panel): there it
// lay under the level panel's button and took no press.
constexpr platform::engine::Vector2 kPaymentButtonPosition{-330.0f, -372.0f};
constexpr platform::engine::Vector2 kPaymentButtonSize{300.0f, 80.0f};
// Longer labels ("Eine Runde bezahlen", "Tutto ciò che posso dare") shrink to one line, no further.
constexpr int32_t kPaymentLabelMinSize = 24;

// Builds one schedule row and wires its texts and marker into the RoundScheduleRow, whose Set
// fills them later. It is handed to the prefab registry as a builder, so it must not depend on a
// particular panel or campaign.
Ref<GameObject> BuildScheduleRow() {
  const Ref<GameObject> root = prefab_parts::UiObject("ScheduleRow");
  // The list does not stretch its rows, so this height decides how many fit: 11 rows with 10 gaps
  // of 6 take 11 x 44 + 60 = 544 of the 560 units, and a twelfth would run over.
  root->AddComponent<platform::engine::LayoutElement>()->SetPreferredHeight(44.0f);
  const Ref<Image> background = root->AddComponent<Image>();
  background->SetColor(kPaymentRowColour);
  const Ref<RoundScheduleRow> row = root->AddComponent<RoundScheduleRow>();
  row->captionText = parts::CentredText(root, "Caption", {-150.0f, 0.0f}, {220.0f, 40.0f}, 26);
  // Both names refer to one text object, so a change made through either shows on the caption.
  row->labelText = row->captionText;
  row->valueText = parts::CentredText(root, "Value", {150.0f, 0.0f}, {200.0f, 40.0f}, 26);
  // The index stands on the same spot as the value, so a row can show just one of them readably at
  // a time.
  row->indexText = parts::CentredText(root, "Index", {150.0f, 0.0f}, {200.0f, 40.0f}, 26);
  const Ref<GameObject> marker = parts::Child(root, "Extra");
  parts::PlaceCentred(marker, {240.0f, 0.0f}, {16.0f, 16.0f});
  marker->AddComponent<Image>()->SetColor(Color(0.95f, 0.77f, 0.30f, 1.0f));
  row->extraMarker = marker;
  return root;
}

// A member's online picture. Only the picture: the view's other parts (tint, frame, badge)
// would stand as white squares over it until a frame with sprites replaces them.
Ref<ProfilePictureView> BuildAvatar(const Ref<GameObject>& parent) {
  const Ref<GameObject> root = parts::Child(parent, "Avatar");
  parts::PlaceCentred(root, {-210.0f, 0.0f}, {52.0f, 52.0f});
  const Ref<ProfilePictureView> view = root->AddComponent<ProfilePictureView>();
  const Ref<GameObject> picture = parts::Child(root, "Picture");
  parts::StretchOver(picture);
  view->pictureImage = picture->AddComponent<Image>();
  // The picture is for show and must not catch presses meant for what lies under it.
  view->pictureImage->raycastTarget = false;
  // The avatar has the same place and size as the portrait in the result box, so it starts hidden
  // and the portrait is what shows until the avatar is switched on.
  root->SetActive(false);
  return view;
}

// Builds the whole window and wires the panel's fields, but fills in no campaign data; that is
// Show's work, once everything here is in place. The children are made from back to front: the
// shade, the window, then the busy cover.
Ref<RoundPaymentPanel> BuildPaymentWindow(const Ref<GameObject>& screenRoot) {
  // The registry outlives the window, so a second opening finds the name already there. This has
  // to come before the Load of the row prefab further down.
  if (!platform::engine::PrefabRegistry::Contains(kScheduleRowPrefab)) {
    platform::engine::PrefabRegistry::Register(kScheduleRowPrefab, BuildScheduleRow);
  }
  // Over the whole screen, dimmed, so that the tiles the window does not cover take no press
  // while it is open; the window itself is opaque.
  const Ref<GameObject> root = parts::Child(screenRoot, "RoundPayment");
  parts::StretchOver(root);
  // The panel sits on the root, not on the visible window, so that the shade, the window and the
  // busy cover all belong to it.
  const Ref<RoundPaymentPanel> panel = root->AddComponent<RoundPaymentPanel>();
  const Ref<GameObject> blocker = parts::Child(root, "Blocker");
  parts::StretchOver(blocker);
  blocker->AddComponent<Image>()->SetColor(kPaymentShadeColour);
  const Ref<GameObject> window = parts::Child(root, "Window");
  parts::PlaceCentred(window, {0.0f, 0.0f}, {1200.0f, 820.0f});
  window->AddComponent<Image>()->SetColor(kPaymentWindowColour);
  parts::CentredText(window, "Title", {0.0f, 360.0f}, {1100.0f, 60.0f}, 42)
      ->SetText(CampaignText(kPaymentTitleKey));
  const Ref<GameObject> rows = parts::Child(window, "Rows");
  parts::PlaceCentred(rows, {-280.0f, 20.0f}, {540.0f, 560.0f});
  auto list = rows->AddComponent<platform::engine::VerticalLayoutGroup>();
  list->spacing = 6.0f;
  // Keeps rows at their preferred height; otherwise a short campaign's few rows would be stretched
  // over the whole list.
  list->childForceExpandHeight = false;
  panel->rowParent = rows->transform();
  panel->rowPrefab =
      platform::engine::Resources::Load<platform::engine::Prefab>(kScheduleRowPrefab);
  const Ref<GameObject> marker = parts::Child(window, "CurrentRow");
  parts::PlaceCentred(marker, {-560.0f, 0.0f}, {16.0f, 40.0f});
  marker->AddComponent<Image>()->SetColor(Color(1.0f, 0.8f, 0.3f, 1.0f));
  // The marker is a child of the window and not of the row list, so the layout group does not move
  // it and the panel can place it beside a row itself.
  panel->currentRowMarker = marker->GetComponent<platform::engine::RectTransform>();
  panel->availableText =
      parts::CentredText(window, "Available", {300.0f, 240.0f}, {500.0f, 50.0f}, 32);
  // The winner's colour is this box's own image, and the money, portrait and avatar are its
  // children, so switching the box off hides the whole last result at once.
  const Ref<GameObject> box = parts::Child(window, "LastResult");
  parts::PlaceCentred(box, {300.0f, 150.0f}, {500.0f, 60.0f});
  panel->lastResultColour = box->AddComponent<Image>();
  panel->lastMoneyText = parts::CentredText(box, "Money", {40.0f, 0.0f}, {400.0f, 50.0f}, 30);
  const Ref<GameObject> portrait = parts::Child(box, "Portrait");
  parts::PlaceCentred(portrait, {-210.0f, 0.0f}, {52.0f, 52.0f});
  panel->lastResultPortrait = portrait->AddComponent<Image>();
  panel->lastResultAvatar = BuildAvatar(box);
  panel->lastResultBox = box;
  const Ref<GameObject> field = parts::Child(window, "Amount");
  parts::PlaceCentred(field, {300.0f, 40.0f}, {460.0f, 70.0f});
  const Ref<Image> frame = field->AddComponent<Image>();
  frame->SetColor(kPaymentFieldColour);
  const Ref<platform::engine::InputField> input =
      field->AddComponent<platform::engine::InputField>();
  input->targetGraphic = frame;
  const Ref<GameObject> textObject = parts::Child(field, "Text");
  parts::StretchOver(textObject);
  const Ref<platform::engine::Text> text = textObject->AddComponent<platform::engine::Text>();
  text->SetFontSize(32);
  // A press on the digits has to reach the field's frame behind them, which is the field's target
  // graphic.
  text->raycastTarget = false;
  input->textComponent = text;
  panel->amountInput = input;
  // The listeners below hold this Ref and test it before each call, so an event that arrives
  // without a panel does nothing.
  const Ref<RoundPaymentPanel> ref = panel;
  // The new text is not passed on: OnAmountChanged takes no argument and works from the field,
  // which it may also rewrite with separators.
  input->onValueChanged.AddListener([ref](const std::string&) {
    if (ref) ref->OnAmountChanged();
  });
  const auto maximum = parts::MakeButton(window, "Maximum", {300.0f, -60.0f}, {360.0f, 70.0f});
  maximum.label->SetText(CampaignText(kPaymentMaximumKey));
  maximum.label->resizeTextForBestFit = true;
  maximum.label->resizeTextMinSize = kPaymentLabelMinSize;
  maximum.button->onClick.AddListener([ref] {
    if (ref) ref->FillMaximum();
  });
  const auto confirm = parts::MakeButton(window, "Confirm", {300.0f, -160.0f}, {360.0f, 70.0f});
  confirm.label->SetText(CampaignText(kPaymentConfirmKey));
  confirm.button->onClick.AddListener([ref] {
    if (ref) ref->Submit();
  });
  // An empty field is no amount, so the button starts off and is switched on by the check of a
  // typed one.
  confirm.button->SetInteractable(false);
  panel->confirmButton = confirm.button;
  const auto close = parts::MakeButton(window, "Close", {300.0f, -330.0f}, {360.0f, 70.0f});
  close.label->SetText(CampaignText(kPaymentCloseKey));
  // A press while a payment is under way is ignored, so the window stays until the reply, or its
  // loss, has been dealt with.
  close.button->onClick.AddListener([ref] {
    if (ref && !ref->IsBusy()) ref->Close();
  });
  // Made last and under the root rather than the window, so it covers the buttons and the field as
  // well as the shade around them.
  const Ref<GameObject> busy = parts::Child(root, "Busy");
  parts::StretchOver(busy);
  busy->AddComponent<Image>()->SetColor(Color(0.0f, 0.0f, 0.0f, 0.6f));
  parts::CentredText(busy, "Text", {0.0f, 0.0f}, {800.0f, 60.0f}, 36)
      ->SetText(CampaignText(kPaymentBusyKey));
  // The cover's active state is also the panel's busy flag: IsBusy reads it, so nothing else has
  // to be kept in step.
  busy->SetActive(false);
  panel->busyOverlay = busy;
  return panel;
}

}  // namespace

// The button is made in every campaign game and merely hidden where rounds are not paid. The
// choice is made once, when the screen is built.
void AddRoundPaymentButton(const Ref<GameObject>& screenRoot) {
  const auto button =
      parts::MakeButton(screenRoot, "Payment", kPaymentButtonPosition, kPaymentButtonSize);
  button.label->SetText(CampaignText(kPaymentButtonKey));
  button.label->resizeTextForBestFit = true;
  button.label->resizeTextMinSize = kPaymentLabelMinSize;
  // Only an online campaign's rounds are paid.
  button.button->gameObject()->SetActive(SceneLoader::IsCampaignGame());
  // The listener runs long after this call has returned, so it keeps its own Ref to the screen
  // instead of the caller's reference.
  const Ref<GameObject> root = screenRoot;
  button.button->onClick.AddListener([root] { OpenRoundPayment(root); });
}

// Opens the window or hands back the open one. The lookup goes by object name, so the name here
// and the one given in BuildPaymentWindow have to stay the same, or a second press would stack
// another window on the first.
Ref<RoundPaymentPanel> OpenRoundPayment(const Ref<GameObject>& screenRoot) {
  // One window at a time; a closed one is gone.
  if (const Ref<GameObject> open = GameObject::Find("RoundPayment")) {
    // The open window is returned as it stands, without another Show, so an amount already typed
    // is not disturbed.
    return open->GetComponent<RoundPaymentPanel>();
  }
  const Ref<RoundPaymentPanel> panel = BuildPaymentWindow(screenRoot);
  if (!panel) return nullptr;
  // Puts the window above the screen parts that were added before it, so its shade can take their
  // presses.
  panel->transform()->SetAsLastSibling();
  // Show comes last because it builds rows from the prefab and parent that were wired during the
  // build.
  panel->Show();
  return panel;
}

}  // namespace frontend
