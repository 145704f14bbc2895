#pragma once

// The one list of the popups' prefabs, and RegisterPopupPrefabs, which registers the widgets'
// prefabs and then every prefab of the list with its factory (the factories are declared beside
// their views). The prefab registry belongs to the running engine, so the application, and each
// test, registers them once per engine.
//
//   RegisterPopupPrefabs();
//   GlobalPopup::ShowMessage("Saved");                       // loads popup_prefabs::kGlobalPopup
//   Ref<ConfirmDialog> dialog = Object::Instantiate(
//       Resources::Load<Prefab>(popup_prefabs::kConfirmDialog)->As<ConfirmDialog>(),
//       screenCanvas->transform());
//
// The layouts are for the reference screen height of 1080 pixels.
//
// POPUP_PREFABS(P) calls P(Name, Path, Builder) once per prefab, as WIDGET_PREFABS does
// (widget_prefabs.h): the constant popup_prefabs::kName holds the path, and Builder, declared
// beside its view, makes the prefab. A new view is one line here, and its header among the
// includes of popup_prefabs.cpp.

namespace frontend {

// clang-format off
#define POPUP_PREFABS(P)                                                                    \
  /* The global popup: its own overlay canvas above every screen, a dimmed blocker, a    */ \
  /* window with title, message (or the plain message of the layout without title), an   */ \
  /* input field, three buttons and a close control, each wired to Close.                */ \
  P(GlobalPopup,     "UI/Popups/GlobalPopup",     BuildGlobalPopupPrefab)                   \
  /* The confirm dialog, inactive, to be placed under a screen's canvas: a question and  */ \
  /* two buttons whose labels are its second and third texts.                            */ \
  P(ConfirmDialog,   "UI/Popups/ConfirmDialog",   BuildConfirmDialogPrefab)                 \
  /* The hint queue of a screen: its overlay canvas holding the queue and its default    */ \
  /* bubble (the scene wires the style set and the camera).                              */ \
  P(HintQueue,       "UI/Popups/HintQueue",       BuildHintQueuePrefab)                     \
  /* The speech bubble of hints: title, message, icon, tinted stripe, two buttons, and   */ \
  /* the tail with its three anchors along the bottom edge.                              */ \
  P(HintPanel,       "UI/Popups/HintPanel",       BuildHintPanelPrefab)                     \
  /* A finger pointer, anchored at its parent's bottom-left corner (its anchored         */ \
  /* position is in the parent's units from there), with its tail target at the          */ \
  /* fingertip.                                                                          */ \
  P(FingerPointer,   "UI/Popups/FingerPointer",   BuildFingerPointerPrefab)                 \
  /* The cloud-save notice: an overlay canvas with the result panel at the top edge,     */ \
  /* hidden until the notice shows it.                                                   */ \
  P(CloudSaveNotice, "UI/Popups/CloudSaveNotice", BuildCloudSaveNoticePrefab)
// clang-format on

namespace popup_prefabs {
#define POPUP_PREFAB_PATH(name, path, builder) inline constexpr const char* k##name = path;
POPUP_PREFABS(POPUP_PREFAB_PATH)
#undef POPUP_PREFAB_PATH
}  // namespace popup_prefabs

void RegisterPopupPrefabs();

}  // namespace frontend
