#include "frontend/ui/popups/global_popup.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <utility>

#include "frontend/core/localization.h"
#include "frontend/ui/popups/popup_prefabs.h"
#include "platform/engine/core/object.h"
#include "platform/engine/core/prefab.h"
#include "platform/engine/core/resources.h"
#include "platform/engine/ui/canvas.h"

namespace frontend {

using platform::engine::Canvas;
using platform::engine::Object;
using platform::engine::Prefab;
using platform::engine::Ref;
using platform::engine::Resources;

GlobalPopupOutput GlobalPopup::Show(GlobalPopupArgs args) {
  const Ref<Prefab> prefab = Resources::Load<Prefab>(std::string(kGlobalPopupPrefab));
  if (!prefab) {
    throw std::logic_error("GlobalPopup: no prefab at '" + std::string(kGlobalPopupPrefab) + "'");
  }
  // The prefab carries its own canvas: the popup is no child of a scene's canvas.
  Ref<GlobalPopup> popup = Object::Instantiate(prefab->As<GlobalPopup>());
  if (!popup) {
    throw std::logic_error("GlobalPopup: the prefab '" + std::string(kGlobalPopupPrefab) +
                           "' holds no GlobalPopup");
  }
  Object::DontDestroyOnLoad(popup->gameObject());
  popup->PlaceAboveOpenPopups();
  popup->Fill(args);
  popup->Wire(args);
  return GlobalPopupOutput{popup};
}

GlobalPopupOutput GlobalPopup::ShowMessage(std::string message) {
  GlobalPopupArgs args;
  args.Message = std::move(message);
  args.ShowFirstButton = true;
  args.FirstButtonText = Localization::Get(kAcknowledgeKey);
  return Show(std::move(args));
}

void GlobalPopup::PlaceAboveOpenPopups() {
  const Ref<Canvas> own = GetComponent<Canvas>();
  if (!own) return;
  int32_t top = own->sortingOrder();
  bool below = false;
  for (const Ref<GlobalPopup>& other : Object::FindObjectsOfType<GlobalPopup>()) {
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
  const auto kept = std::make_shared<const GlobalPopupArgs>(args);
  const auto close = [self] { self->Close(); };
  // A button runs its listeners in the order added: the close comes first; the object goes at
  // the end of the frame, so the callbacks after it still read the input text.
  ThirdButton->onClick.AddListener(close);
  SecondButton->onClick.AddListener(close);
  if (!kept->KeepOpenOnFirst) FirstButton->onClick.AddListener(close);
  if (kept->OnFirst) {
    FirstButton->onClick.AddListener([self, kept] { kept->OnFirst(self->GetInputText()); });
  }
  if (kept->OnSecond) {
    SecondButton->onClick.AddListener([self, kept] { kept->OnSecond(self->GetInputText()); });
  }
  if (kept->OnAnyButton) {
    const auto any = [self, kept] { kept->OnAnyButton(self->GetInputText()); };
    if (!kept->KeepOpenOnFirst) FirstButton->onClick.AddListener(any);
    SecondButton->onClick.AddListener(any);
    ThirdButton->onClick.AddListener(any);
  }
}

}  // namespace frontend
