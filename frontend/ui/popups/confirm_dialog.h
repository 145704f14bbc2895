#pragma once

// The two-button question a screen keeps inside its own hierarchy (made from kConfirmDialogPrefab
// under the screen's canvas). The owner fills the texts, attaches what each button does and
// activates the dialog; a button attached through a Set operation runs the owner's action and
// then hides the dialog. It does not pause the game and does not queue: a second request while
// it is open replaces its texts and actions.
//
//   dialog->SetConfirmAction([this] { Sell(); });
//   dialog->SetCancelAction([] {});
//   dialog->SetTitle(Localization::Get("campaign.sell.question"));
//   dialog->gameObject()->SetActive(true);
//
// The question is the title with a message line under it (empty unless set); the confirm text
// is the confirm button's caption. When it first becomes active (Start) the captions the owner
// left empty take the localised affirmative (confirm) and negative (cancel) captions: what the
// owner set, before or after activating it, stays. Actions are identified by the listener id
// their Set or Add call returns; a Remove with it takes that one action away.
// Main thread only; the references are wired by the prefab.

#include <functional>
#include <string>

#include "platform/engine/core/engine_event.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace frontend {

class ConfirmDialog final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(ConfirmDialog);
  using Action = std::function<void()>;
  using ListenerId = platform::engine::ListenerId;

  // The captions Start puts on the buttons the owner left without one (the global popup's
  // callers label its first and second buttons with the same keys).
  static constexpr std::string_view kAffirmativeKey = "common.yes";
  static constexpr std::string_view kNegativeKey = "common.no";

  platform::engine::Ref<platform::engine::Button> confirmButton;
  platform::engine::Ref<platform::engine::Button> cancelButton;
  // The question.
  platform::engine::Ref<platform::engine::Text> titleText;
  // The line under the question: what the answer gives or gives up.
  platform::engine::Ref<platform::engine::Text> messageText;
  // The confirm button's caption; the affirmative caption when the owner sets none.
  platform::engine::Ref<platform::engine::Text> confirmText;
  // The cancel button's caption: the negative caption.
  platform::engine::Ref<platform::engine::Text> cancelText;

  void SetTitle(std::string text);
  void SetMessage(std::string text);
  void SetConfirmText(std::string text);

  // Replaces every listener of the button by the action followed by the hiding of the dialog.
  ListenerId SetConfirmAction(Action action);
  ListenerId SetCancelAction(Action action);
  // Adds the action, keeping the listeners already there; it does not hide the dialog.
  ListenerId AddConfirmListener(Action action);
  ListenerId AddCancelListener(Action action);
  void RemoveConfirmListener(ListenerId action);
  void RemoveCancelListener(ListenerId action);

 protected:
  void Start() override;

 private:
  ListenerId SetAction(platform::engine::Button& button, Action action);
  void Hide();
};

// The factory of popup_prefabs::kConfirmDialog.
platform::engine::Ref<platform::engine::GameObject> BuildConfirmDialogPrefab();

}  // namespace frontend
