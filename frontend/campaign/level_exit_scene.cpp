#include "frontend/campaign/level_exit_scene.h"

#include "frontend/app/scene_loader.h"
#include "frontend/core/localization.h"
#include "frontend/level/level_scene.h"
#include "frontend/level/level_script.h"
#include "frontend/level/pause_menu.h"
#include "frontend/ui/popups/popup_parts.h"
#include "platform/engine/core/transform.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;

void BuildCampaignLevelScene(platform::engine::Scene& scene) {
  BuildLevelScene(scene);
  if (const Ref<GameObject> level = GameObject::Find(kLevelObjectName)) AddLevelExitDialog(level);
}

Ref<LevelExitDialog> AddLevelExitDialog(const Ref<GameObject>& level) {
  namespace names = level_exit_scene;
  const Ref<PauseMenu> menu = level->GetComponentInChildren<PauseMenu>(true);
  if (!menu) return Ref<LevelExitDialog>();
  const Ref<platform::engine::Transform> quitObject = menu->transform()->Find(names::kQuitPath);
  const Ref<platform::engine::Button> quit =
      quitObject ? quitObject->GetComponent<platform::engine::Button>()
                 : Ref<platform::engine::Button>();
  if (!quit) return Ref<LevelExitDialog>();

  const Ref<GameObject> canvas =
      popup_parts::OverlayCanvas(names::kCanvasName, names::kSortingOrder);
  canvas->transform()->SetParent(level->transform(), false);
  // The dialog hides its own object when it shows its view: they are two objects.
  const Ref<LevelExitDialog> dialog =
      popup_parts::Child(canvas, names::kHolderName)->AddComponent<LevelExitDialog>();
  const Ref<GameObject> view = popup_parts::Child(canvas, names::kViewName);
  popup_parts::PlaceCentred(view, {0.0f, 0.0f}, {900.0f, 420.0f});
  popup_parts::Panel(view);
  dialog->dialogText =
      popup_parts::CentredText(view, "Message", {0.0f, 60.0f}, {820.0f, 240.0f}, 36);
  const popup_parts::LabelledButton confirm =
      popup_parts::MakeButton(view, "Confirm", {0.0f, -130.0f}, {320.0f, 100.0f});
  confirm.label->SetText(Localization::IsLoaded() ? Localization::Get(names::kConfirmKey)
                                                  : std::string());
  dialog->dialogView = view;
  dialog->dialogButton = confirm.button;
  view->SetActive(false);

  // The quit of a campaign level keeps the level's record (as any quit does), then leaves it
  // through the dialog, which saves the campaign and goes to the menu; other levels quit as
  // before.
  const Ref<PauseMenu> heldMenu = menu;
  const Ref<LevelExitDialog> heldDialog = dialog;
  quit->onClick.RemoveAllListeners();
  quit->onClick.AddListener([heldMenu, heldDialog] {
    if (!heldMenu) return;
    if (!SceneLoader::IsCampaignMode() || !heldDialog) {
      heldMenu->QuitToMenu();
      return;
    }
    if (heldMenu->levelScript) heldMenu->levelScript->SaveReplay();
    heldDialog->Show();
  });
  return dialog;
}

}  // namespace frontend
