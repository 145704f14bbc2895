#include "frontend/ui/popups/confirm_dialog.h"

#include <cstdint>
#include <utility>

#include "frontend/core/localization.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/image.h"

namespace frontend {

using platform::engine::Button;
using platform::engine::Ref;

void ConfirmDialog::SetTitle(std::string text) { titleText->SetText(std::move(text)); }
void ConfirmDialog::SetMessage(std::string text) { messageText->SetText(std::move(text)); }
void ConfirmDialog::SetConfirmText(std::string text) { confirmText->SetText(std::move(text)); }

ConfirmDialog::ListenerId ConfirmDialog::SetConfirmAction(Action action) {
  return SetAction(*confirmButton, std::move(action));
}
ConfirmDialog::ListenerId ConfirmDialog::SetCancelAction(Action action) {
  return SetAction(*cancelButton, std::move(action));
}
ConfirmDialog::ListenerId ConfirmDialog::AddConfirmListener(Action action) {
  return confirmButton->onClick.AddListener(std::move(action));
}
ConfirmDialog::ListenerId ConfirmDialog::AddCancelListener(Action action) {
  return cancelButton->onClick.AddListener(std::move(action));
}
void ConfirmDialog::RemoveConfirmListener(ListenerId action) {
  confirmButton->onClick.RemoveListener(action);
}
void ConfirmDialog::RemoveCancelListener(ListenerId action) {
  cancelButton->onClick.RemoveListener(action);
}

ConfirmDialog::ListenerId ConfirmDialog::SetAction(Button& button, Action action) {
  button.onClick.RemoveAllListeners();
  const ListenerId id = button.onClick.AddListener(std::move(action));
  // After the owner's action, so it runs while the dialog is still shown, and the dialog is
  // hidden even when the action opened another view.
  button.onClick.AddListener(Ref<ConfirmDialog>(this), &ConfirmDialog::Hide);
  return id;
}

void ConfirmDialog::Hide() { gameObject()->SetActive(false); }

void ConfirmDialog::Start() {
  // Only where the owner put nothing: its texts are often set just before the first show.
  if (confirmText->text().empty()) confirmText->SetText(Localization::Get(kAffirmativeKey));
  if (cancelText->text().empty()) cancelText->SetText(Localization::Get(kNegativeKey));
}

using namespace popup_parts;
using namespace platform::engine;

namespace {
constexpr int32_t kMessageMinSize = 20;
}  // namespace

Ref<GameObject> BuildConfirmDialogPrefab() {
  Ref<GameObject> root = Child(nullptr, "ConfirmDialog");
  StretchOver(root);
  Ref<ConfirmDialog> dialog = root->AddComponent<ConfirmDialog>();
  // Dims the screen and takes its taps while the question is open; a layer of its own under the
  // window, so that the question and its buttons stand on the window's opaque face, not on the
  // see-through dimming.
  Ref<GameObject> blocker = Child(root, "Blocker");
  StretchOver(blocker);
  blocker->AddComponent<Image>()->SetColor(Color(0, 0, 0, 0.5f));

  Ref<GameObject> window = Child(root, "Window");
  PlaceCentred(window, {0, 0}, {900, 420});
  Panel(window);
  dialog->titleText = CentredText(window, "Question", {0, 115}, {820, 110}, 40);
  dialog->messageText = CentredText(window, "Message", {0, 15}, {820, 90}, 30);
  // A longer message in some languages shrinks to its line rather than running over the buttons.
  dialog->messageText->resizeTextForBestFit = true;
  dialog->messageText->resizeTextMinSize = kMessageMinSize;
  LabelledButton confirm = MakeButton(window, "Confirm", {-200, -130}, {300, 100});
  LabelledButton cancel = MakeButton(window, "Cancel", {200, -130}, {300, 100});
  dialog->confirmButton = confirm.button;
  dialog->confirmText = confirm.label;
  dialog->cancelButton = cancel.button;
  dialog->cancelText = cancel.label;
  root->SetActive(false);
  return root;
}

}  // namespace frontend
