#pragma once

// The one list of the popups' prefabs: each view's resource path, and RegisterPopupPrefabs,
// which registers the widgets' prefabs and then every path here with its factory (the
// factories are declared beside their views). The prefab registry belongs to the running engine,
// so the application, and each test, registers them once per engine.
//
//   RegisterPopupPrefabs();
//   GlobalPopup::ShowMessage("Saved");                       // loads popup_prefabs::kGlobalPopup
//   Ref<ConfirmDialog> dialog = Object::Instantiate(
//       Resources::Load<Prefab>(popup_prefabs::kConfirmDialog)->As<ConfirmDialog>(),
//       screenCanvas->transform());
//
// The layouts are for the reference screen height of 1080 pixels.

namespace frontend {

namespace popup_prefabs {
// The global popup: its own overlay canvas above every screen, a dimmed blocker, a window with
// title, message (or the plain message of the layout without title), an input field, three
// buttons and a close control, each wired to Close.
inline constexpr const char* kGlobalPopup = "UI/Popups/GlobalPopup";
// The confirm dialog, inactive, to be placed under a screen's canvas: a question and two
// buttons whose labels are its second and third texts.
inline constexpr const char* kConfirmDialog = "UI/Popups/ConfirmDialog";
// The hint queue of a screen: its overlay canvas holding the queue and its default bubble (the
// scene wires the style set and the camera).
inline constexpr const char* kHintQueue = "UI/Popups/HintQueue";
// The speech bubble of hints: title, message, icon, tinted stripe, two buttons, and the tail
// with its three anchors along the bottom edge.
inline constexpr const char* kHintPanel = "UI/Popups/HintPanel";
// A finger pointer, anchored at its parent's bottom-left corner (its anchored position is in
// the parent's units from there), with its tail target at the fingertip.
inline constexpr const char* kFingerPointer = "UI/Popups/FingerPointer";
// The cloud-save notice: an overlay canvas with the result panel at the top edge, hidden until
// the notice shows it.
inline constexpr const char* kCloudSaveNotice = "UI/Popups/CloudSaveNotice";
}  // namespace popup_prefabs

void RegisterPopupPrefabs();

}  // namespace frontend
