/*
 * Shows modal message boxes, a new one for each call. Show instantiates the prefab, keeps it
 * across scene loads, puts its canvas above the popups already open, fills in the texts and
 * visible parts, and then connects the buttons. The click handlers share one copy of the caller's
 * arguments, so they do not depend on the caller's object. Closing destroys the popup only at the
 * end of the frame, which lets the remaining handlers of the same click read the input field. The
 * factory at the end builds the tree and sets the fields that Fill and Wire use without checking.
 */
#include "frontend/ui/popups/global_popup.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "frontend/core/localization.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"

namespace frontend {
namespace {

// The distance between the middles of two neighbouring buttons of the popup's row.
constexpr float kButtonStep = 310.0f;

}  // namespace

using platform::engine::Canvas;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;

GlobalPopupOutput GlobalPopup::Show(GlobalPopupArgs args) {
  const Ref<Prefab> prefab = Resources::Load<Prefab>(popup_prefabs::kGlobalPopup);
  if (!prefab) {
    throw std::logic_error(std::string("GlobalPopup: no prefab at '") +
                           popup_prefabs::kGlobalPopup + "'");
  }
  // The prefab carries its own canvas: the popup is no child of a scene's canvas.
  Ref<GlobalPopup> popup = Object::Instantiate(prefab->As<GlobalPopup>());
  // Tested apart from the load above, so that the message tells a missing prefab from one without
  // the component.
  if (!popup) {
    throw std::logic_error(std::string("GlobalPopup: the prefab '") + popup_prefabs::kGlobalPopup +
                           "' holds no GlobalPopup");
  }
  Object::DontDestroyOnLoad(popup->gameObject());
  popup->PlaceAboveOpenPopups();
  popup->Fill(args);
  popup->Wire(args);
  return GlobalPopupOutput{popup};
}

GlobalPopupOutput GlobalPopup::ShowMessage(std::string message) {
  // Title stays empty, which makes Fill choose the plain layout. No callback is set, so the button
  // does nothing but close.
  GlobalPopupArgs args;
  args.Message = std::move(message);
  args.ShowFirstButton = true;
  args.FirstButtonText = Localization::Get(kAcknowledgeKey);
  return Show(std::move(args));
}

// Takes the highest order among this popup and the open ones and goes one above it: with others at
// 1000 and 1001 the new one gets 1002. A popup that is alone keeps the order of its prefab.
void GlobalPopup::PlaceAboveOpenPopups() {
  const Ref<Canvas> own = GetComponent<Canvas>();
  if (!own) return;
  int32_t top = own->sortingOrder();
  bool below = false;
  for (const Ref<GlobalPopup>& other : Object::FindObjectsOfType<GlobalPopup>()) {
    // The search finds this popup as well. Counting it would set below and raise even a lone popup
    // to 1001.
    if (other.get() == this) continue;
    if (const Ref<Canvas> canvas = other->GetComponent<Canvas>()) {
      top = std::max(top, canvas->sortingOrder());
      below = true;
    }
  }
  // The canvases' order decides which popup a tap reaches and which one is drawn on top.
  if (below && top < std::numeric_limits<int32_t>::max()) own->SetSortingOrder(top + 1);
}

std::string GlobalPopup::GetInputText() const { return InputField->text(); }

void GlobalPopup::Close() { Object::Destroy(gameObject()); }

void GlobalPopup::Fill(const GlobalPopupArgs& args) {
  // Only a title of length zero selects the plain layout; a single space counts as a title. The
  // titled branch switches nothing on or off and relies on the prefab, where PlainBodyText starts
  // inactive and BodyText active.
  if (args.Title.empty()) {
    PlainBodyText->SetText(args.Message);
    PlainBodyText->gameObject()->SetActive(true);
    BodyText->gameObject()->SetActive(false);
  } else {
    BodyText->SetText(args.Message);
    TitleText->SetText(args.Title);
  }
  FirstButton->gameObject()->SetActive(args.ShowFirstButton);
  SecondButton->gameObject()->SetActive(args.ShowSecondButton);
  ThirdButtonGroup->SetActive(args.ShowThirdButton);
  InputField->gameObject()->SetActive(args.ShowInput);
  // The shown buttons share the row evenly about the window's middle, a lone one in it.
  std::vector<Ref<platform::engine::RectTransform>> row;
  for (const Ref<platform::engine::GameObject>& part :
       {FirstButton->gameObject(), SecondButton->gameObject(), ThirdButtonGroup}) {
    // Reads the flags set just above, so the row must be collected after them. The third entry is
    // the group, not its button, because the button stands centred inside the group.
    if (part->activeSelf()) row.push_back(part->transform().As<platform::engine::RectTransform>());
  }
  for (std::size_t i = 0; i < row.size(); ++i) {
    // A part without a rectangle is not moved but keeps its place in the spacing.
    if (!row[i]) continue;
    platform::engine::Vector2 at = row[i]->anchoredPosition();
    // Three buttons get -310, 0 and 310, two get -155 and 155, one gets 0. The subtraction of 1
    // cannot wrap, since the loop body runs only when the row has an entry. The height set by the
    // prefab is kept.
    at.x = (static_cast<float>(i) - static_cast<float>(row.size() - 1) / 2.0f) * kButtonStep;
    row[i]->SetAnchoredPosition(at);
  }
  FirstButtonLabel->SetText(args.FirstButtonText);
  SecondButtonLabel->SetText(args.SecondButtonText);
  ThirdButtonLabel->SetText(args.ThirdButtonText);
}

void GlobalPopup::Wire(const GlobalPopupArgs& args) {
  // The prefab's own listeners go too: the popup decides alone what its buttons do.
  FirstButton->onClick.RemoveAllListeners();
  SecondButton->onClick.RemoveAllListeners();
  ThirdButton->onClick.RemoveAllListeners();

  const Ref<GlobalPopup> self(this);
  // One copy serves all the listeners and lives as long as any of them, so the caller's arguments
  // may go once Show returns.
  const auto kept = std::make_shared<const GlobalPopupArgs>(args);
  const auto close = [self] { self->Close(); };
  // A button runs its listeners in the order added: the close comes first; the object goes at
  // the end of the frame, so the callbacks after it still read the input text.
  ThirdButton->onClick.AddListener(close);
  SecondButton->onClick.AddListener(close);
  // With KeepOpenOnFirst the first button has no listener but OnFirst, and none at all when that
  // is empty.
  if (!kept->KeepOpenOnFirst) FirstButton->onClick.AddListener(close);
  if (kept->OnFirst) {
    FirstButton->onClick.AddListener([self, kept] { kept->OnFirst(self->GetInputText()); });
  }
  if (kept->OnSecond) {
    SecondButton->onClick.AddListener([self, kept] { kept->OnSecond(self->GetInputText()); });
  }
  // Added last, so it runs after OnFirst or OnSecond. The third button has no callback of its own
  // and reports through this one alone.
  if (kept->OnAnyButton) {
    const auto any = [self, kept] { kept->OnAnyButton(self->GetInputText()); };
    if (!kept->KeepOpenOnFirst) FirstButton->onClick.AddListener(any);
    SecondButton->onClick.AddListener(any);
    ThirdButton->onClick.AddListener(any);
  }
}

using namespace popup_parts;
using namespace platform::engine;

Ref<GameObject> BuildGlobalPopupPrefab() {
  Ref<GameObject> root = OverlayCanvas("GlobalPopup", GlobalPopup::kSortingOrder);
  Ref<GlobalPopup> popup = root->AddComponent<GlobalPopup>();

  // Catches every tap around the window: the popup is modal.
  Ref<GameObject> blocker = Child(root, "Blocker");
  // Created before the window, because later siblings are drawn on top and are hit first; the
  // other way round it would cover the buttons.
  StretchOver(blocker);
  blocker->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.6f));

  Ref<GameObject> window = Child(root, "Window");
  PlaceCentred(window, {0, 0}, {1000, 600});
  Panel(window);

  popup->TitleText = CentredText(window, "Title", {0, 230}, {900, 80}, 48);
  popup->BodyText = CentredText(window, "Body", {0, 90}, {900, 200}, 36);
  // Reaches from -30 to 270 and so covers the strips of the title (190 to 270) and of the body
  // (-10 to 190). Only one of the two bodies may therefore be active.
  popup->PlainBodyText = CentredText(window, "PlainBody", {0, 120}, {900, 300}, 36);
  popup->PlainBodyText->gameObject()->SetActive(false);

  Ref<GameObject> input = Child(window, "Input");
  PlaceCentred(input, {0, -60}, {800, 80});
  Ref<Image> inputFrame = input->AddComponent<Image>();
  inputFrame->SetColor(kFieldColour);
  popup->InputField = input->AddComponent<InputField>();
  popup->InputField->targetGraphic = inputFrame;
  Ref<GameObject> inputTextObject = Child(input, "Text");
  StretchOver(inputTextObject);
  Ref<Text> inputText = inputTextObject->AddComponent<Text>();
  inputText->SetFontSize(36);
  // Taps on the text must fall through to the frame, which belongs to the input field.
  inputText->raycastTarget = false;
  popup->InputField->textComponent = inputText;

  const Vector2 buttonSize{280, 100};
  // A width of 280 at a step of 310 leaves gaps of 30, and the outer edges at 450 stay inside the
  // window's half width of 500. Fill sets the horizontal places anew for the buttons shown.
  LabelledButton first = MakeButton(window, "FirstButton", {-kButtonStep, -210}, buttonSize);
  LabelledButton second = MakeButton(window, "SecondButton", {0, -210}, buttonSize);
  Ref<GameObject> thirdGroup = Child(window, "ThirdButtonGroup");
  PlaceCentred(thirdGroup, {kButtonStep, -210}, buttonSize);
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
    // Wire leaves the close control alone, so this listener stays on it: that control closes the
    // popup without running any of the caller's callbacks.
    b->onClick.AddListener(popup, &GlobalPopup::Close);
  }
  return root;
}

}  // namespace frontend
