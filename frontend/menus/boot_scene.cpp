#include "frontend/menus/boot_scene.h"

#include <string>

#include "frontend/menus/boot_screen.h"
#include "frontend/menus/debug_build_root.h"
#include "frontend/ui/popups/popup_parts.h"
#include "frontend/ui/widgets/keyed_text.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/ui/button.h"

namespace frontend {

using platform::engine::GameObject;
using platform::engine::Ref;

void BuildBootScene(platform::engine::Scene&) {
  const Ref<GameObject> root = popup_parts::OverlayCanvas(std::string(kBootRootName), 100);
  const Ref<BootScreen> screen = root->AddComponent<BootScreen>();
  screen->preIntroObject = popup_parts::Child(root, "Cover");
  screen->afterIntroObject = popup_parts::Child(root, "Title");
  screen->checkingObject = popup_parts::Child(root, "Checking");
  screen->shortPathObject = popup_parts::Child(root, "Account");
  screen->shortPathObject->SetActive(false);
  screen->overseasObject = popup_parts::Child(root, "OverseasStart");
  screen->agreementText = popup_parts::Child(root, "Agreement");
  screen->statusText =
      popup_parts::CentredText(root, "Status", {0.0f, -250.0f}, {1000.0f, 80.0f}, 36);
  const popup_parts::LabelledButton start =
      popup_parts::MakeButton(root, "StartButton", {0.0f, -400.0f}, {480.0f, 110.0f});
  // The button stays hidden until the screen shows it; its label follows the language, which
  // arrives once the SDK has located the player.
  screen->loginButton = start.button->gameObject();
  screen->loginButton->SetActive(false);
  KeyedText::Attach(start.label, BootScreen::kStartKey);
  start.button->onClick.AddListener(screen, &BootScreen::OnStartClicked);
  BuildDebugBuildRoot();
}

}  // namespace frontend
