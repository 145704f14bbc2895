#pragma once

// The prefabs of the popups and hints, registered in one place: each resource path below has
// its factory in popup_prefabs.cpp, which builds the object tree and wires the inspector fields.
// The application registers them once at start-up; tests do it in their fixture (every engine
// starts with an empty registry).
//
//   RegisterPopupPrefabs();
//   GlobalPopup::ShowMessage("Saved");                       // loads kGlobalPopupPrefab
//   Ref<ConfirmDialog> dialog = Object::Instantiate(
//       Resources::Load<Prefab>(std::string(kConfirmDialogPrefab))->As<ConfirmDialog>(),
//       screenCanvas->transform());
//
// The layouts are for the reference screen height of 1080 pixels.

#include <string_view>

namespace frontend {

// The global popup: its own overlay canvas above every screen, a dimmed blocker, a window with
// title, message (or the plain message of the layout without title), an input field, three
// buttons and a close control. The prefab wires each button and the close control to Close.
inline constexpr std::string_view kGlobalPopupPrefab = "UI/Popups/GlobalPopup";
// The confirm dialog, inactive, to be placed under a screen's canvas: a question and two
// buttons whose labels are the second and third texts.
inline constexpr std::string_view kConfirmDialogPrefab = "UI/Popups/ConfirmDialog";

// The hint queue of a screen: its overlay canvas holding the queue and its default bubble (the
// scene wires the style set and the camera).
inline constexpr std::string_view kHintQueuePrefab = "UI/Popups/HintQueue";
// The speech bubble of hints: title, message, icon, tinted stripe, two buttons.
inline constexpr std::string_view kHintPanelPrefab = "UI/Popups/HintPanel";
// A finger pointer, anchored at its parent's bottom-left corner (its anchored position is in
// the parent's units from there), with its tail target at the fingertip.
inline constexpr std::string_view kFingerPointerPrefab = "UI/Popups/FingerPointer";

void RegisterPopupPrefabs();

}  // namespace frontend
