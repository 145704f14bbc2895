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

void RegisterPopupPrefabs();

}  // namespace frontend
